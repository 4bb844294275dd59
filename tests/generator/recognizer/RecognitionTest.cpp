/*
 * Checks recognition at two levels: how CStitchRecognizer cuts one run of points into straight
 * segments, and which structures ConvertExpandedToWireframe finds in a whole design. The segment
 * tests go through SegmentsOf, which feeds the points, segments them and copies the result out.
 */
#include "generator/recognizer/ExpandedStitchExports.h"
#include "generator/recognizer/RecognizerFixtures.h"
#include "generator/recognizer/StitchRecognizer.h"
#include "generator/support/StitchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvantia::test {
namespace {

std::vector<std::vector<CPoint2D>> SegmentsOf(const std::vector<CPoint2D>& points, const std::vector<int>& afterJump)
{
    CStitchRecognizer recognizer;
    // The points must all be added before SegmentRun is called. A point whose index is listed in
    // afterJump is marked as reached by a jump.
    for (std::size_t i = 0; i < points.size(); ++i)
        recognizer.AddPoint(
            points[i], std::find(afterJump.begin(), afterJump.end(), i) != afterJump.end(), static_cast<int>(i));
    recognizer.SegmentRun();
    std::vector<std::vector<CPoint2D>> result;
    for (const auto& segment : recognizer.segments) {
        result.emplace_back();
        // Positions are copied because the recognizer is local and its segments do not outlive
        // this call.
        for (const auto& p : segment->points)
            result.back().push_back(p.Position());
    }
    return result;
}

TEST(Segmentation, CutsTheRunWhereItBendsOrWhereAShortJumpLands)
{
    using Cut = std::vector<std::vector<CPoint2D>>;
    EXPECT_EQ(SegmentsOf({{0, 0}, {10, 0}, {20, 0}}, {}), (Cut{{{0, 0}, {10, 0}, {20, 0}}}));
    EXPECT_EQ(SegmentsOf({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, {}).size(), 1u) << "a repeated point keeps the line";
    EXPECT_EQ(SegmentsOf({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}}, {}),
        (Cut{{{0, 0}, {10, 0}, {20, 0}}, {{20, 0}, {20, 10}, {20, 20}}}));
    // All five points lie on one line, so only the mark on index 3 can cause the cuts. The jump
    // from 20 to 60 becomes a segment of its own and shares its end points with its neighbours.
    EXPECT_EQ(SegmentsOf({{0, 0}, {10, 0}, {20, 0}, {60, 0}, {70, 0}}, {3}),
        (Cut{{{0, 0}, {10, 0}, {20, 0}}, {{20, 0}, {60, 0}}, {{60, 0}, {70, 0}}}));

    auto bend = [](double degrees) {
        const double a = degrees * 3.141592653589793 / 180.0;
        return SegmentsOf({{0, 0}, {30, 0}, {30 + 30 * std::cos(a), 30 * std::sin(a)}}, {}).size();
    };
    // The limit for a bend lies between these two angles: 4 degrees still counts as straight, 6
    // degrees starts a new segment.
    EXPECT_EQ(bend(4.0), 1u);
    EXPECT_EQ(bend(6.0), 2u);
}

TEST(Recognition, FindsTheColumnTheFillAndTheRunOfADesign)
{
    Stitches design;
    AppendJoinedByJump(design, Walk({{0, 0}, {300, 0}, {300, 300}}, 25.0));
    AppendJoinedByJump(design, ZigzagColumn({600, 0}, 400, 40, 4));
    AppendJoinedByJump(design, RowFill({0, 600}, 400, 40, 4.0, 40.0, false));
    RenderStitches(design, PictureFolder() / "recognizer-design.png", 1.0);

    OutputList wireframe(ConvertExpandedToWireframe(&design));
    // The pictures are for looking at and are not compared; drawing comes before the checks so
    // that a failing run leaves them behind as well.
    RenderWireframe(wireframe, PictureFolder() / "recognizer-design-wireframe.png", 1.0);
    ASSERT_EQ(wireframe.head->kind, 5000);
    // The headers follow sewing order: 1000 for the walk, 1001 for the column and 1002 for the
    // fill.
    EXPECT_EQ(wireframe.Headers(), (std::vector<int>{1000, 1001, 1002}));
}

} // namespace
} // namespace corvantia::test
