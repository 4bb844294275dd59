/*
 * Diagnoses whether the user can reach the machine over USB, and undoes what it found. Run checks
 * the udev rule and the plugged-in devices, merges both answers into one result code and leaves
 * the paths it met in m_files and m_stale. RemoveDriver and ResetStaleDevices act on those lists,
 * so they do nothing until Run has filled them. ResultText turns the code into the user's message.
 */
#include "sewing/link/driver/DriverSearch.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

constexpr char kRuleName[] = "70-corvantia-sewing-machine.rules";
// Both IDs are kept as the four lower-case hex digits that sysfs prints, since they are compared
// as text. They must match kMachineVendorId and kMachineProductId.
constexpr char kVendorText[] = "0a77";
constexpr char kProductText[] = "0003";

// Gives the first line without trailing blanks, or an empty string when the file cannot be read.
std::string ReadSmallText(const fs::path& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

DriverLocations DriverLocations::System()
{
    return {{fs::path("/etc/udev/rules.d") / kRuleName, fs::path("/usr/lib/udev/rules.d") / kRuleName,
                fs::path("/lib/udev/rules.d") / kRuleName},
        "/sys/bus/usb/devices", "/dev/bus/usb"};
}

// The first rule file that exists decides: a damaged one ends the search even if a later folder
// holds an intact copy.
int DriverSearch::CheckRuleFile()
{
    for (const fs::path& rule : m_locations.ruleFiles) {
        if (!fs::is_regular_file(rule))
            continue;
        const std::string text = ReadAll(rule);
        // A rule that no longer names the machine gives no access: it is as good as damaged.
        if (text.find(kVendorText) == std::string::npos || text.find(kProductText) == std::string::npos)
            return kDriverDamaged;
        m_files.push_back(rule);
        return kDriverInstalled;
    }
    return kDriverMissing;
}

int DriverSearch::CheckDevices()
{
    std::error_code error;
    int result = kDriverMissing;
    // A folder that cannot be opened yields no entries here, which leaves the result at
    // kDriverMissing.
    for (const auto& entry : fs::directory_iterator(m_locations.usbDevices, error)) {
        const fs::path& device = entry.path();
        // Entries without ID files, such as those of interfaces, read as empty text and drop out
        // here.
        if (ReadSmallText(device / "idVendor") != kVendorText || ReadSmallText(device / "idProduct") != kProductText)
            continue;
        const std::string bus = ReadSmallText(device / "busnum");
        const std::string number = ReadSmallText(device / "devnum");
        char node[32] = {};
        // Device nodes are named with three digits each: bus 1 and device 12 give "001/012".
        std::snprintf(node, sizeof node, "%03d/%03d", std::atoi(bus.c_str()), std::atoi(number.c_str()));
        // Opening for reading and writing tests the very access that libusb needs; the node is
        // closed again at once.
        const int fd = ::open((m_locations.deviceNodes / node).c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            m_stale.push_back(device);
            result = kDriverStaleDevice;
        } else {
            ::close(fd);
            // One stale machine outweighs any that open, whatever their order.
            if (result != kDriverStaleDevice)
                result = kDriverInstalled;
        }
    }
    return result;
}

int DriverSearch::Run()
{
    m_files.clear();
    m_stale.clear();
    // Both checks run before either result is judged, so m_stale is filled even when the rule
    // decides the outcome.
    const int rule = CheckRuleFile();
    const int devices = CheckDevices();
    if (rule < 0)
        return rule;
    if (devices < 0)
        return devices;
    // A machine's entries go when it is unplugged, so an installed rule without a machine is installed.
    if (rule == kDriverInstalled)
        return kDriverInstalled;
    if (devices == kDriverMissing)
        return kDriverMissing;
    // Left over is a node that opens although no rule file was found.
    return kDriverImproper;
}

std::string DriverSearch::ResultText(int result, bool* offersRemoval)
{
    bool removal = false;
    std::string text;
    switch (result) {
    case kDriverInstalled:
        text = "The USB driver is properly installed.\nCheck if the machine and the PC are connected with the USB "
               "cable, or the machine is turned on.";
        break;
    case kDriverMissing:
        text = "The USB driver was not found. Install the USB driver.";
        break;
    case kDriverDamaged:
    case kDriverImproper:
        text = "The USB driver was improperly installed or damaged.\nUninstall the USB driver and re-install it. "
               "Remove the current USB driver?";
        removal = true;
        break;
    case kDriverStaleDevice:
        text = "Check if the machine and PC are connected with the USB cable, and the machine is turned on.\nIf "
               "communication fails, installation of the USB driver might be unsuccessful or the USB driver might "
               "be damaged.\n\nDelete USB driver information?";
        removal = true;
        break;
    // Covers kDriverSearchImpossible and any unknown code.
    default:
        text = "Failed to search the USB driver.";
        break;
    }
    if (offersRemoval)
        *offersRemoval = removal;
    return text;
}

bool DriverSearch::RemoveDriver() const
{
    bool ok = true;
    std::error_code error;
    for (const fs::path& file : m_files)
        if (!fs::remove(file, error) || error)
            ok = false;
    return ok;
}

bool DriverSearch::ResetStaleDevices() const
{
    bool ok = true;
    for (const fs::path& device : m_stale) {
        std::ofstream off(device / "authorized");
        // Writing 0 makes the kernel drop the device's configuration, and 1 lets it set the device
        // up again. Each flush sends its value at once, which keeps the two in order and lets
        // good() below see a refused write.
        off << "0" << std::flush;
        std::ofstream on(device / "authorized");
        on << "1" << std::flush;
        ok = ok && off.good() && on.good();
    }
    return ok;
}

} // namespace corvantia::sewing
