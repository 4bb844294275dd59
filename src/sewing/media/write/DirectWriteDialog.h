#pragma once

#include "sewing/dialogs/send/SendList.h"
#include "sewing/media/drives/MediaFolderPane.h"

#include <QDialog>

#include <memory>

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
    int Depth() const { return m_pane->Depth(); }
    const std::filesystem::path& Folder() const { return m_pane->Folder(); }

    void OpenFolder(int row);
    void GoUp();
    void OnWrite();
    void RefreshDrives();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateButtons();
    void OnName();
    void OnFilesMenu(const QPoint& at);

    SendList m_list;
    std::string m_designName;
    QListWidget* m_names;
    QListWidget* m_drives;
    CPcListCtrl* m_files;
    QLabel* m_caption;
    QPushButton* m_write;
    QPushButton* m_up;
    std::unique_ptr<CMediaFolderPane> m_pane;
};

} // namespace corvantia::sewing
