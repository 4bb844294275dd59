#include "FillChecks.h"
#include "fillengine/regions/FillFixtures.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia {
namespace {

/// No stitch inside a fill is longer than 8 mm.
constexpr double kLongestWithinAFill = 80.0;

/// A fill as the program makes one: the outlines moved by `move`, entered at the outer outline's first point and
/// left at its middle point, rows at `rowDegrees` from the x axis, cut by a splice along the rows through the
/// middle of its bounds.
struct SplicedFill {
    std::string name;
    const char* shape;
    double rowDegrees;
    CPoint2D move;
    int underlay = CSGUnderlayParams::kNone;
    bool trapunto = false;
};

struct Sewn {
    std::vector<fixtures::Polygon> outlines;
    std::vector<CPoint2D> stitches;
};

Sewn Sew(const SplicedFill& fill)
{
    Sewn sewn{fixtures::StressShape(fill.shape).outlines, {}};
    for (fixtures::Polygon& outline : sewn.outlines)
        for (CPoint2D& p : outline)
            p = p + fill.move;
    COutlineGroup group(nullptr);
    for (const fixtures::Polygon& outline : sewn.outlines)
        group.AddFillOutline(outline);
    group.m_dStitchAngle = 90.0 - fill.rowDegrees;
    group.Style().Params.PrimaryUnderlay.Type = fill.underlay;
    group.Style().Params.MainFill.Trapunto = fill.trapunto ? 1 : 0;
    const fixtures::Polygon& outer = sewn.outlines.front();
    group.GetEntryPointPtr()->SetPoint(outer.front());
    group.GetExitPointPtr()->SetPoint(outer[outer.size() / 2]);
    const fixtures::DirectionLine cut = fixtures::CutThroughMiddle(sewn.outlines, fill.rowDegrees);
    group.AddSpliceLine({cut.first, cut.second});
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    testing::RenderStitches(fill.name, group);
    for (const CExpandedPoint& stitch : group.Stitches())
        sewn.stitches.push_back(stitch.GetPoint2D());
    return sewn;
}

// The splice along the rows runs through the point where the bow-tie's outline crosses itself. A piece's rows
// reached past the splice by the whole overlap where the shape beyond it narrows to that point, and ended
// beside it on the bare fabric (1.71 outside); the needle went from a row of one triangle to the next row, in
// the other triangle, straight past the point (1.28 rows, 1.19 the fill underlay).
TEST(SplicedFillStray, RowsBesideAPointWhereTheOutlineCrossesItselfStayInside)
{
    RegisterFillClasses();
    const SplicedFill fills[] = {
        {"bowtie-moved-rows-35", "self-crossing-bowtie", 35.0, {2, 3}},
        {"bowtie-rows-175", "self-crossing-bowtie", 175.0, {0, 0}},
        {"bowtie-fill-underlay-40", "self-crossing-bowtie", 40.0, {0, 0}, CSGUnderlayParams::kFillUnderlay},
    };
    for (const SplicedFill& fill : fills) {
        SCOPED_TRACE(fill.name);
        const Sewn sewn = Sew(fill);
        ASSERT_GT(sewn.stitches.size(), 500u);
        EXPECT_LE(fixtures::FarthestOutside(sewn.outlines, sewn.stitches), 1.0);
    }
}

// The splice along the rows at 65 degrees leaves the star through the side of a spike just above the notch beside
// it, and the overlap moved the point where a zigzag underlay goes into the piece beyond past that end, into the
// notch. The needle went there from one spike and on to the next row in the next spike straight across the notch
// (2.51 outside, 2.74 moved), and came back the same way (1.64): neither piece's outline met that stitch twice.
// Along the rows through the point where two round holes touch, the needle came back from the piece beyond the
// splice to that point straight across the edge of a hole (1.71): the point lies on the outlines of two regions of
// the piece, and the way was not taken round the one it set out from.
TEST(SplicedFillStray, AZigzagUnderlayGoesIntoThePieceBeyondTheSpliceWhereThePiecesMeet)
{
    RegisterFillClasses();
    const SplicedFill fills[] = {
        {"zigzag-star-30-rows-65", "star-30", 65.0, {0, 0}, CSGUnderlayParams::kZigZag},
        {"zigzag-star-30-moved-rows-65", "star-30", 65.0, {2, 3}, CSGUnderlayParams::kZigZag},
        {"zigzag-touching-holes-rows-90", "hole-touching-hole", 90.0, {0, 0}, CSGUnderlayParams::kZigZag},
    };
    for (const SplicedFill& fill : fills) {
        SCOPED_TRACE(fill.name);
        const Sewn sewn = Sew(fill);
        ASSERT_GT(sewn.stitches.size(), 200u);
        EXPECT_LE(fixtures::FarthestOutside(sewn.outlines, sewn.stitches), 1.0);
    }
}

// Long straight stitches inside a spliced fill, each of which a machine file sews as a jump over the fill. Both
// pieces of the bow-tie sew a row along the splice; back at the crossing point after the first, the needle went
// to the second piece's first point at the far end in one straight stitch of 15 mm along the splice, and from a
// corner where the shape touches itself 13 mm back into the square. A chain of rows that only carried a joined
// piece left its start's mark of a gap passed over, and the needle went from there to the route's end straight,
// 18 mm across the triangle; a row start reached straight after such a mark left every later point of its piece
// reached straight too (16 mm beside a hole that touches the border). Trapunto came back from a joined piece and
// went to its next row along the splice in one stitch of 18 mm.
TEST(SplicedFillStray, NoStitchWithinASplicedFillIsLongerThanAStep)
{
    RegisterFillClasses();
    const SplicedFill fills[] = {
        {"bowtie-rows-165", "self-crossing-bowtie", 165.0, {0, 0}},
        {"bowtie-rows-170", "self-crossing-bowtie", 170.0, {0, 0}},
        {"bowtie-moved-rows-35", "self-crossing-bowtie", 35.0, {40, 80}},
        {"touching-corner-rows-50", "self-touching-corner", 50.0, {0, 0}},
        {"hole-on-border-moved-rows-5", "hole-touching-border", 5.0, {2, 3}},
        {"bowtie-trapunto-rows-35", "self-crossing-bowtie", 35.0, {0, 0}, CSGUnderlayParams::kNone, true},
    };
    for (const SplicedFill& fill : fills) {
        SCOPED_TRACE(fill.name);
        const Sewn sewn = Sew(fill);
        ASSERT_GT(sewn.stitches.size(), 200u);
        EXPECT_LE(fixtures::LongestStitch(sewn.stitches), kLongestWithinAFill);
        EXPECT_LE(fixtures::FarthestOutside(sewn.outlines, sewn.stitches), 1.0);
    }
}

} // namespace
} // namespace corvantia
