/*
 * Runs a dialog that writes the designs of a send list as files into a folder on a removable
 * medium. The constructor builds the widgets and lends the drive list, file list and caption to
 * the folder pane, which keeps the open folder and its depth and calls back to have the buttons
 * set. exec() fills the name list and reads the drives before the dialog shows, so the dialog has
 * to be run through it. Renaming changes the records and the name list together, and writing then
 * takes each file name from its record and closes the dialog.
 */
#include "sewing/media/write/DirectWriteDialog.h"

#include "formats/io/StitchFileIO.h"
#include "sewing/dialogs/names/JefNameDialog.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/dialogs/pc/TransferPanels.h"
#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/ui/MachineUi.h"
#include "sewing/media/drives/MediaDrives.h"
#include "sewing/media/drives/MediaWatcher.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <unistd.h>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

QPushButton* IconButton(const char* name, QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    return button;
}

// Judges by the owner's write bit alone: mode 0444 is read-only, 0644 is not, whoever the owner
// is. When the status cannot be read the permissions are perms::unknown, which has that bit set,
// so the file counts as writable.
bool ReadOnly(const fs::path& path)
{
    std::error_code error;
    return (fs::status(path, error).permissions() & fs::perms::owner_write) == fs::perms::none;
}

} // namespace

CDirectWriteDlg::CDirectWriteDlg(SendList list, const std::string& designName, QWidget* owner)
    : QDialog(owner), m_list(std::move(list)), m_designName(designName)
{
    setObjectName("dialog7001");
    setWindowTitle("Write a Design");
    auto* layout = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    m_names = new QListWidget(this);
    m_names->setObjectName("list7107");
    left->addWidget(m_names, 1);
    auto* name = new QPushButton("Name", this);
    name->setObjectName("button7101");
    left->addWidget(name);
    m_write = TransferButton("button7109", "Write", QStyle::SP_DialogSaveButton, this);
    left->addWidget(m_write);
    layout->addLayout(left, 0, 0, 2, 1);

    m_drives = new QListWidget(this);
    m_drives->setObjectName("list7105");
    m_drives->setViewMode(QListView::IconMode);
    m_drives->setIconSize(QSize(32, 32));
    m_drives->setMaximumHeight(100);
    layout->addWidget(m_drives, 0, 1);
    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("Folder :"));
    m_caption = new QLabel(this);
    m_caption->setObjectName("text7108");
    bar->addWidget(m_caption, 1);
    auto* open = IconButton("button7102", QStyle::SP_DirOpenIcon, "Open", this);
    m_up = IconButton("button7103", QStyle::SP_FileDialogToParent, "Up", this);
    auto* view = IconButton("button7104", QStyle::SP_FileDialogDetailedView, "Style", this);
    for (QPushButton* b : {open, m_up, view})
        bar->addWidget(b);
    right->addLayout(bar);
    m_files = new CPcListCtrl(this);
    m_files->setObjectName("list7106");
    m_files->checkBoxes = false;
    m_files->listExp = false;
    m_files->listJefPlus = true;
    m_files->folderDepthLimit = 1;
    m_files->InsertListColumns();
    m_files->setMinimumSize(330, 260);
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    right->addWidget(m_files, 1);
    layout->addLayout(right, 1, 1);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("button2");
    layout->addWidget(close, 2, 1, Qt::AlignRight);

    connect(name, &QPushButton::clicked, this, &CDirectWriteDlg::OnName);
    connect(m_write, &QPushButton::clicked, this, &CDirectWriteDlg::OnWrite);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // With no row or several rows selected the click does nothing, since OpenFolder takes a single
    // row.
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_files->selectedItems().size() == 1)
            OpenFolder(m_files->row(m_files->selectedItems().front()));
    });
    connect(m_files, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { OpenFolder(m_files->row(item)); });
    connect(m_up, &QPushButton::clicked, this, &CDirectWriteDlg::GoUp);
    connect(view, &QPushButton::clicked, this, [this] { m_files->ToggleViewStyle(); });
    connect(m_files, &QWidget::customContextMenuRequested, this, &CDirectWriteDlg::OnFilesMenu);
    // The pane gets pointers to the widgets made above, so they have to exist first. Its callback
    // uses m_pane itself and must not run before this assignment is done. As a member, the pane is
    // destroyed before the QDialog base deletes the child widgets it points to.
    m_pane = std::make_unique<CMediaFolderPane>(this, m_drives, m_files, m_caption, [this] { UpdateButtons(); });
}

int CDirectWriteDlg::exec()
{
    // Media that are inserted or removed while the dialog is open show at once, as after F5.
    new MediaWatcher(this, [this] {
        // The watcher's timer also fires in nested event loops, so a change can arrive while the
        // dialog is disabled; the drive list is then left as it is.
        if (isEnabled())
            RefreshDrives();
    });
    // Row d of the name list shows record d, and OnName relies on that order when it rewrites the
    // rows by index.
    for (const SendRecord& record : m_list.Records())
        m_names->addItem(QString::fromLatin1(record.name.c_str()));
    if (m_list.Records().size() >= 2)
        setWindowTitle("Write Designs");
    // An empty list never shows the dialog: the message appears over the parent window and the
    // caller gets Rejected.
    if (m_list.Records().empty()) {
        CurrentMachineUi().Message(parentWidget(), {"No design.", "Write a Design", MachineIcon::Stop});
        return QDialog::Rejected;
    }
    RefreshDrives();
    // A missing drive does not rule out going on: after OK the dialog opens with an empty drive
    // list, which the watcher or F5 can fill later.
    if (m_drives->count() == 0
        && CurrentMachineUi().Message(parentWidget(),
               {"Is a CompactFlash or USB memory inserted into the PC properly?", "Confirm", MachineIcon::Question,
                   MachineButtons::OkCancel})
            != kAnswerOk)
        return QDialog::Rejected;
    UpdateButtons();
    return QDialog::exec();
}

void CDirectWriteDlg::RefreshDrives()
{
    m_pane->Refresh();
}

void CDirectWriteDlg::UpdateButtons()
{
    // Both buttons need an open design folder. At depth 0 there is nothing to go up to, and
    // designs are not written into the machine folder itself.
    m_up->setEnabled(m_pane->Depth() != 0);
    m_write->setEnabled(m_pane->Depth() != 0);
}

void CDirectWriteDlg::OpenFolder(int row)
{
    m_pane->OpenFolder(row);
}

void CDirectWriteDlg::GoUp()
{
    m_pane->GoUp();
}

void CDirectWriteDlg::OnName()
{
    CJefNameDlg dialog(m_designName, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_designName = dialog.Name();
    // A name without a dot stops here: the records and rows keep their names, while m_designName
    // already holds the new text for the next time the name dialog opens.
    if (m_designName.find('.') == std::string::npos)
        return;
    auto& records = m_list.Records();
    if (records.size() == 1) {
        records[0].name = m_designName;
    } else {
        // Several designs share one base name and are numbered from 1 in list order, so three
        // records get the numbers 1, 2 and 3 along with the list's group mark.
        const std::string base = BaseName(m_designName);
        for (std::size_t d = 0; d < records.size(); ++d)
            records[d].name = NumberedDesignName(base, static_cast<int>(d) + 1, m_list.GroupMark());
    }
    for (std::size_t d = 0; d < records.size(); ++d)
        m_names->item(static_cast<int>(d))->setText(QString::fromLatin1(records[d].name.c_str()));
}

void CDirectWriteDlg::OnWrite()
{
    MachineUi& ui = CurrentMachineUi();
    // Qt keeps override cursors on a stack, so this call needs its one restore after the loop. A
    // skipped design therefore uses continue; a return would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const SendRecord& record : m_list.Records()) {
        const fs::path target = m_pane->Folder() / PcFileName(record.name);
        std::error_code error;
        // With an error code, exists() answers false instead of throwing when the path cannot be
        // examined. Such a target goes straight to the write, which reports its own failure.
        if (fs::exists(target, error)) {
            // Checked before the question, so that nobody is asked to replace a file that is then
            // refused.
            if (ReadOnly(target)) {
                ui.Message(this,
                    {"The file '" + target.string() + "' is a read-only file.\nThis file cannot be replaced.",
                        "Attention", MachineIcon::Information});
                continue;
            }
            if (ui.Message(this,
                    {target.string() + " already exists.\nDo you want to replace it?", "Save As", MachineIcon::Question,
                        MachineButtons::YesNo})
                != kAnswerYes)
                continue;
        }
        std::string failure;
        // A failed write is told with at most 1024 bytes of its text, and the loop goes on with
        // the next design.
        if (!WriteFileBytes(target, record.image, &failure))
            ui.Message(this, {failure.substr(0, 1024), "Error", MachineIcon::Warning});
    }
    QApplication::restoreOverrideCursor();
    // Called once, after the last file and before the dialog closes. Accepted means that the list
    // was worked through; designs that were skipped or failed do not change the result.
    FlushMediaDrive(m_pane->Folder());
    accept();
}

void CDirectWriteDlg::OnFilesMenu(const QPoint& at)
{
    const int selected = static_cast<int>(m_files->selectedItems().size());
    QMenu menu(this);
    if (selected == 0) {
        // Folders can be made only at depth 0, directly in the machine folder.
        QAction* folder = menu.addAction("Make a Folder", this, [this] { m_files->NewFolder(m_pane->Location()); });
        folder->setEnabled(m_pane->Depth() == 0);
    } else {
        // The row under the pointer is preferred; a click on empty space with a selection present
        // falls back to the first selected row.
        const int row = m_files->row(m_files->itemAt(at) ? m_files->itemAt(at) : m_files->selectedItems().front());
        QAction* rename = menu.addAction("Rename", this, [this, row] { m_files->BeginRename(row); });
        rename->setEnabled(selected == 1);
        menu.addAction("Delete", this, [this] {
            if (CurrentMachineUi().Message(this,
                    {"Are you sure you want to delete the selected file(s)/folder(s)?", "Confirm Deleting",
                        MachineIcon::Question, MachineButtons::YesNo})
                != kAnswerYes)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const CPcFolderLocation location = m_pane->Location();
            // The items are read for their names during the loop, so the folder is shown again
            // only after it. An entry that cannot be deleted is told and the others are still
            // tried.
            for (QListWidgetItem* item : m_files->selectedItems()) {
                std::string failure;
                if (!location.DeleteEntry(item->text().toStdString(), failure))
                    CurrentMachineUi().Message(this, {failure, "Error", MachineIcon::Information});
            }
            QApplication::restoreOverrideCursor();
            m_pane->ShowFolder();
        });
    }
    // An item view reports the menu position in viewport coordinates, hence the mapping from the
    // viewport and not from the list.
    menu.exec(m_files->viewport()->mapToGlobal(at));
}

void CDirectWriteDlg::keyPressEvent(QKeyEvent* event)
{
    // F5 ends here; other keys go on to QDialog, which handles Escape and Enter.
    if (event->key() == Qt::Key_F5) {
        RefreshDrives();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvantia::sewing
