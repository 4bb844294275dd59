#pragma once

#include "document/IconUpdate.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace corvantia {

/// "Design Status Properties & Icon Update": walks a folder tree, counts per format the design files whose shadow
/// file is missing or older than the design, and refreshes them one by one. A run happens on the interface thread
/// and keeps the window alive; Close during a run stops it after the file in hand and then closes the window.
class COruShadowDlg : public QDialog, public IconUpdateListener {
    Q_OBJECT
public:
    /// Asks for a folder, starting from the one given: the chosen folder, an empty text when the user cancelled,
    /// or nothing when the chosen item is no folder of the file system.
    using FolderChooser = std::function<std::optional<std::string>(const std::string& start)>;

    /// The folder field starts at the given folder (a "/" appended). Without a chooser the desktop's folder picker
    /// asks; without a writer each file is read into a document of its own.
    explicit COruShadowDlg(const std::string& initialFolder, QWidget* parent = nullptr, FolderChooser chooser = {},
        CIconUpdate::IconWriter writer = RefreshIconData);

    /// The folder the dialog starts in: the program's command-line text when it has one, else the home folder.
    static std::string InitialFolder(const std::string& commandLineText);

    void ShowFolder(const std::string& folder) override;
    void ShowCount(int format, int count) override;
    void ShowStatus(const std::string& text) override;
    void SetProgressRange(int low, int high) override;
    void SetProgress(int position) override;
    bool StopRequested() override;
    void Warn(const std::string& text) override;

    void OnBegin();
    void BrowseFolder();
    bool IsRunning() const { return m_running; }

    QLineEdit& FolderEdit() const { return *m_folderEdit; }
    QPushButton& BeginButton() const { return *m_begin; }
    QPushButton& CloseButton() const { return *m_close; }
    QLabel& CountLabel(int format) const { return *m_counts[static_cast<std::size_t>(format)]; }
    QLabel& PassFolderLine() const { return *m_passFolder; }
    QLabel& StatusLine() const { return *m_status; }
    QProgressBar& ProgressBar() const { return *m_progress; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildCounts();
    void EnableInputs(bool enable);

    FolderChooser m_chooser;
    CIconUpdate::IconWriter m_writer;
    bool m_running = false;
    bool m_stop = false;
    bool m_closeAfterRun = false;

    QLineEdit* m_folderEdit = nullptr;
    QPushButton* m_browse = nullptr;
    std::array<QLabel*, kIconFormatCount> m_counts{};
    QLabel* m_passFolder = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_begin = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace corvantia
