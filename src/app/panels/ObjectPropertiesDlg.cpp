#include "app/panels/ObjectPropertiesDlg.h"

#include "app/dialogs/SaveDefaultsDlg.h"
#include "app/panels/AppliquePages.h"
#include "app/panels/EffectsPages.h"
#include "app/panels/FillTreePage.h"
#include "app/panels/FunctionPages.h"
#include "app/panels/LetterGroupNamesPage.h"
#include "app/panels/LetterTreePages.h"
#include "app/panels/OutlinePages.h"
#include "app/panels/ProjectStyleProperties.h"
#include "app/panels/PropertyBinding.h"
#include "app/panels/PropertyHelp.h"
#include "app/panels/RunTreePages.h"
#include "app/panels/ScalePage.h"
#include "app/panels/SelectionProperties.h"
#include "app/panels/SelectionScale.h"
#include "app/panels/TopStitchingPages.h"
#include "app/panels/TreePageVariants.h"
#include "app/panels/garment/GarmentColorsPage.h"
#include "app/panels/garment/GarmentPages.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "properties/store/PropManagerBase.h"
#include "properties/store/PropertyGroup.h"
#include "properties/values/ValueDef.h"
#include "styles/PrjDefaults.h"
#include "styles/ScaleParams.h"
#include "styles/StyleDefaults.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace corvantia {

namespace {

constexpr const char* kCaption = "Object Properties";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kAutoApplyEntry = "ApplyNow";
constexpr int kTreeWidth = 200;
constexpr int kMinimumWidth = 460;
constexpr int kMinimumHeight = 350;
/// The size the sheet opens with, so that the widest pages fit without scrolling.
constexpr int kInitialWidth = 680;
constexpr int kInitialHeight = 520;
constexpr int kPathRole = Qt::UserRole;

/// Where the sheet's place is kept: its show state and the edges of its normal rectangle.
constexpr const char* kPlacementSection = "Frame";
constexpr const char* kShowStateEntry = "PropStatus";
constexpr const char* kTopEntry = "PropTop";
constexpr const char* kLeftEntry = "PropLeft";
constexpr const char* kBottomEntry = "PropBottom";
constexpr const char* kRightEntry = "PropRight";
constexpr int kNoPlacement = -1;
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;

constexpr int kGroupFilterWidth = 120;
constexpr int kGroupFilterListWidth = 160;
constexpr const char* kFillStitchTypeKey = "fill.StitchType";
constexpr const char* kFillTypePrefix = "Fill.";
constexpr const char* kWalkStitchTypeKey = "walk.Type";
constexpr const char* kWalkTypePrefix = "Walk.";
constexpr const char* kWalkGroup = "Walk";
constexpr const char* kSinglelineGroup = "Singleline";
/// The property group of the objects with top stitching: columns and fills.
constexpr const char* kTopStitchingGroup = "Fill";
/// The keys of the automatic underlay's width bands and their ranges.
constexpr const char* kUnderlayBandPrefix = "underlay.auto";
/// The width measured into a fill block, which describes the object rather than its settings.
constexpr const char* kMeasuredWidthKey = ".MedianWidth";
constexpr int kInputMode = 0;
/// The name of each item of a collection of texts.
constexpr const char* kCollectionItem = "Name";
/// Asks a style group's defaults without narrowing them to a stitch type.
constexpr int kNoStyleType = -1;

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

void CollectKeys(const CValueDef* definition, std::vector<std::string>& keys)
{
    if (!definition)
        return;
    keys.push_back(definition->Key());
    for (const CValueDef* item : definition->items)
        CollectKeys(item, keys);
}

/// The keys that a store defines in one group, depth first.
std::vector<std::string> DefinedKeys(CPropManagerBase& manager, const std::string& group)
{
    std::vector<std::string> keys;
    if (const PropertyGroup* found = manager.FindGroup(group))
        for (const CValueDef* definition : found->definitions)
            CollectKeys(definition, keys);
    return keys;
}

/// Help on the sheet's own controls. No help rows are kept with the program, so help names what it is about.
constexpr const char* kAutoApplyHelp = "dialog.ApplyNow";
constexpr const char* kGroupFilterHelp = "dialog.SelectionFilter";

/// Enter belongs to a multi-line edit or an open list rather than to the sheet.
bool FocusTakesEnter()
{
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
        return true;
    auto* combo = qobject_cast<QComboBox*>(focus);
    return combo && combo->view() && combo->view()->isVisible();
}

} // namespace

CObjectPropertiesDlg::CObjectPropertiesDlg(QWidget* parent, Mode mode)
    : QDialog(parent), m_scale(std::make_unique<CStyleScaleParams>()), m_style(std::make_unique<CStyleDefaults>()),
      m_mode(mode)
{
    setWindowTitle(kCaption);
    // The caption's help button asks for the help of the row clicked next.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kInitialWidth, kInitialHeight);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(kTreeWidth);
    m_pages = new QStackedWidget(this);
    m_emptyPage = new QLabel(kEmptyPageText, m_pages);
    m_emptyPage->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_emptyPage);

    AddModePages();

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        ShowPage(item ? PageAt(item->data(0, kPathRole).toString().toStdString()) : nullptr);
    });

    m_autoApply = new QCheckBox(kAutoApplyText, this);
    m_autoApply->setChecked(CurrentHost().Profile().GetInt(kSettingsSection, kAutoApplyEntry, 0) != 0);
    connect(m_autoApply, &QCheckBox::clicked, this, [this](bool on) {
        CurrentHost().Profile().WriteInt(kSettingsSection, kAutoApplyEntry, on ? 1 : 0);
        if (on)
            OnApplyNow();
    });
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    m_apply->setText("Apply Now");
    m_apply->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyNow(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (IsStyleEditor()) {
            // The caller hands the values back once the editor has ended.
            accept();
            return;
        }
        OnApplyNow();
        hide();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        if (IsStyleEditor())
            reject();
        else
            hide();
    });

    auto* toolBar = new QToolBar(this);
    m_groupFilter = new QComboBox(toolBar);
    m_groupFilter->setFixedWidth(kGroupFilterWidth);
    m_groupFilter->view()->setMinimumWidth(kGroupFilterListWidth);
    connect(m_groupFilter, &QComboBox::activated, this, [this](int index) { OnGroupFilterChanged(index); });
    toolBar->addWidget(m_groupFilter);
    toolBar->addSeparator();
    m_saveDefaults = toolBar->addAction(kSaveDefaultsText, this, [this] {
        CSaveDefaultsDlg dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            SaveToDefaults(dialog.m_saveFor == CSaveDefaultsDlg::kPermanently);
    });
    m_copy = toolBar->addAction(kCopyText, this, [this] { CopyProperties(); });
    m_paste = toolBar->addAction(kPasteText, this, [this] { PasteProperties(); });
    UpdateCommands();

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_autoApply);
    foot->addStretch(1);
    foot->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);
    layout->addLayout(foot);
    if (m_mode == Mode::WholeStyle) {
        // A whole style is edited group by group; there is no selection to copy from or apply at once.
        for (QAction* action : {m_saveDefaults, m_copy, m_paste})
            action->setVisible(false);
        m_autoApply->hide();
        m_autoApply->setChecked(false);
    } else if (IsStyleEditor()) {
        // A style editor edits one style record: no selection to filter, copy or apply at once.
        toolBar->hide();
        m_autoApply->hide();
        m_autoApply->setChecked(false);
    }
}

CObjectPropertiesDlg::~CObjectPropertiesDlg() = default;

void CObjectPropertiesDlg::AddModePages()
{
    if (m_mode == Mode::UnderlayStyle) {
        AddPage(std::make_unique<CUnderlayTreeProp>(nullptr, true));
        AddPage(std::make_unique<CBlankTreeProp>());
        return;
    }
    if (m_mode == Mode::FillStyle) {
        AddPage(std::make_unique<CFillTreeFabricStyleProp>());
        AddPage(std::make_unique<CBlankTreeProp>());
        return;
    }
    AddPage(std::make_unique<CBorerTreeProp>());
    AddPage(std::make_unique<CSpeedTreeProp>());
    AddPage(std::make_unique<CThreadFeedTreeProp>());
    AddPage(std::make_unique<CPragmaTreeProp>());
    AddPage(std::make_unique<CCommentTreeProp>());
    AddPage(std::make_unique<CStopTreeProp>());
    AddPage(std::make_unique<CFillTreeProp>());
    AddPage(std::make_unique<COutlineTypeTreeProp>());
    AddPage(std::make_unique<CWalkTreeProp>());
    AddPage(std::make_unique<CLetterTreeProp>());
    AddPage(std::make_unique<CLetterSpacingTreeProp>());
    AddPage(std::make_unique<CLetterMonogramTreeProp>());
    AddPage(std::make_unique<CLetterAutoBordersTreeProp>());
    AddPage(std::make_unique<CLetterGroupnamesTreeProp>());
    AddPage(std::make_unique<CCrossStitchTreeProp>());
    AddPage(std::make_unique<CAppliqueTreeProp>());
    AddPage(std::make_unique<CSinglelineTreeProp>());
    AddPage(std::make_unique<CMaskTreeProp>());
    AddPage(std::make_unique<CVectorTreeProp>());
    AddPage(std::make_unique<CApplicationAreaTreeProp>());
    AddPage(std::make_unique<CUnderlayTreeProp>());
    AddPage(std::make_unique<CPullCompTreeProp>());
    AddPage(std::make_unique<CCornersTreeProp>());
    AddPage(std::make_unique<CEffectsTreeProp>());
    for (auto& variant : MakeVariantPages())
        AddPage(std::move(variant));
    AddPage(std::make_unique<CTieInAndOffTreeProp>());
    AddPage(std::make_unique<CFilterTreeProp>());
    AddPage(std::make_unique<CStatusTreeProp>());
    AddGarmentPages();
    AddPage(std::make_unique<CBlankTreeProp>());
}

void CObjectPropertiesDlg::AddGarmentPages()
{
    auto views = std::make_unique<CGPViewProp>();
    auto colors = std::make_unique<CGPColorsProp>();
    m_garmentViews = views.get();
    m_garmentColors = colors.get();
    std::unique_ptr<CGarmentPage> pages[] = {std::make_unique<CGPProductDataProp>(), std::move(views),
        std::move(colors), std::make_unique<CGPSizeProp>(), std::make_unique<CGPColorComboProp>()};
    for (std::unique_ptr<CGarmentPage>& page : pages) {
        m_garmentPages.push_back(page.get());
        AddPage(std::move(page));
    }
}

void CObjectPropertiesDlg::SetGarmentChangeListener(std::function<void()> listener)
{
    // A page that changed the garment shows it again, and so do the bar and the garment sheet.
    for (CGarmentPage* page : m_garmentPages)
        page->SetChangeListener([this, listener] {
            if (listener)
                listener();
            if (auto* shown = dynamic_cast<CGarmentPage*>(ActivePage()))
                shown->Load(m_document);
        });
}

bool CObjectPropertiesDlg::IsGarmentPage(const CDynTreePageBase* page) const
{
    return std::find(m_garmentPages.begin(), m_garmentPages.end(), page) != m_garmentPages.end();
}

void CObjectPropertiesDlg::AddPage(std::unique_ptr<CDynTreePageBase> page)
{
    page->SetOwner(this);
    m_allPages.push_back(page.get());
    m_pages->addWidget(page.release());
}

bool CObjectPropertiesDlg::IsAutoApply() const
{
    return m_autoApply->isChecked();
}

void CObjectPropertiesDlg::SetAutoApply(bool on)
{
    m_autoApply->setChecked(on);
}

CDynTreePageBase* CObjectPropertiesDlg::PageAt(const std::string& treePath) const
{
    for (CDynTreePageBase* page : m_allPages)
        if (page->TreePath() == treePath)
            return page;
    return nullptr;
}

CDynTreePageBase* CObjectPropertiesDlg::ListedPage(const std::string& treePath) const
{
    return m_pageFilter.contains(treePath) ? PageAt(treePath) : nullptr;
}

CDynTreePageBase* CObjectPropertiesDlg::ActivePage() const
{
    return dynamic_cast<CDynTreePageBase*>(m_pages->currentWidget());
}

std::vector<std::string> CObjectPropertiesDlg::ListedPaths() const
{
    std::vector<std::string> paths;
    for (const CDynTreePageBase* page : m_allPages)
        if (m_pageFilter.contains(page->TreePath()))
            paths.push_back(page->TreePath());
    return paths;
}

void CObjectPropertiesDlg::SetSelection(COru4Doc* document)
{
    if (IsStyleEditor()) {
        // A style editor shows its style record whatever is selected.
        m_apply->setEnabled(false);
        DefineEditorManager();
        if (m_mode == Mode::WholeStyle)
            FillGroupFilter();
        UpdatePageFilter();
        if (CDynTreePageBase* page = ActivePage())
            page->Activate();
        return;
    }
    const bool wasProject = m_project;
    m_styleFromSelection = false;
    m_document = document;
    m_pendingKeys.clear();
    m_apply->setEnabled(false);
    m_project = document && document->Selection().empty();
    if (m_project) {
        // Nothing selected: the defaults that new objects of the chosen group take are edited.
        if (!wasProject)
            m_projectGroup = document->GetCurrentGroup();
        CPrjDefaults& defaults = document->GetPrjDefaults();
        defaults.SyncStyle(true);
        *m_style = defaults.DefaultStyle;
        m_referenceStyle = std::make_unique<CStyleDefaults>(defaults.DefaultStyle);
        m_selectionGroups = {};
        DefineProjectGroup();
    } else {
        m_referenceStyle.reset();
        // The selection is defined against the defaults of its kinds, so that the values differing from them are
        // marked.
        auto reference = std::make_unique<CPropManager>();
        const bool hasDefaults = document && DefineSelectionDefaults(*document, *reference);
        auto manager = std::make_unique<CPropManager>();
        manager->SetLinkedManager(hasDefaults ? reference.get() : nullptr);
        if (!document || !DefineSelectionProperties(*document, *manager))
            manager.reset();
        else
            DefineScalePageProperties(*document, *manager, *m_scale);
        m_manager = std::move(manager);
        m_reference = m_manager && hasDefaults ? std::move(reference) : nullptr;
        m_selectionGroups = m_manager ? CollectSelectionGroups(document->Selection()) : SelectionGroups{};
        // A lone single line is edited as a single line whatever group was chosen before.
        if (m_manager && m_selectionGroups.kinds == std::set<std::string>{kSinglelineGroup}
            && document->GetCurrentGroup() != kSinglelineGroup)
            document->SetCurrentGroup({});
    }
    FillGroupFilter();
    UpdateCommands();
    for (CDynTreePageBase* page : m_allPages)
        page->SetModified(false);
    UpdatePageFilter();
    if (CDynTreePageBase* page = ActivePage())
        page->Activate();
}

/// A page is listed when the selection supplies at least one value of its group; the garment's pages are listed
/// for every garment document, whatever is selected.
bool CObjectPropertiesDlg::SuppliesPage(const std::string& treePath) const
{
    if (const CDynTreePageBase* page = PageAt(treePath); page && IsGarmentPage(page))
        return m_document && m_document->HoldsProductData();
    const PropertyGroup* group = m_manager ? m_manager->FindGroup(treePath) : nullptr;
    return group && std::any_of(group->definitions.begin(), group->definitions.end(), [](const CValueDef* definition) {
        return definition != nullptr;
    });
}

/// The tree lists the pages whose groups the selection supplies, in sheet order, each under the parts of its
/// path; the page that was shown stays shown when it is still listed.
void CObjectPropertiesDlg::UpdatePageFilter()
{
    std::set<std::string> listed;
    for (const CDynTreePageBase* page : m_allPages)
        if (SuppliesPage(page->TreePath()))
            listed.insert(page->TreePath());
    if (listed == m_pageFilter && m_tree->topLevelItemCount() != 0)
        return;
    m_pageFilter = std::move(listed);

    const CDynTreePageBase* shown = ActivePage();
    const std::string keep = shown && m_pageFilter.contains(shown->TreePath()) ? shown->TreePath() : "";
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    std::map<std::string, QTreeWidgetItem*> nodes;
    QTreeWidgetItem* current = nullptr;
    for (const CDynTreePageBase* page : m_allPages) {
        if (!m_pageFilter.contains(page->TreePath()))
            continue;
        QTreeWidgetItem* parent = nullptr;
        std::string path;
        for (const std::string& part : SplitTreePath(page->PageTitle())) {
            path += path.empty() ? part : "::" + part;
            QTreeWidgetItem*& node = nodes[path];
            if (!node) {
                node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
                node->setText(0, QString::fromStdString(part));
                node->setData(0, kPathRole, QString::fromStdString(path));
            }
            parent = node;
        }
        if (page->TreePath() == keep || (keep.empty() && !current))
            current = parent;
    }
    m_tree->expandAll();
    m_tree->setCurrentItem(current);
    ShowPage(current ? PageAt(current->data(0, kPathRole).toString().toStdString()) : nullptr);
}

/// A node of the tree that has no page of its own shows the empty page.
void CObjectPropertiesDlg::ShowPage(CDynTreePageBase* page)
{
    if (!page || !m_pageFilter.contains(page->TreePath())) {
        m_pages->setCurrentWidget(m_emptyPage);
        return;
    }
    if (m_pages->currentWidget() == page)
        return;
    m_pages->setCurrentWidget(page);
    page->Activate();
}

bool CObjectPropertiesDlg::SelectPageByName(const std::string& name)
{
    const std::vector<std::string> paths = ListedPaths();
    if (paths.empty())
        return false;
    auto found = std::find_if(
        paths.begin(), paths.end(), [&name](const std::string& path) { return LastPathPart(path) == name; });
    const std::string& path = found != paths.end() ? *found : paths.front();
    const QList<QTreeWidgetItem*> items
        = m_tree->findItems(QString::fromStdString(LastPathPart(path)), Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : items)
        if (item->data(0, kPathRole).toString().toStdString() == path)
            m_tree->setCurrentItem(item);
    return true;
}

void CObjectPropertiesDlg::LoadPageValues(CDynTreePageBase& page)
{
    if (IsGarmentPage(&page)) {
        static_cast<CGarmentPage&>(page).Load(m_document && m_document->HoldsProductData() ? m_document : nullptr);
        return;
    }
    const bool wasLoading = m_loading;
    m_loading = true;
    if (m_manager) {
        LoadGroups(page, *m_manager, page.GroupNames());
    } else {
        page.ResetControlState();
        page.RefreshControl();
    }
    m_loading = wasLoading;
}

int CObjectPropertiesDlg::GetPageComboItems(
    const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    CDynTreePageBase* page = ActivePage();
    if (!m_manager || m_loading || !page)
        return 0;
    FillComboItems(*m_manager, page->GroupNames(), key, names, values);
    return 1;
}

void CObjectPropertiesDlg::OnPageValueChanged(const std::string& treePath, const std::string& key)
{
    CDynTreePageBase* page = PageAt(treePath);
    if (!m_manager || m_loading || !page || !TakePageValue(*page, key))
        return;
    if (IsStyleEditor()) {
        NoteEditorChange(key);
        return;
    }
    if (!m_project && ApplyStitchTypeAtOnce(key))
        return;
    NoteChange(key);
}

void CObjectPropertiesDlg::OnPageValuesChanged(const std::string& treePath, const std::vector<std::string>& keys)
{
    CDynTreePageBase* page = PageAt(treePath);
    if (!m_manager || m_loading || !page || IsStyleEditor()) {
        CTreePageOwner::OnPageValuesChanged(treePath, keys);
        return;
    }
    bool taken = false;
    for (const std::string& key : keys)
        if (TakePageValue(*page, key)) {
            RecordChange(key);
            taken = true;
        }
    if (taken)
        ApplyOrOffer();
}

bool CObjectPropertiesDlg::TakePageValue(CDynTreePageBase& page, const std::string& key)
{
    CValueDef* definition = FindDefinition(*m_manager, page.GroupNames(), key);
    if (!definition)
        return false;
    if (definition->kind == kCollectionValue)
        return m_manager->SetCollectionTexts(definition->Key(), kCollectionItem, page.CollectedTexts(key));
    return ReadControl(page, key, *definition);
}

/// With a stitch type's group chosen, the objects must take the new type before the group can follow it.
bool CObjectPropertiesDlg::ApplyStitchTypeAtOnce(const std::string& key)
{
    struct TypeKey {
        const char* key;
        const char* groupPrefix;
        const char* objectGroup;
        bool fill;
    };
    static constexpr TypeKey kTypeKeys[] = {{kFillStitchTypeKey, kFillTypePrefix, kTopStitchingGroup, true},
        {kWalkStitchTypeKey, kWalkTypePrefix, kWalkGroup, false}};
    const std::string group = FilterGroup();
    const auto typeKey = std::find_if(std::begin(kTypeKeys), std::end(kTypeKeys),
        [&](const TypeKey& candidate) { return key == candidate.key && StartsWith(group, candidate.groupPrefix); });
    if (typeKey == std::end(kTypeKeys))
        return false;
    std::erase(m_pendingKeys, key);
    if (!ApplySelectionProperties(*m_document, *m_manager, {key}))
        return false;
    for (const COutlines* object : m_document->Selection())
        if (object && ObjectPropertyGroup(*object) == typeKey->objectGroup) {
            const std::string typeGroup
                = typeKey->fill ? object->Style().GetFillTypeGroupName() : object->Style().GetWalkTypeGroupName();
            if (!typeGroup.empty())
                m_document->SetCurrentGroup(typeGroup);
            break;
        }
    SetSelection(m_document);
    return true;
}

void CObjectPropertiesDlg::FillGroupFilter()
{
    const QSignalBlocker blocker(m_groupFilter);
    m_groupFilter->clear();
    m_filterKeys.clear();
    const bool wholeStyle = m_mode == Mode::WholeStyle;
    if ((!m_document && !wholeStyle) || !m_manager)
        return;
    const bool project = m_project || wholeStyle;
    for (const GroupFilterEntry& entry : GroupFilterEntries(m_selectionGroups, project)) {
        m_groupFilter->addItem(QString::fromStdString(entry.text));
        m_filterKeys.push_back(entry.key);
    }
    const std::string& current = project ? m_projectGroup : m_document->GetCurrentGroup();
    if (current.empty() && !project) {
        m_groupFilter->setCurrentIndex(m_filterKeys.empty() ? -1 : 0);
        return;
    }
    std::vector<GroupFilterEntry> entries;
    for (const std::string& key : m_filterKeys)
        entries.push_back({{}, key});
    m_groupFilter->setCurrentIndex(ChooseGroupFilterEntry(entries, current));
}

std::string CObjectPropertiesDlg::FilterGroup() const
{
    const int index = m_groupFilter->currentIndex();
    return index >= 0 && index < static_cast<int>(m_filterKeys.size()) ? m_filterKeys[index] : std::string();
}

void CObjectPropertiesDlg::OnGroupFilterChanged(int index)
{
    const bool wholeStyle = m_mode == Mode::WholeStyle;
    if ((!m_document && !wholeStyle) || !m_manager || index < 0 || index >= static_cast<int>(m_filterKeys.size()))
        return;
    const std::string group = m_filterKeys[index];
    if (wholeStyle) {
        // The edits made so far stay in the style record; the sheet shows the chosen group of it.
        m_projectGroup = group;
        DefineEditorManager();
        UpdatePageFilter();
        if (CDynTreePageBase* page = ActivePage())
            LoadPageValues(*page);
        FillGroupFilter();
        return;
    }
    if (m_project) {
        // The edits made so far stay in the style record; the sheet shows the chosen group's defaults.
        m_projectGroup = group;
        DefineProjectGroup();
        UpdatePageFilter();
        if (CDynTreePageBase* page = ActivePage())
            LoadPageValues(*page);
        FillGroupFilter();
        return;
    }
    // Changes made under the group shown so far are applied before the group changes.
    if (m_apply->isEnabled())
        OnApplyNow();
    m_document->SetCurrentGroup(group);
    if (!(m_document->GetEditMode() == kInputMode && !m_document->Selection().empty()))
        m_document->UpdateViews(nullptr, HintInputMode);
    FillGroupFilter();
}

/// The edited record is defined against the defaults as they are stored, so that the values edited and not yet
/// applied are marked.
void CObjectPropertiesDlg::DefineProjectGroup()
{
    auto reference = std::make_unique<CPropManager>();
    if (m_referenceStyle)
        DefineStyleGroupProperties(*m_referenceStyle, m_projectGroup, *reference);
    auto manager = std::make_unique<CPropManager>();
    manager->SetLinkedManager(m_referenceStyle ? reference.get() : nullptr);
    DefineStyleGroupProperties(*m_style, m_projectGroup, *manager);
    m_manager = std::move(manager);
    m_reference = m_referenceStyle ? std::move(reference) : nullptr;
}

void CObjectPropertiesDlg::NoteProjectChange(const std::string& key)
{
    ApplyStyleGroupKey(*m_style, *m_manager, key, &m_document->GetPrjDefaults().DefaultStyle);
    DefineProjectGroup();
    if (CDynTreePageBase* page = ActivePage())
        LoadPageValues(*page);
}

void CObjectPropertiesDlg::NoteChange(const std::string& key)
{
    RecordChange(key);
    ApplyOrOffer();
}

void CObjectPropertiesDlg::RecordChange(const std::string& key)
{
    if (m_project)
        NoteProjectChange(key);
    if (std::find(m_pendingKeys.begin(), m_pendingKeys.end(), key) == m_pendingKeys.end())
        m_pendingKeys.push_back(key);
}

void CObjectPropertiesDlg::ApplyOrOffer()
{
    if (IsAutoApply())
        OnApplyNow();
    else
        m_apply->setEnabled(true);
}

int CObjectPropertiesDlg::OnPageContextMenu(const std::string& treePath, const std::string& key, const QPoint& at)
{
    QMenu menu(this);
    QAction* reset = menu.addAction(kResetText);
    if (menu.exec(at) != reset)
        return 0;
    if (CDynTreePageBase* page = ActivePage())
        page->setFocus();
    return ResetProperty(treePath, key) ? kPropertyReset : 0;
}

bool CObjectPropertiesDlg::ResetProperty(const std::string& treePath, const std::string& key)
{
    CDynTreePageBase* page = PageAt(treePath);
    if (!m_document || !m_manager || !m_reference || !page)
        return false;
    CValueDef* definition = FindDefinition(*m_manager, page->GroupNames(), key);
    if (!definition)
        return false;
    // The defaults of the chosen group come first, those of the objects' kinds where the group has none.
    const std::string styleGroup = StyleGroupOf(FilterGroup(), m_selectionGroups.groups);
    CPropManagerBase* groupDefaults = styleGroup.empty()
        ? nullptr
        : m_document->GetPrjDefaults().DefaultStyle.GetGroupManagerFor(styleGroup, kNoStyleType);
    const CValueDef* fromGroup = groupDefaults ? FindDefinition(*groupDefaults, page->GroupNames(), key) : nullptr;
    const CValueDef* reference = FindDefinition(*m_reference, page->GroupNames(), key);
    if (!(fromGroup && CopyDefinitionValue(*fromGroup, *definition))
        && !(reference && CopyDefinitionValue(*reference, *definition)))
        return false;
    LoadPageValues(*page);
    NoteChange(key);
    return true;
}

bool CObjectPropertiesDlg::SaveToDefaults(bool permanently)
{
    if (!m_document || !m_manager || !SaveSelectionToDefaults(*m_document, *m_manager))
        return false;
    if (permanently) {
        // The file is written from a copy: writing marks the style's automatic choices, which the document's
        // defaults keep as they are.
        CStyleDefaults written = m_document->GetPrjDefaults().DefaultStyle;
        written.SaveFabricStyle(kDefaultsStyleName);
    }
    SetSelection(m_document);
    return true;
}

bool CObjectPropertiesDlg::CopyProperties()
{
    if (!m_document || !m_manager)
        return false;
    auto copied = std::make_unique<CPropManager>();
    if (!DefineSelectionProperties(*m_document, *copied))
        return false;
    m_clipboard = std::move(copied);
    UpdateCommands();
    return true;
}

bool CObjectPropertiesDlg::PasteProperties()
{
    if (!m_document || !m_clipboard || !PasteSelectionProperties(*m_document, *m_clipboard))
        return false;
    SetSelection(m_document);
    return true;
}

void CObjectPropertiesDlg::UpdateCommands()
{
    // The project defaults are neither saved into themselves nor copied onto objects.
    const bool objects = m_document && m_manager && !m_project;
    if (m_saveDefaults)
        m_saveDefaults->setEnabled(objects);
    if (m_copy)
        m_copy->setEnabled(objects);
    if (m_paste)
        m_paste->setEnabled(m_document && m_clipboard);
}

void CObjectPropertiesDlg::OnApplyNow()
{
    if (IsStyleEditor()) {
        if (m_parentSheet) {
            ReturnToParent();
            m_parentSheet->OnApplyNow();
        }
        m_apply->setEnabled(false);
        return;
    }
    if (!m_document || !m_manager || m_pendingKeys.empty())
        return;
    if (m_project) {
        StoreProjectStyle(*m_document, *m_style);
        SetSelection(m_document);
        return;
    }
    std::vector<std::string> scaleKeys;
    std::vector<std::string> otherKeys;
    for (const std::string& key : m_pendingKeys)
        (IsScalePageKey(key) ? scaleKeys : otherKeys).push_back(key);
    if (!scaleKeys.empty())
        ApplyScalePage(*m_document, *m_manager, *m_scale, scaleKeys);
    if (!otherKeys.empty())
        ApplySelectionProperties(*m_document, *m_manager, otherKeys);
    // The objects now hold the applied values: show them as they are.
    SetSelection(m_document);
}

bool CObjectPropertiesDlg::HasStyleEditor(StyleEditorKind kind) const
{
    return !IsStyleEditor() && (kind == StyleEditorKind::Underlay || kind == StyleEditorKind::Fill);
}

bool CObjectPropertiesDlg::RunStyleEditor(CDynTreePageBase& page, StyleEditorKind kind)
{
    if (!HasStyleEditor(kind) || !m_document || !m_manager)
        return false;
    if (!m_project)
        TakeSelectionStyle();
    CObjectPropertiesDlg editor(this, kind == StyleEditorKind::Fill ? Mode::FillStyle : Mode::UnderlayStyle);
    editor.StyleRecord() = *m_style;
    editor.StyleRecord().Params.ApplyAdvancedParams(nullptr);
    editor.SetParentSheet(this, &page, kind);
    editor.SetSelection(nullptr);
    if (editor.exec() != QDialog::Accepted)
        return false;
    editor.ReturnToParent();
    return true;
}

void CObjectPropertiesDlg::SetParentSheet(CObjectPropertiesDlg* parent, CDynTreePageBase* page, StyleEditorKind kind)
{
    m_parentSheet = parent;
    m_ownerPage = page;
    m_returnKind = kind;
}

void CObjectPropertiesDlg::TakeSelectionStyle()
{
    if (m_styleFromSelection || !m_document)
        return;
    // The first object with top stitching lends its style; without one the project defaults do.
    *m_style = m_document->GetPrjDefaults().DefaultStyle;
    for (const COutlines* object : m_document->Selection())
        if (object && ObjectPropertyGroup(*object) == kTopStitchingGroup) {
            *m_style = object->Style();
            break;
        }
    m_styleFromSelection = true;
}

void CObjectPropertiesDlg::DefineEditorManager()
{
    auto manager = std::make_unique<CPropManager>();
    if (m_mode == Mode::WholeStyle)
        DefineStyleGroupProperties(*m_style, m_projectGroup, *manager);
    else
        m_style->ExchangeTopStitchingGroups(*manager, 0);
    m_manager = std::move(manager);
}

void CObjectPropertiesDlg::NoteEditorChange(const std::string& key)
{
    if (m_mode == Mode::WholeStyle)
        ApplyWholeStyleGroupKey(*m_style, *m_manager, m_projectGroup, key);
    else
        m_style->ApplyEditedKey(*m_manager, key, nullptr, nullptr, true);
    DefineEditorManager();
    if (CDynTreePageBase* page = ActivePage())
        LoadPageValues(*page);
    m_apply->setEnabled(true);
}

void CObjectPropertiesDlg::ReturnToParent()
{
    if (!m_parentSheet || !m_manager)
        return;
    if (m_returnKind == StyleEditorKind::Underlay)
        m_parentSheet->TakeReturnedUnderlay(*this);
    else
        m_parentSheet->TakeReturnedFill(*this);
}

void CObjectPropertiesDlg::TakeReturnedUnderlay(CObjectPropertiesDlg& editor)
{
    std::vector<std::string> bandKeys;
    for (const std::string& key : DefinedKeys(*editor.m_manager, CUnderlayTreeProp::kTreePath))
        if (StartsWith(key, kUnderlayBandPrefix))
            bandKeys.push_back(key);
    TakeReturnedKeys(editor, CUnderlayTreeProp::kTreePath, bandKeys, CUnderlayTreeProp::kAutoUnderlayKey);
}

/// The narrow and wide blocks go back with the threshold; the range starts only show, and the widths measured
/// into the blocks belong to the objects.
void CObjectPropertiesDlg::TakeReturnedFill(CObjectPropertiesDlg& editor)
{
    std::vector<std::string> fillKeys;
    for (const std::string& key : DefinedKeys(*editor.m_manager, CFillTreeProp::kTreePath)) {
        const bool block
            = StartsWith(key, CFillTreeProp::kNarrowSection) || StartsWith(key, CFillTreeProp::kWideSection);
        const bool shownOnly = key == CFillTreeProp::kNarrowStartKey || key == CFillTreeProp::kWideStartKey
            || key.ends_with(kMeasuredWidthKey);
        if (block && !shownOnly)
            fillKeys.push_back(key);
    }
    TakeReturnedKeys(editor, CFillTreeProp::kTreePath, fillKeys, CFillTreeProp::kAutoStitchTypeKey);
}

void CObjectPropertiesDlg::TakeReturnedKeys(CObjectPropertiesDlg& editor, const std::string& group,
    const std::vector<std::string>& keys, const std::string& switchKey)
{
    const std::vector<std::string> groups{group};
    bool taken = false;
    for (const std::string& key : keys) {
        // A change at project level defines the store afresh: each key is looked up in the store of its turn.
        const CValueDef* from = FindDefinition(*editor.m_manager, groups, key);
        CValueDef* to = m_manager ? FindDefinition(*m_manager, groups, key) : nullptr;
        if (!from || !to || !CopyDefinitionValue(*from, *to))
            continue;
        RecordChange(key);
        taken = true;
    }
    CValueDef* automatic = m_manager ? FindDefinition(*m_manager, groups, switchKey) : nullptr;
    if (!taken || !automatic || (automatic->kind != kIntValue && automatic->kind != kBoolValue))
        return;
    // The switch goes last: storing it makes every object choose from the returned settings by its own width.
    static_cast<CIntValueDef*>(automatic)->value = 1;
    std::erase(m_pendingKeys, switchKey);
    RecordChange(switchKey);
    if (CDynTreePageBase* page = ActivePage())
        LoadPageValues(*page);
    ApplyOrOffer();
}

/// The stored place is restored the first time the sheet shows; a corner outside the work area of its screen
/// moves into it.
void CObjectPropertiesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsStyleEditor())
        FitToActivePage();
    else if (!m_trackPlacement)
        RestorePlacement();
}

/// A style editor shows its one page whole where the screen allows, so that blocks side by side need no
/// scrolling.
void CObjectPropertiesDlg::FitToActivePage()
{
    CDynTreePageBase* page = ActivePage();
    if (!page || !page->widget())
        return;
    layout()->activate();
    const QSize around = size() - page->viewport()->size();
    QSize wanted = (page->widget()->size() + around).expandedTo(size());
    if (const QScreen* shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size());
    resize(wanted);
}

void CObjectPropertiesDlg::RestorePlacement()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    const int state = profile.GetInt(kPlacementSection, kShowStateEntry, kNoPlacement);
    const int top = profile.GetInt(kPlacementSection, kTopEntry, kNoPlacement);
    const int left = profile.GetInt(kPlacementSection, kLeftEntry, kNoPlacement);
    const int bottom = profile.GetInt(kPlacementSection, kBottomEntry, kNoPlacement);
    const int right = profile.GetInt(kPlacementSection, kRightEntry, kNoPlacement);
    m_trackPlacement = true;
    if (state == kNoPlacement || top == kNoPlacement || left == kNoPlacement || bottom == kNoPlacement
        || right == kNoPlacement)
        return;
    QRect placed(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (const QScreen* screen = QGuiApplication::screenAt(placed.topLeft())
            ? QGuiApplication::screenAt(placed.topLeft())
            : QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        placed.translate(work.topLeft() - screen->geometry().topLeft());
        if (!work.contains(placed.topLeft()))
            placed.moveTopLeft(work.topLeft());
    }
    setGeometry(placed);
    if (state == kShowMaximized)
        showMaximized();
}

void CObjectPropertiesDlg::SavePlacement()
{
    SettingsProfile& profile = CurrentHost().Profile();
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    profile.WriteInt(kPlacementSection, kShowStateEntry, isMaximized() ? kShowMaximized : kShowNormal);
    profile.WriteInt(kPlacementSection, kTopEntry, normal.top());
    profile.WriteInt(kPlacementSection, kLeftEntry, normal.left());
    profile.WriteInt(kPlacementSection, kBottomEntry, normal.bottom() + 1);
    profile.WriteInt(kPlacementSection, kRightEntry, normal.right() + 1);
}

void CObjectPropertiesDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (m_trackPlacement && isVisible())
        SavePlacement();
}

void CObjectPropertiesDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_trackPlacement && isVisible())
        SavePlacement();
}

std::string CObjectPropertiesDlg::HelpTextAt(const QPoint& globalPosition) const
{
    const QWidget* under = QApplication::widgetAt(globalPosition);
    if (!under || !isAncestorOf(under))
        return {};
    if (under == m_autoApply)
        return WrapHelpText(kAutoApplyHelp);
    if (under == m_groupFilter || m_groupFilter->isAncestorOf(under))
        return WrapHelpText(kGroupFilterHelp);
    const CDynTreePageBase* page = ActivePage();
    if (!page || !page->widget() || !page->widget()->isAncestorOf(under))
        return {};
    const std::string key = page->KeyAt(page->widget()->mapFromGlobal(globalPosition));
    return key.empty() ? std::string() : WrapHelpText(PropertyHelpKey(key, page->KeyPrefix()));
}

bool CObjectPropertiesDlg::ShowHelpAt(const QPoint& globalPosition)
{
    return ShowHelpPopup(this, globalPosition, HelpTextAt(globalPosition));
}

/// A help request (the caption's help button, then a click) asks for the help of what was clicked.
bool CObjectPropertiesDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WhatsThis) {
        if (!ShowHelpAt(static_cast<QHelpEvent*>(event)->globalPos()))
            return QDialog::event(event);
        return true;
    }
    return QDialog::event(event);
}

/// Enter applies, except in a multi-line edit or an open list; F1 asks for the help of what lies under the mouse.
void CObjectPropertiesDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && ShowHelpAt(QCursor::pos()))
        return;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !FocusTakesEnter()) {
        OnApplyNow();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvantia
