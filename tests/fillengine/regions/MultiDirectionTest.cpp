#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/pipeline/StitchObject.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/trapunto/TrapuntoUnderlayGraph.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace corvantia {
namespace {

using fixtures::Polygon;
using Line = std::vector<CPoint2D>;

constexpr double kMaxStitch = 70.0;

/// Fills one object through the public entry points with the given direction lines.
std::vector<CPoint2D> FillWithLines(const std::vector<Polygon>& outlines, const std::vector<Line>& directions,
    double density = 4.0, int stitchType = CSGFillParams::kFill,
    const std::function<void(CSGStitchParams&)>& tune = nullptr,
    const std::function<void(CStitchFill&)>& inspect = nullptr, bool multiDirectionMode = false)
{
    CDirectionLines lines;
    for (const Line& line : directions) {
        lines.BeginDirectionLine(0);
        for (const CPoint2D& p : line)
            lines.AddPoint(p.x, p.y);
        lines.EndDirectionLine();
    }
    if (multiDirectionMode)
        lines.SetMultiDirectionType();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetFillParams()->Density = density;
    request.GetFillParams()->StitchType = stitchType;
    if (tune)
        tune(*request.GetStitchParams());
    request.SetEntryPoint(outlines.front().front().x, outlines.front().front().y);
    request.SetExitPoint(outlines.front()[2].x, outlines.front()[2].y);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    int counter = 1;
    const std::unique_ptr<CStitchFill> fill = fixtures::FillObjects({outlines}, effects, request, &counter);
    if (inspect)
        inspect(*fill);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    effects.PopTransformation();
    return stitches;
}

/// The mean absolute angle from the x axis, folded into [0, pi/2], of the stitches longer than `least` whose
/// middle lies within the band of x.
double MeanStitchAngle(const std::vector<CPoint2D>& stitches, double fromX, double toX, double least)
{
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D d = stitches[i] - stitches[i - 1];
        const CPoint2D middle = (stitches[i] + stitches[i - 1]) * 0.5;
        if (std::hypot(d.x, d.y) < least || middle.x < fromX || middle.x > toX)
            continue;
        double a = std::fabs(std::atan2(d.y, d.x));
        if (a > M_PI / 2)
            a = M_PI - a;
        sum += a;
        ++count;
    }
    return count == 0 ? -1.0 : sum / count;
}

TEST(MultiDirectionFill, RowsTurnFromOneDirectionLineToTheNext)
{
    // A long band with a line across it near each end: upright on the left, at 45 degrees on the right.
    const std::vector<Polygon> band{{{0, 0}, {600, 0}, {600, 150}, {0, 150}}};
    const std::vector<Line> lines{{{60, -20}, {60, 170}}, {{440, -20}, {630, 170}}};
    const std::vector<CPoint2D> stitches = FillWithLines(band, lines);
    fixtures::Render("multi-direction-band", band, FillWithLines(band, lines, 16.0));
    ASSERT_GT(stitches.size(), 100u);

    const double left = MeanStitchAngle(stitches, 0, 80, 20.0);
    const double right = MeanStitchAngle(stitches, 480, 560, 20.0);
    EXPECT_NEAR(left, M_PI / 2, 0.2) << "rows run along the upright line";
    EXPECT_NEAR(right, M_PI / 4, 0.2) << "rows run along the slanted line";

    EXPECT_LE(fixtures::WidestGap(band, stitches, 0.5), 4.0 + 0.5);
    for (const CPoint2D& s : stitches)
        EXPECT_LE(fixtures::DistanceToOutline(band, s) * (fixtures::Inside(band, s) ? 0.0 : 1.0), 1.0)
            << s.x << " " << s.y;
}

TEST(MultiDirectionFill, WithShortStitchesRowsStopShortWhereTheyCrowdTogether)
{
    // Between an upright line and a flat slanted one the rows fan out: they crowd together along the bottom and
    // spread along the top. With short stitches some of them stop short of the bottom, and most still reach the
    // top.
    const std::vector<Polygon> band{{{0, 0}, {600, 0}, {600, 150}, {0, 150}}};
    const std::vector<Line> lines{{{60, -20}, {60, 170}}, {{150, -20}, {640, 170}}};
    const auto rowEnds = [&](const std::vector<CPoint2D>& stitches, double y) {
        int count = 0;
        for (const CPoint2D& p : stitches)
            count += std::abs(p.y - y) < 1.0 && p.x > 60 && p.x < 340 ? 1 : 0;
        return count;
    };
    const auto shortStitches = [](CSGStitchParams& p) { p.MainFill.ShortStitch = 1; };
    const std::vector<CPoint2D> plain = FillWithLines(band, lines, 8.0);
    const std::vector<CPoint2D> shortened = FillWithLines(band, lines, 8.0, CSGFillParams::kFill, shortStitches);
    fixtures::Render("multi-direction-short-stitches", band, shortened);
    const int innerPlain = rowEnds(plain, 0.0);
    const int innerShortened = rowEnds(shortened, 0.0);
    const int outerPlain = rowEnds(plain, 150.0);
    const int outerShortened = rowEnds(shortened, 150.0);
    EXPECT_LT(innerShortened, innerPlain * 0.8);
    EXPECT_GE(outerShortened, outerPlain * 0.8);
}

/// Half a ring between radii 120 and 200 above the x axis.
TEST(MultiDirectionFill, EdgeWalkAndFillUnderlaysStayInsideTheBand)
{
    const std::vector<Polygon> band{{{0, 0}, {600, 0}, {600, 150}, {0, 150}}};
    const std::vector<Line> lines{{{60, -20}, {60, 170}}, {{440, -20}, {630, 170}}};
    for (const int type : {CSGUnderlayParams::kEdgeWalk, CSGUnderlayParams::kFillUnderlay}) {
        SCOPED_TRACE(type);
        const auto underlayOnly = [type](CSGStitchParams& p) {
            p.PrimaryUnderlay.Type = type;
            p.MainFill.LineOptionC = 1;
        };
        const std::vector<CPoint2D> stitches = FillWithLines(band, lines, 4.0, CSGFillParams::kFill, underlayOnly);
        fixtures::Render(
            type == CSGUnderlayParams::kEdgeWalk ? "multi-direction-edge-walk" : "multi-direction-fill-underlay", band,
            stitches);
        ASSERT_GT(stitches.size(), 20u);
        for (const CPoint2D& p : stitches)
            EXPECT_TRUE(fixtures::Inside(band, p)) << p.x << " " << p.y;
    }
}

TEST(MultiDirectionFill, AHoleBetweenTheLinesStaysEmpty)
{
    // The hole is written through the mapping of the strip that holds it.
    Polygon hole;
    for (int i = 0; i < 48; ++i) {
        const double a = -2.0 * M_PI * i / 48;
        hole.push_back({280 + 40 * std::cos(a), 75 + 40 * std::sin(a)});
    }
    const std::vector<Polygon> band{{{0, 0}, {600, 0}, {600, 150}, {0, 150}}, hole};
    const std::vector<Line> lines{{{60, -20}, {60, 170}}, {{440, -20}, {630, 170}}};
    const std::vector<CPoint2D> stitches = FillWithLines(band, lines);
    fixtures::Render("multi-direction-hole", band, FillWithLines(band, lines, 10.0));
    ASSERT_GT(stitches.size(), 100u);
    int inHole = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D middle = (stitches[i] + stitches[i - 1]) * 0.5;
        inHole += middle.Distance({280, 75}) < 40.0 - 2.0 ? 1 : 0;
    }
    EXPECT_EQ(inHole, 0);
    EXPECT_LE(fixtures::WidestGap(band, stitches, 0.5), 4.0 + 0.5);
}

Polygon Circle(const CPoint2D& centre, double radius, int steps, bool clockwise)
{
    Polygon p;
    for (int i = 0; i < steps; ++i) {
        const double a = (clockwise ? -2.0 : 2.0) * M_PI * i / steps;
        p.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return p;
}

int StitchesWithin(const std::vector<CPoint2D>& stitches, const CPoint2D& centre, double radius)
{
    int count = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i)
        count += ((stitches[i] + stitches[i - 1]) * 0.5).Distance(centre) < radius ? 1 : 0;
    return count;
}

Polygon Arch()
{
    Polygon p;
    constexpr int kSteps = 60;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = M_PI * i / kSteps;
        p.push_back({200 * std::cos(a), 200 * std::sin(a)});
    }
    for (int i = kSteps; i >= 0; --i) {
        const double a = M_PI * i / kSteps;
        p.push_back({120 * std::cos(a), 120 * std::sin(a)});
    }
    return p;
}

Line Across(double angle)
{
    return {{100 * std::cos(angle), 100 * std::sin(angle)}, {220 * std::cos(angle), 220 * std::sin(angle)}};
}

TEST(EdgeFillThroughTheEngine, RowsRunAlongTheBandBetweenItsLines)
{
    // An arch cut across its band near both feet: the rows run round it, at a steady distance from the centre.
    const std::vector<Polygon> arch{Arch()};
    const std::vector<Line> lines{Across(0.3), Across(M_PI - 0.3)};
    const std::vector<CPoint2D> stitches = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill);
    fixtures::Render("edge-fill-arch", arch, FillWithLines(arch, lines, 12.0, CSGFillParams::kEdgeFill));
    ASSERT_GT(stitches.size(), 100u);
    int along = 0;
    int counted = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D middle = (stitches[i] + stitches[i - 1]) * 0.5;
        if (stitches[i].Distance(stitches[i - 1]) < 3.0 || middle.y < 80.0)
            continue;
        const double r0 = std::hypot(stitches[i - 1].x, stitches[i - 1].y);
        const double r1 = std::hypot(stitches[i].x, stitches[i].y);
        ++counted;
        along += std::fabs(r1 - r0) < 0.3 * stitches[i].Distance(stitches[i - 1]) ? 1 : 0;
    }
    EXPECT_GT(along, counted * 8 / 10);
    EXPECT_LE(fixtures::WidestGap(arch, stitches, 0.5), 4.0 + 0.5);
}

TEST(EdgeFillThroughTheEngine, AutomaticDensityTakesTheTableSpacingForTheRowsAlongTheStrip)
{
    // The rows along the arch are long, so every row takes the table's spacing for the widest rows: 12.
    const std::vector<Polygon> arch{Arch()};
    const std::vector<Line> lines{Across(0.3), Across(M_PI - 0.3)};
    const auto sparse = [](CSGStitchParams& p) {
        p.MainFill.AutoDensity = 1;
        std::fill(p.MainFill.AutoDensityTable.begin(), p.MainFill.AutoDensityTable.begin() + 11, 12.0);
    };
    const std::vector<CPoint2D> plain = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill);
    const std::vector<CPoint2D> automatic = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill, sparse);
    fixtures::Render("edge-fill-arch-auto-density", arch, automatic);
    ASSERT_GT(automatic.size(), 50u);
    EXPECT_LT(automatic.size() * 2, plain.size());
    EXPECT_LE(fixtures::WidestGap(arch, automatic, 0.5), 6.0 + 0.5);
}

TEST(EdgeFillThroughTheEngine, AHoleInTheBandStaysEmpty)
{
    // The hole is carried into the strip through the band's column, so the rows along the strip go round it.
    const std::vector<Polygon> arch{Arch(), Circle({0, 160}, 20, 36, true)};
    const std::vector<Line> lines{Across(0.3), Across(M_PI - 0.3)};
    const std::vector<CPoint2D> stitches = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill);
    fixtures::Render("edge-fill-arch-hole", arch, FillWithLines(arch, lines, 10.0, CSGFillParams::kEdgeFill));
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_EQ(StitchesWithin(stitches, {0, 160}, 20.0 - 2.0), 0);
    EXPECT_LE(fixtures::WidestGap(arch, stitches, 0.5), 4.0 + 0.5);
}

TEST(EdgeFillThroughTheEngine, AFillUnderlayWithAnEdgeWalkIsOneUnderlaySewnInTwoPasses)
{
    const std::vector<Polygon> arch{Arch()};
    const std::vector<Line> lines{Across(0.3), Across(M_PI - 0.3)};
    for (const bool edgeWalkFirst : {false, true}) {
        SCOPED_TRACE(edgeWalkFirst);
        const auto both = [edgeWalkFirst](CSGStitchParams& p) {
            (edgeWalkFirst ? p.SecondaryUnderlay : p.PrimaryUnderlay).Type = CSGUnderlayParams::kFillUnderlay;
            (edgeWalkFirst ? p.PrimaryUnderlay : p.SecondaryUnderlay).Type = CSGUnderlayParams::kEdgeWalk;
            p.MainFill.LineOptionC = 1;
        };
        int objects = 0;
        const auto oneUnderlay = [&objects](CStitchFill& fill) {
            for (const COutlineRegion* region : fill.GetState().regions)
                for (const auto& object : region->stitchObjects) {
                    ++objects;
                    ASSERT_NE(object->SegmentRegions(), nullptr);
                    EXPECT_NE(dynamic_cast<CTrapuntoUnderlayGraph*>(object->FirstUnderlayGraph()), nullptr);
                    EXPECT_EQ(object->SecondUnderlayGraph(), nullptr);
                }
        };
        const std::vector<CPoint2D> stitches
            = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill, both, oneUnderlay);
        EXPECT_EQ(objects, 1);
        ASSERT_GT(stitches.size(), 50u);
        for (const CPoint2D& p : stitches)
            EXPECT_LE(fixtures::Inside(arch, p) ? 0.0 : fixtures::DistanceToOutline(arch, p), 1.0) << p.x << " " << p.y;
    }
}

/// The mean of |sine| of the angle between the arch's band and its stitches of at least `least`: 0 along the
/// band, 1 straight across it.
double MeanCrossing(const std::vector<CPoint2D>& stitches, double least)
{
    double sum = 0.0;
    int counted = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const double length = stitches[i].Distance(stitches[i - 1]);
        if (length < least)
            continue;
        const double dr = std::hypot(stitches[i].x, stitches[i].y) - std::hypot(stitches[i - 1].x, stitches[i - 1].y);
        sum += std::min(1.0, std::fabs(dr) / length);
        ++counted;
    }
    return counted == 0 ? 0.0 : sum / counted;
}

TEST(EdgeFillThroughTheEngine, ARingCutOnceIsOneBandClosedOnItself)
{
    // The one line leaves the band whole: its rows run round the ring and across the line, inside the band, and
    // cover it up to both edges.
    const std::vector<Polygon> ring{Circle({0, 0}, 200, 72, false), Circle({0, 0}, 120, 60, true)};
    const std::vector<Line> lines{{{100, 0}, {220, 0}}};
    const std::vector<CPoint2D> stitches = FillWithLines(ring, lines, 4.0, CSGFillParams::kEdgeFill);
    fixtures::Render("edge-fill-ring", ring, FillWithLines(ring, lines, 10.0, CSGFillParams::kEdgeFill));
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_LT(MeanCrossing(stitches, 10.0), 0.25);
    for (const CPoint2D& p : stitches)
        EXPECT_LE(fixtures::Inside(ring, p) ? 0.0 : fixtures::DistanceToOutline(ring, p), 1.0) << p.x << " " << p.y;
    CPoint2D gap;
    EXPECT_LE(fixtures::WidestGap(ring, stitches, 0.5, &gap), 4.0 + 0.5) << "at " << gap.x << " " << gap.y;
}

TEST(EdgeFillThroughTheEngine, ARowOfAClosedBandIsEnteredAtTheEndNearerTheNeedle)
{
    // Both ends of the band's rows lie on the cut, so the needle there starts the first row without travelling
    // back round the ring: every stitch turns the same way about the centre.
    const std::vector<Polygon> ring{Circle({0, 0}, 200, 72, false), Circle({0, 0}, 120, 60, true)};
    const std::vector<Line> lines{{{100, 0}, {220, 0}}};
    for (const double density : {4.0, 10.0}) {
        SCOPED_TRACE(density);
        const std::vector<CPoint2D> stitches = FillWithLines(ring, lines, density, CSGFillParams::kEdgeFill);
        double forward = 0.0;
        double backward = 0.0;
        for (std::size_t i = 1; i < stitches.size(); ++i) {
            const double turn = std::remainder(
                std::atan2(stitches[i].y, stitches[i].x) - std::atan2(stitches[i - 1].y, stitches[i - 1].x),
                2.0 * M_PI);
            (turn > 0.0 ? forward : backward) += std::fabs(turn);
        }
        EXPECT_LT(std::min(forward, backward), 0.25 * M_PI);
    }
}

TEST(EdgeFillThroughTheEngine, AFillUnderlayAtAnAngleCrossesTheStripAtThatAngle)
{
    // The strip runs along the arch: an underlay at 0 degrees follows the band, at 90 degrees it crosses it.
    const std::vector<Polygon> arch{Arch()};
    const std::vector<Line> lines{Across(0.3), Across(M_PI - 0.3)};
    const auto underlayAt = [](double degrees) {
        return [degrees](CSGStitchParams& p) {
            p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
            p.PrimaryUnderlay.Angle = degrees;
            p.PrimaryUnderlay.BorderMargin = 6.0;
            p.MainFill.LineOptionC = 1;
        };
    };
    const std::vector<CPoint2D> along = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill, underlayAt(0.0));
    const std::vector<CPoint2D> across = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill, underlayAt(90.0));
    const std::vector<CPoint2D> slanted = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill, underlayAt(45.0));
    fixtures::Render("edge-fill-underlay-across", arch, across);
    fixtures::Render("edge-fill-underlay-slanted", arch, slanted);
    for (const std::vector<CPoint2D>* stitches : {&along, &across, &slanted}) {
        ASSERT_GT(stitches->size(), 50u);
        for (const CPoint2D& p : *stitches)
            EXPECT_LE(fixtures::Inside(arch, p) ? 0.0 : fixtures::DistanceToOutline(arch, p), 1.0) << p.x << " " << p.y;
    }
    // The travel along the strip's long sides between rows counts as well, so no share is whole.
    EXPECT_LT(MeanCrossing(along, 10.0), 0.25);
    EXPECT_GT(MeanCrossing(across, 10.0), 0.7);
    EXPECT_GT(MeanCrossing(slanted, 10.0), 0.35);
    EXPECT_LT(MeanCrossing(slanted, 10.0), 0.7);
}

TEST(EdgeFillThroughTheEngine, AFillUnderlayAcrossTheStripIsHeldInByItsMarginOnce)
{
    // The band runs from radius 120 to 200. Rows across it, on the strip held in by the margin of 6, end 6 from
    // either edge; their ends are not pulled in by the margin again.
    const std::vector<Polygon> arch{Arch()};
    const std::vector<Line> lines{Across(0.3), Across(M_PI - 0.3)};
    const auto across = [](CSGStitchParams& p) {
        p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
        p.PrimaryUnderlay.Angle = 90.0;
        p.PrimaryUnderlay.BorderMargin = 6.0;
        p.MainFill.LineOptionC = 1;
    };
    const std::vector<CPoint2D> stitches = FillWithLines(arch, lines, 4.0, CSGFillParams::kEdgeFill, across);
    fixtures::Render("edge-fill-underlay-held-in-once", arch, stitches);
    ASSERT_GT(stitches.size(), 50u);
    double inner = 1e300;
    double outer = 0.0;
    for (const CPoint2D& p : stitches) {
        inner = std::min(inner, std::hypot(p.x, p.y));
        outer = std::max(outer, std::hypot(p.x, p.y));
    }
    EXPECT_NEAR(inner, 126.0, 1.0);
    EXPECT_NEAR(outer, 194.0, 1.0);
}

// Under rows that follow the strips round the arch, a fill underlay at an angle of its own keeps that angle,
// turned from the lines' level angle (the first line's) as under a fill with one line.
TEST(MultiDirectionFill, AFillUnderlayAtAnAngleKeepsItsAngleUnderTheStrips)
{
    const std::vector<Polygon> arch{Arch()};
    const std::vector<Line> lines{Across(0.3), Across(M_PI - 0.3)};
    const auto underlayOnly = [](CSGStitchParams& p) {
        p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
        p.PrimaryUnderlay.Angle = 90.0;
        p.MainFill.LineOptionC = 1;
    };
    const std::vector<CPoint2D> stitches = FillWithLines(arch, lines, 4.0, CSGFillParams::kFill, underlayOnly);
    fixtures::Render("multi-direction-underlay-own-angle", arch, stitches);
    ASSERT_GT(stitches.size(), 50u);
    const double expected = 0.3 + M_PI / 2;
    int rows = 0;
    int atAngle = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D d = stitches[i] - stitches[i - 1];
        if (std::hypot(d.x, d.y) < 20.0)
            continue;
        ++rows;
        const double off = std::fmod(std::fabs(std::atan2(d.y, d.x) - expected), M_PI);
        atAngle += std::min(off, M_PI - off) < 0.1 ? 1 : 0;
    }
    ASSERT_GT(rows, 20);
    EXPECT_GT(atAngle, rows * 3 / 4);
    for (const CPoint2D& p : stitches)
        EXPECT_LE(fixtures::Inside(arch, p) ? 0.0 : fixtures::DistanceToOutline(arch, p), 1.0) << p.x << " " << p.y;
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

struct ColumnRead {
    std::vector<std::pair<int, int>> sides; ///< points on the first and second side, per column
    int rungs = 0;
};

ColumnRead ConvertToColumns(const std::vector<Polygon>& outlines, const std::vector<Line>& directions)
{
    CDirectionLines lines;
    for (const Line& line : directions) {
        lines.BeginDirectionLine(0);
        for (const CPoint2D& p : line)
            lines.AddPoint(p.x, p.y);
        lines.EndDirectionLine();
    }
    CSGFillInformation request;
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    for (const Polygon& outline : outlines)
        fixtures::AddOutline(polygon, outline);
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    int counter = 1;
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, &counter));
    std::unique_ptr<CPolygonIterator> columns(fill->ConvertToColumn(&effects));
    effects.PopTransformation();
    ColumnRead read;
    if (!columns)
        return read;
    for (int object = 0; object < columns->GetNumObjects(); ++object)
        read.sides.emplace_back(columns->GetNumOutlinePoints(object, 0), columns->GetNumOutlinePoints(object, 1));
    read.rungs = columns->GetNumDirections();
    return read;
}

TEST(ColumnForm, RegionsThatFollowOneToOneMakeOneColumnWithTheirChordsAsRungs)
{
    const std::vector<Polygon> band{{{0, 0}, {600, 0}, {600, 150}, {0, 150}}};
    const ColumnRead read = ConvertToColumns(band, {{{60, -20}, {60, 170}}, {{440, -20}, {630, 170}}});
    ASSERT_EQ(read.sides.size(), 1u);
    EXPECT_GE(read.sides[0].first, 2);
    EXPECT_GE(read.sides[0].second, 2);
    EXPECT_EQ(read.rungs, 2);
}

TEST(ColumnForm, AnOutlineWithoutLinesIsCutAtItsLowestAndHighestRows)
{
    // Rows run along x, so the ring is cut at its lowest and highest corner into two sides running the same way.
    const std::vector<Polygon> diamond{{{0, 0}, {50, -40}, {100, 0}, {50, 60}}};
    const ColumnRead read = ConvertToColumns(diamond, {{{0, 0}, {100, 0}}});
    ASSERT_EQ(read.sides.size(), 1u);
    EXPECT_GE(read.sides[0].first, 3);
    EXPECT_GE(read.sides[0].second, 3);
    EXPECT_EQ(read.rungs, 0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

const std::vector<Polygon> kBandWithHole{{{0, 0}, {600, 0}, {600, 150}, {0, 150}}, Circle({280, 75}, 40, 48, true)};
const std::vector<Line> kLineThroughHole{{{60, -20}, {60, 170}}, {{270, -20}, {290, 170}}, {{440, -20}, {630, 170}}};

TEST(MultiDirectionFill, AHoleCrossedByADirectionLineStaysEmptyOnBothSides)
{
    // The line meets the hole, and the region beyond it is split at the hole's far side: the piece bounded by that
    // split pair must be traced once, as a strip, so that no rows are laid over either half of the hole.
    const std::vector<CPoint2D> stitches = FillWithLines(kBandWithHole, kLineThroughHole);
    fixtures::Render(
        "multi-direction-hole-crossed", kBandWithHole, FillWithLines(kBandWithHole, kLineThroughHole, 10.0));
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_EQ(StitchesWithin(stitches, {280, 75}, 40.0 / 2.0), 0);
    EXPECT_LE(fixtures::WidestGap(kBandWithHole, stitches, 0.5), 4.0 + 0.5);
}

// Beside the hole the strip-space graph falls into components joined by bridges. After one bridge the route runs
// over split edges along the hole, a travel through a region too low for a row and a chain without rows, none of
// which sews; the needle must follow those split edges to the next bridge, not jump straight across the hole.
TEST(MultiDirectionFill, NoStitchOfAFillCrossedThroughAHoleCutsAcrossItsEdge)
{
    const std::vector<CPoint2D> stitches = FillWithLines(kBandWithHole, kLineThroughHole);
    EXPECT_EQ(StitchesWithin(stitches, {280, 75}, 40.0 - 2.0), 0);
}

// The T's junction is bounded by three chords, and every straight line through an inner corner meets one of them,
// so it cannot be split. A seam parallel to the stem's line cuts the stem off at the inner corners instead: the bar
// is sewn as one strip from arm to arm with its rows along the arms' lines, the stem with its rows along its own
// line, and the two are joined where they meet.
TEST(MultiDirectionFill, EveryArmOfATCutAcrossEachArmIsFilled)
{
    const std::vector<Polygon> tee{
        {{100, 0}, {200, 0}, {200, 200}, {300, 200}, {300, 300}, {0, 300}, {0, 200}, {100, 200}}};
    struct Case {
        const char* name;
        std::vector<Line> lines;
    };
    // Drawn square to the arms, and drawn by hand a few degrees off.
    for (const Case& c :
        {Case{"multi-direction-tee", {{{40, 180}, {40, 320}}, {{260, 180}, {260, 320}}, {{80, 60}, {220, 60}}}},
            Case{"multi-direction-tee-slanted",
                {{{34, 180}, {46, 320}}, {{266, 180}, {252, 320}}, {{80, 52}, {220, 66}}}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<CPoint2D> stitches = FillWithLines(tee, c.lines);
        fixtures::Render(c.name, tee, FillWithLines(tee, c.lines, 10.0));
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::WidestGap(tee, stitches, 0.5), 4.0 + 0.5);
        for (const CPoint2D& s : stitches)
            EXPECT_LE(fixtures::DistanceToOutline(tee, s) * (fixtures::Inside(tee, s) ? 0.0 : 1.0), 1.0)
                << s.x << " " << s.y;
        // One run from the entry point to the exit point, in stitches no longer than the longest allowed.
        EXPECT_LE(stitches.front().Distance(tee.front().front()), 5.0);
        EXPECT_LE(stitches.back().Distance(tee.front()[2]), 5.0);
        for (std::size_t i = 1; i < stitches.size(); ++i)
            EXPECT_LE(stitches[i].Distance(stitches[i - 1]), kMaxStitch + 1e-6);
        // The rows run along the arms' lines, upright at both ends of the bar.
        EXPECT_NEAR(MeanStitchAngle(stitches, 0, 30, 20.0), M_PI / 2, 0.2);
        EXPECT_NEAR(MeanStitchAngle(stitches, 270, 300, 20.0), M_PI / 2, 0.2);
    }
}

// Rows that fan out between two lines turn inside their strip, so the strip numbers its rows through row blocks.
// Beside a hole the route takes some of the strip's pieces downward; their rows must be the same ones as upward.
TEST(MultiDirectionFill, AHoleInAStripWhoseRowsFanOutLeavesNoGapBesideIt)
{
    const Polygon hole = Circle({150, 250}, 20, 36, true);
    const std::vector<Line> slanted{{{34, 180}, {46, 320}}, {{266, 180}, {252, 320}}};
    struct Case {
        const char* name;
        std::vector<Polygon> outlines;
        std::vector<Line> lines;
    };
    for (const Case& c :
        {Case{"multi-direction-bar-hole", {{{0, 200}, {300, 200}, {300, 300}, {0, 300}}, hole}, slanted},
            Case{"multi-direction-tee-bar-hole",
                {{{100, 0}, {200, 0}, {200, 200}, {300, 200}, {300, 300}, {0, 300}, {0, 200}, {100, 200}}, hole},
                {slanted[0], slanted[1], {{80, 52}, {220, 66}}}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<CPoint2D> stitches = FillWithLines(c.outlines, c.lines);
        fixtures::Render(c.name, c.outlines, FillWithLines(c.outlines, c.lines, 10.0));
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_EQ(StitchesWithin(stitches, {150, 250}, 20.0 - 2.0), 0);
        EXPECT_LE(fixtures::WidestGap(c.outlines, stitches, 0.5), 4.0 + 0.5);
        for (const CPoint2D& s : stitches)
            EXPECT_LE(fixtures::Inside(c.outlines, s) ? 0.0 : fixtures::DistanceToOutline(c.outlines, s), 1.0);
    }
}

// Where two strips meet along a line, the rows run on from one into the other one row spacing apart: no row is
// lost or bent at the line.
TEST(MultiDirectionFill, RowsStayOneSpacingApartWhereStripsMeetAlongALine)
{
    struct Case {
        const char* name;
        std::vector<Polygon> outlines;
        std::vector<Line> lines;
    };
    const Polygon tee{{100, 0}, {200, 0}, {200, 200}, {300, 200}, {300, 300}, {0, 300}, {0, 200}, {100, 200}};
    const Polygon plus{{100, 0}, {200, 0}, {200, 100}, {300, 100}, {300, 200}, {200, 200}, {200, 300}, {100, 300},
        {100, 200}, {0, 200}, {0, 100}, {100, 100}};
    for (const Case& c : {Case{"multi-direction-bar", {{{0, 200}, {300, 200}, {300, 300}, {0, 300}}},
                              {{{40, 180}, {40, 320}}, {{260, 180}, {260, 320}}}},
             Case{"multi-direction-tee-even", {tee},
                 {{{34, 180}, {46, 320}}, {{266, 180}, {252, 320}}, {{80, 52}, {220, 66}}}},
             Case{"multi-direction-plus", {plus},
                 {{{40, 80}, {40, 220}}, {{260, 80}, {260, 220}}, {{80, 40}, {220, 40}}, {{80, 260}, {220, 260}}}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<CPoint2D> stitches = FillWithLines(c.outlines, c.lines);
        fixtures::Render(c.name, c.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::WidestGap(c.outlines, stitches, 0.5), 2.0 + 0.5);
    }
}

// A hole where the stem meets the bar: a seam through it would leave the hole written through one side's strips
// only. The seam goes below the hole, so the bar's strip reaches down round it.
TEST(MultiDirectionFill, AHoleWhereTheArmsMeetKeepsTheSeamOutOfIt)
{
    const CPoint2D centre(150, 200);
    const std::vector<Polygon> tee{
        {{100, 0}, {200, 0}, {200, 200}, {300, 200}, {300, 300}, {0, 300}, {0, 200}, {100, 200}},
        Circle(centre, 20, 36, true)};
    const std::vector<Line> lines{{{40, 180}, {40, 320}}, {{260, 180}, {260, 320}}, {{80, 60}, {220, 60}}};
    const std::vector<CPoint2D> stitches = FillWithLines(tee, lines);
    fixtures::Render("multi-direction-tee-hole", tee, FillWithLines(tee, lines, 10.0));
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_EQ(StitchesWithin(stitches, centre, 20.0 - 2.0), 0);
    for (const CPoint2D& s : stitches)
        EXPECT_LE(fixtures::Inside(tee, s) ? 0.0 : fixtures::DistanceToOutline(tee, s), 1.0) << s.x << " " << s.y;
    EXPECT_NEAR(MeanStitchAngle(stitches, 0, 30, 20.0), M_PI / 2, 0.2) << "the arms beyond the lines are sewn";
    EXPECT_NEAR(MeanStitchAngle(stitches, 270, 300, 20.0), M_PI / 2, 0.2);
}

// A Y whose arms meet at an angle, each cut by a line across it: no row direction through an inner corner splits
// the junction, and cutting off one arm would leave the other two as one strip bent round the notch between them.
// A seam through the notch leaves each line in a part of its own: the stem and both arms are sewn, each with rows
// along its own line, and no row crosses the notch.
TEST(MultiDirectionFill, EveryArmOfAYCutAcrossEachArmIsFilled)
{
    const std::vector<Polygon> y{
        {{-30, 0}, {30, 0}, {30, 200}, {160, 330}, {120, 370}, {0, 250}, {-120, 370}, {-160, 330}, {-30, 200}}};
    const std::vector<Line> lines{{{-50, 100}, {50, 100}}, {{70, 340}, {130, 280}}, {{-70, 340}, {-130, 280}}};
    const std::vector<CPoint2D> stitches = FillWithLines(y, lines);
    fixtures::Render("multi-direction-y", y, FillWithLines(y, lines, 10.0));
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_LE(fixtures::WidestGap(y, stitches, 0.5), 4.0 + 0.5);
    for (const CPoint2D& s : stitches)
        EXPECT_LE(fixtures::Inside(y, s) ? 0.0 : fixtures::DistanceToOutline(y, s), 1.0) << s.x << " " << s.y;
    EXPECT_LE(stitches.front().Distance(y.front().front()), 5.0);
    EXPECT_LE(stitches.back().Distance(y.front()[2]), 5.0);
    for (std::size_t i = 1; i < stitches.size(); ++i)
        EXPECT_LE(stitches[i].Distance(stitches[i - 1]), kMaxStitch + 1e-6);
    // Across the stem the rows run level; across each arm's end they run square to the arm.
    EXPECT_NEAR(MeanStitchAngle(stitches, -25, 25, 20.0), 0.0, 0.2);
    EXPECT_NEAR(MeanStitchAngle(stitches, 110, 160, 20.0), M_PI / 4, 0.2);
    EXPECT_NEAR(MeanStitchAngle(stitches, -160, -110, 20.0), M_PI / 4, 0.2);
}

// The same Y with its arms' lines drawn steep across them: the seam through the notch keeps every stitch inside,
// and the arms are covered up to the seam.
TEST(MultiDirectionFill, AYWithSteepLinesIsSeamedThroughItsNotchAndStaysInside)
{
    const std::vector<Polygon> y{
        {{-30, 0}, {30, 0}, {30, 200}, {160, 330}, {120, 370}, {0, 250}, {-120, 370}, {-160, 330}, {-30, 200}}};
    const std::vector<Line> lines{{{-50, 100}, {50, 100}}, {{115, 255}, {75, 395}}, {{-115, 255}, {-75, 395}}};
    const std::vector<CPoint2D> stitches = FillWithLines(y, lines, 10.0);
    fixtures::Render("multi-direction-y-steep", y, stitches);
    ASSERT_GT(stitches.size(), 20u);
    EXPECT_LE(fixtures::WidestGap(y, stitches, 0.5), 10.0 + 0.5);
    for (const CPoint2D& s : stitches)
        EXPECT_LE(fixtures::Inside(y, s) ? 0.0 : fixtures::DistanceToOutline(y, s), 1.0) << s.x << " " << s.y;
}

// A Y whose arms turn outwards beyond the lines across them, level to the left and to the right. Its pieces are
// traced from one arm's end, so the two arms come together at the junction from their ends, and are laid side by
// side in strip space, where each arm's end bends over the other. Neither arm starts from a piece before it, yet
// one of them is laid apart: every row keeps to its own arm instead of running across the gap between them.
TEST(MultiDirectionFill, AYWhoseArmsAreReachedFromTheirEndsKeepsEachRowInItsArm)
{
    const std::vector<Polygon> y{{{-30, 0}, {30, 0}, {30, 150}, {30, 200}, {130, 300}, {330, 300}, {330, 340},
        {90, 340}, {0, 250}, {-90, 340}, {-330, 340}, {-330, 300}, {-130, 300}, {-30, 200}, {-30, 150}}};
    const std::vector<Line> lines{{{-50, 150}, {50, 150}}, {{140, 290}, {80, 350}}, {{-80, 350}, {-140, 290}}};
    const std::vector<CPoint2D> stitches = FillWithLines(y, lines);
    fixtures::Render("multi-direction-y-level-arms", y, FillWithLines(y, lines, 10.0));
    ASSERT_GT(stitches.size(), 100u);
    const fixtures::Straying straying = fixtures::MeasureStraying(y, stitches);
    EXPECT_LE(straying.farthest, 1.0);
    EXPECT_LE(straying.thread, 5.0);
    EXPECT_LE(fixtures::WidestGap(y, stitches, 0.5), 4.0 + 0.5);
}

TEST(MultiDirectionFill, ARingCutOnceHasRowsAcrossItsBandAllRound)
{
    // One line across the band, in multi-direction mode (one line alone only sets the stitch angle): the ring is
    // one strip closed on itself, and its rows run across the band everywhere (upright at the top).
    const std::vector<Polygon> ring{Circle({0, 0}, 200, 72, false), Circle({0, 0}, 120, 60, true)};
    const std::vector<Line> lines{{{100, 0}, {220, 0}}};
    const std::vector<CPoint2D> stitches
        = FillWithLines(ring, lines, 4.0, CSGFillParams::kFill, nullptr, nullptr, true);
    fixtures::Render(
        "multi-direction-ring", ring, FillWithLines(ring, lines, 10.0, CSGFillParams::kFill, nullptr, nullptr, true));
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_NEAR(MeanStitchAngle(stitches, -30, 30, 20.0), M_PI / 2, 0.3);
    EXPECT_LE(fixtures::WidestGap(ring, stitches, 0.5), 4.0 + 0.5);
}

// A strip between a line across the base and one along the tooth bends round the tooth's inner corner; its rows
// run between the two sides as a column and keep to the base and the tooth instead of cutting across the notch,
// and its part in the tooth stays covered.
TEST(MultiDirectionFill, AStripRoundAnInnerCornerKeepsItsRowsOutOfTheNotch)
{
    const std::vector<Polygon> shape{{{150, 0}, {210, 0}, {210, 300}, {180, 300}, {180, 60}, {150, 60}}};
    const std::vector<Line> lines{{{156.15, 0}, {180, 63.85}}, {{188.6, 0}, {180.44, 300}}};
    const std::vector<CPoint2D> stitches = FillWithLines(shape, lines);
    fixtures::Render("multi-direction-inner-corner", shape, stitches);
    ASSERT_GT(stitches.size(), 100u);
    double farthest = 0.0;
    for (std::size_t i = 1; i < stitches.size(); ++i)
        farthest = std::max(farthest, fixtures::FarthestOutsideBetween(shape, stitches[i - 1], stitches[i]));
    EXPECT_LE(farthest, 1.0);
    // The strip's part in the tooth, between the tooth's inner edge and the line along it.
    const std::vector<Polygon> sliver{{{180, 60}, {186.97, 60}, {180.44, 300}, {180, 300}}};
    EXPECT_LE(fixtures::WidestGap(sliver, stitches, 0.5), 4.0 + 0.5);
}

// Between a line across a tooth's foot and one up the next tooth, a strip takes in the whole of that tooth. Its
// rows fan from the base up the tooth; they keep out of the narrow notch beside it, and the base under the notch,
// which the strip takes in as well, stays covered.
TEST(MultiDirectionFill, RowsFanningUpAToothFromTheBaseKeepOutOfTheNotchBesideIt)
{
    const std::vector<Polygon> comb{{{0, 0}, {16, 0}, {16, 200}, {10, 200}, {10, 20}, {6, 20}, {6, 200}, {0, 200}}};
    const std::vector<Line> lines{
        {{0, 10.81}, {10, 20}}, {{0, 22.64}, {6, 27.5}}, {{0, 58.11}, {6, 62}}, {{16, 50.88}, {14.22, 0}}};
    const std::vector<CPoint2D> stitches = FillWithLines(comb, lines);
    fixtures::Render("multi-direction-fan-beside-notch", comb, stitches);
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_LE(fixtures::FarthestOutside(comb, stitches), 1.0);
    EXPECT_LE(fixtures::WidestGap(comb, stitches, 0.5), 4.0 + 0.5);
}

/// A star of `spikes` points between two radii, centred on the origin.
Polygon Star(int spikes, double outer, double inner)
{
    Polygon star;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double angle = M_PI * i / spikes;
        const double radius = i % 2 == 0 ? outer : inner;
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return star;
}

// Along the lines that automatic direction derives for a star, the strips reach a little past the outline at the
// tips of its narrow notches, and rows laid straight across them put thread beyond the shape. Those stitches are
// taken round the notch's tip, so the rows keep within the star.
TEST(MultiDirectionFill, RowsAlongDerivedLinesOfAStarKeepOutOfItsNotches)
{
    struct Case {
        int spikes;
        double threadOutside; ///< 5.97 and 1.97 units before the rows went round the notches
    };
    for (const Case& c : {Case{5, 2.5}, Case{12, 1.0}}) {
        SCOPED_TRACE(c.spikes);
        const std::vector<Polygon> star{Star(c.spikes, 200.0, 60.0)};
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        const auto fill = fixtures::FillAlongLines(star, fixtures::DeriveDirectionLines(star), request);
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
        fixtures::Render("multi-direction-star-" + std::to_string(c.spikes), star, stitches);
        ASSERT_GT(stitches.size(), 100u);
        const fixtures::Straying straying = fixtures::MeasureStraying(star, stitches);
        EXPECT_LE(straying.farthest, 1.0);
        EXPECT_LE(straying.thread, c.threadOutside);
    }
}

// Where the lines turn sharply, the strips of two neighbouring regions leave a notch between them in strip space,
// where the shape has nothing, and the way from one row to the next may cut across it. A point there is mapped
// from the nearest place on the nearer strip: carried by the mapping of the strip it left, past that strip's
// rungs, it would put the needle outside the shape.
TEST(MultiDirectionFill, WaysAcrossTheNotchBetweenTwoStripsKeepToTheShape)
{
    // Both reached 0.50 outside before.
    for (const std::string name : {"near-coincident", "islands-25"}) {
        SCOPED_TRACE(name);
        const fixtures::Shape shape = fixtures::StressShape(name);
        ASSERT_FALSE(shape.outlines.empty());
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        const auto fill
            = fixtures::FillAlongLines(shape.outlines, fixtures::DeriveDirectionLines(shape.outlines), request);
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
        fixtures::Render("multi-direction-notch-" + name, shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 0.1);
    }
}

/// The stitches of a decorative fill along the lines automatic direction derives for the outlines, with a zigzag
/// motif 40 long and 15 high or without one, entered at the outer outline's first point and left at its middle one.
std::vector<CPoint2D> DecorativeAlongDerivedLines(const std::vector<Polygon>& outlines, bool motif)
{
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    CSGFillParams& main = request.GetStitchParams()->MainFill;
    main.StitchType = CSGFillParams::kDecorative;
    main.StLength = 40.0;
    main.Density = 20.0;
    if (motif) {
        request.BeginAddDecorative(std::numbers::pi / 4.0);
        for (int i = 0; i <= 4; ++i)
            request.AddStitch(10.0 * i, i % 2 ? 15.0 : 0.0, 0);
    }
    const Polygon& outer = outlines.front();
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    return fixtures::StitchPoints(
        *fixtures::FillAlongLines(outlines, fixtures::DeriveDirectionLines(outlines), request));
}

// A point on the outline between two strips, as a decorative row's travel along the band's edge meets it, lies in
// the strip next to the one its outline point came from. It is mapped by the strip that holds it: carried by the
// other strip's mapping past that strip's rungs, it put the needle 49.6 units under a comb's base and 127 units
// beside the fine comb's teeth. Along a tooth's strip the tooth's sides run nearly with the rows, so the travel
// along them goes through their corners: cutting the corner at a tooth's base took it 1.99 outside.
TEST(MultiDirectionFill, AMotifAlongDerivedLinesOfACombKeepsToTheShape)
{
    struct Case {
        const char* name;
        double outside;
    };
    for (const Case& c : {Case{"comb-7", 1.0}, Case{"comb-fine-40", 1.0}}) {
        SCOPED_TRACE(c.name);
        const fixtures::Shape shape = fixtures::StressShape(c.name);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = DecorativeAlongDerivedLines(shape.outlines, true);
        fixtures::Render(std::string("multi-direction-motif-") + c.name, shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), c.outside);
    }
}

// Where pieces of the shape meet at a notch, the side of one piece can run over the notch: along the lines of a
// star, one side ran from a spike's edge across the notch beside it, 1.29 outside. The travel along such a side
// goes round the notch, as a row's stitches do; along a wave's lines it left 145 units of thread outside. On the
// star, a turn past the tip of one notch still lies up to 0.74 outside, with 2.4 units of thread.
TEST(MultiDirectionFill, TravelAlongASideOverANotchGoesRoundIt)
{
    struct Case {
        const char* name;
        bool motif;
        double outside;
        double thread;
    };
    for (const Case& c :
        {Case{"star-30", false, 1.0, 3.0}, Case{"star-30", true, 1.0, 5.0}, Case{"wavy-10000", false, 1.0, 10.0}}) {
        SCOPED_TRACE(std::string(c.name) + (c.motif ? " motif" : " decorative"));
        const fixtures::Shape shape = fixtures::StressShape(c.name);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = DecorativeAlongDerivedLines(shape.outlines, c.motif);
        fixtures::Render(
            std::string("multi-direction-side-") + c.name + (c.motif ? "-motif" : ""), shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 1000u);
        const fixtures::Straying straying = fixtures::MeasureStraying(shape.outlines, stitches);
        EXPECT_LE(straying.farthest, c.outside);
        EXPECT_LE(straying.thread, c.thread);
    }
}

// Along a star's lines, the pieces round the star's middle are cut by splits whose lines meet at the splits'
// middle points. A split through a point that an earlier split made ran back along that split and slipped out over
// the next notch; a chord ending at a split's middle point was taken as that split's continuation, and the folded
// chain made a strip whose rows all fanned out from one corner, leaving the strip beside it unsewn. Every piece is
// now laid once and whole: the walks and the motif stay inside, and no part of the star is left without stitches.
TEST(MultiDirectionFill, SplitsRoundAStarsMiddleLayEveryPieceOnceAndInside)
{
    struct Case {
        const char* name;
        int underlay;
        bool motif;
    };
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const Polygon& outer = star.outlines.front();
    for (const Case& c :
        {Case{"plain", CSGUnderlayParams::kNone, false}, Case{"centre walk", CSGUnderlayParams::kCenterWalk, false},
            Case{"edge walk", CSGUnderlayParams::kEdgeWalk, false}, Case{"motif", CSGUnderlayParams::kNone, true}}) {
        SCOPED_TRACE(c.name);
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        request.GetStitchParams()->PrimaryUnderlay.Type = c.underlay;
        if (c.motif) {
            CSGFillParams& main = request.GetStitchParams()->MainFill;
            main.StitchType = CSGFillParams::kDecorative;
            main.StLength = 40.0;
            main.Density = 20.0;
            request.BeginAddDecorative(std::numbers::pi / 4.0);
            for (int i = 0; i <= 4; ++i)
                request.AddStitch(10.0 * i, i % 2 ? 15.0 : 0.0, 0);
        }
        request.SetEntryPoint(outer.front().x, outer.front().y);
        request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
        const auto fill
            = fixtures::FillAlongLines(star.outlines, fixtures::DeriveDirectionLines(star.outlines), request);
        ASSERT_TRUE(fill);
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::MeasureStraying(star.outlines, stitches).farthest, 1.0);
        if (c.underlay == CSGUnderlayParams::kNone && !c.motif) {
            fixtures::Render("multi-direction-star-middle", star.outlines, stitches);
            EXPECT_LE(fixtures::WidestGap(star.outlines, stitches, 0.5), 4.0 + 0.5);
            // Laid once: the pieces that were sewn twice doubled the count.
            EXPECT_LT(stitches.size(), 5000u);
        }
    }
}

// The ends of a pair line that lie on the boundary on either side of a chord's end are no pair that one piece of
// the fill can use, so they leave its stitches as they are. Taken as a pair, they led the fill 1.19 outside.
TEST(MultiDirectionFill, APairOfPointsOnEitherSideOfAChordLeavesTheFillAsItWas)
{
    const std::vector<Polygon> needle = {{{0, 0}, {500, 0.8}, {0, 1.6}}};
    auto fill = [&](bool withPairs) {
        CDirectionLines lines;
        auto add = [&lines](int kind, const Line& line) {
            lines.BeginDirectionLine(kind);
            for (const CPoint2D& p : line)
                lines.AddPoint(p.x, p.y);
            lines.EndDirectionLine();
        };
        add(0, {{166.67, -10}, {238.1, 11.6}});
        add(0, {{333.33, -10}, {277.78, 11.6}});
        if (withPairs) {
            add(1, {{250.3, 0.4}, {250, 0.9}});
            add(1, {{250.3, 1.2}, {0, 0.5}});
        }
        lines.SetMultiDirectionType();
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        request.SetEntryPoint(0, 0);
        request.SetExitPoint(0, 1.6);
        CSGFillEffects effects;
        effects.PushTransformation(&lines);
        int counter = 1;
        const std::vector<CPoint2D> stitches
            = fixtures::StitchPoints(*fixtures::FillObjects({needle}, effects, request, &counter));
        effects.PopTransformation();
        return stitches;
    };
    const std::vector<CPoint2D> plain = fill(false);
    const std::vector<CPoint2D> paired = fill(true);
    ASSERT_GT(plain.size(), 100u);
    EXPECT_TRUE(paired == plain) << paired.size() << " stitches, " << plain.size() << " without the pair lines";
    EXPECT_LE(fixtures::MeasureStraying(needle, paired).farthest, 0.1);
}

// Rungs fanning from one far corner across a wavy outline cross the troughs of its waves; the stretch that a rung
// cuts off the shape there is left out of the rows, and so must be the sliver of the trough that dips past the rung
// between it and the one before.
TEST(MultiDirectionFill, RowsKeepOutOfAWaveTroughThatDipsBetweenTwoRungs)
{
    const fixtures::Shape shape = fixtures::StressShape("wavy-10000");
    const auto& outer = shape.outlines.front();
    struct Case {
        const char* name;
        bool motif;
        double bound;
    };
    for (const Case& c : {Case{"plain", false, 0.5}, Case{"decorative with a motif", true, 1.0}}) {
        SCOPED_TRACE(c.name);
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = 70.0;
        if (c.motif) {
            request.GetStitchParams()->MainFill.StitchType = CSGFillParams::kDecorative;
            request.GetStitchParams()->MainFill.StLength = 40.0;
            request.GetStitchParams()->MainFill.Density = 20.0;
            request.BeginAddDecorative(std::numbers::pi / 4.0);
            for (int i = 0; i <= 4; ++i)
                request.AddStitch(10.0 * i, i % 2 ? 15.0 : 0.0, 0);
        }
        request.SetEntryPoint(outer.front().x, outer.front().y);
        request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
        const auto fill
            = fixtures::FillAlongLines(shape.outlines, fixtures::DeriveDirectionLines(shape.outlines), request);
        ASSERT_TRUE(fill);
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, c.bound);
    }
}

// Along a wave's derived lines, the edge walk travels back along a strip whose rows, straight in the strip, map onto
// a curve across one of the wave's deep troughs: stepped along that curve, the travel lay up to 13.85 outside.
TEST(MultiDirectionFill, AnEdgeWalkAlongTheLinesOfAWaveTravelsRoundItsTroughs)
{
    const fixtures::Shape shape = fixtures::StressShape("wavy-10000");
    ASSERT_FALSE(shape.outlines.empty());
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
    const Polygon& outer = shape.outlines.front();
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    const auto fill = fixtures::FillAlongLines(shape.outlines, fixtures::DeriveDirectionLines(shape.outlines), request);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    fixtures::Render("multi-direction-edge-walk-wavy", shape.outlines, stitches);
    ASSERT_GT(stitches.size(), 1000u);
    EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
}

} // namespace
} // namespace corvantia
