// Any bytes as what a sewing machine answers: each call takes its reply block and each read its packet from the
// input, in turn, until the input runs out and the machine stops answering. Every operation ends, and listings
// are walked within their bytes.
#include "sewing/link/exports/ExportSupport.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachinePort.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace corvantia::sewing;

// Call, WritePacket and ReadPacket share one cursor, so the order of the port's calls decides
// which input bytes answer what. m_at never passes m_size, which keeps the unsigned m_size - m_at
// from wrapping.
class ReplayedMachine final : public MachineDevice {
public:
    ReplayedMachine(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }

    bool Call(std::uint32_t, const CommandBlock&, ReplyBlock& reply) override
    {
        return Take(reply.data(), reply.size());
    }
    bool WritePacket(std::span<const std::uint8_t>) override
    {
        // One input byte decides the outcome of a write: 0xFF refuses the packet, and so does an
        // exhausted input.
        std::uint8_t ok = 0;
        return Take(&ok, 1) && ok != 0xFF;
    }
    int ReadPacket(std::span<std::uint8_t> buffer) override
    {
        std::uint8_t length[2] = {};
        if (!Take(length, 2))
            return -1;
        // The length is low byte first and is cut to the buffer: bytes 10 01 (hex) ask for 272,
        // and a 64-byte buffer gets 64.
        const std::size_t count = std::min<std::size_t>(buffer.size(), length[0] | (length[1] << 8));
        std::fill(buffer.begin(), buffer.end(), 0);
        const std::size_t got = std::min(count, m_size - m_at);
        std::memcpy(buffer.data(), m_data + m_at, got);
        m_at += got;
        // The claimed count is returned even when fewer input bytes were left; the remainder of
        // the buffer then reads as zeros.
        return static_cast<int>(count);
    }

private:
    bool Take(std::uint8_t* out, std::size_t count)
    {
        // A request that does not fit consumes nothing, so a smaller one after it can still
        // succeed.
        if (m_size - m_at < count)
            return false;
        std::memcpy(out, m_data + m_at, count);
        m_at += count;
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Holds the input by pointer, so the bytes must outlive the bus and the devices it opens.
class ReplayBus final : public MachineBus {
public:
    ReplayBus(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }
    std::string InterfacePath(int index) override { return index == 0 ? "replay" : std::string(); }
    std::unique_ptr<MachineDevice> Open(const std::string&) override
    {
        // A reopened device replays the input from its first byte, since the cursor belongs to the
        // device.
        return std::make_unique<ReplayedMachine>(m_data, m_size);
    }
    std::string Kind() const override { return "replay"; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Waits between retries take no time with a sleeper that returns at once.
    SetMachineSleeper([](int) {});
    InstallMachineBus(std::make_unique<ReplayBus>(data, size));
    SetCurrentLinkName({});
    MachinePort port;
    if (port.Open() != kStatusOk)
        return 0;
    int detail = 0, id = 0;
    std::string name;
    port.BeginCommunication(&detail);
    if (port.ReadListing(kBuiltInMemory) == kStatusOk)
        if (const auto listing = port.TakeReceivedData()) {
            // Starts null so that the free below is harmless if no block is handed out.
            std::uint8_t* block = nullptr;
            HandOutListing(*listing, &block);
            std::free(block);
        }
    port.ReadMachineIdentity(&id, &name);
    port.ReadReadyFileName(&name);
    port.ReceiveDesign(kBuiltInMemory, "\\EMB\\a.jef", &detail);
    port.TakeReceivedData();
    const std::uint8_t image[600] = {1, 2, 3};
    port.SendDesign(kBuiltInMemory, "\\EMB\\a.jef:001", image, &detail);
    port.DeleteOnMachine(kBuiltInMemory, "\\EMB\\a.jef", &detail, [](const ReplyBlock&) { return true; });
    port.FolderCommand(kBuiltInMemory, "\\EMB\\", "B", 2, &detail);
    int values[3];
    port.ReadSewingState(values);
    port.EndCommunication();
    port.Release();
    InstallMachineBus(nullptr);
    return 0;
}
