/*
 * Moves stitch designs between a PC folder and the design folder of a removable medium in a dialog
 * with two panes. Clicks tick rows in either list and keep a count for each pane; these counts,
 * the PC location and the depth of the media folder decide which buttons are enabled. OnWrite,
 * OnReceive and OnDelete walk the ticked rows through ForEachTicked, so a design that fails is
 * reported and the next one still gets its turn. Each of them then flushes the medium and brings
 * lists and counts back in step. The drives are read before the PC pane starts, when exec is
 * called.
 */
#include "sewing/media/connect/MediaDialog.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "formats/jef/JefHoops.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/dialogs/pc/TransferPanels.h"
#include "sewing/dialogs/send/SendList.h"
#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/ui/MachineUi.h"
#include "sewing/media/drives/MediaDrives.h"
#include "sewing/media/drives/MediaWatcher.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

constexpr char kAttention[] = "Attention";
constexpr char kSelectedDesigns[] = "Selected Designs :";

// The pattern must hold exactly one %s, since it goes to snprintf as a variable and the name is
// the only argument. A result longer than 799 bytes is cut.
std::string Named(const char* pattern, const std::string& name)
{
    char text[800];
    std::snprintf(text, sizeof text, pattern, name.c_str());
    return text;
}

// Looks at the owner's write bit alone, not at whether this user may write. A status that cannot
// be read gives perms::unknown, which has that bit set, so such a file does not count as
// read-only.
bool ReadOnly(const fs::path& path)
{
    std::error_code error;
    return (fs::status(path, error).permissions() & fs::perms::owner_write) == fs::perms::none;
}

/// Copies a file through a temporary name; the copy may be written to.
bool CopyFile(const fs::path& from, const fs::path& to, std::string& error)
{
    std::string reason;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(from, &reason);
    // No bytes are a failure only when a reason came with them; a file that is really empty is
    // copied as an empty file.
    if (bytes.empty() && !reason.empty()) {
        error = reason;
        return false;
    }
    if (!WriteFileBytes(to, bytes, &reason)) {
        error = reason;
        return false;
    }
    // ReadOnly refuses to replace a file without this bit, so a copy lacking it could not be
    // overwritten by a later transfer. A failure to set it is ignored, because the bytes are
    // already in place.
    std::error_code failure;
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, failure);
    return true;
}

} // namespace

// Builds the controls and connects them, but reads no drive and no folder; exec does that. The
// pane object comes last because it needs the drive list, the file list and the caption to exist.
CMediaDlg::CMediaDlg(const std::string& pcFolder, QWidget* owner) : QDialog(owner), m_pcFolder(pcFolder)
{
    setObjectName("dialog7002");
    setWindowTitle("Write Designs, Read and Erase");
    auto* layout = new QHBoxLayout(this);
    m_pc = new PcBrowserPanel(true, this);
    // The two lists are set up as opposites: the PC side lists EXP but not JEF+ files, the media
    // side JEF+ but not EXP. This matches the transfers, which turn EXP into JEF on writing and
    // JEF+ into JEF on receiving.
    m_pc->List()->listJefPlus = false;
    m_pc->List()->listExp = true;
    layout->addWidget(m_pc, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    m_write = TransferButton("button7111", "Write", QStyle::SP_ArrowRight, this);
    m_receive = TransferButton("button7112", "Receive", QStyle::SP_ArrowLeft, this);
    m_delete = TransferButton("button7113", "Delete", QStyle::SP_TrashIcon, this);
    for (QPushButton* b : {m_write, m_receive, m_delete})
        middle->addWidget(b);
    middle->addStretch();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("button2");
    middle->addWidget(close);
    layout->addLayout(middle);

    auto* right = new QVBoxLayout;
    m_drives = new QListWidget(this);
    m_drives->setObjectName("list7130");
    m_drives->setViewMode(QListView::IconMode);
    m_drives->setMaximumHeight(100);
    right->addWidget(m_drives);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("Folder :"));
    m_caption = new QLabel(this);
    m_caption->setObjectName("text7128");
    bar->addWidget(m_caption, 1);
    auto* open = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), {}, this);
    open->setObjectName("button7123");
    m_mediaUp = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogToParent), {}, this);
    m_mediaUp->setObjectName("button7124");
    auto* view = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), {}, this);
    view->setObjectName("button7125");
    auto* makeFolder = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), {}, this);
    makeFolder->setObjectName("button7132");
    for (QPushButton* b : {open, m_mediaUp, view, makeFolder})
        bar->addWidget(b);
    right->addLayout(bar);
    m_media = new CPcListCtrl(this);
    m_media->setObjectName("list7119");
    m_media->checkBoxes = true;
    m_media->listExp = false;
    m_media->listJefPlus = true;
    m_media->folderDepthLimit = 1;
    m_media->InsertListColumns();
    m_media->setMinimumSize(330, 260);
    m_media->setContextMenuPolicy(Qt::CustomContextMenu);
    right->addWidget(m_media, 1);
    m_mediaCount = new QLabel(this);
    m_mediaCount->setObjectName("text7129");
    right->addWidget(m_mediaCount);
    layout->addLayout(right, 1);

    connect(m_write, &QPushButton::clicked, this, &CMediaDlg::OnWrite);
    connect(m_receive, &QPushButton::clicked, this, &CMediaDlg::OnReceive);
    connect(m_delete, &QPushButton::clicked, this, &CMediaDlg::OnDelete);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Opening needs exactly one highlighted row; ticks play no part here.
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_media->selectedItems().size() == 1)
            OpenMediaFolder(m_media->row(m_media->selectedItems().front()));
    });
    connect(m_media, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { OpenMediaFolder(m_media->row(item)); });
    connect(m_mediaUp, &QPushButton::clicked, this, &CMediaDlg::MediaUp);
    connect(view, &QPushButton::clicked, this, [this] { m_media->ToggleViewStyle(); });
    connect(makeFolder, &QPushButton::clicked, this, [this] {
        // The folder is empty as long as no medium has been opened, and then there is no place to
        // make a new one.
        if (m_mediaPane->Folder().empty())
            return;
        m_media->NewFolder(m_mediaPane->Location());
    });
    // A single click goes through the tick handlers, which keep the counts; a double click on the
    // media list opens a folder instead.
    connect(m_media, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { OnMediaClicked(m_media->row(item)); });
    connect(m_pc->List(), &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { OnPcClicked(m_pc->List()->row(item)); });
    connect(m_media, &QWidget::customContextMenuRequested, this, &CMediaDlg::OnMediaMenu);
    m_mediaPane = std::make_unique<CMediaFolderPane>(this, m_drives, m_media, m_caption, [this] { MediaPaneUpdate(); });
    // Set only once m_mediaPane exists, because PcPaneUpdate ends in UpdateTransferButtons, which
    // reads the pane's folder and depth.
    m_pc->onMoved = [this] { PcPaneUpdate(); };
}

// Fills both panes before the window is shown. Without a medium the user is asked first, and any
// answer but OK returns Rejected without opening the dialog; after OK it opens with an empty media
// side, and the watcher can fill it later.
int CMediaDlg::exec()
{
    // Media that are inserted or removed while the dialog is open show at once, as after F5.
    new MediaWatcher(this, [this] {
        // A change of media that arrives while the dialog is disabled is passed over and not kept
        // for later.
        if (isEnabled())
            RefreshDrives();
    });
    RefreshDrives();
    if (m_drives->count() == 0) {
        if (CurrentMachineUi().Message(parentWidget(),
                {"Is a CompactFlash or USB memory inserted into the PC properly?", "Confirm", MachineIcon::Question,
                    MachineButtons::OkCancel})
            != kAnswerOk)
            return QDialog::Rejected;
        MediaPaneUpdate();
    }
    m_pc->Start(m_pcFolder);
    PcPaneUpdate();
    return QDialog::exec();
}

void CMediaDlg::RefreshDrives()
{
    m_mediaPane->Refresh();
}

// Derives every button state and both count texts from the current counts and locations, so it has
// to run after each change to any of them.
void CMediaDlg::UpdateTransferButtons()
{
    const bool pcValid = m_pc->Location().DisplayName() != CPcFolderLocation::kComputerName;
    // Depth 0 is the machine folder itself, which holds the design folders. Writing therefore
    // needs an opened folder below it: with 3 ticks at depth 0 Write stays disabled, and at depth
    // 1 it is enabled.
    m_write->setEnabled(m_pcTicked > 0 && !m_mediaPane->Folder().empty() && m_mediaPane->Depth() != 0);
    // The top level that lists the computer's drives is not a folder, so nothing can be received
    // while the PC pane shows it.
    m_receive->setEnabled(m_mediaTicked > 0 && pcValid);
    m_delete->setEnabled(m_mediaTicked > 0);
    m_pc->ShowCount(m_pcTicked);
    m_mediaCount->setText(QString("%1%2").arg(kSelectedDesigns).arg(m_mediaTicked));
    m_mediaUp->setEnabled(m_mediaPane->Depth() != 0);
}

// Sets the count to 0 without touching the rows, so it belongs after the PC list was filled anew
// or its ticks were taken away.
void CMediaDlg::PcPaneUpdate()
{
    m_pcTicked = 0;
    UpdateTransferButtons();
}

// As on the PC side, only the count is reset here, so no media row may still be ticked when this
// is called.
void CMediaDlg::MediaPaneUpdate()
{
    m_mediaTicked = 0;
    m_media->SortItems(0, 0);
    UpdateTransferButtons();
}

void CMediaDlg::OnPcClicked(int row)
{
    // ToggleCheck is given no row, so the clicked one is made current first.
    m_pc->List()->setCurrentRow(row);
    const int toggled = m_pc->List()->ToggleCheck();
    // 0 means that no tick changed, and the count must then stay as it is. 1 means the row is now
    // ticked and adds one; any other value takes one away.
    if (toggled == 0)
        return;
    m_pcTicked += toggled == 1 ? 1 : -1;
    UpdateTransferButtons();
}

void CMediaDlg::OnMediaClicked(int row)
{
    m_media->setCurrentRow(row);
    const int toggled = m_media->ToggleCheck();
    if (toggled == 0)
        return;
    m_mediaTicked += toggled == 1 ? 1 : -1;
    UpdateTransferButtons();
}

void CMediaDlg::OpenMediaFolder(int row)
{
    m_mediaPane->OpenFolder(row);
}

void CMediaDlg::MediaUp()
{
    m_mediaPane->GoUp();
}

// The counter is taken by reference and falls with each row, which also ends the loop early: with
// ticks in rows 1 and 4 it goes from 2 to 0, and no row after 4 is looked at. The step must not
// add, remove or reorder rows, because the loop goes on by row number.
template <typename Step> void CMediaDlg::ForEachTicked(CPcListCtrl* list, int& ticked, Step step)
{
    for (int row = 0; row < list->count() && ticked > 0; ++row) {
        if (!list->IsTicked(row))
            continue;
        // Tick and count change before the step runs, so the row ends up unticked even when its
        // transfer fails or is declined.
        list->SetTicked(row, false);
        --ticked;
        step(row, list->TextOf(row));
    }
}

// Checks each ticked PC design against the hoop, the stitch limit and the colour limit before
// anything reaches the medium. Inside the step a return gives up the current design only; the loop
// goes on with the next.
void CMediaDlg::OnWrite()
{
    if (m_pcTicked < 1)
        return;
    MachineUi& ui = CurrentMachineUi();
    const CJefMachine machine(CJefMachine::kSewingMachine);
    const fs::path pcFolder = m_pc->Location().Path();
    int stored = 0;
    bool vanished = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ForEachTicked(m_pc->List(), m_pcTicked, [&](int, const std::string& name) {
        const fs::path source = pcFolder / name;
        std::error_code error;
        if (!fs::exists(source, error)) {
            ui.Message(this, {Named("The file '%s' is not found.", name), kAttention, MachineIcon::Warning});
            // The list refresh is put off until after the loop, since filling the PC list now
            // would change the rows being walked.
            vanished = true;
            return;
        }
        const std::string extension = GetExtensionLower(name.c_str());
        std::string targetName = name;
        CJefDocument design;
        bool fits = false;
        // DST and EXP files are converted to a JEF image in memory, so that the checks below can
        // treat all formats alike.
        if (extension == "dst" || extension == "exp") {
            const std::vector<std::uint8_t> image
                = extension == "dst" ? ConvertDstFileToJef(source) : ConvertExpFileToJef(source);
            if (image.empty() || !design.LoadWithEnhancement(image.data(), static_cast<int>(image.size()))) {
                ui.Message(this,
                    {Named(extension == "exp" ? "The file'%s' cannot be read." : "The file '%s' cannot be read.", name),
                        kAttention, MachineIcon::Warning});
                return;
            }
            // A converted design has its hoop chosen here, while a JEF file read from disk is
            // tested against one fixed hoop further down.
            fits = machine.ChooseHoop(design);
            // The last three letters are exchanged and the dot is kept: "rose.exp" has 8
            // characters, the first 5 are "rose.", and the result is "rose.jef".
            if (extension == "exp")
                targetName = name.substr(0, name.size() - 3) + "jef";
        } else {
            if (!design.LoadFromFile(source)) {
                ui.Message(this, {Named("The file '%s' cannot be read.", name), kAttention, MachineIcon::Warning});
                return;
            }
            fits = machine.DesignFitsHoop(design, Jef::kHoop240x200);
        }
        if (!fits) {
            ui.Message(this,
                {Named("The file '%s' exceeds the hoop size limit.", name), kAttention, MachineIcon::Information});
            return;
        }
        char limit[900];
        // Zero stitch units are refused as well as too many; a count equal to kMaxSendUnits still
        // passes. The colour check below has the same bounds.
        if (design.StitchUnits() < 1 || design.StitchUnits() > kMaxSendUnits) {
            std::snprintf(limit, sizeof limit,
                "The file '%s' cannot be written.\nStitch count exceeds the maximum limit of %d stitches.",
                name.c_str(), kMaxSendUnits);
            ui.Message(this, {limit, kAttention, MachineIcon::Information});
            return;
        }
        if (design.Colors() < 1 || design.Colors() > kMaxSendColours) {
            std::snprintf(limit, sizeof limit,
                "The file '%s' cannot be written.\nLayer count exceeds the maximum limit of %d layers.", name.c_str(),
                kMaxSendColours);
            ui.Message(this, {limit, kAttention, MachineIcon::Information});
            return;
        }
        const fs::path target = m_mediaPane->Folder() / targetName;
        // The clash is looked for under the target name, so writing "rose.exp" asks about a
        // "rose.jef" already on the medium.
        if (fs::exists(target, error)) {
            if (ReadOnly(target)) {
                ui.Message(this,
                    {"The file '" + target.string() + "' is a read-only file.\nThis file cannot be replaced.",
                        kAttention, MachineIcon::Information});
                return;
            }
            if (ui.Message(this,
                    {target.string() + " already exists.\nDo you want to replace it?", "Confirm File Replace",
                        MachineIcon::Question, MachineButtons::YesNo})
                != kAnswerYes)
                return;
        }
        // A DST file is copied byte for byte, and its converted design served only for the checks.
        // All other designs are saved from the loaded document, which is how an EXP file becomes a
        // JEF file.
        if (GetExtensionLower(targetName.c_str()) == "dst") {
            std::string failure;
            if (!CopyFile(source, target, failure)) {
                ui.Message(this, {failure, "Error", MachineIcon::Warning});
                return;
            }
        } else if (!design.SaveFile(target)) {
            ui.Message(this, {Named("The file '%s' cannot be written.", name), kAttention, MachineIcon::Warning});
            return;
        }
        ++stored;
    });
    QApplication::restoreOverrideCursor();
    // Runs after the whole batch, so the medium is flushed once and not for every file.
    FlushMediaDrive(m_mediaPane->Folder());
    if (vanished)
        m_pc->Refresh();
    PcPaneUpdate();
    // The media list is shown anew only when something was stored; otherwise its rows, ticks and
    // count are left as they were.
    if (stored > 0) {
        m_mediaPane->ShowFolder();
        MediaPaneUpdate();
    }
}

// Brings the ticked media designs into the current PC folder. Only JEF+ files are loaded and saved
// again; the others are copied unchanged, without the hoop and limit checks that OnWrite makes.
void CMediaDlg::OnReceive()
{
    if (m_mediaTicked < 1)
        return;
    MachineUi& ui = CurrentMachineUi();
    const fs::path pcFolder = m_pc->Location().Path();
    int received = 0;
    bool vanished = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ForEachTicked(m_media, m_mediaTicked, [&](int, const std::string& name) {
        const fs::path source = m_mediaPane->Folder() / name;
        std::error_code error;
        if (!fs::exists(source, error)) {
            ui.Message(this, {Named("The file '%s' is not found.", name), kAttention, MachineIcon::Warning});
            vanished = true;
            return;
        }
        const bool jefPlus = GetExtensionLower(name.c_str()) == "jef+";
        // Dropping the final plus sign gives the PC name: "rose.jef+" becomes "rose.jef". The
        // check for an existing file uses this new name.
        const fs::path target = pcFolder / (jefPlus ? name.substr(0, name.size() - 1) : name);
        if (fs::exists(target, error)) {
            if (ReadOnly(target)) {
                ui.Message(this,
                    {"The file '" + target.string() + "' is a read-only file.\nThis file cannot be replaced.",
                        kAttention, MachineIcon::Information});
                return;
            }
            if (ui.Message(this,
                    {target.string() + " already exists.\nDo you want to replace it?", "Confirm File Replace",
                        MachineIcon::Question, MachineButtons::YesNo})
                != kAnswerYes)
                return;
        }
        if (jefPlus) {
            CJefDocument design;
            if (!design.LoadFromFile(source)) {
                ui.Message(this, {Named("The file '%s' cannot be read.", name), kAttention, MachineIcon::Warning});
                return;
            }
            if (!design.SaveFile(target)) {
                ui.Message(this, {Named("The file '%s' cannot be written.", name), kAttention, MachineIcon::Warning});
                return;
            }
        } else {
            std::string failure;
            if (!CopyFile(source, target, failure)) {
                ui.Message(this, {failure, "Error", MachineIcon::Warning});
                return;
            }
        }
        ++received;
    });
    QApplication::restoreOverrideCursor();
    FlushMediaDrive(m_mediaPane->Folder());
    // PcPaneUpdate clears the PC count, so it goes together with the refresh and is left out when
    // no file arrived.
    if (received > 0) {
        m_pc->Refresh();
        PcPaneUpdate();
    }
    if (vanished)
        m_mediaPane->ShowFolder();
    // Needed even when nothing was received, because ForEachTicked has already taken the ticks
    // away and the buttons must follow.
    MediaPaneUpdate();
}

// Asks once for the whole batch, before any tick is removed, so declining leaves the selection
// intact. An entry that cannot be deleted is reported and the rest are still tried.
void CMediaDlg::OnDelete()
{
    if (m_mediaTicked < 1)
        return;
    if (CurrentMachineUi().Message(this,
            {"Are you sure you want to delete the selected file(s)/folder(s)?", "Confirm Deleting",
                MachineIcon::Question, MachineButtons::YesNo})
        != kAnswerYes)
        return;
    // One location object, fixed before the loop, serves all deletions.
    CPcFolderLocation location = m_mediaPane->Location();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ForEachTicked(m_media, m_mediaTicked, [&](int, const std::string& name) {
        std::string failure;
        if (!location.DeleteEntry(name, failure))
            CurrentMachineUi().Message(this, {failure, "Error", MachineIcon::Information});
    });
    QApplication::restoreOverrideCursor();
    FlushMediaDrive(m_mediaPane->Folder());
    m_mediaPane->ShowFolder();
    MediaPaneUpdate();
}

// Offers a new folder when no row is highlighted, and otherwise renaming and deleting. These act
// on highlighted rows, whereas the Delete button acts on ticked ones; only the two check entries
// change ticks.
void CMediaDlg::OnMediaMenu(const QPoint& at)
{
    const int selected = static_cast<int>(m_media->selectedItems().size());
    QMenu menu(this);
    CPcFolderLocation location = m_mediaPane->Location();
    if (selected == 0) {
        QAction* folder = menu.addAction("Make a Folder", this, [this, location] { m_media->NewFolder(location); });
        // A new folder may be made only directly in the machine folder, which keeps the design
        // folders one level deep.
        folder->setEnabled(m_mediaPane->Depth() == 0 && !m_mediaPane->Folder().empty());
    } else {
        // The row under the pointer is preferred; a click on empty space falls back to the first
        // highlighted row.
        const int row = m_media->row(m_media->itemAt(at) ? m_media->itemAt(at) : m_media->selectedItems().front());
        QAction* rename = menu.addAction("Rename", this, [this, row] { m_media->BeginRename(row); });
        rename->setEnabled(selected == 1);
        menu.addAction("Delete", this, [this, location] {
            if (CurrentMachineUi().Message(this,
                    {"Are you sure you want to delete the selected file(s)/folder(s)?", "Confirm Deleting",
                        MachineIcon::Question, MachineButtons::YesNo})
                != kAnswerYes)
                return;
            for (QListWidgetItem* item : m_media->selectedItems()) {
                std::string failure;
                if (!location.DeleteEntry(item->text().toStdString(), failure))
                    CurrentMachineUi().Message(this, {failure, "Error", MachineIcon::Information});
            }
            m_mediaPane->ShowFolder();
            MediaPaneUpdate();
        });
    }
    menu.addSeparator();
    const auto checkAll = [this](int mode) {
        const int result = m_media->CheckAllDesigns(mode, nullptr);
        // A negative result leaves the count alone; any other is the new number of ticked rows and
        // replaces it.
        if (result >= 0) {
            m_mediaTicked = result;
            UpdateTransferButtons();
        }
    };
    menu.addAction("Check all", this, [checkAll] { checkAll(1); });
    menu.addAction("Uncheck all", this, [checkAll] { checkAll(0); });
    menu.exec(m_media->viewport()->mapToGlobal(at));
}

// F5 is used up here; all other keys go on to QDialog, which closes the dialog on Escape.
void CMediaDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        RefreshDrives();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvantia::sewing
