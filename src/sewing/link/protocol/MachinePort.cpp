/*
 * Speaks the machine's command protocol over one open device. Call sends a command block and
 * leaves the answer in m_reply, where the next Call overwrites it, so a method reads what it needs
 * before going on. File names and bulk data travel as whole packets of kPacketSize bytes.
 * Operations on a file or folder send its name first through SendNamedCommand, pause, and then
 * issue a second command that moves the data or does the work. Bytes gathered by ReadData wait in
 * m_received until TakeReceivedData moves them out. The waiting loops pause between polls and look
 * at the cancel event lent to Open.
 */
#include "sewing/link/protocol/MachinePort.h"

#include "sewing/link/protocol/CancelEvent.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachineLimits.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace corvantia::sewing {

namespace {

// Guards g_currentLinkName, so threads that read and set the name exchange whole strings.
std::mutex g_linkNameLock;
std::string g_currentLinkName;

// Low byte first, whatever the byte order of the PC: 0x1234 is stored as 34 12. Bits above the
// sixteenth are dropped, which PutU32 relies on for its lower half.
void PutU16(std::uint8_t* at, std::size_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// Low half first: 0x00012345 becomes 45 23 01 00.
void PutU32(std::uint8_t* at, std::size_t value)
{
    PutU16(at, value);
    PutU16(at + 2, value >> 16);
}

// Reads the bytes at and at + 1, low one first; both must lie inside the reply.
std::size_t ReplyU16(const ReplyBlock& reply, std::size_t at)
{
    return reply[at] | (static_cast<std::size_t>(reply[at + 1]) << 8);
}

std::size_t ReplyU32(const ReplyBlock& reply, std::size_t at)
{
    return ReplyU16(reply, at) | (ReplyU16(reply, at + 2) << 16);
}

// Rounds up to whole packets. Zero stays zero, an exact multiple is unchanged, and one byte more
// than a packet takes two packets.
std::size_t PaddedSize(std::size_t length)
{
    return (length + kPacketSize - 1) / kPacketSize * kPacketSize;
}

/// A zeroed block of whole packets holding the text and its terminator.
std::vector<std::uint8_t> PaddedText(const std::string& text)
{
    // The extra byte is for the terminator, so empty text still fills one packet and text of
    // exactly one packet's length needs two.
    std::vector<std::uint8_t> block(PaddedSize(text.size() + 1), 0);
    std::memcpy(block.data(), text.data(), text.size());
    return block;
}

/// A name from machine bytes: up to the first NUL, at most what a name buffer holds.
std::string NameFromBytes(const std::vector<std::uint8_t>& bytes)
{
    // The smallest of three limits wins: the byte count, the room in a name buffer, and the
    // position of the first NUL. Without a NUL, find returns the end and that third limit equals
    // the byte count.
    const std::size_t length = std::min({bytes.size(), kNameBufferSize - 1,
        static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin())});
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Maps the condition byte of a reply that is not ready to the detail code callers see. An unknown
// condition becomes kDetailNone, which BeginCommunication does not wait on.
int DetailOfCondition(int condition)
{
    switch (condition) {
    case kConditionRunning:
        return kDetailRunning;
    case kConditionMessage:
        return kDetailMessage;
    case kConditionBusy:
        return kDetailBusy;
    case kConditionKrtFile:
        return kDetailKrtFile;
    default:
        return kDetailNone;
    }
}

// Callers that do not want the detail pass null.
void SetDetail(int* detail, int value)
{
    if (detail)
        *detail = value;
}

} // namespace

// Returns a copy made under the lock, so a later SetCurrentLinkName cannot change it in the
// caller's hands.
std::string CurrentLinkName()
{
    const std::lock_guard lock(g_linkNameLock);
    return g_currentLinkName;
}

void SetCurrentLinkName(const std::string& name)
{
    const std::lock_guard lock(g_linkNameLock);
    g_currentLinkName = name.substr(0, kNameBufferSize - 1);
}

MachinePort::MachinePort() = default;

MachinePort::~MachinePort()
{
    Release();
}

int MachinePort::Open(CancelEvent* cancel)
{
    // Closing first means a failed open leaves the port closed and without a cancel event; the new
    // event is kept only once the device is open.
    Close();
    const std::string wanted = CurrentLinkName();
    MachineBus& bus = CurrentMachineBus();
    std::string path;
    // Indexes are probed from zero up to the first empty path, which marks the end of the list.
    // With no wanted name, the path at index 0 is taken at once.
    for (int index = 0; index < kMachineInterfaceProbes && path.empty(); ++index) {
        const std::string found = bus.InterfacePath(index);
        if (found.empty())
            break;
        if (wanted.empty() || wanted == found)
            path = found;
    }
    // No matching interface and a matching one that cannot be opened are reported as different
    // statuses.
    if (path.empty())
        return kStatusNoMachine;
    m_device = bus.Open(path);
    if (!m_device)
        return kStatusPortFailed;
    m_cancel = cancel;
    return kStatusOk;
}

// Needs an exact match: an empty linkName finds nothing here, as an empty path ends the search,
// while Open would take the first machine. No cancel event is attached, so the waits of this
// connection cannot be cancelled.
int MachinePort::OpenLink(const std::string& linkName)
{
    Close();
    MachineBus& bus = CurrentMachineBus();
    for (int index = 0; index < kMachineInterfaceProbes; ++index) {
        const std::string found = bus.InterfacePath(index);
        if (found.empty())
            break;
        if (found == linkName) {
            m_device = bus.Open(found);
            return m_device ? kStatusOk : kStatusPortFailed;
        }
    }
    return kStatusNoMachine;
}

// The cancel event is borrowed, so its pointer is just forgotten. Bytes in m_received survive and
// can still be taken after closing; Release drops them too.
void MachinePort::Close()
{
    m_device.reset();
    m_cancel = nullptr;
}

void MachinePort::Release()
{
    Close();
    m_received.reset();
}

// Without an event there is nothing to cancel, and the waits run their course.
bool MachinePort::Cancelled()
{
    return m_cancel && m_cancel->TestAndReset();
}

// The reply is cleared first, so the previous command's answer cannot be mistaken for this one's.
// A closed port gives the same status as a failed call.
int MachinePort::Call(std::uint32_t code, const CommandBlock& command)
{
    m_reply.fill(0);
    if (!m_device || !m_device->Call(code, command, m_reply))
        return kStatusCommand;
    return kStatusOk;
}

// The result is the machine's state byte, which is not negative, or the negative kStatusCommand,
// so callers can tell the two apart by sign. A ready reply leaves the detail as it was.
int MachinePort::QueryState(int kind, int value, int* detail)
{
    const CommandBlock command{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(value), 0, 0};
    if (Call(kStateQuery, command) != kStatusOk)
        return kStatusCommand;
    if (m_reply[0] != kReplyReady)
        SetDetail(detail, DetailOfCondition(m_reply[4]));
    return m_reply[0];
}

// There is no limit on the number of polls: the loop ends when the state is no longer busy, when a
// query fails, or on a cancel. Callers test for a negative result first and then compare with
// kReplyReady.
int MachinePort::AwaitCompletion(int kind)
{
    // The machine finishes at its own pace; the user may stop waiting while it stays busy. Only a ready reply
    // means the work is done: a refusal, a failure or a state the protocol does not know leaves it undone.
    for (;;) {
        MachinePause(kCommandPause);
        const int state = QueryState(kind, 0);
        if (state != kReplyBusy)
            return state;
        // Looked at only after a busy reply, so work that has finished is reported as finished
        // even if a cancel is pending.
        if (Cancelled())
            return kStatusCancelled;
    }
}

// Asks to begin up to kMaxPolls times. The detail is both a result and what decides on another
// try, so callers start it at kDetailNone and pass a real pointer.
int MachinePort::BeginCommunication(int* detail)
{
    for (int attempt = 0; attempt < kMaxPolls; ++attempt) {
        if (Cancelled())
            return kStatusCancelled;
        const CommandBlock command{kQueryCommunication, kBeginCommunication, 0, 0};
        int status = Call(kStateQuery, command);
        if (status == kStatusOk) {
            if (m_reply[0] == kReplyReady) {
                // A machine that is ready at once still needs a moment before the first command.
                if (attempt == 0)
                    MachinePause(kCommandPause);
                return kStatusOk;
            }
            SetDetail(detail, DetailOfCondition(m_reply[4]));
            status = kStatusRefused;
        }
        // Only a running or busy machine is worth asking again; other conditions return at once. A
        // failed call does not touch the detail, so after an earlier busy reply it is retried,
        // while on the first attempt it ends the wait. With a null detail the first failure is
        // final.
        const int seen = detail ? *detail : kDetailNone;
        if (seen != kDetailRunning && seen != kDetailBusy)
            return status;
        MachinePause(kCommandPause);
    }
    // The detail still holds the last condition seen, so the caller can say why the machine never
    // became ready.
    return kStatusTimeOut;
}

// The result is dropped on purpose of use: callers end communication after failures too, and their
// own status is the one to report.
void MachinePort::EndCommunication()
{
    QueryState(kQueryCommunication, kEndCommunication);
}

// First half of the two-step operations: announces a name, then sends it. kStatusOk means that the
// command was not refused and the packet was written, not that the operation itself is done.
int MachinePort::SendNamedCommand(std::uint32_t code, int memory, const std::string& name, int* detail)
{
    // The name and its terminator must fit in one packet; a longer one is turned down before
    // anything reaches the machine.
    if (name.size() + 1 > kPacketSize)
        return kStatusInvalidCommand;
    CommandBlock command{};
    // Bytes 0 and 1 carry the memory, bytes 2 and 3 the name's length with its terminator: a name
    // of 5 characters is announced as 6.
    PutU16(command.data(), static_cast<std::size_t>(memory));
    PutU16(command.data() + 2, name.size() + 1);
    if (const int status = Call(code, command); status != kStatusOk)
        return status;
    // Two refusal reasons have a detail of their own; with others the caller's value stays as it
    // was.
    if (m_reply[0] == kReplyRefused) {
        if (m_reply[2] == kReasonRunning)
            SetDetail(detail, kDetailRunning);
        else if (m_reply[2] == kReasonMessage)
            SetDetail(detail, kDetailMessage);
        return kStatusRefused;
    }
    MachinePause(kPacketPause);
    const std::vector<std::uint8_t> packet = PaddedText(name);
    // The length check above guarantees that the padded block is exactly one packet.
    return m_device->WritePacket({packet.data(), kPacketSize}) ? kStatusOk : kStatusSendPacket;
}

// The padded span must be a whole number of packets, because each step takes a full kPacketSize
// slice. The length is the true byte count, which is announced to the machine without the padding.
int MachinePort::WriteDataPackets(std::uint32_t code, std::span<const std::uint8_t> padded, std::size_t length,
    const TransferProgress& progress, bool pauseFirst)
{
    CommandBlock command{};
    // The two commands keep the length in different places: kSendData uses four bytes from the
    // start, kRenameNewName two bytes from offset 2.
    if (code == kSendData)
        PutU32(command.data(), length);
    else if (code == kRenameNewName)
        PutU16(command.data() + 2, length);
    if (const int status = Call(code, command); status != kStatusOk)
        return status;
    if (m_reply[0] == kReplyRefused)
        return kStatusRefused;
    if (pauseFirst)
        MachinePause(kPacketPause);
    for (std::size_t sent = 0; sent < padded.size();) {
        if (!m_device->WritePacket(padded.subspan(sent, kPacketSize)))
            return kStatusSendPacket;
        // Progress counts padded bytes, so the last report has done equal to total, which
        // TransferJob takes as the end of a file.
        sent += kPacketSize;
        if (progress)
            progress(sent, padded.size());
    }
    return kStatusOk;
}

// Repeats the command until the machine has data ready, then reads the announced number of bytes
// into m_received. Refusal ends the polling, and so does a cancel seen after a reply that is not
// ready.
int MachinePort::ReadData(std::uint32_t code, int memory, const TransferProgress& progress)
{
    CommandBlock command{};
    // Only a listing names its memory in this command; for the other codes the argument is
    // ignored.
    if (code == kReadListing)
        PutU16(command.data(), static_cast<std::size_t>(memory));
    bool ready = false;
    for (int poll = 0; poll < kMaxPolls && !ready; ++poll) {
        if (const int status = Call(code, command); status != kStatusOk)
            return status;
        if (m_reply[0] == kReplyRefused)
            return kStatusRefused;
        ready = m_reply[0] == kReplyReady;
        if (!ready) {
            if (Cancelled())
                return kStatusCancelled;
            MachinePause(kCommandPause);
        }
    }
    if (!ready)
        return kStatusTimeOut;
    // Listings and ready names announce a 16-bit length at offset 6, other data a 32-bit length at
    // offset 4.
    const std::size_t length
        = code == kReadListing || code == kReadReadyName ? ReplyU16(m_reply, 6) : ReplyU32(m_reply, 4);
    m_received.reset();
    // A length beyond any file the machine keeps is a broken reply: nothing is read on its word.
    if (length > kMaxMachineFileLength)
        return kStatusBrokenPacket;
    // A length of zero leaves an empty buffer here, and TakeReceivedData reports that as nothing.
    m_received.emplace();
    m_received->reserve(length);
    std::vector<std::uint8_t> packet(kPacketSize);
    for (std::size_t done = 0; done < length;) {
        // A whole packet is read each time, but only the announced part is kept: with 10 bytes
        // left, the first 10 of the last packet are appended and the rest is padding.
        const std::size_t chunk = std::min(kPacketSize, length - done);
        const int got = m_device->ReadPacket(packet);
        // The sign is tested before the cast, since a negative count would turn into a huge one. A
        // last packet shorter than kPacketSize is accepted if it covers the chunk.
        if (got < 0 || static_cast<std::size_t>(got) < chunk) {
            m_received.reset();
            return kStatusBrokenPacket;
        }
        m_received->insert(m_received->end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(chunk));
        done += chunk;
        if (progress)
            progress(done, length);
    }
    // A cancel during the packets takes effect here, after the machine has handed over all it
    // announced; the complete data is then dropped.
    if (Cancelled()) {
        m_received.reset();
        return kStatusCancelled;
    }
    return kStatusOk;
}

int MachinePort::SetCurrentFolder(int memory, const std::string& folder)
{
    // The detail is not passed on; callers get the status alone.
    int detail = kDetailNone;
    return SendNamedCommand(kSetFolder, memory, folder, &detail);
}

int MachinePort::ReadListing(int memory)
{
    return ReadData(kReadListing, memory, {});
}

int MachinePort::SendDesign(int memory, const std::string& machinePath, std::span<const std::uint8_t> image,
    int* detail, const TransferProgress& progress)
{
    return SendPadded(memory, machinePath, image, detail, progress);
}

int MachinePort::SendPadded(int memory, const std::string& machinePath, std::span<const std::uint8_t> image,
    int* detail, const TransferProgress& progress)
{
    // A zero-filled copy in whole packets; the data command still announces image.size().
    std::vector<std::uint8_t> padded(PaddedSize(image.size()), 0);
    std::copy(image.begin(), image.end(), padded.begin());
    if (const int status = SendNamedCommand(kSendName, memory, machinePath, detail); status != kStatusOk)
        return status;
    MachinePause(kCommandPause);
    if (const int status = WriteDataPackets(kSendData, padded, image.size(), progress); status != kStatusOk) {
        // Replaces any earlier detail: once the name has gone through, a failure here means the
        // design was not stored.
        SetDetail(detail, kDetailNotRegistered);
        return status;
    }
    // Frees the copy before the wait, which can be long.
    padded = {};
    const int state = AwaitCompletion(kQuerySendDone);
    // A cancel or a failed query passes through unchanged, while a machine state other than ready
    // becomes kStatusSendFailed.
    if (state < 0)
        return state;
    return state == kReplyReady ? kStatusOk : kStatusSendFailed;
}

int MachinePort::SendDesignFile(int memory, const std::string& machinePath, const std::string& pcPath, int* detail,
    const TransferProgress& progress)
{
    // The file is turned into a JEF image before the first command, so an unusable one costs no
    // exchange with the machine. The image arrives through m_received and replaces bytes not yet
    // taken.
    if (const int status = LoadDesignForMachine(pcPath); status != kStatusOk)
        return status;
    std::optional<std::vector<std::uint8_t>> image = TakeReceivedData();
    if (!image || image->empty())
        return kStatusOpenFile;
    return SendPadded(memory, machinePath, *image, detail, progress);
}

// The design stays in m_received for the caller to collect with TakeReceivedData.
int MachinePort::ReceiveDesign(int memory, const std::string& machinePath, int* detail)
{
    if (const int status = SendNamedCommand(kReceiveName, memory, machinePath, detail); status != kStatusOk)
        return status;
    MachinePause(kCommandPause);
    const int status = ReadData(kReceiveData, 0, {});
    if (status != kStatusOk)
        SetDetail(detail, kDetailNotReceived);
    return status;
}

int MachinePort::DeleteOnMachine(int memory, const std::string& machinePath, int* detail, const DeleteRefusal& refusal)
{
    if (const int status = SendNamedCommand(kDeleteName, memory, machinePath, detail); status != kStatusOk)
        return status;
    MachinePause(kCommandPause);
    if (const int status = Call(kDeleteExecute, {}); status != kStatusOk)
        return status;
    // The callback sees the refusing reply and may ask for one more try. That Call overwrites
    // m_reply, so the test below judges the latest answer, whether or not there was a second try.
    if (m_reply[0] == kReplyRefused && refusal && refusal(m_reply)) {
        if (const int status = Call(kDeleteExecute, {}); status != kStatusOk)
            return status;
    }
    if (m_reply[0] == kReplyRefused) {
        SetDetail(detail, kDetailNotDeleted);
        return kStatusRefused;
    }
    // An accepted delete may still be under way, so its result comes from the completion query.
    const int state = AwaitCompletion(kQueryDeleteDone);
    if (state < 0)
        return state;
    if (state != kReplyReady) {
        SetDetail(detail, kDetailNotDeleted);
        return kStatusRefused;
    }
    return kStatusOk;
}

int MachinePort::RenameOnMachine(int memory, const std::string& oldPath, const std::string& newName, int* detail)
{
    // The new name may span several packets, unlike the old path, which has to fit in one.
    const std::vector<std::uint8_t> block = PaddedText(newName);
    if (const int status = SendNamedCommand(kRenameOldName, memory, oldPath, detail); status != kStatusOk)
        return status;
    MachinePause(kCommandPause);
    const int status = WriteDataPackets(kRenameNewName, block, newName.size() + 1, {});
    if (status != kStatusOk)
        SetDetail(detail, kDetailNotRegistered);
    return status;
}

int MachinePort::FolderCommand(
    int memory, const std::string& folder, const std::string& newName, int operation, int* detail)
{
    // Built with its terminator and padded, so the last full-packet slice in the loop below stays
    // inside the block.
    const std::vector<std::uint8_t> block = PaddedText(newName);
    if (const int status = SendNamedCommand(kFolderPath, memory, folder, detail); status != kStatusOk)
        return status;
    MachinePause(kCommandPause);
    CommandBlock command{};
    PutU16(command.data(), static_cast<std::size_t>(operation));
    PutU16(command.data() + 2, newName.size() + 1);
    if (const int status = Call(kFolderExecute, command); status != kStatusOk)
        return status;
    if (m_reply[0] == kReplyRefused) {
        SetDetail(detail, kDetailNotRegistered);
        return kStatusRefused;
    }
    for (std::size_t sent = 0; sent < newName.size() + 1; sent += kPacketSize)
        if (!m_device->WritePacket({block.data() + sent, kPacketSize}))
            return kStatusSendPacket;
    // No completion query follows: success means that the machine took the command and the packets
    // were written.
    return kStatusOk;
}

int MachinePort::SelectOnMachine(int memory, const std::string& machinePath, int* detail)
{
    if (const int status = SendNamedCommand(kSelectName, memory, machinePath, detail); status != kStatusOk)
        return status;
    MachinePause(kCommandPause);
    if (const int status = Call(kSelectExecute, {}); status != kStatusOk)
        return status;
    // A refusal at this step leaves the detail alone; only the name step fills it in.
    return m_reply[0] == kReplyRefused ? kStatusRefused : kStatusOk;
}

int MachinePort::ReadMachineIdentity(int* id, std::string* name)
{
    // The first command byte tells the machine whether its name is wanted as well.
    const CommandBlock command{static_cast<std::uint8_t>(name ? 1 : 0), 0, 0, 0};
    if (const int status = Call(kIdentity, command); status != kStatusOk)
        return status;
    // Taken before the refusal test, so the id is delivered even when the name is refused.
    if (id)
        *id = m_reply[2];
    if (!name)
        return kStatusOk;
    if (m_reply[0] == kReplyRefused)
        return kStatusRefused;
    // A 16-bit length, so at most 65535 bytes are gathered. The caller's name is assigned only
    // once all of them have arrived.
    const std::size_t length = ReplyU16(m_reply, 6);
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> packet(kPacketSize);
    for (std::size_t done = 0; done < length;) {
        const std::size_t chunk = std::min(kPacketSize, length - done);
        const int got = m_device->ReadPacket(packet);
        if (got < 0 || static_cast<std::size_t>(got) < chunk)
            return kStatusBrokenPacket;
        bytes.insert(bytes.end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(chunk));
        done += chunk;
    }
    *name = NameFromBytes(bytes);
    return kStatusOk;
}

// Returns the state byte, or kStatusCommand when the call failed. The array, if given, must have
// room for three values and is left untouched on failure.
int MachinePort::ReadSewingState(int* values)
{
    if (Call(kSewingState, {}) != kStatusOk)
        return kStatusCommand;
    if (values) {
        values[0] = m_reply[2];
        values[1] = m_reply[3];
        values[2] = static_cast<int>(ReplyU32(m_reply, 4));
    }
    return m_reply[0];
}

// The name passes through m_received and is taken out again, so no bytes stay behind. A reply
// without data gives an empty name and still kStatusOk.
int MachinePort::ReadReadyFileName(std::string* name)
{
    if (const int status = ReadData(kReadReadyName, 0, {}); status != kStatusOk)
        return status;
    const std::optional<std::vector<std::uint8_t>> bytes = TakeReceivedData();
    if (name)
        *name = bytes ? NameFromBytes(*bytes) : std::string();
    return kStatusOk;
}

std::optional<std::vector<std::uint8_t>> MachinePort::TakeReceivedData()
{
    std::optional<std::vector<std::uint8_t>> bytes = std::move(m_received);
    // Moving from an optional leaves it engaged with an emptied vector, so the reset is what makes
    // the port hold nothing.
    m_received.reset();
    if (bytes && bytes->empty())
        return std::nullopt;
    return bytes;
}

} // namespace corvantia::sewing
