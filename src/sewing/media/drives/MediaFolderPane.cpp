/*
 * Keeps the media side of the dialog in step: the drive list, the current folder with its depth,
 * the file list and the caption. Refresh reads the drives and selects one, ChooseDrive opens its
 * machine folder at depth 0, and OpenFolder and GoUp move from there. Folder and depth change
 * before ShowFolder, which reads both through Location, and the changed callback comes last so
 * that the dialog sees the finished state.
 */
#include "sewing/media/drives/MediaFolderPane.h"

#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/link/ui/MachineUi.h"
#include "sewing/media/drives/MediaDrives.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

namespace corvantia::sewing {

namespace {

constexpr int kDrivePictureSize = 32;

} // namespace

CMediaFolderPane::CMediaFolderPane(
    QWidget* dialog, QListWidget* drives, CPcListCtrl* files, QLabel* caption, std::function<void()> changed)
    : m_dialog(dialog), m_drives(drives), m_files(files), m_caption(caption), m_changed(std::move(changed))
{
    m_selection
        = QObject::connect(m_drives, &QListWidget::itemSelectionChanged, m_dialog, [this] { OnSelectionChanged(); });
}

CMediaFolderPane::~CMediaFolderPane()
{
    // The lists outlive the pane inside their dialog.
    QObject::disconnect(m_selection);
}

void CMediaFolderPane::OnSelectionChanged()
{
    const QList<QListWidgetItem*> selected = m_drives->selectedItems();
    // When the selection is lost, the current drive is selected again. That brings the handler
    // back here, where ChooseDrive returns at once because the row has not changed.
    if (selected.size() == 1)
        ChooseDrive(m_drives->row(selected.front()));
    else if (m_currentDrive >= 0 && m_currentDrive < m_drives->count())
        m_drives->item(m_currentDrive)->setSelected(true);
}

// Finds the earlier drive again by its text, as its row may have moved; if it is gone, row 0 is
// taken. A folder that was open is left for the machine folder.
void CMediaFolderPane::Refresh()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string remembered = m_currentDrive >= 0 && m_currentDrive < m_drives->count()
        ? m_drives->item(m_currentDrive)->text().toStdString()
        : std::string();
    // Without this reset ChooseDrive would take an unchanged row number for the same drive and do
    // nothing.
    m_currentDrive = -1;
    {
        // Keeps clear from calling OnSelectionChanged while the list and m_driveTable do not
        // match.
        const QSignalBlocker quiet(m_drives);
        m_drives->clear();
        m_driveTable = MediaDrives();
        for (const PcDrive& drive : m_driveTable)
            m_drives->addItem(new QListWidgetItem(QIcon(FixedPicturePixmap(kPictureRemovable, kDrivePictureSize)),
                QString::fromStdString(MediaDriveText(drive))));
    }
    QApplication::restoreOverrideCursor();
    if (m_drives->count() == 0) {
        m_files->clear();
        m_folder.clear();
        m_depth = 0;
        m_caption->clear();
        m_changed();
        return;
    }
    int row = 0;
    for (int r = 0; r < m_drives->count(); ++r)
        if (m_drives->item(r)->text().toStdString() == remembered)
            row = r;
    m_drives->item(row)->setSelected(true);
    // Covers the case where selecting the row did not already lead to ChooseDrive.
    if (m_currentDrive != row)
        ChooseDrive(row);
}

void CMediaFolderPane::ChooseDrive(int row)
{
    if (row == m_currentDrive || row < 0 || row >= static_cast<int>(m_driveTable.size()))
        return;
    m_currentDrive = row;
    std::string error;
    const std::optional<std::filesystem::path> root
        = PrepareMachineFolder(m_driveTable[static_cast<std::size_t>(row)], error);
    if (!root) {
        CurrentMachineUi().Message(m_dialog, {error, "Error", MachineIcon::Information});
        m_changed();
        return;
    }
    m_folder = *root;
    m_depth = 0;
    ShowFolder();
    m_caption->clear();
    m_changed();
}

CPcFolderLocation CMediaFolderPane::Location() const
{
    CPcFolderLocation location("", "", m_driveTable);
    location.Set(m_folder, m_folder.filename().string(), m_depth, CPcFolderLocation::kDrive);
    return location;
}

void CMediaFolderPane::ShowFolder()
{
    CPcFolderLocation location = Location();
    m_files->ShowLocation(location);
}

void CMediaFolderPane::OpenFolder(int row)
{
    if (row < 0 || m_files->ImageOf(row) > kPictureJefPlus)
        return;
    const std::string name = m_files->TextOf(row);
    ++m_depth;
    m_folder /= name;
    ShowFolder();
    m_caption->setText(QString::fromStdString(name));
    m_changed();
}

void CMediaFolderPane::GoUp()
{
    // Stopping at depth 0 keeps the pane from climbing above the machine folder: from "EMB/Embf"
    // at depth 1 it goes to "EMB" at depth 0 and no further.
    if (m_depth == 0 || m_folder.empty())
        return;
    m_folder = m_folder.parent_path();
    --m_depth;
    ShowFolder();
    m_caption->clear();
    m_changed();
}

} // namespace corvantia::sewing
