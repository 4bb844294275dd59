/*
 * Maps design points into a straight segment space and back for several shapes of region. A
 * CSegment takes one or two sides made of region points, BuildMapping chooses the mapping class
 * for them, and ToSegmentSpace and FromSegmentSpace then change points in place. Mappings can keep
 * tracking state between calls, so ResetTracking comes before points that do not follow on from
 * the last. The column tests also look at rungs, side outlines and regions around an island, and
 * the edge fill tests bend a strip between two curves. Some cases also draw their rows as a
 * picture.
 */
#include "fillengine/segments/Segment.h"
#include "fillengine/edgefill/EdgeFillTransformation.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/segments/ArcFillSegment.h"
#include "fillengine/segments/Column2Segment.h"
#include "fillengine/segments/FillSegment.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <numbers>

namespace corvantia {
namespace {

/// Region points that outlive the segments built on them.
class Chains {
public:
    // steps counts the intervals, so the chain has steps + 1 points with both ends included. It
    // must be at least 1, as the angle is divided by it.
    std::vector<CRegionPoint*> Arc(CPoint2D centre, double radius, double from, double to, int steps)
    {
        std::vector<CRegionPoint*> chain;
        for (int i = 0; i <= steps; ++i) {
            const double a = from + (to - from) * i / steps;
            chain.push_back(Add(centre + CPoint2D(radius * std::cos(a), radius * std::sin(a))));
        }
        return chain;
    }
    std::vector<CRegionPoint*> Line(CPoint2D a, CPoint2D b, int steps)
    {
        std::vector<CRegionPoint*> chain;
        // The fraction is formed as a double, since the integer i / steps would be 0 for each
        // point but the last.
        for (int i = 0; i <= steps; ++i)
            chain.push_back(Add(a + (double(i) / steps) * (b - a)));
        return chain;
    }

private:
    CRegionPoint* Add(CPoint2D p)
    {
        m_points.emplace_back();
        m_points.back().position = p;
        return &m_points.back();
    }
    // A deque leaves its elements in place when it grows at the end, so the pointers handed out
    // stay valid; a vector could move them.
    std::deque<CRegionPoint> m_points;
};

constexpr double kDeg = std::numbers::pi / 180.0;

/// Draws the sides in black and rows of segment space mapped back to the design in blue, and writes a PNG.
void Render(const std::string& name, const std::vector<std::vector<CPoint2D>>& sides,
    const std::vector<std::vector<CPoint2D>>& rows)
{
    constexpr int kSize = 600;
    PictureSurface surface(kSize, kSize);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto* set : {&sides, &rows})
        for (const auto& line : *set)
            for (const CPoint2D& p : line) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
    // One scale for both axes keeps angles true, and the larger extent fills the 560 pixels
    // between the 20-pixel margins. The lines need at least two different points, or the extent is
    // 0.
    const double scale = (kSize - 40) / std::max(maxX - minX, maxY - minY);
    // Pixel y grows downwards, so heights are measured up from the bottom margin.
    const auto toPixel = [&](CPoint2D p) {
        return SurfacePoint{
            static_cast<int>(20 + (p.x - minX) * scale), static_cast<int>(kSize - 20 - (p.y - minY) * scale)};
    };
    const auto draw = [&](const std::vector<std::vector<CPoint2D>>& lines, ColorRef color) {
        surface.SetPen(Pen{color, 1, PenStyle::Solid});
        for (const auto& line : lines) {
            std::vector<SurfacePoint> pixels;
            for (const CPoint2D& p : line)
                pixels.push_back(toPixel(p));
            surface.Polyline(pixels);
        }
    };
    // Rows are drawn first so that the sides stay visible on top of them.
    draw(rows, MakeColorRef(30, 90, 220));
    draw(sides, kBlack);
    // The picture goes to the test's temporary directory for viewing; no test compares its pixels.
    const auto path = std::filesystem::path(testing::TempDir()) / (name + ".png");
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
}

std::vector<CPoint2D> Positions(const std::vector<CRegionPoint*>& chain)
{
    std::vector<CPoint2D> out;
    for (const CRegionPoint* p : chain)
        out.push_back(p->position);
    return out;
}

// Works on a copy, as both calls overwrite their point. A mapping that changed nothing would also
// pass, so the tests check some positions in segment space as well.
void ExpectRoundTrip(CBaseSegment& mapping, CPoint2D p, double tolerance)
{
    mapping.ResetTracking(0, 1);
    CPoint2D q = p;
    mapping.ToSegmentSpace(q);
    mapping.FromSegmentSpace(q);
    EXPECT_NEAR(q.x, p.x, tolerance) << p.x << "," << p.y;
    EXPECT_NEAR(q.y, p.y, tolerance) << p.x << "," << p.y;
}

TEST(Segments, OneSidedSegmentRowsRunAlongTheChord)
{
    Chains chains;
    CSegment segment;
    segment.firstSide = chains.Line({10, 20}, {110, 20}, 4);
    segment.BuildMapping(nullptr, 0, 0);
    ASSERT_NE(dynamic_cast<CFillSegment*>(segment.mapping.get()), nullptr);
    // Away from the chord the segment has no limit, so y0 is the lowest finite double while the
    // chord itself lies at y = 0.
    EXPECT_EQ(segment.y0, -1.7976931348623157e308);
    EXPECT_EQ(segment.y1, 0.0);
    CPoint2D onChord(60, 20);
    segment.mapping->ToSegmentSpace(onChord);
    EXPECT_NEAR(onChord.y, segment.y1, 1e-12);
    // x is counted from the start of the chord: 60 - 10 = 50.
    EXPECT_NEAR(onChord.x, 50.0, 1e-12);
    for (CPoint2D p : {CPoint2D(10, 20), CPoint2D(40, 35), CPoint2D(95, -12), CPoint2D(200, 70)})
        ExpectRoundTrip(*segment.mapping, p, 1e-9);
}

TEST(Segments, WideBandAroundACentreIsAFan)
{
    Chains chains;
    CSegment segment;
    segment.firstSide = chains.Arc({0, 0}, 250, 10 * kDeg, 80 * kDeg, 30);
    segment.secondSide = chains.Arc({0, 0}, 100, 10 * kDeg, 80 * kDeg, 12);
    segment.startXb = 0.0;
    // The band is 250 - 100 = 150 wide and turns through 80 - 10 = 70 degrees, which gives a fan;
    // the turning band only 40 wide in a later test becomes a column.
    segment.BuildMapping(nullptr, 0, 0);
    auto* fan = dynamic_cast<CArcFillSegment*>(segment.mapping.get());
    ASSERT_NE(fan, nullptr);
    EXPECT_FALSE(fan->HasStraightRows());
    EXPECT_NEAR(fan->angle, 70 * kDeg, 1e-9);

    // The rungs are the first and the last row.
    for (CPoint2D p : {CPoint2D(150 * std::cos(10 * kDeg), 150 * std::sin(10 * kDeg))}) {
        fan->ResetTracking(0, 1);
        fan->ToSegmentSpace(p);
        EXPECT_NEAR(p.y, segment.y0, 1e-9);
    }
    CPoint2D end(180 * std::cos(80 * kDeg), 180 * std::sin(80 * kDeg));
    fan->ResetTracking(0, 1);
    fan->ToSegmentSpace(end);
    // Only the size is compared, because y may run either way from y0.
    EXPECT_NEAR(std::fabs(end.y - segment.y0), fan->length, 1e-9);

    for (double a : {15.0, 40.0, 66.0, 79.0})
        for (double r : {110.0, 170.0, 240.0})
            ExpectRoundTrip(*fan, CPoint2D(r * std::cos(a * kDeg), r * std::sin(a * kDeg)), 1e-6);

    std::vector<std::vector<CPoint2D>> rows;
    fan->zone = CBaseSegment::kInside;
    // The two ends of the first rung, once in segment space, give the x range that the drawn rows
    // share. Tracking is reset before each, so neither depends on the other.
    CPoint2D inner = segment.secondSide.front()->position;
    CPoint2D outer = segment.firstSide.front()->position;
    fan->ResetTracking(0, 1);
    fan->ToSegmentSpace(inner);
    fan->ResetTracking(0, 1);
    fan->ToSegmentSpace(outer);
    // The far rung, already mapped into end, tells which way y leaves y0; the rows have to step in
    // that direction to stay in the band.
    const double sign = end.y > segment.y0 ? 1.0 : -1.0;
    for (double y = 0; y <= fan->length; y += 8) {
        std::vector<CPoint2D> row;
        // Eleven points per row, since a row of this fan may bend once it is mapped back.
        for (int i = 0; i <= 10; ++i) {
            CPoint2D q(inner.x + (outer.x - inner.x) * i / 10, segment.y0 + sign * y);
            fan->FromSegmentSpace(q);
            row.push_back(q);
        }
        rows.push_back(row);
    }
    Render("fan-segment", {Positions(segment.firstSide), Positions(segment.secondSide)}, rows);
}

TEST(Segments, ParallelRungsGiveADegenerateFan)
{
    Chains chains;
    CSegment segment;
    segment.firstSide = chains.Line({0, 0}, {0, 200}, 10);
    segment.secondSide = chains.Line({160, 0}, {160, 200}, 10);
    segment.BuildMapping(nullptr, 0, 1);
    auto* fan = dynamic_cast<CArcFillSegment*>(segment.mapping.get());
    ASSERT_NE(fan, nullptr);
    // Parallel rungs meet in no centre, so the same class has to work with straight rows here.
    EXPECT_TRUE(fan->HasStraightRows());
    CPoint2D half(0, 100);
    fan->ToSegmentSpace(half);
    // (0, 100) is halfway up the side of 200, so it must lie half the segment's length from the
    // first row.
    EXPECT_NEAR(std::fabs(half.y - segment.y0), fan->length / 2, 1e-9);
    for (CPoint2D p : {CPoint2D(40, 10), CPoint2D(80, 150), CPoint2D(150, 60)})
        ExpectRoundTrip(*fan, p, 1e-9);
}

TEST(Segments, NarrowTurningBandIsAColumn)
{
    Chains chains;
    CSegment segment;
    segment.firstSide = chains.Arc({0, 0}, 120, 0, 90 * kDeg, 40);
    segment.secondSide = chains.Arc({0, 0}, 80, 0, 90 * kDeg, 25);
    segment.BuildMapping(nullptr, 0, 0);
    auto* column = dynamic_cast<CColumn2Segment*>(segment.mapping.get());
    ASSERT_NE(column, nullptr);
    const double longer = 120 * std::numbers::pi / 2;
    // The arcs are sampled as polygons, a little shorter than the arcs themselves.
    EXPECT_NEAR(column->RungCount(), static_cast<int>(longer * 0.5 + 2), 1);
    // The rungs enclose one gap fewer than their number, and the gaps together make up the
    // column's length.
    EXPECT_NEAR(column->rungSpacing * (column->RungCount() - 1), column->columnLength, 1e-9);
    EXPECT_NEAR(segment.y1 - segment.y0, column->columnLength, 1e-9);

    std::vector<std::vector<CPoint2D>> rows;
    for (int k = 0; k < column->RungCount(); k += 3) {
        const auto& rung = column->rungs[k];
        // xs and xe are a rung's two ends in segment space. Mapped back they must hit p1 on the
        // second side, at radius 80, and p2 on the first, at radius 120.
        CPoint2D a(rung.xs, rung.y);
        CPoint2D b(rung.xe, rung.y);
        column->FromSegmentSpace(a);
        column->FromSegmentSpace(b);
        EXPECT_NEAR(a.Distance(rung.p1), 0.0, 1e-9);
        EXPECT_NEAR(b.Distance(rung.p2), 0.0, 1e-9);
        // The ends lie on chords of the sampled arc and so slightly inside it, hence the tolerance
        // of 0.5.
        EXPECT_NEAR(std::hypot(rung.p1.x, rung.p1.y), 80, 0.5);
        EXPECT_NEAR(std::hypot(rung.p2.x, rung.p2.y), 120, 0.5);
        rows.push_back({a, b});
    }
    Render("column-segment", {Positions(segment.firstSide), Positions(segment.secondSide)}, rows);
}

/// How far a point lies from a polyline.
double DistanceToPolyline(const std::vector<CPoint2D>& line, const CPoint2D& p)
{
    // A line of fewer than two points has no stretch to measure and gives 1e300, which fails any
    // sensible bound.
    double nearest = 1e300;
    for (std::size_t i = 1; i < line.size(); ++i) {
        CPoint2D foot;
        nearest = std::min(nearest, NearestPointOnSegment(line[i - 1], line[i], p, foot));
    }
    return nearest;
}

// A side's outline in segment space, its side points with the rung ends between them, is the column's own image of
// the side: mapped back, every point of it and the middle of every stretch between two of them lie on the side,
// but for the chord that two neighbouring rung ends cut across a corner of the side between them. Rows that end on
// it end on the side, also where the rungs fan out from a short side round a long one.
TEST(Segments, AColumnSideInSegmentSpaceMapsBackOntoTheSide)
{
    const std::vector<CPoint2D> corner{{0, 10.81}, {0, 5}, {0, 0}, {5, 0}, {10, 0}, {14.22, 0}};
    const std::vector<CPoint2D> tooth{{10, 20}, {10, 80}, {10, 140}, {10, 200}, {16, 200}, {16, 125}, {16, 50.88}};
    CColumn2Segment column;
    // The long side goes in first, yet the first-side calls below answer for the corner: they
    // belong to the second argument.
    column.BuildRungs(tooth, corner, nullptr, nullptr);
    // Rung ends lie about 2 units apart along the long side; a right-angled corner between two of them is cut by
    // at most half that.
    constexpr double kCornerChord = 1.0;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const std::vector<CPoint2D>& design = side == 0 ? corner : tooth;
        std::vector<CPoint2D> outline;
        for (int i = 0; i < static_cast<int>(design.size()); ++i) {
            CPoint2D p;
            ASSERT_TRUE(side == 0 ? column.GetFirstSidePoint(p, i) : column.GetSecondSidePoint(p, i));
            outline.push_back(p);
            // No stretch follows the last side point, so there is nothing more to ask for.
            if (i + 1 == static_cast<int>(design.size()))
                break;
            std::vector<CPoint2D> between;
            column.SidePointsBetween(side, i, between);
            outline.insert(outline.end(), between.begin(), between.end());
        }
        double farthest = 0.0;
        // Tests each outline point together with the middle of the stretch before it; the first
        // point has no such stretch and is simply taken twice.
        for (std::size_t k = 0; k < outline.size(); ++k)
            for (const CPoint2D& at : {outline[k], k > 0 ? 0.5 * (outline[k - 1] + outline[k]) : outline[k]}) {
                CPoint2D q = at;
                column.FromSegmentSpace(q);
                farthest = std::max(farthest, DistanceToPolyline(design, q));
            }
        // With rung ends 1 before and 1 after a right-angled corner, the middle of the chord lies
        // 0.5 from both legs, well within the bound.
        EXPECT_LE(farthest, kCornerChord);
    }
}

// Collects one point list per outline. AddPoint writes to the last list, so BeginOutline has to
// come first.
class RecordingSink : public COutlineSink {
public:
    void BeginOutline() override { outlines.emplace_back(); }
    void AddPoint(double x, double y, int) override { outlines.back().emplace_back(x, y); }
    void EndOutline() override { }
    std::vector<std::vector<CPoint2D>> outlines;
};

TEST(Segments, IslandSplitsColumnRegionsThatRejoinInOneOutline)
{
    CColumn2Segment column;
    column.BuildRungs(
        std::vector<CPoint2D>{{0, 0}, {0, 100}}, std::vector<CPoint2D>{{60, 0}, {60, 100}}, nullptr, nullptr);
    // Each rung meets the band's own edges and, in the middle rows, the two sides of an island.
    const IslandRings rings = {{{1, -1}, {59, -1}, {59, 101}, {1, 101}}, {{25, 30}, {35, 30}, {35, 70}, {25, 70}}};
    // Ring 0, the band's edge, reaches from -1 to 101 so that the rungs at 0 and 100 cross it too;
    // ring 1 is the island. Both have to be added before the regions are built.
    column.AddIslandCrossings(rings, 0, 0, 0);
    column.AddIslandCrossings(rings, 1, 0, 0);
    RecordingSink sink;
    column.BuildColumnRegions(sink, nullptr, 0);
    // The four are the parts before and after the island and the strips to its left and right.
    EXPECT_EQ(column.doneRegions.size(), 4u);
    // The outer boundary in one outline, the island's in a second; every side point is emitted once.
    ASSERT_EQ(sink.outlines.size(), 2u);
    std::size_t points = 0;
    for (const auto* r : column.doneRegions)
        points += r->sideA.size() + r->sideB.size();
    // Equal totals show that no side point was lost or emitted twice where regions meet.
    EXPECT_EQ(sink.outlines[0].size() + sink.outlines[1].size(), points);
    // Points come from rungs crossing the island's upright edges, so no other x can occur.
    for (const CPoint2D& p : sink.outlines[1])
        EXPECT_TRUE(p.x == 25 || p.x == 35) << p.x;
}

TEST(EdgeFill, StripFollowsTheMarks)
{
    EdgeFillTransformation edge;
    // Each point is added with a leading 1 and becomes a mark, and marks pair up by order: 30 on
    // the first curve belongs to 20 on the second.
    edge.firstCurve.AddPoint(1, 0, 0, 0);
    edge.firstCurve.AddPoint(1, 30, 0, 0);
    edge.firstCurve.AddPoint(1, 100, 0, 0);
    edge.secondCurve.AddPoint(1, 0, 20, 0);
    edge.secondCurve.AddPoint(1, 20, 20, 0);
    edge.secondCurve.AddPoint(1, 60, 20, 0);
    edge.BuildStrip({0, 10}, {100, 10});
    ASSERT_EQ(edge.markPositions.size(), 3u);
    // 30 / 100 = 0.3: the position follows the first curve, not the second, where the mark lies at
    // 20 / 60.
    EXPECT_DOUBLE_EQ(edge.markPositions[1], 0.3);
    EXPECT_DOUBLE_EQ(edge.markPositions[2], 1.0);
    // The strip is as long as the mean of the two curves: (100 + 60) / 2 = 80.
    EXPECT_EQ(edge.stripLength, 80.0);
    EXPECT_EQ(edge.entryInStrip.x, 0.0);
    EXPECT_EQ(edge.exitInStrip.x, 80.0);

    double x = 0.3 * 80;
    double y = 0;
    edge.CalcStitch(x, y);
    EXPECT_NEAR(x, 30, 1e-9);
    x = 0.3 * 80;
    y = edge.stripWidth;
    edge.CalcStitch(x, y);
    // By length alone, 0.3 of the second curve would be 18; the mark draws the stitch to 20.
    EXPECT_NEAR(x, 20, 1e-9);
    EXPECT_NEAR(y, 20, 1e-9);
    x = -5;
    y = 0;
    edge.CalcStitch(x, y);
    // An open strip does not run on before its start, so x = -5 is held at 0.
    EXPECT_NEAR(x, 0, 1e-9);
}

TEST(EdgeFill, ClosedBandWrapsAndRowsClimb)
{
    EdgeFillTransformation edge;
    std::vector<CPoint2D> outer;
    std::vector<CPoint2D> inner;
    // The loop includes 72, so the last point comes back to the first and the curves close.
    for (int i = 0; i <= 72; ++i) {
        const double a = 2 * std::numbers::pi * i / 72;
        outer.emplace_back(300 * std::cos(a), 300 * std::sin(a));
        inner.emplace_back(180 * std::cos(a), 180 * std::sin(a));
    }
    edge.firstCurve.SetPoints(outer);
    edge.secondCurve.SetPoints(inner);
    edge.BuildStrip(outer.front(), outer.front());
    ASSERT_TRUE(edge.IsClosedStrip());
    double x1 = 0.25 * edge.stripLength, y1 = 40;
    // A quarter and one and a quarter times round are the same place on a closed strip, so x has
    // to wrap and not stop at the end.
    double x2 = 1.25 * edge.stripLength, y2 = 40;
    edge.CalcStitch(x1, y1);
    edge.CalcStitch(x2, y2);
    EXPECT_NEAR(x1, x2, 1e-9);
    EXPECT_NEAR(y1, y2, 1e-9);

    std::vector<std::vector<CPoint2D>> rows;
    for (double y = 0; y <= edge.stripWidth; y += 12) {
        std::vector<CPoint2D> row;
        // Two hundred steps along the strip make the bent row look smooth in the picture.
        for (double x = 0; x <= edge.stripLength; x += edge.stripLength / 200) {
            double px = x, py = y;
            edge.CalcStitch(px, py);
            row.emplace_back(px, py);
        }
        rows.push_back(row);
    }
    Render("edge-fill", {outer, inner}, rows);
}

} // namespace
} // namespace corvantia
