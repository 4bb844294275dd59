#pragma once

#include "sewing/dialogs/send/SendList.h"
#include "sewing/media/drives/MediaDrives.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvantia::sewing {

class CPcListCtrl;

/// Dialog 7001 "Write a Design": writes the designs of its list into a design folder below "EMB" on a removable
/// medium.
class CDirectWriteDlg final : public QDialog {
public:
    CDirectWriteDlg(SendList list, const std::string& designName, QWidget* owner);

    int exec() override;

    /// The design folders of the chosen medium, and the designs to write.
    CPcListCtrl* MediaFiles() const { return m_files; }
    QListWidget* Drives() const { return m_drives; }
    const SendList& List() const { return m_list; }
    int Depth() const { return m_depth; }
    const std::filesystem::path& Folder() const { return m_folder; }

    void OpenFolder(int row);
    void GoUp();
    void OnWrite();
    void RefreshDrives();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnDriveChosen(int row);
    void ShowFolder();
    void UpdateButtons();
    void OnName();
    void OnFilesMenu(const QPoint& at);

    SendList m_list;
    std::string m_designName;
    std::vector<PcDrive> m_driveTable;
    int m_currentDrive = -1;
    std::filesystem::path m_folder;
    int m_depth = 0;
    QListWidget* m_names;
    QListWidget* m_drives;
    CPcListCtrl* m_files;
    QLabel* m_caption;
    QPushButton* m_write;
    QPushButton* m_up;
};

} // namespace corvantia::sewing
