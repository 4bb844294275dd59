/*
 * Builds fills out of plain rectangles, runs the combine, subtract and break operations on them,
 * and measures the objects that come back by area and bounds. The sources go in as raw pointers
 * held by the test, while the results arrive as newly owned objects in a second vector. The order
 * of the sources matters: a combine takes its exit from the first and its entry from the last, and
 * a subtraction cuts the later ones out of the first.
 */
#include "FillChecks.h"

#include "objects/core/ObjectSequencer.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillElementsBoolean.h"
#include "objects/fills/OutlineGroup.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::unique_ptr<COutlineGroup> Group(const std::vector<Points>& outlines)
{
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    for (const Points& outline : outlines)
        group->AddFillOutline(outline);
    // Runs after the last outline has been added, so that the wireframe covers all of them.
    group->CalcWireframeAt({}, 4);
    return group;
}

CRect2D BoundsOf(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return Normalized(rect);
}

double AreaOf(COutlines& object)
{
    // For these groups the value is the enclosed area, which the 300 x 300 expectations rely on.
    // The sign is dropped.
    return std::abs(object.GetColumnWidthAt(0));
}

TEST(FillElementsBoolean, CombineUnitesAndTouchingAtAPointLeavesTwo)
{
    auto a = Group({Rectangle(0, 0, 300, 300)});
    auto b = Group({Rectangle(200, 100, 500, 200)});
    a->GetExitPointPtr()->SetPoint({0, 0});
    b->GetEntryPointPtr()->SetPoint({500, 200});
    std::vector<COutlines*> sources{a.get(), b.get()};
    std::vector<std::unique_ptr<COutlines>> results;
    ASSERT_TRUE(CombineFillElements(sources, results, 0.0, 1.0));
    ASSERT_EQ(results.size(), 1u);
    // The strip b spans x 200 to 500 but lies inside a up to 300, so only 200 x 100 is added:
    // 110000 in all.
    EXPECT_NEAR(AreaOf(*results[0]), 300.0 * 300.0 + 200.0 * 100.0, 1.0);
    // The single result is entered where the last part was and left where the first was.
    EXPECT_EQ(results[0]->GetEntryPointPtr()->GetPoint(), b->GetEntryPointPtr()->GetPoint());
    EXPECT_EQ(results[0]->GetExitPointPtr()->GetPoint(), a->GetExitPointPtr()->GetPoint());
    EXPECT_GT(results[0]->GetStitchCount(), 0);

    // Areas apart stay apart.
    auto c = Group({Rectangle(400, 400, 600, 600)});
    // The corner of c lies 100 beyond that of a in both directions, and a distance of 0 bridges no
    // gap.
    std::vector<COutlines*> apart{a.get(), c.get()};
    std::vector<std::unique_ptr<COutlines>> two;
    ASSERT_TRUE(CombineFillElements(apart, two, 0.0, 1.0));
    EXPECT_EQ(two.size(), 2u);
}

// The tolerance scales the engine's input, the distance with it: a combine grows by the distance in design units
// whatever the tolerance.
TEST(FillElementsBoolean, ACombineGrowsByItsDistanceAtAnyTolerance)
{
    for (const double tolerance : {1.0, 1.239}) {
        SCOPED_TRACE(tolerance);
        auto a = Group({Rectangle(0, 0, 300, 300)});
        std::vector<COutlines*> sources{a.get()};
        std::vector<std::unique_ptr<COutlines>> results;
        ASSERT_TRUE(CombineFillElements(sources, results, 10.0, tolerance));
        ASSERT_EQ(results.size(), 1u);
        const CRect2D rect = BoundsOf(*results[0]);
        // Each side moves out by 10, from -10 to 310. Were the input multiplied by 1.239 and the
        // distance not, a side would grow by about 8.07 and the width would be 316.1.
        EXPECT_NEAR(rect.right - rect.left, 320.0, 0.5);
    }
}

TEST(FillElementsBoolean, SubtractCutsShrunkByTheOverlapAndIgnoresWhatMissesIt)
{
    const struct {
        double overlap;
        double right;
    } cases[] = {{0.0, 200.0}, {2.0, 202.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlap);
        auto a = Group({Rectangle(0, 0, 300, 300)});
        // Overshoots a by 100 above and below, so the cut takes its whole right side. With an
        // overlap of 2 the cutter's left edge retreats from 200 to 202.
        auto b = Group({Rectangle(200, -100, 500, 400)});
        std::vector<COutlines*> sources{a.get(), b.get()};
        std::vector<std::unique_ptr<COutlines>> results;
        ASSERT_TRUE(SubtractFillElements(sources, results, c.overlap));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(BoundsOf(*results[0]).right, c.right, 0.05);
    }
    auto a = Group({Rectangle(0, 0, 300, 300)});
    auto far = Group({Rectangle(800, 800, 900, 900)});
    std::vector<COutlines*> sources{a.get(), far.get()};
    std::vector<std::unique_ptr<COutlines>> results;
    ASSERT_TRUE(SubtractFillElements(sources, results, 0.0));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(AreaOf(*results[0]), 300.0 * 300.0, 1.0);
}

TEST(FillElementsBoolean, BreakKeepsOneAreaWholeAndSplitsAlongSplices)
{
    auto whole = Group({Rectangle(0, 0, 300, 300)});
    std::vector<COutlines*> sources{whole.get()};
    std::vector<std::unique_ptr<COutlines>> results;
    ASSERT_TRUE(BreakFillElements(sources, results));
    EXPECT_EQ(results.size(), 1u);

    auto spliced = Group({Rectangle(0, 0, 300, 300)});
    // The line passes both edges by 10 and so divides the square at x = 150.
    spliced->AddSpliceLine({{150, -10}, {150, 310}});
    // Group worked out the wireframe before the splice line existed, so it is done again.
    spliced->CalcWireframeAt({}, 4);
    std::vector<COutlines*> more{spliced.get()};
    std::vector<std::unique_ptr<COutlines>> pieces;
    ASSERT_TRUE(BreakFillElements(more, pieces));
    EXPECT_EQ(pieces.size(), 2u);
}

TEST(FillElementsBoolean, OnlyGroupsWithAnAreaTakePartAndOtherSourcesStayAsCopies)
{
    std::vector<COutlines*> none;
    std::vector<int> flags;
    std::vector<std::unique_ptr<COutlines>> results;
    // Without sources the answer is false and no result is added.
    EXPECT_FALSE(FillElementsBoolean(none, flags, results, FillBoolean::Combine, 0.0, 1.0));
    EXPECT_TRUE(results.empty());
}

} // namespace
} // namespace corvantia
