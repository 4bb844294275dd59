#include "FillChecks.h"
#include "fillengine/regions/FillFixtures.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

using Line = std::pair<CPoint2D, CPoint2D>;

/// No place inside the fill lies farther than this from a needle point: rows 0.4 mm apart, stitches 4 mm long.
constexpr double kCovered = 25.0;
/// No stitch inside a fill is longer than 8 mm.
constexpr double kLongestStitch = 80.0;
/// Where the outline crosses the line at which a fan's rows turn from rays into straight rows, a row end may pass
/// the outline by a tenth of a millimetre or so.
constexpr double kPastTheTurn = 1.5;

/// An open bar 80 mm by 15 mm, its long sides in two edges each, as a plain outline group digitizes it.
const fixtures::Polygon kBar{{-400, 0}, {0, 0}, {400, 0}, {400, 150}, {0, 150}, {-400, 150}, {-400, 0}};

struct DirectedFill {
    std::string name;
    std::vector<Line> lines;
    /// Where the fill is entered and left; unset, at the outer outline's first and middle points.
    std::optional<Line> ends;
    /// The narrowest a row is sewn, as a fill made from a column keeps it.
    double narrowestRow = 0.0;
};

std::vector<CPoint2D> Sew(const std::vector<fixtures::Polygon>& outlines, const DirectedFill& fill)
{
    COutlineGroup group(nullptr);
    for (const fixtures::Polygon& outline : outlines)
        group.AddFillOutline(outline);
    for (const Line& line : fill.lines)
        group.AddDirectionLine(line.first, line.second);
    group.Style().Params.PullCompensation.MinColWidth = fill.narrowestRow;
    const fixtures::Polygon& outer = outlines.front();
    const Line ends = fill.ends.value_or(Line{outer.front(), outer[outer.size() / 2]});
    group.GetEntryPointPtr()->SetPoint(ends.first);
    group.GetExitPointPtr()->SetPoint(ends.second);
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    testing::RenderStitches(fill.name, group);
    std::vector<CPoint2D> stitches;
    for (const CExpandedPoint& stitch : group.Stitches())
        stitches.push_back(stitch.GetPoint2D());
    return stitches;
}

// A direction line laid along a short side of the bar, as turning a column into a fill lays its end lines, with an
// ordinary line across the middle. The side is cut in two edges, one of whose ends lies a rounding error off the
// line: that edge met the line at its own end, half the side became the span along the boundary, and the piece
// beyond the middle line took that half as its far end. The rows fanned from there and covered about a quarter of
// the bar, the rest passed over by long stitches.
TEST(DirectionLineFill, LinesAlongTheOutlineMixedWithLinesAcrossFillTheWholeShape)
{
    RegisterFillClasses();
    const Line left{{-400, 0}, {-400, 150}};
    const Line right{{400, 0}, {400, 150}};
    const Line rightBackwards{right.second, right.first};
    const Line middle{{100, 0}, {100, 150}};
    const DirectedFill fills[] = {
        {"bar-both-ends-and-middle", {left, right, middle}},
        {"bar-ends-either-side-of-middle", {left, middle, right}},
        {"bar-right-end-and-middle", {right, middle}},
        {"bar-right-end-backwards-and-middle", {rightBackwards, middle}},
        {"bar-left-end-and-middle", {left, middle}},
    };
    for (const DirectedFill& fill : fills) {
        SCOPED_TRACE(fill.name);
        const std::vector<CPoint2D> stitches = Sew({kBar}, fill);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::FarthestOutside({kBar}, stitches), 1.0);
        EXPECT_LE(fixtures::WidestGap({kBar}, stitches, kCovered), kCovered);
    }
}

// A square ring, 60 mm across with a 30 mm hole, and two lines across its lower side: one from the outer corner
// to the hole's corner, one further along, as a closed column turned into a fill has them. The first row of the
// long piece round the ring ran out of the ring along a straight line about 80 mm long and came back: beside the
// start chord it matched no edge of the rails and was mapped as the fan had last been tracked. With rows widened
// to a least width, the end of a short row beyond the strip was moved onto the strip's slanting edge and then
// matched no edge either, and its row crossed the hole.
TEST(DirectionLineFill, ALineEndingOnACornerOfTheHoleKeepsTheRowsInsideTheRing)
{
    RegisterFillClasses();
    const fixtures::Polygon outer{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}, {-300, -300}};
    const fixtures::Polygon hole{{-150, -150}, {150, -150}, {150, 150}, {-150, 150}, {-150, -150}};
    const Line across{{100, -300}, {100, -150}};
    const Line holeToOuter{{-150, -150}, {-300, -300}};
    const DirectedFill fills[] = {
        {"ring-corner-to-corner", {{{-300, -300}, {-150, -150}}, across}},
        {"ring-corner-to-corner-second", {across, {{-300, -300}, {-150, -150}}}},
        {"ring-outer-edge-to-corner", {{{-290, -300}, {-150, -150}}, across}},
        {"ring-left-edge-to-corner", {{{-300, -280}, {-150, -150}}, across}},
        {"ring-corner-to-outer-corner", {{{-150, -150}, {-300, -300}}, across}},
        {"ring-two-lines-across", {{{-200, -300}, {-200, -150}}, across}},
        {"ring-entered-at-the-hole", {{{-300, -300}, {-150, -150}}, across}, holeToOuter},
        {"ring-rows-widened", {{{-300, -300}, {-150, -150}}, across}, holeToOuter, 8.0},
    };
    for (const DirectedFill& fill : fills) {
        SCOPED_TRACE(fill.name);
        const std::vector<CPoint2D> stitches = Sew({outer, hole}, fill);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::FarthestOutside({outer, hole}, stitches), kPastTheTurn);
        EXPECT_LE(fixtures::LongestStitch(stitches), kLongestStitch);
        EXPECT_LE(fixtures::WidestGap({outer, hole}, stitches, kCovered), kCovered);
    }
}

} // namespace
} // namespace corvantia
