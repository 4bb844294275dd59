/*
 * Runs one transfer with the machine from start to end: sending, receiving or deleting a list of
 * files, or reading a folder's listing. Run opens a port, begins communication, hands over to the
 * method for the job's kind and closes the port. Each of those methods ends communication itself
 * before it returns, on success and on failure. m_done counts finished files and is the base for
 * the progress shown. The first failure or cancel ends the whole job; files handled before it are
 * not undone.
 */
#include "sewing/link/transfer/TransferJob.h"

#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/protocol/CancelEvent.h"
#include "sewing/link/protocol/CommunicationErrors.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachinePort.h"

#include <cstdio>
#include <filesystem>

namespace corvantia::sewing {

namespace {

// Waits passed to MachinePause around the steps of a job.
constexpr int kWorkerStartPause = 500;
constexpr int kAfterBeginPause = 300;
constexpr int kAfterDeletePause = 100;
constexpr int kDeleteEndPause = 400;
/// The progress bar counts ten steps for each file of a send or receive.
constexpr int kStepsPerFile = 10;

// Appends the slot as three digits: slot 7 gives ":007". Zero or less means no slot, and the
// remainder keeps larger numbers to three digits, so 1234 gives ":234".
std::string WithSlot(const std::string& path, int slot)
{
    if (slot <= 0)
        return path;
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, ":%03d", slot % 1000);
    return path + suffix;
}

} // namespace

TransferJob::TransferJob(TransferKind kind, std::vector<TransferFile> files, int memory, std::string folder,
    CancelEvent& cancel, TransferView& view)
    : m_kind(kind), m_files(std::move(files)), m_memory(memory), m_folder(std::move(folder)), m_cancel(cancel),
      m_view(view)
{
}

// Also the title of the messages shown by Fail and of the question asked when a delete is refused.
std::string TransferJob::Caption(TransferKind kind)
{
    switch (kind) {
    case TransferKind::SendImages:
    case TransferKind::SendFiles:
        return "Sending";
    case TransferKind::Receive:
        return "Receiving";
    case TransferKind::Delete:
        return "Delete Designs";
    default:
        return "Design List";
    }
}

// DST and EXP files reach the machine as JEF images, so their names must say so: "rose.DST"
// becomes "rose.jef" before MachineFileName is applied.
std::string TransferJob::MachineNameOfPcFile(const std::string& pcPath)
{
    const std::filesystem::path path(pcPath);
    std::string extension = path.extension().string();
    const std::string lower = GetExtensionLower(extension.c_str());
    if (lower == "dst" || lower == "exp")
        extension = ".jef";
    return MachineFileName(path.stem().string() + extension);
}

// Hands the status back, so callers can report and return in one statement. A missing machine
// leads to the driver search instead of a message, and a status without a text shows nothing.
int TransferJob::Fail(int status, int detail)
{
    const std::optional<CommunicationMessage> message = CommunicationErrorText(status, detail);
    if (status == kStatusNoMachine)
        CurrentMachineUi().SearchDriver(nullptr);
    else if (message)
        m_view.ShowMessage({message->text, Caption(m_kind), message->stop ? MachineIcon::Stop : MachineIcon::Warning});
    return status;
}

void TransferJob::Progress(std::size_t done, std::size_t total)
{
    // Whole steps, rounded down: 50 of 200 bytes is 2 of the 10 steps, and with two files finished
    // the bar stands at 22. A total of zero counts as a complete file and avoids dividing by it.
    const int fraction = total ? static_cast<int>(kStepsPerFile * done / total) : kStepsPerFile;
    m_view.SetProgress(m_done * kStepsPerFile + fraction);
    // m_done is raised after the port call returns, so the file whose last packet has just gone is
    // number m_done + 1.
    if (done == total && (m_kind == TransferKind::SendImages || m_kind == TransferKind::SendFiles))
        m_view.ShowCounter(m_done + 1, static_cast<int>(m_files.size()));
}

int TransferJob::Run()
{
    MachinePause(kWorkerStartPause);
    MachinePort port;
    int status = port.Open(&m_cancel);
    // Nothing is open yet at this point, so there is nothing to close.
    if (status != kStatusOk)
        return Fail(status, kDetailNone);
    int detail = kDetailNone;
    // The job's cancel event was given to Open, so this wait can be cancelled as well.
    status = port.BeginCommunication(&detail);
    if (status != kStatusOk) {
        port.Close();
        return Fail(status, detail);
    }
    status = RunOnMachine(port);
    // Communication has been ended by the method for the kind, which has to happen while the
    // device is still open.
    port.Close();
    if (m_kind == TransferKind::Delete)
        MachinePause(kDeleteEndPause);
    return status;
}

int TransferJob::RunOnMachine(MachinePort& port)
{
    switch (m_kind) {
    case TransferKind::SendImages:
    case TransferKind::SendFiles:
        return Send(port);
    case TransferKind::Receive:
        return Receive(port);
    case TransferKind::Delete:
        return Delete(port);
    default:
        return ReadFolder(port);
    }
}

int TransferJob::Send(MachinePort& port)
{
    m_view.ShowState("Now Sending : ");
    MachinePause(kAfterBeginPause);
    const auto progress = [this](std::size_t done, std::size_t total) { Progress(done, total); };
    for (const TransferFile& file : m_files) {
        // A cancel between files ends the job without a message, as it does not go through Fail.
        if (m_cancel.TestAndReset()) {
            port.EndCommunication();
            return kStatusCancelled;
        }
        // An empty name stops the whole job, not just this entry, and also without a message.
        if (file.name.empty()) {
            port.EndCommunication();
            return kStatusSendFailed;
        }
        m_view.ShowFileName(file.name);
        int detail = kDetailNone;
        int status;
        // An image entry carries its bytes and a machine name. A file entry's name is a PC path,
        // from which the machine name is made, and the port loads the file itself.
        if (m_kind == TransferKind::SendImages) {
            status = port.SendDesign(
                m_memory, WithSlot(m_folder + "\\" + file.name, file.slot), file.image, &detail, progress);
        } else {
            const std::string path = WithSlot(m_folder + "\\" + MachineNameOfPcFile(file.name), file.slot);
            status = port.SendDesignFile(m_memory, path, file.name, &detail, progress);
        }
        if (status != kStatusOk) {
            port.EndCommunication();
            return Fail(status, detail);
        }
        // Counted after success, so the progress of the next file starts ten steps further on.
        ++m_done;
    }
    port.EndCommunication();
    return kStatusOk;
}

// Here m_folder is the PC folder to store into, while file.name is the full path on the machine.
// There is no cancel test between files; the port looks at the event while it reads.
int TransferJob::Receive(MachinePort& port)
{
    m_view.ShowState("Now Receiving : ");
    const auto progress = [this](std::size_t done, std::size_t total) { Progress(done, total); };
    for (const TransferFile& file : m_files) {
        if (file.name.empty()) {
            port.EndCommunication();
            return kStatusSendFailed;
        }
        m_view.ShowFileName(file.name);
        // The part after the last backslash is the file's own name: "A\rose.jef" gives "rose.jef".
        const std::size_t slash = file.name.find_last_of('\\');
        const std::string fileName = slash == std::string::npos ? file.name : file.name.substr(slash + 1);
        int detail = kDetailNone;
        // A machine name that would lead out of the chosen folder is not received.
        if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos) {
            port.EndCommunication();
            return Fail(kStatusOpenFile, detail);
        }
        // A fresh string for each file, because ReceiveDesignToFile may change the extension in
        // it.
        std::string pcPath = (std::filesystem::path(m_folder) / PcFileName(fileName)).string();
        const int status
            = port.ReceiveDesignToFile(m_memory, WithSlot(file.name, file.slot), pcPath, &detail, progress);
        if (status != kStatusOk) {
            port.EndCommunication();
            return Fail(status, detail);
        }
        ++m_done;
    }
    port.EndCommunication();
    return kStatusOk;
}

int TransferJob::Delete(MachinePort& port)
{
    MachinePause(kAfterBeginPause);
    // Retry returns true, which makes DeleteOnMachine try once more; the other answer lets the
    // refusal stand as the result.
    const auto refusal = [this](const ReplyBlock&) {
        return m_view.ShowMessage({"Now busy, try again later.\n", Caption(m_kind), MachineIcon::Question,
                   MachineButtons::RetryCancel})
            == kAnswerRetry;
    };
    for (const TransferFile& file : m_files) {
        if (m_cancel.TestAndReset()) {
            port.EndCommunication();
            return kStatusCancelled;
        }
        if (file.name.empty()) {
            port.EndCommunication();
            return kStatusSendFailed;
        }
        m_view.ShowFileName(file.name);
        int detail = kDetailNone;
        const int status = port.DeleteOnMachine(m_memory, WithSlot(file.name, file.slot), &detail, refusal);
        if (status != kStatusOk) {
            port.EndCommunication();
            return Fail(status, detail);
        }
        ++m_done;
        // Deletes advance the bar by one for each file, not by ten steps, as there are no packets
        // to follow.
        m_view.SetProgress(m_done);
        MachinePause(kAfterDeletePause);
    }
    port.EndCommunication();
    return kStatusOk;
}

int TransferJob::ReadFolder(MachinePort& port)
{
    // The listing command names a memory but no folder, so the folder has to be set first.
    int status = port.SetCurrentFolder(m_memory, m_folder);
    if (status != kStatusOk) {
        port.EndCommunication();
        return Fail(status, kDetailNone);
    }
    MachinePause(kCommandPause);
    status = port.ReadListing(m_memory);
    // Ended before the status is looked at, which covers success and failure alike. The listing
    // stays in the port's buffer meanwhile.
    port.EndCommunication();
    if (status != kStatusOk)
        return Fail(status, kDetailNone);
    std::optional<std::vector<std::uint8_t>> listing = port.TakeReceivedData();
    // A listing without bytes counts as a failed read, and m_listing keeps its former content.
    if (!listing)
        return kStatusReadFile;
    m_listing = std::move(*listing);
    return kStatusOk;
}

} // namespace corvantia::sewing
