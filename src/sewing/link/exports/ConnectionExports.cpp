/*
 * Exports the C functions that find connected machines, choose the one that later calls talk to,
 * and manage what callers hold: the communication lock, handed-out blocks and cancel events. The
 * searches walk the bus's interface paths by index and stop at the first empty path.
 * SearchConnectMachine works through the current link name, while SetMachine stores a separate
 * selected link name. A cancel event lives from CreateCancelEvent to DestroyCancelEvent and
 * belongs to the caller in between.
 */
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/exports/ExportSupport.h"
#include "sewing/link/protocol/CancelEvent.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/ui/MachineUi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace corvantia::sewing;

namespace {

// Recursive, so a thread that holds the lock may take it again; it must unlock once per lock, from
// the same thread.
std::recursive_mutex g_communicationLock;

constexpr int kSearchPause = 100;

} // namespace

extern "C" int IsConnectTQ4(void)
{
    MachineBus& bus = CurrentMachineBus();
    for (int index = 0; index < kMachineInterfaceProbes; ++index) {
        const std::string path = bus.InterfacePath(index);
        if (path.empty())
            break;
        if (bus.Open(path))
            return 1;
    }
    return 0;
}

// Puts a machine with a usable ID into the slot at id - 1 and gathers the others into one message.
// Slots are not cleared here, so the caller must pass them with an empty linkName.
extern "C" int SearchConnectMachine(MachineConnectionEntry* machines, int count, void* window)
{
    if (!machines || count <= 0)
        return 0;
    MachinePause(kSearchPause);
    MachineBus& bus = CurrentMachineBus();
    bool opened = false;
    std::string errors;
    for (int index = 0; index < kMachineInterfaceProbes; ++index) {
        const std::string path = bus.InterfacePath(index);
        if (path.empty())
            break;
        // Open takes no link here and uses the current one, so the path must be set first.
        SetCurrentLinkName(path);
        MachinePort port;
        if (port.Open() != kStatusOk)
            continue;
        opened = true;
        int detail = kDetailNone, id = 0;
        std::string name;
        if (port.BeginCommunication(&detail) == kStatusOk) {
            const int status = port.ReadMachineIdentity(&id, &name);
            port.EndCommunication();
            if (status != kStatusOk)
                continue;
        } else {
            // Without a begun communication the ID is still asked for, so the machine can get its
            // slot, but with an empty name.
            port.ReadMachineIdentity(&id, nullptr);
            name.clear();
        }
        // With count 4, IDs 1 to 4 map to machines[0] to machines[3]; ID 5, or a second machine
        // with ID 2, goes into the error text.
        if (id >= 1 && id <= count && machines[id - 1].linkName[0] == '\0') {
            MachineConnectionEntry& entry = machines[id - 1];
            CopyName(path, entry.linkName);
            entry.id = id;
            CopyName(name, entry.machineName);
        } else {
            char line[kNameBufferSize + 32];
            std::snprintf(line, sizeof line, "ID: %03d, %s\n", id, name.c_str());
            errors += line;
        }
    }
    // A port that opened counts as a find even if its identity could not be read or its ID was
    // rejected.
    if (!opened)
        return 0;
    if (!errors.empty())
        CurrentMachineUi().Message(window,
            {"ID is not right.\nThis sewing machine cannot communicate.\n" + errors, "ID Error",
                MachineIcon::Information});
    return 1;
}

extern "C" int SetCurrentDeviceLinkName(const char* linkName)
{
    if (!linkName)
        return 0;
    SetCurrentLinkName(NameOf(linkName, kNameBufferSize));
    return 1;
}

extern "C" int GetCurrentDeviceLinkName(char* linkName)
{
    if (!linkName)
        return 0;
    CopyName(CurrentLinkName(), linkName);
    return 1;
}

extern "C" int SetMachine(int id)
{
    // Cleared first, so a search without a match leaves no machine selected.
    SetSelectedMachineLinkName({});
    MachineBus& bus = CurrentMachineBus();
    for (int index = 0; index < kMachineInterfaceProbes; ++index) {
        const std::string path = bus.InterfacePath(index);
        if (path.empty())
            break;
        MachinePort port;
        if (port.OpenLink(path) != kStatusOk)
            continue;
        int found = 0;
        const int status = port.ReadMachineIdentity(&found, nullptr);
        port.Close();
        if (status == kStatusOk && found == id) {
            SetSelectedMachineLinkName(path);
            return 1;
        }
    }
    return 0;
}

extern "C" int CommunicationLock(void)
{
    g_communicationLock.lock();
    return 1;
}

extern "C" void CommunicationUnlock(void)
{
    g_communicationLock.unlock();
}

extern "C" void FreeData(uint8_t** block)
{
    if (!block || !*block)
        return;
    // The block comes from malloc in HandOut, so it must go back through free; the null stored
    // afterwards makes a repeated call do nothing.
    std::free(*block);
    *block = nullptr;
}

extern "C" void* CreateCancelEvent(void)
{
    return new CancelEvent;
}

extern "C" void SignalCancelEvent(void* cancel)
{
    if (cancel)
        static_cast<CancelEvent*>(cancel)->Signal();
}

extern "C" void DestroyCancelEvent(void* cancel)
{
    delete static_cast<CancelEvent*>(cancel);
}
