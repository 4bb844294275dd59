/*
 * Drives settings pages through the shared page context and checks which values a page shows and
 * where its edits end up. The usual path is to select objects, set the context's mode, load a
 * page, change its name, mark it modified and apply it. The fixture supplies a small document, and
 * a scripted prompt object answers questions in place of a user. The page context and the current
 * prompts are shared state, so they have to be put back after use. The last tests cover the
 * helpers that merge check states and read or check typed text.
 */
#include "DocumentFixtures.h"

#include "document/UpdateHints.h"
#include "document/pages/ObjectPageCore.h"
#include "document/pages/PageContext.h"
#include "document/pages/PageExchange.h"
#include "geometry/points/Rect2D.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <deque>

namespace corvantia::testing {
namespace {

/// Answers each message from a script, then with the default; keeps what it was asked.
class ScriptedPrompts final : public Prompts {
public:
    explicit ScriptedPrompts(std::deque<PromptAnswer> answers = {}) : m_answers(std::move(answers)) { }
    // Records the message before answering, so a test can check the question whatever the reply.
    // Scripted answers are used up from the front; once they run out, the message's own default is
    // returned.
    PromptAnswer Ask(const PromptMessage& message) override
    {
        asked.push_back(message);
        if (m_answers.empty())
            return DefaultAnswer(message);
        const PromptAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { ++beeps; }

    std::vector<PromptMessage> asked;
    int beeps = 0;

private:
    std::deque<PromptAnswer> m_answers;
};

// Installs prompts for the length of a block. Leaving it sets the current prompts to null instead
// of restoring earlier ones, so two scopes must not overlap, and the prompts object has to be
// declared before its scope to outlive it.
class PromptsScope {
public:
    explicit PromptsScope(Prompts& prompts) { SetCurrentPrompts(&prompts); }
    ~PromptsScope() { SetCurrentPrompts(nullptr); }
};

/// A page that edits the object's name, shown blank when the objects differ.
class NamePage final : public CObjectPageCore {
public:
    NamePage() { m_nTypeMask = kEveryStitchObject; }
    void LoadFromDefaults() override
    {
        name = "from defaults";
        ++defaultLoads;
    }
    void StoreToDefaults(CPrjDefaults&) override { ++defaultStores; }
    void LoadFromObject(COutlines* object, int pass) override
    {
        // A null object marks the end of loading, with pass equal to the number of objects seen.
        // The flag is therefore set only after exactly two objects, as in the first test.
        if (!object) {
            ended = pass == 2;
            return;
        }
        ++objectLoads;
        // Pass 0 takes the first name as it is; a later, different name blanks it. With "first"
        // and "second" the result is empty, and a further "third" differs from the blank and
        // leaves it empty.
        if (pass == 0)
            name = object->GetName();
        else if (name != object->GetName())
            name.clear();
    }
    void StoreToObject(COutlines& object) override { object.SetName(name); }

    std::string name;
    int defaultLoads = 0;
    int defaultStores = 0;
    int objectLoads = 0;
    bool ended = false;
};

class ClassicPageRules : public ::testing::Test {
protected:
    // Children 0 to 2 are three red objects with the same shape and different names; child 3 is a
    // group holding one blue object. The document owns the design after insertion, and root only
    // points to it.
    void SetUp() override
    {
        RegisterDocumentFixtures();
        auto design = std::make_unique<CDesign>(0);
        for (const char* name : {"first", "second", "third"}) {
            auto object = Stitched(kRed, {{0, 0}, {10, 5}});
            object->SetName(name);
            design->AddChild(std::move(object));
        }
        auto group = std::make_unique<CDesign>();
        auto inner = Stitched(kBlue, {{30, 30}, {40, 40}});
        inner->SetName("inner");
        group->AddChild(std::move(inner));
        design->AddChild(std::move(group));
        root = document.InsertDesign(false, std::move(design));
    }
    // The context refers to this fixture's document, so it is reset while the document still
    // exists; otherwise the next test would start with pointers to a destroyed one.
    void TearDown() override { ResetPageContext(); }

    // Replaces the document's selection without setting up the page context, so the tests select
    // first and call SetPageContext afterwards.
    void Select(std::initializer_list<int> indices)
    {
        document.Selection().clear();
        for (int index : indices)
            document.Selection().push_back(root->GetChild(index));
    }

    COru4Doc document;
    CDesign* root = nullptr;
};

TEST_F(ClassicPageRules, ASelectionLoadsOnceMixedAndAppliesAsOneUndoStep)
{
    Select({0, 1});
    SetPageContext(PageMode::kSelection, &document, nullptr);
    NamePage page;
    ASSERT_FALSE(page.IsPageSkipped());
    EXPECT_TRUE(page.LoadValues());
    EXPECT_TRUE(page.name.empty()) << "two different names load as mixed";
    EXPECT_TRUE(page.ended);
    EXPECT_EQ(page.objectLoads, 2);

    page.name = "edited";
    // The refused second load leaves the typed name in place; loading again would overwrite the
    // edit with the mixed blank.
    EXPECT_FALSE(page.LoadValues()) << "a page loads only once per page set";
    EXPECT_EQ(page.name, "edited");

    // Changing a value does not mark the page by itself. Without this flag ApplyValues succeeds
    // but stores nothing.
    page.m_nModified = CObjectPageCore::kModified;
    const int stepsBefore = document.GetUndoCount();
    const auto before = Snapshot(document);
    ASSERT_TRUE(page.ApplyValues());
    EXPECT_EQ(root->GetChild(0)->GetName(), "edited");
    EXPECT_EQ(root->GetChild(1)->GetName(), "edited");
    EXPECT_EQ(root->GetChild(2)->GetName(), "third");
    // Two objects were renamed, yet the undo count grows by one, so a single Undo has to bring
    // back both names.
    ASSERT_EQ(document.GetUndoCount(), stepsBefore + 1);
    const auto after = Snapshot(document);
    document.Undo();
    EXPECT_EQ(Snapshot(document), before);
    document.Redo();
    EXPECT_EQ(Snapshot(document), after);
}

TEST_F(ClassicPageRules, ModesChooseWhereValuesLoadFrom)
{
    struct Case {
        int mode;
        bool fromDefaults;
        int objectLoads;
    };
    // Three top-level objects and the group make 4 loads; a fifth would mean that the inner object
    // was visited separately as well.
    const Case cases[] = {
        {PageMode::kDefaults, true, 0},
        {PageMode::kGivenList, true, 0},
        {PageMode::kSelectionByPage, false, 0},
        {PageMode::kWholeDesign, false, 4}, // the group's child is reached through the group
        {PageMode::kAllDesigns, false, 4},
    };
    for (const Case& c : cases) {
        // One object is selected in every case, so the zero loads of the by-page mode cannot come
        // from an empty selection.
        Select({0});
        SetPageContext(c.mode, &document, nullptr);
        NamePage page;
        page.LoadValues();
        EXPECT_EQ(page.defaultLoads, c.fromDefaults ? 1 : 0) << "mode " << c.mode;
        EXPECT_EQ(page.objectLoads, c.objectLoads) << "mode " << c.mode;
    }

    SetPageContext(PageMode::kNone, &document, nullptr);
    EXPECT_TRUE(NamePage().IsPageSkipped()) << "a page in mode 0 is left out";

    document.Selection().clear();
    SetPageContext(PageMode::kSelection, &document, nullptr);
    NamePage empty;
    empty.LoadValues();
    EXPECT_EQ(empty.defaultLoads, 1) << "an empty selection shows the defaults";
}

TEST_F(ClassicPageRules, ALockedObjectAsksAndCancelStoresNothing)
{
    Select({0});
    root->GetChild(0)->m_bLocked = 1;
    SetPageContext(PageMode::kSelection, &document, nullptr);
    NamePage page;
    page.LoadValues();
    page.name = "edited";
    page.m_nModified = CObjectPageCore::kModified;

    ScriptedPrompts cancel({PromptAnswer::Cancel});
    {
        // The inner block takes these prompts away before the next script is installed.
        PromptsScope scope(cancel);
        EXPECT_FALSE(page.ApplyValues());
    }
    ASSERT_EQ(cancel.asked.size(), 1u);
    EXPECT_NE(cancel.asked[0].text.find("affect at least one locked element"), std::string::npos);
    EXPECT_EQ(root->GetChild(0)->GetName(), "first");
    EXPECT_TRUE(root->GetChild(0)->m_bLocked);
    EXPECT_EQ(document.GetUndoCount(), 0);

    ScriptedPrompts ok({PromptAnswer::Ok});
    {
        PromptsScope scope(ok);
        // The page is still marked as modified after the cancelled attempt, so the edit goes
        // through without being entered again. Accepting stores the name and clears the lock
        // within one undo step.
        EXPECT_TRUE(page.ApplyValues());
    }
    EXPECT_EQ(root->GetChild(0)->GetName(), "edited");
    EXPECT_FALSE(root->GetChild(0)->m_bLocked);
    EXPECT_EQ(document.GetUndoCount(), 1);

    root->GetChild(0)->m_bLocked = 1;
    NamePage unlockedPage;
    unlockedPage.m_nPageId = CObjectPageCore::kUnlockedPageId;
    unlockedPage.m_nModified = CObjectPageCore::kModified;
    ScriptedPrompts silent;
    PromptsScope scope(silent);
    // This page was not loaded, so only the absence of a question is checked here, not the values
    // it stores.
    EXPECT_TRUE(unlockedPage.ApplyValues());
    EXPECT_TRUE(silent.asked.empty()) << "the page (1, 0) never asks about locked objects";
}

TEST_F(ClassicPageRules, DefaultsApplyAndUnmodifiedPagesStoreNothing)
{
    SetPageContext(PageMode::kDefaults, &document, nullptr);
    // Compares addresses: in this mode the context points at the document's own defaults and not
    // at a copy.
    EXPECT_EQ(PageContext().defaults, &document.GetPrjDefaults());
    NamePage page;
    page.LoadValues();
    EXPECT_TRUE(page.ApplyValues());
    EXPECT_EQ(page.defaultStores, 0);
    EXPECT_EQ(document.GetUndoCount(), 0);
    page.m_nModified = CObjectPageCore::kModified;
    EXPECT_TRUE(page.ApplyValues());
    EXPECT_EQ(page.defaultStores, 1);
    EXPECT_EQ(document.GetUndoCount(), 1);
}

TEST_F(ClassicPageRules, NoUndoHintStoresWithoutAStep)
{
    Select({2});
    SetPageContext(PageMode::kSelection, &document, nullptr);
    NamePage page;
    page.LoadValues();
    page.name = "quiet";
    // The hint drops only the undo step; the value is still written to the object.
    page.m_nApplyHint = CObjectPageCore::kNoUndoStep;
    page.m_nModified = CObjectPageCore::kModified;
    EXPECT_TRUE(page.ApplyValues());
    EXPECT_EQ(root->GetChild(2)->GetName(), "quiet");
    EXPECT_EQ(document.GetUndoCount(), 0);
}

TEST_F(ClassicPageRules, AGivenObjectAppliesThenTheSetEditsTheSelection)
{
    Select({1});
    // The given object is child 0 while child 1 is selected, so the checks can tell which of the
    // two was loaded and changed. Applying then moves the context on to the selection.
    SetPageContext(PageMode::kGivenObject, &document, nullptr, root->GetChild(0));
    NamePage page;
    page.LoadValues();
    EXPECT_EQ(page.name, "first");
    page.name = "given";
    page.m_nModified = CObjectPageCore::kModified;
    EXPECT_TRUE(page.ApplyValues());
    EXPECT_EQ(root->GetChild(0)->GetName(), "given");
    EXPECT_EQ(PageContext().mode, PageMode::kSelection);
    EXPECT_EQ(PageContext().objects, document.Selection());
}

TEST_F(ClassicPageRules, ContextsNestAndSaveDefaultsWhenReset)
{
    int saves = 0;
    // The saver holds a reference to a local variable, so it has to be removed before the test
    // returns. The checks in between are non-fatal, so the last line is still reached when one of
    // them fails.
    SetApplicationDefaultsSaver([&saves] { ++saves; });
    Select({0});
    SetPageContext(PageMode::kSelection, &document, nullptr);
    PageContext().activePageId = MakePageId(16, 0);
    // Pushing sets the current context aside and leaves an inactive one to fill. Resetting later
    // affects the nested context alone, and popping brings back the outer mode and active page.
    PushPageContext();
    EXPECT_FALSE(PageContext().active);
    SetPageContext(PageMode::kDefaults, &document, nullptr);
    NamePage nested;
    CPrjDefaults application;
    nested.StoreAsDefaults(&application);
    EXPECT_EQ(nested.defaultStores, 2) << "the application's defaults, then the context's";
    ResetPageContext();
    EXPECT_EQ(saves, 1);
    PopPageContext();
    EXPECT_TRUE(PageContext().active);
    EXPECT_EQ(PageContext().mode, PageMode::kSelection);
    EXPECT_EQ(PageContext().activePageId, MakePageId(16, 0));
    SetApplicationDefaultsSaver(nullptr);
}

TEST_F(ClassicPageRules, TheContextRectCoversItsObjects)
{
    Select({0});
    SetPageContext(PageMode::kSelection, &document, nullptr);
    CRect2D rect;
    ASSERT_TRUE(NamePage().GetContextRect(rect));
    EXPECT_DOUBLE_EQ(rect.left, 0);
    EXPECT_DOUBLE_EQ(rect.right, 10);
    document.Selection().clear();
    SetPageContext(PageMode::kSelection, &document, nullptr);
    // With nothing selected there is no area to cover, so the return value must be tested before
    // the rectangle is used.
    EXPECT_FALSE(NamePage().GetContextRect(rect));
}

TEST(ClassicPageChecks, MergedCheckStatesTurnIndeterminate)
{
    int state = 1;
    CObjectPageCore::MergeCheckState(state, 1);
    EXPECT_EQ(state, 1);
    // State 2 stands for mixed and stays: 1 merged with 0 gives 2, and merging another 1 does not
    // bring it back.
    CObjectPageCore::MergeCheckState(state, 0);
    EXPECT_EQ(state, 2);
    CObjectPageCore::MergeCheckState(state, 1);
    EXPECT_EQ(state, 2);
}

TEST(ClassicPageChecks, PartitionSequencesReadAndShow)
{
    // A sequence has eight slots, and 9 fills the unused ones. Trailing nines are dropped but an
    // inner one is kept, so 1, 9, 2 shows as 192. A leading 255 shows as blank.
    EXPECT_EQ(FormatPartitionSequence({1, 2, 3, 9, 9, 9, 9, 9}), "123");
    EXPECT_EQ(FormatPartitionSequence({9, 9, 9, 9, 9, 9, 9, 9}), "");
    EXPECT_EQ(FormatPartitionSequence({255, 1, 2, 9, 9, 9, 9, 9}), "");
    EXPECT_EQ(FormatPartitionSequence({1, 9, 2, 9, 9, 9, 9, 9}), "192");
    EXPECT_EQ(ParsePartitionSequence("42"), (PartitionSequence{4, 2, 9, 9, 9, 9, 9, 9}));
    // Only the first eight digits fit; the 8 and 9 at the end are cut off.
    EXPECT_EQ(ParsePartitionSequence("0123456789"), (PartitionSequence{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(ClassicPageChecks, PartitionTextsAreCheckedAgainstTheCount)
{
    RegisterPageTexts();
    {
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        EXPECT_TRUE(CheckPartitionSequence("12", 4).accepted);
        // Too much text gets a beep and a version cut to the count, 12345 becoming 1234 for a
        // count of 4, whereas a non-digit brings up a message.
        const TextCheck tooLong = CheckPartitionSequence("12345", 4);
        EXPECT_FALSE(tooLong.accepted);
        EXPECT_EQ(tooLong.replacement, "1234");
        EXPECT_EQ(prompts.beeps, 1);
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_FALSE(CheckPartitionSequence("1a", 4).accepted);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, "You must enter a series of digits 0-9.");
    }
    {
        ScriptedPrompts prompts({PromptAnswer::Ok});
        PromptsScope scope(prompts);
        EXPECT_TRUE(CheckPartitionSequence("15", 4).accepted);
        // Blank text is accepted without a question, so the single message recorded below belongs
        // to 15, whose 5 is above the count of 4.
        EXPECT_TRUE(CheckPartitionSequence("", 4).accepted);
        ASSERT_EQ(prompts.asked.size(), 1u) << "15 asks once";
        EXPECT_EQ(prompts.asked[0].buttons, PromptButtons::OkCancel);
    }
    {
        ScriptedPrompts prompts({PromptAnswer::Cancel});
        PromptsScope scope(prompts);
        // The digits 5, 6 and 7 are all above the count, but the user is asked once and Cancel
        // rejects the whole text.
        EXPECT_FALSE(CheckPartitionSequence("1567", 4).accepted);
        EXPECT_EQ(prompts.asked.size(), 1u);
    }
}

TEST(ClassicPageChecks, NumbersMayBeMixedOrBlank)
{
    RegisterPageTexts();
    // Blank text means mixed and is not an error; text that is no number gives an empty optional
    // instead. Formatting the mixed value gives blank again, so the two directions agree.
    EXPECT_EQ(ParseIntOrMixed(""), PageMixed::kInt);
    EXPECT_EQ(ParseIntOrMixed(" 42 "), 42);
    EXPECT_EQ(ParseIntOrMixed("4x"), std::nullopt);
    EXPECT_EQ(FormatIntOrMixed(PageMixed::kInt), "");
    EXPECT_EQ(FormatIntOrMixed(-7), "-7");
    EXPECT_EQ(ParseDoubleOrMixed(""), PageMixed::kDouble);
    EXPECT_EQ(ParseDoubleOrMixed("2.5"), 2.5);
    EXPECT_EQ(FormatDoubleOrMixed(PageMixed::kDouble), "");

    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    // An exponent is refused, while a sign and a comma are allowed. Blank passes because it stands
    // for mixed values.
    EXPECT_FALSE(CheckNumberText("1.5e3"));
    EXPECT_TRUE(CheckNumberText("-1,5"));
    EXPECT_TRUE(CheckNumberText(""));
    EXPECT_FALSE(CheckMinFloat(-0.01f, 0.0f));
    // The minimum itself is allowed. Of the five checks only the exponent and -0.01 fail, which
    // accounts for the two messages and their order.
    EXPECT_TRUE(CheckMinFloat(0.0f, 0.0f));
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, "Enter a valid number");
    EXPECT_EQ(prompts.asked[1].text, "Value must be at least 0.00");
}

} // namespace
} // namespace corvantia::testing
