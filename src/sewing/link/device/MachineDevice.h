#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace corvantia::sewing {

/// The machine moves bulk data in packets of this size.
inline constexpr std::size_t kPacketSize = 512;
/// Machine interfaces are probed by member index below this.
inline constexpr int kMachineInterfaceProbes = 127;
/// Link names, machine names and file names fit buffers of this size, terminator included.
inline constexpr std::size_t kNameBufferSize = 260;

using CommandBlock = std::array<std::uint8_t, 4>;
using ReplyBlock = std::array<std::uint8_t, 8>;

/// One open sewing machine: calls that take a command block and answer a reply block, and packets of bulk data.
class MachineDevice {
public:
    virtual ~MachineDevice() = default;

    /// Runs one call; false when the device did not take it, in which case the reply means nothing.
    virtual bool Call(std::uint32_t code, const CommandBlock& command, ReplyBlock& reply) = 0;
    /// Writes one packet; false when the device refused it.
    virtual bool WritePacket(std::span<const std::uint8_t> packet) = 0;
    /// Reads one packet into buffer; the number of bytes delivered, or -1 when the read failed.
    virtual int ReadPacket(std::span<std::uint8_t> buffer) = 0;
};

/// Where machines are found: the USB bus, or a folder of simulated machines.
class MachineBus {
public:
    virtual ~MachineBus() = default;

    /// The link name of the machine interface with this member index, or empty when there is none.
    virtual std::string InterfacePath(int index) = 0;
    /// Opens the machine of a link name; null when it cannot be opened.
    virtual std::unique_ptr<MachineDevice> Open(const std::string& path) = 0;
    /// A short text for the driver check: which kind of machine access this is.
    virtual std::string Kind() const = 0;
};

/// The bus every connection uses. Unless one was installed it is the simulated machines of the folder that
/// CORVANTIA_MACHINE_FOLDER names, or else the USB bus.
MachineBus& CurrentMachineBus();
/// Installs a bus for the whole process; null goes back to the default. Returns nothing: the old bus is dropped.
void InstallMachineBus(std::unique_ptr<MachineBus> bus);

/// Waits the protocol's pauses. Tests install a sleeper that returns at once and counts them.
using MachineSleeper = void (*)(int milliseconds);
MachineSleeper SetMachineSleeper(MachineSleeper sleeper);
void MachinePause(int milliseconds);

} // namespace corvantia::sewing
