/*
 * Lets the user tick designs on the machine and either copy them to the PC folder on show or
 * delete them from the machine. exec fills the machine side first and gives up if no machine is
 * found, then starts the PC side and registers for device events. Clicks and the menu change
 * m_machineCount, and UpdateButtons derives the button states and the shown count from it. Receive
 * and Delete turn the ticked rows into records, run the transfer through OnChosenMachine and take
 * the number of finished files off the count. Device events refresh the machine selector, whose
 * callback either reloads the memory or closes the dialog.
 */
#include "sewing/dialogs/receive/ReceiveFilesDialog.h"

#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/dialogs/lists/MachineSelector.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/dialogs/pc/TransferPanels.h"
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/ui/MachineUi.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>

namespace corvantia::sewing {

namespace {

// Compared with the whole path, folder included: 250 characters still pass, 251 do not.
constexpr std::size_t kLongestPcPath = 250;

MachineFileEntry EntryFor(const std::string& machinePath, int number)
{
    // The braces zero the entry, and strncpy copies at most one character less than the field
    // holds, so the name always ends in a zero byte. A path of 12 characters gives a recordLength
    // of 21.
    MachineFileEntry entry{};
    entry.recordLength = static_cast<std::uint32_t>(machinePath.size() + 9);
    entry.slot = number;
    std::strncpy(entry.name, machinePath.c_str(), sizeof entry.name - 1);
    return entry;
}

} // namespace

CReceiveFilesDlg::CReceiveFilesDlg(const std::string& designsFolder, QWidget* owner)
    : QDialog(owner), m_designsFolder(designsFolder)
{
    setObjectName("dialog8003");
    setWindowTitle("Receive and Delete Designs");
    auto* layout = new QHBoxLayout(this);
    // Only the machine side gets check boxes, because both Receive and Delete work on designs of
    // the machine.
    m_pc = new PcBrowserPanel(false, this);
    layout->addWidget(m_pc, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    m_receive = TransferButton("button8114", "Receive", QStyle::SP_ArrowLeft, this);
    m_delete = TransferButton("button8115", "Delete", QStyle::SP_TrashIcon, this);
    middle->addWidget(m_receive);
    middle->addWidget(m_delete);
    middle->addStretch();
    m_machine = AddMachineSide(*this, *layout, middle, true);

    connect(m_receive, &QPushButton::clicked, this, &CReceiveFilesDlg::OnReceive);
    connect(m_delete, &QPushButton::clicked, this, &CReceiveFilesDlg::OnDelete);
    connect(m_machine->Designs(), &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { OnMachineDesignClicked(m_machine->Designs()->row(item)); });
    connect(m_machine->Designs(), &QWidget::customContextMenuRequested, this, &CReceiveFilesDlg::OnMachineMenu);
    connect(m_pc->List(), &QWidget::customContextMenuRequested, this, &CReceiveFilesDlg::OnPcMenu);
    // The callbacks are set once both panels and both buttons exist, since UpdateButtons uses all
    // four.
    m_pc->onMoved = [this] { UpdateButtons(); };
    m_machine->Machines()->onMachineChange = [this](bool noMachineLeft) { OnMachineChange(noMachineLeft); };
}

CReceiveFilesDlg::~CReceiveFilesDlg()
{
    // m_notification is still null here if exec was never called or found no machine.
    UnregisterMachineDeviceNotification(m_notification);
}

int CReceiveFilesDlg::exec()
{
    // Without a machine the dialog is never shown and the caller gets Rejected.
    if (!m_machine->Start())
        return QDialog::Rejected;
    m_pc->Start(m_designsFolder);
    m_machineCount = 0;
    // PcBrowserPanel::Start does not call onMoved, so the buttons need this explicit update.
    UpdateButtons();
    // Registered last, so that both panels are filled before a device event can ask for a refresh.
    m_notification = RegisterMachineDeviceNotification(this);
    return QDialog::exec();
}

// Must follow every change of m_machineCount or of the PC location. Receive needs a real folder as
// its target as well, so it stays off while the PC side stands at kComputerName, even with designs
// ticked.
void CReceiveFilesDlg::UpdateButtons()
{
    m_delete->setEnabled(m_machineCount > 0);
    m_receive->setEnabled(m_machineCount > 0 && m_pc->Location().DisplayName() != CPcFolderLocation::kComputerName);
    m_machine->ShowCount(m_machineCount);
}

void CReceiveFilesDlg::OnMachineDesignClicked(int row)
{
    CSwListCtrl* designs = m_machine->Designs();
    // Rows with a picture number below kFixedPictures are not designs, so a click neither ticks
    // nor counts them.
    if (designs->ImageOf(row) < kFixedPictures)
        return;
    const bool ticked = !designs->IsTicked(row);
    designs->SetTicked(row, ticked);
    m_machineCount += ticked ? 1 : -1;
    // The thumbnail is fetched from the machine, which is why it needs the lock and the chosen
    // link.
    m_machine->OnChosenMachine([&] { designs->LoadThumbnail(designs->TextOf(row), designs->ImageOf(row)); });
    UpdateButtons();
}

// Returns row indices in ascending order, not paths. They hold only until the list is refilled,
// sorted or loses a row, and OnDelete depends on the order.
std::vector<int> CReceiveFilesDlg::TickedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_machine->Designs()->count(); ++row)
        if (m_machine->Designs()->IsTicked(row))
            rows.push_back(row);
    return rows;
}

// Runs in two passes. The first checks each ticked design and asks about files that exist, without
// holding the communication lock; the second transfers what is left in a single call. A design
// that is dropped in the first pass loses its tick and is taken off the count, so count and ticks
// stay in step.
void CReceiveFilesDlg::OnReceive()
{
    CSwListCtrl* designs = m_machine->Designs();
    if (m_machineCount == 0)
        return UpdateButtons();
    std::vector<MachineFileEntry> records;
    std::vector<int> sentRows;
    // Read once, so that the checks and the transfer use the same folder.
    const std::filesystem::path folder = m_pc->Location().Path();
    for (int row : TickedRows()) {
        const std::string text = designs->TextOf(row);
        std::string name = CSwListCtrl::NameOf(text);
        const int number = CSwListCtrl::NumberOf(text);
        // Built before the name is shortened below, because the machine knows the file by its full
        // name.
        const std::string machinePath = designs->MachineFolder() + "\\" + name;
        // The PC copy loses the plus sign: "ROSE.JEF+" becomes "ROSE.JEF", and it is this name
        // that is checked for an existing file.
        if (GetExtensionLower(name.c_str()) == "jef+")
            name.pop_back();
        const std::string pcPath = (folder / PcFileName(name)).string();
        if (pcPath.size() > kLongestPcPath) {
            designs->SetTicked(row, false);
            --m_machineCount;
            continue;
        }
        if (FileExists(pcPath.c_str())
            && CurrentMachineUi().Message(this,
                   {pcPath + " already exists.\nDo you want to replace it?", "Save As", MachineIcon::Warning,
                       MachineButtons::YesNo})
                != kAnswerYes) {
            designs->SetTicked(row, false);
            --m_machineCount;
            continue;
        }
        // records and sentRows grow together, so index i means the same design in both. The result
        // of the transfer is mapped back to list rows this way.
        records.push_back(EntryFor(machinePath, number));
        sentRows.push_back(row);
    }
    if (records.empty())
        return UpdateButtons();
    int received = 0;
    m_machine->OnChosenMachine([&] {
        received = ReceiveMachineFiles(
            records.data(), static_cast<int>(records.size()), kBuiltInMemory, folder.string().c_str(), this);
    });
    if (received > 0) {
        // The result is a count, read as the first so many records. With three sent and two
        // received, the first two rows are unticked, the third stays ticked for another try and
        // the count falls from 3 to 1.
        for (int i = 0; i < received && i < static_cast<int>(sentRows.size()); ++i)
            designs->SetTicked(sentRows[static_cast<std::size_t>(i)], false);
        m_machineCount -= received;
        m_pc->Refresh();
    }
    UpdateButtons();
}

void CReceiveFilesDlg::OnDelete()
{
    CSwListCtrl* designs = m_machine->Designs();
    if (m_machineCount == 0)
        return UpdateButtons();
    std::vector<MachineFileEntry> records;
    const std::vector<int> rows = TickedRows();
    for (int row : rows) {
        const std::string text = designs->TextOf(row);
        records.push_back(
            EntryFor(designs->MachineFolder() + "\\" + CSwListCtrl::NameOf(text), CSwListCtrl::NumberOf(text)));
    }
    int deleted = 0;
    m_machine->OnChosenMachine(
        [&] { deleted = DeleteMachineFiles(records.data(), static_cast<int>(records.size()), kBuiltInMemory, this); });
    if (deleted > 0) {
        // The first deleted designs leave the list, and with them their two pictures.
        for (int i = std::min(deleted, static_cast<int>(rows.size())) - 1; i >= 0; --i)
            designs->RemoveDesign(rows[static_cast<std::size_t>(i)]);
        designs->SortItems(0, 0);
        m_machineCount -= deleted;
    }
    UpdateButtons();
}

void CReceiveFilesDlg::OnMachineMenu(const QPoint& at)
{
    CSwListCtrl* designs = m_machine->Designs();
    const int selected = static_cast<int>(designs->selectedItems().size());
    QMenu menu(this);
    if (selected >= 1) {
        // Needs exactly one selected row, since it works on the current one; with more the entry
        // is shown but disabled.
        QAction* rename = menu.addAction("Rename", this, [this, designs] {
            const int row = designs->currentRow();
            const std::string text = designs->TextOf(row);
            MachineFileEntry entry
                = EntryFor(designs->MachineFolder() + "\\" + CSwListCtrl::NameOf(text), CSwListCtrl::NumberOf(text));
            // Unlike receive and delete, a rename passes the record with a length of 0.
            entry.recordLength = 0;
            m_machine->OnChosenMachine([&] {
                if (RenameFile(kBuiltInMemory, &entry, this)) {
                    char shown[300];
                    // The text is built from the entry after the call, which receives it by
                    // pointer. Slot 7 is shown as "007:" followed by the name.
                    std::snprintf(shown, sizeof shown, "%03d:%s", entry.slot, entry.name);
                    designs->item(row)->setText(QString::fromLatin1(shown));
                }
            });
        });
        rename->setEnabled(selected == 1);
    }
    const auto checkAll = [this, designs](int mode) {
        const int result = designs->CheckAll(mode);
        // A negative result leaves the count as it was; any other value is the new number of
        // ticked designs.
        if (result >= 0) {
            m_machineCount = result;
            UpdateButtons();
        }
    };
    menu.addAction("Check all", this, [checkAll] { checkAll(1); });
    menu.addAction("Uncheck all", this, [checkAll] { checkAll(0); });
    menu.exec(designs->viewport()->mapToGlobal(at));
}

void CReceiveFilesDlg::OnPcMenu(const QPoint& at)
{
    CPcListCtrl* list = m_pc->List();
    const int selected = static_cast<int>(list->selectedItems().size());
    QMenu menu(this);
    if (selected == 0) {
        menu.addAction("Make a Folder", this, [this, list] { list->NewFolder(m_pc->Location()); });
    } else {
        // itemAt gives null when the click misses every item, and the first selected row stands in
        // for it.
        const int row = list->row(list->itemAt(at) ? list->itemAt(at) : list->selectedItems().front());
        QAction* rename = menu.addAction("Rename", this, [list, row] { list->BeginRename(row); });
        rename->setEnabled(selected == 1);
        menu.addAction("Delete", this, [this, list] {
            if (CurrentMachineUi().Message(this,
                    {"Are you sure you want to delete the selected file(s)/folder(s)?", "Confirm Deleting",
                        MachineIcon::Question, MachineButtons::YesNo})
                != kAnswerYes)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // A failure is reported and the loop goes on with the next entry. The list is
            // refreshed only after the loop, since the loop still uses its items.
            for (QListWidgetItem* item : list->selectedItems()) {
                std::string failure;
                if (!m_pc->Location().DeleteEntry(item->text().toStdString(), failure))
                    CurrentMachineUi().Message(this, {failure, "Error", MachineIcon::Information});
            }
            QApplication::restoreOverrideCursor();
            m_pc->Refresh();
        });
    }
    menu.exec(list->viewport()->mapToGlobal(at));
}

void CReceiveFilesDlg::OnMachineChange(bool noMachineLeft)
{
    // The message below can let further device events in while it is open. The flag keeps them
    // from opening a second message or reading a machine that is gone.
    if (m_disconnecting)
        return;
    // ReadMemory expects its caller to hold the lock.
    CommunicationScope lock;
    if (noMachineLeft) {
        m_disconnecting = true;
        CurrentMachineUi().Message(this,
            {"Communication between the machine and PC is disconnected. Close this dialog box.", "Communication Error",
                MachineIcon::Warning});
        m_disconnecting = false;
        reject();
        return;
    }
    m_machine->ReadMemory();
    // The reload brings a new list without the old ticks, so the counter starts again as well.
    m_machineCount = 0;
    UpdateButtons();
}

bool CReceiveFilesDlg::event(QEvent* event)
{
    // Only an enabled dialog reacts; otherwise the event goes on to QDialog and the selector is
    // not refreshed. What changed reaches OnMachineChange through the selector's callback.
    if (event->type() == MachineDeviceChangeEventType() && isEnabled()) {
        m_machine->Machines()->Refresh();
        return true;
    }
    return QDialog::event(event);
}

} // namespace corvantia::sewing
