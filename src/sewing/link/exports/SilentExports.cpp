/*
 * Exports the machine operations that run without a progress dialog: listings, design downloads,
 * the design table and state queries. Most go through InSession, which opens the port, begins
 * communication, runs the given commands and then ends and closes; the received bytes are taken
 * from the port afterwards. GetFolderInfo and DirectUpload spell out these steps because they show
 * error messages along the way. GetDesignList fills a shared table that the index, name and data
 * functions read, so it must run before them.
 */
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/exports/ExportSupport.h"
#include "sewing/link/protocol/CancelEvent.h"
#include "sewing/link/protocol/CommunicationErrors.h"
#include "sewing/link/protocol/MachineCodes.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace corvantia::sewing;

namespace {

constexpr char kDesignListCaption[] = "Design List";
constexpr char kReceivingCaption[] = "Receiving";
constexpr int kDesignTableSize = 100;

/// Runs the commands between a begun and an ended communication on a port opened on the current machine, or on
/// a given link; the port closes at the end in every case.
template <typename Commands>
int InSession(MachinePort& port, const std::string* link, CancelEvent* cancel, Commands commands)
{
    // The cancel event is passed on only when the port opens without a given link.
    int status = link ? port.OpenLink(*link) : port.Open(cancel);
    if (status != kStatusOk)
        return status;
    int detail = kDetailNone;
    status = port.BeginCommunication(&detail);
    if (status == kStatusOk) {
        // Communication is ended even when the commands fail, and the answer stays the status of
        // the commands.
        status = commands();
        port.EndCommunication();
    }
    port.Close();
    return status;
}

struct DesignEntry {
    int number = 0;
    std::string name;
};

// The designs found by the last GetDesignList and the position of the First, Last, Next and Prev
// calls; a cursor of -1 means no position yet.
struct DesignTable {
    std::vector<DesignEntry> entries;
    int cursor = -1;
};

DesignTable g_designs;

// Answers the first entry with that number if there are duplicates. The pointer leads into the
// table and is valid only until GetDesignList refills it.
const DesignEntry* FindDesign(int number)
{
    for (const DesignEntry& e : g_designs.entries)
        if (e.number == number)
            return &e;
    return nullptr;
}

/// Copies received bytes into a caller's buffer that must hold them; their length, or -1.
int CopyOut(const std::optional<std::vector<std::uint8_t>>& data, std::uint8_t* buffer, int size, bool lengthOnly)
{
    const int length = data ? static_cast<int>(data->size()) : 0;
    // The length is answered before the buffer is looked at, so a length query may pass a null
    // buffer.
    if (lengthOnly)
        return length;
    // A buffer that is too small gets nothing at all: 500 received bytes and a size of 400 give
    // -1, not a cut copy.
    if (!buffer || size < length)
        return -1;
    if (length > 0)
        std::memcpy(buffer, data->data(), static_cast<std::size_t>(length));
    return length;
}

} // namespace

// Answers 1 when the machine accepted the selection and 0 for a null path or a failure at any
// step; the status and detail are not passed on.
extern "C" int SelectMachineFile(const char* machinePath, int memory, void* window)
{
    if (!machinePath)
        return 0;
    MachinePort port;
    int detail = kDetailNone;
    return InSession(port, nullptr, nullptr, [&] { return port.SelectOnMachine(memory, machinePath, &detail); })
        == kStatusOk;
}

extern "C" int GetMachineCurrentFileList(int memory, uint8_t** listing, void* window)
{
    if (!listing)
        return 0;
    MachinePort port;
    if (InSession(port, nullptr, nullptr, [&] { return port.ReadListing(memory); }) != kStatusOk)
        return 0;
    // The port object still holds the received bytes after the session has closed it. A successful
    // read that left no data gives -1, which sets it apart from the 0 of a failed session or a
    // listing without whole records.
    const std::optional<std::vector<std::uint8_t>> bytes = port.TakeReceivedData();
    if (!bytes)
        return -1;
    return HandOutListing(*bytes, listing);
}

extern "C" int GetMachineEmbData(int memory, const char* machinePath, uint8_t** data, void* window)
{
    if (!data || !machinePath)
        return 0;
    MachinePort port;
    int detail = kDetailNone;
    if (InSession(port, nullptr, nullptr, [&] { return port.ReceiveDesign(memory, machinePath, &detail); })
        != kStatusOk)
        return 0;
    const std::optional<std::vector<std::uint8_t>> bytes = port.TakeReceivedData();
    if (!bytes)
        return 0;
    *data = HandOut(bytes->data(), bytes->size());
    return *data ? static_cast<int>(bytes->size()) : 0;
}

// Lists one folder of a memory. A failure to open, to begin or to set the folder answers the
// negative status code, a failed listing answers 0 after its message, and a success answers the
// number of records.
extern "C" int GetFolderInfo(int memory, const char* machineFolder, uint8_t** listing, void* window, void* cancel)
{
    if (!listing || !machineFolder)
        return 0;
    MachinePort port;
    int status = port.Open(static_cast<CancelEvent*>(cancel));
    int detail = kDetailNone;
    if (status == kStatusOk)
        status = port.BeginCommunication(&detail);
    else {
        // The port did not open here, so there is no communication to end and nothing to close
        // before the message.
        ShowCommunicationError(window, status, kDesignListCaption, detail);
        return status;
    }
    if (status != kStatusOk) {
        port.Close();
        ShowCommunicationError(window, status, kDesignListCaption, detail);
        return status;
    }
    status = port.SetCurrentFolder(memory, machineFolder);
    if (status != kStatusOk) {
        // The session is ended and the port closed before the message, so the link is not held
        // while the user reads it.
        port.EndCommunication();
        port.Close();
        ShowCommunicationError(window, status, kDesignListCaption, detail);
        return status;
    }
    // The machine gets 700 ms between the folder command and the listing command.
    MachinePause(kCommandPause);
    status = port.ReadListing(memory);
    port.EndCommunication();
    port.Close();
    if (status != kStatusOk) {
        ShowCommunicationError(window, status, kDesignListCaption, detail);
        return 0;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = port.TakeReceivedData();
    if (!bytes)
        return -1;
    return HandOutListing(*bytes, listing);
}

// Receives one design and answers a status code, not a length. A port that fails to open or begin
// is reported to the user; a failed receive only comes back as its status. Success without data
// gives length 0 and a null block.
extern "C" int DirectUpload(
    int memory, const char* machinePath, int* length, uint8_t** data, void* window, void* cancel)
{
    if (!machinePath || !length || !data)
        return kStatusLogic;
    MachinePort port;
    int detail = kDetailNone;
    int status = port.Open(static_cast<CancelEvent*>(cancel));
    if (status == kStatusOk) {
        status = port.BeginCommunication(&detail);
        // Closed only on this path, because a port that failed to open has nothing to close.
        if (status != kStatusOk)
            port.Close();
    }
    if (status != kStatusOk) {
        ShowCommunicationError(window, status, kReceivingCaption, detail);
        return status;
    }
    status = port.ReceiveDesign(memory, machinePath, &detail);
    port.EndCommunication();
    port.Close();
    if (status != kStatusOk)
        return status;
    const std::optional<std::vector<std::uint8_t>> bytes = port.TakeReceivedData();
    *length = bytes ? static_cast<int>(bytes->size()) : 0;
    *data = bytes ? HandOut(bytes->data(), bytes->size()) : nullptr;
    return kStatusOk;
}

extern "C" int GetMachineName(char* name)
{
    if (!name)
        return 0;
    MachinePort port;
    // The link is the one that SetMachine stored, not the current link that the file functions
    // above open.
    const std::string link = SelectedMachineLinkName();
    int id = 0;
    std::string text;
    if (InSession(port, &link, nullptr, [&] { return port.ReadMachineIdentity(&id, &text); }) != kStatusOk)
        return 0;
    CopyName(text, name);
    return 1;
}

extern "C" int GetDesignList(void)
{
    // Emptied before the machine is asked, so after a failure the old designs are gone and the
    // cursor is back at -1.
    g_designs = {};
    MachinePort port;
    const std::string link = SelectedMachineLinkName();
    const int status = InSession(port, &link, nullptr, [&] {
        int result = port.SetCurrentFolder(kBuiltInMemory, kDesignFolder);
        if (result != kStatusOk)
            return result;
        MachinePause(kCommandPause);
        return port.ReadListing(kBuiltInMemory);
    });
    if (status != kStatusOk)
        return -1;
    const std::optional<std::vector<std::uint8_t>> listing = port.TakeReceivedData();
    if (!listing)
        return 0;
    for (const ListingRecord& record : ReadListingRecords(*listing)) {
        // Counts the kept entries, so skipped records do not use up the 100 places.
        if (static_cast<int>(g_designs.entries.size()) == kDesignTableSize)
            break;
        // Records with a number of 0 or below are left out, which leaves -1 free as the index
        // functions' answer for no design.
        if (record.number > 0)
            g_designs.entries.push_back({record.number, record.name.substr(0, 267)});
    }
    return static_cast<int>(g_designs.entries.size());
}

// Answers the machine's design number, not a table position. With designs 3, 7 and 9, First gives
// 3, two Next calls give 7 and 9, a third gives -1 and leaves the cursor on 9, and Prev then gives
// 7.
extern "C" int GetFirstDesignIndex(void)
{
    if (g_designs.entries.empty())
        return -1;
    g_designs.cursor = 0;
    return g_designs.entries.front().number;
}

extern "C" int GetLastDesignIndex(void)
{
    if (g_designs.entries.empty())
        return -1;
    g_designs.cursor = static_cast<int>(g_designs.entries.size()) - 1;
    return g_designs.entries.back().number;
}

extern "C" int GetNextDesignIndex(void)
{
    const int count = static_cast<int>(g_designs.entries.size());
    // A fresh list has the cursor at -1, so this answers -1 until GetFirstDesignIndex or
    // GetLastDesignIndex has set a position.
    if (g_designs.cursor < 0 || g_designs.cursor + 1 >= count)
        return -1;
    return g_designs.entries[static_cast<std::size_t>(++g_designs.cursor)].number;
}

extern "C" int GetPrevDesignIndex(void)
{
    if (g_designs.cursor <= 0 || g_designs.entries.empty())
        return -1;
    return g_designs.entries[static_cast<std::size_t>(--g_designs.cursor)].number;
}

extern "C" int GetDesignName(int number, char* name)
{
    const DesignEntry* entry = FindDesign(number);
    if (!entry || !name)
        return 0;
    CopyName(entry->name, name);
    return 1;
}

// Fetches a listed design from the built-in memory. A size of 0 asks for the length alone, yet the
// whole design is still received, so asking first and fetching next transfers it twice.
extern "C" int GetDesignData(int number, uint8_t* buffer, int size)
{
    const DesignEntry* entry = FindDesign(number);
    if (!entry)
        return -1;
    MachinePort port;
    const std::string link = SelectedMachineLinkName();
    int detail = kDetailNone;
    const std::string path = std::string(kDesignFolder) + entry->name;
    if (InSession(port, &link, nullptr, [&] { return port.ReceiveDesign(kBuiltInMemory, path, &detail); }) != kStatusOk)
        return -1;
    return CopyOut(port.TakeReceivedData(), buffer, size, size == 0);
}

// Asks for the state without beginning a communication. The values buffer must hold three
// integers, or be null when just the state is wanted; it stays untouched if the link does not
// open.
extern "C" int GetSewingState(int* values)
{
    MachinePort port;
    if (port.OpenLink(SelectedMachineLinkName()) != kStatusOk)
        return 0;
    int read[3] = {};
    const int state = port.ReadSewingState(read);
    if (values)
        std::copy(std::begin(read), std::end(read), values);
    return state;
}

// Only a ready reply counts as yes. A busy, refused or failed reply and a link that does not open
// all give no, so the caller cannot tell them apart.
static bool QueryYes(int kind)
{
    MachinePort port;
    return port.OpenLink(SelectedMachineLinkName()) == kStatusOk && port.QueryState(kind, 0) == kReplyReady;
}

extern "C" int CheckReadyToSew(void)
{
    return QueryYes(kQueryReadyToSew);
}

extern "C" int CheckDataChanged(void)
{
    return QueryYes(kQueryDataChanged);
}

extern "C" int GetReadyFileName(char* name)
{
    if (!name)
        return 0;
    MachinePort port;
    const std::string link = SelectedMachineLinkName();
    std::string text;
    if (InSession(port, &link, nullptr, [&] { return port.ReadReadyFileName(&text); }) != kStatusOk)
        return 0;
    CopyName(text, name);
    return 1;
}

extern "C" int GetReadyFileData(uint8_t* buffer, int size)
{
    if (!buffer)
        return -1;
    MachinePort port;
    const std::string link = SelectedMachineLinkName();
    int detail = kDetailNone;
    if (InSession(port, &link, nullptr, [&] { return port.ReceiveDesign(kReadyMemory, kReadyFileName, &detail); })
        != kStatusOk)
        return -1;
    // Unlike GetDesignData, a size of 0 is no length query here: it gives -1 for any design that
    // holds bytes.
    return CopyOut(port.TakeReceivedData(), buffer, size, false);
}
