/*
 * Drives the lock stitch property page through the classic property sheet and checks which flag
 * words, styles and undo steps come out. The fixture registers the page and keeps a document with
 * one design. A test adds walks, puts them into the selection, opens the sheet in selection or
 * defaults mode, clicks controls of the page and applies the pages. The page context, the current
 * prompts and the host's settings profile live outside the fixture, so whatever changes them has
 * to put them back before the next test.
 */
#include "app/panels/classic/LockStitchProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// The lock flags and the tie-in style are set before GenerateStitches, so that the stitches are
// made with them in place. The path is two legs at a right angle, 300 and 200 units long.
std::unique_ptr<CWalk> TiedWalk(int flags, int tieInStyle = 0)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 200)})
        walk->m_mainPoints.Append(p, 2);
    walk->m_nLockFlags = flags;
    walk->m_tieIn.Style = tieInStyle;
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

// Stands in for the user while it lives. The constructor makes it the current prompts and the
// destructor sets null, not the object that was there before, so two of these must not be nested.
class Answers final : public Prompts {
public:
    explicit Answers(PromptAnswer answer) : m_answer(answer) { SetCurrentPrompts(this); }
    ~Answers() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        // Recorded before the answer is picked, so the size of the list counts the questions
        // whichever buttons they offer. The given answer goes to OK/Cancel questions, the rest get
        // their default.
        told.push_back(message.text);
        return message.buttons == PromptButtons::OkCancel ? m_answer : DefaultAnswer(message);
    }
    int Choose(const std::string&, const std::vector<std::string>&, int index) override { return index; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    std::vector<std::string> told;

private:
    PromptAnswer m_answer;
};

// Each test gets a fresh document. The design belongs to the document, and the pointer here is
// just a shortcut to it.
class LockStitchPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        // Registered under the same id that Open asks for. Without it PreparePropertyPages would
        // have no factory for this page.
        RegisterClassicPage(CLockStitchProp::kPageId, [] { return std::make_unique<CLockStitchProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    // Runs after the test body, when its page set is already gone but the document still exists.
    void TearDown() override { ResetPageContext(); }

    // The raw pointer is taken before the move, because the unique pointer is empty afterwards.
    // The design owns the walk from then on.
    CWalk* Add(std::unique_ptr<CWalk> walk)
    {
        CWalk* added = walk.get();
        design->AddChild(std::move(walk));
        return added;
    }
    // The page's id is the sole bit pattern asked for, so a successful call yields this one page.
    // The caller keeps the returned set while it works with the page. The sheet is shown only if
    // there is a page to show.
    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CLockStitchProp::kPageId);
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty())
            prepared.sheet->show();
        return prepared;
    }
    // Needs a set with at least one page. The static cast holds because Open requests no other
    // kind of page.
    static CLockStitchProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CLockStitchProp&>(*prepared.pages.front());
    }
    /// The walk of that place among the design's walks; trims the page asked for stand between them.
    CWalk* Child(int index)
    {
        // The index is counted down at walks alone, because the test for null comes first. With
        // the children walk, trim, walk and index 1, the first walk lowers it to 0, the trim is
        // passed over and the second walk is returned. Null means there are fewer walks than asked
        // for.
        for (const auto& child : document.GetDesign(0)->Children())
            if (auto* walk = dynamic_cast<CWalk*>(child.get()); walk && index-- == 0)
                return walk;
        return nullptr;
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST(LockFlags, TheFlagWordShowsItsChoiceAndAChoiceWritesItsWord)
{
    // Several words share one choice: 0x21, 0x01 and 0x06 all read as tie-in and tie-off. The bit
    // 0x10 does not affect the choice, so 0x10 alone reads as none and 0x04 with 0x10 as tie-off.
    // A tie bit together with 0x08 fits no single choice and reads as mixed.
    const std::pair<int, int> choices[] = {{0x00, LockChoice::kNone}, {0x10, LockChoice::kNone},
        {0x21, LockChoice::kTieInAndOff}, {0x01, LockChoice::kTieInAndOff}, {0x06, LockChoice::kTieInAndOff},
        {0x02, LockChoice::kTieIn}, {0x04 | 0x10, LockChoice::kTieOff}, {0x08, LockChoice::kAfterLongConnector},
        {0x08 | 0x02, LockChoice::kMixed}};
    for (const auto& [flags, choice] : choices)
        EXPECT_EQ(CLockValues::ChoiceOfFlags(flags), choice) << "flags " << flags;
    // Writing is not the exact reverse of reading: 0x06 is shown as tie-in and tie-off, but that
    // choice is written as 0x21.
    EXPECT_EQ(CLockValues::FlagsOfChoice(LockChoice::kTieInAndOff), 0x21);
    EXPECT_EQ(CLockValues::FlagsOfChoice(LockChoice::kAfterLongConnector), 0x08);
}

TEST_F(LockStitchPage, DifferentChoicesShowNoneCheckedAndEachObjectKeepsItsOwn)
{
    CWalk* first = Add(TiedWalk(0x02, 2));
    CWalk* second = Add(TiedWalk(0x04, 4));
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CLockStitchProp& page = Page(prepared);
    // Counts through the choices, so it relies on their values from kNone to kAfterLongConnector
    // being consecutive.
    for (int choice = LockChoice::kNone; choice <= LockChoice::kAfterLongConnector; ++choice)
        EXPECT_FALSE(page.ChoiceButton(choice).isChecked()) << choice;
    EXPECT_EQ(page.StyleList(true).currentIndex(), -1) << "the styles differ";

    // Only the trim box is touched. Applying must therefore add 0x10 to each word, giving 0x12 and
    // 0x14, and leave the differing choices and styles as they were.
    page.TrimCheck().click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    // Walks are looked up again by place, so the checks see what the design holds after applying,
    // not what the earlier pointers refer to.
    EXPECT_EQ(Child(0)->m_nLockFlags, 0x02 | 0x10);
    EXPECT_EQ(Child(1)->m_nLockFlags, 0x04 | 0x10);
    EXPECT_EQ(Child(0)->m_tieIn.Style, 2);
    EXPECT_EQ(Child(1)->m_tieIn.Style, 4) << "each object keeps its own style";
    EXPECT_EQ(document.GetUndoCount(), 1);
    document.Undo();
    EXPECT_EQ(Child(1)->m_nLockFlags, 0x04);
}

TEST_F(LockStitchPage, BothTieBitsShowTieInAndTieOffAndApplyingWritesTheCombinedWord)
{
    CWalk* walk = Add(TiedWalk(0x02 | 0x04));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CLockStitchProp& page = Page(prepared);
    EXPECT_TRUE(page.ChoiceButton(LockChoice::kTieInAndOff).isChecked());
    EXPECT_TRUE(page.WhenList().isEnabled());
    // The button is already checked. The click still counts as a choice, which turns the word 0x06
    // into 0x21 on applying.
    page.ChoiceButton(LockChoice::kTieInAndOff).click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(Child(0)->m_nLockFlags, 0x21);
}

TEST_F(LockStitchPage, TheWidthFollowsTheStyleAndTheSettings)
{
    // The style is stored from zero, so 3 is the entry the messages below call Style 4.
    CWalk* walk = Add(TiedWalk(0x21, 3));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CLockStitchProp& page = Page(prepared);
    EXPECT_FALSE(page.WidthEdit(true).isEnabled()) << "Style 4 without the setting";
    EXPECT_TRUE(page.CountList(true).isEnabled());
    QComboBox& styles = page.StyleList(true);
    styles.setCurrentIndex(0);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the test has
    // to emit it itself.
    emit styles.activated(0);
    EXPECT_TRUE(page.WidthEdit(true).isEnabled());
    ResetPageContext();

    // Written before the second opening, which must find the setting in place. It is set back to 0
    // at the end because the profile outlives this test.
    CurrentHost().Profile().WriteInt("Settings", "LockWidthAllowed", 1);
    PreparedPageSet again = Open(PageMode::kSelection);
    EXPECT_TRUE(Page(again).WidthEdit(true).isEnabled()) << "Style 4 with the setting";
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        again.sheet->grab().save(QString("%1/lock-stitch-page.png").arg(folder));
    CurrentHost().Profile().WriteInt("Settings", "LockWidthAllowed", 0);
}

TEST_F(LockStitchPage, ALengthBeyondTheLargestIsRefused)
{
    Answers answers(PromptAnswer::Ok);
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    CLockStitchProp& page = Page(prepared);
    // Twice the limit is out of range whatever the limit is. Defaults mode needs no selected
    // object.
    page.LockLengthEdit().setText(QString::number(CLockValues::LargestLength() * 2));
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(answers.told.size(), 1u);
}

TEST_F(LockStitchPage, CancellingTheUnlockQuestionChangesNothing)
{
    CWalk* locked = Add(TiedWalk(0x21));
    CWalk* free = Add(TiedWalk(0x21));
    locked->m_bLocked = 1;
    document.Selection() = {locked, free};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    Page(prepared).ChoiceButton(LockChoice::kNone).click();
    // Installed after the sheet is open, so that the count below covers just the question raised
    // by applying.
    Answers cancel(PromptAnswer::Cancel);
    EXPECT_FALSE(prepared.sheet->ApplyPages());
    EXPECT_EQ(cancel.told.size(), 1u);
    // One walk is locked and the other is not, yet both keep 0x21: cancelling stops the whole
    // application, not just the part for the locked walk.
    EXPECT_EQ(locked->m_nLockFlags, 0x21);
    EXPECT_EQ(free->m_nLockFlags, 0x21);
    EXPECT_EQ(document.GetUndoCount(), 0);
}

TEST_F(LockStitchPage, TheDefaultsTakeTheChoiceAndNewObjectsFollow)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    CLockStitchProp& page = Page(prepared);
    page.ChoiceButton(LockChoice::kTieOff).click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(defaults.LockFlags, 0x04u);
    // Built from the defaults after the page has been applied, so it shows that the stored word
    // reaches a new walk.
    CWalk made(&defaults);
    EXPECT_EQ(made.m_nLockFlags, 0x04);
}

} // namespace
} // namespace corvantia::testing
