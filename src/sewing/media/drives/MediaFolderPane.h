#pragma once

#include "sewing/dialogs/pc/PcFolderLocation.h"

#include <QMetaObject>

#include <filesystem>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QWidget;

namespace corvantia::sewing {

class CPcListCtrl;

/// The removable-media side of the media dialogs: the drives that can be written, as a row of pictures, and the
/// machine folder "EMB" of the chosen one with its design folders, shown in a design list and named in a caption
/// while one is open. The dialog is told after every change of drive or folder, to bring its buttons up to date.
class CMediaFolderPane {
public:
    CMediaFolderPane(
        QWidget* dialog, QListWidget* drives, CPcListCtrl* files, QLabel* caption, std::function<void()> changed);
    ~CMediaFolderPane();
    CMediaFolderPane(const CMediaFolderPane&) = delete;
    CMediaFolderPane& operator=(const CMediaFolderPane&) = delete;

    /// Lists the drives again and opens the one chosen before when it is still there, else the first.
    void Refresh();
    /// Opens the machine folder of the drive in the row; a folder that cannot be made is told and leaves the folder
    /// open before.
    void ChooseDrive(int row);
    /// Shows the open folder's entries again.
    void ShowFolder();
    /// Opens the design folder in the row of the design list; nothing for a design.
    void OpenFolder(int row);
    /// Goes back from a design folder to the machine folder.
    void GoUp();

    /// The open folder as the design list's location.
    CPcFolderLocation Location() const;
    const std::filesystem::path& Folder() const { return m_folder; }
    /// 0 in the machine folder, 1 in one of its design folders.
    int Depth() const { return m_depth; }

private:
    /// Keeps the chosen drive selected when a click leaves the row of drives without one.
    void OnSelectionChanged();

    QWidget* m_dialog;
    QListWidget* m_drives;
    CPcListCtrl* m_files;
    QLabel* m_caption;
    std::function<void()> m_changed;
    QMetaObject::Connection m_selection;
    std::vector<PcDrive> m_driveTable;
    int m_currentDrive = -1;
    std::filesystem::path m_folder;
    int m_depth = 0;
};

} // namespace corvantia::sewing
