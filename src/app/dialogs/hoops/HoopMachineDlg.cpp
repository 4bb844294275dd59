/*
 * Lets the user assign machines to a hoop by moving entries between two lists. FillHoops loads the
 * hoops once, ChooseHoop points m_hoop at the chosen one, and FillMachines reads its machines from
 * the database. Moves change only the two lists until accept saves the selected one. When no
 * listed hoop is chosen, m_hoop points at m_given, so it is never null.
 */
#include "app/dialogs/hoops/HoopMachineDlg.h"

#include "app/dialogs/hoops/HoopDialogFields.h"
#include "hoops/HoopDatabase.h"
#include "hoops/edit/HoopMachineLinks.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "platform/host/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace corvantia {
namespace {

// The texts follow the order of the Move enum, because the constructor uses one index for both
// text and button.
constexpr const char* kMoveTexts[CHoopMachineDlg::kMoveCount] = {">", ">>", "<", "<<"};
constexpr const char* kNotSaved = "The machines of the hoop could not be saved, so the hoop database is unchanged.";

// Sorting is on, so a row says nothing about loading order. Code that needs the machine must read
// its number from the entry's data.
QListWidget* MachineList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    return list;
}

// The entry gets its text and number before it joins the list, so it is complete when the sorted
// list places it.
void AddMachine(QListWidget& list, const MachineChoice& machine)
{
    auto* item = new QListWidgetItem(QString::fromStdString(machine.name));
    item->setData(Qt::UserRole, machine.machineId);
    list.addItem(item);
}

} // namespace

// m_hoop is initialised from m_given, which works because the header declares m_given first.
CHoopMachineDlg::CHoopMachineDlg(CHoopDatabase* database, const CMeasurements& units, QWidget* parent)
    : QDialog(parent), m_database(database), m_units(units), m_given(std::make_unique<CHoop>(database)),
      m_hoop(m_given.get()), m_hoopList(new QComboBox(this)), m_available(MachineList(this)),
      m_selected(MachineList(this))
{
    setWindowTitle("Associated Machines");
    auto* layout = new QVBoxLayout(this);
    auto* hoopRow = new QHBoxLayout;
    hoopRow->addWidget(new QLabel("Hoop:", this));
    hoopRow->addWidget(m_hoopList, 1);
    layout->addLayout(hoopRow);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("Available Machines", this), 0, 0);
    lists->addWidget(new QLabel("Selected Machines", this), 0, 2);
    lists->addWidget(m_available, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < kMoveCount; ++i) {
        m_move[i] = new QPushButton(kMoveTexts[i], this);
        buttons->addWidget(m_move[i]);
    }
    buttons->addStretch();
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(m_selected, 1, 2);
    layout->addLayout(lists);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CHoopMachineDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CHoopMachineDlg::reject);
    connect(
        m_move[kMoveSelected], &QPushButton::clicked, this, [this] { MoveEntries(*m_available, *m_selected, false); });
    connect(m_move[kMoveAll], &QPushButton::clicked, this, [this] { MoveEntries(*m_available, *m_selected, true); });
    connect(m_move[kReturnSelected], &QPushButton::clicked, this,
        [this] { MoveEntries(*m_selected, *m_available, false); });
    connect(m_move[kReturnAll], &QPushButton::clicked, this, [this] { MoveEntries(*m_selected, *m_available, true); });

    FillHoops();
    connect(m_hoopList, &QComboBox::currentIndexChanged, this, &CHoopMachineDlg::ChooseHoop);
    // FillHoops leaves no hoop chosen and ran before the signal was connected, so the first
    // display is started by hand. It shows m_given.
    ChooseHoop(m_hoopList->currentIndex());
}

CHoopMachineDlg::~CHoopMachineDlg() = default;

// Only the numbers and names are copied into m_given. Replacing it can leave m_hoop pointing at
// the old object, so the call to ChooseHoop at the end is required.
void CHoopMachineDlg::SetHoop(const CHoop& hoop)
{
    m_given = std::make_unique<CHoop>(m_database);
    m_given->m_nUniqueId = hoop.m_nUniqueId;
    m_given->m_nHoopId = hoop.m_nHoopId;
    m_given->m_strHoopName = hoop.m_strHoopName;
    m_given->m_strMetricName = hoop.m_strMetricName;
    const auto listed = std::find_if(m_hoops.begin(), m_hoops.end(),
        [&hoop](const std::unique_ptr<CHoop>& entry) { return entry->m_nUniqueId == hoop.m_nUniqueId; });
    // The position in m_hoops is not the row, since the rows are sorted. With "Round" loaded
    // before "Cap", Round has position 0 but row 1, and findData(0) returns 1. A hoop that is not
    // listed gives -1.
    const int index = listed == m_hoops.end() ? -1 : m_hoopList->findData(static_cast<int>(listed - m_hoops.begin()));
    // With the signal blocked, ChooseHoop runs exactly once, through the direct call, even when
    // the index does not change.
    QSignalBlocker quiet(m_hoopList);
    m_hoopList->setCurrentIndex(index);
    ChooseHoop(index);
}

int CHoopMachineDlg::exec()
{
    if (!m_database)
        return QDialog::Rejected;
    return QDialog::exec();
}

void CHoopMachineDlg::FillHoops()
{
    QSignalBlocker quiet(m_hoopList);
    m_hoopList->clear();
    m_hoops.clear();
    if (!m_database)
        return;
    try {
        std::vector<std::pair<QString, int>> entries;
        if (auto rows = m_database->OpenAllHoops())
            for (; !rows->IsEOF(); rows->MoveNext()) {
                // The size is taken before the hoop is added, so it equals the position the hoop
                // is about to get. The two lines must keep this order.
                entries.emplace_back(QString::fromStdString(rows->GetDisplayName(m_units)), int(m_hoops.size()));
                m_hoops.push_back(std::make_unique<CHoop>(*rows, m_database));
            }
        // Only the names are sorted, ignoring case; m_hoops stays in database order, which is why
        // each entry carries its position. Equal names keep their database order.
        std::stable_sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        for (const auto& [name, index] : entries)
            m_hoopList->addItem(name, index);
    } catch (const std::exception&) {
        // Names reach the list only after all rows are read, so a failure during reading leaves
        // the hoop list empty.
        CurrentPrompts().Tell(kHoopDialogInitError, PromptIcon::Error);
    }
    // Qt makes the first item added to an empty combo box current, so the choice is cleared
    // explicitly.
    m_hoopList->setCurrentIndex(-1);
}

// An index of -1, or an entry without data, falls back to m_given. The move buttons follow the
// hoop's editable flag, the same flag accept checks before saving.
void CHoopMachineDlg::ChooseHoop(int index)
{
    const QVariant entry = index >= 0 ? m_hoopList->itemData(index) : QVariant();
    m_hoop = entry.isValid() ? m_hoops[static_cast<size_t>(entry.toInt())].get() : m_given.get();
    for (QPushButton* button : m_move)
        button->setEnabled(m_hoop->m_bEditable);
    FillMachines();
}

// Both lists are rebuilt from the database, so moves that were not saved are dropped when another
// hoop is chosen.
void CHoopMachineDlg::FillMachines()
{
    m_available->clear();
    m_selected->clear();
    if (!m_database)
        return;
    const HoopMachineLists lists = LoadHoopMachines(*m_database, m_hoop->m_nHoopId);
    for (const MachineChoice& machine : lists.selected)
        AddMachine(*m_selected, machine);
    for (const MachineChoice& machine : lists.available)
        AddMachine(*m_available, machine);
}

void CHoopMachineDlg::MoveEntries(QListWidget& from, QListWidget& to, bool all)
{
    // The rows are collected first, because taking an entry shifts all later rows up by one. Rows
    // 1, 3 and 4 are taken as 1, 2 and 2.
    std::vector<int> rows;
    for (int row = 0; row < from.count(); ++row)
        if (all || from.item(row)->isSelected())
            rows.push_back(row);
    int removed = 0;
    for (const int row : rows) {
        // takeItem hands ownership to this method and addItem passes it to the other list, so each
        // entry has one owner again.
        QListWidgetItem* item = from.takeItem(row - removed++);
        to.addItem(item);
        item->setSelected(false);
    }
}

// A hoop that is not editable is not saved, and OK simply closes the dialog. A failed save returns
// early, so the lists stay open for another try.
void CHoopMachineDlg::accept()
{
    if (m_database && m_hoop->m_bEditable) {
        std::vector<std::int32_t> machines;
        for (int row = 0; row < m_selected->count(); ++row)
            machines.push_back(m_selected->item(row)->data(Qt::UserRole).toInt());
        if (!SaveHoopMachines(*m_database, *m_hoop, machines)) {
            CurrentPrompts().Tell(kNotSaved, PromptIcon::Error);
            return;
        }
    }
    QDialog::accept();
}

} // namespace corvantia
