#pragma once

#include "sewing/link/device/MachineDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvantia::sewing {

class CancelEvent;

/// Told after each packet: the bytes done so far and the total.
using TransferProgress = std::function<void(std::size_t done, std::size_t total)>;
/// Asked when the machine refuses a delete, with its reply; true tries the delete once more.
using DeleteRefusal = std::function<bool(const ReplyBlock& reply)>;

/// The link name that Open looks for; empty means the first machine found. Process-wide, as callers share it.
std::string CurrentLinkName();
void SetCurrentLinkName(const std::string& name);

/// One connection to a sewing machine and the machine's command protocol. A port is opened, communication is
/// begun, commands run, communication is ended and the port is closed again by every caller; nothing stays open
/// between calls. Results are 0 or a negative status code (MachineStatus).
class MachinePort {
public:
    MachinePort();
    ~MachinePort();
    MachinePort(const MachinePort&) = delete;
    MachinePort& operator=(const MachinePort&) = delete;

    /// Opens the first machine interface whose link name is the current one, or the first of all when that is
    /// empty. The cancel event is borrowed and may be null.
    int Open(CancelEvent* cancel = nullptr);
    int OpenLink(const std::string& linkName);
    void Close();
    /// Close, and drops the bytes of the last read.
    void Release();
    bool IsOpen() const { return m_device != nullptr; }

    /// The reply state, or kStatusCommand when the call failed.
    int QueryState(int kind, int value, int* detail = nullptr);
    int BeginCommunication(int* detail);
    void EndCommunication();

    int SetCurrentFolder(int memory, const std::string& folder);
    int ReadListing(int memory);
    int SendDesign(int memory, const std::string& machinePath, std::span<const std::uint8_t> image, int* detail,
        const TransferProgress& progress = {});
    int SendDesignFile(int memory, const std::string& machinePath, const std::string& pcPath, int* detail,
        const TransferProgress& progress = {});
    int ReceiveDesign(int memory, const std::string& machinePath, int* detail);
    /// Stores the machine's file at pcPath; a path ending in ".jef+" (in any case) is stored as ".jef" through
    /// the JEF writer, and pcPath then names the file written.
    int ReceiveDesignToFile(int memory, const std::string& machinePath, std::string& pcPath, int* detail,
        const TransferProgress& progress = {});
    int DeleteOnMachine(int memory, const std::string& machinePath, int* detail, const DeleteRefusal& refusal = {});
    int RenameOnMachine(int memory, const std::string& oldPath, const std::string& newName, int* detail);
    int FolderCommand(int memory, const std::string& folder, const std::string& newName, int operation, int* detail);
    int SelectOnMachine(int memory, const std::string& machinePath, int* detail);
    int ReadMachineIdentity(int* id, std::string* name);
    int ReadSewingState(int* values = nullptr);
    int ReadReadyFileName(std::string* name);

    /// The bytes of the last data read, or nothing when there were none; the port's copy is gone afterwards.
    std::optional<std::vector<std::uint8_t>> TakeReceivedData();
    /// Turns a PC design file (".jef", ".exp", ".dst") into the JEF image the machine takes, in the receive
    /// buffer; kStatusBrokenFile when it cannot be read or does not fit the machine's largest hoop.
    int LoadDesignForMachine(const std::string& pcPath);

private:
    /// One call with a fresh command block; the reply is valid only on kStatusOk.
    int Call(std::uint32_t code, const CommandBlock& command);
    int SendNamedCommand(std::uint32_t code, int memory, const std::string& name, int* detail);
    int WriteDataPackets(std::uint32_t code, std::span<const std::uint8_t> padded, std::size_t length,
        const TransferProgress& progress, bool pauseFirst = true);
    int ReadData(std::uint32_t code, int memory, const TransferProgress& progress);
    int SendPadded(int memory, const std::string& machinePath, std::span<const std::uint8_t> image, int* detail,
        const TransferProgress& progress);
    bool Cancelled();
    /// Polls a completion query while the machine is busy: the final reply state, or a negative status.
    int AwaitCompletion(int kind);

    std::unique_ptr<MachineDevice> m_device;
    CancelEvent* m_cancel = nullptr;
    ReplyBlock m_reply{};
    std::optional<std::vector<std::uint8_t>> m_received;
};

} // namespace corvantia::sewing
