/*
 * Checks logic that needs no window: splitting and dispatching file names, reading the command
 * line, packing a path for hand-over, counting timer ticks and gathering a name sent one character
 * at a time. The tests pass plain values in and compare what comes back. The timer and the
 * conversation keep state between calls, so the order of calls within those two tests matters.
 */
#include "app/frame/FrameTimer.h"
#include "app/shell/CommandLine.h"
#include "app/shell/FileDispatch.h"
#include "app/shell/InstanceGuard.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(OpenFileName, TrimsAndTakesTheExtensionOfTheFileName)
{
    struct Case {
        const char* path;
        const char* extension;
    };
    // The extension is what follows the last dot of the last path component, after trailing blanks
    // are cut: "/designs.old/cap" has none although its folder has a dot, and a name that starts
    // with its only dot, ".ziv", has none either. Letter case is kept here; ignoring it is left to
    // OpenActionFor.
    for (const Case& c : {Case{"/designs/cap.ziv", "ziv"}, Case{"/designs/cap.DST  ", "DST"}, Case{"/designs/.ziv", ""},
             Case{"/designs.old/cap", ""}, Case{"cap.tar.gz", "gz"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SplitOpenFileName(c.path).extension, c.extension);
    }
    EXPECT_EQ(SplitOpenFileName("/a/b.dst \t").path, "/a/b.dst");
}

TEST(OpenFileName, DispatchFollowsTheExtensionTableWithoutRegardToCase)
{
    struct Case {
        const char* extension;
        OpenAction action;
    };
    for (const Case& c :
        {Case{"ziv", OpenAction::NativeProject}, Case{"EFM", OpenAction::EncipheredProject},
            Case{"dav", OpenAction::CondensedStitches}, Case{"exp", OpenAction::ExpandedStitches},
            Case{"svgz", OpenAction::Artwork}, Case{"PES", OpenAction::HomeFormat}, Case{"pec", OpenAction::HomeFormat},
            Case{"Dst", OpenAction::Tajima}, Case{"pat", OpenAction::ShcPattern}, Case{"jpeg", OpenAction::Unknown},
            Case{"gfm", OpenAction::NativeProject}, Case{"", OpenAction::Unknown}}) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(OpenActionFor(c.extension), c.action);
    }
    EXPECT_TRUE(EditModeOnlyAfterSuccess(OpenAction::CondensedStitches));
    EXPECT_FALSE(EditModeOnlyAfterSuccess(OpenAction::Tajima));
}

TEST(CommandLine, TakesTheFileAndTheBatchSwitchInAnyCase)
{
    COru4CommandLineInfo line;
    const std::vector<std::string> arguments = {"-davtoziv", "/home/anna/cap.ziv"};
    line.Parse(arguments);
    EXPECT_TRUE(line.m_bBatch);
    EXPECT_EQ(line.m_strFileName, "/home/anna/cap.ziv");
    EXPECT_EQ(line.m_nShellCommand, ShellCommand::Open);

    COru4CommandLineInfo plain;
    const std::vector<std::string> word = {"DavToZiv"};
    plain.Parse(word);
    EXPECT_FALSE(plain.m_bBatch) << "only with a switch prefix";
    EXPECT_EQ(plain.m_strFileName, "DavToZiv");

    EXPECT_TRUE(IsBatchRun(COru4CommandLineInfo{}, "davtozivbatch"));
    EXPECT_FALSE(IsBatchRun(COru4CommandLineInfo{}, "Corvantia"));
}

TEST(HandOver, CarriesThePathBetweenQuotes)
{
    const std::string path = "/home/anna/Designs/Kappe 2.ziv";
    const QByteArray record = EncodeHandOver(path);
    // Two bytes go to each character of the path and its two quotes, plus 12 more: 30 characters
    // give 2 * 32 + 12 = 76. The sum uses path.size(), so it holds for a plain ASCII path like
    // this one.
    EXPECT_EQ(record.size(), 2 * static_cast<qsizetype>(path.size() + 2) + 12);
    EXPECT_EQ(DecodeHandOver(record), path);
    // Two 16-bit characters without quotes yield no path. The length 4 is passed because the
    // literal contains zero bytes.
    EXPECT_EQ(DecodeHandOver(QByteArray("n\0o\0", 4)), "");
    EXPECT_EQ(DecodeHandOver(QByteArray()), "");
}

TEST(FrameTimer, StepsFallDueOnTheirSchedule)
{
    FrameCountdowns countdowns;
    std::vector<int> seconds, polls, autosaves;
    // Tick 5 stands for 2.5 seconds, so 240 ticks cover two minutes. The autosave after tick 180
    // would fall due at 300, outside the loop.
    for (int tick = 1; tick <= 240; ++tick) {
        const FrameTimerSteps steps = countdowns.Tick();
        if (steps.second)
            seconds.push_back(tick);
        if (steps.poll)
            polls.push_back(tick);
        if (steps.autosave)
            autosaves.push_back(tick);
    }
    EXPECT_EQ(seconds.front(), 1);
    EXPECT_EQ(seconds[1], 3);
    EXPECT_EQ(polls.front(), 5) << "first after 2.5 seconds";
    EXPECT_EQ(polls[1], 15);
    EXPECT_EQ(autosaves, (std::vector<int>{60, 180})) << "first after 30 seconds, then every minute";
}

} // namespace
} // namespace corvantia

#include "app/frame/ControllerLink.h"
#include "app/shell/ShellTexts.h"
#include "platform/host/Prompts.h"

namespace corvantia {
namespace {

TEST(Controller, ANameWithoutAFlushAppendsToTheOldOne)
{
    // A zero ends the name and returns it but does not empty the buffer, so a second zero gives
    // the same name again. OnFlushName has to come before the next name.
    CControllerConversation conversation(nullptr);
    for (const char16_t c : std::u16string(u"/d/a.ziv"))
        EXPECT_FALSE(conversation.OnRemoteOpen(c).has_value());
    EXPECT_EQ(conversation.OnRemoteOpen(0), "/d/a.ziv");
    EXPECT_EQ(conversation.OnRemoteOpen(0), "/d/a.ziv");
    conversation.OnFlushName();
    for (const char16_t c : std::u16string(u"/d/\u00e9.ziv"))
        conversation.OnRemoteOpen(c);
    EXPECT_EQ(conversation.OnRemoteOpen(0), "/d/\u00e9.ziv");
}

} // namespace
} // namespace corvantia
