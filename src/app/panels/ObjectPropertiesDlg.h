#pragma once

#include "app/panels/DynTreePageBase.h"
#include "app/panels/PropertyGroupFilter.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvantia {

class CGarmentPage;
class CGPColorsProp;
class CGPViewProp;
class COru4Doc;
class CPropManager;
class CStyleDefaults;
class CStyleScaleParams;

/// The sheet beside the view in which the parameters of the selected objects are edited key by key. Its pages
/// sit in a tree by their "::" paths; only the pages of groups that the selection supplies are listed. A change
/// reaches the objects at once while "Auto-Apply" is ticked, otherwise on Apply Now, OK or Enter; each apply is
/// one undo step.
class CObjectPropertiesDlg : public QDialog, public CTreePageOwner {
public:
    static constexpr const char* kAutoApplyText = "Auto-Apply";
    static constexpr const char* kEmptyPageText = "Select a sub-page";
    static constexpr const char* kCopyText = "Copy Properties To Clipboard";
    static constexpr const char* kPasteText = "Paste Properties from clipboard";
    static constexpr const char* kResetText = "Reset";
    static constexpr const char* kSaveDefaultsText = "Save to Defaults";
    /// The fabric style that "Save Defaults Permanently" writes.
    static constexpr const char* kDefaultsStyleName = "Defaults";
    /// What the context menu of a property answers when it reset the property.
    static constexpr int kPropertyReset = 4;

    /// What the sheet edits: the selected objects or the project defaults, or, as a modal style editor, a whole
    /// style record of its own, or a copy of a style record whose automatic fill or underlay settings go back to
    /// the sheet that opened it.
    enum class Mode { Objects = 0, WholeStyle = 1, FillStyle = 2, UnderlayStyle = 3 };

    explicit CObjectPropertiesDlg(QWidget* parent = nullptr, Mode mode = Mode::Objects);
    ~CObjectPropertiesDlg() override;

    Mode SheetMode() const { return m_mode; }
    bool IsStyleEditor() const { return m_mode != Mode::Objects; }
    /// The working copy of all values: in a style editor the edited style.
    CStyleDefaults& StyleRecord() { return *m_style; }
    /// A style editor hands its values back to `parent` as a change of `page` of that sheet.
    void SetParentSheet(CObjectPropertiesDlg* parent, CDynTreePageBase* page, StyleEditorKind kind);
    /// Hands the automatic settings of this style editor back to its parent sheet as changes of the owner page.
    /// An underlay editor hands back every band key, then the automatic underlay switch, by which each object
    /// takes the band that its own median width falls into; a fill editor hands back the narrow and wide fill
    /// settings with their threshold, then the automatic stitch type switch, by which each object takes the
    /// settings of its own width. Nothing without a parent sheet.
    void ReturnToParent();

    /// Shows the selected objects of the document, or with nothing selected its project defaults for the group
    /// chosen in the group filter; null shows nothing.
    void SetSelection(COru4Doc* document);
    /// Whether the sheet edits the project defaults: the document has nothing selected.
    bool IsProjectLevel() const { return m_project; }
    void OnApplyNow();

    /// Activates the listed page of that name (the last part of its path), else the first listed page; false
    /// when no page is listed.
    bool SelectPageByName(const std::string& name);
    /// The listed page at that path, or null.
    CDynTreePageBase* ListedPage(const std::string& treePath) const;
    CDynTreePageBase* ActivePage() const;
    /// The paths of the listed pages in sheet order.
    std::vector<std::string> ListedPaths() const;

    /// Sets the property of `key` on the page at `treePath` back to the project defaults' value; it is then
    /// applied like an edit. False without a default to return to.
    bool ResetProperty(const std::string& treePath, const std::string& key);
    /// Keeps the selection's properties for pasting; false with nothing selected.
    bool CopyProperties();
    /// Stores the kept properties into the selected objects as one undo step; false when nothing was stored.
    bool PasteProperties();
    /// Stores the values shown into the project defaults of the selected objects' kinds; with `permanently` they
    /// are also written as the fabric style "Defaults". False when nothing was stored.
    bool SaveToDefaults(bool permanently);
    QAction* SaveDefaultsAction() const { return m_saveDefaults; }
    QAction* CopyAction() const { return m_copy; }
    QAction* PasteAction() const { return m_paste; }
    /// The tool bar's list that narrows editing to one property group of the selection.
    QComboBox* GroupFilter() const { return m_groupFilter; }
    /// The groups for which the entries of the group filter stand, in their order.
    const std::vector<std::string>& FilterKeys() const { return m_filterKeys; }
    /// The user chose the entry of the group filter at that index.
    void OnGroupFilterChanged(int index);

    /// The help text of what lies at a place on the screen: the "Auto-Apply" box, the group filter, or a
    /// property row of the active page, as its key names it; empty over anything else.
    std::string HelpTextAt(const QPoint& globalPosition) const;
    /// Shows that help text in a small window at the place; false when there is none.
    bool ShowHelpAt(const QPoint& globalPosition);

    bool IsAutoApply() const;
    void SetAutoApply(bool on);
    QPushButton* ApplyButton() const { return m_apply; }

    /// The garment's views and colours pages, which ask the program for pictures, names and views; null in a
    /// style editor.
    CGPViewProp* GarmentViewsPage() const { return m_garmentViews; }
    CGPColorsProp* GarmentColorsPage() const { return m_garmentColors; }
    /// Called after a garment page changed the garment.
    void SetGarmentChangeListener(std::function<void()> listener);

    int GetPageComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnPageValueChanged(const std::string& treePath, const std::string& key) override;
    void OnPageValuesChanged(const std::string& treePath, const std::vector<std::string>& keys) override;
    void LoadPageValues(CDynTreePageBase& page) override;
    COru4Doc* PageDocument() override { return m_document; }
    int OnPageContextMenu(const std::string& treePath, const std::string& key, const QPoint& at) override;
    bool HasStyleEditor(StyleEditorKind kind) const override;
    bool RunStyleEditor(CDynTreePageBase& page, StyleEditorKind kind) override;

private:
    void AddModePages();
    /// A style editor's pages show the automatic settings of its style record, defined afresh.
    void DefineEditorManager();
    /// Takes an edit in a style editor into its style record; the values are shown again.
    void NoteEditorChange(const std::string& key);
    /// The style record that a style editor opened over the selection starts from.
    void TakeSelectionStyle();
    /// Takes the underlay bands of a style editor as changes of the selection or of the project defaults.
    void TakeReturnedUnderlay(CObjectPropertiesDlg& editor);
    /// Takes the narrow and wide fill settings of a style editor as changes of the selection or of the defaults.
    void TakeReturnedFill(CObjectPropertiesDlg& editor);
    /// Takes the given keys of a style editor's page group as changes, then `switchKey` switched on, which makes
    /// every object choose from the returned settings by its width; nothing when no key was taken.
    void TakeReturnedKeys(CObjectPropertiesDlg& editor, const std::string& group, const std::vector<std::string>& keys,
        const std::string& switchKey);
    /// Notes a changed key without applying it.
    void RecordChange(const std::string& key);
    /// Takes the page's control of a key into its definition; false when the selection has no such value or
    /// the control holds none. A collection takes every text its list holds.
    bool TakePageValue(CDynTreePageBase& page, const std::string& key);
    /// Applies the recorded changes while "Auto-Apply" is ticked, else offers Apply Now.
    void ApplyOrOffer();
    void AddPage(std::unique_ptr<CDynTreePageBase> page);
    /// The pages of the garment's product, which act on the garment themselves.
    void AddGarmentPages();
    bool IsGarmentPage(const CDynTreePageBase* page) const;
    bool SuppliesPage(const std::string& treePath) const;
    void UpdatePageFilter();
    void ShowPage(CDynTreePageBase* page);
    CDynTreePageBase* PageAt(const std::string& treePath) const;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Takes a changed key into the pending changes and applies them when "Auto-Apply" is ticked.
    void NoteChange(const std::string& key);
    void UpdateCommands();
    /// Offers the groups of the selection in the group filter and chooses the document's current group.
    void FillGroupFilter();
    /// The group of the filter's current entry, or empty.
    std::string FilterGroup() const;
    /// A change of the fill stitch type while a stitch type's group is chosen is applied at once; true when it was.
    bool ApplyStitchTypeAtOnce(const std::string& key);
    void RestorePlacement();
    void FitToActivePage();
    void SavePlacement();
    /// The project defaults of the group chosen at project level, defined afresh from the style record.
    void DefineProjectGroup();
    /// Takes an edit at project level into the style record; its values are shown again.
    void NoteProjectChange(const std::string& key);

    COru4Doc* m_document = nullptr;
    std::unique_ptr<CPropManager> m_manager;
    /// The defaults the values shown are compared with, and which Reset returns to: those of the selection's
    /// object kinds, or at project level the group's defaults as they are stored. The current store's linked store.
    std::unique_ptr<CPropManager> m_reference;
    /// At project level, the defaults' style as stored, from which `m_reference` is defined.
    std::unique_ptr<CStyleDefaults> m_referenceStyle;
    /// The properties kept by "Copy Properties To Clipboard".
    std::unique_ptr<CPropManager> m_clipboard;
    /// Keys changed since the last apply, in the order of their first change.
    std::vector<std::string> m_pendingKeys;
    /// Every page the sheet has, in sheet order; the stack owns their widgets.
    std::vector<CDynTreePageBase*> m_allPages;
    std::vector<CGarmentPage*> m_garmentPages;
    CGPViewProp* m_garmentViews = nullptr;
    CGPColorsProp* m_garmentColors = nullptr;
    /// The paths of the pages the tree lists now.
    std::set<std::string> m_pageFilter;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_emptyPage = nullptr;
    QCheckBox* m_autoApply = nullptr;
    QPushButton* m_apply = nullptr;
    QAction* m_saveDefaults = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QComboBox* m_groupFilter = nullptr;
    std::vector<std::string> m_filterKeys;
    SelectionGroups m_selectionGroups;
    /// The scale page's proportions, width adjustments and scale factors, kept from one selection to the next.
    std::unique_ptr<CStyleScaleParams> m_scale;
    bool m_loading = false;
    /// Set while nothing is selected: the sheet edits the project defaults through `m_style`.
    bool m_project = false;
    /// The project defaults' style as edited, until it is applied.
    std::unique_ptr<CStyleDefaults> m_style;
    /// The group whose defaults are edited at project level, or the group of a whole style being edited ("" for
    /// every element).
    std::string m_projectGroup;
    Mode m_mode = Mode::Objects;
    CObjectPropertiesDlg* m_parentSheet = nullptr;
    CDynTreePageBase* m_ownerPage = nullptr;
    StyleEditorKind m_returnKind = StyleEditorKind::Underlay;
    /// Set once the style record holds the selection's values for a style editor; cleared by every selection.
    bool m_styleFromSelection = false;
    /// Set once the stored placement was restored: from then on every move and resize is stored.
    bool m_trackPlacement = false;
};

} // namespace corvantia
