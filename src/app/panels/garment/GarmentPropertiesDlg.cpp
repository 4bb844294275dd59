#include "app/panels/garment/GarmentPropertiesDlg.h"

#include "app/panels/garment/GarmentPages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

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

    AddPage(new CGPProductDataProp(m_stack));
    m_views = new CGPViewProp(m_stack);
    AddPage(m_views);
    AddPage(new CGPSizeProp(m_stack));
    AddPage(new CGPColorComboProp(m_stack));
    m_tree->expandAll();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnTreeItemChanged(item); });
}

CGarmentPropertiesDlg::~CGarmentPropertiesDlg() = default;

void CGarmentPropertiesDlg::AddPage(CGarmentPage* page)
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
    m_pages.push_back(page);
}

void CGarmentPropertiesDlg::Reload()
{
    if (CGarmentPage* page = ActivePage())
        page->Load(PageDocument());
}

void CGarmentPropertiesDlg::SetChangeListener(std::function<void()> listener)
{
    for (CGarmentPage* page : m_pages)
        page->SetChangeListener(listener);
}

bool CGarmentPropertiesDlg::SelectPage(const std::string& path)
{
    CGarmentPage* chosen = nullptr;
    for (CGarmentPage* page : m_pages)
        if (page->TreePath() == path)
            chosen = page;
    for (CGarmentPage* page : m_pages)
        if (!chosen && page->TreePath().starts_with(path + "::"))
            chosen = page;
    if (!chosen)
        return false;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kPageRole).toInt() == m_stack->indexOf(chosen))
            m_tree->setCurrentItem(*it);
    return true;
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
    if (CGarmentPage* page = ActivePage())
        page->Activate();
}

int CGarmentPropertiesDlg::GetPageComboItems(const std::string&, std::vector<std::string>&, std::vector<int>&)
{
    return 0;
}

void CGarmentPropertiesDlg::OnPageValueChanged(const std::string&, const std::string&)
{
    // The pages act on the garment themselves.
}

void CGarmentPropertiesDlg::LoadPageValues(CDynTreePageBase& page)
{
    if (auto* garmentPage = dynamic_cast<CGarmentPage*>(&page))
        garmentPage->Load(PageDocument());
}

} // namespace corvantia
