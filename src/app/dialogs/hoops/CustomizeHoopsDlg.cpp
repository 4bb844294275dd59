/*
 * Shows the hoops of a machine as a tick list and saves the ticks on OK. The constructor adds one
 * row per entry of m_hoops, in the same order, and accept collects the ticks by row. The list must
 * therefore stay unsorted, or ticks would go to the wrong hoops. Without a database it stays empty
 * and OK just closes.
 */
#include "app/dialogs/hoops/CustomizeHoopsDlg.h"

#include "app/dialogs/hoops/HoopDialogFields.h"
#include "platform/host/Prompts.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include <exception>

namespace corvantia {
namespace {

constexpr const char* kNotSaved = "The selectable hoops could not be saved, so the hoop database is unchanged.";

} // namespace

CCustomizeHoops::CCustomizeHoops(CHoopDatabase* database, std::int32_t machineId, SelectableHoopsMode mode,
    const CMeasurements& units, QWidget* parent)
    : QDialog(parent), m_database(database), m_checkList(new QListWidget(this))
{
    setWindowTitle("Choose Selectable Hoops");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_checkList);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CCustomizeHoops::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CCustomizeHoops::reject);
    if (!m_database)
        return;
    // When loading throws, m_hoops is never assigned, so the dialog opens with an empty list after
    // the message.
    try {
        m_hoops = LoadSelectableHoops(*m_database, machineId, mode, units);
    } catch (const std::exception&) {
        CurrentPrompts().Tell(kHoopDialogInitError, PromptIcon::Error);
    }
    for (const SelectableHoop& hoop : m_hoops) {
        auto* item = new QListWidgetItem(QString::fromStdString(hoop.name), m_checkList);
        // A hoop that is not enabled shows its tick but cannot be changed; accept still includes
        // it.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (hoop.enabled)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(hoop.selectable ? Qt::Checked : Qt::Unchecked);
    }
}

void CCustomizeHoops::accept()
{
    if (m_database) {
        std::vector<bool> ticks;
        for (int row = 0; row < m_checkList->count(); ++row)
            ticks.push_back(m_checkList->item(row)->checkState() == Qt::Checked);
        // A failed save keeps the dialog open with the ticks intact.
        if (!SaveSelectableHoops(*m_database, m_hoops, ticks)) {
            CurrentPrompts().Tell(kNotSaved, PromptIcon::Error);
            return;
        }
    }
    QDialog::accept();
}

} // namespace corvantia
