/*
 * Sends a prepared list of designs to the built-in memory of a machine, each under its own
 * destination number. Start fills the list, finds the machines, reads which numbers the machine
 * already uses and only then numbers the records. The user can change names and numbers, which
 * updates the records, the number table and the rows together. OnSend checks every record before
 * it sends them as one block and closes the dialog. When the machine changes, the number table is
 * rebuilt from the new memory and the records keep their numbers.
 */
#include "sewing/dialogs/send/DirectSendDialog.h"

#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/dialogs/lists/MachineSelector.h"
#include "sewing/dialogs/names/JefNameDialog.h"
#include "sewing/dialogs/send/ChangeNumberDialog.h"
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/ui/MachineUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace corvantia::sewing {

namespace {

constexpr char kCaption[] = "Send a Design";
constexpr int kMachinesToFind = 3;

std::string Format(const char* pattern, int number)
{
    char text[300];
    // Cuts the text at 299 characters; the pattern must take exactly one integer.
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

QPushButton* IconButton(const char* name, QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // The style is taken from parent, which must not be null.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    return button;
}

/// Holds the process-wide communication lock of the link library for one scope.
struct CommunicationScope {
    // Lives in the unnamed namespace and is separate from the struct of the same name in
    // TransferPanels.h. Including that header here would make the name ambiguous.
    CommunicationScope() { CommunicationLock(); }
    ~CommunicationScope() { CommunicationUnlock(); }
};

} // namespace

// Runs steps under the lock with the link of the selected machine current, and returns their
// result. The link is set on each call because it is shared by the whole library. The return type
// is deduced, so this definition has to stand before its first use in the file.
template <typename Steps> auto CDirectSendDlg::OnSelectedMachine(Steps steps)
{
    CommunicationScope lock;
    SetCurrentDeviceLinkName(m_machines->SelectedLinkName().c_str());
    return steps();
}

// Only builds the widgets and connections. The rows, the machines and the numbers come from Start,
// which exec calls.
CDirectSendDlg::CDirectSendDlg(SendList list, QWidget* owner) : QDialog(owner), m_list(std::move(list))
{
    setObjectName("dialog8001");
    setWindowTitle(kCaption);
    auto* layout = new QGridLayout(this);

    auto* pcSide = new QVBoxLayout;
    m_sendList = new QTreeWidget;
    m_sendList->setObjectName("list8145");
    m_sendList->setColumnCount(2);
    m_sendList->setHeaderLabels({"File Name", "-> No."});
    m_sendList->setRootIsDecorated(false);
    m_sendList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sendList->header()->resizeSection(0, 160);
    pcSide->addWidget(m_sendList);
    auto* listButtons = new QHBoxLayout;
    auto* changeName = new QPushButton("Change Name");
    changeName->setObjectName("button8101");
    auto* changeNumber = new QPushButton("Change No.");
    changeNumber->setObjectName("button8144");
    listButtons->addWidget(changeName);
    listButtons->addWidget(changeNumber);
    pcSide->addLayout(listButtons);
    m_standbyBox = new QCheckBox("Standby for sewing after sending data");
    m_standbyBox->setObjectName("check8147");
    pcSide->addWidget(m_standbyBox);
    m_send = new QPushButton("Send");
    m_send->setObjectName("button1");
    m_send->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_send->setIconSize(QSize(32, 32));
    m_send->setMinimumSize(130, 48);
    pcSide->addWidget(m_send);
    layout->addLayout(pcSide, 0, 0, 2, 1);

    m_machines = new CMachineListCtrl;
    m_machines->setMaximumHeight(110);
    layout->addWidget(m_machines, 0, 1);
    auto* machineSide = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    m_machineName = new QLabel;
    m_machineName->setObjectName("text8110");
    bar->addWidget(m_machineName, 1);
    m_up = IconButton("button8105", QStyle::SP_FileDialogToParent, "Up", this);
    m_open = IconButton("button8106", QStyle::SP_DirOpenIcon, "Open", this);
    auto* styleButton = IconButton("button8107", QStyle::SP_FileDialogDetailedView, "Style", this);
    bar->addWidget(m_up);
    bar->addWidget(m_open);
    bar->addWidget(styleButton);
    machineSide->addLayout(bar);
    m_machineDesigns = new CSwListCtrl;
    // This list shows what is on the machine and is not used to pick designs for sending, so it
    // has no check boxes.
    m_machineDesigns->checkBoxes = false;
    m_machineDesigns->setMinimumSize(330, 260);
    m_machineDesigns->setContextMenuPolicy(Qt::CustomContextMenu);
    machineSide->addWidget(m_machineDesigns);
    layout->addLayout(machineSide, 1, 1);

    auto* close = new QPushButton("Close");
    close->setObjectName("button2");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom, 2, 0, 1, 2);

    connect(m_send, &QPushButton::clicked, this, &CDirectSendDlg::OnSend);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(changeName, &QPushButton::clicked, this, &CDirectSendDlg::OnChangeName);
    connect(changeNumber, &QPushButton::clicked, this, &CDirectSendDlg::OnChangeNumber);
    connect(m_standbyBox, &QCheckBox::toggled, this, [this](bool on) { m_standby = on; });
    connect(m_up, &QPushButton::clicked, this, [this] {
        // The step talks to the machine, so it needs the lock; the button state is set afterwards
        // from the depth reached.
        OnSelectedMachine([this] { return m_machineDesigns->MachineFolderUp(); });
        UpdateButtons();
    });
    // Shared by the Open button and a double click. Both use the current row, so the item passed
    // by the double click is ignored.
    const auto enter = [this] {
        const int row = m_machineDesigns->currentRow();
        OnSelectedMachine([this, row] { return m_machineDesigns->EnterMachineFolder(row); });
        UpdateButtons();
    };
    connect(m_open, &QPushButton::clicked, this, enter);
    connect(styleButton, &QPushButton::clicked, this, [this] { m_machineDesigns->ToggleView(); });
    connect(m_machineDesigns, &QListWidget::itemDoubleClicked, this, enter);
    connect(m_machineDesigns, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { OnMachineDesignClicked(m_machineDesigns->row(item)); });
    connect(m_machineDesigns, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu holds only Rename, which needs one definite design, so any other selection
        // shows no menu.
        if (m_machineDesigns->selectedItems().size() != 1)
            return;
        QMenu menu(this);
        menu.addAction("Rename", this, &CDirectSendDlg::OnRename);
        menu.exec(m_machineDesigns->viewport()->mapToGlobal(at));
    });
    m_machines->onMachineChange = [this](bool noMachineLeft) { OnMachineChange(noMachineLeft); };
    // Clicking Change No. takes the focus away from the send list. The flag survives exactly that
    // step and is cleared when any other widget, or none, gets the focus. OnChangeNumber can thus
    // tell whether the user came straight from the list.
    connect(qApp, &QApplication::focusChanged, this, [this, changeNumber](QWidget*, QWidget* now) {
        if (now == m_sendList)
            m_sendListHadFocus = true;
        else if (now != changeNumber)
            m_sendListHadFocus = false;
    });
}

CDirectSendDlg::~CDirectSendDlg()
{
    // m_notification is null here unless Start ran to its end.
    UnregisterMachineDeviceNotification(m_notification);
}

int CDirectSendDlg::exec()
{
    // A failed Start means the dialog never appears and the caller gets Rejected.
    if (!Start())
        return QDialog::Rejected;
    return QDialog::exec();
}

// Returns false when there is nothing to send or no machine is found. A machine that is found but
// cannot be read does not stop the dialog: it opens with Send disabled, as LoadBuiltInMemory
// leaves it.
bool CDirectSendDlg::Start()
{
    m_numbers.Clear();
    m_machineDesigns->Init();
    if (m_list.Records().empty()) {
        // The dialog is not visible yet, so the message belongs to the parent window.
        CurrentMachineUi().Message(parentWidget(), {"No design.", kCaption, MachineIcon::Stop});
        return false;
    }
    // One row for each record, in the same order. Later code uses the row as the index into
    // Records, so rows must not be sorted or removed on their own.
    for (const SendRecord& record : m_list.Records())
        m_sendList->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(record.name.c_str()), QString()}));
    if (m_list.Records().size() > 1)
        setWindowTitle("Send Designs");
    {
        // The block ends the lock before the numbering, which needs no machine.
        CommunicationScope lock;
        if (!m_machines->Fill(kMachinesToFind))
            return false;
        LoadBuiltInMemory();
    }
    // Has to follow the reading of the memory, so that the numbers used on the machine are already
    // marked when the records get theirs.
    NumberRecords();
    // setChecked emits toggled only if the state really changes, so the flag is set directly as
    // well.
    m_standby = false;
    m_standbyBox->setChecked(false);
    // Comes last, so that a device event finds the lists and numbers already in place.
    m_notification = RegisterMachineDeviceNotification(this);
    return true;
}

// The caller must hold the communication lock and clear m_numbers beforehand, because marks are
// only added here. On failure the machine's row is marked, Send is disabled and no number is
// marked; a later successful read enables Send again.
bool CDirectSendDlg::LoadBuiltInMemory()
{
    if (!m_machineDesigns->ReadMachineFolder(kBuiltInMemory)) {
        SetCurrentDeviceLinkName("");
        const int row = m_machines->currentRow();
        m_machines->MarkFailed(row);
        m_send->setEnabled(false);
        UpdateButtons();
        return false;
    }
    m_send->setEnabled(true);
    if (QListWidgetItem* selected = m_machines->currentItem())
        m_machineName->setText(selected->text());
    UpdateButtons();
    for (int row = 0; row < m_machineDesigns->count(); ++row) {
        const std::string text = m_machineDesigns->TextOf(row);
        // Designs are labelled with three digits first, so "012:ROSE.JEF" marks number 12. Rows
        // without three leading digits, such as those of named folders, are passed over.
        if (text.size() >= 3 && std::isdigit(text[0]) && std::isdigit(text[1]) && std::isdigit(text[2]))
            m_numbers.MarkOnMachine(std::atoi(text.substr(0, 3).c_str()));
    }
    return true;
}

void CDirectSendDlg::NumberRecords()
{
    // The table assigns the numbers to the records themselves; the loop then only brings the rows
    // into line with them.
    m_numbers.Number(m_list.Records());
    for (int row = 0; row < m_sendList->topLevelItemCount(); ++row)
        ShowNumber(row);
}

void CDirectSendDlg::ShowNumber(int row)
{
    const int number = m_list.Records()[static_cast<std::size_t>(row)].number;
    // Number 7 is shown as "-> 007". OnChangeNumber reads the last three characters back, so the
    // number must stay at the end with three digits.
    m_sendList->topLevelItem(row)->setText(1, QString::fromStdString(Format("-> %03d", number)));
}

void CDirectSendDlg::UpdateButtons()
{
    m_up->setEnabled(m_machineDesigns->FolderDepth() != 0);
}

// Every record is checked before the first byte is sent, so a bad name, a name clash or a refused
// overwrite for any one of them returns to the open dialog with nothing transferred.
void CDirectSendDlg::OnSend()
{
    MachineUi& ui = CurrentMachineUi();
    for (const SendRecord& record : m_list.Records()) {
        if (!IsPrintableName(record.name.c_str())) {
            ui.Message(this,
                {"Name the file with alphabets and numerals. \"" + record.name + "\"", "File Error",
                    MachineIcon::Warning});
            return;
        }
        for (int row = 0; row < m_machineDesigns->count(); ++row) {
            const std::string text = m_machineDesigns->TextOf(row);
            const std::string name = CSwListCtrl::NameOf(text);
            const int number = CSwListCtrl::NumberOf(text);
            // The same name, whatever its case, may not stand under two numbers. With
            // "012:rose.jef" on the machine, a record ROSE.JEF with number 5 is stopped here,
            // while one with number 12 goes on to the overwrite question.
            if (strcasecmp(name.c_str(), record.name.c_str()) == 0 && number != record.number) {
                char message[600];
                std::snprintf(message, sizeof message,
                    "A file %s already exists under Destination Number %03d.\nChange the file name.", name.c_str(),
                    number);
                ui.Message(this, {message, "Save As", MachineIcon::Warning});
                return;
            }
        }
        // kBoth means that the number is used by the send list and by the machine, so sending
        // would replace a design there.
        if (m_numbers.At(record.number) == DestinationNumbers::kBoth
            && ui.Message(this,
                   {Format("A file already exists under Destination Number %03d.\nOverwrite it?", record.number),
                       "Confirm", MachineIcon::Warning, MachineButtons::YesNo})
                != kAnswerYes)
            return;
    }
    std::vector<MachineFileEntry> block(m_list.Records().size());
    for (std::size_t i = 0; i < block.size(); ++i) {
        const SendRecord& record = m_list.Records()[i];
        MachineFileEntry& entry = block[i];
        // Starts from a zeroed entry, so the name copied below stays terminated even when it is
        // cut to fit the field.
        entry = MachineFileEntry{};
        entry.recordLength = sizeof(MachineFileEntry);
        entry.slot = record.number;
        std::strncpy(entry.fileName, record.name.c_str(), sizeof entry.fileName - 1);
        entry.imageLength = static_cast<std::uint32_t>(record.image.size());
        // Only the address is stored. The images stay in m_list, whose records must not change
        // until SendData returns.
        entry.image = record.image.data();
    }
    OnSelectedMachine([&] {
        const int sent = SendData(block.data(), static_cast<int>(block.size()), kBuiltInMemory,
            m_machineDesigns->MachineFolder().c_str(), this);
        // Standby selects the first design of the list, and only if something was sent. It runs
        // inside the same lock as the transfer, so no other user of the lock gets in between.
        if (sent > 0 && m_standby)
            m_machineDesigns->SelectFile(m_list.Records().front().name, m_list.Records().front().number);
        return sent;
    });
    // Closes with Accepted whatever SendData returned, so the result of exec does not tell how
    // many designs arrived.
    accept();
}

void CDirectSendDlg::OnChangeName()
{
    const std::string current = m_list.Records().empty() ? std::string() : m_list.Records().front().name;
    // A single design is offered with its full name. Several share one base name, so only that
    // part of the first name is offered.
    CJefNameDlg names(m_list.Records().size() == 1 ? current : BaseName(current), this);
    if (names.exec() != QDialog::Accepted)
        return;
    const std::string entered = names.Name();
    auto& records = m_list.Records();
    if (records.size() == 1) {
        records[0].name = entered;
    } else {
        const std::string base = BaseName(entered);
        // Numbering starts at 1 and follows the list order: three designs get their names from the
        // base with 1, 2 and 3. A name typed in for one design of a group therefore renames the
        // whole group.
        for (std::size_t d = 0; d < records.size(); ++d)
            records[d].name = NumberedDesignName(base, static_cast<int>(d) + 1, m_list.GroupMark());
    }
    // Rows and records have the same order, so each name goes to the row with its index.
    for (std::size_t d = 0; d < records.size(); ++d)
        m_sendList->topLevelItem(static_cast<int>(d))->setText(0, QString::fromLatin1(records[d].name.c_str()));
}

void CDirectSendDlg::OnChangeNumber()
{
    const bool hadFocus = m_sendListHadFocus;
    int row = 0;
    // A single design needs no selection and is always row 0. With several, a selected row counts
    // only if the list had the focus just before the button, so a leftover selection is not taken
    // for a choice.
    if (m_sendList->topLevelItemCount() > 1) {
        const QList<QTreeWidgetItem*> selected = m_sendList->selectedItems();
        if (selected.size() != 1 || !hadFocus) {
            CurrentMachineUi().Message(this,
                {"No file is selected, select a file that you want to change its Destination Number from the above "
                 "list.",
                    "Attention", MachineIcon::Warning});
            return;
        }
        row = m_sendList->indexOfTopLevelItem(selected.front());
    }
    const QString shown = m_sendList->topLevelItem(row)->text(1);
    // The last three characters of "-> 012" give 12, as toInt reads decimal by default and ignores
    // the leading zero. Text without a number gives 0.
    const int number = shown.right(3).toInt();
    if (!DestinationNumbers::InRange(number))
        return;
    // Mode 0 refuses numbers held by other designs of the send list, so two records cannot be
    // given the same number here.
    CChangeNumDlg dialog(number, 0, &m_numbers, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = dialog.Number();
    // Release must come before Take. If the user confirms the same number, the reverse order would
    // leave it free although the record still uses it.
    m_numbers.Release(number);
    m_numbers.Take(chosen);
    m_list.Records()[static_cast<std::size_t>(row)].number = chosen;
    ShowNumber(row);
}

void CDirectSendDlg::OnMachineChange(bool noMachineLeft)
{
    // The message below may let another device event through while it is open; the flag stops it
    // from being handled a second time.
    if (m_disconnecting)
        return;
    // LoadBuiltInMemory takes no lock of its own.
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
    // Clearing drops the marks of the machine and of the send list alike, so both are entered
    // again. The records keep their numbers even if the new machine uses them; such a number then
    // counts as used by both, and OnSend asks before overwriting.
    m_numbers.Clear();
    LoadBuiltInMemory();
    for (const SendRecord& record : m_list.Records())
        m_numbers.Take(record.number);
}

void CDirectSendDlg::OnMachineDesignClicked(int row)
{
    const int image = m_machineDesigns->ImageOf(row);
    // Only designs have a thumbnail to load. Picture numbers below kFixedPictures belong to other
    // rows.
    if (image < kFixedPictures)
        return;
    OnSelectedMachine([&] {
        m_machineDesigns->LoadThumbnail(m_machineDesigns->TextOf(row), image);
        return 0;
    });
    // Repaints the rows so that the newly loaded picture appears.
    m_machineDesigns->viewport()->update();
}

void CDirectSendDlg::OnRename()
{
    const int row = m_machineDesigns->currentRow();
    // currentRow is -1 when no row is current, and there is then no text to read.
    if (row < 0)
        return;
    const std::string text = m_machineDesigns->TextOf(row);
    MachineFileEntry entry{};
    entry.slot = CSwListCtrl::NumberOf(text);
    const std::string name = CSwListCtrl::NameOf(text);
    std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
    OnSelectedMachine([&] {
        // The row changes only when the rename succeeded. Its text comes from the entry after the
        // call, which gets it by pointer, in the same form that LoadBuiltInMemory reads: slot 7
        // gives "007:" and the name.
        if (RenameFile(kBuiltInMemory, &entry, this))
            m_machineDesigns->item(row)->setText(
                QString::fromLatin1((Format("%03d:", entry.slot) + entry.name).c_str()));
        return 0;
    });
}

bool CDirectSendDlg::event(QEvent* event)
{
    // A disabled dialog leaves the event to QDialog and does not refresh. Otherwise the selector
    // looks again and reports a change through onMachineChange.
    if (event->type() == MachineDeviceChangeEventType() && isEnabled()) {
        m_machines->Refresh();
        return true;
    }
    return QDialog::event(event);
}

} // namespace corvantia::sewing
