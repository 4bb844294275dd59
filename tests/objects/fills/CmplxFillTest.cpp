#include "../ScriptedEditView.h"
#include "CmplxFillFixture.h"
#include "FillChecks.h"

#include "fillengine/params/CustDensParams.h"
#include "generator/params/LetterParams.h"
#include "geometry/points/Region2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/input/InputSource.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace corvantia {
namespace {

using testing::Click;
using testing::ClickOutline;
using testing::DigitizedFill;
using testing::Points;
using testing::Square;

// Handed to HitTestHandles by the tests that press or drag, where the hover tests hand 0 to
// EditEndAt.
constexpr int kLeft = 2;

// Reduces a point list to its coordinates so that a whole outline compares with one EXPECT_EQ. The
// order of the points counts, but their kinds are lost, so a test that cares about kinds has to
// check them separately.
std::vector<CPoint2D> PositionsOf(const DigitizePointList& list)
{
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* point : list)
        positions.push_back(point->GetPoint());
    return positions;
}

// The two special points are crossed: the one behind GetExitPointPtr carries the kind EntryPoint,
// and the one behind GetEntryPointPtr the kind ExitPoint. Code that picks by kind and code that
// picks by accessor therefore reach opposite points.
TEST(CmplxFill, IsDigitizedOutlineByOutlineThenItsSpecialPoints)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    const std::vector<CCmplxFillOutline*> outlines = fill->GetOutlines();
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(PositionsOf(outlines[0]->MainPoints()), Square(0, 0, 1000, 600));
    EXPECT_EQ(PositionsOf(outlines[1]->MainPoints()), Square(300, 200, 600, 400));
    EXPECT_EQ(outlines[0]->MainPoints().front()->GetType(), PointKind::OutlineStart);
    EXPECT_EQ(outlines[0]->GetOutlineKind(), OutlineType::kFill);
    EXPECT_EQ(outlines[1]->GetOutlineKind(), OutlineType::kHole);
    EXPECT_EQ(fill->GetFillOutlineCount(), 2);
    EXPECT_EQ(fill->GetExitPointPtr()->GetPoint(), CPoint2D(950, 550));
    EXPECT_EQ(fill->GetExitPointPtr()->GetType(), PointKind::EntryPoint);
    EXPECT_EQ(fill->GetEntryPointPtr()->GetPoint(), CPoint2D(50, 50));
    EXPECT_EQ(fill->GetEntryPointPtr()->GetType(), PointKind::ExitPoint);
    // The finished direction line became the first guide; its ends are the direction ends.
    ASSERT_NE(fill->FirstGuide(), nullptr);
    EXPECT_EQ(fill->GetDirectionStart(), fill->FirstGuide()->MainPoints().front());
    EXPECT_EQ(fill->GetDirectionStart()->GetType(), PointKind::DirectionStart);
    EXPECT_EQ(fill->GetDirectionEnd()->GetType(), PointKind::DirectionEnd);
    // The direction runs from (100, 100) to (300, 300), so both differences are 200 and the angle
    // is 45 degrees.
    EXPECT_NEAR(fill->GetFillAngle(false), 45.0, 1e-9);
}

// Three fills cover three depths of going back: from the direction to its start, from the exit
// point into the outer outline, and through the outline's points until none is left.
TEST(CmplxFill, StepsBackThroughTheSpecialPointsAndTheOutlines)
{
    CCmplxFill fill(nullptr);
    ClickOutline(fill, Square(0, 0, 500, 500), true);
    // The first completion closes the outline and opens an empty one after it. The second finds
    // that new outline still empty and moves on to the exit point. Leaving out either call would
    // make the clicks below land in an outline.
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    // The three clicks place the exit point, the entry point and the direction's start, in that
    // order, which leaves the fill waiting for the direction's end.
    Click(fill, {10, 10});
    Click(fill, {20, 20});
    Click(fill, {30, 30});
    ASSERT_EQ(fill.GetFillOutlineKind(), CCmplxFill::kStageDirectionEnd);
    // Going back from the direction's end reopens its start, so the next click places the start
    // anew at (40, 40) instead of finishing the line.
    EXPECT_EQ(fill.DigitizeStepBack(nullptr, nullptr), 1);
    EXPECT_EQ(fill.GetFillOutlineKind(), CCmplxFill::kStageDirectionStart);
    EXPECT_EQ(Click(fill, {40, 40}), 1);
    EXPECT_EQ(fill.GetDirectionStart()->GetPoint(), CPoint2D(40, 40));
    // The line now runs from (40, 40) to (40, 140). It has no horizontal part, and as angles count
    // from the vertical the result is 0.
    EXPECT_EQ(Click(fill, {40, 140}), CCmplxFill::kDigitizeDone);
    EXPECT_NEAR(fill.GetFillAngle(false), 0.0, 1e-9);

    // Back from the exit point a new outline is open; back from that empty outline the outer one opens again
    // with its last point following the mouse.
    CCmplxFill second(nullptr);
    ClickOutline(second, Square(0, 0, 500, 500), true);
    second.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    second.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    ASSERT_EQ(second.GetFillOutlineKind(), CCmplxFill::kStageExit);
    EXPECT_EQ(second.GetExitPointPtr()->GetPoint(), CPoint2D()) << "the new exit point waits at the origin";
    // This step drops the exit point altogether, so GetExitPointPtr gives null again instead of a
    // point at the origin.
    EXPECT_EQ(second.DigitizeStepBack(nullptr, nullptr), 1);
    EXPECT_EQ(second.GetFillOutlineKind(), CCmplxFill::kStageOutline);
    EXPECT_EQ(second.GetExitPointPtr(), nullptr);
    EXPECT_EQ(second.DigitizeStepBack(nullptr, nullptr), 1);
    CCmplxFillOutline* root = second.GetRootFillOutline();
    EXPECT_EQ(second.GetCurrentFillOutline(), root);
    EXPECT_EQ(root->ChildOutlines().size(), 0u);
    EXPECT_EQ(root->m_bClosed, 0);
    EXPECT_EQ(second.GetFillOutlineKind(), CCmplxFill::kStageOutlineStarted);
    // The reopened outline's last corner, (0, 500), still follows the mouse, so this click fixes
    // it at (250, 600) and adds no fifth point.
    EXPECT_EQ(Click(second, {250, 600}), 1);
    second.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    EXPECT_EQ(PositionsOf(root->MainPoints()), (Points{{0, 0}, {500, 0}, {500, 500}, {250, 600}}));

    // Stepping back takes the outline point by point; the outer outline's last point empties it, and the fill
    // stays for the next click.
    CCmplxFill third(nullptr);
    ClickOutline(third, {{0, 0}, {500, 0}, {500, 500}}, true);
    int steps = 0;
    // The limit of 10 ends the loop even if stepping back stops removing points; the count of 3
    // below would then fail instead of the test hanging.
    while (!third.GetRootFillOutline()->MainPoints().empty() && steps < 10) {
        EXPECT_EQ(third.DigitizeStepBack(nullptr, nullptr), 1);
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(third.GetFillOutlineKind(), CCmplxFill::kStageOutline);
    EXPECT_EQ(third.DigitizeStepBack(nullptr, nullptr), 1) << "nothing is left to take back";
    EXPECT_EQ(Click(third, {40, 40}), 1);
    EXPECT_EQ(third.GetRootFillOutline()->MainPoints().front()->GetPoint(), CPoint2D(40, 40));
}

// The counters go in by address in the order total, column, column fill, fill, walk, other. A fill
// adds its stitches to the total and to the fill counter, and the sum of the remaining four has to
// stay 0.
TEST(CmplxFill, TheStitchesItCarriesCountAsFillStitches)
{
    CCmplxFill fill(nullptr);
    fill.Stitches().resize(25);
    int total = 0, column = 0, columnFill = 0, fills = 0, walk = 0, other = 0;
    fill.AddStitchCounts({&total, &column, &columnFill, &fills, &walk, &other});
    EXPECT_EQ(total, fill.GetStitchCount());
    EXPECT_EQ(fills, total);
    EXPECT_EQ(column + columnFill + walk + other, 0);
}

// Completing without a click acts differently by stage. At the exit point it returns 0 and waits;
// once exit and entry are placed, it supplies the whole direction line and returns 1.
TEST(CmplxFill, EnterOnTheDirectionGivesAHorizontalLine)
{
    CCmplxFill fill(nullptr);
    ClickOutline(fill, Square(0, 0, 500, 500), true);
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    EXPECT_EQ(fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0) << "the exit point waits for its click";
    Click(fill, {10, 10});
    Click(fill, {20, 20});
    EXPECT_EQ(fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0), 1);
    // Only the difference of the ends is checked: 200 units along x and none along y, wherever the
    // line was put.
    EXPECT_EQ(fill.GetDirectionEnd()->GetPoint() - fill.GetDirectionStart()->GetPoint(), CPoint2D(200, 0));
}

// The constructor reads the defaults at the moment it runs, so the same defaults object serves
// both fills and is changed between the two constructions.
TEST(CmplxFill, AFillFromTheDefaultsTakesTheirFillEffectsWhileTheirFlagsAskForAny)
{
    CPrjDefaults defaults;
    defaults.FillEffects.SetEdgeWidth(7.0);
    // This bit reaches the first fill's flags as kUnderlayOffFlag although that fill takes no
    // effect curve: the underlay switch does not depend on FillFlag1.
    defaults.FillEffects.m_nFlags = 0x8;
    const CCmplxFill plain(&defaults);
    EXPECT_EQ(plain.StitchParam().m_pEffectCurve, nullptr) << "no parameter flags, no effects";
    EXPECT_NE(plain.StitchParam().m_nFlags & CCmplxFill::kUnderlayOffFlag, 0) << "the effects' underlay switch";

    // With this flag set, the second fill gets an effect curve and the edge width of 7.0 that had
    // been in the defaults all along.
    defaults.FillFlag1 = 0x80;
    const CCmplxFill withEffects(&defaults);
    EXPECT_NE(withEffects.StitchParam().m_pEffectCurve, nullptr);
    EXPECT_DOUBLE_EQ(withEffects.StitchParam().m_dEdgeWidth, 7.0);
}

// The 1 passed to DrawFillOutline asks for an open outline. The outer outline bounds the area and
// closes regardless, while a later one is left open and becomes a split line.
TEST(CmplxFill, TheOuterOutlineClosesAsAnAreaWhereAFurtherOneMayStayOpen)
{
    CCmplxFill fill(nullptr);
    for (const CPoint2D& p : Square(0, 0, 400, 300))
        fill.AddManualPoint(std::make_unique<DigitizePoint>(p, PointKind::Corner));
    // Besides closing the outline, this changes the first point from the Corner it was added as to
    // OutlineStart.
    fill.DrawFillOutline(1, nullptr, 0);
    EXPECT_EQ(fill.GetRootFillOutline()->m_bClosed, 1) << "the outer outline asked to stay open";
    EXPECT_EQ(fill.GetRootFillOutline()->MainPoints().front()->GetType(), PointKind::OutlineStart);

    // With the outer outline finished, these three points go into a further outline. They run from
    // the bottom edge at (100, 0) over (150, 150) to the top edge at (100, 300), and so cross the
    // whole area.
    fill.AddManualPoint(std::make_unique<DigitizePoint>(CPoint2D(100, 0), PointKind::OutlineStart));
    fill.AddManualPoint(std::make_unique<DigitizePoint>(CPoint2D(150, 150), PointKind::Corner));
    fill.AddManualPoint(std::make_unique<DigitizePoint>(CPoint2D(100, 300), PointKind::Corner));
    fill.DrawFillOutline(1, nullptr, 0);
    CCmplxFillOutline* split = fill.GetCurrentFillOutline();
    ASSERT_NE(split, fill.GetRootFillOutline());
    EXPECT_EQ(split->GetOutlineKind(), OutlineType::kSplit) << "an open line across the area";
}

// Zero is straight up and the angle grows towards positive x. An end on the left gets 180 added:
// (-100, 100) would be -45 and comes out as 135. Straight down is 180 and is not folded back to 0.
TEST(CmplxFill, FillAngleIsMeasuredFromTheVertical)
{
    struct Case {
        CPoint2D end;
        double degrees;
    };
    for (const Case& c :
        {Case{{0, 100}, 0.0}, Case{{100, 0}, 90.0}, Case{{-100, 100}, 135.0}, Case{{0, -100}, 180.0}}) {
        // A new fill for each case keeps one direction from leaking into the next. The start has
        // to be placed before the end, as the angle needs both.
        CCmplxFill fill(nullptr);
        fill.SetSpecialPoint({0, 0}, CCmplxFill::kStageDirectionStart);
        fill.SetSpecialPoint(c.end, CCmplxFill::kStageDirectionEnd);
        EXPECT_NEAR(fill.GetFillAngle(false), c.degrees, 1e-9) << c.end.x << " " << c.end.y;
    }
    CCmplxFill fill(nullptr);
    EXPECT_EQ(fill.GetFillAngle(false), 0.0) << "no direction line";
    fill.SetSpecialPoint({0, 0}, CCmplxFill::kStageDirectionStart);
    fill.SetSpecialPoint({0, 100}, CCmplxFill::kStageDirectionEnd);
    // A turn this small is dropped. Carried out, it would have moved the end's x to about 0.7,
    // whereas the end is expected at exactly (0, 100).
    fill.SetFillAngle(0.4);
    EXPECT_EQ(fill.GetDirectionEnd()->GetPoint(), CPoint2D(0, 100));
    // The end turns about the start and the line keeps its length of 100, so (0, 100) becomes
    // (100, 0). The tolerance takes up the rounding of the sine and cosine.
    fill.SetFillAngle(90.0);
    EXPECT_NEAR(fill.GetDirectionEnd()->GetX(), 100.0, 1e-9);
    EXPECT_NEAR(fill.GetDirectionEnd()->GetY(), 0.0, 1e-9);
}

// An odd number of crossings means inside. Counting to the left, (100, 300) crosses the outer edge
// at 0, which is 1; (450, 300) also crosses the hole's edge at 300, which is 2; (1100, 300)
// crosses four edges. The hole therefore needs no special treatment.
TEST(CmplxFill, HitTestCountsTheCrossingsOfAllOutlines)
{
    auto fill = DigitizedFill();
    EXPECT_TRUE(fill->HitTestPoint({100, 300}));
    EXPECT_FALSE(fill->HitTestPoint({450, 300})) << "inside the hole";
    EXPECT_FALSE(fill->HitTestPoint({1100, 300}));
    // A point on the level of a horizontal edge is decided by the other edges.
    EXPECT_TRUE(fill->HitTestPoint({100, 200}));
}

// The rectangle's values come in the order left, right, top, bottom, with y upward. The second
// argument of GetBoundingRect selects between the bare outlines and bounds that are 20 units
// larger on every side.
TEST(CmplxFill, BoundsAreTheOutlinesGrownForTheViews)
{
    auto fill = DigitizedFill();
    CRect2D rect;
    ASSERT_TRUE(fill->GetBoundingRect(rect, 0));
    EXPECT_EQ(rect, CRect2D(0, 1000, 600, 0));
    ASSERT_TRUE(fill->GetBoundingRect(rect, 1));
    EXPECT_EQ(rect, CRect2D(-20, 1020, 620, -20));
}

// ConvertLegacy builds a new object and leaves the fill usable, which is why the fill's parameters
// can still be compared with the group's style afterwards.
TEST(CmplxFill, BecomesAnOutlineGroupThatTheFillEngineStitches)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
    auto* group = dynamic_cast<COutlineGroup*>(converted.get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // In the group both outlines carry the kind kHole, the outer one included, so the kind
        // does not tell which of them bounds the area. Their order does: the fill's outer outline
        // comes first.
        auto* outline = dynamic_cast<CCmplxFillOutline*>(group->Children()[i].get());
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->GetName(), "Outline");
        EXPECT_EQ(outline->GetOutlineKind(), OutlineType::kHole);
    }
    EXPECT_EQ(PositionsOf(group->Children()[1]->MainPoints()), Square(300, 200, 600, 400));
    // The direction line of the fill is the group's one direction line.
    ASSERT_EQ(group->DirectionList().size(), 1u);
    // The straight direction arrives as a CVectorLine. Curved and radial directions arrive as
    // CDirectionPoints instead, so code reading this list has to test the type of its entries.
    auto* direction = dynamic_cast<CVectorLine*>(group->DirectionList().front().get());
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(PositionsOf(direction->MainPoints()), (Points{{100, 100}, {300, 300}}));
    EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(50, 50));
    EXPECT_EQ(group->GetExitPointPtr()->GetPoint(), CPoint2D(950, 550));
    EXPECT_EQ(group->Style().Params.MainFill.StLength, fill->StitchParam().m_dStitchLength);

    group->GenerateStitches(1);
    const StitchArray& stitches = group->Stitches();
    ASSERT_GT(stitches.size(), 500u);
    // Stitches in the hole are counted and judged once at the end. The tested rectangle is 5 units
    // smaller than the hole on each side, so that stitches turning at the hole's edge are not
    // taken for stitches inside it, much as the outer check allows 3 units beyond the outline.
    int inHole = 0;
    for (const CExpandedPoint& stitch : stitches) {
        const CPoint2D p = stitch.GetPoint2D();
        EXPECT_TRUE(p.x > -3 && p.x < 1003 && p.y > -3 && p.y < 603) << p.x << " " << p.y;
        if (p.x > 305 && p.x < 595 && p.y > 205 && p.y < 395)
            ++inHole;
    }
    EXPECT_EQ(inHole, 0);
}

// Writing must not alter the fill, or the second pass would give other bytes. The test then reuses
// the same fill to see that its shadow record reaches the converted group.
TEST(CmplxFill, SavedTwiceItWritesTheSameBytesAndItsShadowGoesWithTheGroupItBecomes)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    auto shadow = std::make_unique<CShadowParams>(3.0, 1, 1, 3, 1);
    // The record's values are set before it is handed over, since MatchLetterParams takes
    // ownership and the local pointer is empty after the move.
    shadow->m_dShadowOffset = 25.0;
    shadow->m_nUniqueId = 0x4242u;
    fill->MatchLetterParams(std::move(shadow), 0);
    const auto write = [&](CArchive& ar) { ar.WriteObject(fill.get()); };
    const std::vector<std::uint8_t> once = testing::Store(write);
    EXPECT_TRUE(testing::Store(write) == once);

    std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
    ASSERT_NE(converted, nullptr);
    // Both the offset and the id have to arrive; the id is a value set above, so a freshly made
    // record would not match it by accident.
    ASSERT_NE(converted->GetShadowParams(), nullptr);
    EXPECT_EQ(converted->GetShadowParams()->m_dShadowOffset, 25.0);
    EXPECT_EQ(converted->GetShadowParams()->m_nUniqueId, 0x4242u);
}

// A spacing of zero or one that is not a number leaves the group without stitches and raises one
// message. Too many partitions are tolerated: that group is stitched and nothing is asked.
TEST(CmplxFill, SettingsThatADamagedFileGivesLeaveThatGroupAloneWithoutStitchesAndSaySo)
{
    RegisterFillClasses();
    struct Case {
        const char* name;
        double density;
        int partitions;
        bool stitched;
    };
    for (const Case& c : {Case{"no spacing", 0.0, 4, false}, Case{"spacing not a number", std::nan(""), 4, false},
             Case{"more partitions than places", 3.0, 1000, true}}) {
        SCOPED_TRACE(c.name);
        // The recorder is made anew in each case, so the number of questions starts at zero and
        // the expected 0 or 1 belongs to this case alone.
        testing::AnsweringPrompts prompts(PromptAnswer::Ok);
        auto fill = DigitizedFill();
        // The bad values go into the fill, not into the group, so they pass through ConvertLegacy
        // before stitching meets them.
        fill->StitchParam().m_dDensity = c.density;
        fill->StitchParam().m_nNumPartLines = c.partitions;
        std::unique_ptr<COutlines> group = fill->ConvertLegacy(nullptr, 1);
        std::unique_ptr<COutlines> sound = DigitizedFill()->ConvertLegacy(nullptr, 1);
        // Both groups are stitched before the questions are counted. A total of one therefore also
        // shows that the sound group raised no message of its own.
        group->GenerateStitches(1);
        sound->GenerateStitches(1);
        EXPECT_EQ(group->GetStitchCount() > 0, c.stitched);
        // A fill that cannot be stitched says so once, and the fill beside it is stitched as ever.
        ASSERT_EQ(prompts.questions.size(), c.stitched ? 0u : 1u);
        if (!c.stitched)
            EXPECT_NE(prompts.questions.front().find("not usable"), std::string::npos) << prompts.questions.front();
        EXPECT_GT(sound->GetStitchCount(), 0);
    }
}

// The outlines themselves are ordinary; it is the placement, 20 million units to the right, that
// puts them out of reach. The check has to look at the placed shape, not at the stored points.
TEST(CmplxFill, AFillThatItsPlacementMovesOffAnyEmbroideryAreaHasNoStitchesAndSaysSo)
{
    RegisterFillClasses();
    testing::AnsweringPrompts prompts(PromptAnswer::Ok);
    std::unique_ptr<COutlines> group = DigitizedFill()->ConvertLegacy(nullptr, 1);
    CAffineTransformation placement;
    placement.Translate(2.0e7, 0.0);
    group->SetTransformation(&placement);
    group->GenerateStitches(1);
    EXPECT_EQ(group->GetStitchCount(), 0);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions.front().find("outside any embroidery area"), std::string::npos)
        << prompts.questions.front();
    // The placement is declared after the group and so is destroyed before it. Clearing it here
    // means that the group does not end its life with a transformation set from a local that has
    // gone.
    group->SetTransformation(nullptr);
}

// Version 3 is left out of the list because it writes the same schema 6 as version 2. What is
// expected of the copy is the same for every listed layout, however differently they store the
// outlines.
TEST(CmplxFill, ClassArchiveKeepsTheFillInEveryWrittenLayout)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    // Target versions 0 to 6 write the schemas 3, 4, 6, 6, 8, 9 and 12.
    for (int downRev : {-1, 0, 1, 2, 4, 5, 6}) {
        SCOPED_TRACE(downRev);
        auto copy = testing::RoundTrip(*fill, downRev);
        ASSERT_NE(copy, nullptr);
        const std::vector<CCmplxFillOutline*> outlines = copy->GetOutlines();
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_EQ(PositionsOf(outlines[0]->MainPoints()), Square(0, 0, 1000, 600));
        EXPECT_EQ(PositionsOf(outlines[1]->MainPoints()), Square(300, 200, 600, 400));
        // The oldest layout stores the outline points in the fill's own list. After reading, they
        // have to be back in the outline tree and that list has to be empty again, or the points
        // would exist twice.
        EXPECT_TRUE(copy->MainPoints().empty());
        ASSERT_NE(copy->GetEntryPointPtr(), nullptr);
        // Exit and entry are compared by position, so a reader that mixed up the two crossed kinds
        // would fail here.
        EXPECT_EQ(copy->GetEntryPointPtr()->GetPoint(), CPoint2D(50, 50));
        EXPECT_EQ(copy->GetExitPointPtr()->GetPoint(), CPoint2D(950, 550));
        ASSERT_NE(copy->GetDirectionStart(), nullptr);
        EXPECT_EQ(copy->GetDirectionStart()->GetPoint(), CPoint2D(100, 100));
        EXPECT_EQ(copy->GetDirectionEnd()->GetPoint(), CPoint2D(300, 300));
        EXPECT_EQ(copy->StitchParam().m_nStitchKind, CCmplxFill::kStandardFill);
        EXPECT_DOUBLE_EQ(copy->StitchParam().m_dStitchLength, fill->StitchParam().m_dStitchLength);
        EXPECT_TRUE(fill->MainPoints().empty()) << "writing leaves the fill's own list as it was";
    }
}

// The archive writes a class name where the first object of that class appears. The first place of
// each name in the bytes thus shows which part was written first.
TEST(CmplxFill, TheBasePartCarriesTheOutlineTreeAndTheFillPartRefersToIt)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    const auto bytes = testing::Store([&](CArchive& ar) { ar.WriteObject(fill.get()); });
    // Building the string from two iterators keeps the zero bytes in the data from ending it
    // early.
    const std::string text(bytes.begin(), bytes.end());
    // The guide lines are written as walks in the fill's own part, after the base part.
    const std::size_t tree = text.find("CCmplxFillOutline");
    const std::size_t guides = text.find("CWalk");
    ASSERT_NE(tree, std::string::npos);
    ASSERT_NE(guides, std::string::npos);
    EXPECT_LT(tree, guides);
    auto copy = testing::RoundTrip(*fill);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOutlines().size(), 2u);
}

// Version 0 is the oldest target. The fill is written with a given subtype and partition count,
// and the subtype must survive the way there and back.
TEST(CmplxFill, OlderLayoutsMapThePatternSubtypes)
{
    RegisterFillClasses();
    struct Case {
        int subtype;
        int partitions;
        int readBack;
    };
    for (const Case& c : {Case{CCmplxFill::kResolvedPatternFill, 4, CCmplxFill::kResolvedPatternFill},
             Case{CCmplxFill::kStandardFill, 3, CCmplxFill::kStandardFill}}) {
        auto fill = DigitizedFill();
        fill->StitchParam().m_nStitchKind = c.subtype;
        fill->StitchParam().m_nNumPartLines = c.partitions;
        auto copy = testing::RoundTrip(*fill, 0);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->StitchParam().m_nStitchKind, c.readBack);
        // Any mapping for the old layout may affect the written values only. If it stayed in the
        // fill, saving a copy for an older version would change the open design.
        EXPECT_EQ(fill->StitchParam().m_nStitchKind, c.subtype) << "the fill keeps its own values";
        // The border margin of the second underlay comes back as 24.0 for both subtypes.
        EXPECT_DOUBLE_EQ(copy->StitchParam().m_underlay2[CStitchParam::kUnderlayBorderMargin], 24.0);
    }
}

// An archive recognises an object it has already written by its address. A walk made just for
// writing and freed too early could give its address to another one, which would then be stored as
// a mere reference. The fill therefore holds on to the walks, and two writes leave four of them in
// m_keepAlive.
TEST(CmplxFill, WritingTheNewestLayoutKeepsTheGuideWalksAlive)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    testing::Store([&](CArchive& ar) { ar.WriteObject(fill.get()); });
    testing::Store([&](CArchive& ar) { ar.WriteObject(fill.get()); });
    EXPECT_EQ(fill->m_keepAlive.size(), 4u);
}

TEST(CmplxFill, UnknownLayoutsAreRefused)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    auto bytes = testing::Store([&](CArchive& ar) { ar.WriteObject(fill.get()); });
    // The class tag carries the schema right after the class name: make it 13.
    const std::string name = "CCmplxFill";
    // The fill is the outermost object, so the first match belongs to its own class tag and not to
    // CCmplxFillOutline, which begins with the same letters and comes later.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // Before the name stand two 16-bit values, the schema and then the name's length. Four bytes
    // back from the name is therefore the low byte of the schema.
    auto schema = at - static_cast<std::ptrdiff_t>(sizeof(std::uint16_t) * 2);
    // Confirms that the offset really hit the schema before the byte is overwritten. It also has
    // to be adapted when the newest layout gets a new number.
    ASSERT_EQ(*schema, 12);
    *schema = 13;
    // If reading did succeed, the unique_ptr would free the object, and the test would fail for
    // want of the exception.
    EXPECT_THROW(testing::Load(bytes, [](CArchive& ar) { std::unique_ptr<CObject>(ar.ReadObject(nullptr)); }),
        CArchiveException);
}

/// A fill with two guides, one along x = 0 and one along x = 900, and direction lines between them at 1/3 and 2/3.
std::unique_ptr<CCmplxFill> GuidedFill()
{
    // The order of the steps matters: the outline is closed, the direction's two ends make the
    // first guide, a wireframe calculation then provides the second guide, and only after that can
    // lines be added between the two.
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    ClickOutline(*fill, Square(0, 0, 1000, 1000), true);
    fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill->CalcWireframeAt({}, 4);
    fill->SetSpecialPoint({0, 0}, CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint({0, 900}, CCmplxFill::kStageDirectionEnd);
    // Recalculating after the direction is placed is what the steps below rely on: they use
    // SecondGuide, which has to exist by then.
    fill->CalcWireframeAt({}, 4);
    // EXPECT is used here because the fatal ASSERT macros return without a value and so do not
    // compile in a function that returns a pointer.
    EXPECT_NE(fill->SecondGuide(), nullptr);
    fill->SecondGuide()->MainPoints().Append({900, 0}, PointKind::Corner);
    fill->SecondGuide()->MainPoints().Append({900, 900}, PointKind::Corner);
    // The larger fraction goes in first on purpose: the tests expect the line at one third to be
    // at index 0, so the list has to be ordered by fraction and not by insertion.
    fill->AddDirectionLine(2.0 / 3.0);
    fill->AddDirectionLine(1.0 / 3.0);
    return fill;
}

// The guides start at (0, 0) and (900, 0) and end at (0, 900) and (900, 900). One third of the way
// between them gives a line from (300, 0) to (300, 900), and two thirds a line starting at x =
// 600.
TEST(CmplxFill, DirectionLinesBetweenTheGuidesKeepTheirFraction)
{
    auto guided = GuidedFill();
    CCmplxFill& fill = *guided;
    ASSERT_EQ(fill.IntermediateLines().size(), 2u);
    const DigitizePointList& first = fill.IntermediateLines()[0]->MainPoints();
    EXPECT_NEAR(first.front()->GetX(), 300.0, 1e-9);
    EXPECT_NEAR(first.back()->GetY(), 900.0, 1e-9);
    EXPECT_NEAR(fill.IntermediateLines()[1]->MainPoints().front()->GetX(), 600.0, 1e-9);
}

// Follows one group on the whole way round: written for an older version it is a complex fill,
// read back it stays a complex fill, and ConvertLegacy makes a group of it again.
TEST(CmplxFill, OutlineGroupsAreWrittenAsComplexFillsForOlderVersions)
{
    RegisterDesignCoreClasses();
    CDesign design(0);
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Square(0, 0, 1000, 600));
    group->AddFillOutline(Square(300, 200, 600, 400));
    group->AddDirectionLine({100, 100}, {300, 300});
    group->SetEntryPoint(50, 50);
    group->SetExitPoint(950, 550);
    group->Style().Params.MainFill.Density = 3.3;
    group->CalcWireframeAt({}, 4);
    // The entry position is read after the wireframe calculation and before the group is moved
    // into the design. Comparing with this value, not with the typed (50, 50), allows for the
    // calculation having moved the point.
    const CPoint2D entry = group->GetEntryPointPtr()->GetPoint();
    design.AddChild(std::move(group));
    // Version 0 keeps the outline points in the fill's own list, version 5 in its outline tree.
    for (int downRev : {0, 5}) {
        SCOPED_TRACE(downRev);
        auto copy = testing::RoundTrip(design, downRev);
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetChildCount(), 1);
        // RoundTrip does not convert what it reads, so the child still has the older class here
        // and the conversion can be checked as a step of its own.
        auto* fill = dynamic_cast<CCmplxFill*>(copy->GetChild(0));
        ASSERT_NE(fill, nullptr);
        const std::vector<CCmplxFillOutline*> outlines = fill->GetOutlines();
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_EQ(PositionsOf(outlines[1]->MainPoints()), Square(300, 200, 600, 400));
        EXPECT_EQ(fill->GetEntryPointPtr()->GetPoint(), entry);
        EXPECT_EQ(fill->GetDirectionEnd()->GetPoint(), CPoint2D(300, 300));
        EXPECT_DOUBLE_EQ(fill->StitchParam().m_dDensity, 3.3);
        // Read back by this version, the fill becomes a group again.
        std::unique_ptr<COutlines> again = fill->ConvertLegacy(nullptr, 1);
        auto* regrouped = dynamic_cast<COutlineGroup*>(again.get());
        ASSERT_NE(regrouped, nullptr);
        EXPECT_EQ(regrouped->GetChildCount(), 2);
        // The spacing of 3.3 has now passed from the group's style into the fill's parameters and
        // back into a style.
        EXPECT_DOUBLE_EQ(regrouped->Style().Params.MainFill.Density, 3.3);
    }
}

TEST(CmplxFill, ManyFillsInOneOlderArchiveAreEachWrittenAsTheirOwn)
{
    // Version 0 writes each fill's outline points into the fill's own list for the time of writing; a point that
    // went before the archive was done could lend its place to the next fill's, which would then be written as
    // a reference to the earlier one.
    RegisterDesignCoreClasses();
    CDesign design(0);
    // Several fills in the same design are the point of this test, since a single one has no
    // neighbour whose points could be confused with its own.
    for (int i = 0; i < 4; ++i)
        design.AddChild(DigitizedFill());
    std::unique_ptr<CDesign> copy;
    // The assignment sits inside the macro so that an archive error fails the test with a message,
    // while the copy remains available below.
    ASSERT_NO_THROW(copy = testing::RoundTrip(design, 0));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildCount(), 4);
    // The last fill is examined because three others were written before it, which gives it the
    // most chances to refer to an earlier one's points.
    auto* last = dynamic_cast<CCmplxFill*>(copy->GetChild(3));
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->GetOutlines().size(), 2u);
    EXPECT_EQ(PositionsOf(last->GetOutlines()[1]->MainPoints()), Square(300, 200, 600, 400));
}

// The group's m_InVectorList decides the class it is written as: with the value 1 it becomes a
// CVectorFill with two contours, where the same outlines without it become a CCmplxFill.
TEST(CmplxFill, VectorShapesAreWrittenAsVectorFillsForOlderVersions)
{
    RegisterDesignCoreClasses();
    CDesign design(0);
    auto shape = std::make_unique<COutlineGroup>(nullptr);
    shape->AddFillOutline(Square(0, 0, 1000, 600));
    shape->AddFillOutline(Square(300, 200, 600, 400));
    shape->m_InVectorList = 1;
    shape->CalcWireframeAt({}, 4);
    design.AddChild(std::move(shape));
    auto copy = testing::RoundTrip(design, 5);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildCount(), 1);
    auto* fill = dynamic_cast<CVectorFill*>(copy->GetChild(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetContourCount(), 2);
    // A written shape is an area without an outline stroke, so its line colour must be the value
    // for no colour and not some default.
    EXPECT_EQ(fill->GetLineColor(), CVectorObject::kNoColor);
}

// The lines' ends are interpolated between the guides' ends. With the first guide starting at (0,
// -300) and the second at (900, 0), a third of the way gives (300, -200) and two thirds (600,
// -100).
TEST(CmplxFill, MovingAGuideEndTakesTheLinesBetweenTheGuidesAlong)
{
    auto fill = GuidedFill();
    // The first guide's first point moves down by 300: the lines' first ends stay at a third and two thirds.
    fill->OffsetPoint(fill->FirstGuide()->MainPoints().front(), 0, -300);
    const DigitizePoint* first = fill->IntermediateLines()[0]->MainPoints().front();
    EXPECT_NEAR(first->GetX(), 300.0, 1e-9);
    EXPECT_NEAR(first->GetY(), -200.0, 1e-9);
    EXPECT_NEAR(fill->IntermediateLines()[1]->MainPoints().front()->GetY(), -100.0, 1e-9);
    // The direction's start is the same point as the guide's first one, so it has to follow
    // without being moved separately.
    EXPECT_EQ(fill->GetDirectionStart()->GetPoint(), CPoint2D(0, -300));

    // An end of a line between the guides slides along its bar, no further than the next line.
    DigitizePoint* last = fill->IntermediateLines()[0]->MainPoints().back();
    // The end at (300, 900) is asked to go to (800, 940). The 40 units across the bar are dropped,
    // and along the bar it stops at x = 600, where the next line ends, so the lines cannot change
    // places.
    fill->OffsetPoint(last, 500, 40);
    EXPECT_NEAR(last->GetX(), 600.0, 1e-9);
    EXPECT_NEAR(last->GetY(), 900.0, 1e-9);
}

/// A view of one design unit per pixel with y upward, whose drags come from a script.
using ScriptView = testing::ScriptedEditView;

// Repeats the move of a guide's first point through the mouse. HitTestHandles runs the drag from
// press to release, so the script has to be complete before the call.
TEST(CmplxFill, DraggingAGuideEndWithTheMouseTakesTheLinesBetweenTheGuidesAlong)
{
    auto fill = GuidedFill();
    ScriptView view;
    unsigned time = 0;
    // The script's y counts downward while the view's y goes up, so a pointer at 300 means -300 in
    // the design. Every move gets a later time than the one before.
    for (const double y : {100.0, 200.0, 300.0})
        view.script.Add({InputEventKind::MouseMove, 0, y, 0, 0, time += 100});
    view.script.Add({InputEventKind::LeftUp, 0, 300, 0, 0, time});
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    EXPECT_EQ(fill->HitTestHandles(context, {0, 0}, kLeft, 0, 0), EditResult::kWireframeChange);
    EXPECT_EQ(fill->GetDirectionStart()->GetPoint(), CPoint2D(0, -300));
    EXPECT_NEAR(fill->IntermediateLines()[0]->MainPoints().front()->GetY(), -200.0, 1e-9);
    EXPECT_NEAR(fill->IntermediateLines()[1]->MainPoints().front()->GetY(), -100.0, 1e-9);
}

// Corner of the outer outline, which GetOutlines lists first. The corners follow Square's order,
// so index 1 is the bottom right and index 2 the top right. The point still belongs to the
// outline.
DigitizePoint* OutlineCorner(CCmplxFill& fill, int index)
{
    return fill.GetOutlines()[0]->MainPoints()[index];
}

// The same for the hole, the second entry of GetOutlines in a digitized fill.
DigitizePoint* HoleCorner(CCmplxFill& fill, int index)
{
    return fill.GetOutlines()[1]->MainPoints()[index];
}

// With Alt held, a drag keeps the pointer's distance from a reference point but turns the point
// onto a multiple of 15 degrees. The outer corner (1000, 600) is measured from (1000, 0): the
// pointer at (1040, 612) is about 613.3 away at 86.3 degrees, so the corner lands near (1000,
// 613.3) at 90 degrees.
TEST(CmplxFill, AnAltDragMeasuresFromThePointTheFillNames)
{
    RegisterFillClasses();
    struct Case {
        const char* name;
        // Functions and not pointers are stored, because each case makes its own fill and the
        // points exist only then.
        DigitizePoint* (*grabbed)(CCmplxFill&);
        DigitizePoint* (*reference)(CCmplxFill&);
    };
    for (const Case& c : {
             Case{"an outer corner from the corner before it", [](CCmplxFill& f) { return OutlineCorner(f, 2); },
                 [](CCmplxFill& f) { return OutlineCorner(f, 1); }},
             Case{"a hole's corner from the corner before it", [](CCmplxFill& f) { return HoleCorner(f, 2); },
                 [](CCmplxFill& f) { return HoleCorner(f, 1); }},
             Case{"the direction's end from its start", [](CCmplxFill& f) { return f.GetDirectionEnd(); },
                 [](CCmplxFill& f) { return f.GetDirectionStart(); }},
         }) {
        SCOPED_TRACE(c.name);
        auto fill = DigitizedFill();
        DigitizePoint* grabbed = c.grabbed(*fill);
        // Both positions are copied before the drag, as the grabbed point will have moved by the
        // time they are compared.
        const CPoint2D from = c.reference(*fill)->GetPoint();
        const CPoint2D press = grabbed->GetPoint();
        ScriptView view;
        for (const unsigned time : {300u, 400u})
            view.script.Add({InputEventKind::MouseMove, press.x + 40, -press.y - 12, 0, kModifierAlt, time});
        view.script.Add({InputEventKind::LeftUp, press.x + 40, -press.y - 12, 0, kModifierAlt, 400});
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        EXPECT_EQ(fill->HitTestHandles(context, press, kLeft, 0, 0), EditResult::kWireframeChange);
        // The view notes the point it was told to measure from. This catches a wrong reference
        // even where the resulting position might look plausible.
        ASSERT_TRUE(view.measuredFrom);
        EXPECT_EQ(view.reference, from);
        // The point keeps the pointer's distance from the reference, on the nearest line of the 15 degree steps.
        const CPoint2D pointer(press.x + 40, press.y + 12);
        const CPoint2D moved = grabbed->GetPoint() - from;
        EXPECT_NEAR(std::hypot(moved.x, moved.y), pointer.Distance(from), 1e-6);
        const double degrees = std::atan2(moved.y, moved.x) * 180 / M_PI;
        // The angle divided by 15 has to be a whole number; the small tolerance takes up the
        // rounding of atan2.
        EXPECT_NEAR(degrees / 15, std::round(degrees / 15), 1e-6) << degrees;
    }
}

// The outline takes precedence where it and the guide meet, so a press on their crossing gives the
// outline a point and the guide none. A locked guide blocks inserting as a whole: even a press on
// the outline adds nothing.
TEST(CmplxFill, AClickedPointGoesIntoTheOutlineFirstAndThenIntoTheGuideLine)
{
    RegisterFillClasses();
    struct Case {
        const char* name;
        CPoint2D press;
        /// Moves the guide's first point below the outline, so that the guide crosses its bottom at x = 75.
        bool guideCrossesOutline;
        bool guideLocked;
        // The two counts are those expected after the press. Before it, the outer outline has 4
        // points and the guide 2.
        std::size_t outlinePoints;
        std::size_t guidePoints;
    };
    const Case cases[] = {
        {"on the outline", {500, 0}, false, false, 5, 2},
        {"on the guide line", {200, 200}, false, false, 4, 3},
        {"where the guide crosses the outline", {75, 0}, true, false, 5, 2},
        {"on the outline beside a locked guide", {500, 0}, false, true, 4, 2},
        {"on a locked guide", {200, 200}, false, true, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fill = DigitizedFill();
        CDirectionPoints& guide = *fill->FirstGuide();
        if (c.guideCrossesOutline) {
            // The guide's first point goes from (100, 100) to (0, -100). Towards (300, 300) the
            // line then rises 400 over 300 units, so it meets y = 0 at x = 75, where the case
            // presses.
            fill->OffsetPoint(guide.MainPoints().front(), -100, -200);
            fill->CalcWireframeAt({}, 4);
        }
        guide.m_bLocked = c.guideLocked ? 1 : 0;
        ScriptView view;
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        DigitizePoint* point = nullptr;
        const int inserted = fill->PointEditor()->InsertPointAt(context, c.press, PointKind::Corner, &point);
        // The starting counts add up to 6, so a larger expected sum means that this case inserts a
        // point.
        EXPECT_EQ(inserted, c.outlinePoints + c.guidePoints > 6 ? 1 : 0);
        EXPECT_EQ(fill->GetRootFillOutline()->MainPoints().size(), c.outlinePoints);
        EXPECT_EQ(guide.MainPoints().size(), c.guidePoints);
        if (inserted)
            EXPECT_EQ(point->GetPoint(), c.press);
    }
}

// A locked guide takes itself out of the hit test, both its ends and its bends, but leaves entry
// and exit available. Where nothing is hit, the found pointer has to be null as well.
TEST(CmplxFill, TheHitTestOffersEntryExitAndDirectionOnceAllFourExistThenTheOutlineAndGuidePoints)
{
    RegisterFillClasses();
    using Pick = DigitizePoint* (*)(CCmplxFill&);
    struct Case {
        const char* name;
        CPoint2D press;
        bool guideLocked;
        int answer;
        Pick expected;
    };
    // The return type is spelled out because a lambda that returns a bare nullptr would not
    // convert to the Pick pointer type.
    const Pick none = [](CCmplxFill&) -> DigitizePoint* { return nullptr; };
    // Because kinds and accessors are crossed, the point answered as kOverEntry comes from
    // GetExitPointPtr, and the one answered as kOverExit from GetEntryPointPtr.
    const Pick entryKind = [](CCmplxFill& f) { return f.GetExitPointPtr(); };
    const Pick exitKind = [](CCmplxFill& f) { return f.GetEntryPointPtr(); };
    const Pick directionStart = [](CCmplxFill& f) { return f.GetDirectionStart(); };
    const Pick outlineCorner = [](CCmplxFill& f) { return f.GetRootFillOutline()->MainPoints()[1]; };
    const Pick guideBend = [](CCmplxFill& f) { return f.FirstGuide()->MainPoints()[1]; };
    const Case cases[] = {
        {"the point of the entry's kind", {950, 550}, false, EditResult::kOverEntry, entryKind},
        {"the point of the exit's kind", {50, 50}, false, EditResult::kOverExit, exitKind},
        {"the direction's start", {100, 100}, false, EditResult::kOverDirectionPoint, directionStart},
        {"a corner of the inner outline", {1000, 0}, false, EditResult::kOverPoint, outlineCorner},
        {"a bend of the guide line", {200, 150}, false, EditResult::kOverPoint, guideBend},
        {"the direction's start on a locked guide", {100, 100}, true, EditResult::kNothing, none},
        {"a bend of a locked guide", {200, 150}, true, EditResult::kNothing, none},
        {"the exit beside a locked guide", {50, 50}, true, EditResult::kOverExit, exitKind},
        {"nothing", {700, 100}, false, EditResult::kNothing, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fill = DigitizedFill();
        CDirectionPoints& guide = *fill->FirstGuide();
        // The digitized guide has just its two ends, which count as direction points. A point
        // between them is needed to see a bend answered as an ordinary point.
        guide.MainPoints().InsertAt(1, std::make_unique<DigitizePoint>(CPoint2D(200, 150), PointKind::Corner));
        guide.m_bLocked = c.guideLocked ? 1 : 0;
        ScriptView view;
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        DigitizePoint* found = nullptr;
        EXPECT_EQ(fill->PointEditor()->HitTest(context, c.press, COutlineEdit::Classify, &found, false), c.answer);
        EXPECT_EQ(found, c.expected(*fill));
    }
}

// The same press on a corner is tried in several modes with another point selected, so a change of
// the selection can be told from a mere report.
TEST(CmplxFill, OutlinePointsAreHitAsSpecialPointsAndTheEntryWaitsForTheDirection)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    ScriptView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    DigitizePoint* found = nullptr;
    // Corner 1 lies at (1000, 0), where the presses below land; corner 2 is far away and serves as
    // the previous selection.
    DigitizePoint* corner = fill->GetRootFillOutline()->MainPoints()[1];
    DigitizePoint* other = fill->GetRootFillOutline()->MainPoints()[2];
    // Selecting makes the point the only selection; toggling only reports it, as for the entry and exit.
    selection = {other};
    EXPECT_EQ(fill->PointEditor()->HitTest(context, {1000, 0}, COutlineEdit::SelectOnly, &found, false),
        EditResult::kSelected);
    EXPECT_EQ(selection, std::vector<DigitizePoint*>{corner});
    selection = {other};
    EXPECT_EQ(
        fill->PointEditor()->HitTest(context, {1000, 0}, COutlineEdit::Toggle, &found, false), EditResult::kOverPoint);
    EXPECT_EQ(selection, std::vector<DigitizePoint*>{other});
    // In this mode only points that are already selected count. The selection still holds the
    // other corner, so the corner under the press is passed over.
    EXPECT_EQ(fill->PointEditor()->HitTest(context, {1000, 0}, COutlineEdit::SelectedOnly, &found, false),
        EditResult::kNothing);

    // A fill whose direction is not placed yet offers no entry or exit, but its outline points.
    auto started = std::make_unique<CCmplxFill>(nullptr);
    ClickOutline(*started, Square(0, 0, 1000, 600), true);
    started->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    started->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    ASSERT_EQ(started->GetFillOutlineKind(), CCmplxFill::kStageExit);
    // These clicks place exit and entry but not the direction, so three of the four special points
    // are not enough, let alone two. The press on (950, 550) finds nothing although a point lies
    // there.
    Click(*started, {950, 550});
    Click(*started, {50, 50});
    ASSERT_EQ(started->GetDirectionEnd(), nullptr);
    EXPECT_EQ(started->PointEditor()->HitTest(context, {950, 550}, COutlineEdit::Classify, &found, false),
        EditResult::kNothing);
    EXPECT_EQ(started->PointEditor()->HitTest(context, {1000, 0}, COutlineEdit::Classify, &found, false),
        EditResult::kOverPoint);
}

// A bar joins corresponding ends of the two guides. A press on it adds a direction line at the
// same fraction of both bars.
TEST(CmplxFill, APressOnABarBetweenTheGuidesInsertsADirectionLineThere)
{
    auto fill = GuidedFill();
    fill->SetDirectionKind(CCmplxFill::kCurvedGuides);
    ScriptView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    // 2 units off the bar between the guides' last points, a sixth of the way along it.
    EXPECT_EQ(fill->EditEndAt(context, {150, 902}, 0, 0), EditResult::kOverWireframeLine);
    // Ten units from the bar are too far while two are near enough, so the catching distance lies
    // between them in this view of one unit per pixel.
    EXPECT_EQ(fill->EditEndAt(context, {150, 910}, 0, 0), EditResult::kNothing);
    ASSERT_EQ(fill->HitTestHandles(context, {150, 902}, kLeft, 0, 0), EditResult::kWireframeChange);
    // One sixth is less than the one third and two thirds already there, so the new line takes
    // index 0 and moves the others up.
    ASSERT_EQ(fill->IntermediateLines().size(), 3u);
    const DigitizePointList& added = fill->IntermediateLines()[0]->MainPoints();
    // The ends lie exactly on the bars, at y = 0 and y = 900. The 2 units by which the press
    // missed the bar do not enter the line.
    EXPECT_NEAR(added.front()->GetX(), 150.0, 1e-9);
    EXPECT_NEAR(added.front()->GetY(), 0.0, 1e-9);
    EXPECT_NEAR(added.back()->GetX(), 150.0, 1e-9);
    EXPECT_NEAR(added.back()->GetY(), 900.0, 1e-9);
}

// One selection list serves both kinds of point, but the effect differs: an outline loses the
// single point, a direction line goes as a whole when one of its ends is selected.
TEST(CmplxFill, DeletesOutlinePointsThenTheLinesBetweenTheGuides)
{
    auto fill = GuidedFill();
    CCmplxFillOutline* root = fill->GetRootFillOutline();
    root->MainPoints().Append({500, 1100}, PointKind::Corner);
    std::vector<DigitizePoint*> selection{root->MainPoints().back()};
    EXPECT_EQ(fill->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_EQ(root->MainPoints().size(), 4u);
    // The deleted point was the last in the outline. When a point in the middle goes, the
    // selection passes to the one after it, as the next test but one step shows for a hole.
    EXPECT_TRUE(selection.empty());
    // An outline keeps at least three points.
    selection = {root->MainPoints()[1]};
    fill->DeleteSelectedPoints(nullptr, selection);
    selection = {root->MainPoints()[1]};
    // With three points left the call returns 0 and the outline stays as it is.
    EXPECT_EQ(fill->DeleteSelectedPoints(nullptr, selection), 0);
    EXPECT_EQ(root->MainPoints().size(), 3u);

    selection = {fill->IntermediateLines()[1]->MainPoints().back()};
    EXPECT_EQ(fill->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_EQ(fill->IntermediateLines().size(), 1u);
}

// Taking a hole below three points means removing the hole, which needs the user's consent. The
// outer outline cannot be removed this way, so there the user is not asked and just hears a beep.
TEST(CmplxFill, AHoleGoesWholeOnlyWhenTheUserSaysSoAndTheOuterOutlineOnlyBeeps)
{
    RegisterFillClasses();
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        testing::AnsweringPrompts prompts(answer);
        auto fill = DigitizedFill();
        CCmplxFillOutline* hole = fill->GetOutlines()[1];
        // The pointer to the following point is taken before the deletion shifts the indices; the
        // point itself stays alive and becomes the new selection.
        DigitizePoint* following = hole->MainPoints()[2];
        std::vector<DigitizePoint*> selection{hole->MainPoints()[1]};
        EXPECT_EQ(fill->DeleteSelectedPoints(nullptr, selection), 1);
        EXPECT_EQ(hole->MainPoints().size(), 3u);
        EXPECT_EQ(selection, std::vector<DigitizePoint*>{following}) << "the point after the deleted one";
        EXPECT_TRUE(prompts.questions.empty());

        // The hole is down to three points and two of them are picked. Neither can go without
        // breaking the minimum, yet the question may come up just once for both.
        selection = {hole->MainPoints()[0], hole->MainPoints()[2]};
        EXPECT_EQ(fill->DeleteSelectedPoints(nullptr, selection), answer == PromptAnswer::Yes ? 1 : 0);
        EXPECT_EQ(prompts.questions, std::vector<std::string>{"Delete this outline?"}) << "asked once per outline";
        EXPECT_EQ(fill->GetOutlines().size(), answer == PromptAnswer::Yes ? 1u : 2u);
    }

    // The outer outline has no parent: it keeps its last three points and the user hears a beep.
    testing::AnsweringPrompts prompts(PromptAnswer::Yes);
    auto fill = DigitizedFill();
    CCmplxFillOutline* root = fill->GetRootFillOutline();
    // Two of four points are picked. The first can go and leaves three, the second is refused with
    // the beep. The call still returns 1 because something was deleted.
    std::vector<DigitizePoint*> selection{root->MainPoints()[0], root->MainPoints()[1]};
    EXPECT_EQ(fill->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_EQ(root->MainPoints().size(), 3u);
    EXPECT_EQ(root->MainPoints().front()->GetType(), PointKind::OutlineStart) << "the start passes to the next";
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(fill->GetOutlines().size(), 2u);
}

// While stitches are edited, the document's stitch selection is what gets deleted. The selected
// outline point handed in as well has to be ignored.
TEST(CmplxFill, WhileStitchesAreEditedTheSelectedStitchesGo)
{
    auto fill = DigitizedFill();
    for (int i = 0; i < 5; ++i)
        fill->Stitches().push_back(CExpandedPoint(0, {10.0 * i, 0}, 0));
    testing::StitchEditingDocument document;
    // The selection points into the fill's stitch array, so it is set up after the last push_back;
    // a growing vector may move its elements and leave such pointers dangling.
    document.selected = {&fill->Stitches()[1], &fill->Stitches()[2]};
    std::vector<DigitizePoint*> points{fill->GetRootFillOutline()->MainPoints()[0]};
    EXPECT_EQ(fill->DeleteSelectedPoints(&document, points), 1);
    ASSERT_EQ(fill->Stitches().size(), 3u);
    // Of the stitches at 0, 10, 20, 30 and 40 the second and third are gone, so the one at 30
    // moves to index 1. The selection is renewed to point at it.
    EXPECT_EQ(fill->Stitches()[1].GetPoint2D(), CPoint2D(30, 0));
    EXPECT_EQ(document.selected, std::vector<CExpandedPoint*>{&fill->Stitches()[1]});
    EXPECT_EQ(fill->GetRootFillOutline()->MainPoints().size(), 4u) << "outline points stay";
}

// ApplyOutlineParams gathers the picked outlines' values into the fill's one record, as a dialog
// would show them. Values that agree are copied; values that differ are replaced by markers
// meaning mixed, while the outlines keep their own.
TEST(CmplxFill, PickedOutlinesGiveTheirValuesToTheRecordMixedWhereTheyDiffer)
{
    auto fill = DigitizedFill();
    CCmplxFillOutline* root = fill->GetRootFillOutline();
    CCmplxFillOutline* hole = fill->GetOutlines()[1];
    root->m_Params.m_dStitchLength = 44.0;
    hole->m_Params.m_dStitchLength = 55.0;
    hole->m_Params.m_partitionSequence[1] = 3;
    hole->m_Params.m_nFillKind = CCmplxFill::kPatternFill;
    // A reference, so each ApplyOutlineParams below shows its result here without fetching the
    // record again.
    CStitchParam& record = fill->StitchParam();

    // Nothing picked: the outer outline's values, its kind as its stitch type.
    fill->ApplyOutlineParams();
    EXPECT_DOUBLE_EQ(record.m_dStitchLength, 44.0);
    EXPECT_EQ(record.m_nStitchKind, root->m_Params.m_nFillKind);
    EXPECT_EQ(fill->GetCommonSplitKind(), SplitKind::kNone);

    fill->m_SubSelection = {hole};
    fill->ApplyOutlineParams();
    EXPECT_EQ(record.m_nStitchKind, 211) << "a hole is named by its kind";
    EXPECT_DOUBLE_EQ(record.m_dStitchLength, 55.0);

    // With both outlines picked, the stitch lengths 44 and 55 disagree, and so do the partition
    // sequences and the kinds. Each type of value has its own marker, which must not be used as a
    // real setting.
    fill->m_SubSelection = {root, hole};
    fill->ApplyOutlineParams();
    EXPECT_EQ(record.m_dStitchLength, std::numeric_limits<double>::max()) << "mixed";
    // The sequences differ at index 1, but the marker stands at index 0: it applies to the
    // sequence as a whole.
    EXPECT_EQ(record.m_partitionSequence[0], 255) << "mixed";
    EXPECT_EQ(record.m_nStitchKind, 206) << "mixed";
    EXPECT_DOUBLE_EQ(record.m_dPartLineAngle, root->m_Params.m_dPartLineAngle) << "shared values stay";
    EXPECT_DOUBLE_EQ(hole->m_Params.m_dStitchLength, 55.0) << "the outlines keep their own";

    EXPECT_EQ(fill->GetCommonSplitKind(), SplitKind::kNone);
    hole->m_Params.m_bTiled = SplitKind::kTiled;
    // The answer 2 is reserved for picked outlines that disagree. As soon as the hole alone is
    // picked, its own kind comes back.
    EXPECT_EQ(fill->GetCommonSplitKind(), 2) << "the picked outlines differ";
    fill->m_SubSelection = {hole};
    EXPECT_EQ(fill->GetCommonSplitKind(), SplitKind::kTiled);
}

// The frame is given by an origin, a length point and a width point. From (0, 0) to (30, 40) is a
// length of 50. The width point (0, 10) lies 6 units from that line, which doubled gives the
// spacing of 12.
TEST(CmplxFill, APatternFrameSizesTheDecorativeFill)
{
    auto fill = DigitizedFill();
    fill->SetPatternFrame({0, 0}, {30, 40}, {0, 10});
    EXPECT_DOUBLE_EQ(fill->StitchParam().m_dStitchLength, 50.0);
    EXPECT_DOUBLE_EQ(fill->StitchParam().m_dDensity, 12.0) << "twice the width point's distance from the length";
    EXPECT_EQ(fill->StitchParam().m_nStitchKind, CCmplxFill::kDecorativeFill);
    ASSERT_NE(fill->GetDecorativePattern(), nullptr);
    EXPECT_EQ(fill->GetDecorativePattern()->fillSpacingSet, 1);

    fill->CreateDecorativeParams(nullptr, nullptr);
    // The same frame leads to another stitch type once the decorative parameters name the sequin
    // kind. The pattern's width then comes from m_dTargetX and not from the frame.
    fill->GetDecorativeParams()->m_nKind = CDecorativeParams::kSequinKind;
    fill->GetDecorativeParams()->m_dTargetX = 80.0;
    fill->SetPatternFrame({0, 0}, {30, 40}, {0, 10});
    EXPECT_EQ(fill->StitchParam().m_nStitchKind, CCmplxFill::kSequinFill);
    EXPECT_DOUBLE_EQ(fill->PatternWidth(), 80.0);
}

// A typed position is accepted for a special point and for a hole's corner alike, so the search
// has to go through the outline tree as well.
TEST(CmplxFill, ATypedPositionMovesOnlyTheFillsOwnPoints)
{
    auto fill = DigitizedFill();
    EXPECT_TRUE(fill->ApplyPointPosition(fill->GetExitPointPtr(), {120, 130}));
    EXPECT_EQ(fill->GetExitPointPtr()->GetPoint(), CPoint2D(120, 130));
    DigitizePoint* corner = fill->GetOutlines()[1]->MainPoints()[2];
    EXPECT_TRUE(fill->ApplyPointPosition(corner, {650, 450}));
    EXPECT_EQ(corner->GetPoint(), CPoint2D(650, 450));
    // This point belongs to no outline of the fill. The call has to return false instead of moving
    // whatever it is given.
    DigitizePoint stranger({5, 5}, PointKind::Corner);
    EXPECT_FALSE(fill->ApplyPointPosition(&stranger, {0, 0}));
}

// Handles are attached through the outer outline, which has to pass a point it does not own on to
// the hole. Looking them up has to work from the outer outline and from the fill.
TEST(CmplxFill, TheHandlesOfAHolePointAreFoundThroughTheOutlineTree)
{
    auto fill = DigitizedFill();
    CCmplxFillOutline* root = fill->GetRootFillOutline();
    CCmplxFillOutline* hole = fill->GetOutlines()[1];
    DigitizePoint* corner = hole->MainPoints()[1];
    const DigitizePoint in({560, 180}, PointKind::BezierHandle);
    const DigitizePoint out({640, 220}, PointKind::BezierHandle);
    EXPECT_EQ(root->AttachAtPoint(corner, &in, &out), 1) << "the hole takes them";
    // Attaching gives the corner an id other than 0; a point without handles, like the outer
    // corner below, finds none.
    ASSERT_NE(corner->GetId(), 0);
    for (COutlines* asked : {static_cast<COutlines*>(root), static_cast<COutlines*>(fill.get())}) {
        DigitizePoint* foundIn = nullptr;
        DigitizePoint* foundOut = nullptr;
        EXPECT_EQ(asked->FindAttachedAtPoint(corner, &foundIn, &foundOut), 1);
        ASSERT_NE(foundOut, nullptr);
        EXPECT_EQ(foundOut->GetPoint(), CPoint2D(640, 220));
        EXPECT_NE(asked->FindObjectForPoint(corner), nullptr);
    }
    DigitizePoint* outer = root->MainPoints()[2];
    DigitizePoint* none = nullptr;
    EXPECT_EQ(fill->FindAttachedAtPoint(outer, &none, &none), 0) << "a point without handles";
    // The hole is 300 by 200, so its area is 60000. The absolute value is compared so that the
    // sign of the result does not matter.
    EXPECT_NEAR(std::abs(fill->GetColumnWidthAt(1)), 300.0 * 200.0, 1.0) << "the hole's area";
}

// Changes the direction kind twice on one fill. UpdateDirectionPoints has to rebuild the guides
// after each SetDirectionKind, and the second time it has to get rid of the radial pair left by
// the first.
TEST(CmplxFill, ARadialDirectionGivesWayToCurvedWalksAlongTheFirstWalk)
{
    RegisterObjectBaseClasses();
    RegisterFillClasses();
    auto fill = DigitizedFill();
    fill->SetDirectionKind(CCmplxFill::kReducedVector);
    fill->UpdateDirectionPoints();
    const DigitizePointList& radial = fill->SecondGuide()->MainPoints();
    ASSERT_EQ(radial.size(), 2u);
    // The radial direction is kept in the second guide as a centre of type 43 and a point on the
    // circle of type 44. The centre falls on the middle of the 1000 by 600 area.
    EXPECT_EQ(radial.front()->GetType(), 43);
    EXPECT_EQ(radial.back()->GetType(), 44);
    EXPECT_NEAR(radial.front()->GetX(), 500.0, 1.0);
    EXPECT_NEAR(radial.front()->GetY(), 300.0, 1.0);
    EXPECT_GE(radial.back()->GetX() - radial.front()->GetX(), 500.0) << "the circle reaches the farther side";

    fill->SetDirectionKind(CCmplxFill::kCurvedGuides);
    fill->UpdateDirectionPoints();
    const DigitizePointList& first = fill->FirstGuide()->MainPoints();
    const DigitizePointList& second = fill->SecondGuide()->MainPoints();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FALSE(fill->SecondGuide()->IsRadial());
    // Seen along 45 degrees, the 1000 by 600 area is (1000 + 600) divided by the root of 2 long,
    // about 1131. With 5 % added at both ends the guide comes to about 1245.
    const CPoint2D along = first.back()->GetPoint() - first.front()->GetPoint();
    EXPECT_NEAR(std::atan2(along.y, along.x), std::atan2(200.0, 200.0), 1e-6) << "along the first walk";
    const CPoint2D parallel = second.back()->GetPoint() - second.front()->GetPoint();
    // Both components agree with the first guide's, so the second one has the same direction,
    // length and sense.
    EXPECT_NEAR(parallel.x, along.x, 1e-6);
    EXPECT_NEAR(parallel.y, along.y, 1e-6);
    EXPECT_EQ(fill->GetDirectionStart(), first.front()) << "the direction ends are the new walk's";
    // The fill turned to 45 degrees is about 1131 long; the guide reaches 5 % beyond it on either side.
    EXPECT_NEAR(std::hypot(along.x, along.y), 1.1 * 800.0 * std::sqrt(2.0), 40.0);
}

// A radial direction gives the group one effect line, a pair of curved guides gives it two. In
// both cases the group's style has to fit, as stitching works from the lines and not from the old
// fill.
TEST(CmplxFill, CurvedAndRadialDirectionsBecomeTheGroupsEffectLines)
{
    RegisterObjectBaseClasses();
    RegisterFillClasses();
    const auto effectLines = [](COutlineGroup& group) {
        std::vector<CDirectionPoints*> lines;
        // The list may hold straight lines beside effect lines, so the cast filters out the
        // CDirectionPoints and skips the rest.
        for (const auto& object : group.DirectionList())
            if (auto* line = dynamic_cast<CDirectionPoints*>(object.get()))
                lines.push_back(line);
        return lines;
    };
    {
        auto fill = DigitizedFill();
        fill->SetDirectionKind(CCmplxFill::kReducedVector);
        fill->UpdateDirectionPoints();
        std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
        auto& group = dynamic_cast<COutlineGroup&>(*converted);
        const std::vector<CDirectionPoints*> lines = effectLines(group);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]->MainPoints().size(), 2u);
        EXPECT_EQ(lines[0]->MainPoints().front()->GetType(), 43);
        EXPECT_EQ(lines[0]->MainPoints().back()->GetType(), 44);
        EXPECT_EQ(lines[0]->MainPoints().back()->GetPoint(), fill->SecondGuide()->MainPoints().back()->GetPoint());
        // The fill's direction kind is carried over unchanged as the number of the distortion
        // effect.
        EXPECT_EQ(group.Style().GetEffectsParams()->DistortionEffect, CCmplxFill::kReducedVector);
    }
    auto fill = DigitizedFill();
    fill->SetDirectionKind(CCmplxFill::kCurvedGuides);
    fill->UpdateDirectionPoints();
    std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
    auto& group = dynamic_cast<COutlineGroup&>(*converted);
    EXPECT_EQ(effectLines(group).size(), 2u);
    // Two entries in all, both of them effect lines as counted above, leave no room for a straight
    // one.
    EXPECT_EQ(group.DirectionList().size(), 2u) << "the straight line of the first guide went";
    group.GenerateStitches(1);
    EXPECT_GT(group.GetStitchCount(), 0);
    testing::RenderStitches("complex-fill-curved-guides", group);

    // A design file keeps the effect lines, and the fill sews as before from them, to the rounding of the stored
    // direction.
    COutlineGroup copy;
    // Writes the group in the keyed XML form and reads it into an empty group, so whatever the
    // copy knows about its effect lines has come from the file.
    testing::KeyedRoundTrip(group, copy, testing::KeyedForm::Xml);
    ASSERT_EQ(effectLines(copy).size(), 2u);
    EXPECT_EQ(
        effectLines(copy)[1]->MainPoints().back()->GetPoint(), effectLines(group)[1]->MainPoints().back()->GetPoint());
    copy.GenerateStitches(1);
    // The counts may differ by one percent, in whole stitches: a group of 500 stitches allows 5.
    EXPECT_NEAR(copy.GetStitchCount(), group.GetStitchCount(), group.GetStitchCount() / 100);
}

// The fill describes its spacing by curve points, the group by a profile whose heights are
// percentages of a spacing range. The conversion has to rescale the heights and carry over the
// kind of each point.
TEST(CmplxFill, TheCustomDensityCurveBecomesTheGroupsProfile)
{
    RegisterObjectBaseClasses();
    RegisterFillClasses();
    auto fill = DigitizedFill();
    fill->m_pEffects = std::make_unique<CSpecialEffects>();
    std::vector<std::unique_ptr<DigitizePoint>> controls;
    controls.push_back(std::make_unique<DigitizePoint>(CPoint2D(0, 4), PointKind::Corner));
    controls.push_back(std::make_unique<DigitizePoint>(CPoint2D(50, 14.5), PointKind::Curve));
    controls.push_back(std::make_unique<DigitizePoint>(CPoint2D(100, 25), PointKind::Corner));
    fill->m_pEffects->CopyCurvePoints(controls);
    // The curve and this flag both have to be in place before the conversion, since ConvertLegacy
    // is what turns them into the group's profile.
    fill->StitchParam().m_nFlags |= 0x80;
    std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
    auto& group = dynamic_cast<COutlineGroup&>(*converted);
    CSGCustDensParams& density = *group.Style().GetEffectsParams()->CustDens;
    EXPECT_EQ(density.CustomDensity, 1);
    EXPECT_EQ(density.CustomDensityType, CSGCustDensParams::kCustom);
    const std::vector<CustDensPoint>& nodes = density.Curve->Data().nodes;
    ASSERT_EQ(nodes.size(), 3u);
    // The range of the profile runs from its minimum to its maximum spacing.
    const double range = density.CustomDensityMax - density.CustomDensityMin;
    // For example, with a range from 4 to 25 the middle point would be at (14.5 - 4) / 21, which
    // is 50 percent. The test reads the range from the group and so does not fix it.
    EXPECT_NEAR(nodes[1].y, (14.5 - density.CustomDensityMin) / range * 100.0, 1e-9);
    EXPECT_EQ(nodes[1].kind, CustDensPoint::kSmooth);
    EXPECT_EQ(nodes[2].kind, CustDensPoint::kCorner);
    // Verifying fills in what is not set up yet. A profile that is already there must not be
    // replaced by a default one.
    density.VerifyInitialized();
    EXPECT_EQ(density.Curve->Data().nodes.size(), 3u) << "the group keeps the fill's own profile";
}

// The band spans x from 250 to 650 and y from 150 to 450. It encloses the whole hole but merely
// overlaps the outer outline, so the hole alone is picked.
TEST(CmplxFill, ARubberBandSelectsTheOutlinesLyingInIt)
{
    auto fill = DigitizedFill();
    EXPECT_EQ(fill->HitTestVector(nullptr, CRect2D(250, 650, 450, 150)), 45313);
    ASSERT_EQ(fill->m_SubSelection.size(), 1u);
    EXPECT_EQ(fill->m_SubSelection.front(), fill->GetOutlines()[1]);
    std::vector<DigitizePoint*> points;
    // Collecting the points ignores which outlines are picked: it gives 12 points although just
    // the hole is selected.
    fill->CollectManualPoints(points);
    EXPECT_EQ(points.size(), 4u + 4u + 2u + 2u) << "outline, hole, exit and entry, direction";
}

/// Hands out its stitch selection while stitches are edited.
class StitchEditingDocument final : public COru4DocInterface {
public:
    // The mode for editing stitches, the same value that the lasso test puts into its edit
    // context.
    int GetEditingMode() const override { return 3; }
    // Current and selected stitches share one vector here, so a test sees a change made through
    // either accessor.
    std::vector<CExpandedPoint*>& CurrentStitches() override { return stitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return stitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }

    // The pointers are borrowed from the fill's stitch array. Replacing or growing that array
    // leaves them invalid.
    std::vector<CExpandedPoint*> stitches;
};

// The three answers tell the cases apart: 45400 when stitches were taken, 45401 when a selection
// was merely let go, and 0 when there was nothing to let go.
TEST(CmplxFill, ALassoTakesStitchesWhileTheyAreEditedAndOtherwiseOnlyLetsGoOfPoints)
{
    auto fill = DigitizedFill();
    ScriptView view;
    std::vector<DigitizePoint*> selection{fill->GetOutlines()[0]->MainPoints()[0]};
    EditContext context{view, selection};
    const CRegion2D loop(std::vector<CPoint2D>{{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}});
    EXPECT_EQ(fill->SelectInRegion(context, loop), 45401);
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(fill->SelectInRegion(context, loop), 0);

    // The first and third stitch lie inside the loop of 1000 units to each side, the second at
    // (5000, 5000) outside it. Results are compared by address, so the array is filled before the
    // lasso runs.
    fill->Stitches() = {CExpandedPoint(0, {10, 10}), CExpandedPoint(0, {5000, 5000}), CExpandedPoint(0, {20, 20})};
    StitchEditingDocument document;
    context.document = &document;
    context.editMode = 3;
    EXPECT_EQ(fill->SelectInRegion(context, loop), 45400);
    EXPECT_EQ(document.stitches, (std::vector<CExpandedPoint*>{&fill->Stitches()[0], &fill->Stitches()[2]}));
    // A small triangle that holds none of the stitches empties the previous selection instead of
    // leaving it.
    EXPECT_EQ(fill->SelectInRegion(context, CRegion2D(std::vector<CPoint2D>{{0, 0}, {1, 0}, {1, 1}})), 45401);
    EXPECT_TRUE(document.stitches.empty());
}

// The top byte, the alpha value, is masked out. The drawing tests take white to mean that nothing
// was drawn at a pixel.
bool IsWhite(std::uint32_t argb)
{
    return (argb & 0xFFFFFF) == 0xFFFFFF;
}

// Tolerates blended edges: blue has to be more than half strong and red weak, and green is not
// looked at.
bool IsBlue(std::uint32_t argb)
{
    return (argb & 0xFF) > 0x80 && ((argb >> 16) & 0xFF) < 0x40;
}

// Asks for exact black, unlike the blue test, and again leaves out the alpha byte.
bool IsBlack(std::uint32_t argb)
{
    return (argb & 0xFFFFFF) == 0;
}

TEST(CmplxFillMarks, TheStraightDirectionIsBlueWhileTheFillIsDrawnSelectedAndBlackOtherwise)
{
    CCmplxFill fill(nullptr);
    ClickOutline(fill, Square(20, 20, 380, 180), true);
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    Click(fill, {350, 150});
    Click(fill, {40, 40});
    Click(fill, {100, 100});
    // Moving without clicking leaves the direction unfinished, as a horizontal line from (100,
    // 100) to (300, 100). Its middle is the pixel (200, 100) read below, since the surface has no
    // transform and a unit is one pixel.
    fill.DigitizeMovePoint({300, 100}, 0, nullptr);
    ASSERT_EQ(fill.GetFillOutlineKind(), CCmplxFill::kStageDirectionEnd);
    for (const int selected : {1, 0}) {
        PictureSurface surface(400, 200);
        // Green is neither of the two colours being tested for, so the line cannot pass the check
        // by being drawn with the caller's pen.
        const Pen given{0x00FF00, 3, PenStyle::Solid};
        surface.SetPen(given);
        COutlineDrawParams params(surface, 100, {0x804000});
        params.m_nSelected = selected;
        fill.m_bShowWireframeLines = 1;
        fill.DrawEntryExitMarks(params, 0, nullptr);
        const std::uint32_t onLine = surface.GetPicture().Pixel(200, 100);
        EXPECT_TRUE(selected ? IsBlue(onLine) : IsBlack(onLine)) << std::hex << onLine;
        EXPECT_EQ(surface.CurrentPen().color, given.color) << "the caller's pen comes back";
    }
}

/// A view that notes which objects asked for its end marker.
class EndMarkerView final : public COru4ViewInterface {
public:
    void ShowSizeStatus(const std::string&, int) override { }
    int GetInputMode() const override { return 0; }
    COru4DocInterface* GetDocument() const override { return nullptr; }
    // Records the call and draws nothing, so the test can compare the list of calls as a whole,
    // including the case where it has to be empty.
    void EndDraw(COutlines* object, int previous) override { calls.push_back({object, previous}); }

    std::vector<std::pair<COutlines*, int>> calls;
};

TEST(CmplxFillMarks, ASelectedFillShowsWhereTheObjectBeforeItEndsButNotInAPreview)
{
    auto fill = DigitizedFill();
    struct Case {
        int selected;
        int highlight;
        int preview;
        bool marker;
    };
    // Being selected or being highlighted is enough for the marker, and a preview suppresses it
    // even for a selected fill.
    for (const Case& c : {Case{1, 0, 0, true}, Case{0, 1, 0, true}, Case{0, 0, 0, false}, Case{1, 0, 1, false}}) {
        PictureSurface surface(200, 200);
        COutlineDrawParams params(surface, 100, {0x804000});
        EndMarkerView view;
        params.m_pView = &view;
        params.m_nSelected = c.selected;
        params.m_nHighlight = c.highlight;
        fill->m_bShowWireframeLines = 1;
        fill->DrawEntryExitMarks(params, c.preview, nullptr);
        const std::vector<std::pair<COutlines*, int>> expected = c.marker
            ? std::vector<std::pair<COutlines*, int>>{{fill.get(), 1}}
            : std::vector<std::pair<COutlines*, int>>{};
        EXPECT_EQ(view.calls, expected) << c.selected << c.highlight << c.preview;
    }
}

TEST(CmplxFillMarks, InStitchEditingTheTieStitchesGetSymbolsOnlyWhenTheyAreShown)
{
    auto fill = DigitizedFill();
    // The main stitch and the tie-in stitch lie far apart, so that the symbol of one does not
    // cover the pixel read for the other.
    fill->Stitches().push_back(CExpandedPoint(0, {150, 50}, 0));
    fill->TieInStitches().push_back(CExpandedPoint(0, {60, 120}, 0));
    testing::StitchEditingDocument document;
    for (const int showTies : {0, 1}) {
        PictureSurface surface(200, 200);
        COutlineDrawParams params(surface, 100, {0x804000});
        params.m_pDocument = &document;
        params.m_nSelected = 1;
        // The value 1 shows the tie stitches' symbols and 0 hides them, whatever the field's name
        // suggests.
        fill->m_bShowTieInOff = showTies;
        fill->DrawEntryExitMarks(params, 0, nullptr);
        EXPECT_FALSE(IsWhite(surface.GetPicture().Pixel(150, 50))) << "a main stitch";
        EXPECT_EQ(IsWhite(surface.GetPicture().Pixel(60, 120)), showTies == 0) << "the tie-in stitch";
    }
}

// Pixel (450, 900) lies on the bar between the guides' last points, halfway between the lines at
// 300 and 600, so neither of these can colour it. The outer outline's top edge is read as well, to
// show that something was drawn in every case.
TEST(CmplxFillMarks, TheBarsBetweenTheGuidesShowOnlyOnceTheDirectionIsPlacedAndNeverInAPreview)
{
    auto fill = GuidedFill();
    CAffineTransformation moved;
    moved.Translate(0, 40);
    struct Case {
        int stage;
        int preview;
        bool bar;
    };
    for (const Case& c : {Case{CCmplxFill::kStageOutline, 0, true}, Case{CCmplxFill::kStageDirectionEnd, 0, false},
             Case{CCmplxFill::kStageOutline, 1, false}}) {
        // The same fill is used throughout; setting the stage alone makes the direction count as
        // placed or as still being drawn.
        fill->SetFillOutlineMode(c.stage);
        PictureSurface surface(1100, 1100);
        COutlineDrawParams params(surface, 100, {0x804000});
        params.m_nSelected = 1;
        // The transformation is passed for the preview only. It moves the outline up by 40, which
        // is why its top edge is looked for at 1040 instead of 1000.
        fill->DrawEntryExitMarks(params, c.preview, c.preview ? &moved : nullptr);
        EXPECT_EQ(!IsWhite(surface.GetPicture().Pixel(450, 900)), c.bar) << c.stage << " " << c.preview;
        // The outer outline is drawn where the preview moves it.
        EXPECT_FALSE(IsWhite(surface.GetPicture().Pixel(500, c.preview ? 1040 : 1000)));
    }
}

// A filter naming another object makes Draw leave the surface untouched. It still returns 1, so
// the return value does not tell whether something was drawn.
TEST(CmplxFillMarks, APassDrawsTheSelectedFillsMarksButNothingWhileItDrawsAnotherObject)
{
    auto fill = DigitizedFill();
    CCmplxFill other(nullptr);
    for (const bool named : {false, true}) {
        PictureSurface surface(1100, 700);
        COutlineDrawParams params(surface, 100, {0x804000});
        params.m_nSelected = 1;
        if (named)
            params.m_objectFilter = {&other};
        EXPECT_EQ(fill->Draw(params), 1);
        EXPECT_EQ(IsWhite(surface.GetPicture().Pixel(500, 600)), named) << "the outer outline's top edge";
    }
}

// Makes one picture for looking at the fill's marks beside the stitched group. It checks that
// drawing and writing succeed, not how the picture looks.
TEST(CmplxFillPicture, TheDigitizedFillAndTheGroupItBecomes)
{
    RegisterFillClasses();
    auto fill = DigitizedFill();
    std::unique_ptr<COutlines> group = fill->ConvertLegacy(nullptr, 1);
    group->GenerateStitches(1);
    // The fill's marks on the left, the stitched group on the right.
    PictureSurface surface(1140, 360);
    // Halves the scale and turns y upward: (0, 0) goes to (20, 340) and (1000, 600) to (520, 40).
    // The second transform shifts the group to start at x = 600, so the two do not overlap.
    surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 340});
    COutlineDrawParams params(surface, 100, {0x804000});
    params.SetColor(0x804000);
    params.m_nSelected = 1;
    fill->DrawEntryExitMarks(params, 0, 0);
    surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 600, 340});
    EXPECT_EQ(group->Draw(params), 1);
    const auto path = std::filesystem::path(::testing::TempDir()) / "complex-fill-and-group.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia
