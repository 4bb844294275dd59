#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvantia::sewing {

/// Where the machine's access rights and device entries are looked for; tests point them at a folder of their own.
struct DriverLocations {
    /// The udev rules that give the user access to the machine, first the one an administrator installed.
    std::vector<std::filesystem::path> ruleFiles;
    /// The kernel's USB device entries.
    std::filesystem::path usbDevices;
    /// The device nodes, by bus and device number.
    std::filesystem::path deviceNodes;

    static DriverLocations System();
};

/// What the search found: the codes of the driver search.
enum DriverSearchResult : int {
    kDriverInstalled = 1,
    kDriverMissing = 2,
    kDriverDamaged = -1,
    kDriverStaleDevice = -2,
    kDriverImproper = -3,
    kDriverSearchImpossible = 0,
};

/// The machine's USB access as Linux gives it: the rule that opens its device node to the user stands for the
/// driver file, and the kernel's entries of plugged-in machines for its device entries; an entry whose node does
/// not open is stale. There are no setup files.
class DriverSearch {
public:
    explicit DriverSearch(DriverLocations locations) : m_locations(std::move(locations)) { }

    int Run();

    /// Files that a removal deletes, and the device entries that it resets.
    const std::vector<std::filesystem::path>& Files() const { return m_files; }
    const std::vector<std::filesystem::path>& StaleDevices() const { return m_stale; }

    /// The message of a result, and whether it offers a removal.
    static std::string ResultText(int result, bool* offersRemoval = nullptr);

    /// Deletes the files found; false when one could not be deleted.
    bool RemoveDriver() const;
    /// Makes the kernel enumerate the stale machines anew; false when one refused.
    bool ResetStaleDevices() const;

private:
    int CheckRuleFile();
    int CheckDevices();

    DriverLocations m_locations;
    std::vector<std::filesystem::path> m_files;
    std::vector<std::filesystem::path> m_stale;
};

} // namespace corvantia::sewing
