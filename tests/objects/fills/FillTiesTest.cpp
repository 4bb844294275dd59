#include "fillengine/regions/FillFixtures.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvantia {
namespace {

/// A tie stitch lies at most this far from the fill stitch it ties: the built-in tie reaches 12 units.
constexpr double kTieReach = 13.0;

/// A fill's rows are no satin column: its ties are sewn at the ends of its run, where the needle goes in and
/// comes out, however long the rows are and wherever the last row began.
TEST(FillTies, TiesAreSewnWhereTheFillBeginsAndEnds)
{
    RegisterFillClasses();
    struct Case {
        const char* name;
        std::vector<CPoint2D> outline;
        CPoint2D exit;
    };
    const Case cases[] = {
        {"needle, ending at its tip", {{0, 0}, {500, 0.8}, {0, 1.6}}, {500, 0.8}},
        {"long strip", {{0, 0}, {600, 0}, {600, 40}, {0, 40}}, {600, 40}},
        {"square", {{0, 0}, {300, 0}, {300, 300}, {0, 300}}, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COutlineGroup fill(nullptr);
        fill.AddFillOutline(c.outline);
        fill.AddDirectionLine({100, 0.8}, {400, 0.8});
        fill.GetEntryPointPtr()->SetPoint({0, 0});
        fill.GetExitPointPtr()->SetPoint(c.exit);
        fill.m_nLockFlags |= LockFlag::TieIn | LockFlag::TieOff;
        fill.CalcWireframeAt({}, 4);
        fill.GenerateStitches(1);
        fill.UpdateTies(nullptr, 1);
        fill.UpdateTieOff(1);

        const StitchArray& stitches = fill.Stitches();
        ASSERT_GT(stitches.size(), 10u);
        ASSERT_FALSE(fill.TieInStitches().empty());
        ASSERT_FALSE(fill.TieOffStitches().empty());
        for (const CExpandedPoint& tie : fill.TieInStitches())
            EXPECT_LE(tie.GetPoint2D().Distance(stitches.front().GetPoint2D()), kTieReach)
                << "tie-in at " << tie.GetX2D() << ", " << tie.GetY2D();
        for (const CExpandedPoint& tie : fill.TieOffStitches())
            EXPECT_LE(tie.GetPoint2D().Distance(stitches.back().GetPoint2D()), kTieReach)
                << "tie-off at " << tie.GetX2D() << ", " << tie.GetY2D();
    }
}

// A tie is laid along the fill's first or last stitch. The spiral's band is narrow and bends all the way round, so
// that stitch may run across the band near a bend: wherever the fill begins and ends, its ties stay on the band.
TEST(FillTies, TiesOverANarrowBendingBandStayOnIt)
{
    RegisterFillClasses();
    const fixtures::Shape spiral = fixtures::StressShape("spiral");
    const fixtures::Polygon& outline = spiral.outlines.front();
    const std::size_t placements = 8;
    for (const double rows : {0.0, 150.0})
        for (const bool spliced : {false, true})
            for (std::size_t i = 0; i < placements; ++i) {
                SCOPED_TRACE(testing::Message() << "rows " << rows << (spliced ? ", spliced" : "") << ", entry " << i);
                COutlineGroup fill(nullptr);
                fill.AddFillOutline(outline);
                fill.GetEntryPointPtr()->SetPoint(outline[i * outline.size() / placements]);
                fill.GetExitPointPtr()->SetPoint(
                    outline[(i * outline.size() / placements + outline.size() / 2) % outline.size()]);
                fill.m_dStitchAngle = 90.0 - rows;
                if (spliced) {
                    const fixtures::DirectionLine cut = fixtures::CutThroughMiddle(spiral.outlines, rows);
                    fill.AddSpliceLine({cut.first, cut.second});
                }
                fill.m_nLockFlags |= LockFlag::TieIn | LockFlag::TieOff;
                fill.CalcWireframeAt({}, 4);
                fill.GenerateStitches(1);
                fill.UpdateTies(nullptr, 1);
                fill.UpdateTieOff(1);
                ASSERT_GT(fill.Stitches().size(), 100u);
                std::vector<CPoint2D> in, off{fill.Stitches().back().GetPoint2D()};
                for (const CExpandedPoint& tie : fill.TieInStitches())
                    in.push_back(tie.GetPoint2D());
                in.push_back(fill.Stitches().front().GetPoint2D());
                for (const CExpandedPoint& tie : fill.TieOffStitches())
                    off.push_back(tie.GetPoint2D());
                const double outside = std::max(
                    fixtures::FarthestOutside(spiral.outlines, in), fixtures::FarthestOutside(spiral.outlines, off));
                EXPECT_LE(outside, 1.0);
            }
}

} // namespace
} // namespace corvantia
