/*
 * Holds two dialogs, one that picks a scanner from a list and one that adjusts the picked scanner
 * before a scan. The second keeps no settings of its own: each pick goes straight to the device,
 * and the form is then rebuilt from what the device reports. Neither dialog scans; the caller
 * learns from the dialog result whether to go on.
 */
#include "app/dialogs/ScannerDlgs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kNoScanner = "No scanner was found. Connect one, switch it on and open this window again.";
constexpr const char* kRefused = "The scanner did not take that setting.";

QString SourceText(const ScannerSource& source)
{
    return QString::fromStdString(source.description + " (" + source.name + ")");
}

} // namespace

// Rows are added in the order of sources, so a row number is also an index into that vector.
CSelectScannerDlg::CSelectScannerDlg(const std::vector<ScannerSource>& sources, int current, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Select Scanner"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    for (const ScannerSource& source : sources)
        m_list->addItem(SourceText(source));
    if (sources.empty()) {
        layout->addWidget(new QLabel(tr(kNoScanner), this));
        m_list->hide();
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_ok->setEnabled(row >= 0); });
    // An index outside the list falls back to the first row: with three scanners, a current of 7
    // selects row 0. An empty list gets -1.
    m_list->setCurrentRow(current >= 0 && current < m_list->count() ? current : (m_list->count() > 0 ? 0 : -1));
    // Needed for the empty list, whose row is -1 from the start: no change is signalled, and OK
    // would stay enabled.
    m_ok->setEnabled(m_list->currentRow() >= 0);
}

// The row outlasts a Cancel, so it counts as a choice only after the dialog was accepted.
int CSelectScannerDlg::Chosen() const
{
    return m_list->currentRow();
}

// The device is held by reference and must outlive the dialog.
CScanDlg::CScanDlg(const ScannerSource& source, ScannerDevice& device, QWidget* parent)
    : QDialog(parent), m_device(device)
{
    setWindowTitle(tr("Scan Image"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(SourceText(source), this));
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    m_refused = new QLabel(tr(kRefused), this);
    m_refused->hide();
    layout->addWidget(m_refused);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_scan = buttons->addButton(tr("&Scan"), QDialogButtonBox::AcceptRole);
    m_scan->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowSettings();
}

// The pointer is good only until the next ShowSettings, which replaces the boxes.
QComboBox* CScanDlg::SettingBox(const std::string& name) const
{
    for (const auto& [boxName, box] : m_boxes)
        if (boxName == name)
            return box;
    return nullptr;
}

void CScanDlg::ShowSettings()
{
    // removeRow deletes the widgets of the row too, so the pointers in m_boxes dangle until the
    // list is cleared.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_boxes.clear();
    for (const ScannerSetting& setting : m_device.Settings()) {
        auto* box = new QComboBox(this);
        for (const std::string& value : setting.values)
            box->addItem(QString::fromStdString(value));
        box->setCurrentText(QString::fromStdString(setting.value));
        const std::string name = setting.name;
        // textActivated comes only from a pick by the user, so filling the box does not call
        // Change. The name is captured as a copy because setting ends with the loop.
        connect(box, &QComboBox::textActivated, this, [this, name](const QString& value) { Change(name, value); });
        m_form->addRow(QString::fromStdString(setting.title) + ":", box);
        m_boxes.emplace_back(setting.name, box);
    }
}

void CScanDlg::Change(const std::string& name, const QString& value)
{
    // The form is rebuilt after a refusal as well, so the box goes back to the value the device
    // reports.
    m_refused->setVisible(!m_device.ChangeSetting(name, value.toStdString()));
    // Deferred: the list whose signal this is goes away with the rows.
    QMetaObject::invokeMethod(this, &CScanDlg::ShowSettings, Qt::QueuedConnection);
}

} // namespace corvantia
