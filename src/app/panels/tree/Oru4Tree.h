#pragma once

#include "app/bars/SizingTabCtrlBar.h"
#include "app/panels/tree/TreeImages.h"
#include "document/DocumentObserver.h"

#include <QTimer>
#include <QTreeView>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;

namespace corvantia {

class CActionOutlines;
class CDesign;
class COru4Doc;
class COutlines;
class ObjectTreeModel;
struct TreeRecord;

/// The object tree: the designs of the active document, the colour blocks inside them and every design object in
/// sewing order, with the pictures of the project. It follows the document's hints, keeps one selection and one
/// insertion point with the document, hides, shows, locks and unlocks objects from the two boxes in front of each
/// item, renames designs and groups by label editing and changes the sewing order by drag and drop, each change as
/// one undo step.
class COru4Tree final : public QTreeView, public CDocumentObserver, public CDockedView {
    Q_OBJECT
public:
    /// The image size commands.
    static constexpr int kSmallImages = 33442;
    static constexpr int kMediumImages = 33443;
    static constexpr int kLargeImages = 33444;
    /// The tree's own commands, which its frame's tool bar offers too.
    static constexpr int kExpandAllColors = 46205;
    static constexpr int kCollapseAllColors = 46206;
    static constexpr int kTogglePointList = 46440;
    static constexpr int kAutoMergeColorBlocks = 46476;
    /// Width of the two state boxes in front of every item, and their hot boxes measured from the boxes' corner.
    static constexpr int kStateWidth = 36;
    static constexpr QRect kVisibilityBox{2, 5, 12, 14};
    static constexpr QRect kLockBox{15, 5, 11, 14};
    /// The colour-merge button's press area at the right end of a colour block row.
    static constexpr int kMergeButtonSize = 16;
    static constexpr std::uint32_t kDefaultBackground = 12767691;

    explicit COru4Tree(QWidget* parent = nullptr);
    ~COru4Tree() override;

    ObjectTreeModel& Model() const { return *m_model; }
    COru4Doc* Document() const { return m_document; }
    TreeImages& Images() { return m_images; }

    // CDockedView
    int AttachDocument(bool detach, COru4DocInterface* document) override;
    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

    /// Builds the items again from the document, reusing the items that are there.
    void Rebuild();
    /// The item of an object or picture, or null.
    TreeRecord* ItemOf(const void* object) const;
    TreeRecord* Caret() const;
    void SetCaret(TreeRecord* record);

    // Selection (the document keeps the selection; the tree mirrors it)
    void SelectItem(TreeRecord& record, bool select, bool makeCaret, bool updateDocument);
    void SelectFromDocument(bool makeCaret);
    void ClearTreeSelection();
    /// A click, or a keyboard move to the item, applied to the selection with Ctrl and Shift as given.
    void ClickSelect(Qt::KeyboardModifiers modifiers, TreeRecord* record, TreeRecord* anchor);
    /// Makes the document's insertion point follow the tree; false when the tree gave no position.
    bool SyncSelection(bool choose);
    bool SetDocumentPosition(TreeRecord& record, int direction);
    /// Shows where the document will insert new objects.
    void ShowInsertionMark();
    /// Combines the children's boxes and selection into their ancestors; only one level without upward.
    void PropagateStates(TreeRecord& record, bool upward);
    void ToggleVisibility(TreeRecord& record);
    void ToggleLock(TreeRecord& record);

    // Drag and drop
    /// Whether the source may be dropped at the target; may move the target to another item and sets whether the
    /// source goes before it.
    bool ValidateDropTarget(TreeRecord*& target, TreeRecord& source, bool& before, bool shift) const;
    /// Moves the selection (or the dragged item) to the target as one undo step; false when nothing moved. With
    /// recolour the moved objects take the colour of the object they land next to.
    bool DropItems(TreeRecord& source, TreeRecord& target, bool before, bool recolour);

    // Commands
    void SetImageSize(int command);
    int ImageSizeCommand() const { return m_nImageSizeCommand; }
    void ExpandAllColors();
    void CollapseAllColors();
    void SetBackgroundColor(QColor colour);
    /// Asks for a new background colour and keeps it in the settings.
    void ChooseBackgroundColor();
    QColor BackgroundColor() const { return m_background; }
    void TogglePointList();
    bool ShowsPointList() const { return m_bShowPointList; }
    void ToggleAutoMerge();
    bool AutoMergesColorBlocks() const { return m_bAutoMerge; }
    /// Gives the block's objects the colour of the item before it, as one undo step.
    bool MergeColorBlock(TreeRecord& block);
    /// Renames a design or group as one undo step; an unchanged name records nothing.
    bool Rename(TreeRecord& record, const std::string& name);
    /// The context menu for the caret item at a point of the viewport.
    QMenu* BuildContextMenu();
    /// One of the tree's own commands (image sizes, background colour, expanding, point list, merging), or null.
    QAction* OwnAction(int id) const;
    /// The program's commands that the context menus offer; unknown commands are left out.
    void SetCommandLookup(std::function<QAction*(int)> lookup) { m_commandLookup = std::move(lookup); }

    // Geometry of an item's parts in viewport coordinates
    QRect StateRect(const QModelIndex& index) const;
    QRect ImageRect(const QModelIndex& index) const;
    QRect MergeButtonRect(const QModelIndex& index) const;
    /// Where the insertion mark stands: the item and whether the mark is after it.
    TreeRecord* InsertionMarkItem() const { return m_markItem; }
    bool InsertionMarkAfter() const { return m_bMarkAfter; }
    /// The item's picture as it is drawn.
    QImage ItemImage(TreeRecord& record);
    bool HasFocusColours() const { return hasFocus(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct BuildState;
    void BuildObjectItems(COutlines& object, BuildState& state, TreeRecord& parent, bool top);
    void BuildDesignChildren(CDesign& design, BuildState& state, TreeRecord& record, bool top);
    void BuildColourParts(COutlines& object, BuildState& state, TreeRecord& record);
    void BuildPictures(TreeRecord& root);
    void CloseColourBlock(TreeRecord* block, bool expand);
    static bool HasEditablePoints(COutlines& object);
    /// Builds the digitised point rows of an object item.
    void FillPointItems(TreeRecord& record);
    void ApplyExpansion(TreeRecord& record);
    void RebuildMaps();
    void Renumber();
    void RefreshProjectItem();
    void SetState(TreeRecord& record, int state);
    void InvalidateThumbnails(TreeRecord& record, bool subtree, bool ancestors);
    void InvalidateAllThumbnails();
    void ApplyVisibility(TreeRecord& record, bool hide);
    void ApplyLock(TreeRecord& record, bool lock);

    void SelectObjectsOf(TreeRecord& record);
    void SelectColourPart(TreeRecord& part, bool ctrl, bool shift);
    void SelectPointRow(TreeRecord& row);
    void GenericClick(TreeRecord& record);
    bool ShowsColourBlocksOf(const TreeRecord& record) const;
    void ToggleSelection(TreeRecord& record);
    void SelectRange(TreeRecord& anchor, TreeRecord& record);
    void AddToDocumentSelection(COutlines* object);
    void RemoveFromDocumentSelection(COutlines* object);
    void MakeDesignCurrent(TreeRecord& record);
    void ClearRecordSelection(TreeRecord& record);
    std::vector<COutlines*> ObjectsOf(TreeRecord& record) const;
    TreeRecord* TopDesignItem(TreeRecord* record) const;
    TreeRecord* DesignItemAbove(TreeRecord* record) const;

    /// Where a press landed on an item.
    enum class ItemPart { Nowhere, State, Label };
    ItemPart HitTest(QPoint position, TreeRecord** record) const;
    void ToggleStateBox(TreeRecord& record, QPoint position);
    bool IsItemObjectSelected(const TreeRecord& record) const;
    QRect MergePressArea(const QModelIndex& index) const;

    void BeginDrag(TreeRecord& record);
    void DragTo(QPoint position, Qt::KeyboardModifiers modifiers);
    void UpdateDropTarget();
    void EndDrag(bool drop, Qt::KeyboardModifiers modifiers);
    void AutoScroll();
    /// The items of the selected objects in tree order, top-level designs left out.
    std::vector<TreeRecord*> SelectedObjectItems() const;
    /// Every design and object of the document in sewing order, each design closed by a null.
    std::vector<const COutlines*> SewingOrder() const;
    std::unique_ptr<CActionOutlines> MoveDesigns(TreeRecord& source, TreeRecord& target, bool before);
    std::unique_ptr<CActionOutlines> MoveSelectedObjects(
        TreeRecord& source, TreeRecord& target, bool before, bool recolour, int& hint);
    bool MoveObjects(CDesign& target, COutlines* reference, bool after, const std::vector<TreeRecord*>& items);
    void SetInsertionMark(TreeRecord* record, bool after);
    void Broadcast(int hint, COutlines* object = nullptr);
    void CreateOwnActions();
    void UpdateOwnActions();
    void MarkExpanded(TreeRecord& record, bool expanded);
    void AddMenuCommand(QMenu& menu, int command);
    /// The program's Properties command, or null when the selection has no properties of its own.
    QAction* PropertiesAction() const;
    static bool HasVisibleEntry(const QMenu& menu);

    ObjectTreeModel* m_model = nullptr;
    COru4Doc* m_document = nullptr;
    TreeImages m_images;
    std::unordered_map<const void*, TreeRecord*> m_objectItems;
    QColor m_background;
    int m_nImageSizeCommand = kSmallImages;
    bool m_bShowPointList = false;
    bool m_bAutoMerge = false;
    bool m_bShown = true;
    bool m_bSettingCaret = false;
    bool m_bRebuilding = false;
    /// The insertion point lies before the first object of a colour block.
    bool m_bFirstOfBlock = false;

    // Mouse and drag state
    QPoint m_pressPoint;
    TreeRecord* m_pressItem = nullptr;
    bool m_bDeferredPress = false;
    bool m_bPressStartsEdit = false;
    bool m_bDragging = false;
    TreeRecord* m_dragSource = nullptr;
    TreeRecord* m_dropTarget = nullptr;
    bool m_bDropBefore = false;
    QPoint m_dragPoint;
    Qt::KeyboardModifiers m_dragModifiers;
    QCursor m_savedCursor;
    QTimer m_scrollTimer;
    TreeRecord* m_markItem = nullptr;
    bool m_bMarkAfter = false;

    std::function<QAction*(int)> m_commandLookup;
    std::map<int, QAction*> m_ownActions;
};

} // namespace corvantia
