#pragma once

#include <cstdint>

namespace corvantia::sewing {

/// The calls of the machine's command protocol.
enum MachineCall : std::uint32_t {
    kStateQuery = 0x80002004,
    kSetFolder = 0x8000200c,
    kReadListing = 0x80002010,
    kSendName = 0x80002014,
    kSendData = 0x80002018,
    kReceiveName = 0x8000201c,
    kReceiveData = 0x80002020,
    kDeleteName = 0x80002024,
    kDeleteExecute = 0x80002028,
    kRenameOldName = 0x8000202c,
    kRenameNewName = 0x80002030,
    kFolderPath = 0x80002034,
    kFolderExecute = 0x80002038,
    kIdentity = 0x8000203c,
    kSelectName = 0x80002040,
    kSelectExecute = 0x80002044,
    kSewingState = 0x80002048,
    kReadReadyName = 0x8000204c,
};

/// Calls whose command block carries a memory number and a name length, and that a name packet follows.
constexpr bool IsNamedCommand(std::uint32_t code)
{
    return code == kSetFolder || code == kSendName || code == kReceiveName || code == kDeleteName
        || code == kRenameOldName || code == kFolderPath || code == kSelectName;
}

/// The first byte of every reply.
enum ReplyState : int { kReplyRefused = 0, kReplyReady = 1, kReplyBusy = 2, kReplyFailed = 3 };

/// Kinds of the state query, the first byte of its command block.
enum QueryKind : int {
    kQuerySendDone = 1,
    kQueryDeleteDone = 2,
    kQueryReadyToSew = 5,
    kQueryCommunication = 6,
    kQueryDataChanged = 7,
};
inline constexpr int kBeginCommunication = 1;
inline constexpr int kEndCommunication = 2;

/// Refusal reasons of a named command (reply byte 2) and machine conditions of a state query (reply byte 4).
inline constexpr int kReasonRunning = 2;
inline constexpr int kReasonMessage = 4;
inline constexpr int kConditionRunning = 2;
inline constexpr int kConditionMessage = 4;
inline constexpr int kConditionBusy = 5;
inline constexpr int kConditionKrtFile = 6;

/// Memory numbers.
inline constexpr int kBuiltInMemory = 1;
inline constexpr int kAtaCard = 2;
inline constexpr int kUsbMemory = 3;
/// With the name kReadyFileName it addresses the design that the machine holds ready to sew.
inline constexpr int kReadyMemory = 4;
inline constexpr char kReadyFileName[] = "Ready to sew file";
/// The folder of designs in a memory.
inline constexpr char kDesignFolder[] = "\\EMB\\";

/// Status codes of machine operations; 0 is success.
enum MachineStatus : int {
    kStatusOk = 0,
    kStatusTimeOut = -1,
    kStatusPortFailed = -3,
    kStatusBrokenPacket = -4,
    kStatusSendPacket = -5,
    kStatusInvalidCommand = -6,
    kStatusNoMemory = -7,
    kStatusOpenFile = -8,
    kStatusReadFile = -9,
    kStatusWriteFile = -10,
    kStatusCancelled = -11,
    kStatusRefused = -12,
    kStatusSendFailed = -13,
    kStatusCommand = -14,
    kStatusBrokenFile = -15,
    kStatusNoMachine = -16,
    kStatusLogic = -99,
};

/// Detail codes that choose the message of a refusal.
enum MachineDetail : int {
    kDetailNone = 0,
    kDetailRunning = 33,
    kDetailMessage = 36,
    kDetailBusy = 39,
    kDetailKrtFile = 40,
    kDetailNotRegistered = 64,
    kDetailPreparing = 96,
    kDetailNotReceived = 97,
    kDetailNotDeleted = 128,
};

/// The protocol's pauses in milliseconds.
inline constexpr int kPacketPause = 10;
inline constexpr int kCommandPause = 700;
/// Polls of a data read and tries of the ready check before the machine counts as not answering.
inline constexpr int kMaxPolls = 40;

} // namespace corvantia::sewing
