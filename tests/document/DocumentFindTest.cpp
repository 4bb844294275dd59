/*
 * Checks how a document finds stitches, jump stitches and objects of a type, either by number from
 * the top or one step from the current place. The fixture holds three stitch objects, the middle
 * one inside a group, so searches have to go through nested designs in sewing order. Each hit is
 * read from the current stitch, the selection and the object told to the observer. Each miss is
 * counted by the message the prompts recorded.
 */
#include "DocumentFixtures.h"

#include "document/DocumentObserver.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/StitchFunctions.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Remembers the object of the latest found hint and ignores other hints. The value stays until a
// test resets it.
class FoundObserver : public CDocumentObserver {
public:
    void OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines* object) override
    {
        if (hint == HintObjectFound)
            found = object;
    }
    COutlines* found = nullptr;
};

// Places one stitch for each function, 10 units apart along x. As x grows before use, a jump and a
// stitch at y 50 lie at (10, 50) and (20, 50).
std::unique_ptr<CExpStitch> StitchRun(std::initializer_list<int> functions, double y)
{
    auto object = std::make_unique<CExpStitch>();
    double x = 0;
    for (const int function : functions)
        object->m_stitches.emplace_back(function, CPoint2D(x += 10, y));
    return object;
}

constexpr int kStitch = ExpandedFunction::Stitch;
constexpr int kJump = StitchFunction::Jump;

/// First, a trim, a group holding second, then third: the three stitch objects sew in that order, the group's
/// one between the others.
class DocumentFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        SetCurrentPrompts(&prompts);
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(StitchRun({kStitch, kStitch, kStitch}, 0));
        design->AddChild(std::make_unique<CTrim>());
        auto group = std::make_unique<CDesign>();
        group->AddChild(StitchRun({kJump, kStitch}, 50));
        design->AddChild(std::move(group));
        design->AddChild(StitchRun({kStitch, kJump, kStitch}, 100));
        CDesign* inserted = document.InsertDesign(false, std::move(design));
        first = static_cast<CExpStitch*>(inserted->GetChild(0));
        // The indexes and casts here rest on the order in which the children were added above: 0
        // is first, 2 is the group and 3 is third.
        second = static_cast<CExpStitch*>(static_cast<CDesign*>(inserted->GetChild(2))->GetChild(0));
        third = static_cast<CExpStitch*>(inserted->GetChild(3));
        // Added after the insertion, so the observer hears nothing of the setup.
        document.AddObserver(&observer);
    }
    void TearDown() override
    {
        // The observer is declared after the document and so is destroyed before it; it has to be
        // taken off the document first.
        document.RemoveObserver(&observer);
        SetCurrentPrompts(nullptr);
    }

    CExpandedPoint* Current() { return document.CurrentStitches().empty() ? nullptr : document.CurrentStitches()[0]; }
    int FinishedMessages() const
    {
        int count = 0;
        for (const PromptMessage& message : prompts.Messages())
            count += message.text == "Finished searching project." ? 1 : 0;
        return count;
    }

    RecordingPrompts prompts;
    COru4Doc document;
    FoundObserver observer;
    CExpStitch* first = nullptr;
    CExpStitch* second = nullptr;
    CExpStitch* third = nullptr;
};

TEST_F(DocumentFind, AStitchNumberedFromTheTopBecomesCurrentWithItsObjectSelectedAndShown)
{
    ASSERT_TRUE(document.GotoStitch(2, true, true));
    EXPECT_EQ(Current(), &first->m_stitches[1]);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{first});
    EXPECT_EQ(observer.found, first);

    // Number 0 without starting from the top means one step from the current stitch, with the last
    // argument giving the direction: from index 1 forward to 2, then back to 1.
    ASSERT_TRUE(document.GotoStitch(0, false, true));
    EXPECT_EQ(Current(), &first->m_stitches[2]);
    ASSERT_TRUE(document.GotoStitch(0, false, false));
    EXPECT_EQ(Current(), &first->m_stitches[1]);
    ASSERT_TRUE(document.GotoStitch(0, true, true)) << "an empty number is the first stitch";
    EXPECT_EQ(Current(), &first->m_stitches[0]);
    EXPECT_EQ(FinishedMessages(), 0);
}

TEST_F(DocumentFind, JumpStitchesStepFromTheCurrentStitchThroughNestedDesigns)
{
    // Stitch 3 is the last one of the first object, so the next jump has to be looked for in later
    // objects.
    ASSERT_TRUE(document.GotoStitch(3, true, true));
    ASSERT_TRUE(document.GotoJumpStitch(0, false, true));
    EXPECT_EQ(Current(), &second->m_stitches[0]);
    EXPECT_EQ(document.Selection().size(), 1u) << "the group's top-level design is what gets selected";
    ASSERT_TRUE(document.GotoJumpStitch(0, false, true));
    EXPECT_EQ(Current(), &third->m_stitches[1]);
    // Counted from the top, the jump in the group is number 1 and the one in the third object
    // number 2.
    ASSERT_TRUE(document.GotoJumpStitch(2, true, true));
    EXPECT_EQ(Current(), &third->m_stitches[1]);
}

TEST_F(DocumentFind, NothingFoundTellsTheUserAndLeavesTheSelectionAsItWas)
{
    ASSERT_TRUE(document.GotoStitch(1, true, true));
    // Reset after the successful search, so that a hint sent by one of the four failing ones would
    // show.
    observer.found = nullptr;
    EXPECT_FALSE(document.GotoStitch(0, false, false)) << "nothing before the first stitch";
    EXPECT_FALSE(document.GotoStitch(1000, true, true));
    // The fixture has two jumps, so a third cannot be found.
    EXPECT_FALSE(document.GotoJumpStitch(3, true, true));
    EXPECT_FALSE(document.GotoObject(ObjectTypeCode::kLettering, 1, true, true));
    EXPECT_EQ(FinishedMessages(), 4);
    EXPECT_EQ(Current(), &first->m_stitches[0]);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{first});
    EXPECT_EQ(observer.found, nullptr);
}

TEST_F(DocumentFind, ObjectsOfATypeAreCountedInSewingOrderAndSteppedFromTheSelection)
{
    const int expanded = ObjectTypeCode::kExpandedStitches;
    ASSERT_TRUE(document.GotoObject(expanded, 3, true, true));
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{third});
    // Finding an object leaves no stitch current, unlike finding a stitch.
    EXPECT_TRUE(document.CurrentStitches().empty());
    ASSERT_TRUE(document.GotoObject(expanded, 0, false, false));
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{second});
    ASSERT_TRUE(document.GotoObject(ObjectTypeCode::kTrim, 1, true, true));
    // From the trim, the next stitch object is the one inside the group after it.
    ASSERT_TRUE(document.GotoObject(expanded, 0, false, true));
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{second});
    ASSERT_TRUE(document.GotoObject(expanded, 0, false, false));
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{first});
    // The first object is selected by now, and no other stitch object sews before it.
    EXPECT_FALSE(document.GotoObject(expanded, 0, false, false));
}

} // namespace
} // namespace corvantia::testing
