/*
 * Runs a machine transfer on a worker thread under a modal dialog, or in the calling thread with a
 * silent view when there is no QApplication. TransferJob does the work and calls back through
 * TransferView; the dialog queues its widget updates to its own thread, since widgets may be
 * touched only there. The current-dialog pointer, m_closing and the cancel event link the two
 * threads: cancelling clears the pointer and signals the event, and the worker is joined later, in
 * FilesDone or the destructor. Job results may be read only after that join.
 */
#include "sewing/link/ui/TransferDialog.h"

#include "sewing/link/protocol/CommunicationErrors.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachinePort.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <future>

namespace corvantia::sewing {

namespace {

/// The dialog whose controls a worker may change; cleared when that dialog is cancelled.
std::atomic<const TransferDialog*> g_currentProgressDialog{nullptr};

constexpr int kStepsPerFile = 10;

const char* TitleOf(TransferKind kind)
{
    switch (kind) {
    case TransferKind::SendImages:
    case TransferKind::SendFiles:
        return "Send Designs";
    case TransferKind::Receive:
        return "Receive Designs";
    case TransferKind::Delete:
        return "Delete Designs";
    default:
        return "Receive Folder List";
    }
}

const char* ObjectNameOf(TransferKind kind)
{
    switch (kind) {
    case TransferKind::SendImages:
    case TransferKind::SendFiles:
        return "dialog9000";
    case TransferKind::Receive:
        return "dialog9001";
    case TransferKind::Delete:
        return "dialog9002";
    default:
        return "dialog9003";
    }
}

// The label has no parent here; the layout, already set on the dialog, gives it one.
QLabel* AddLabel(QVBoxLayout* layout, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    layout->addWidget(label);
    return label;
}

/// The view of a transfer that runs without a window: it shows nothing, and failures reach the user interface
/// without an owner.
class SilentView final : public TransferView {
public:
    void ShowState(const std::string&) override { }
    void ShowFileName(const std::string&) override { }
    void ShowCounter(int, int) override { }
    void SetProgress(int) override { }
    // Without a window the Qt interface shows nothing and answers kAnswerOk; an installed one
    // still receives the message.
    int ShowMessage(const MachineMessage& message) override { return CurrentMachineUi().Message(nullptr, message); }
};

} // namespace

// The files are counted before they are moved into m_job, which holds only while m_count is
// declared ahead of m_job, as members are initialized in declaration order. The job keeps
// references to m_cancel and to this dialog, so its worker must end before either is destroyed.
TransferDialog::TransferDialog(
    TransferKind kind, std::vector<TransferFile> files, int memory, std::string folder, QWidget* owner)
    : QDialog(owner), m_kind(kind), m_count(static_cast<int>(files.size())),
      m_job(kind, std::move(files), memory, std::move(folder), m_cancel, *this)
{
    g_currentProgressDialog.store(nullptr);
    setObjectName(ObjectNameOf(kind));
    setWindowTitle(TitleOf(kind));
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    // A folder list has no state, file name, counter or progress widget, so later code tests those
    // pointers before use.
    if (kind == TransferKind::FolderList) {
        AddLabel(layout, "textReceiving", "Receiving Folder lists.");
        AddLabel(layout, "textWait", "Please wait . . .");
    } else {
        const bool send = kind == TransferKind::SendImages || kind == TransferKind::SendFiles;
        if (kind == TransferKind::Delete) {
            m_state = AddLabel(layout, "text9025", "Ready to delete designs.\nClick [Delete] button.");
            m_fileName = AddLabel(layout, "text9016");
        } else {
            m_state = AddLabel(layout, send ? "text9011" : "text9013");
            m_fileName = AddLabel(layout, send ? "text9027" : "text9028");
        }
        if (send)
            m_counter = AddLabel(layout, "text9026");
        m_progress = new QProgressBar;
        m_progress->setObjectName(send          ? "progress9010"
                : kind == TransferKind::Receive ? "progress9012"
                                                : "progress9014");
        m_progress->setTextVisible(false);
        layout->addWidget(m_progress);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (kind == TransferKind::Delete) {
        m_delete = new QPushButton("Delete");
        m_delete->setObjectName("button9015");
        buttons->addWidget(m_delete);
        connect(m_delete, &QPushButton::clicked, this, [this] { StartWorker(); });
    }
    m_cancelButton = new QPushButton(kind == TransferKind::FolderList ? "CANCEL" : "Cancel");
    m_cancelButton->setObjectName("cancel");
    buttons->addWidget(m_cancelButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &TransferDialog::reject);
    layout->addLayout(buttons);
}

TransferDialog::~TransferDialog()
{
    // Destroying a joinable std::thread would terminate the program. m_closing is set before the
    // join so that a worker waiting in ShowMessage gives up instead of waiting for this blocked
    // thread.
    if (m_worker.joinable()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_closing.store(true);
        m_cancel.Signal();
        m_worker.join();
        QApplication::restoreOverrideCursor();
    }
    if (g_currentProgressDialog.load() == this)
        g_currentProgressDialog.store(nullptr);
}

int TransferDialog::FilesDone()
{
    // After a cancel, exec returns while the worker may still be running. Joining first makes the
    // count final and lets Listing be read without a race.
    if (m_worker.joinable()) {
        m_closing.store(true);
        m_cancel.Signal();
        m_worker.join();
    }
    return m_job.FilesDone();
}

void TransferDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A delete waits for its button. The start is queued so that the show event finishes before
    // StartWorker blocks on the probe.
    if (!m_started && m_kind != TransferKind::Delete)
        QMetaObject::invokeMethod(
            this, [this] { StartWorker(); }, Qt::QueuedConnection);
}

void TransferDialog::StartWorker()
{
    if (m_started)
        return;
    m_started = true;
    m_cancelButton->setEnabled(false);
    {
        // A machine that cannot be reached ends the dialog before any worker starts.
        MachinePort probe;
        const int status = probe.Open();
        probe.Close();
        if (status != kStatusOk) {
            // m_started stays set, so a delete cannot be tried again in this dialog.
            ShowCommunicationError(this, status, TransferJob::Caption(m_kind), kDetailNone);
            m_cancelButton->setEnabled(true);
            QMetaObject::invokeMethod(
                this, [this] { reject(); }, Qt::QueuedConnection);
            return;
        }
    }
    m_cancel.TestAndReset();
    if (m_progress) {
        // Sending or receiving three files gives a range of 0 to 30, deleting three gives 0 to 3.
        m_progress->setRange(0, m_kind == TransferKind::Delete ? m_count : m_count * kStepsPerFile);
        m_progress->setValue(0);
    }
    if (m_kind == TransferKind::Delete) {
        m_delete->setEnabled(false);
        m_state->setText("Wait a minute. Now deleting.");
    } else if (m_state) {
        m_state->setText("Just a moment, please.");
    }
    if (m_fileName)
        m_fileName->clear();
    if (m_counter)
        m_counter->setText(QString("%1/%2").arg(0).arg(m_count));
    // Published before the thread starts, or the job's first updates could be dropped.
    g_currentProgressDialog.store(this);
    m_worker = std::thread([this] {
        QMetaObject::invokeMethod(
            this, [this] { m_cancelButton->setEnabled(true); }, Qt::QueuedConnection);
        const int status = m_job.Run();
        QMetaObject::invokeMethod(
            this, [this, status] { Finish(status); }, Qt::QueuedConnection);
    });
}

void TransferDialog::Finish(int status)
{
    // A cancel may already have hidden the dialog; its outcome then stands.
    if (m_closing.load() || !isVisible())
        return;
    if (status == kStatusOk)
        accept();
    else
        reject();
}

void TransferDialog::reject()
{
    // This only asks the worker to stop; waiting for it is left to FilesDone, so the dialog closes
    // at once.
    if (m_worker.joinable())
        m_cancel.Signal();
    if (g_currentProgressDialog.load() == this)
        g_currentProgressDialog.store(nullptr);
    QDialog::reject();
}

bool TransferDialog::IsCurrent() const
{
    return g_currentProgressDialog.load() == this && !m_closing.load();
}

// The test runs on the worker to save a useless post, and again on the dialog's thread because a
// cancel may come between the two. The change runs after the caller has returned, so callers
// capture strings by value.
template <typename Change> void TransferDialog::OnDialog(Change change)
{
    if (IsCurrent())
        QMetaObject::invokeMethod(
            this,
            [this, change] {
                if (IsCurrent())
                    change();
            },
            Qt::QueuedConnection);
}

void TransferDialog::ShowState(const std::string& text)
{
    OnDialog([this, text] {
        if (m_state)
            m_state->setText(QString::fromLatin1(text.c_str()));
    });
}

void TransferDialog::ShowFileName(const std::string& name)
{
    OnDialog([this, name] {
        if (m_fileName)
            m_fileName->setText(QString::fromLatin1(name.c_str()));
    });
}

void TransferDialog::ShowCounter(int done, int count)
{
    OnDialog([this, done, count] {
        if (m_counter)
            m_counter->setText(QString("%1/%2").arg(done).arg(count));
    });
}

void TransferDialog::SetProgress(int position)
{
    OnDialog([this, position] {
        if (m_progress)
            m_progress->setValue(position);
    });
}

int TransferDialog::ShowMessage(const MachineMessage& message)
{
    // A dialog that is no longer current cannot own a box, so the message goes out without a
    // window.
    if (!IsCurrent())
        return CurrentMachineUi().Message(nullptr, message);
    // The box belongs to the dialog's thread; the worker waits for the answer unless the dialog goes first.
    auto answer = std::make_shared<std::promise<int>>();
    // The shared promise lives until both the worker and the queued call let go of it, so either
    // may finish first.
    std::future<int> future = answer->get_future();
    QMetaObject::invokeMethod(
        this,
        [this, message, answer] {
            answer->set_value(IsCurrent() ? CurrentMachineUi().Message(this, message) : kAnswerCancel);
        },
        Qt::QueuedConnection);
    // The wait is cut into 50 ms steps because the dialog's thread may be blocked in join and
    // never run the queued call; m_closing then ends the wait.
    while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (m_closing.load())
            return kAnswerCancel;
    return future.get();
}

int RunTransfer(TransferKind kind, std::vector<TransferFile> files, int memory, const std::string& folder,
    QWidget* owner, std::vector<std::uint8_t>* listing, int* status)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        CancelEvent cancel;
        SilentView view;
        TransferJob job(kind, std::move(files), memory, folder, cancel, view);
        const int result = job.Run();
        if (status)
            *status = result;
        if (listing)
            *listing = job.Listing();
        return job.FilesDone();
    }
    TransferDialog dialog(kind, std::move(files), memory, folder, owner);
    const int result = dialog.exec();
    // This joins the worker, so it must come before Listing is read.
    const int done = dialog.FilesDone();
    // With a dialog, a failure and a cancel both give kStatusCancelled; the job's own code comes
    // out only on the path without one.
    if (status)
        *status = result == QDialog::Accepted ? kStatusOk : kStatusCancelled;
    if (listing && result == QDialog::Accepted)
        *listing = dialog.Listing();
    return done;
}

} // namespace corvantia::sewing
