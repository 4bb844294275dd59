// Complex fills: the area is covered, nothing strays outside, and underlays and main fill form one run.

#include "../fillengine/regions/FillFixtures.h"
#include "generator/GenerateStitches.h"
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

using fixtures::Polygon;

// The corners run round from (x0, y0) and the first isn't repeated at the end. Since ComplexFill
// enters at the first point and leaves at point size / 2, a rectangle is sewn from corner (x0, y0)
// to the opposite corner (x1, y1).
Polygon Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The polygon is inscribed, so its sides lie slightly inside the true circle: at radius 200 with
// 72 points by about 0.2, well below the one unit of straying the tests allow. Point 0 is at the
// right and point 36 at the left, which puts the entry and exit of a round fill on opposite sides.
Polygon Circle(CPoint2D centre, double radius, int points = 72)
{
    Polygon circle;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * std::numbers::pi * i / points;
        circle.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return circle;
}

/// A complex-fill record over outlines (the first the outer one, the others holes), rows along `degrees`.
class ComplexFill {
public:
    // The record is wired to this object's own vectors by address, so the object must stay where
    // it was built: a copy's record would still point into the original.
    explicit ComplexFill(const std::vector<Polygon>& outlines, double degrees = 0.0) : m_outlines(outlines)
    {
        record.m_nObjectType = ObjectTypeCode::kComplexFill;
        record.m_nStitchKind = 207;
        record.m_dDensity = 4.0;
        record.m_dStitchLength = 40.0;
        record.m_pStitches = &stitches;
        // Both vectors get their final size before the loop, because the loop stores addresses of
        // their elements. Growing them later would move the elements and leave those addresses
        // dangling.
        m_points.resize(outlines.size());
        m_areas.resize(outlines.size());
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            for (const CPoint2D& p : outlines[i])
                m_points[i].emplace_back(p, 0);
            // Outline 0 is the root area and each later outline becomes its child, which is how
            // holes are described to the generator.
            m_areas[i].m_pOutlinePoints = &m_points[i];
            if (i > 0)
                m_areas[0].m_children.push_back(&m_areas[i]);
        }
        // With no outlines there is no element 0 to point at, so the record gets a null area.
        record.m_pAreaParams = outlines.empty() ? nullptr : &m_areas[0];
        // The direction is a unit step: 0 degrees gives (1, 0), rows along x, and 30 degrees gives
        // about (0.87, 0.5).
        m_direction = {CPoint2D(),
            CPoint2D(std::cos(degrees * std::numbers::pi / 180.0), std::sin(degrees * std::numbers::pi / 180.0))};
        record.m_pDirectionStart = &m_direction[0];
        record.m_pDirectionEnd = &m_direction[1];
        if (!outlines.empty() && !outlines[0].empty()) {
            // For a rectangle of 300 by 300 this picks (0, 0) and (300, 300). A single-point
            // outline gives index 1 / 2 = 0, so both ends are that one point. An empty outline is
            // skipped, and the record keeps its own default ends.
            m_ends = {outlines[0].front(), outlines[0][outlines[0].size() / 2]};
            record.m_pEntryPoint = &m_ends[0];
            record.m_pExitPoint = &m_ends[1];
        }
    }

    // The generator writes through record.m_pStitches into the stitches member. The returned
    // points drop the function codes, so a test that needs those reads the member afterwards.
    std::vector<CPoint2D> Generate()
    {
        GenerateStitches(&record);
        std::vector<CPoint2D> points;
        for (const CExpandedPoint& stitch : stitches)
            points.push_back(stitch.GetPoint2D());
        return points;
    }

    const std::vector<Polygon>& Outlines() const { return m_outlines; }

    // Public so that a test can change settings between construction and Generate().
    CStitchParam record;
    std::vector<CExpandedPoint> stitches;

private:
    std::vector<Polygon> m_outlines;
    // These vectors are the storage behind the record's pointers and must not be resized once the
    // constructor has run.
    std::vector<std::vector<DigitizePt>> m_points;
    std::vector<CFillOutlineParams> m_areas;
    std::vector<CPoint2D> m_direction;
    std::vector<CPoint2D> m_ends;
};

struct Case {
    const char* name;
    std::vector<Polygon> outlines;
};

// In "two-holes" the circle spans y 90 to 210 and the rectangle y 80 to 220, so a level row at y
// 150 is cut into three pieces. That makes the route pass several regions side by side.
std::vector<Case> Shapes()
{
    return {
        {"square", {Rectangle(0, 0, 300, 300)}},
        {"ring", {Circle({0, 0}, 200), Circle({0, 0}, 90)}},
        {"comb", fixtures::StressShape("comb-7").outlines},
        {"two-holes", {Rectangle(0, 0, 500, 300), Circle({130, 150}, 60), Rectangle(300, 80, 400, 220)}},
        {"spiral", fixtures::StressShape("spiral").outlines},
        {"sliver", fixtures::StressShape("sliver-5").outlines},
    };
}

struct Underlays {
    const char* name;
    int first;
    int second;
};

// Each underlay slot is tried alone and then both together with different types, so a slot that
// works only when the other is set, or only when it is empty, shows up.
constexpr Underlays kUnderlays[] = {
    {"none", UnderlayType::kNone, UnderlayType::kNone},
    {"primary", UnderlayType::kZigzag, UnderlayType::kNone},
    {"secondary", UnderlayType::kNone, UnderlayType::kZigzag},
    {"both", UnderlayType::kZigzag, UnderlayType::kDoubleZigzag},
};

// Six shapes, four underlay pairs and two angles make 48 fills, each held to the same limits.
TEST(ComplexFill, CoversTheAreaInsideItInOneRunWithEachUnderlay)
{
    for (const Case& shape : Shapes()) {
        ASSERT_FALSE(shape.outlines.empty()) << shape.name;
        for (const Underlays& underlays : kUnderlays) {
            for (double degrees : {0.0, 30.0}) {
                SCOPED_TRACE(std::string(shape.name) + " " + underlays.name + " " + std::to_string(degrees));
                ComplexFill fill(shape.outlines, degrees);
                // Rows shorter than the shortest stitch are stretched to it, past the outline at sharp tips; a
                // short shortest stitch keeps that within the unit that the measure allows.
                fill.record.m_dMinLineStitchLength = 2.0;
                fill.record.m_nUnderlay1Type = underlays.first;
                fill.record.m_nUnderlay2Type = underlays.second;
                const std::vector<CPoint2D> stitches = fill.Generate();
                // The upper limits that follow say little about a run with hardly any stitches, so
                // a minimum count comes first.
                ASSERT_GT(stitches.size(), 10u);
                // Row spacing 4 plus a tolerance of 5 allows gaps of up to 9.
                const double allowedGap = fill.record.m_dDensity + 5.0;
                EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, allowedGap), allowedGap);
                EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
                // This is what proves a single run: a jump between two regions, or between an
                // underlay and the fill, would appear as one stitch over the limit. The 1e-6 only
                // absorbs rounding.
                EXPECT_LE(fixtures::LongestStitch(stitches), fill.record.m_nValue7 + 1e-6);
                // Plain fills give every stitch function code 0, unlike the sequin fills tested
                // further down.
                for (const CExpandedPoint& stitch : fill.stitches)
                    EXPECT_EQ(stitch.GetFunction(), 0);
                // The name doesn't include the angle, so drawing the 30-degree fill as well would
                // use the same name twice.
                if (degrees == 0.0)
                    fixtures::Render(
                        std::string("complex-") + shape.name + "-" + underlays.name, shape.outlines, stitches);
            }
        }
    }
}

TEST(ComplexFill, UnderlayEndsWhereTheMainFillBegins)
{
    // The same area is filled with and without an underlay, and the plain run serves as the
    // reference.
    ComplexFill plain({Rectangle(0, 0, 400, 300)});
    const std::vector<CPoint2D> main = plain.Generate();
    ComplexFill layered({Rectangle(0, 0, 400, 300)});
    layered.record.m_nUnderlay1Type = UnderlayType::kZigzag;
    const std::vector<CPoint2D> all = layered.Generate();
    // More stitches than the plain fill shows that an underlay was sewn at all; without this the
    // later checks could pass on two equal runs.
    ASSERT_GT(all.size(), main.size());
    // The underlay is sewn first; the main fill follows, and the step between them is one ordinary stitch.
    EXPECT_LE(fixtures::LongestStitch(all), layered.record.m_nValue7 + 1e-6);
    // Both fills share the exit corner (400, 300), so their last stitches must lie within one
    // stitch length, 40, of each other.
    EXPECT_LT(all.back().Distance(main.back()), 40.0);
}

TEST(ComplexFill, UnderlayRowsAreSewnAtTheUnderlayStitchLength)
{
    // Single rows (210) sew each row of the fill as one long stitch; their underlay still steps at its own length.
    for (int subtype : {207, 210}) {
        ComplexFill plain({Rectangle(0, 0, 400, 120)});
        plain.record.m_nStitchKind = subtype;
        plain.record.m_dStitchLength = 60.0;
        const std::vector<CPoint2D> alone = plain.Generate();
        // The count splits the layered run: its last mainCount points are taken as the main fill
        // and everything before them as underlay. This relies on the main fill having as many
        // stitches with an underlay as without.
        const std::size_t mainCount = alone.size();
        for (double length : {20.0, 30.0}) {
            SCOPED_TRACE(std::to_string(subtype) + " " + std::to_string(length));
            ComplexFill layered({Rectangle(0, 0, 400, 120)});
            layered.record.m_nStitchKind = subtype;
            layered.record.m_dStitchLength = 60.0;
            layered.record.m_nUnderlay1Type = UnderlayType::kZigzag;
            layered.record.m_underlay1[CStitchParam::kUnderlayStitchLength] = length;
            const std::vector<CPoint2D> all = layered.Generate();
            // Also keeps the unsigned subtraction in the loop from wrapping round.
            ASSERT_GT(all.size(), mainCount);
            std::vector<double> steps;
            // The loop stops before the step that joins the underlay to the main fill, so only
            // steps within the underlay are measured.
            for (std::size_t i = 1; i < all.size() - mainCount; ++i)
                steps.push_back(all[i].Distance(all[i - 1]));
            ASSERT_GT(steps.size(), 20u);
            std::sort(steps.begin(), steps.end());
            // Row ends and the links between rows leave shorter steps, so the mean would come out
            // too low. In the sorted list the upper quartile falls among the full steps: with 40
            // steps it is index 30.
            EXPECT_NEAR(steps[steps.size() * 3 / 4], length, 1.0);
            // The underlay rows run across the fill's, shorter than a single row's longest stitch.
            EXPECT_LE(steps[steps.size() * 19 / 20], length + 1.5);
            // The main fill after it keeps its own stitches.
            const std::vector<CPoint2D> main(all.end() - static_cast<std::ptrdiff_t>(mainCount), all.end());
            // Compares the longest stitch only, which is enough to show that the underlay's length
            // of 20 or 30 hasn't leaked into the main fill.
            EXPECT_NEAR(fixtures::LongestStitch(main), fixtures::LongestStitch(alone), 1.0);
        }
    }
}

// The split length of 70 differs from the stitch length of 40 on purpose, so the measured value
// tells which of the two cut the rows.
TEST(ComplexFill, SingleRowsWithASplitLengthAreCutAtIt)
{
    ComplexFill fill({Rectangle(0, 0, 400, 300)});
    fill.record.m_nStitchKind = 210;
    fill.record.m_dStitchLength = 40.0;
    fill.record.m_bUseSatinValue2 = 1;
    fill.record.m_dSatinValue2 = 70.0;
    const std::vector<CPoint2D> stitches = fill.Generate();
    std::vector<double> steps;
    // Rows lie along x here, so two neighbouring points at the same height belong to one row.
    // Links from row to row change y and are left out.
    for (std::size_t i = 1; i < stitches.size(); ++i)
        if (std::fabs(stitches[i].y - stitches[i - 1].y) < 0.01)
            steps.push_back(stitches[i].Distance(stitches[i - 1]));
    ASSERT_GT(steps.size(), 100u);
    std::sort(steps.begin(), steps.end());
    // A 400-unit row holds five pieces of 70 with 50 left over, so the shorter leftovers sort to
    // the front and the upper quartile is a full piece.
    EXPECT_NEAR(steps[steps.size() * 3 / 4], 70.0, 1.0);
}

TEST(ComplexFill, ASinglePassSewsOneRunInsideTheFillFromItsEntryToItsExit)
{
    const std::vector<Case> shapes = {
        {"square", {Rectangle(0, 0, 300, 300)}},
        {"ring", {Circle({0, 0}, 200), Circle({0, 0}, 90)}},
        {"two-holes", {Rectangle(0, 0, 500, 300), Circle({130, 150}, 60), Rectangle(300, 80, 400, 220)}},
    };
    for (const Case& shape : shapes) {
        for (const Underlays& underlays : kUnderlays) {
            SCOPED_TRACE(std::string(shape.name) + " " + underlays.name);
            // The reference is the ordinary row fill of the same shape with the same underlays, so
            // the comparison of counts reflects the single-pass mode alone.
            ComplexFill rows(shape.outlines);
            rows.record.m_nUnderlay1Type = underlays.first;
            rows.record.m_nUnderlay2Type = underlays.second;
            const std::size_t rowStitches = rows.Generate().size();
            ComplexFill fill(shape.outlines);
            fill.record.m_nColumnEndMode = kComplexFillSinglePass;
            fill.record.m_nUnderlay1Type = underlays.first;
            fill.record.m_nUnderlay2Type = underlays.second;
            const std::vector<CPoint2D> stitches = fill.Generate();
            ASSERT_GT(stitches.size(), 5u);
            // One run through the fill, far shorter than its rows; the underlays are sewn before the main pass,
            // each stage beginning where the last ended.
            EXPECT_LT(stitches.size(), rowStitches / 2);
            EXPECT_LE(fixtures::LongestStitch(stitches), fill.record.m_nValue7 + 1e-6);
            EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
            // The underlay isn't part of the drawing's name, so just the fill without one is
            // drawn.
            if (underlays.first == UnderlayType::kNone && underlays.second == UnderlayType::kNone)
                fixtures::Render(std::string("complex-single-pass-") + shape.name, shape.outlines, stitches);
        }
    }
}

TEST(ComplexFill, WithARowIndentEveryRowRunsLeftToRight)
{
    for (const Case& shape : {Case{"square", {Rectangle(0, 0, 300, 300)}},
             Case{"two-holes", {Rectangle(0, 0, 500, 300), Circle({130, 150}, 60), Rectangle(300, 80, 400, 220)}}}) {
        for (double indent : {0.0, 30.0}) {
            SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(indent));
            ComplexFill fill(shape.outlines);
            // An indent of 0 is the control: ordinary rows alternate in direction, so a good share
            // must run backward. With 30 the backward steps must nearly vanish.
            fill.record.m_dPullComp7 = indent;
            const std::vector<CPoint2D> stitches = fill.Generate();
            ASSERT_GT(stitches.size(), 100u);
            int forward = 0;
            int backward = 0;
            // Only steps with exactly equal y count as part of a row, which leaves out links
            // between rows. A step of no length counts as backward.
            for (std::size_t i = 1; i < stitches.size(); ++i)
                if (stitches[i].y == stitches[i - 1].y)
                    (stitches[i].x > stitches[i - 1].x ? forward : backward) += 1;
            // Only the runs along end rows between regions go back along a row.
            if (indent > 0.0)
                EXPECT_LT(backward, forward / 20);
            else
                EXPECT_GT(backward, forward / 3);
            EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
            // An indented row goes on from the end of the last one and begins at its first grid penetration.
            const double allowedGap = indent > 0.0 ? 12.0 : 9.0;
            EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, allowedGap), allowedGap);
            if (indent > 0.0)
                fixtures::Render(std::string("complex-row-indent-") + shape.name, shape.outlines, stitches);
        }
    }
}

// Rows below the hole form one region, those beside it a left and a right one, and those above it
// the fourth.
TEST(ComplexFill, ARectangleWithAHoleGivesFourRegions)
{
    ComplexFill fill({Rectangle(0, 0, 300, 300), Rectangle(100, 100, 200, 200)});
    // This drives the planning stages by hand, so the graph can be examined before any stitching.
    // The rows must exist before their crossings are sorted, and the regions are built from the
    // sorted crossings.
    CGeneratorContext context(fill.record);
    CFillOutlineSet set(fill.record, FillLayer::kMain, 0);
    set.BuildRows();
    set.SortCrossings();
    CCmplxFillGraph graph(set, context);
    graph.BuildRegions();
    ASSERT_EQ(graph.Regions().size(), 4u);
    EXPECT_FALSE(graph.FromOverlapSweep());
    // The region under the hole has both side regions above it, and the one over the hole has both
    // below it. The side regions have one neighbour each way, so each counter must end at exactly
    // one.
    int withTwoAbove = 0;
    int withTwoBelow = 0;
    for (const auto& region : graph.Regions()) {
        withTwoAbove += region->above.size() == 2 ? 1 : 0;
        withTwoBelow += region->below.size() == 2 ? 1 : 0;
    }
    EXPECT_EQ(withTwoAbove, 1);
    EXPECT_EQ(withTwoBelow, 1);
}

TEST(ComplexFill, TheRouteSewsEveryRegionOnceFromTheEntryToTheExit)
{
    for (const Case& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        ComplexFill fill(shape.outlines);
        CGeneratorContext context(fill.record);
        CFillOutlineSet set(fill.record, FillLayer::kMain, 0);
        set.BuildRows();
        set.SortCrossings();
        CCmplxFillGraph graph(set, context);
        // Planning continues in a fixed order: regions, row ends, sequence, then the jobs that
        // follow from the sequence.
        graph.BuildRegions();
        graph.AdjustRowEnds();
        graph.SetFirstRegionSwitch(1);
        graph.PlanSequence();
        graph.BuildStitchJobs();
        // Counts stitching jobs per region; jobs with another action may visit a region again
        // without counting as sewing it.
        std::map<const CFillRegion*, int> sewn;
        for (const StitchJob& job : graph.Jobs())
            if (job.action == StitchJob::kStitch)
                ++sewn[job.region];
        // Indexing the map yields 0 for a region that never got a job, so a forgotten region fails
        // just as one sewn twice does. Regions without rows are exempt.
        for (const auto& region : graph.Regions())
            if (region->HasRows())
                EXPECT_EQ(sewn[region.get()], 1);
        ASSERT_FALSE(graph.Jobs().empty());
        // The first job starts in the region where the fill is entered.
        const CPoint2D entry = set.ToRowFrame(*fill.record.m_pEntryPoint);
        const CFillRegion& first = *graph.Jobs().front().region;
        // Takes the closest row end on either side. A first region without rows would leave the
        // huge start value and fail the check.
        double nearest = 1e300;
        for (int row = 0; row < first.RowCount(); ++row)
            nearest = std::min(
                {nearest, first.GetLeftPoint(row).Distance(entry), first.GetRightPoint(row).Distance(entry)});
        // Two row spacings, 8 units, is as far as the entry may lie from the first region's
        // nearest row end.
        EXPECT_LT(nearest, fill.record.m_dDensity * 2.0);
    }
}

TEST(ComplexFill, TheRegionTreeWalkSewsEveryRegionBeyondAndKeepsInside)
{
    const std::vector<Polygon> outlines{Rectangle(0, 0, 300, 300), Rectangle(100, 100, 200, 200)};
    for (bool fromBelow : {true, false}) {
        SCOPED_TRACE(fromBelow ? "from the region below the hole" : "from the region above it");
        ComplexFill fill(outlines);
        fill.record.m_nStitchKind = 209;
        CGeneratorContext context(fill.record);
        CFillOutlineSet set(fill.record, FillLayer::kMain, 0);
        set.BuildRows();
        set.SortCrossings();
        CCmplxFillGraph graph(set, context);
        graph.BuildRegions();
        // The start point lies 2 units inside the bottom or top edge, matching the region the walk
        // begins in.
        graph.SetStartPoint(CPoint2D(150, fromBelow ? 2 : 298));
        CFillRegion* start = nullptr;
        // A region with nothing below it is the bottom one, and one with nothing above it the top
        // one. The square with its hole has one of each, so the search has a single match.
        for (const auto& region : graph.Regions())
            if ((fromBelow ? region->below.empty() : region->above.empty()) && region->HasRows())
                start = region.get();
        ASSERT_NE(start, nullptr);
        const int row = fromBelow ? start->lastFillRow : start->firstFillRow;
        // The side follows from the row's parity: an odd row such as 23 starts at the right, an
        // even one at the left.
        graph.WalkBranches(start, nullptr, row % 2 != 0 ? RowSide::kRight : RowSide::kLeft, !fromBelow);
        // The starting region is skipped here, but the gap measure further on spans the whole area
        // and so includes it.
        for (const auto& region : graph.Regions())
            if (region.get() != start && region->HasRows())
                EXPECT_TRUE(region->done || region->firstRowDone || region->lastRowDone);
        // Generate() isn't called in this test: the walk itself puts its stitches into the
        // record's vector.
        std::vector<CPoint2D> stitches;
        for (const CExpandedPoint& stitch : fill.stitches)
            stitches.push_back(stitch.GetPoint2D());
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::WidestGap(outlines, stitches, fill.record.m_dDensity + 5.0), fill.record.m_dDensity + 5.0);
        EXPECT_LE(fixtures::MeasureStraying(outlines, stitches).farthest, 1.0);
    }
}

TEST(ComplexFill, EachRegionStitcherCoversTheAreaAndStaysInside)
{
    struct Stitcher {
        const char* name;
        int subtype;
    };
    const Stitcher stitchers[]
        = {{"grid", 207}, {"profile", 208}, {"pattern", 106}, {"decorative", 209}, {"sequin", 213}};
    const std::vector<Polygon> ring{Circle({0, 0}, 200), Circle({0, 0}, 90)};
    const Polygon comb = fixtures::StressShape("comb-7").outlines.front();
    std::vector<std::size_t> counts;
    // Each stitcher runs twice: on the ring with level rows and no underlay, then on the comb at
    // 30 degrees with two underlays.
    for (const Stitcher& stitcher : stitchers)
        for (bool underlays : {false, true}) {
            SCOPED_TRACE(std::string(stitcher.name) + (underlays ? " with underlays" : ""));
            const std::vector<Polygon> outlines = underlays ? std::vector<Polygon>{comb} : ring;
            ComplexFill fill(outlines, underlays ? 30.0 : 0.0);
            fill.record.m_nStitchKind = stitcher.subtype;
            fill.record.m_dLegacyEdgeWidth = 60.0; // the profile tile
            fill.record.m_dValue8 = 60.0;
            if (underlays) {
                // The underlays sew plain rows, whatever the fill's own stitcher (decorative fills have none).
                fill.record.m_nUnderlay1Type = UnderlayType::kZigzag;
                fill.record.m_nUnderlay2Type = UnderlayType::kEdgeWalk;
                fill.record.m_dMinLineStitchLength = 2.0;
            }
            const std::vector<CPoint2D> stitches = fill.Generate();
            ASSERT_GT(stitches.size(), 100u);
            const double allowedGap = fill.record.m_dDensity + 5.0;
            EXPECT_LE(fixtures::WidestGap(outlines, stitches, allowedGap), allowedGap);
            EXPECT_LE(fixtures::MeasureStraying(outlines, stitches).farthest, 1.0);
            if (!underlays) {
                // One entry per stitcher, in table order, since the underlay runs are left out.
                counts.push_back(stitches.size());
                fixtures::Render(std::string("complex-stitcher-") + stitcher.name, outlines, stitches);
            }
        }
    // Compares grid with profile. Equal counts would suggest that the profile kind was sewn as a
    // plain grid. The indices depend on the order of the stitcher table.
    EXPECT_NE(counts[0], counts[1]);
}

TEST(ComplexFill, OverlapRowsSewOnIntoTheNextRegionAndStillCover)
{
    const std::vector<Polygon> outlines{
        Rectangle(0, 0, 500, 300), Circle({130, 150}, 60), Rectangle(300, 80, 400, 220)};
    ComplexFill plain(outlines);
    const std::size_t without = plain.Generate().size();
    ComplexFill overlapping(outlines);
    // Extra rows carried on into a neighbouring region must add stitches, yet they may neither
    // open gaps nor run into the holes, which the checks after this cover.
    overlapping.record.m_nNumOverlapLines = 3;
    const std::vector<CPoint2D> stitches = overlapping.Generate();
    EXPECT_GT(stitches.size(), without);
    const double allowedGap = overlapping.record.m_dDensity + 5.0;
    EXPECT_LE(fixtures::WidestGap(outlines, stitches, allowedGap), allowedGap);
    EXPECT_LE(fixtures::MeasureStraying(outlines, stitches).farthest, 1.0);
}

TEST(ComplexFill, SequinRowsAreMarkedAtTheirEndsAndBetween)
{
    for (int edgeStyle : {0, 2}) {
        SCOPED_TRACE(edgeStyle);
        ComplexFill fill({Rectangle(0, 0, 300, 200)});
        fill.record.m_nStitchKind = 213;
        fill.record.m_nEdgeStyle = edgeStyle;
        fill.record.m_dMinLineStitchLength = 2.0;
        const std::vector<CPoint2D> stitches = fill.Generate();
        ASSERT_GT(stitches.size(), 100u);
        // Tallies stitches by function code; a code that never occurs reads as 0 and fails its
        // minimum.
        std::map<int, int> codes;
        for (const CExpandedPoint& stitch : fill.stitches)
            ++codes[stitch.GetFunction()];
        EXPECT_GT(codes[51], 100);
        // The two codes are added together, so the check holds whichever of them an edge style
        // uses.
        EXPECT_GT(codes[50] + codes[206], 40);
        EXPECT_LE(fixtures::MeasureStraying({Rectangle(0, 0, 300, 200)}, stitches).farthest, 1.0);
    }
}

TEST(ComplexFill, ANestedAreaIsSewnWithItsOwnValues)
{
    const Polygon square = Rectangle(0, 0, 400, 300);
    ComplexFill fill({square});
    fill.record.m_dStitchLength = 40.0;
    std::vector<DigitizePt> inner;
    for (const CPoint2D& p : Circle({200, 150}, 80))
        inner.emplace_back(p, 0);
    // This outline is closed by repeating its first point, whereas the ones the constructor builds
    // are left open.
    inner.push_back(inner.front());
    CFillOutlineParams area;
    // The type makes this child an area with its own stitching. The constructor's children keep
    // the default type and act as holes.
    area.m_nOutlineType = OutlineType::kFill;
    area.m_nFillKind = 207;
    area.m_dStitchLength = 12.0;
    area.m_pOutlinePoints = &inner;
    // The record sees its areas as const, but the object behind the pointer is the fixture's own
    // non-const element, so changing it through the cast is well defined. The added area and its
    // points are locals that must outlive Generate().
    const_cast<CFillOutlineParams*>(fill.record.m_pAreaParams)->m_children.push_back(&area);
    const std::vector<CPoint2D> stitches = fill.Generate();
    ASSERT_GT(stitches.size(), 100u);
    const double allowedGap = fill.record.m_dDensity + 5.0;
    EXPECT_LE(fixtures::WidestGap({square}, stitches, allowedGap), allowedGap);
    EXPECT_LE(fixtures::MeasureStraying({square}, stitches).farthest, 1.0);
    // Inside the area the stitches are a third as long as outside it.
    double insideLength = 0.0;
    int insideCount = 0;
    double outsideLength = 0.0;
    int outsideCount = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        // The midpoint decides which side a stitch belongs to. Midpoints between 70 and 90 from
        // the centre are ignored, because stitches there may straddle the area's edge at radius
        // 80.
        const CPoint2D middle = (stitches[i] + stitches[i - 1]) * 0.5;
        const double length = stitches[i].Distance(stitches[i - 1]);
        if (std::fabs(stitches[i].y - stitches[i - 1].y) > 0.01 || length < 3.0)
            continue; // only the stitches along rows
        if (middle.Distance({200, 150}) < 70.0) {
            insideLength += length;
            ++insideCount;
        } else if (middle.Distance({200, 150}) > 90.0) {
            outsideLength += length;
            ++outsideCount;
        }
    }
    // Guards the divisions that follow against a count of zero.
    ASSERT_GT(insideCount, 0);
    ASSERT_GT(outsideCount, 0);
    // The set lengths are 12 inside and 40 outside. The limits of 16 and 30 leave room for shorter
    // pieces at row ends, which pull an average down.
    EXPECT_LT(insideLength / insideCount, 16.0);
    EXPECT_GT(outsideLength / outsideCount, 30.0);
    fixtures::Render("complex-stitcher-nested", {square, Circle({200, 150}, 80)}, stitches);
}

TEST(ComplexFill, RowSpacingThatMakesNoRowsStitchesNothing)
{
    // NaN is listed because every ordered comparison with it is false, so a plain test for a
    // spacing of zero or less would let it through.
    for (double spacing : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()}) {
        ComplexFill fill({Rectangle(0, 0, 300, 300)});
        fill.record.m_dDensity = spacing;
        EXPECT_TRUE(fill.Generate().empty()) << spacing;
    }
    ComplexFill underlay({Rectangle(0, 0, 300, 300)});
    underlay.record.m_nUnderlay1Type = UnderlayType::kZigzag;
    // Here the main fill's spacing is a valid 4, yet the result must still be empty: an unusable
    // underlay spacing stops the whole fill, not just the underlay.
    underlay.record.m_underlay1[CStitchParam::kUnderlaySpacing] = 0.0;
    EXPECT_TRUE(underlay.Generate().empty());
}

TEST(ComplexFill, DegenerateOutlinesNeitherCrashNorHang)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The list runs from no outline at all through too few points, points on one line,
    // self-crossing and NaN to holes that equal or leave their border. The triangle of 1e12 would
    // need some 250 billion rows at spacing 4, so it tests that the work stays bounded.
    const std::vector<std::vector<Polygon>> cases = {
        {},
        {{}},
        {{{10, 10}}},
        {{{0, 0}, {100, 0}}},
        {{{0, 0}, {100, 0}, {200, 0}, {0, 0}}},
        {{{0, 0}, {100, 100}, {100, 0}, {0, 100}}},
        {{{0, 0}, {nan, 0}, {100, 100}}},
        {{{0, 0}, {1e12, 0}, {0, 1e12}}},
        {Rectangle(0, 0, 100, 100), Rectangle(0, 0, 100, 100)},
        {Rectangle(0, 0, 100, 100), Rectangle(50, 50, 300, 300)},
        {fixtures::StressShape("self-crossing-bowtie").outlines},
        {fixtures::StressShape("sliver-needle").outlines},
        {fixtures::StressShape("hole-touching-border").outlines},
    };
    for (const std::vector<Polygon>& outlines : cases) {
        ComplexFill fill(outlines);
        // No particular result is expected, and an empty one is fine. Reaching the end with finite
        // coordinates is the whole test.
        const std::vector<CPoint2D> stitches = fill.Generate();
        for (const CPoint2D& p : stitches)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(ComplexFill, RowsShorterThanTheShortestStitchAreStretchedEvenly)
{
    // A 60-unit sliver 5 units high: every row across it is 5 long, stretched to 9 about its middle.
    ComplexFill fill({Rectangle(0, 0, 60, 5)}, 90.0);
    fill.record.m_dMinLineStitchLength = 9.0;
    const std::vector<CPoint2D> stitches = fill.Generate();
    ASSERT_FALSE(stitches.empty());
    double lowest = 1e300;
    double highest = -1e300;
    for (const CPoint2D& p : stitches) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    // The middle of the sliver is at 2.5 and half of 9 is 4.5, so the rows must reach from -2 to
    // 7. Stretching at one end only would give 0 to 9 or -4 to 5.
    EXPECT_NEAR(lowest, -2.0, 0.5);
    EXPECT_NEAR(highest, 7.0, 0.5);
}

TEST(ComplexFill, ARandomEdgeMovesOnlyTheRowEndsItNames)
{
    ComplexFill plain({Rectangle(0, 0, 300, 300)});
    const std::vector<CPoint2D> even = plain.Generate();
    ComplexFill ragged({Rectangle(0, 0, 300, 300)});
    // Only side A is flagged, with offsets of up to the width of 20, so the right edge at 300
    // should stay where it was.
    ragged.record.m_nFlags = StitchFlag::kRandomOffsetSideA;
    ragged.record.m_dEdgeWidth = 20.0;
    const std::vector<CPoint2D> moved = ragged.Generate();
    double rightmost = -1e300;
    for (const CPoint2D& p : moved)
        rightmost = std::max(rightmost, p.x);
    EXPECT_LE(rightmost, 301.0);
    // Moved row ends change how many stitches the rows need; an equal count would suggest that the
    // flag had no effect.
    EXPECT_NE(moved.size(), even.size());
}

TEST(ComplexFill, ASinglePassSewsOnlyTheWayFromEntryToExitRoundTheHoles)
{
    const std::vector<Polygon> outlines{Rectangle(0, 0, 400, 300), Rectangle(100, 100, 300, 200)};
    ComplexFill fill(outlines);
    // Both ends lie at half height on either side of the hole, so the straight line between them
    // would cross it. They replace the corners set by the constructor and must live until
    // Generate() returns.
    const std::vector<CPoint2D> ends{{50, 150}, {350, 150}};
    fill.record.m_pEntryPoint = &ends[0];
    fill.record.m_pExitPoint = &ends[1];
    fill.record.m_nColumnEndMode = kComplexFillSinglePass;
    const std::vector<CPoint2D> travel = fill.Generate();
    // Getting round the hole takes at least one turn between the two ends.
    ASSERT_GE(travel.size(), 3u);
    fixtures::Render("complex-single-pass-round-a-hole", outlines, travel);
    // The run goes between the corners of the regions nearest to the two ends; the caller joins it to them.
    EXPECT_LE(travel.front().Distance(ends[0]), 50.0);
    EXPECT_LE(travel.back().Distance(ends[1]), 50.0);
    EXPECT_LE(fixtures::MeasureStraying(outlines, travel).farthest, 1.0);
    // The way round the hole is far shorter than rows over the whole area would be.
    double length = 0.0;
    for (std::size_t i = 1; i < travel.size(); ++i)
        length += travel[i].Distance(travel[i - 1]);
    // A way past the hole's corners (100, 100) and (300, 100) is about 71 + 200 + 71 = 342 long.
    // Rows 4 apart over the area of 100000 would come to about 25000, so 800 separates the two
    // clearly.
    EXPECT_LT(length, 800.0);
}

} // namespace
} // namespace corvantia
