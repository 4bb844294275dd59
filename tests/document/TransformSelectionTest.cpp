/*
 * Checks that TransformSelection scales and turns the selected objects about their common centre,
 * and that locked objects are changed only after the user agrees. Each test inserts a design with
 * one walk, selects it and compares the selection's rectangle before and after. The return value
 * and the undo count are checked together, as a refused or empty change must leave no undo step.
 */
#include "DocumentFixtures.h"

#include "geometry/points/Rect2D.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(TransformSelection, ScalesAndTurnsTheSelectionAboutItsCentreAsOneUndoStep)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D p : {CPoint2D(100, 100), CPoint2D(300, 100), CPoint2D(300, 200)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    // Taken before the walk is moved into the design, which leaves the unique_ptr empty.
    COutlines* object = walk.get();
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    document.Selection() = {object};

    // A turn of 0 with both factors at 1 changes nothing, so the call returns false.
    EXPECT_FALSE(document.TransformSelection(0, 0.0, 1.0, 1.0, true)) << "nothing to change";
    EXPECT_EQ(document.GetUndoCount(), 0);

    // The walk spans x 100 to 300 and y 100 to 200, with its centre at (200, 150). Doubling the
    // width gives 400 and halving the height gives 50, while the centre stays in place.
    ASSERT_TRUE(document.TransformSelection(0, 0.0, 2.0, 0.5, true));
    CRect2D rect;
    ASSERT_TRUE(document.GetSelectionRect(rect));
    EXPECT_NEAR(rect.Width(), 400.0, 1e-6);
    EXPECT_NEAR(rect.top - rect.bottom, 50.0, 1e-6);
    EXPECT_NEAR(rect.Centre().x, 200.0, 1e-6);
    EXPECT_NEAR(rect.Centre().y, 150.0, 1e-6);
    EXPECT_EQ(document.GetUndoCount(), 1);

    // A quarter turn swaps width and height about the same centre (within the whole units stitches land on).
    ASSERT_TRUE(document.TransformSelection(0, 90.0, 1.0, 1.0, true));
    ASSERT_TRUE(document.GetSelectionRect(rect));
    EXPECT_NEAR(rect.Width(), 50.0, 1.0);
    EXPECT_NEAR(rect.top - rect.bottom, 400.0, 1.0);
    EXPECT_NEAR(rect.Centre().x, 200.0, 1.0);

    // One undo for the turn and one for the scaling. The object is then selected anew from the
    // document, because the pointer taken at the start need not survive an undo.
    document.Undo();
    document.Undo();
    document.Selection() = {document.GetDesign(0)->GetChild(0)};
    ASSERT_TRUE(document.GetSelectionRect(rect));
    EXPECT_NEAR(rect.Width(), 200.0, 1e-6);
}

TEST(TransformSelection, LockedObjectsAreChangedOnlyWhenTheUserUnlocksThem)
{
    RegisterDocumentFixtures();
    // The same steps run with both answers, so the expected values below follow from whether the
    // user unlocks.
    for (const PromptAnswer answer : {PromptAnswer::Cancel, PromptAnswer::Ok}) {
        const bool unlocks = answer == PromptAnswer::Ok;
        SCOPED_TRACE(unlocks);
        COru4Doc document;
        auto design = std::make_unique<CDesign>(0);
        auto walk = std::make_unique<CWalk>();
        for (const CPoint2D p : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(200, 100)})
            walk->m_mainPoints.Append(p, PointKind::Corner);
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        walk->SetLocked(1);
        COutlines* object = walk.get();
        design->AddChild(std::move(walk));
        document.InsertDesign(false, std::move(design));
        document.Selection() = {object};

        ReplyingPrompts prompts(answer);
        EXPECT_EQ(document.TransformSelection(0, 0.0, 2.0, 2.0, true), unlocks);
        // Exactly one question is asked, whatever the answer.
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].find("locked"), std::string::npos);
        CRect2D rect;
        ASSERT_TRUE(document.GetSelectionRect(rect));
        EXPECT_NEAR(rect.Width(), unlocks ? 400.0 : 200.0, 1e-6);
        // Agreeing removes the lock for good, not just for this change; after cancelling, the
        // object is still locked and 200 wide.
        EXPECT_EQ(object->IsLocked() != 0, !unlocks);
        EXPECT_EQ(document.GetUndoCount(), unlocks ? 1 : 0);
    }
}

} // namespace
} // namespace corvantia::testing
