#pragma once

#include "app/bars/SizingTabCtrlBar.h"
#include "app/panels/tree/TreeImages.h"
#include "document/DocumentObserver.h"

#include <QPointer>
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
class DigitizePoint;
class COru4Doc;
class COutlines;
class ObjectTreeModel;
struct Oru4TreeViewData;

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
    static constexpr int kCollapsePoints = 33574;
    static constexpr int kTogglePointList = 46440;
    static constexpr int kAutoMergeColorBlocks = 46476;
    /// Group and Ungroup on the tree's document: the selected objects become, or stop being, a selection group.
    static constexpr int kGroup = 33616;
    static constexpr int kUngroup = 33617;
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
    /// Shows the name of the file the document is kept in, or "Project", on the project item.
    void RefreshProjectItem();

    // CDockedView
    int AttachDocument(bool detach, COru4DocInterface* document) override;
    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

    /// Builds the items again from the document, reusing the items that are there.
    void Rebuild();
    /// The item of an object or picture, or null.
    Oru4TreeViewData* ItemOf(const void* object) const;
    Oru4TreeViewData* Caret() const;
    void SetCaret(Oru4TreeViewData* record);

    // Selection (the document keeps the selection; the tree mirrors it)
    void SelectItem(Oru4TreeViewData& record, bool select, bool makeCaret, bool updateDocument);
    /// Makes the item the caret, selecting it with its objects, while the other selected objects stay selected.
    void SetCaretItem(Oru4TreeViewData& record);
    void SelectFromDocument(bool makeCaret);
    void ClearTreeSelection();
    /// A click, or a keyboard move to the item, applied to the selection with Ctrl and Shift as given.
    void ClickSelect(Qt::KeyboardModifiers modifiers, Oru4TreeViewData* record, Oru4TreeViewData* anchor);
    /// Makes the document's insertion point follow the tree; false when the tree gave no position.
    bool SyncSelection(bool choose);
    bool SetDocumentPosition(Oru4TreeViewData& record, int direction);
    bool PlaceAfter(Oru4TreeViewData& record);
    /// Shows where the document will insert new objects.
    void ShowInsertionMark();
    /// Combines the children's boxes and selection into their ancestors; only one level without upward.
    void PropagateStates(Oru4TreeViewData& record, bool upward);
    void ToggleVisibility(Oru4TreeViewData& record);
    void ToggleLock(Oru4TreeViewData& record);

    // Drag and drop
    /// Whether the source may be dropped at the target; may move the target to another item and sets whether the
    /// source goes before it.
    bool ValidateDropTarget(Oru4TreeViewData*& target, Oru4TreeViewData& source, bool& before, bool shift) const;
    /// Moves the selection (or the dragged item) to the target as one undo step; false when nothing moved. With
    /// recolour the moved objects take the colour of the object they land next to.
    bool DropItems(Oru4TreeViewData& source, Oru4TreeViewData& target, bool before, bool recolour);

    // Commands
    void SetImageSize(int command);
    int ImageSizeCommand() const { return m_nImageSizeCommand; }
    void ExpandAllColors();
    void CollapseAllColors();
    /// Folds every row below the designs, keeping open the row of an object whose points are being edited.
    void CollapsePoints();
    void CollapseBelow(Oru4TreeViewData& record, const Oru4TreeViewData* kept);
    bool EditsPoints() const;
    void SetBackgroundColor(QColor colour);
    /// Asks for a new background colour and keeps it in the settings.
    void ChooseBackgroundColor();
    QColor BackgroundColor() const { return m_background; }
    void TogglePointList();
    bool ShowsPointList() const { return m_bShowPointList; }
    /// The picture of the dragged rows while a drag runs, else null.
    QWidget* DragImage() const { return m_dragImage.data(); }
    void ToggleAutoMerge();
    bool AutoMergesColorBlocks() const { return m_bAutoMerge; }
    /// Gives the block's objects the colour of the item before it, as one undo step.
    bool MergeColorBlock(Oru4TreeViewData& block);
    /// Renames a design or group as one undo step; an unchanged name records nothing.
    bool Rename(Oru4TreeViewData& record, const std::string& name);
    /// The context menu for the caret item at a point of the viewport.
    QMenu* BuildContextMenu();
    /// One of the tree's own commands (image sizes, background colour, expanding, point list, merging), or null.
    QAction* OwnAction(int id) const;
    /// The program's commands that the context menus offer; unknown commands are left out.
    void SetCommandLookup(std::function<QAction*(int)> lookup) { m_commandLookup = std::move(lookup); }

    /// The points picked for editing live in the design view that shows a document: `points` answers that view's
    /// list (null without such a view), `changed` has the view show a list the tree changed.
    using PointSelection = std::function<std::vector<DigitizePoint*>*(COru4Doc& document)>;
    void SetPointSelection(PointSelection points, std::function<void(COru4Doc& document)> changed);
    /// Selects the point rows under an expanded item (any item with force) whose points the view has picked,
    /// while their object is the one selected; answers whether a row took the caret.
    bool SelectPointItems(Oru4TreeViewData& record, bool makeCaret, bool force);

    // Geometry of an item's parts in viewport coordinates
    QRect StateRect(const QModelIndex& index) const;
    QRect ImageRect(const QModelIndex& index) const;
    QRect MergeButtonRect(const QModelIndex& index) const;
    /// Where the insertion mark stands: the item and whether the mark is after it.
    Oru4TreeViewData* InsertionMarkItem() const { return m_markItem; }
    bool InsertionMarkAfter() const { return m_bMarkAfter; }
    /// The item's picture as it is drawn.
    QImage ItemImage(Oru4TreeViewData& record);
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
    void BuildObjectItems(COutlines& object, BuildState& state, Oru4TreeViewData& parent, bool top);
    void BuildDesignChildren(CDesign& design, BuildState& state, Oru4TreeViewData& record, bool top);
    void BuildColourParts(COutlines& object, BuildState& state, Oru4TreeViewData& record);
    void BuildPictures(Oru4TreeViewData& root);
    void CloseColourBlock(Oru4TreeViewData* block, bool expand);
    static bool HasEditablePoints(COutlines& object);
    /// Builds the digitised point rows of an object item.
    void FillPointItems(Oru4TreeViewData& record);
    /// The rows of an object's points and attached objects below a record.
    void AddPointRows(Oru4TreeViewData& record, COutlines& object);
    void ApplyExpansion(Oru4TreeViewData& record);
    void RebuildMaps();
    void Renumber();
    void SetState(Oru4TreeViewData& record, int state);
    void InvalidateThumbnails(Oru4TreeViewData& record, bool subtree, bool ancestors);
    void InvalidateAllThumbnails();
    void ApplyVisibility(Oru4TreeViewData& record, bool hide);
    void ApplyLock(Oru4TreeViewData& record, bool lock);

    void SelectObjectsOf(Oru4TreeViewData& record);
    void SelectColourPart(Oru4TreeViewData& part, bool ctrl, bool shift);
    void SelectPointRow(Oru4TreeViewData& row, bool ctrl, bool shift);
    /// A click on a picture's row selects that picture alone; Ctrl, while pictures are selected, adds it to
    /// them or takes it out.
    void SelectPictureRow(Oru4TreeViewData& row, bool ctrl);
    /// Picks points in the view for a click on a point row: Shift the rows from the caret's, Ctrl one more or
    /// one fewer, else this one alone.
    void PickPoints(std::vector<DigitizePoint*>& points, Oru4TreeViewData& row, Oru4TreeViewData* caret, bool ctrl,
        bool shift) const;
    /// Picks attached objects into their owner's sub-selection by the same rules.
    void PickAttached(
        std::vector<COutlines*>& picked, Oru4TreeViewData& row, Oru4TreeViewData* caret, bool ctrl, bool shift) const;
    void GenericClick(Oru4TreeViewData& record);
    bool ShowsColourBlocksOf(const Oru4TreeViewData& record) const;
    void ToggleSelection(Oru4TreeViewData& record);
    void SelectRange(Oru4TreeViewData& anchor, Oru4TreeViewData& record);
    void AddToDocumentSelection(COutlines* object);
    /// Adds the object, or every object of its selection group, to the document's selection.
    void AddWithGroup(COutlines* object);
    /// Lets go the points picked in the view.
    void ClearPickedPoints();
    void RemoveFromDocumentSelection(COutlines* object);
    void DeselectObject(COutlines& object);
    void MakeDesignCurrent(Oru4TreeViewData& record);
    void ClearRecordSelection(Oru4TreeViewData& record);
    std::vector<COutlines*> ObjectsOf(Oru4TreeViewData& record) const;
    Oru4TreeViewData* TopDesignItem(Oru4TreeViewData* record) const;
    Oru4TreeViewData* DesignItemAbove(Oru4TreeViewData* record) const;

    /// Where a press landed on an item.
    enum class ItemPart { Nowhere, State, Label };
    ItemPart HitTest(QPoint position, Oru4TreeViewData** record) const;
    void ToggleStateBox(Oru4TreeViewData& record, QPoint position);
    bool IsItemObjectSelected(const Oru4TreeViewData& record) const;
    QRect MergePressArea(const QModelIndex& index) const;

    void BeginItemDrag(Oru4TreeViewData& record);
    void DragTo(QPoint position, Qt::KeyboardModifiers modifiers);
    void UpdateDropTarget();
    void EndDrag(bool drop, Qt::KeyboardModifiers modifiers);
    /// Ends a drag without a drop, when the items it points at are about to change.
    void CancelDrag();
    void ShowDragImage(Oru4TreeViewData& record);
    void EndDragImage();
    void AutoScroll();
    /// The items of the selected objects in tree order, top-level designs left out.
    std::vector<Oru4TreeViewData*> SelectedObjectItems() const;
    /// Every design and object of the document in sewing order, each design closed by a null.
    std::vector<const COutlines*> SewingOrder() const;
    std::unique_ptr<CActionOutlines> MoveDesigns(Oru4TreeViewData& source, Oru4TreeViewData& target, bool before);
    std::unique_ptr<CActionOutlines> MoveSelectedObjects(
        Oru4TreeViewData& source, Oru4TreeViewData& target, bool before, bool recolour, int& hint);
    bool MoveObjects(CDesign& target, COutlines* reference, bool after, const std::vector<Oru4TreeViewData*>& items);
    void SetInsertionMark(Oru4TreeViewData* record, bool after);
    void Broadcast(int hint, COutlines* object = nullptr);
    void CreateOwnActions();
    void UpdateOwnActions();
    void MarkExpanded(Oru4TreeViewData& record, bool expanded);
    void AddMenuCommand(QMenu& menu, int command);
    /// The program's Properties command, or null when the selection has no properties of its own.
    QAction* PropertiesAction() const;
    static bool HasVisibleEntry(const QMenu& menu);

    ObjectTreeModel* m_model = nullptr;
    COru4Doc* m_document = nullptr;
    TreeImages m_images;
    std::unordered_map<const void*, Oru4TreeViewData*> m_objectItems;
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
    Oru4TreeViewData* m_pressItem = nullptr;
    bool m_bDeferredPress = false;
    bool m_bPressStartsEdit = false;
    bool m_bDragging = false;
    Oru4TreeViewData* m_dragSource = nullptr;
    Oru4TreeViewData* m_dropTarget = nullptr;
    bool m_bDropBefore = false;
    QPoint m_dragPoint;
    Qt::KeyboardModifiers m_dragModifiers;
    QCursor m_savedCursor;
    QTimer m_scrollTimer;
    /// The picture of the dragged rows that follows the cursor, and the cursor's place in it.
    QPointer<QWidget> m_dragImage;
    QPoint m_dragHotSpot;
    Oru4TreeViewData* m_markItem = nullptr;
    bool m_bMarkAfter = false;

    std::function<QAction*(int)> m_commandLookup;
    std::map<int, QAction*> m_ownActions;
    PointSelection m_pointSelection;
    std::function<void(COru4Doc&)> m_pointsChanged;
};

} // namespace corvantia
