/*
 * Asks for a new name for a design or folder on the machine and carries out the rename when the
 * user confirms. The constructor decides from the old name which of the two it is and reads the
 * names already taken; OnOk checks the input against them, then opens a fresh connection to send
 * the change. Invalid or taken names keep the dialog open, while a communication failure closes it
 * as rejected. RunRenameDialog answers an empty string unless the rename succeeded.
 */
#include "sewing/link/exports/ExportSupport.h"
#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/protocol/CommunicationErrors.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachinePort.h"
#include "sewing/link/ui/MachineUi.h"
#include "sewing/link/ui/TransferDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <strings.h>

namespace corvantia::sewing {

namespace {

constexpr char kRenameCaption[] = "Rename";

/// The names of the machine's current folder that a new name must not take: folders when a folder is renamed,
/// designs in slots when a file is.
std::vector<std::string> ExistingNames(int memory, bool folder)
{
    // Stays empty when the machine cannot be opened or listed; the duplicate check in OnOk then
    // finds nothing and the rename is still attempted.
    std::vector<std::string> names;
    MachinePort port;
    if (port.Open() != kStatusOk)
        return names;
    // Records numbered -1 count as folders and those above 0 as designs in slots; others, such as
    // 0, are left out.
    if (port.ReadListing(memory) == kStatusOk)
        if (const auto listing = port.TakeReceivedData())
            for (const ListingRecord& record : ReadListingRecords(*listing))
                if (folder ? record.number == -1 : record.number > 0)
                    names.push_back(record.name);
    port.Close();
    return names;
}

/// Dialog 9004.
class RenameDialog final : public QDialog {
public:
    RenameDialog(int memory, const std::string& oldName, int slot, QWidget* owner)
        : QDialog(owner), m_memory(memory), m_oldName(oldName), m_slot(slot)
    {
        const std::size_t slash = oldName.find_last_of('\\');
        m_oldFileName = slash == std::string::npos ? oldName : oldName.substr(slash + 1);
        // A dot in the last path part makes it a file: A\rose.jef is a file named rose.jef, and
        // A\flowers is a folder. The choice also picks the machine command in OnOk.
        m_folder = m_oldFileName.find('.') == std::string::npos;
        setObjectName("dialog9004");
        setWindowTitle(m_folder ? "Rename Folder" : "Rename File");
        auto* layout = new QVBoxLayout(this);
        auto* text = new QLabel(m_folder ? "Change the folder name." : "Change the file name.");
        text->setObjectName("text9020");
        layout->addWidget(text);
        m_edit = new QLineEdit(QString::fromLatin1(m_oldFileName.c_str()));
        m_edit->setObjectName("edit9019");
        layout->addWidget(m_edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &RenameDialog::OnOk);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        m_edit->setFocus();
        m_edit->selectAll();
        // Read once, before the dialog shows, so the constructor blocks while the machine answers.
        m_existing = ExistingNames(memory, m_folder);
    }

    const std::string& NewName() const { return m_newName; }

private:
    void Refuse(const std::string& text)
    {
        CurrentMachineUi().Message(this, {text, kRenameCaption, MachineIcon::Stop});
        m_edit->setFocus();
        m_edit->selectAll();
    }

    void OnOk()
    {
        const std::string text = m_edit->text().toLatin1().toStdString();
        if (text.empty()) {
            reject();
            return;
        }
        if (!IsValidFileName(text.c_str())) {
            Refuse("A file name cannot contain any of the following characters:\n \\ / : * ? \" < > |");
            return;
        }
        // Everything from the first dot on is cut, so rose.v2.dst becomes rose.jef for a file and
        // rose for a folder.
        std::string name = text.substr(0, text.find('.'));
        if (!m_folder)
            name += ".jef";
        // An unchanged name, letter case aside, closes the dialog without contacting the machine.
        if (strcasecmp(name.c_str(), m_oldFileName.c_str()) == 0) {
            reject();
            return;
        }
        for (const std::string& existing : m_existing)
            if (existing == name) {
                Refuse("Cannot rename " + name
                    + " :\n A file with the name you specified already exists. Specify a different file name.");
                return;
            }
        MachinePort port;
        int status = port.Open();
        int detail = kDetailNone;
        if (status == kStatusOk) {
            if (m_folder) {
                status = port.FolderCommand(m_memory, m_oldName, name, 2, &detail);
            } else {
                // A positive slot is added to the old name as three digits: 7 gives :007 and 1234
                // gives :234. The modulo keeps the suffix at four characters, within the buffer;
                // without a slot it stays empty.
                char slot[8] = {};
                if (m_slot > 0)
                    std::snprintf(slot, sizeof slot, ":%03d", m_slot % 1000);
                status = port.RenameOnMachine(m_memory, m_oldName + slot, name, &detail);
            }
            port.Close();
        }
        if (status != kStatusOk) {
            ShowCommunicationError(this, status, kRenameCaption, detail);
            reject();
            return;
        }
        // Set only after success, so NewName stays empty on the other exits.
        m_newName = name;
        accept();
    }

    int m_memory;
    std::string m_oldName;
    std::string m_oldFileName;
    int m_slot;
    bool m_folder;
    QLineEdit* m_edit;
    std::vector<std::string> m_existing;
    std::string m_newName;
};

} // namespace

std::string RunRenameDialog(int memory, const std::string& oldName, int slot, QWidget* owner)
{
    RenameDialog dialog(memory, oldName, slot, owner);
    return dialog.exec() == QDialog::Accepted ? dialog.NewName() : std::string();
}

} // namespace corvantia::sewing
