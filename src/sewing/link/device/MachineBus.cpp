#include "sewing/link/device/MachineDevice.h"
#include "sewing/link/device/SimulatedMachine.h"
#include "sewing/link/device/UsbMachineBus.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace corvantia::sewing {

namespace {

constexpr char kFolderVariable[] = "CORVANTIA_MACHINE_FOLDER";

std::mutex g_busLock;
std::unique_ptr<MachineBus> g_bus;

void SleepFor(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::atomic<MachineSleeper> g_sleeper{&SleepFor};

} // namespace

MachineBus& CurrentMachineBus()
{
    const std::lock_guard lock(g_busLock);
    if (!g_bus) {
        const char* folder = std::getenv(kFolderVariable);
        if (folder && *folder)
            g_bus = std::make_unique<FolderMachineBus>(folder);
        else
            g_bus = std::make_unique<UsbMachineBus>();
    }
    return *g_bus;
}

void InstallMachineBus(std::unique_ptr<MachineBus> bus)
{
    const std::lock_guard lock(g_busLock);
    g_bus = std::move(bus);
}

MachineSleeper SetMachineSleeper(MachineSleeper sleeper)
{
    return g_sleeper.exchange(sleeper ? sleeper : &SleepFor);
}

void MachinePause(int milliseconds)
{
    g_sleeper.load()(milliseconds);
}

} // namespace corvantia::sewing
