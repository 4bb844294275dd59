/*
 * Checks how an outline group takes a freshly digitised line as an element of its own, through
 * FindNearestPoint and a kind number, and how SetNameParam lays a library pattern out as split
 * outlines. The fixture builds and stitches a fill with a hole, and Digitised supplies the line.
 * Each group test then compares children, splice lines, direction lines or stitches with the state
 * noted before the call. The last two tests use no group: they run DrawFillOutline on a lone
 * outline and look at its kind and whether it closed.
 */
#include "../FakePatternLibrary.h"
#include "FillChecks.h"

#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

// These are values for the fourth argument of FindNearestPoint, which decides what the line
// becomes. The tests expect kStitchDirection and kSpliceDrag to return 1 and still leave both the
// line and the children as they were.
constexpr int kStitchDirection = 1;
constexpr int kSpliceDrag = 3;
constexpr int kDirectionLine = 7;
constexpr int kSpliceLine = 8;
constexpr int kOutline = 0;

// Gives the four corners in order round the shape without repeating the first, so an outline made
// from them has exactly four points and closing is left to the outline.
Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// A fill of 400 x 300 with a hole in the middle, and a freshly digitised line to hand to it.
struct ElementFixture : ::testing::Test {
    ElementFixture()
    {
        // Registration comes before any outline is made. The outer outline is added first and so
        // becomes child 0, the hole child 1; the pattern test removes the hole by that index.
        // Stitching here gives each test a sewn fill to compare against.
        RegisterFillClasses();
        group.AddFillOutline(Rectangle(0, 0, 400, 300));
        group.AddFillOutline(Rectangle(150, 100, 250, 200));
        group.CalcWireframeAt({}, 4);
        group.GenerateStitches(1);
    }

    // The fixture owns the line and each call replaces it, so a reference from an earlier call
    // dangles once the next line is digitised.
    CVectorLine& Digitised(const Points& points)
    {
        source = std::make_unique<CVectorLine>();
        for (const CPoint2D& p : points)
            source->MainPoints().Append(p, PointKind::Corner);
        return *source;
    }

    // Counts the points of the group's direct children only. Outlines nested inside a split and
    // the group's splice lines are not included, so a change here means an outline itself gained
    // or lost points.
    std::size_t OutlinePointCount() const
    {
        std::size_t count = 0;
        for (const auto& child : group.Children())
            count += child->MainPoints().size();
        return count;
    }

    COutlineGroup group{nullptr};
    std::unique_ptr<CVectorLine> source;
};

using OutlineGroupElements = ElementFixture;

TEST_F(OutlineGroupElements, ADirectionLineTakesThePointsWithItsEndKindsAndRestitches)
{
    CVectorLine& line = Digitised({{20, 20}, {200, 60}, {380, 280}});
    // The middle point gets a handle on either side, so the test can tell whether attached handles
    // travel along with the points.
    line.AttachHandles(line.MainPoints()[1],
        std::make_unique<DigitizePoint>(CPoint2D(150, 40), PointKind::BezierHandle),
        std::make_unique<DigitizePoint>(CPoint2D(250, 80), PointKind::BezierHandle));
    // Kept as a copy because the call below regenerates the group's stitches.
    const StitchArray before = group.Stitches();
    ASSERT_EQ(group.FindNearestPoint(line, 1, nullptr, kDirectionLine, 100), 1);

    // The points are moved out, not copied: the digitised line is left empty.
    EXPECT_TRUE(line.MainPoints().empty());
    ASSERT_EQ(group.DirectionList().size(), 1u);
    const auto& taken = static_cast<const CVectorLine&>(*group.DirectionList().front());
    ASSERT_EQ(taken.MainPoints().size(), 3u);
    EXPECT_EQ(taken.MainPoints().front()->GetType(), PointKind::DirectionStart);
    EXPECT_EQ(taken.MainPoints().back()->GetType(), PointKind::DirectionEnd);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    const_cast<CVectorLine&>(taken).FindAttachedAtPoint(taken.MainPoints()[1], &in, &out);
    ASSERT_TRUE(in && out);
    EXPECT_EQ(out->GetPoint(), CPoint2D(250, 80));
    EXPECT_FALSE(group.Stitches().empty());
    EXPECT_NE(group.Stitches().size(), before.size());
    testing::ExpectSewnAsItStands(group);
}

TEST_F(OutlineGroupElements, ASpliceLineIsAnchoredOnTheNearestOutlinesAtBothEnds)
{
    // The first point is 3 from the outer left edge at x = 0 and the last is 2 from the hole's
    // left edge at x = 150, so the ends move to (0, 150) and (150, 150).
    CVectorLine& line = Digitised({{3, 150}, {80, 140}, {148, 150}});
    const std::size_t points = OutlinePointCount();
    ASSERT_EQ(group.FindNearestPoint(line, 1, nullptr, kSpliceLine, 100), 1);

    ASSERT_EQ(group.SpliceLines().size(), 1u);
    const DigitizePointList& splice = group.SpliceLines().front()->MainPoints();
    ASSERT_EQ(splice.size(), 3u);
    EXPECT_EQ(splice.front()->GetPoint(), CPoint2D(0, 150));
    EXPECT_EQ(splice.back()->GetPoint(), CPoint2D(150, 150));
    // One anchor point is added to the outer outline and one to the hole.
    EXPECT_EQ(OutlinePointCount(), points + 2);
    // Each end shares its link with the outline point it sits on.
    for (const auto& child : group.Children())
        for (const DigitizePoint* p : child->MainPoints())
            if (p->GetPoint() == splice.front()->GetPoint() || p->GetPoint() == splice.back()->GetPoint()) {
                EXPECT_TRUE(p->GetData() != 0
                    && (p->GetData() == splice.front()->GetData() || p->GetData() == splice.back()->GetData()));
            }
    // Different links keep the two ends apart, so each anchor belongs to one end of the splice.
    EXPECT_NE(splice.front()->GetData(), splice.back()->GetData());
}

TEST_F(OutlineGroupElements, ASpliceLineTooShortAtTheZoomIsDroppedWithItsAnchors)
{
    struct Case {
        Points points;
        int zoom;
    };
    // In the last case x = 100 is 50 from the hole's side and 100 from the outer edge, so it goes
    // to (150, 150), just as x = 148 does, and the splice would have no length.
    const Case cases[] = {
        {{{0, 150}, {4, 150}}, 100}, // four units apart, the limit is five
        {{{0, 150}, {8, 150}}, 200}, // the limit grows with the zoom
        {{{100, 150}, {148, 150}}, 100}, // both ends nearest the hole's side: the places coincide
    };
    for (const Case& c : cases) {
        CVectorLine& line = Digitised(c.points);
        const std::size_t points = OutlinePointCount();
        EXPECT_EQ(group.FindNearestPoint(line, 1, nullptr, kSpliceLine, c.zoom), 0) << c.zoom;
        EXPECT_TRUE(group.SpliceLines().empty());
        // The cases share one group, so a rejected line must leave no anchor behind for the next
        // case either.
        EXPECT_EQ(OutlinePointCount(), points);
    }
}

TEST_F(OutlineGroupElements, AnOutlineBecomesAHoleOnlyWhenAskedAndOtherKindsTakeNothing)
{
    const std::size_t children = group.GetChildCount();
    struct Case {
        int flag;
        int kind;
    };
    // The first case has the right kind but no flag, the other two have the flag but a kind that
    // takes nothing. The return value is 1 in all three, so only the line's remaining points and
    // the child count show that nothing was taken.
    for (const Case c : {Case{0, kOutline}, Case{1, kStitchDirection}, Case{1, kSpliceDrag}}) {
        CVectorLine& line = Digitised(Rectangle(20, 20, 80, 80));
        EXPECT_EQ(group.FindNearestPoint(line, c.flag, nullptr, c.kind, 100), 1) << c.kind;
        EXPECT_EQ(line.MainPoints().size(), 4u);
        EXPECT_EQ(group.GetChildCount(), children);
    }

    CVectorLine& line = Digitised(Rectangle(20, 20, 80, 80));
    // Counted 5 units inside the new hole's edges, so stitches along its border do not matter. The
    // count must be above zero beforehand, or finding none afterwards would prove nothing.
    const int stitchesInHoleBefore = testing::StitchesWithin(group, 25, 25, 75, 75);
    ASSERT_EQ(group.FindNearestPoint(line, 1, nullptr, kOutline, 100), 1);
    ASSERT_EQ(group.GetChildCount(), children + 1);
    const auto& hole = static_cast<const CCmplxFillOutline&>(*group.Children().back());
    EXPECT_EQ(hole.GetOutlineKind(), OutlineType::kHole);
    EXPECT_EQ(hole.m_bClosed, 1);
    EXPECT_TRUE(line.MainPoints().empty());
    EXPECT_GT(stitchesInHoleBefore, 0);
    EXPECT_EQ(testing::StitchesWithin(group, 25, 25, 75, 75), 0);
}

TEST_F(OutlineGroupElements, DefaultsAskingForSplitsGiveAnOpenSplitLineInsideTheSelectedSplit)
{
    CPrjDefaults defaults;
    defaults.FillOutlineParams.m_nOutlineType = OutlineType::kSplit;
    CVectorLine& first = Digitised({{0, 50}, {200, 60}, {400, 50}});
    ASSERT_EQ(group.FindNearestPoint(first, 1, &defaults, kOutline, 100), 1);
    auto* split = static_cast<CCmplxFillOutline*>(group.Children().back().get());
    EXPECT_TRUE(split->IsSplitLine());
    EXPECT_EQ(split->m_bClosed, 0);

    // With the split as the sub-selection, the second line goes into the split's own child
    // outlines and the group's child count stays the same.
    group.m_SubSelection = {split};
    CVectorLine& second = Digitised({{0, 250}, {200, 240}, {400, 250}});
    const std::size_t children = group.GetChildCount();
    ASSERT_EQ(group.FindNearestPoint(second, 1, &defaults, kOutline, 100), 1);
    EXPECT_EQ(group.GetChildCount(), children);
    ASSERT_EQ(split->ChildOutlines().size(), 1u);
    EXPECT_EQ(split->ChildOutlines().front()->GetParentOutline(), split);
}

/// A pattern fill of two squares 40 apart, as a user keeps it in the library.
testing::FakePattern::Objects TwoSquares()
{
    // The squares span x 0 to 20 and 60 to 80, which makes the pair 80 wide and 20 high.
    testing::FakePattern::Objects objects;
    for (double x : {0.0, 60.0}) {
        auto square = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
        for (const CPoint2D& p : Rectangle(x, 0, x + 20, 20))
            square->MainPoints().Append(p, PointKind::Corner);
        square->m_bClosed = 1;
        square->CalcWireframeAt({}, 4);
        objects.push_back(std::move(square));
    }
    return objects;
}

TEST_F(OutlineGroupElements, APatternFillIsLaidOutAsTiledSplitsCentredOnTheFillAndReplacedByTheNext)
{
    testing::FakePatternLibrary library;
    library.Add(testing::FakePatternLibrary::kCategoryPattern, "Squares", TwoSquares);
    group.RemoveChildAt(1); // the splits land in the middle of the fill
    const std::size_t plain = group.Stitches().size();
    // Taken after the hole is gone: clearing the pattern must bring the group back to this count.
    const int children = group.GetChildCount();
    // Searches the children afresh on each call, because setting a pattern replaces the splits and
    // pointers found earlier no longer belong to the group.
    const auto splits = [this] {
        std::vector<CCmplxFillOutline*> found;
        for (const auto& child : group.Children())
            if (COutlineGroup::IsSplitLine(child.get()))
                found.push_back(static_cast<CCmplxFillOutline*>(child.get()));
        return found;
    };

    ASSERT_EQ(group.SetNameParam("Squares"), 1);
    ASSERT_EQ(splits().size(), 2u);
    CRect2D first;
    CRect2D second;
    ASSERT_TRUE(splits()[0]->GetBoundingRect(first, 0) && splits()[1]->GetBoundingRect(second, 0));
    // The pair, 80 wide and 20 high, sits around the fill's centre (200, 150).
    EXPECT_EQ(std::min(first.left, first.right), 160.0);
    // Half the pair's width on either side of x = 200 gives 160 and 240; half its height below y =
    // 150 gives 140.
    EXPECT_EQ(std::max(second.left, second.right), 240.0);
    EXPECT_EQ(std::min(first.top, first.bottom), 140.0);
    for (CCmplxFillOutline* split : splits()) {
        EXPECT_EQ(split->GetSplitKind(), SplitKind::kTiled);
        EXPECT_EQ(split->GetOutlineKind(), OutlineType::kSplit);
    }

    // The next pattern takes the place of the one before; unknown names change nothing; '*' names clear.
    group.m_SubSelection = {splits()[0]};
    ASSERT_EQ(group.SetNameParam("Squares"), 1);
    EXPECT_EQ(splits().size(), 2u);
    // The selected split was replaced, so the selection may not go on pointing at it.
    EXPECT_TRUE(group.m_SubSelection.empty());
    group.GenerateStitches(1);
    EXPECT_NE(group.Stitches().size(), plain);
    testing::RenderStitches("fill-pattern-splits", group);
    EXPECT_EQ(group.SetNameParam("Nowhere"), 0);
    EXPECT_EQ(splits().size(), 2u);
    // This name was never added to the library, yet the call returns 1, unlike "Nowhere": the
    // leading '*' is enough to clear the splits.
    EXPECT_EQ(group.SetNameParam("*Brought"), 1);
    EXPECT_TRUE(splits().empty());
    EXPECT_EQ(group.GetChildCount(), children);
    EXPECT_EQ(group.SetNameParam(""), 0);
}

TEST(FillOutlineFinishing, AnOutlineClosesOrStaysAnOpenSplitByModeAndEnds)
{
    RegisterFillClasses();
    struct Case {
        Points points;
        int mode;
        bool open;
    };
    // The same three points close in mode 0 and stay open in mode 2, where the ends lie about 141
    // apart. With a fourth point only 3 from the first, mode 2 closes the outline as well.
    const Case cases[] = {
        {{{0, 0}, {100, 0}, {100, 100}}, 0, false}, {{{0, 0}, {100, 0}, {100, 100}}, 2, true},
        {{{0, 0}, {100, 0}, {100, 100}, {3, 0}}, 2, false}, // the ends have met
        {{{0, 0}, {100, 0}}, 2, true}, // too few points to close
    };
    for (const Case& c : cases) {
        CCmplxFillOutline outline(OutlineType::kHole);
        for (const CPoint2D& p : c.points)
            outline.MainPoints().Append(p, PointKind::Corner);
        outline.DrawFillOutline(c.mode, nullptr, 0);
        EXPECT_EQ(outline.MainPoints().front()->GetType() == PointKind::OutlineStartB, c.open) << c.points.size();
        // An outline left open turns from a hole into a split, while one that closes keeps the
        // kind it was built with.
        EXPECT_EQ(outline.GetOutlineKind(), c.open ? OutlineType::kSplit : OutlineType::kHole);
        EXPECT_EQ(outline.m_bClosed, c.open ? 0 : 1);
    }
}

TEST(FillOutlineFinishing, DefaultsGiveTheirSettingsAndAHoleIsNeverTiled)
{
    RegisterFillClasses();
    CPrjDefaults defaults;
    defaults.FillOutlineParams.m_nOutlineType = OutlineType::kHole;
    defaults.FillOutlineParams.m_bTiled = SplitKind::kTiled;
    defaults.FillOutlineParams.m_dStitchLength = 33.0;
    CCmplxFillOutline outline(OutlineType::kFill);
    for (const CPoint2D& p : Rectangle(0, 0, 100, 100))
        outline.MainPoints().Append(p, PointKind::Corner);
    // The outline is built as a fill, and the defaults turn it into a hole. It closes although
    // mode 2 is passed and its ends lie 100 apart, and the tiling the defaults ask for is dropped
    // while their stitch length is kept.
    outline.DrawFillOutline(2, &defaults, 0);
    EXPECT_EQ(outline.GetOutlineKind(), OutlineType::kHole);
    EXPECT_EQ(outline.GetSplitKind(), SplitKind::kNone);
    EXPECT_EQ(outline.m_Params.m_dStitchLength, 33.0);
    EXPECT_EQ(outline.m_bClosed, 1);
}

} // namespace
} // namespace corvantia
