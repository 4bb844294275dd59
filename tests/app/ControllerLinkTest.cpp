/*
 * Plays the two outside programs, the controller and the order program, with a fake local socket
 * server, and checks the text lines that the links and commands exchange with them. A message is a
 * name, a space and a decimal number, and a path travels as a run of such messages closed by an
 * end marker. Both ends share one thread, so a test must let the event loop run between sending
 * and checking. Prompts are recorded instead of shown. The last tests need no socket: they check
 * how a buffer is cut into lines and how version numbers are read from update files.
 */
#include "app/frame/ControllerLink.h"
#include "app/AppTesting.h"
#include "app/frame/ControllerLines.h"
#include "app/frame/MachineCommands.h"
#include "app/frame/OztLink.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/UpdateFileVersion.h"
#include "document/Oru4Doc.h"
#include "formats/exp/ExpFile.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// A controller that listens where the program looks for it and keeps the lines it gets.
class FakeController {
public:
    // Must be built before the link connects, because a link finds a controller by its listening
    // socket.
    explicit FakeController(const fs::path& socket)
    {
        // Qt applies the access option when listening starts, so it is set first.
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        // On Unix a socket file left by a crashed run would make listen fail with the address in
        // use.
        QLocalServer::removeServer(QString::fromStdString(socket.string()));
        EXPECT_TRUE(m_server.listen(QString::fromStdString(socket.string())));
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied until
            // it gives null. The newest connection becomes the one Send writes to.
            while (QLocalSocket* peer = m_server.nextPendingConnection()) {
                m_peer = peer;
                QObject::connect(peer, &QLocalSocket::readyRead, [this, peer] {
                    m_buffer += peer->readAll().toStdString();
                    // A read may bring half a line or several at once. Complete lines move to the
                    // list without their newline, and an unfinished tail stays in the buffer for
                    // the next read.
                    for (std::size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
                        lines.push_back(m_buffer.substr(0, end));
                        m_buffer.erase(0, end + 1);
                    }
                });
            }
        });
    }

    void Send(const std::string& line)
    {
        // The connection is accepted in the event loop, so a test has to settle after connecting
        // and before its first Send. A failure here leaves Send but not the calling test.
        ASSERT_NE(m_peer, nullptr);
        m_peer->write((line + "\n").c_str());
        m_peer->flush();
    }
    /// Lets the lines travel.
    static void Settle() { QTest::qWait(50); }

    // Counts messages of one kind, end markers included. The space after the name keeps a longer
    // name with the same beginning from matching.
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(name + " ", 0) == 0;
        return n;
    }
    /// The path the messages of a kind spelled out, after the last end marker before it.
    std::string Path(const std::string& name) const
    {
        std::u16string path;
        for (const std::string& line : lines) {
            if (line.rfind(name + " ", 0) != 0)
                continue;
            // The number packs two 16-bit halves: the character in the low one and its position,
            // from zero, in the high one. For "/d" the messages are 47 and 65636, the latter being
            // 65536 + 100.
            const unsigned long value = std::stoul(line.substr(name.size() + 1));
            // An end marker has no character and carries the length in its high half. Reading
            // stops at the first one that fits the characters gathered so far, so a test clears
            // the lines before it reads a second path.
            if ((value & 0xFFFF) == 0 && !path.empty() && (value >> 16) == path.size())
                return QString::fromStdU16String(path).toStdString();
            path.push_back(static_cast<char16_t>(value & 0xFFFF));
        }
        // Reached when no end marker closed a path, and also after a lone 0, which is how an empty
        // path is sent.
        return {};
    }

    // Complete lines in order of arrival. Tests clear it between phases so that counts and
    // positions start afresh.
    std::vector<std::string> lines;

private:
    QLocalServer m_server;
    // Null until a connection is accepted. The server owns the socket, so it is not deleted here.
    QLocalSocket* m_peer = nullptr;
    std::string m_buffer;
};

class ControllerLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::TestApplication();
        RegisterShellTexts();
    }

    // The order of these members matters: the link takes its paths from the folder, and the
    // conversation keeps a pointer to the link, so both are built after what they use and
    // destroyed before it.
    testing::TempFolder folder;
    CTavorOSLink link{{folder.Path() / "tavor.socket", folder.Path() / "nowhere"}};
    CControllerConversation conversation{&link};
};

TEST_F(ControllerLinkTest, APathGoesOneCharacterAMessageAfterTheAnswer)
{
    FakeController controller(folder.Path() / "tavor.socket");
    link.m_nTemplateMode = 1;
    link.Connect(true);
    EXPECT_TRUE(link.HasController());
    FakeController::Settle();
    EXPECT_EQ(conversation.ReplyWait(), CControllerConversation::kReplyWaitSeconds);
    // A second load replaces the first while the answer is awaited. The counts below would be
    // higher if both were sent.
    conversation.QueueLoad("/d/first.ziv");
    conversation.QueueLoad("/d/rose.ziv");
    link.LoadDesign("/d/early.ziv"); // nothing goes before the controller has answered
    FakeController::Settle();
    EXPECT_TRUE(controller.lines.empty());
    // The acknowledgement releases what is pending: the template mode, then the path, then the end
    // marker.
    controller.Send("UWM_KV_REMOTE_DOC_ACK 0");
    FakeController::Settle();
    EXPECT_EQ(conversation.ReplyWait(), 0);
    ASSERT_FALSE(controller.lines.empty());
    EXPECT_EQ(controller.lines.front(), "UWM_QEL_REMOTE_TEMPLATEMODE 1");
    // "/d/rose.ziv" has 11 characters, and the end marker makes 12 messages.
    EXPECT_EQ(controller.Count("UWM_QEL_REMOTE_LOAD"), 11 + 1);
    EXPECT_EQ(controller.lines[2], "UWM_QEL_REMOTE_LOAD " + std::to_string((1 << 16) | 'd'));
    EXPECT_EQ(controller.lines.back(), "UWM_QEL_REMOTE_LOAD " + std::to_string(11 << 16));
    EXPECT_EQ(controller.Path("UWM_QEL_REMOTE_LOAD"), "/d/rose.ziv");
    // The template mode serves one load and falls back to 0 once sent.
    EXPECT_EQ(link.m_nTemplateMode, 0);

    // An empty path is the end marker alone; a queue needs no template mode.
    controller.lines.clear();
    conversation.QueueFiles({""});
    controller.Send("UWM_KV_REMOTE_DOC_ACK 0");
    FakeController::Settle();
    EXPECT_EQ(
        controller.lines, (std::vector<std::string>{"UWM_QEL_REMOTE_QUEUE 0", "UWM_QEL_REMOTE_COMPLETE_QUEING 0"}));
}

TEST_F(ControllerLinkTest, TheControllerNamesADesignToOpen)
{
    FakeController controller(folder.Path() / "tavor.socket");
    std::vector<std::string> opened;
    conversation.openDocument = [&](const std::string& path) { opened.push_back(path); };
    link.Connect(false);
    FakeController::Settle();
    EXPECT_EQ(conversation.ReplyWait(), 0) << "finding without starting arms no wait";
    controller.Send("UWM_KV_FLUSH_NAME 0");
    // Characters from the controller carry 1 in the high half whatever their position, so '/'
    // arrives as 65536 + 47 = 65583. The plain 0 that follows ends the name and leads to one call
    // of openDocument.
    for (char c : std::string("/d/a.ziv"))
        controller.Send("UWM_KV_REMOTE_OPEN " + std::to_string(0x10000 | c));
    controller.Send("UWM_KV_REMOTE_OPEN 0");
    controller.Send("UWM_KV_REMOTE_ADVMODE_NACK 0");
    FakeController::Settle();
    EXPECT_EQ(opened, (std::vector<std::string>{"/d/a.ziv"}));
    EXPECT_FALSE(conversation.AdvancedMode());
    // After the refusal the mode is off, and one poll step sends one new request.
    conversation.PollStep();
    FakeController::Settle();
    EXPECT_EQ(controller.Count("UWM_QEL_REMOTE_ADVMODE_REQ"), 1);
}

TEST_F(ControllerLinkTest, ASilentOrMissingControllerIsTold)
{
    RecordingPrompts prompts; // answers Yes, the default
    // No fake controller is built in this test, so nothing listens on the socket.
    link.Connect(false);
    EXPECT_FALSE(link.HasController());
    conversation.PollStep();
    EXPECT_TRUE(conversation.AdvancedMode()) << "without a controller the advanced mode is allowed";
    conversation.ArmReplyWait();
    // Each call stands for one second, so the whole wait passes without a clock.
    for (int second = 0; second < CControllerConversation::kReplyWaitSeconds; ++second)
        conversation.SecondStep(prompts);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Tavor OS is not responding.  Would you like to try Again?");
    EXPECT_EQ(conversation.ReplyWait(), 15) << "Yes waits again";
}

TEST_F(ControllerLinkTest, AControllerThatCannotBeStartedIsToldAtOnceWithoutWaiting)
{
    int waits = 0;
    // Stands in for the wait on a freshly started program. It counts its calls and reports that
    // the program did not listen in time.
    link.awaitStartedController = [&waits] {
        ++waits;
        return false;
    };
    RecordingPrompts prompts;
    // Connect takes no prompts argument, so the recorder is installed as the current one. It is a
    // local object and has to be uninstalled before it goes out of scope.
    SetCurrentPrompts(&prompts);
    link.Connect(true); // the install folder holds no program
    // The hook returns the reason for a failure, or an empty optional when the program started.
    link.startProgram = [](const fs::path&) { return std::optional<std::string>("Permission denied"); };
    link.Connect(true);
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(waits, 0) << "nothing started, so nothing is waited for";
    EXPECT_EQ(conversation.ReplyWait(), 0) << "nor is its answer awaited";
    ASSERT_EQ(prompts.Messages().size(), 2u);
    const std::string program = (folder.Path() / "nowhere" / "Tavor").string();
    // The system words the reason of the first failure, so only the text before it is compared.
    // The second reason comes from the hook and is compared whole.
    EXPECT_NE(
        prompts.Messages()[0].text.find("Tavor OS could not be started from " + program + ": "), std::string::npos)
        << prompts.Messages()[0].text;
    EXPECT_EQ(prompts.Messages()[1].text, "Tavor OS could not be started from " + program + ": Permission denied.");

    // A program that starts is waited for, and its answer awaited even when it does not listen in time.
    link.startProgram = [](const fs::path&) { return std::optional<std::string>(); };
    link.Connect(true);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(conversation.ReplyWait(), CControllerConversation::kReplyWaitSeconds);
}

TEST_F(ControllerLinkTest, CopiesAreNamedAfterTheDesign)
{
    // Characters such as the slash and colon are dropped, not replaced, and so are the quotation
    // marks and line break below.
    EXPECT_EQ(ControllerLetteringName(u"A/B:C"), "ABC");
    EXPECT_EQ(ControllerLetteringName(u"\u00ABHi\u00BB\n"), "Hi");
    COru4Doc saved;
    saved.SetPathName("/home/u/Designs/rose.exp");
    // A saved design keeps its file name, and its extension becomes .ziv in the given folder.
    EXPECT_EQ(ControllerCopyPath(saved, folder.Path()), folder.Path() / "rose.ziv");
    COru4Doc unsaved;
    const fs::path made = ControllerCopyPath(unsaved, folder.Path());
    EXPECT_EQ(made.parent_path(), folder.Path());
    EXPECT_EQ(made.extension(), ".ziv");
    EXPECT_EQ(made.filename().string().rfind("Tavor", 0), 0u);
    // An unsaved design gets a made-up name starting with "Tavor", and asking again must give
    // another one.
    EXPECT_NE(ControllerCopyPath(unsaved, folder.Path()), made);

    // A design that is one lettering goes under its text, unless another open design has that title.
    COru4Doc lettered;
    auto design = std::make_unique<CDesign>();
    auto lettering = std::make_unique<CLettering>();
    lettering->SetText(u"A/B:C");
    design->AddChild(std::move(lettering));
    lettered.InsertDesign(false, std::move(design));
    EXPECT_EQ(ControllerCopyPath(lettered, folder.Path(), {"other.ziv"}, true), folder.Path() / "ABC.ziv");
    // "abc.v2.ziv" clashes with "ABC" despite the different case and the extra part after the
    // first dot, so the made-up name is used instead.
    EXPECT_EQ(
        ControllerCopyPath(lettered, folder.Path(), {"abc.v2.ziv"}, true).filename().string().rfind("Tavor", 0), 0u);
}

TEST_F(ControllerLinkTest, QueueingAnUnsavedDesignWritesATemporaryCopy)
{
    FakeController controller(folder.Path() / "tavor.socket");
    COru4Doc document;
    // Nothing here creates the Temp folder, so the file found below also shows that the command
    // made it.
    MachineCommands commands(conversation, folder.Path() / "Temp");
    // The test never calls Connect: queueing reaches the controller by itself and stays pending
    // until the acknowledgement.
    commands.QueueCurrent(&document);
    EXPECT_TRUE(conversation.QueuePending());
    FakeController::Settle();
    controller.Send("UWM_KV_REMOTE_DOC_ACK 0");
    FakeController::Settle();
    const std::string path = controller.Path("UWM_QEL_REMOTE_QUEUE");
    EXPECT_EQ(fs::path(path).parent_path(), folder.Path() / "Temp");
    // The copy has to be on disk by the time its path arrives, since the path is all the receiver
    // gets.
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::path(path).extension(), ".ziv");
}

TEST_F(ControllerLinkTest, LoadDesignWithoutADesignWindowStartsTheControllerAndAFailedCopyIsTold)
{
    // With no design window the command still reaches the controller: it loads an empty path, nothing.
    FakeController controller(folder.Path() / "tavor.socket");
    MachineCommands commands(conversation, folder.Path() / "Temp");
    commands.Load(nullptr, 0, {});
    EXPECT_TRUE(link.HasController());
    EXPECT_EQ(conversation.ReplyWait(), CControllerConversation::kReplyWaitSeconds);
    EXPECT_TRUE(conversation.LoadPending());
    FakeController::Settle();
    controller.Send("UWM_KV_REMOTE_DOC_ACK 0");
    FakeController::Settle();
    EXPECT_EQ(controller.lines, (std::vector<std::string>{"UWM_QEL_REMOTE_TEMPLATEMODE 0", "UWM_QEL_REMOTE_LOAD 0"}));

    // A copy that cannot be written is told, and nothing waits for the controller.
    RecordingPrompts prompts;
    conversation.OnDocNack();
    // A plain file stands where the folder should be, so no copy can be written below it whatever
    // rights the user has.
    std::ofstream(folder.Path() / "NotAFolder") << "x";
    MachineCommands blocked(conversation, folder.Path() / "NotAFolder");
    COru4Doc document(&prompts);
    SetCurrentPrompts(&prompts);
    blocked.Load(&document, 0, {});
    SetCurrentPrompts(nullptr);
    // The failed copy must leave no load behind, or a later acknowledgement would send it.
    EXPECT_FALSE(conversation.LoadPending());
    // The recorder is both the document's own and the current one, yet the failure is told once.
    ASSERT_EQ(prompts.Messages().size(), 1u);
}

TEST_F(ControllerLinkTest, TheOrderProgramGetsThePathByteByByteThenOpen)
{
    FakeController ozt(folder.Path() / "ozt.socket");
    // Hides the fixture's link of the same name, so everything below talks to the order program.
    COztLink link(folder.Path() / "nowhere", folder.Path() / "ozt.socket");
    link.Start();
    ASSERT_TRUE(link.HasOrderProgram());
    FakeController::Settle();
    COru4Doc empty;
    link.SendDesign(empty, folder.Path() / "Temp");
    FakeController::Settle();
    EXPECT_TRUE(ozt.lines.empty()) << "an empty design sends nothing";

    COru4Doc document;
    std::vector<CExpandedPoint> stitches;
    const std::vector<std::uint8_t> exp = {0x0A, 0x00, 0x00, 0x0A, 0x80, 0x10};
    ASSERT_EQ(ReadExpStitches(exp, stitches), ExpReadFault::None);
    // The stitches are moved into the document, and the vector is not read again.
    ASSERT_TRUE(document.ImportStitchList(std::move(stitches), false));
    document.SetPathName("/somewhere/Cap.ziv");
    link.SendDesign(document, folder.Path() / "Temp");
    FakeController::Settle();
    // The copy takes the design's name but not its folder, which need not exist:
    // "/somewhere/Cap.ziv" becomes Cap.exp under Temp.
    const std::string path = (folder.Path() / "Temp" / "Cap.exp").string();
    EXPECT_TRUE(fs::exists(path));
    // One message for each byte of the path plus the end marker.
    EXPECT_EQ(ozt.Count(COztLink::kCharacterMessage), static_cast<int>(path.size()) + 1);
    EXPECT_EQ(ozt.Path(COztLink::kCharacterMessage), path);
    // The open request comes last, when the whole path has been delivered.
    EXPECT_EQ(ozt.lines.back(), "OZT_OPEN 0");

    ozt.lines.clear();
    // An empty path makes the same design unsaved again, so its copy gets a made-up name starting
    // with D.
    document.SetPathName({});
    link.SendDesign(document, folder.Path() / "Temp");
    FakeController::Settle();
    const std::string unsaved = ozt.Path(COztLink::kCharacterMessage);
    EXPECT_EQ(fs::path(unsaved).filename().string().front(), 'D');
    EXPECT_EQ(fs::path(unsaved).extension(), ".exp");
}

TEST(ControllerLines, WholeLinesAreTakenAndTheRestWaits)
{
    std::string buffer = "UWM_KV_REMOTE_DOC_ACK 0\nUWM_KV_REMOTE_OPEN 65\nUWM_KV_REM";
    // Whole lines are taken out of the buffer, which is passed by reference, and the unfinished
    // tail stays until more text arrives.
    std::vector<ControllerLine> lines = TakeControllerLines(buffer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].name, "UWM_KV_REMOTE_OPEN");
    EXPECT_EQ(lines[1].lParam, 65u);
    EXPECT_EQ(buffer, "UWM_KV_REM");
    // Completes the waiting tail. The value "x" is no number and reads as 0, and the empty line
    // after it yields no entry.
    buffer += "OTE_OPEN x\n\n";
    lines = TakeControllerLines(buffer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].lParam, 0u);
    // With no newline in sight a buffer could grow without end, so 300 characters are thrown away
    // instead of kept.
    buffer = std::string(300, 'x');
    EXPECT_TRUE(TakeControllerLines(buffer).empty());
    EXPECT_TRUE(buffer.empty()) << "a line longer than any message is dropped";
}

TEST(UpdateFileVersion, VersionBytesStandByKind)
{
    testing::TempFolder folder;
    fs::create_directories(folder.Path() / "Rsa");
    std::string bytes(26, '\0');
    // The 3 and 5 appear at two offsets. The .csa file gives them as 3.05 and the .rsa files in
    // reverse as 5.03, with the second number padded to two digits.
    bytes[2] = 3;
    bytes[3] = 5;
    bytes[24] = 3;
    bytes[25] = 5;
    for (const char* name : {"OruApp01.csa", "OruAppC0.rsa", "OruAppC2.rsa"})
        std::ofstream(folder.Path() / "Rsa" / name, std::ios::binary) << bytes;
    // One byte short: with 25 bytes the last offset is 24, so the byte at 25 cannot be read.
    std::ofstream(folder.Path() / "Rsa" / "OruAppC1.rsa", std::ios::binary) << std::string(25, '\0');
    EXPECT_EQ(GetUpdateFileVersion(1, folder.Path()), "3.05");
    // The file name holds the number as two hexadecimal digits: 192 is C0, 193 is C1 and 194 is
    // C2.
    EXPECT_EQ(GetUpdateFileVersion(192, folder.Path()), "5.03");
    EXPECT_EQ(GetUpdateFileVersion(194, folder.Path()), "5.03");
    EXPECT_EQ(GetUpdateFileVersion(193, folder.Path()), "0") << "too short";
    // A missing file, or a missing folder as in the next check, gives "0" and not an error.
    EXPECT_EQ(GetUpdateFileVersion(2, folder.Path()), "0");
    EXPECT_EQ(GetUpdateFileVersion(1, folder.Path() / "none"), "0");
}

} // namespace
} // namespace corvantia
