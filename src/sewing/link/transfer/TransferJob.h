#pragma once

#include "sewing/link/ui/MachineUi.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvantia::sewing {

class CancelEvent;

/// One file of a transfer: a machine path, a PC path or a machine file name, with its slot, and for designs sent
/// from memory the JEF image, which the caller keeps while the transfer runs.
struct TransferFile {
    std::string name;
    int slot = 0;
    std::span<const std::uint8_t> image;
};

enum class TransferKind { SendImages, SendFiles, Receive, Delete, FolderList };

/// What a transfer shows while it runs. The dialogs implement it; every call comes from the worker thread.
class TransferView {
public:
    virtual ~TransferView() = default;

    virtual void ShowState(const std::string& text) = 0;
    virtual void ShowFileName(const std::string& name) = 0;
    /// "done/count" of a send.
    virtual void ShowCounter(int done, int count) = 0;
    virtual void SetProgress(int position) = 0;
    /// Tells the user of a failure, once; answers the message box.
    virtual int ShowMessage(const MachineMessage& message) = 0;
};

/// The machine's side of a transfer dialog: it opens its own connection, runs the files in order and stops at the
/// first failure, which it shows. It runs on the dialog's worker thread; the dialog cancels it through the event.
class TransferJob {
public:
    TransferJob(TransferKind kind, std::vector<TransferFile> files, int memory, std::string folder, CancelEvent& cancel,
        TransferView& view);

    /// The job with its pauses: 0, or the status code that ended it.
    int Run();

    int FilesDone() const { return m_done; }
    /// The listing a folder-list job read.
    const std::vector<std::uint8_t>& Listing() const { return m_listing; }
    static std::string Caption(TransferKind kind);
    /// The machine path of a file of a send from PC files: its file name, with ".jef" for DST and EXP files.
    static std::string MachineNameOfPcFile(const std::string& pcPath);

private:
    int RunOnMachine(class MachinePort& port);
    int Send(MachinePort& port);
    int Receive(MachinePort& port);
    int Delete(MachinePort& port);
    int ReadFolder(MachinePort& port);
    int Fail(int status, int detail);
    void Progress(std::size_t done, std::size_t total);

    TransferKind m_kind;
    std::vector<TransferFile> m_files;
    int m_memory;
    std::string m_folder;
    CancelEvent& m_cancel;
    TransferView& m_view;
    int m_done = 0;
    std::vector<std::uint8_t> m_listing;
};

} // namespace corvantia::sewing
