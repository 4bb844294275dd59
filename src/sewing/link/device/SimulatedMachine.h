#pragma once

#include "sewing/link/device/MachineDevice.h"

#include <filesystem>
#include <vector>

namespace corvantia::sewing {

/// A folder of simulated sewing machines, one sub-folder each, for tests and for users without a machine. A
/// machine's folder holds:
/// - "identity": the lines "id=<number>" and "name=<machine name>";
/// - "memory1", "memory2", "memory3": the built-in memory, the ATA card and the USB memory, whose sub-folders are
///   the machine's folders; a design in slot n is the file "<nnn>=<name>", any other file keeps its name;
/// - "current1" to "current3": the folder each memory was last set to;
/// - "ready": the machine path of the design that is ready to sew, if any; "changed": present when the machine's
///   data changed; "sewing": the three sewing-state values;
/// - "script": replies to give in place of the machine's own, one line each, "<code> <state> [reason=<r>]
///   [condition=<c>] [kind=<k>] [times=<n>|times=always]", used up as calls match them;
/// - "traffic.log": when present, every call and packet is noted in it.
/// A machine whose folder holds a file "unplugged" is not on the bus.
class FolderMachineBus final : public MachineBus {
public:
    explicit FolderMachineBus(std::filesystem::path root) : m_root(std::move(root)) { }

    std::string InterfacePath(int index) override;
    std::unique_ptr<MachineDevice> Open(const std::string& path) override;
    std::string Kind() const override { return "folder"; }

    const std::filesystem::path& Root() const { return m_root; }

private:
    std::vector<std::filesystem::path> Machines() const;

    std::filesystem::path m_root;
};

/// Makes the folder of one simulated machine with empty memories; false when it cannot be made.
bool CreateSimulatedMachine(const std::filesystem::path& folder, int id, const std::string& name);

} // namespace corvantia::sewing
