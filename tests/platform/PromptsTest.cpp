/*
 * Installs a recorder as the current prompts, so that questions are answered by their default
 * button without a window, and messages, beeps and wait cursors can be counted afterwards.
 */
#include "platform/host/Prompts.h"

#include <gtest/gtest.h>

using namespace corvantia;

TEST(Prompts, WithoutAWindowTheDefaultButtonAnswersAndTheMessageIsKept)
{
    struct Case {
        PromptButtons buttons;
        int defaultButton;
        PromptAnswer expected;
    };
    // The default button counts from zero, so 1 in YesNo is No. The 5 lies past the two buttons of
    // OkCancel, and the answer falls back to the first, Ok.
    const Case cases[] = {
        {PromptButtons::Ok, 0, PromptAnswer::Ok},
        {PromptButtons::YesNo, 1, PromptAnswer::No},
        {PromptButtons::YesNoCancel, 2, PromptAnswer::Cancel},
        {PromptButtons::AbortRetryIgnore, 1, PromptAnswer::Retry},
        {PromptButtons::OkCancel, 5, PromptAnswer::Ok},
    };
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    for (const Case& c : cases)
        EXPECT_EQ(
            CurrentPrompts().Ask({"Save changes?", c.buttons, PromptIcon::Question, c.defaultButton, {}}), c.expected);
    EXPECT_EQ(prompts.Messages().size(), std::size(cases));
    EXPECT_EQ(prompts.Choose("Which?", {"a", "b", "c"}, 2), 2);
    EXPECT_EQ(prompts.Choose("Which?", {}, 0), -1);
    {
        WaitCursor wait;
        EXPECT_EQ(prompts.WaitDepth(), 1);
    }
    EXPECT_EQ(prompts.WaitDepth(), 0);
    CurrentPrompts().Beep();
    EXPECT_EQ(prompts.BeepCount(), 1);
    // The recorder is local to this test, so it must be uninstalled before it is destroyed.
    SetCurrentPrompts(nullptr);
    EXPECT_NE(&CurrentPrompts(), &prompts);
}
