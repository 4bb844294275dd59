#pragma once

#include "sewing/link/protocol/CancelEvent.h"
#include "sewing/link/transfer/TransferJob.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvantia::sewing {

/// The progress dialogs of the transfers: "Send Designs" (9000), "Receive Designs" (9001), "Delete Designs" (9002)
/// and "Receive Folder List" (9003). A worker thread runs the transfer while the dialog shows its file and
/// progress; Cancel stops it before its next file, and closing waits for it.
class TransferDialog final : public QDialog, private TransferView {
public:
    TransferDialog(TransferKind kind, std::vector<TransferFile> files, int memory, std::string folder, QWidget* owner);
    ~TransferDialog() override;

    /// Waits for the worker and answers the files it completed.
    int FilesDone();
    /// The listing of a folder-list transfer that ended well.
    const std::vector<std::uint8_t>& Listing() const { return m_job.Listing(); }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartWorker();
    void Finish(int status);
    bool IsCurrent() const;
    /// Runs a change of the controls on the dialog's thread while this is the current progress dialog.
    template <typename Change> void OnDialog(Change change);

    void ShowState(const std::string& text) override;
    void ShowFileName(const std::string& name) override;
    void ShowCounter(int done, int count) override;
    void SetProgress(int position) override;
    int ShowMessage(const MachineMessage& message) override;

    TransferKind m_kind;
    int m_count;
    CancelEvent m_cancel;
    TransferJob m_job;
    std::thread m_worker;
    std::atomic<bool> m_closing{false};
    bool m_started = false;
    QLabel* m_state = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_counter = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

/// Runs a transfer under its dialog over the owner, or at once on this thread where no window can be shown.
/// Answers the files done; a folder list comes back in listing.
int RunTransfer(TransferKind kind, std::vector<TransferFile> files, int memory, const std::string& folder,
    QWidget* owner, std::vector<std::uint8_t>* listing = nullptr, int* status = nullptr);

/// The rename dialog (9004): a new name for a file or folder of the machine, checked against the names of its
/// current folder and sent to the machine. Answers the new name, or empty when nothing was renamed.
std::string RunRenameDialog(int memory, const std::string& oldName, int slot, QWidget* owner);

} // namespace corvantia::sewing
