#include "SimulatedMachineFixture.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "sewing/link/protocol/CancelEvent.h"
#include "sewing/link/protocol/CommunicationErrors.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachineLimits.h"

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

using MachinePortTest = SimulatedMachineTest;

std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

/// A small JEF image of two colours.
std::vector<std::uint8_t> JefImage()
{
    const std::vector<std::uint8_t> exp = {0x0A, 0x00, 0x00, 0x0A, 0x80, 0x01, 0, 0, 0xF6, 0x00, 0x80, 0x10};
    std::vector<std::uint8_t> jef(static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), 12)));
    int size = 0;
    ConvertExpToJef(exp.data(), 12, jef.data(), &size);
    return jef;
}

/// Opens the port on the first machine and begins communication.
void Begin(MachinePort& port)
{
    ASSERT_EQ(port.Open(), kStatusOk);
    int detail = 0;
    ASSERT_EQ(port.BeginCommunication(&detail), kStatusOk);
}

TEST_F(MachinePortTest, DesignsGoInWholePacketsAndArriveWhole)
{
    const fs::path machine = AddMachine("a", 1);
    for (const std::size_t size : {std::size_t{0}, std::size_t{512}, std::size_t{513}}) {
        SCOPED_TRACE(size);
        fs::remove(machine / "traffic.log");
        std::ofstream(machine / "traffic.log").flush();
        MachinePort port;
        Begin(port);
        int detail = 0;
        std::vector<std::size_t> progress;
        const std::vector<std::uint8_t> image = Pattern(size);
        ASSERT_EQ(port.SendDesign(kBuiltInMemory, "\\EMB\\x.jef:007", image, &detail,
                      [&](std::size_t done, std::size_t total) { progress.push_back(done); }),
            kStatusOk);
        port.EndCommunication();
        const std::vector<std::string> traffic = Traffic(machine);
        // One name packet, then the data in whole packets: none for an empty image.
        EXPECT_EQ(Count(traffic, "write 512"), 1 + static_cast<int>((size + 511) / 512));
        EXPECT_EQ(progress.size(), (size + 511) / 512);
        EXPECT_EQ(ReadFileBytes(machine / "memory1" / "EMB" / "007=x.jef"), image);
    }
}

TEST_F(MachinePortTest, ReadyChecksPauseAsTheMachinePacesThem)
{
    const fs::path machine = AddMachine("a", 1);
    struct Case {
        const char* script;
        int status;
        int pauses;
        int detail;
    };
    const Case cases[] = {
        {"", kStatusOk, 1, 0},
        {"0x80002004 0 condition=5 kind=6 times=2\n", kStatusOk, 2, 39},
        {"0x80002004 0 condition=2 kind=6 times=always\n", kStatusTimeOut, 40, 33},
        {"0x80002004 0 condition=4 kind=6\n", kStatusRefused, 0, 36},
        {"0x80002004 0 condition=6 kind=6\n", kStatusRefused, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove(machine / "script");
        Script(machine, c.script);
        PauseCounter::pauses.clear();
        MachinePort port;
        ASSERT_EQ(port.Open(), kStatusOk);
        int detail = 0;
        EXPECT_EQ(port.BeginCommunication(&detail), c.status);
        EXPECT_EQ(PauseCounter::Count(kCommandPause), c.pauses);
        EXPECT_EQ(detail, c.detail);
    }
}

TEST_F(MachinePortTest, ReadsGiveUpOnAMachineThatStaysBusy)
{
    const fs::path machine = AddMachine("a", 1);
    Script(machine, "0x80002020 2 times=always\n");
    MachinePort port;
    Begin(port);
    int detail = 0;
    EXPECT_EQ(port.ReceiveDesign(kBuiltInMemory, "\\EMB\\x.jef", &detail), kStatusTimeOut);
    EXPECT_EQ(detail, kDetailNotReceived);
    EXPECT_EQ(Count(Traffic(machine), "call 0x80002020"), kMaxPolls);
    EXPECT_FALSE(port.TakeReceivedData());
}

TEST_F(MachinePortTest, ABusySenderIsAwaitedUntilCancelled)
{
    const fs::path machine = AddMachine("a", 1);
    Script(machine, "0x80002004 2 kind=1 times=5\n");
    MachinePort port;
    Begin(port);
    int detail = 0;
    EXPECT_EQ(port.SendDesign(kBuiltInMemory, "\\EMB\\x.jef:001", Pattern(10), &detail), kStatusOk);
    EXPECT_EQ(Count(Traffic(machine), "call 0x80002004"), 1 + 6);

    // A machine that never finishes keeps the sender waiting only until the user cancels.
    Script(machine, "0x80002004 2 kind=1 times=always\n");
    CancelEvent cancel;
    ASSERT_EQ(port.Open(&cancel), kStatusOk);
    static CancelEvent* pending;
    pending = &cancel;
    static int polls;
    polls = 0;
    SetMachineSleeper([](int ms) {
        if (ms == kCommandPause && ++polls == 20)
            pending->Signal();
    });
    EXPECT_EQ(port.SendDesign(kBuiltInMemory, "\\EMB\\x.jef:001", Pattern(10), &detail), kStatusCancelled);
}

TEST_F(MachinePortTest, OnlyADoneReplyToTheCompletionPollCountsAsDone)
{
    const fs::path machine = AddMachine("a", 1);
    struct Case {
        int state;
        int sendStatus;
        int deleteStatus;
    };
    // Refused, failed and states the protocol does not know all leave the design unsent or undeleted.
    const Case cases[] = {
        {kReplyReady, kStatusOk, kStatusOk},
        {kReplyRefused, kStatusSendFailed, kStatusRefused},
        {kReplyFailed, kStatusSendFailed, kStatusRefused},
        {7, kStatusSendFailed, kStatusRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_TRUE(WriteFileBytes(machine / "memory1" / "EMB" / "001=x.jef", Pattern(10)));
        fs::remove(machine / "script");
        Script(machine,
            "0x80002004 " + std::to_string(c.state) + " kind=1\n0x80002004 " + std::to_string(c.state) + " kind=2\n");
        MachinePort port;
        Begin(port);
        int detail = kDetailNone;
        EXPECT_EQ(port.SendDesign(kBuiltInMemory, "\\EMB\\x.jef:001", Pattern(10), &detail), c.sendStatus);
        detail = kDetailNone;
        EXPECT_EQ(port.DeleteOnMachine(kBuiltInMemory, "\\EMB\\x.jef:001", &detail), c.deleteStatus);
        EXPECT_EQ(detail, c.deleteStatus == kStatusOk ? kDetailNone : kDetailNotDeleted);
        port.EndCommunication();
    }
}

TEST_F(MachinePortTest, RefusalsCarryTheirDetail)
{
    const fs::path machine = AddMachine("a", 1);
    Script(machine, "0x80002014 0 reason=4\n0x8000201c 0 reason=2\n0x80002038 0\n0x80002028 0 times=2\n");
    MachinePort port;
    Begin(port);
    int detail = 0;
    EXPECT_EQ(port.SendDesign(kBuiltInMemory, "\\EMB\\x.jef:001", Pattern(10), &detail), kStatusRefused);
    EXPECT_EQ(detail, kDetailMessage);
    EXPECT_EQ(CommunicationErrorText(kStatusRefused, detail)->text,
        "The machine is displaying a message.\nStart communication after closing the message.");
    EXPECT_EQ(port.ReceiveDesign(kBuiltInMemory, "\\EMB\\x.jef", &detail), kStatusRefused);
    EXPECT_EQ(detail, kDetailRunning);
    detail = 0;
    EXPECT_EQ(port.FolderCommand(kBuiltInMemory, "\\EMB\\", "NEW", 2, &detail), kStatusRefused);
    EXPECT_EQ(detail, kDetailNotRegistered);
    detail = 0;
    int asked = 0;
    EXPECT_EQ(
        port.DeleteOnMachine(kBuiltInMemory, "\\EMB\\x.jef", &detail, [&](const ReplyBlock&) { return ++asked == 1; }),
        kStatusRefused);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(detail, kDetailNotDeleted);
}

TEST_F(MachinePortTest, FilesAreReceivedRenamedSelectedAndDeleted)
{
    const fs::path machine = AddMachine("a", 4, "Home machine");
    const std::vector<std::uint8_t> jef = JefImage();
    ASSERT_TRUE(WriteFileBytes(machine / "memory1" / "EMB" / "003=x.jef", jef));
    fs::create_directories(machine / "memory1" / "EMB" / "SUB");
    MachinePort port;
    Begin(port);
    int id = 0;
    std::string name;
    EXPECT_EQ(port.ReadMachineIdentity(&id, &name), kStatusOk);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(name, "Home machine");

    const fs::path pc = m_root / "pc";
    fs::create_directories(pc);
    int detail = 0;
    std::string target = (pc / "x.JEF+").string();
    ASSERT_EQ(port.ReceiveDesignToFile(kBuiltInMemory, "\\EMB\\x.jef:003", target, &detail), kStatusOk);
    EXPECT_EQ(target, (pc / "x.jef").string());
    EXPECT_TRUE(fs::exists(pc / "x.jef"));
    EXPECT_FALSE(fs::exists(pc / "x.JEF+"));
    std::string plain = (pc / "copy.bin").string();
    ASSERT_EQ(port.ReceiveDesignToFile(kBuiltInMemory, "\\EMB\\x.jef:003", plain, &detail), kStatusOk);
    EXPECT_EQ(ReadFileBytes(plain), jef);

    EXPECT_EQ(port.RenameOnMachine(kBuiltInMemory, "\\EMB\\x.jef:003", "y.jef", &detail), kStatusOk);
    EXPECT_TRUE(fs::exists(machine / "memory1" / "EMB" / "003=y.jef"));
    EXPECT_EQ(port.SelectOnMachine(kBuiltInMemory, "\\EMB\\y.jef:003", &detail), kStatusOk);
    std::string ready;
    EXPECT_EQ(port.ReadReadyFileName(&ready), kStatusOk);
    EXPECT_EQ(ready, "y.jef:003");
    EXPECT_EQ(port.SetCurrentFolder(kBuiltInMemory, "\\EMB\\"), kStatusOk);
    EXPECT_EQ(port.ReadListing(kBuiltInMemory), kStatusOk);
    const std::optional<std::vector<std::uint8_t>> listing = port.TakeReceivedData();
    ASSERT_TRUE(listing);
    EXPECT_EQ((*listing)[0], 2); // the folder and the design
    EXPECT_EQ(port.DeleteOnMachine(kBuiltInMemory, "\\EMB\\y.jef:003", &detail), kStatusOk);
    EXPECT_FALSE(fs::exists(machine / "memory1" / "EMB" / "003=y.jef"));
    port.EndCommunication();
}

TEST_F(MachinePortTest, AFileLongerThanAnyTheMachineKeepsIsRefusedUnread)
{
    const fs::path machine = AddMachine("a", 1);
    const fs::path designs = machine / "memory1" / "EMB";
    ASSERT_TRUE(WriteFileBytes(designs / "001=largest.jef", Pattern(kMaxMachineFileLength)));
    ASSERT_TRUE(WriteFileBytes(designs / "002=over.jef", Pattern(kMaxMachineFileLength + 1)));
    const fs::path pc = m_root / "pc";
    fs::create_directories(pc);
    const std::vector<std::uint8_t> kept = JefImage();
    ASSERT_TRUE(WriteFileBytes(pc / "over.jef", kept));

    MachinePort port;
    Begin(port);
    int detail = 0;
    std::string largest = (pc / "largest.jef").string();
    ASSERT_EQ(port.ReceiveDesignToFile(kBuiltInMemory, "\\EMB\\largest.jef:001", largest, &detail), kStatusOk);
    EXPECT_EQ(ReadFileBytes(largest), Pattern(kMaxMachineFileLength));

    fs::remove(machine / "traffic.log");
    std::ofstream(machine / "traffic.log").flush();
    std::string over = (pc / "over.jef").string();
    std::size_t progressed = 0;
    EXPECT_EQ(port.ReceiveDesignToFile(kBuiltInMemory, "\\EMB\\over.jef:002", over, &detail,
                  [&](std::size_t done, std::size_t) { progressed = done; }),
        kStatusBrokenPacket);
    EXPECT_EQ(detail, kDetailNotReceived);
    EXPECT_EQ(CommunicationErrorText(kStatusBrokenPacket, detail)->text, "Received broken packet.");
    EXPECT_EQ(Count(Traffic(machine), "read 512"), 0);
    EXPECT_EQ(progressed, 0u);
    EXPECT_EQ(ReadFileBytes(over), kept);
    EXPECT_FALSE(port.TakeReceivedData());
    // The bytes of an earlier read are dropped as well.
    ASSERT_EQ(port.ReceiveDesign(kBuiltInMemory, "\\EMB\\largest.jef:001", &detail), kStatusOk);
    detail = 0;
    EXPECT_EQ(port.ReceiveDesign(kBuiltInMemory, "\\EMB\\over.jef:002", &detail), kStatusBrokenPacket);
    EXPECT_EQ(detail, kDetailNotReceived);
    EXPECT_FALSE(port.TakeReceivedData());
    port.EndCommunication();
}

TEST_F(MachinePortTest, DesignFilesOfThePcAreSentAsJef)
{
    const fs::path machine = AddMachine("a", 1);
    const fs::path pc = m_root / "pc";
    fs::create_directories(pc);
    ASSERT_TRUE(WriteFileBytes(pc / "rose.JEF", JefImage()));
    ASSERT_TRUE(WriteFileBytes(pc / "note.txt", Pattern(40)));
    MachinePort port;
    Begin(port);
    int detail = 0;
    EXPECT_EQ(
        port.SendDesignFile(kBuiltInMemory, "\\EMB\\rose.jef:002", (pc / "rose.JEF").string(), &detail), kStatusOk);
    EXPECT_TRUE(fs::exists(machine / "memory1" / "EMB" / "002=rose.jef"));
    EXPECT_EQ(
        port.SendDesignFile(kBuiltInMemory, "\\EMB\\n:004", (pc / "note.txt").string(), &detail), kStatusBrokenFile);
    EXPECT_EQ(
        port.SendDesignFile(kBuiltInMemory, "\\EMB\\n:004", (pc / "gone.exp").string(), &detail), kStatusBrokenFile);
}

TEST_F(MachinePortTest, LinksChooseTheMachine)
{
    AddMachine("a", 1);
    AddMachine("b", 2);
    MachinePort port;
    EXPECT_EQ(port.Open(), kStatusOk); // the first machine found
    SetCurrentLinkName((m_root / "b").string());
    EXPECT_EQ(port.Open(), kStatusOk);
    int id = 0;
    EXPECT_EQ(port.ReadMachineIdentity(&id, nullptr), kStatusOk);
    EXPECT_EQ(id, 2);
    SetCurrentLinkName((m_root / "c").string());
    EXPECT_EQ(port.Open(), kStatusNoMachine);
    EXPECT_EQ(ShowCommunicationError(nullptr, kStatusNoMachine, "Sending", 0), 1);
    EXPECT_EQ(ui.driverSearches, 1);
    EXPECT_TRUE(ui.messages.empty());

    // Unplugging the machine fails its next call.
    SetCurrentLinkName({});
    ASSERT_EQ(port.Open(), kStatusOk);
    std::ofstream(m_root / "a" / "unplugged").flush();
    EXPECT_EQ(port.QueryState(kQueryReadyToSew, 0), kStatusCommand);
}

TEST_F(MachinePortTest, MachinePathsStayInsideTheMemory)
{
    const fs::path machine = AddMachine("a", 1);
    MachinePort port;
    Begin(port);
    int detail = 0;
    for (const char* path : {"\\EMB\\..\\..\\identity", "\\EMB\\a/b.jef:001", "\\..\\x:001"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(port.SendDesign(kBuiltInMemory, path, Pattern(10), &detail), kStatusOk);
        EXPECT_NE(port.ReceiveDesign(kBuiltInMemory, path, &detail), kStatusOk);
    }
    EXPECT_EQ(ReadFileBytes(machine / "identity").size(), std::string("id=1\nname=Sewing machine\n").size());
}

TEST(CommunicationErrors, EveryCodeHasItsText)
{
    struct Case {
        int code, detail;
        const char* text; // null: nothing is shown
        bool stop;
    };
    const Case cases[] = {{0, 0, nullptr, false}, {-11, 0, nullptr, false}, {-16, 0, nullptr, false},
        {-1, 0, "Communication time out.", true}, {-12, 39, "Communication error.", false},
        {-12, 128, "Cannot be deleted.", false}, {-15, 0, "The broken file was found.", false},
        {-99, 0, "Communication logic error.", false}, {-2, 0, "No defined error.", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<CommunicationMessage> message = CommunicationErrorText(c.code, c.detail);
        ASSERT_EQ(message.has_value(), c.text != nullptr);
        if (message) {
            EXPECT_EQ(message->text, c.text);
            EXPECT_EQ(message->stop, c.stop);
        }
    }
}

} // namespace
} // namespace corvantia::sewing
