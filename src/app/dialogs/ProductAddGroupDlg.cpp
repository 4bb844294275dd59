#include "app/dialogs/ProductAddGroupDlg.h"

#include "platform/host/Prompts.h"
#include "products/garment/ColorComboData.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

/// How a colour set is listed: its name, else its code, else question marks.
QString SetLabel(const CGPColorSet& set)
{
    if (!set.ColorName.empty())
        return QString::fromStdString(set.ColorName);
    if (!set.ColorCode.empty())
        return QString::fromStdString(set.ColorCode);
    return QStringLiteral("????");
}

constexpr int kSizeColumnWidth = 90;

} // namespace

CProductAddGroupDlg::CProductAddGroupDlg(
    CGPColorComboData& garment, CProductMaster& master, const CGPValidColor* start, QWidget* parent)
    : QDialog(parent), m_garment(garment), m_master(master)
{
    setWindowTitle(tr("Add Item Group"));
    auto* layout = new QVBoxLayout(this);
    auto* colors = new QGroupBox(tr("Item Color Combination"), this);
    auto* grid = new QGridLayout(colors);
    for (int row = 0; row < kMaxRows; ++row) {
        auto* label = new QLabel(tr("Mask %1 Color:").arg(row + 1), colors);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* list = new QComboBox(colors);
        list->setEnabled(false);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        m_labels.push_back(label);
        m_colorLists.push_back(list);
    }
    layout->addWidget(colors);

    auto* sizes = new QGroupBox(tr("Item Size Selection"), this);
    auto* sizeLayout = new QVBoxLayout(sizes);
    m_sizes = new QListWidget(sizes);
    // Sizes run in columns, as many as the list is wide.
    m_sizes->setFlow(QListView::TopToBottom);
    m_sizes->setWrapping(true);
    m_sizes->setResizeMode(QListView::Adjust);
    m_sizes->setGridSize(QSize(kSizeColumnWidth, m_sizes->fontMetrics().height() + 6));
    sizeLayout->addWidget(m_sizes);
    layout->addWidget(sizes);

    auto* formats = new QFormLayout;
    m_codeFormat = new QLineEdit(QString::fromStdString(master.ItemCodeTemplate), this);
    m_descriptionFormat = new QLineEdit(QString::fromStdString(master.ItemDescriptionTemplate), this);
    formats->addRow(tr("Item Code Format"), m_codeFormat);
    formats->addRow(tr("Item Desciption Format"), m_descriptionFormat);
    layout->addLayout(formats);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* build = buttons->addButton(tr("Build Items"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    FillRows(start);
    FillSizes(start);
    connect(m_codeFormat, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_master.ItemCodeTemplate = text.toStdString(); });
    connect(m_descriptionFormat, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_master.ItemDescriptionTemplate = text.toStdString(); });
    connect(build, &QPushButton::clicked, this, [this] { BuildItems(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CProductAddGroupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProductAddGroupDlg::reject);
}

void CProductAddGroupDlg::FillRows(const CGPValidColor* start)
{
    for (const auto& layer : m_garment.Masks) {
        if (layer->Colors.empty() || RowCount() == kMaxRows)
            continue;
        const std::size_t row = m_rowLayers.size();
        m_rowLayers.push_back(layer->LayerName);
        m_labels[row]->setText(QString::fromStdString(layer->LayerName));
        QComboBox& list = *m_colorLists[row];
        list.setEnabled(true);
        int selected = 0;
        for (std::size_t i = 0; i < layer->Colors.size(); ++i) {
            const CGPColorSet* set = layer->Colors[i].get();
            list.addItem(SetLabel(*set), QVariant::fromValue(static_cast<int>(i)));
            if (start && start->Uses(set))
                selected = static_cast<int>(i);
        }
        list.setCurrentIndex(selected);
    }
}

void CProductAddGroupDlg::FillSizes(const CGPValidColor* start)
{
    for (const CProductSizeData& size : m_master.SizeData) {
        auto* item = new QListWidgetItem(QString::fromStdString("  " + size.Size), m_sizes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool valid
            = !start || std::find(start->Sizes.begin(), start->Sizes.end(), size.SizeCode) != start->Sizes.end();
        item->setCheckState(valid ? Qt::Checked : Qt::Unchecked);
    }
}

bool CProductAddGroupDlg::BuildItems()
{
    auto combination = std::make_unique<CGPValidColor>();
    for (int i = 0; i < m_sizes->count() && i < static_cast<int>(m_master.SizeData.size()); ++i)
        if (m_sizes->item(i)->checkState() == Qt::Checked)
            combination->Sizes.push_back(m_master.SizeData[static_cast<std::size_t>(i)].SizeCode);
    if (combination->Sizes.empty()) {
        CurrentPrompts().Tell(kNoSizeText, PromptIcon::None);
        return false;
    }
    for (int row = 0; row < RowCount(); ++row) {
        CGPColorLayer* layer = m_garment.FindLayer(m_rowLayers[static_cast<std::size_t>(row)], false);
        const int chosen = ColorList(row).currentData().toInt();
        if (layer && chosen >= 0 && chosen < static_cast<int>(layer->Colors.size()))
            combination->Colors.push_back(layer->Colors[static_cast<std::size_t>(chosen)].get());
    }
    m_garment.AddOrReplaceValidColor(std::move(combination));
    ++m_nBuilt;
    return true;
}

void CProductAddGroupDlg::accept()
{
    BuildItems();
    QDialog::accept();
}

} // namespace corvantia
