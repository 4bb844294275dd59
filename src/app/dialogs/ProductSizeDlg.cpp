#include "app/dialogs/ProductSizeDlg.h"

#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "products/garment/GarmentEditing.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr int kColumnWidth = 100;
constexpr int kAmountDecimals = 2;

QString Amount(double value)
{
    return QString::fromStdString(FormatFixed(value, kAmountDecimals));
}

double NumberOf(const QLineEdit& edit)
{
    return ParseNumber(edit.text().trimmed().toStdString()).value_or(0.0);
}

} // namespace

CProductSizeDlg::CProductSizeDlg(std::vector<CProductSizeData>& sizes, QWidget* parent)
    : QDialog(parent), m_sizes(sizes)
{
    setWindowTitle(tr("Edit Sizes"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("Size"), tr("Size Code"), tr("Weight"), tr("Price")});
    for (int column = 0; column < 4; ++column)
        m_list->setColumnWidth(column, kColumnWidth);
    m_list->installEventFilter(this);
    layout->addWidget(m_list);
    auto* form = new QFormLayout;
    m_size = new QLineEdit(this);
    m_code = new QLineEdit(this);
    m_weight = new QLineEdit(this);
    m_price = new QLineEdit(this);
    form->addRow(tr("Size:"), m_size);
    form->addRow(tr("Size Code:"), m_code);
    form->addRow(tr("Weight:"), m_weight);
    form->addRow(tr("Price:"), m_price);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* add = buttons->addButton(tr("Add Size"), QDialogButtonBox::ActionRole);
    QPushButton* update = buttons->addButton(tr("Update Size"), QDialogButtonBox::ActionRole);
    QPushButton* done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    done->setDefault(true);
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, this, &CProductSizeDlg::AddSize);
    connect(update, &QPushButton::clicked, this, &CProductSizeDlg::UpdateSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
        if (row >= 0 && row != m_selected) {
            m_selected = row;
            LoadEdits(row);
        }
    });
    FillList();
    Select(m_sizes.empty() ? -1 : 0);
    if (m_selected >= 0)
        LoadEdits(m_selected);
}

CProductSizeData CProductSizeDlg::Typed() const
{
    CProductSizeData size;
    size.Size = m_size->text().toStdString();
    size.SizeCode = m_code->text().toStdString();
    size.Weight = NumberOf(*m_weight);
    size.Price = NumberOf(*m_price);
    return size;
}

bool CProductSizeDlg::Valid(const CProductSizeData& size) const
{
    const std::optional<std::string> broken = CheckSize(size);
    if (broken)
        CurrentPrompts().Tell(*broken, PromptIcon::Error);
    return !broken;
}

bool CProductSizeDlg::AddSize()
{
    const CProductSizeData size = Typed();
    if (!Valid(size))
        return false;
    const int index = AddOrReplaceSize(m_sizes, size);
    FillList();
    Select(index);
    return true;
}

bool CProductSizeDlg::UpdateSize()
{
    const CProductSizeData size = Typed();
    if (!Valid(size))
        return false;
    if (m_sizes.empty()) {
        m_sizes.emplace_back();
        m_selected = 0;
    }
    if (m_selected < 0 || m_selected >= static_cast<int>(m_sizes.size()))
        return false;
    CProductSizeData& target = m_sizes[static_cast<std::size_t>(m_selected)];
    target.Size = size.Size;
    target.SizeCode = size.SizeCode;
    target.Weight = size.Weight;
    target.Price = size.Price;
    FillList();
    Select(m_selected);
    return true;
}

void CProductSizeDlg::DeleteSelected()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_sizes.size()))
        return;
    m_sizes.erase(m_sizes.begin() + m_selected);
    const int next = m_sizes.empty() ? -1 : std::min(m_selected, static_cast<int>(m_sizes.size()) - 1);
    FillList();
    Select(next);
    // With nothing left to show the edits keep what they hold.
    if (next >= 0)
        LoadEdits(next);
}

bool CProductSizeDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CProductSizeDlg::FillList()
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const CProductSizeData& size : m_sizes)
        m_list->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(size.Size),
            QString::fromStdString(size.SizeCode), Amount(size.Weight), Amount(size.Price)}));
}

void CProductSizeDlg::Select(int index)
{
    m_selected = index;
    const QSignalBlocker quiet(m_list);
    QTreeWidgetItem* item = index >= 0 ? m_list->topLevelItem(index) : nullptr;
    m_list->setCurrentItem(item);
    if (item)
        m_list->scrollToItem(item);
}

void CProductSizeDlg::LoadEdits(int index)
{
    const CProductSizeData& size = m_sizes[static_cast<std::size_t>(index)];
    m_size->setText(QString::fromStdString(size.Size));
    m_code->setText(QString::fromStdString(size.SizeCode));
    m_weight->setText(Amount(size.Weight));
    m_price->setText(Amount(size.Price));
}

} // namespace corvantia
