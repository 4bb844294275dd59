/*
 * Runs the dialog that sends design files from a PC folder to numbered places in the chosen
 * machine's built-in memory. Ticking a file adds a send list entry that pairs its name with the
 * current number; buttons and menu then renumber, remove or send entries. Send list, PC ticks,
 * m_tickedCount and m_numbers describe one selection, so the handlers change them together. exec
 * first marks the machine's designs in m_numbers, which lets later steps tell a free number from
 * one used on the machine, in the send list or in both. OnSend checks the files and sends those
 * accepted.
 */
#include "sewing/dialogs/sendfiles/SendFilesDialog.h"

#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "formats/jef/JefHoops.h"
#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/dialogs/lists/MachineSelector.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/dialogs/pc/TransferPanels.h"
#include "sewing/dialogs/send/ChangeNumberDialog.h"
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/ui/MachineUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>
#include <strings.h>

namespace corvantia::sewing {

namespace {

constexpr char kAttention[] = "Attention";
constexpr char kNotMoreThan100[] = "Select not more than 100 designs.";
constexpr char kNotEnoughNumbers[] = "Available destination numbers are not enough.";

// A text too long for the buffer is cut off, and a pattern without "%d" leaves the number unused,
// so one helper serves both kinds of message.
std::string Format(const char* pattern, const std::string& text, int number = 0)
{
    char out[700];
    std::snprintf(out, sizeof out, pattern, text.c_str(), number);
    return out;
}

std::string FormatNumber(const char* pattern, int number)
{
    char out[300];
    std::snprintf(out, sizeof out, pattern, number);
    return out;
}

/// The three-digit destination number of the Number field.
class NumberBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // 7 is shown as "007", the same form the send list entries use.
    QString textFromValue(int value) const override { return QString("%1").arg(value, 3, 10, QChar('0')); }
};

/// The name a PC file has on the machine: DST and EXP files arrive as JEF designs.
std::string MachineNameOf(const std::string& name)
{
    // "Rose.DST" becomes "Rose.jef": the extension is compared in lower case, then the last three
    // characters are replaced and the rest is kept.
    const std::string extension = GetExtensionLower(name.c_str());
    if ((extension == "dst" || extension == "exp") && name.size() >= 3)
        return name.substr(0, name.size() - 3) + "jef";
    return name;
}

} // namespace

CSendFilesDlg::CSendFilesDlg(const std::string& designsFolder, QWidget* owner)
    : QDialog(owner), m_designsFolder(designsFolder)
{
    setObjectName("dialog8002");
    setWindowTitle("Send Designs");
    auto* layout = new QHBoxLayout(this);
    m_pc = new PcBrowserPanel(true, this);
    layout->addWidget(m_pc, 1);

    auto* middle = new QVBoxLayout;
    m_sendList = new QTreeWidget(this);
    m_sendList->setObjectName("list8138");
    m_sendList->setColumnCount(2);
    m_sendList->setHeaderLabels({"File Name", "-> No."});
    m_sendList->setRootIsDecorated(false);
    m_sendList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sendList->setMinimumWidth(190);
    middle->addWidget(m_sendList, 1);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel("Number:"));
    m_number = new NumberBox(this);
    m_number->setObjectName("edit8136");
    m_number->setRange(1, kDestinationNumbers);
    numberRow->addWidget(m_number);
    middle->addLayout(numberRow);
    m_serial = new QCheckBox("Serial Number", this);
    m_serial->setObjectName("check8135");
    middle->addWidget(m_serial);
    auto* changeNumber = new QPushButton("Change No.", this);
    changeNumber->setObjectName("button8139");
    middle->addWidget(changeNumber);
    m_standby = new QCheckBox("Standby for sewing after sending data", this);
    m_standby->setObjectName("check8146");
    middle->addWidget(m_standby);
    m_send = TransferButton("button8113", "Send", QStyle::SP_ArrowRight, this);
    middle->addWidget(m_send);
    m_machine = AddMachineSide(*this, *layout, middle, false);

    connect(m_send, &QPushButton::clicked, this, &CSendFilesDlg::OnSend);
    connect(changeNumber, &QPushButton::clicked, this, &CSendFilesDlg::OnChangeNumber);
    connect(m_pc->List(), &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { OnPcClicked(m_pc->List()->row(item)); });
    connect(m_pc->List(), &QWidget::customContextMenuRequested, this, &CSendFilesDlg::OnPcMenu);
    // The entry is found by the old name and keeps its number. If its text were not changed too,
    // OnSend would no longer find the file in the PC list and would pass it over.
    m_pc->List()->onRenamed = [this](int row, const std::string& oldName) {
        const int entry = EntryOf(oldName);
        if (entry >= 0)
            m_sendList->topLevelItem(entry)->setText(0, QString::fromStdString(m_pc->List()->TextOf(row)));
    };
    // Entries hold bare file names, which OnSend joins to the folder then shown. After a move they
    // would point into the wrong folder, so the send list is emptied and its numbers are released.
    m_pc->onMoved = [this] {
        ClearSendList();
        m_tickedCount = 0;
        UpdatePcSide();
    };
    // ShowNumber sets the box from code, which also raises this signal; m_settingNumber keeps that
    // from being taken for a step by the user.
    connect(m_number, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        if (m_settingNumber)
            return;
        // The direction comes from the last position shown. Stepping from 5 to 6 while 6 and 7 are
        // used lands on 8.
        const bool up = value > m_lastSpinPos;
        int number = value;
        if (!m_serial->isChecked()) {
            const int free = m_numbers.NextFree(number, up);
            // NextFree wraps round, so a result on the far side is turned down: if 6 to 100 are
            // used and 1 is free, stepping up to 6 stays on 6 and does not jump back to 1.
            if (free != 0 && (up ? free >= number : free <= number))
                number = free;
        }
        m_currentNumber = number;
        m_lastSpinPos = number;
        ShowNumber();
    });
    connect(m_machine->Designs(), &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        CSwListCtrl* designs = m_machine->Designs();
        const int row = designs->row(item);
        // Rows with a picture number below kFixedPictures cause no machine access here.
        if (designs->ImageOf(row) >= kFixedPictures)
            m_machine->OnChosenMachine([&] { designs->LoadThumbnail(designs->TextOf(row), designs->ImageOf(row)); });
    });
    // Clicking "Change No." takes the focus from the send list before OnChangeNumber runs, so
    // focus on that button leaves the flag alone. Focus anywhere else clears it, as does the loss
    // of focus to another application.
    connect(qApp, &QApplication::focusChanged, this, [this, changeNumber](QWidget*, QWidget* now) {
        if (now == m_sendList)
            m_sendListFocused = true;
        else if (now != changeNumber)
            m_sendListFocused = false;
    });
    m_machine->Machines()->onMachineChange = [this](bool noMachineLeft) { OnMachineChange(noMachineLeft); };
}

CSendFilesDlg::~CSendFilesDlg()
{
    UnregisterMachineDeviceNotification(m_notification);
}

int CSendFilesDlg::exec()
{
    m_numbers.Clear();
    // When the machine side does not start, the dialog is never shown and the caller gets
    // Rejected.
    if (!m_machine->Start())
        return QDialog::Rejected;
    for (int row = 0; row < m_machine->Designs()->count(); ++row)
        m_numbers.MarkOnMachine(CSwListCtrl::NumberOf(m_machine->Designs()->TextOf(row)));
    m_pc->Start(m_designsFolder);
    m_currentNumber = m_numbers.LowestFree();
    // With all 100 numbers used the dialog still opens, on number 1; OnSend asks before it
    // overwrites a design there.
    if (m_currentNumber == 0)
        m_currentNumber = 1;
    ShowNumber();
    UpdatePcSide();
    // Registered last, so that a device change meets lists and numbers that are already filled.
    m_notification = RegisterMachineDeviceNotification(this);
    return QDialog::exec();
}

// Adds the machine's marks to m_numbers but takes none away, so a caller that changes machines has
// to clear the table first.
bool CSendFilesDlg::ReadMemory()
{
    const bool read = m_machine->ReadMemory();
    if (read)
        for (int row = 0; row < m_machine->Designs()->count(); ++row)
            m_numbers.MarkOnMachine(CSwListCtrl::NumberOf(m_machine->Designs()->TextOf(row)));
    UpdatePcSide();
    return read;
}

void CSendFilesDlg::ShowNumber()
{
    // The flag must surround setValue, because the box emits valueChanged during that call.
    m_settingNumber = true;
    m_number->setValue(m_currentNumber);
    m_settingNumber = false;
    m_lastSpinPos = m_currentNumber;
}

void CSendFilesDlg::AdvanceNumber()
{
    // 100 is followed by 1. If 8 is used and 9 is free, going on from 7 gives 9, or 8 when Serial
    // Number is ticked. With no free number left, the used one stays.
    m_currentNumber = m_currentNumber % kDestinationNumbers + 1;
    if (!m_serial->isChecked())
        if (const int free = m_numbers.NextFree(m_currentNumber, true); free != 0)
            m_currentNumber = free;
    ShowNumber();
}

int CSendFilesDlg::EntryOf(const std::string& name) const
{
    for (int row = 0; row < m_sendList->topLevelItemCount(); ++row)
        if (m_sendList->topLevelItem(row)->text(0).toStdString() == name)
            return row;
    return -1;
}

int CSendFilesDlg::NumberOfEntry(int row) const
{
    // "-> 007" gives 7. This relies on the "-> %03d" pattern written by AddToSendList and
    // OnChangeNumber, so the three have to change together.
    return m_sendList->topLevelItem(row)->text(1).right(3).toInt();
}

// Takes m_currentNumber as it stands: the caller checks its use beforehand, counts the tick and
// then calls AdvanceNumber.
void CSendFilesDlg::AddToSendList(const std::string& name)
{
    auto* item = new QTreeWidgetItem(
        {QString::fromStdString(name), QString::fromStdString(FormatNumber("-> %03d", m_currentNumber))});
    m_sendList->addTopLevelItem(item);
    m_sendList->scrollToItem(item);
    m_numbers.Take(m_currentNumber);
}

// With kOnMachine the number passes from the send list to the machine, as after a successful send.
// The PC tick and m_tickedCount are left to the caller.
void CSendFilesDlg::RemoveEntry(int row, DestinationNumbers::Use released)
{
    const int number = NumberOfEntry(row);
    m_numbers.Release(number);
    if (released == DestinationNumbers::kOnMachine)
        m_numbers.MarkOnMachine(number);
    delete m_sendList->takeTopLevelItem(row);
}

// Goes through RemoveEntry so that each number is released. PC ticks and m_tickedCount stay
// untouched, and the callers deal with them.
void CSendFilesDlg::ClearSendList()
{
    while (m_sendList->topLevelItemCount() > 0)
        RemoveEntry(0);
}

void CSendFilesDlg::UntickPc(const std::string& name)
{
    const int row = m_pc->List()->RowOf(name);
    if (row >= 0)
        m_pc->List()->SetTicked(row, false);
}

void CSendFilesDlg::UpdatePcSide()
{
    m_pc->ShowCount(m_tickedCount);
    // An empty machine folder keeps Send disabled even when files are ticked.
    m_send->setEnabled(m_tickedCount != 0 && !m_machine->Designs()->MachineFolder().empty());
}

// The entry keeps its number and changes only its name. The old file loses its tick while the new
// one already has one, so m_tickedCount stays right without a change. "No" and "Cancel" both
// return false and differ only in the cancelled flag.
bool CSendFilesDlg::ReplaceAssigned(int newRow, bool* cancelled)
{
    const int answer = CurrentMachineUi().Message(this,
        {FormatNumber(
             "Destination Number %03d is already registered in the Send List.\nOverwrite it?", m_currentNumber),
            "Confirm", MachineIcon::Warning, MachineButtons::YesNoCancel});
    *cancelled = answer == kAnswerCancel;
    if (answer != kAnswerYes)
        return false;
    for (int row = 0; row < m_sendList->topLevelItemCount(); ++row)
        if (NumberOfEntry(row) == m_currentNumber) {
            UntickPc(m_sendList->topLevelItem(row)->text(0).toStdString());
            m_sendList->topLevelItem(row)->setText(0, QString::fromStdString(m_pc->List()->TextOf(newRow)));
        }
    return true;
}

void CSendFilesDlg::OnPcClicked(int row)
{
    CPcListCtrl* list = m_pc->List();
    list->setCurrentRow(row);
    // 0 means that there is nothing to do for this row, 2 that the click has just removed the
    // tick; otherwise the row is now ticked, and each refusal below must take the tick off again.
    const int toggled = list->ToggleCheck();
    if (toggled == 0)
        return;
    const std::string name = list->TextOf(row);
    MachineUi& ui = CurrentMachineUi();
    if (toggled == 2) {
        const int entry = EntryOf(name);
        if (entry >= 0) {
            RemoveEntry(entry);
            --m_tickedCount;
        }
        UpdatePcSide();
        return;
    }
    const auto undo = [list, row] { list->SetTicked(row, false); };
    if (!DestinationNumbers::InRange(m_currentNumber)) {
        ui.Message(this, {"Select a Destination Number between 1 - 100.", "Error", MachineIcon::Warning});
        return undo();
    }
    if (!IsPrintableName(name.c_str())) {
        ui.Message(this, {"Name the file with alphabets and numerals.", "File Error", MachineIcon::Warning});
        return undo();
    }
    // Names are compared without extension because DST and EXP files arrive as JEF: "rose.dst" and
    // "rose.jef" would both become "rose.jef" on the machine.
    const std::string base = GetNameWithoutExtension(name.c_str());
    for (int entry = 0; entry < m_sendList->topLevelItemCount(); ++entry)
        if (GetNameWithoutExtension(m_sendList->topLevelItem(entry)->text(0).toStdString().c_str()) == base) {
            ui.Message(this,
                {Format("A file with the same name [%s] already exists in the destined file list.", base), kAttention,
                    MachineIcon::Warning});
            return undo();
        }
    const DestinationNumbers::Use use = m_numbers.At(m_currentNumber);
    // A number used only on the machine is accepted without a question here. Taking it makes it
    // kBoth, and that is what OnSend looks for before it overwrites.
    if (use == DestinationNumbers::kFree || use == DestinationNumbers::kOnMachine) {
        ++m_tickedCount;
        AddToSendList(name);
        AdvanceNumber();
    } else {
        bool cancelled = false;
        if (!ReplaceAssigned(row, &cancelled)) {
            undo();
            // "No" moves on, so the next click gets another number; "Cancel" keeps the current
            // one.
            if (!cancelled)
                AdvanceNumber();
        } else {
            AdvanceNumber();
        }
    }
    UpdatePcSide();
}

void CSendFilesDlg::CheckAll()
{
    MachineUi& ui = CurrentMachineUi();
    if (m_sendList->topLevelItemCount() >= kDestinationNumbers) {
        ui.Message(this, {kNotMoreThan100, kAttention, MachineIcon::Warning});
        return;
    }
    // Serial Number counts through used numbers as well, so a lack of free ones stops the command
    // only when it is off.
    if (!m_serial->isChecked() && m_numbers.LowestFree() == 0) {
        ui.Message(this, {kNotEnoughNumbers, kAttention, MachineIcon::Warning});
        return;
    }
    std::string names;
    if (m_pc->List()->CheckAllDesigns(1, &names) < 0)
        return;
    int added = 0;
    bool stop = false;
    // Each name ends with a slash: "a.jef/b.jef/" yields two names, and text after the last slash
    // would be ignored.
    for (std::size_t start = 0, slash; (slash = names.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string name = names.substr(start, slash - start);
        // CheckAllDesigns has ticked the rows before this loop starts, so after a stop the
        // remaining names are still walked through to take their ticks off.
        if (stop) {
            UntickPc(name);
            continue;
        }
        if (!IsPrintableName(name.c_str())) {
            ui.Message(this,
                {"Name the file with alphabets and numerals. \"" + name + "\"", "File Error", MachineIcon::Warning});
            UntickPc(name);
            continue;
        }
        if (m_sendList->topLevelItemCount() >= kDestinationNumbers) {
            ui.Message(this, {kNotMoreThan100, kAttention, MachineIcon::Warning});
            stop = true;
            UntickPc(name);
            continue;
        }
        if (!m_serial->isChecked()) {
            // The search begins with the current number itself, which is kept if it is free.
            const int free = m_numbers.NextFree(m_currentNumber, true);
            if (free == 0) {
                ui.Message(this, {kNotEnoughNumbers, kAttention, MachineIcon::Warning});
                stop = true;
                UntickPc(name);
                continue;
            }
            m_currentNumber = free;
        }
        const DestinationNumbers::Use use = m_numbers.At(m_currentNumber);
        if (use == DestinationNumbers::kFree || (use == DestinationNumbers::kOnMachine && m_serial->isChecked())) {
            AddToSendList(name);
            ++added;
            AdvanceNumber();
        } else if (m_serial->isChecked()) {
            bool cancelled = false;
            // A replacement swaps one ticked file for another, so added is not raised.
            if (ReplaceAssigned(m_pc->List()->RowOf(name), &cancelled))
                AdvanceNumber();
            else
                UntickPc(name);
        } else {
            UntickPc(name);
        }
    }
    if (m_sendList->topLevelItemCount() == kDestinationNumbers && added > 0)
        ui.Message(this, {kNotMoreThan100, kAttention, MachineIcon::Warning});
    m_tickedCount += added;
    if (m_sendList->topLevelItemCount() > 0)
        m_sendList->scrollToBottom();
    UpdatePcSide();
}

void CSendFilesDlg::UncheckAll()
{
    if (m_pc->List()->CheckAllDesigns(0, nullptr) < 0)
        return;
    ClearSendList();
    m_tickedCount = 0;
    // Runs after the entries have released their numbers, so the current number is kept if only
    // the send list was using it.
    if (!m_serial->isChecked())
        if (const int free = m_numbers.NextFree(m_currentNumber, true); free != 0)
            m_currentNumber = free;
    ShowNumber();
    UpdatePcSide();
}

void CSendFilesDlg::OnChangeNumber()
{
    const QList<QTreeWidgetItem*> selected = m_sendList->selectedItems();
    // The flag is copied and reset before a message or dialog can move the focus; another change
    // needs the send list to have the focus again.
    const bool focused = m_sendListFocused;
    m_sendListFocused = false;
    if (selected.size() != 1 || !focused) {
        CurrentMachineUi().Message(this,
            {"No file is selected, select a file that you want to change its Destination Number from the above list.",
                kAttention, MachineIcon::Warning});
        return;
    }
    const std::string name = selected.front()->text(0).toStdString();
    const int old = NumberOfEntry(m_sendList->indexOfTopLevelItem(selected.front()));
    if (!DestinationNumbers::InRange(old))
        return;
    CChangeNumDlg dialog(old, 1, &m_numbers, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = dialog.Number();
    // Released before the chosen number is looked up, so choosing the old number again is not
    // mistaken for a clash.
    m_numbers.Release(old);
    const DestinationNumbers::Use use = m_numbers.At(chosen);
    if (use == DestinationNumbers::kInSendList || use == DestinationNumbers::kBoth) {
        // If "a" moves from 5 to 8 and "b" holds 8, "b" leaves the list and loses its tick. The
        // number itself stays in use, because it is taken for "a" below.
        for (int row = 0; row < m_sendList->topLevelItemCount(); ++row)
            if (NumberOfEntry(row) == chosen && m_sendList->topLevelItem(row)->text(0).toStdString() != name) {
                UntickPc(m_sendList->topLevelItem(row)->text(0).toStdString());
                delete m_sendList->takeTopLevelItem(row);
                --m_tickedCount;
                break;
            }
    }
    m_numbers.Take(chosen);
    // Looked up afresh, since removing the other entry may have shifted the rows.
    const int row = EntryOf(name);
    if (row >= 0)
        m_sendList->topLevelItem(row)->setText(1, QString::fromStdString(FormatNumber("-> %03d", chosen)));
    UpdatePcSide();
}

void CSendFilesDlg::OnSend()
{
    if (m_tickedCount == 0)
        return UpdatePcSide();
    MachineUi& ui = CurrentMachineUi();
    CSwListCtrl* designs = m_machine->Designs();
    const CJefMachine machine(CJefMachine::kSewingMachine);
    std::vector<MachineFileEntry> records;
    std::vector<std::string> accepted;
    for (int entry = 0; entry < m_sendList->topLevelItemCount(); ++entry) {
        const std::string name = m_sendList->topLevelItem(entry)->text(0).toStdString();
        const int number = NumberOfEntry(entry);
        // An entry without a row in the PC list is passed over: it is neither sent nor reported.
        if (m_pc->List()->RowOf(name) < 0)
            continue;
        const std::filesystem::path path = m_pc->Location().Path() / name;
        const std::string extension = GetExtensionLower(name.c_str());
        bool latin1 = true;
        const std::string machineName = MachineFileName(MachineNameOf(name), &latin1);
        std::optional<MachineMessage> refusal;
        CJefDocument design;
        bool loaded = false;
        if (!latin1 || !IsPrintableName(machineName.c_str())) {
            refusal = MachineMessage{"Name the file with alphabets and numerals.", "File Error", MachineIcon::Warning};
        } else {
            const bool converted = extension == "dst" || extension == "exp";
            // The converted image serves only the checks here; the record made below carries the
            // path of the original file.
            if (converted) {
                const std::vector<std::uint8_t> image
                    = extension == "dst" ? ConvertDstFileToJef(path) : ConvertExpFileToJef(path);
                loaded = !image.empty() && design.LoadWithEnhancement(image.data(), static_cast<int>(image.size()));
            } else {
                loaded = design.LoadFromFile(path);
            }
            // The checks run from reading to hoop to stitch and layer counts, and the first that
            // fails supplies the message. A converted design needs a hoop that ChooseHoop can
            // find, while a JEF file has to fit kHoop240x200.
            if (!loaded)
                refusal
                    = MachineMessage{Format("The file '%s' cannot be read.", name), kAttention, MachineIcon::Warning};
            else if (converted ? !machine.ChooseHoop(design) : !machine.DesignFitsHoop(design, Jef::kHoop240x200))
                refusal = MachineMessage{
                    Format("The file '%s' exceeds the hoop size limit.", name), kAttention, MachineIcon::Information};
            else if (design.StitchUnits() < 1 || design.StitchUnits() > kMaxSendUnits)
                refusal = MachineMessage{Format("The file '%s' cannot be written.\nStitch count exceeds the maximum "
                                                "limit of %d stitches.",
                                             name, kMaxSendUnits),
                    kAttention, MachineIcon::Information};
            else if (design.Colors() < 1 || design.Colors() > kMaxSendColours)
                refusal = MachineMessage{Format("The file '%s' cannot be written.\nLayer count exceeds the maximum "
                                                "limit of %d layers.",
                                             name, kMaxSendColours),
                    kAttention, MachineIcon::Information};
        }
        // Upper and lower case count as equal, so "ROSE.JEF" under 3 blocks "rose.jef" for 5. The
        // same name under the same number passes, and the overwrite question below covers it.
        if (!refusal)
            for (int row = 0; row < designs->count(); ++row) {
                const std::string text = designs->TextOf(row);
                if (strcasecmp(CSwListCtrl::NameOf(text).c_str(), machineName.c_str()) == 0
                    && CSwListCtrl::NumberOf(text) != number) {
                    char message[700];
                    std::snprintf(message, sizeof message,
                        "A file %s already exists under Destination Number %03d.\nChange the file name.",
                        machineName.c_str(), CSwListCtrl::NumberOf(text));
                    refusal = MachineMessage{message, kAttention, MachineIcon::Warning};
                    break;
                }
            }
        // A refusal is reported and ends the matter for this file. The overwrite question comes up
        // only for a file that passed, and any answer but Yes rejects it as well.
        bool rejected = refusal.has_value();
        if (refusal)
            ui.Message(this, *refusal);
        else if (m_numbers.At(number) == DestinationNumbers::kBoth
            && ui.Message(this,
                   {FormatNumber("A file already exists under Destination Number %03d.\nOverwrite it?", number),
                       kAttention, MachineIcon::Warning, MachineButtons::YesNo})
                != kAnswerYes)
            rejected = true;
        if (rejected) {
            UntickPc(name);
            --m_tickedCount;
            RemoveEntry(entry);
            // Removing the entry moves the next one into this row; without the step back the loop
            // would skip it.
            --entry;
            continue;
        }
        MachineFileEntry record{};
        record.slot = number;
        // The record starts zeroed and the copy leaves the last byte alone, so the name ends with
        // a null.
        std::strncpy(record.name, path.string().c_str(), sizeof record.name - 1);
        records.push_back(record);
        // accepted runs parallel to records: the same index gives the list name for a record that
        // holds only path and number.
        accepted.push_back(name);
    }
    if (records.empty()) {
        ClearSendList();
        return UpdatePcSide();
    }
    int sent = 0;
    m_machine->OnChosenMachine([&] {
        sent = SendMachineFiles(
            records.data(), static_cast<int>(records.size()), kBuiltInMemory, designs->MachineFolder().c_str(), this);
        // Leaves only the lambda; UpdatePcSide still runs afterwards, and the entries stay listed.
        if (sent == 0)
            return;
        std::string firstName;
        int firstNumber = 0;
        // The result is read as a count from the front of records. With five records and three
        // sent, the first three leave the send list, and the other two keep their ticks and
        // numbers for another try.
        for (int i = 0; i < sent && i < static_cast<int>(accepted.size()); ++i) {
            const std::string& name = accepted[static_cast<std::size_t>(i)];
            const int number = records[static_cast<std::size_t>(i)].slot;
            UntickPc(name);
            if (const int entry = EntryOf(name); entry >= 0)
                RemoveEntry(entry, DestinationNumbers::kOnMachine);
            designs->AddSentDesign(MachineFileName(MachineNameOf(name)), number);
            if (i == 0) {
                firstName = MachineNameOf(name);
                firstNumber = number;
            }
        }
        // Standby selects the first design sent, under its name and number on the machine.
        if (m_standby->isChecked())
            designs->SelectFile(firstName, firstNumber);
        m_tickedCount -= sent;
        designs->SortItems(0, 0);
    });
    UpdatePcSide();
}

void CSendFilesDlg::OnPcMenu(const QPoint& at)
{
    CPcListCtrl* list = m_pc->List();
    const int selected = static_cast<int>(list->selectedItems().size());
    QMenu menu(this);
    if (selected == 0) {
        QAction* folder = menu.addAction("Make a Folder", this, [this, list] { list->NewFolder(m_pc->Location()); });
        // A folder cannot be made at the top level that lists the computer's places.
        folder->setEnabled(m_pc->Location().GetKind() != CPcFolderLocation::kComputer);
    } else {
        // The item under the pointer is preferred; a click on empty space falls back to the first
        // selected one. Rename is open only for a single selection.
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
            // selectedItems returns a list of its own, and the PC list is refreshed only after the
            // loop. A failed deletion shows its reason, and the loop goes on with the next item.
            for (QListWidgetItem* item : list->selectedItems()) {
                const std::string name = item->text().toStdString();
                std::string failure;
                if (m_pc->Location().DeleteEntry(name, failure)) {
                    if (const int entry = EntryOf(name); entry >= 0)
                        RemoveEntry(entry);
                } else {
                    CurrentMachineUi().Message(this, {failure, "Error", MachineIcon::Information});
                }
            }
            QApplication::restoreOverrideCursor();
            m_pc->Refresh();
            // After the refresh, ticks and count are rebuilt from the send list, whose entries for
            // deleted files are already gone.
            m_tickedCount = 0;
            for (int entry = 0; entry < m_sendList->topLevelItemCount(); ++entry) {
                const int row = list->RowOf(m_sendList->topLevelItem(entry)->text(0).toStdString());
                if (row >= 0) {
                    list->SetTicked(row, true);
                    ++m_tickedCount;
                }
            }
            UpdatePcSide();
        });
    }
    menu.addAction("Check all", this, [this] { CheckAll(); });
    menu.addAction("Uncheck all", this, [this] { UncheckAll(); });
    menu.exec(list->viewport()->mapToGlobal(at));
}

void CSendFilesDlg::OnMachineChange(bool noMachineLeft)
{
    // The message box below runs its own event loop, so another device change can arrive while it
    // is open; the flag keeps that from stacking a second message.
    if (m_disconnecting)
        return;
    MachineUi& ui = CurrentMachineUi();
    if (noMachineLeft) {
        m_disconnecting = true;
        ui.Message(this,
            {"Communication between the machine and PC is disconnected. Close this dialog box.", "Communication Error",
                MachineIcon::Warning});
        m_disconnecting = false;
        reject();
        return;
    }
    // The lock is held to the end of the method, over the question as well as the reading of the
    // new machine.
    CommunicationScope lock;
    if (m_sendList->topLevelItemCount() == 0) {
        m_numbers.Clear();
        ReadMemory();
        return;
    }
    if (ui.Message(this,
            {"If you select another machine, all selections in the Send List will be cleared. Clear the selection?",
                "Confirm", MachineIcon::Warning, MachineButtons::YesNo})
        == kAnswerYes) {
        for (int entry = 0; entry < m_sendList->topLevelItemCount(); ++entry)
            UntickPc(m_sendList->topLevelItem(entry)->text(0).toStdString());
        // The entries can go without releasing their numbers one by one, because the whole table
        // is cleared next. The count is set to 0 before ReadMemory, which refreshes the PC side
        // from it.
        m_sendList->clear();
        m_tickedCount = 0;
        m_numbers.Clear();
        ReadMemory();
        return;
    }
    // On "No" the entries stay. Clearing the table also wipes the send list's bits, so the numbers
    // are saved first and taken again after the new machine is read. A number that is occupied
    // there becomes kBoth and leads to the overwrite question in OnSend.
    std::vector<int> kept;
    for (int entry = 0; entry < m_sendList->topLevelItemCount(); ++entry)
        kept.push_back(NumberOfEntry(entry));
    m_numbers.Clear();
    ReadMemory();
    for (int number : kept)
        m_numbers.Take(number);
}

bool CSendFilesDlg::event(QEvent* event)
{
    // While the dialog is disabled, the notification goes to QDialog and the machine selector is
    // not refreshed.
    if (event->type() == MachineDeviceChangeEventType() && isEnabled()) {
        m_machine->Machines()->Refresh();
        return true;
    }
    return QDialog::event(event);
}

} // namespace corvantia::sewing
