#include "app/panels/garment/GarmentPropertiesDlg.h"

#include "app/panels/OutlinePages.h"
#include "app/panels/PropertyBinding.h"
#include "app/panels/SelectionProperties.h"
#include "app/panels/garment/GarmentColorsPage.h"
#include "app/panels/garment/GarmentPages.h"
#include "document/Oru4Doc.h"
#include "properties/store/PropManagerBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kSheetWidth = 460;
constexpr int kSheetHeight = 350;
/// The tree item's data: the index of its page in the stack.
constexpr int kPageRole = Qt::UserRole;

} // namespace

CGarmentPropertiesDlg::CGarmentPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Garment Properties"));
    setModal(false);
    auto* layout = new QHBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(kTreeWidth);
    m_stack = new QStackedWidget(this);
    m_blank = new QLabel(tr(kEmptyPageText), m_stack);
    static_cast<QLabel*>(m_blank)->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_blank);
    layout->addWidget(m_tree);
    layout->addWidget(m_stack, 1);
    resize(kTreeWidth + kSheetWidth, kSheetHeight);

    for (CDynTreePageBase* page :
        std::initializer_list<CDynTreePageBase*>{new CMaskTreeProp(m_stack), new CApplicationAreaTreeProp(m_stack)}) {
        m_propertyPages.push_back(page);
        AddPage(page);
    }
    m_views = new CGPViewProp(m_stack);
    m_colors = new CGPColorsProp(m_stack);
    for (CGarmentPage* page : std::initializer_list<CGarmentPage*>{new CGPProductDataProp(m_stack), m_views, m_colors,
             new CGPSizeProp(m_stack), new CGPColorComboProp(m_stack)}) {
        m_pages.push_back(page);
        AddPage(page);
    }
    m_tree->expandAll();
    UpdateListedPages();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnTreeItemChanged(item); });
}

CGarmentPropertiesDlg::~CGarmentPropertiesDlg() = default;

void CGarmentPropertiesDlg::AddPage(CDynTreePageBase* page)
{
    page->SetOwner(this);
    const std::vector<std::string> parts = SplitTreePath(page->TreePath());
    QTreeWidgetItem* parent = nullptr;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const QString name = QString::fromStdString(parts[i]);
        QTreeWidgetItem* found = nullptr;
        const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
        for (int c = 0; c < count && !found; ++c) {
            QTreeWidgetItem* candidate = parent ? parent->child(c) : m_tree->topLevelItem(c);
            if (candidate->text(0) == name)
                found = candidate;
        }
        if (!found) {
            found = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(m_tree, {name});
            found->setData(0, kPageRole, -1);
        }
        parent = found;
    }
    const QString caption = QString::fromStdString(LastPathPart(page->TreePath()));
    auto* item = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(m_tree, {caption});
    item->setData(0, kPageRole, m_stack->addWidget(page));
}

void CGarmentPropertiesDlg::DefineProperties()
{
    COru4Doc* document = PageDocument();
    auto manager = std::make_unique<CPropManager>();
    if (!document || !DefineSelectionProperties(*document, *manager))
        manager.reset();
    m_manager = std::move(manager);
}

bool CGarmentPropertiesDlg::IsPropertyPage(const CDynTreePageBase* page) const
{
    return std::find(m_propertyPages.begin(), m_propertyPages.end(), page) != m_propertyPages.end();
}

QTreeWidgetItem* CGarmentPropertiesDlg::ItemOf(const CDynTreePageBase* page) const
{
    const int index = m_stack->indexOf(const_cast<CDynTreePageBase*>(page));
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kPageRole).toInt() == index)
            return *it;
    return nullptr;
}

void CGarmentPropertiesDlg::UpdateListedPages()
{
    bool anyListed = false;
    for (CDynTreePageBase* page : m_propertyPages) {
        // Every object of the page's kind opens its group, also when the values it shows are kept in another.
        const bool listed = m_manager && m_manager->FindGroup(page->TreePath());
        anyListed = anyListed || listed;
        if (QTreeWidgetItem* item = ItemOf(page))
            item->setHidden(!listed);
    }
    // The branch above the property pages goes with them.
    if (QTreeWidgetItem* item = ItemOf(m_propertyPages.front()); item && item->parent())
        item->parent()->setHidden(!anyListed);
    if (CDynTreePageBase* shown = ActiveTreePage(); shown && !IsListed(shown->TreePath()))
        SelectPage("Product");
}

bool CGarmentPropertiesDlg::IsListed(const std::string& path) const
{
    const CDynTreePageBase* page = PageAt(path);
    const QTreeWidgetItem* item = page ? ItemOf(page) : nullptr;
    return item && !item->isHidden();
}

void CGarmentPropertiesDlg::Reload()
{
    if (m_loading)
        return;
    // While a slider is dragged the objects follow it and the views hear of it; the values shown stay until the
    // selection or its undo steps change.
    COru4Doc* document = PageDocument();
    SelectionState state;
    if (document)
        state = {document, document->Selection(), document->GetUndoCount(), document->GetRedoCount()};
    CDynTreePageBase* page = ActiveTreePage();
    if (state == m_definedState && page && IsPropertyPage(page))
        return;
    m_definedState = std::move(state);
    DefineProperties();
    UpdateListedPages();
    if ((page = ActiveTreePage()))
        LoadPageValues(*page);
}

void CGarmentPropertiesDlg::SetChangeListener(std::function<void()> listener)
{
    m_changed = listener;
    for (CGarmentPage* page : m_pages)
        page->SetChangeListener(listener);
}

CDynTreePageBase* CGarmentPropertiesDlg::PageAt(const std::string& treePath) const
{
    for (CDynTreePageBase* page : m_propertyPages)
        if (page->TreePath() == treePath)
            return page;
    for (CGarmentPage* page : m_pages)
        if (page->TreePath() == treePath)
            return page;
    return nullptr;
}

bool CGarmentPropertiesDlg::SelectPage(const std::string& path)
{
    std::vector<CDynTreePageBase*> pages(m_propertyPages.begin(), m_propertyPages.end());
    pages.insert(pages.end(), m_pages.begin(), m_pages.end());
    CDynTreePageBase* chosen = IsListed(path) ? PageAt(path) : nullptr;
    for (CDynTreePageBase* page : pages)
        if (!chosen && page->TreePath().starts_with(path + "::") && IsListed(page->TreePath()))
            chosen = page;
    if (!chosen)
        return false;
    m_tree->setCurrentItem(ItemOf(chosen));
    return true;
}

CDynTreePageBase* CGarmentPropertiesDlg::ActiveTreePage() const
{
    return dynamic_cast<CDynTreePageBase*>(m_stack->currentWidget());
}

CGarmentPage* CGarmentPropertiesDlg::ActivePage() const
{
    return dynamic_cast<CGarmentPage*>(m_stack->currentWidget());
}

void CGarmentPropertiesDlg::OnTreeItemChanged(QTreeWidgetItem* item)
{
    const int index = item ? item->data(0, kPageRole).toInt() : -1;
    if (index < 0) {
        m_stack->setCurrentWidget(m_blank);
        return;
    }
    m_stack->setCurrentIndex(index);
    if (CDynTreePageBase* page = ActiveTreePage())
        page->Activate();
}

int CGarmentPropertiesDlg::GetPageComboItems(
    const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    CDynTreePageBase* page = ActiveTreePage();
    if (!m_manager || m_loading || !page || !IsPropertyPage(page))
        return 0;
    FillComboItems(*m_manager, page->GroupNames(), key, names, values);
    return 1;
}

/// A property edited on the mask or application-area page goes to the selected objects as one undo step; the
/// properties are then taken afresh from the objects.
void CGarmentPropertiesDlg::OnPageValueChanged(const std::string& treePath, const std::string& key)
{
    CDynTreePageBase* page = PageAt(treePath);
    COru4Doc* document = PageDocument();
    if (!m_manager || m_loading || !page || !IsPropertyPage(page) || !document)
        return;
    CValueDef* definition = FindDefinition(*m_manager, page->GroupNames(), key);
    if (!definition || !ReadControl(*page, key, *definition))
        return;
    // The views hear of the change while it is applied, and the store must outlive it.
    m_loading = true;
    ApplySelectionProperties(*document, *m_manager, {key});
    m_loading = false;
    m_definedState = {};
    Reload();
    if (m_changed)
        m_changed();
}

void CGarmentPropertiesDlg::LoadPageValues(CDynTreePageBase& page)
{
    if (auto* garmentPage = dynamic_cast<CGarmentPage*>(&page)) {
        garmentPage->Load(PageDocument());
        return;
    }
    m_loading = true;
    if (m_manager) {
        LoadGroups(page, *m_manager, page.GroupNames());
    } else {
        page.ResetControlState();
        page.RefreshControl();
    }
    m_loading = false;
}

} // namespace corvantia
