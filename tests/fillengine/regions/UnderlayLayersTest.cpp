#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace corvantia {
namespace {

using fixtures::Polygon;

constexpr double kMaxStitch = 70.0;

Polygon Rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct LayerRun {
    std::vector<CPoint2D> stitches;
    double medianWidth = 0.0;
};

/// Fills the objects (one outline each) through the public entry points, rows horizontal, from the first
/// object's first corner to its third, after `setUp` changed the request's parameters.
LayerRun RunObjects(const std::vector<Polygon>& objects, const std::function<void(CSGStitchParams&)>& setUp,
    CSGCustDensParams* customDensity = nullptr)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    setUp(*request.GetStitchParams());
    request.SetEntryPoint(objects.front()[0].x, objects.front()[0].y);
    request.SetExitPoint(objects.front()[2].x, objects.front()[2].y);
    CSGFillEffects effects;
    if (customDensity)
        effects.SetCustDensityParams(customDensity);
    effects.PushTransformation(&lines);
    CPolygonObject polygon(1, 1.0);
    for (const Polygon& object : objects) {
        polygon.BeginObject(0, 1);
        fixtures::AddOutline(polygon, object);
        polygon.EndObject();
    }
    int counter = 1;
    std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, nullptr, effects, request, &counter);
    effects.PopTransformation();
    LayerRun run;
    run.medianWidth = request.GetFillParams()->MedianWidth;
    fixtures::RecordStitches(*fill);
    for (int i = 0; i < fill->NumberOfStitches(); ++i) {
        CPoint2D p;
        int flag = 0;
        fill->GetStitch(i, p.x, p.y, flag);
        run.stitches.push_back(p);
    }
    return run;
}

TEST(FillUnderlayBorders, TheUnderlayOptionDecidesWhetherAFillUnderlayTracesItsBorders)
{
    // A fill underlay tours its held-in outline after its rows when its option, raised by one for an edge walk
    // sewn with it, is not 0; otherwise it sews its rows alone, as a fill underlay by itself does.
    const std::vector<Polygon> square{Rect(0, 0, 300, 300)};
    struct Case {
        const char* name;
        double angle;
        bool edgeWalk;
        int option;
        bool traced;
    };
    const Case cases[] = {
        {"turned-with-edge-walk", 90.0, true, 0, true},
        {"turned-with-edge-walk-option-minus-1", 90.0, true, -1, false},
        {"level-with-edge-walk", 0.0, true, 0, true},
        {"level-with-edge-walk-option-minus-1", 0.0, true, -1, false},
        {"turned-alone-option-1", 90.0, false, 1, true},
        {"level-alone-option-1", 0.0, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto underlay = [&c](bool edgeWalk, int option) {
            return [&c, edgeWalk, option](CSGStitchParams& p) {
                p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
                p.PrimaryUnderlay.Angle = c.angle;
                p.PrimaryUnderlay.UnderlayOption = option;
                if (edgeWalk)
                    p.SecondaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
                p.MainFill.LineOptionC = 1;
            };
        };
        const std::vector<CPoint2D> rows = RunObjects(square, underlay(false, 0)).stitches;
        const std::vector<CPoint2D> stitches = RunObjects(square, underlay(c.edgeWalk, c.option)).stitches;
        fixtures::Render(std::string("fill-underlay-option-") + c.name, square, stitches);
        ASSERT_GT(rows.size(), 50u);
        if (!c.traced) {
            EXPECT_EQ(stitches, rows);
            continue;
        }
        // The tour round a held-in outline about 1,000 long at the stitch length of 20.
        EXPECT_GE(stitches.size(), rows.size() + 40);
    }
}

TEST(FillUnderlayBorders, AFillUnderlayKeepsItsMarginFromEverySideAtAnyAngle)
{
    // Margin 10: the underlay keeps 10 from the outline on every side, no more and no less, level or turned,
    // alone and with the border tour of an edge walk; over two objects sewn in joined passes too.
    struct Case {
        const char* name;
        std::vector<Polygon> objects;
        double angle;
        bool edgeWalk;
    };
    const std::vector<Case> cases{
        {"level", {Rect(0, 0, 300, 300)}, 0.0, false},
        {"level-with-edge-walk", {Rect(0, 0, 300, 300)}, 0.0, true},
        {"level-two-objects", {Rect(0, 0, 300, 300), Rect(400, 0, 600, 200)}, 0.0, false},
        {"turned", {Rect(0, 0, 300, 300)}, 90.0, false},
        {"turned-with-edge-walk", {Rect(0, 0, 300, 300)}, 90.0, true},
        {"slanted", {Rect(0, 0, 300, 300)}, 30.0, false},
    };
    constexpr double kMargin = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto underlay = [&c](CSGStitchParams& p) {
            p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
            p.PrimaryUnderlay.Angle = c.angle;
            p.PrimaryUnderlay.BorderMargin = kMargin;
            if (c.edgeWalk)
                p.SecondaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
            p.MainFill.LineOptionC = 1;
        };
        const std::vector<CPoint2D> stitches = RunObjects(c.objects, underlay).stitches;
        fixtures::Render(std::string("fill-underlay-margin-") + c.name, c.objects, stitches);
        ASSERT_GT(stitches.size(), 50u);
        for (const Polygon& object : c.objects) {
            double nearest = 1e300;
            CPoint2D low(1e300, 1e300);
            CPoint2D high(-1e300, -1e300);
            for (const CPoint2D& p : stitches) {
                // Stitches on or just off the object's outline count as its own; the jumps between objects lie
                // farther off.
                const bool own = p.x >= object[0].x - 1.0 && p.x <= object[2].x + 1.0 && p.y >= object[0].y - 1.0
                    && p.y <= object[2].y + 1.0;
                if (!own)
                    continue;
                nearest = std::min(nearest, fixtures::DistanceToOutline({object}, p));
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
            EXPECT_GE(nearest, kMargin - 0.5);
            if (c.angle != 0.0 && c.angle != 90.0)
                continue;
            // Held in, not further: the row ends reach to within a few units of the margin, the first and last
            // rows to within a row spacing of it.
            const bool rowsAlongX = c.angle == 0.0;
            const double alongRows = kMargin + 3.0;
            const double acrossRows = kMargin + CSGUnderlayParams().Density + 0.5;
            EXPECT_LE(low.x, object[0].x + (rowsAlongX ? alongRows : acrossRows));
            EXPECT_GE(high.x, object[2].x - (rowsAlongX ? alongRows : acrossRows));
            EXPECT_LE(low.y, object[0].y + (rowsAlongX ? acrossRows : alongRows));
            EXPECT_GE(high.y, object[2].y - (rowsAlongX ? acrossRows : alongRows));
        }
    }
}

TEST(UnderlayLayers, UnderlaysTakeNoRandomEdgeFromTheTopLayer)
{
    // The top layer's random edge moves its row ends; the underlays, sewn alone here, must come out the same
    // with it or without it, for one object and for several.
    const std::vector<std::vector<Polygon>> fills{
        {Rect(0, 0, 300, 200)}, {Rect(0, 0, 300, 200), Rect(400, 0, 600, 200)}};
    for (const int type : {CSGUnderlayParams::kFillUnderlay, CSGUnderlayParams::kZigZag}) {
        for (const std::vector<Polygon>& objects : fills) {
            SCOPED_TRACE(std::to_string(type) + ", objects " + std::to_string(objects.size()));
            const auto underlay = [type](bool randomEdge) {
                return [type, randomEdge](CSGStitchParams& p) {
                    p.PrimaryUnderlay.Type = type;
                    p.MainFill.RandomEdge = randomEdge ? 1 : 0;
                    p.MainFill.RandomEdgeWidth = 40.0;
                    p.MainFill.LineOptionC = 1;
                };
            };
            const std::vector<CPoint2D> plain = RunObjects(objects, underlay(false)).stitches;
            const std::vector<CPoint2D> ragged = RunObjects(objects, underlay(true)).stitches;
            ASSERT_GT(plain.size(), 20u);
            ASSERT_EQ(plain.size(), ragged.size());
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(plain[i], ragged[i]) << i;
        }
    }
}

TEST(UnderlayLayers, WithTheUnderlayOnlySwitchSeveralObjectsSewTheirFirstUnderlaysAlone)
{
    // Two objects with a zigzag and a centre walk: the underlays alone are the first underlays of both objects
    // sewn together; the second underlay rides on the top layer, which the switch leaves out (its rows are 4
    // apart, the zigzag's 20). Objects without a first underlay sew nothing.
    const std::vector<Polygon> objects{Rect(0, 0, 300, 200), Rect(400, 0, 600, 200)};
    const auto underlays = [](int primary, int secondary, bool underlayOnly) {
        return [=](CSGStitchParams& p) {
            p.PrimaryUnderlay.Type = primary;
            p.SecondaryUnderlay.Type = secondary;
            p.MainFill.LineOptionC = underlayOnly ? 1 : 0;
        };
    };
    const auto zigzag = RunObjects(objects, underlays(CSGUnderlayParams::kZigZag, CSGUnderlayParams::kNone, true));
    const auto both = RunObjects(objects, underlays(CSGUnderlayParams::kZigZag, CSGUnderlayParams::kCenterWalk, true));
    const auto all = RunObjects(objects, underlays(CSGUnderlayParams::kZigZag, CSGUnderlayParams::kCenterWalk, false));
    const auto none = RunObjects(objects, underlays(CSGUnderlayParams::kNone, CSGUnderlayParams::kNone, true));
    fixtures::Render("underlay-only-two-objects", objects, both.stitches);
    ASSERT_GT(zigzag.stitches.size(), 20u);
    EXPECT_EQ(both.stitches, zigzag.stitches);
    EXPECT_GT(all.stitches.size(), both.stitches.size() * 3);
    EXPECT_TRUE(none.stitches.empty());
    for (const Polygon& object : objects) {
        const std::vector<Polygon> one{object};
        EXPECT_GT(std::count_if(both.stitches.begin(), both.stitches.end(),
                      [&one](const CPoint2D& p) { return fixtures::Inside(one, p); }),
            10);
    }
    // The last pass measures the width on the first graph it collected: the first object's zigzag, or its top
    // layer.
    EXPECT_GT(both.medianWidth, 0.0);
    EXPECT_GT(all.medianWidth, 100.0);
}

TEST(UnderlayLayers, TheTopLayerStartsWhereTheUnderlayEnded)
{
    // The bordered fill underlay ends on its held-in outline, 10 in from the left side and 10 up; the top layer
    // then starts at its own nearest point there, not back at the entry corner.
    const std::vector<Polygon> square{Rect(0, 0, 300, 300)};
    const auto layers = [](bool underlayOnly) {
        return [=](CSGStitchParams& p) {
            p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
            p.SecondaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
            p.MainFill.LineOptionC = underlayOnly ? 1 : 0;
        };
    };
    const std::vector<CPoint2D> underlay = RunObjects(square, layers(true)).stitches;
    const std::vector<CPoint2D> whole = RunObjects(square, layers(false)).stitches;
    fixtures::Render("underlaid-fill", square, whole);
    ASSERT_GT(underlay.size(), 50u);
    ASSERT_GT(whole.size(), underlay.size() * 2);
    // The top layer's first point may take the place of the underlay's last, which lies close to it.
    const std::size_t kept = underlay.size() - 1;
    ASSERT_TRUE(std::equal(underlay.begin(), underlay.begin() + static_cast<std::ptrdiff_t>(kept), whole.begin()));
    const CPoint2D& end = underlay.back();
    EXPECT_LE(end.Distance(whole[kept + 1]), fixtures::DistanceToOutline(square, end) + 0.5);
}

TEST(FillUnderlayBorders, AFillUnderlayAtAnAngleKeepsItsMarginUnderCustomDensity)
{
    // Custom density squeezes the top layer's rows along a profile from 4 to 25; the underlay across them keeps
    // the margin it has without custom density.
    const std::vector<Polygon> square{Rect(0, 0, 300, 300)};
    CSGCustDensParams density;
    density.CustomDensity = 1;
    density.CustomDensityMin = 4.0;
    density.CustomDensityMax = 25.0;
    const auto underlay = [](CSGStitchParams& p) {
        p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
        p.PrimaryUnderlay.Angle = 90.0;
        p.MainFill.LineOptionC = 1;
    };
    const auto extent = [](const std::vector<CPoint2D>& stitches) {
        std::pair<double, double> lowHigh{1e300, -1e300};
        for (const CPoint2D& p : stitches)
            lowHigh = {std::min(lowHigh.first, p.y), std::max(lowHigh.second, p.y)};
        return lowHigh;
    };
    const std::vector<CPoint2D> plain = RunObjects(square, underlay).stitches;
    const std::vector<CPoint2D> profiled = RunObjects(square, underlay, &density).stitches;
    fixtures::Render("custom-density-turned-underlay", square, profiled);
    ASSERT_GT(profiled.size(), 50u);
    EXPECT_NEAR(extent(profiled).first, extent(plain).first, 1.0);
    EXPECT_NEAR(extent(profiled).second, extent(plain).second, 1.0);
}

/// A circle of 48 points, anticlockwise.
Polygon Circle(CPoint2D centre, double radius)
{
    constexpr int kPoints = 48;
    Polygon ring;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kPoints;
        ring.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return ring;
}

/// The stitches of a fill underlay alone at its own angle over one object, its rows laid at `rowDegrees` and
/// the entry and the exit on the first outline's first point.
std::vector<CPoint2D> FillUnderlayAlone(const std::vector<Polygon>& outlines, double rowDegrees, double ownDegrees)
{
    const double rows = rowDegrees * std::numbers::pi / 180.0;
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0 * std::cos(rows), 100.0 * std::sin(rows));
    lines.EndDirectionLine();
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
    request.GetStitchParams()->PrimaryUnderlay.Angle = ownDegrees;
    request.GetFillParams()->LineOptionC = 1;
    const CPoint2D entry = outlines.front().front();
    request.SetEntryPoint(entry.x, entry.y);
    request.SetExitPoint(entry.x, entry.y);
    int counter = 1;
    const auto fill = fixtures::FillObjects({outlines}, effects, request, &counter);
    effects.PopTransformation();
    return fixtures::StitchPoints(*fill);
}

TEST(FillUnderlayBorders, AFillUnderlayKeepsInsidePartsNarrowerThanTwoMargins)
{
    // The margin of 10 leaves no room in a bar 12 wide between two squares, nor where the two triangles of a
    // bow tie meet. At every angle of its own, the underlay's rows and the travel between its parts keep
    // inside the shape.
    const Polygon dumbbell{{0, 0}, {100, 0}, {100, 100}, {56, 100}, {56, 200}, {100, 200}, {100, 300}, {0, 300},
        {0, 200}, {44, 200}, {44, 100}, {0, 100}};
    const Polygon bowTie{{0, 0}, {300, 300}, {300, 0}, {0, 300}};
    struct Case {
        const char* name;
        Polygon outline;
        double rowDegrees;
    };
    const Case cases[] = {{"bar", dumbbell, 0.0}, {"bow-tie", bowTie, 90.0}};
    for (const Case& c : cases)
        for (const double own : {0.0, 45.0, 90.0, 180.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(own));
            const std::vector<Polygon> shape{c.outline};
            const std::vector<CPoint2D> stitches = FillUnderlayAlone(shape, c.rowDegrees, own);
            fixtures::Render(
                "fill-underlay-narrow-" + std::string(c.name) + "-" + std::to_string(static_cast<int>(own)), shape,
                stitches);
            ASSERT_GT(stitches.size(), 20u);
            EXPECT_LE(fixtures::FarthestOutside(shape, stitches), 1.0);
        }
}

TEST(FillUnderlayBorders, AFillUnderlayOfSeparatePartsStartsInThePartOfTheEntry)
{
    // Two round parts of one object, the entry on the first one's rightmost point: the underlay, held in by 10,
    // starts 10 from it and comes back there, whichever part its route visits first and wherever the rows
    // leave the ends of its regions on the rounded outline.
    const std::vector<Polygon> parts{Circle({0, 0}, 40), Circle({120, 0}, 40)};
    constexpr double kMargin = 10.0;
    const CPoint2D entry = parts.front().front();
    for (const double rows : {0.0, 45.0, 135.0}) {
        SCOPED_TRACE(rows);
        const std::vector<CPoint2D> stitches = FillUnderlayAlone(parts, rows, CSGUnderlayParams().Angle);
        fixtures::Render("fill-underlay-two-parts-" + std::to_string(static_cast<int>(rows)), parts, stitches);
        ASSERT_GT(stitches.size(), 20u);
        EXPECT_LE(stitches.front().Distance(entry), kMargin + 0.5);
        EXPECT_LE(stitches.back().Distance(entry), kMargin + 0.5);
    }
}

TEST(FillUnderlayBorders, AFillUnderlayOverTheSpikesOfAStarEndsAndKeepsInside)
{
    // Rows at 30 degrees run along some of the star's thin spikes; the travel along a spike's side turns through
    // the corners where the side steps along the rows, and near such a corner no shorter stitch keeps inside.
    // The travel still moves on there, and the fill over the underlay is sewn.
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const Polygon& outer = star.outlines.front();
    const double rows = 30.0 * std::numbers::pi / 180.0;
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    const auto fill
        = fixtures::FillAlongLines(star.outlines, {{{0.0, 0.0}, {std::cos(rows), std::sin(rows)}}}, request);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    fixtures::Render("fill-underlay-star-30", star.outlines, stitches);
    ASSERT_GT(stitches.size(), 1000u);
    EXPECT_LE(fixtures::FarthestOutside(star.outlines, stitches), 1.0);
}

TEST(FillUnderlayBorders, TheTopLayerEnteredInsideByAFillUnderlayReachesItsFirstCutWithinTheShape)
{
    // The top layer begins where the underlay ended, inside the spiral, with an entry row too short to sew. From
    // that row's end it goes down the slanted side to its first cut rather than straight down from the row's end,
    // which would put a stitch beside the side.
    const fixtures::Shape spiral = fixtures::StressShape("spiral");
    ASSERT_FALSE(spiral.outlines.empty());
    const Polygon& outer = spiral.outlines.front();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    const double rows = 135.0 * std::numbers::pi / 180.0;
    const auto fill
        = fixtures::FillAlongLines(spiral.outlines, {{{0.0, 0.0}, {std::cos(rows), std::sin(rows)}}}, request);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    fixtures::Render("fill-underlay-then-top-spiral-135", spiral.outlines, stitches);
    ASSERT_GT(stitches.size(), 1000u);
    EXPECT_LE(fixtures::MeasureStraying(spiral.outlines, stitches).farthest, 1.0);
}

TEST(DoubleZigzagUnderlay, TheSameRequestSewsTheSameStitchesEveryTime)
{
    // Splitting a region at a cut drops row edges whose twins stay; a twin must not read the dropped edge's sewing
    // direction afterwards, or the rows it sews depend on what memory the dropped edge left behind.
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const Polygon& outer = star.outlines.front();
    const auto lines = fixtures::DeriveDirectionLines(star.outlines);
    const auto sew = [&] {
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kDoubleZigZag;
        request.SetEntryPoint(outer.front().x, outer.front().y);
        request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
        return fixtures::StitchPoints(*fixtures::FillAlongLines(star.outlines, lines, request));
    };
    const std::vector<CPoint2D> first = sew();
    ASSERT_GT(first.size(), 1000u);
    for (int again = 0; again < 4; ++again) {
        const std::vector<CPoint2D> next = sew();
        ASSERT_EQ(next.size(), first.size()) << "fill " << again + 2;
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(next[i].x, first[i].x) << "stitch " << i << " of fill " << again + 2;
            ASSERT_EQ(next[i].y, first[i].y) << "stitch " << i << " of fill " << again + 2;
        }
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Along the lines that automatic direction derives, a centre walk goes from one strip's region to the next,
// where the regions' sides belong to different parts of the outline. Its way there was taken as the end of a
// gap between rows and reached in one straight stitch, with no maximum length to cut it: 114.7 units across a
// comb's base and 90.3 beside two outlines that nearly meet. It goes in steps like the rest of the walk.
TEST(UnderlayLayers, ACentreWalkAlongDerivedLinesGoesInStepsBetweenRegions)
{
    constexpr double kWalkStep = 60.0; // the longer of the walk's and the line's stitch lengths
    for (const std::string name : {"comb-fine-40", "near-coincident"}) {
        SCOPED_TRACE(name);
        const fixtures::Shape shape = fixtures::StressShape(name);
        ASSERT_FALSE(shape.outlines.empty());
        const Polygon& outer = shape.outlines.front();
        CSGFillInformation request;
        request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kCenterWalk;
        request.GetStitchParams()->MainFill.LineOptionC = 1;
        request.SetEntryPoint(outer.front().x, outer.front().y);
        request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
        const auto fill
            = fixtures::FillAlongLines(shape.outlines, fixtures::DeriveDirectionLines(shape.outlines), request);
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
        fixtures::Render("centre-walk-derived-" + name, shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 40u);
        EXPECT_LE(fixtures::LongestStitch(stitches), kWalkStep + 0.5);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The underlay alone, as a fill object sews it with one straight direction line at `degrees`, from the outer
/// outline's first point to its middle one.
std::vector<CPoint2D> UnderlayAloneAt(const fixtures::Shape& shape, double degrees, int underlay)
{
    const double angle = degrees * std::numbers::pi / 180.0;
    const Polygon& outer = shape.outlines.front();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = underlay;
    request.GetStitchParams()->MainFill.LineOptionC = 1;
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    const std::vector<fixtures::DirectionLine> along{{{0.0, 0.0}, {std::cos(angle), std::sin(angle)}}};
    return fixtures::StitchPoints(*fixtures::FillAlongLines(shape.outlines, along, request));
}

// Rows nearly along a fine comb's teeth. From one tooth the underlay moves to the next along the cut that passes
// the foot of the gap between them; the level beside that cut crosses the gap above the base, and the needle
// stepped from its tooth straight onto the level in the next tooth, across the gap. It keeps to the cut instead,
// which it reaches down its tooth's side.
TEST(UnderlayLayers, AZigzagUnderlayGoesToTheNextToothOfACombThroughTheBase)
{
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    const std::vector<CPoint2D> stitches = UnderlayAloneAt(comb, 100.0, CSGUnderlayParams::kZigZag);
    fixtures::Render("zigzag-underlay-comb-fine-40-100", comb.outlines, stitches);
    ASSERT_GT(stitches.size(), 400u);
    EXPECT_LE(fixtures::FarthestOutside(comb.outlines, stitches), 1.0);
}

// Rows across a letter with two holes, each hole's side lying on a row. Along the lower hole's side the partition
// leaves a region without height, which the branching beside it gave rows lying in the letter's stem: the centre
// walk went down the hole's side to them and back up, laying thread on that side three times.
TEST(UnderlayLayers, ACentreWalkPassesAlongAHoleSideOnlyOnce)
{
    const fixtures::Shape letter = fixtures::StressShape("letter-B");
    ASSERT_EQ(letter.outlines.size(), 3u);
    const std::vector<CPoint2D> stitches = UnderlayAloneAt(letter, 90.0, CSGUnderlayParams::kCenterWalk);
    fixtures::Render("centre-walk-letter-B-90", letter.outlines, stitches);
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_LE(fixtures::FarthestOutside(letter.outlines, stitches), 0.1);
    // How much thread lies on the holes' left sides, x = 60, from y = 60 to 240 and from 300 to 440.
    constexpr double kSideX = 60.0;
    constexpr double kOnSide = 0.5;
    const auto threadOnSide = [&](double low, double high) {
        double length = 0.0;
        for (std::size_t i = 1; i < stitches.size(); ++i) {
            const CPoint2D& a = stitches[i - 1];
            const CPoint2D& b = stitches[i];
            if (std::abs(a.x - kSideX) > kOnSide || std::abs(b.x - kSideX) > kOnSide)
                continue;
            length += std::max(0.0, std::min(high, std::max(a.y, b.y)) - std::max(low, std::min(a.y, b.y)));
        }
        return length;
    };
    EXPECT_LE(threadOnSide(60.0, 240.0), 180.0 + kOnSide);
    EXPECT_LE(threadOnSide(300.0, 440.0), 140.0 + kOnSide);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// A comb of seven teeth on a base, in design units, as a fill object hands it over: the five inner teeth are
/// cut off the base at their feet, and the rows follow the lines automatic direction gives the pieces.
struct SplicedComb {
    static constexpr double kFoot = -211.667;
    Polygon outline;
    std::vector<std::pair<CPoint2D, CPoint2D>> splices;
    std::vector<fixtures::DirectionLine> directions;
};

SplicedComb ProgramComb()
{
    constexpr double kPx = 2.645833333; // units per pixel of the drawing
    constexpr double kLeft = -341.312;
    constexpr double kToothWidth = 35 * kPx;
    constexpr double kToothPitch = 70 * kPx;
    constexpr double kTop = 582.083;
    SplicedComb comb;
    comb.outline.push_back({kLeft, -873.125});
    for (int i = 0; i < 7; ++i) {
        const double left = kLeft + i * kToothPitch;
        const double right = left + kToothWidth;
        if (i > 0)
            comb.outline.push_back({left, SplicedComb::kFoot});
        comb.outline.insert(comb.outline.end(), {{left, kTop}, {right, kTop}});
        if (i < 6) {
            comb.outline.push_back({right, SplicedComb::kFoot});
            if (i > 0)
                comb.splices.push_back({{left, SplicedComb::kFoot}, {right, SplicedComb::kFoot}});
        }
    }
    comb.outline.push_back({862.542, -873.125});
    comb.directions = {
        {{-341.312, -865.463251}, {-14.829775, -211.667}},
        {{-341.312, -691.626215}, {-20.3545, -211.667}},
        {{-341.312, -509.65649}, {-77.104737, -211.667}},
        {{-341.312, -327.732585}, {-203.15765, -211.667}},
        {{-341.312, -100.123396}, {-248.708, -82.494588}},
        {{-341.312, 218.281}, {-248.708, 218.281}},
        {{-12.9882, -211.667}, {-190.46021, -873.125}},
        {{29.105, -211.667}, {-30.480844, -873.125}},
        {{154.963805, -211.667}, {148.247075, -873.125}},
        {{370.426317, -211.667}, {383.37481, -873.125}},
        {{503.561185, -211.667}, {562.071885, -873.125}},
        {{526.553946, -211.667}, {714.463386, -873.125}},
        {{534.2182, -211.667}, {862.542, -864.99262}},
        {{551.318438, -211.667}, {862.542, -688.747294}},
        {{602.61915, -211.667}, {862.542, -508.782316}},
        {{751.50185, -211.667}, {862.542, -315.471547}},
        {{769.938, -75.99995}, {862.542, -99.51963}},
        {{769.938, 235.908742}, {862.542, 230.028822}},
    };
    for (int i = 1; i < 6; ++i)
        for (const double level : {-13.2295, 185.208, 383.6455}) {
            const double left = kLeft + i * kToothPitch;
            comb.directions.push_back({{left, level}, {left + kToothWidth, level}});
        }
    return comb;
}

/// The stitches of the comb's underlay sewn alone, entering and leaving at the base's lower corners.
std::vector<CPoint2D> SewSplicedComb(const SplicedComb& comb, int underlay)
{
    CSGFillInformation request;
    CSGStitchParams& params = *request.GetStitchParams();
    params.MainFill.Density = 3.8;
    params.MainFill.StLength = 40.0;
    params.MainFill.TravelLength = 25.0;
    params.PrimaryUnderlay.Type = underlay;
    params.PrimaryUnderlay.StLength = 24.0;
    params.MainFill.LineOptionC = 1;
    request.SetEntryPoint(836.083, -846.667);
    request.SetExitPoint(-314.854, -846.667);
    return fixtures::StitchPoints(*fixtures::FillAlongLines({comb.outline}, comb.directions, request, comb.splices));
}

// The underlay of the comb's base goes to each tooth cut off it through the point where the two pieces join, at
// the tooth's foot, and back. A centre walk went there from the middle of the base in one stitch of 33 mm, which
// the machine sews as it stands. It travels there in steps inside the base, and no walk has a stitch longer than
// twice its own stitch length.
TEST(UnderlayLayers, AnUnderlayGoesToAToothCutOffACombInTravelSteps)
{
    constexpr double kLongestStep = 48.0; // twice the walk's stitch length of 24
    const SplicedComb comb = ProgramComb();
    for (const int underlay :
        {CSGUnderlayParams::kCenterWalk, CSGUnderlayParams::kEdgeWalk, CSGUnderlayParams::kFillUnderlay}) {
        SCOPED_TRACE(underlay);
        const std::vector<CPoint2D> stitches = SewSplicedComb(comb, underlay);
        fixtures::Render("spliced-comb-underlay-" + std::to_string(underlay), {comb.outline}, stitches);
        ASSERT_GT(stitches.size(), 200u);
        for (std::size_t i = 1; i < stitches.size(); ++i)
            EXPECT_LE(stitches[i].Distance(stitches[i - 1]), kLongestStep)
                << "from (" << stitches[i - 1].x << ", " << stitches[i - 1].y << ")";
        EXPECT_LE(fixtures::FarthestOutside({comb.outline}, stitches), 1.0);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The stitches of a fill over an outline cut along a straight splice, with rows at `degrees`, from the outline's
/// first point to its middle one: the underlay alone, or under the top fill.
std::vector<CPoint2D> SewCutShape(const std::vector<Polygon>& outlines, const fixtures::DirectionLine& cut,
    double degrees, int underlay, bool underlayOnly)
{
    const Polygon& outline = outlines.front();
    const double angle = degrees * std::numbers::pi / 180.0;
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = underlay;
    request.GetFillParams()->LineOptionC = underlayOnly ? 1 : 0;
    request.SetEntryPoint(outline.front().x, outline.front().y);
    request.SetExitPoint(outline[outline.size() / 2].x, outline[outline.size() / 2].y);
    const auto fill
        = fixtures::FillAlongLines(outlines, {{{0.0, 0.0}, {std::cos(angle), std::sin(angle)}}}, request, {cut});
    return fixtures::StitchPoints(*fill);
}

std::vector<CPoint2D> SewCutShape(
    const Polygon& outline, const fixtures::DirectionLine& cut, double degrees, int underlay, bool underlayOnly)
{
    return SewCutShape(std::vector<Polygon>{outline}, cut, degrees, underlay, underlayOnly);
}

// A cut that runs steeply through a comb's tooth leaves a strip of that tooth on its own: the strip's foot lies
// above the gap's floor, and the cut parts it from the base piece, so it joins the shape only across the cut to
// the tooth's other part. The facing points nearest to the strip lie on the next tooth across the gap. The fill
// underlay went over there and back in single stitches 15 units above the bare fabric; it goes into the strip from
// the tooth's other part, over the shape.
TEST(UnderlayLayers, AFillUnderlayGoesIntoAStripCutOffAToothOverTheShapeNotAcrossTheGap)
{
    const fixtures::Shape comb = fixtures::StressShape("comb-7");
    ASSERT_FALSE(comb.outlines.empty());
    const Polygon& outline = comb.outlines.front();
    const CPoint2D middle{195.0, 150.0};
    const double reach = std::hypot(390.0, 300.0);
    for (const double degrees : {20.0, 40.0})
        for (const bool underlayOnly : {true, false}) {
            SCOPED_TRACE(testing::Message() << degrees << (underlayOnly ? " underlay alone" : " under the fill"));
            const double slant = (degrees + 60.0) * std::numbers::pi / 180.0;
            const CPoint2D along{reach * std::cos(slant), reach * std::sin(slant)};
            const std::vector<CPoint2D> stitches = SewCutShape(
                outline, {middle - along, middle + along}, degrees, CSGUnderlayParams::kFillUnderlay, underlayOnly);
            fixtures::Render("fillunderlay-cut-tooth-comb7-" + std::to_string(static_cast<int>(degrees))
                    + (underlayOnly ? "-alone" : "-fill"),
                comb.outlines, stitches);
            ASSERT_GT(stitches.size(), 300u);
            const fixtures::Straying straying = fixtures::MeasureStraying(comb.outlines, stitches);
            EXPECT_LE(straying.farthest, 1.0);
            EXPECT_LE(straying.thread, 1.0);
        }
}

// A fine comb cut slantwise across its teeth, each tooth's top a piece of its own. With rows nearly along the teeth,
// the zigzag underlay of the base piece goes to each tooth's top through the point where the cut crosses the
// tooth's side, and from the middle of one row to the next between the teeth; with rows across them, it travels
// from one tooth to the start of a run in the next. Each way went straight across a gap between the teeth, well
// above its floor. It goes down the tooth's side and up the next one instead.
TEST(UnderlayLayers, AZigzagUnderlayOverACombCutAcrossItsTeethTravelsRoundTheGaps)
{
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    const Polygon& outline = comb.outlines.front();
    const CPoint2D middle{198.0, 100.0};
    const double reach = std::hypot(396.0, 200.0);
    for (const double degrees : {20.0, 85.0, 90.0}) {
        SCOPED_TRACE(degrees);
        const double slant = (degrees + 60.0) * std::numbers::pi / 180.0;
        const CPoint2D along{reach * std::cos(slant), reach * std::sin(slant)};
        const std::vector<CPoint2D> stitches
            = SewCutShape(outline, {middle - along, middle + along}, degrees, CSGUnderlayParams::kZigZag, true);
        fixtures::Render(
            "zigzag-underlay-cut-comb-fine-40-" + std::to_string(static_cast<int>(degrees)), comb.outlines, stitches);
        ASSERT_GT(stitches.size(), 200u);
        EXPECT_LE(fixtures::FarthestOutside(comb.outlines, stitches), 1.0);
    }
}

// The centre walk comes back from each tooth cut off the comb's base to the point where the two pieces join. That
// way lies within the shape and was one stitch of up to 46 units; as a move from one piece into the other it is
// laid in stitches no longer than the walk's travel or stitch length, whichever is longer.
TEST(UnderlayLayers, TheWayBackFromAToothCutOffACombIsNoLongerThanAMoveBetweenPieces)
{
    constexpr double kLongestMove = 40.0; // the stitch length, longer than the walk's travel of 24
    const SplicedComb comb = ProgramComb();
    const std::vector<CPoint2D> stitches = SewSplicedComb(comb, CSGUnderlayParams::kCenterWalk);
    ASSERT_GT(stitches.size(), 200u);
    for (std::size_t i = 1; i < stitches.size(); ++i)
        EXPECT_LE(stitches[i].Distance(stitches[i - 1]), kLongestMove + 1e-9)
            << "from (" << stitches[i - 1].x << ", " << stitches[i - 1].y << ")";
    EXPECT_LE(fixtures::FarthestOutside({comb.outline}, stitches), 1.0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Where the double zigzag's travel between two runs of rows left the shape. Its second pass ends at the foot of a
// fine comb's tooth, and the travel to the next tooth, shorter than the travel length, was left out: the needle
// went straight across the gap between the teeth. A travel level through a spike's inner corner missed the end of
// the region beside it by a rounding and ran on past the corner, across the notch. A level below the next region,
// and the travel at the end of the route, ended at the aim's x where the shape's side leans away from it.
TEST(DoubleZigzagUnderlay, TravelBetweenRunsOfRowsKeepsInsideTheShape)
{
    const struct {
        const char* shape;
        double degrees;
    } cases[] = {
        {"comb-fine-40", 40.0},
        {"comb-fine-40", 25.0},
        {"star-30", 60.0},
        {"wavy-10000", 175.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)) + " degrees");
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = UnderlayAloneAt(shape, c.degrees, CSGUnderlayParams::kDoubleZigZag);
        fixtures::Render(
            "double-zigzag-underlay-" + std::string(c.shape) + "-" + std::to_string(static_cast<int>(c.degrees)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 500u);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
    }
}

// A star cut through its middle, slantwise to rows nearly along one spike. The zigzag underlay of one piece goes
// into the other through a point on the cut and comes back to it from where that piece ended, beside a notch
// between two spikes. The way back lies within the piece, down one side of the notch and up the other, however
// much longer than the stitch across it: that stitch lay over the bare fabric, 1.27 units outside.
TEST(UnderlayLayers, AZigzagUnderlayComesBackFromAPieceOfAStarRoundTheNotchBesideTheCut)
{
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const Polygon& outline = star.outlines.front();
    double left = outline.front().x;
    double right = left;
    double bottom = outline.front().y;
    double top = bottom;
    for (const CPoint2D& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    const CPoint2D middle{(left + right) / 2.0, (bottom + top) / 2.0};
    const double reach = std::hypot(right - left, top - bottom);
    constexpr double kDegrees = 175.0;
    const double slant = (kDegrees + 60.0) * std::numbers::pi / 180.0;
    const CPoint2D along{reach * std::cos(slant), reach * std::sin(slant)};
    const std::vector<CPoint2D> stitches
        = SewCutShape(outline, {middle - along, middle + along}, kDegrees, CSGUnderlayParams::kZigZag, true);
    fixtures::Render("zigzag-underlay-cut-star-30-175", star.outlines, stitches);
    ASSERT_GT(stitches.size(), 200u);
    EXPECT_LE(fixtures::FarthestOutside(star.outlines, stitches), 1.0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The centre walk alone over a shape of the stress set cut by a straight splice through the middle of its bounds,
/// `turn` degrees off rows at `degrees`, from the first outline's first point to its middle one.
std::vector<CPoint2D> CentreWalkOverShapeCutThroughItsMiddle(const fixtures::Shape& shape, double degrees, double turn)
{
    const double angle = degrees * std::numbers::pi / 180.0;
    const Polygon& outer = shape.outlines.front();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kCenterWalk;
    request.GetFillParams()->LineOptionC = 1;
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    const auto fill = fixtures::FillAlongLines(shape.outlines, {{{0.0, 0.0}, {std::cos(angle), std::sin(angle)}}},
        request, {fixtures::CutThroughMiddle(shape.outlines, degrees + turn)});
    return fixtures::StitchPoints(*fill);
}

struct CutShapeCase {
    const char* shape;
    double degrees;
    double turn;
};

void ExpectCentreWalkKeepsInside(const CutShapeCase& c)
{
    SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)) + " degrees, cut "
        + std::to_string(static_cast<int>(c.turn)) + " off the rows");
    const fixtures::Shape shape = fixtures::StressShape(c.shape);
    ASSERT_FALSE(shape.outlines.empty());
    const std::vector<CPoint2D> stitches = CentreWalkOverShapeCutThroughItsMiddle(shape, c.degrees, c.turn);
    fixtures::Render("centre-walk-cut-" + std::string(c.shape) + "-" + std::to_string(static_cast<int>(c.degrees)) + "-"
            + std::to_string(static_cast<int>(c.turn)),
        shape.outlines, stitches);
    ASSERT_GT(stitches.size(), 100u);
    const fixtures::Straying straying = fixtures::MeasureStraying(shape.outlines, stitches);
    EXPECT_LE(straying.farthest, 1.0);
    EXPECT_LE(straying.thread, 1.0);
}

// A piece of a cut shape can begin with a stretch of a region too short for a row, as at the bottom of a round
// island or at the foot of a comb's tooth beside the cut. The centre walk entered from another piece passes over it
// and travels to the first row from the level where its needle stands. It travelled as if the needle stood at the
// stretch's far end, from a point beside the shape: 3.34 units off an island's rim, 1.79 beside the comb's edge.
TEST(UnderlayLayers, ACentreWalkPassingOverARegionTooShortForARowTravelsOnFromItsNeedle)
{
    for (const CutShapeCase& c : {CutShapeCase{"islands-25", 155.0, 60.0}, CutShapeCase{"comb-fine-40", 25.0, 0.0}})
        ExpectCentreWalkKeepsInside(c);
}

// A letter B cut slantwise just below the lower corner of its upper hole: the upper piece holds the stem above the
// cut and a wedge of the bar under the hole, which meet only far round the letter. The centre walk of the lower
// piece goes into the upper one on the cut beside the hole's corner, and the upper piece's walk begins in the wedge,
// on the far side of the corner. The needle went straight there across the corner of the hole, 1.81 units over the
// bare fabric; it goes round the corner, over the lower piece.
TEST(UnderlayLayers, ACentreWalkGoesIntoAJoinedPieceRoundTheCornerOfAHoleBesideTheJoin)
{
    ExpectCentreWalkKeepsInside({"letter-B", 90.0, 60.0});
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// The double zigzag of one piece of a cut shape goes into the other piece through a point on the cut and comes
// back to it. A star cut along its rows: from that point, beside the inner corner between two spikes, the needle
// went on to where the rows of its own piece go on, on the next spike, straight across the bare wedge between the
// spikes, 4.8 units outside; or from a spike's tip along the cut back to the star's middle, over the side of the
// spike. A fine comb cut slantwise across its teeth: each tooth's top is a piece of its own, and the point where
// the needle comes back from one lies a little past the cut; from there it went to the next tooth's point in one
// stitch over the gap between them. Cut along its rows, the points lie on the cut itself, and the stitch between
// them ran along the cut's edge of one tooth and over the gap. The ways now keep within the piece, round its
// corners however long.
TEST(DoubleZigzagUnderlay, TheWayOnFromAJoinedPieceKeepsWithinTheShape)
{
    const struct {
        const char* shape;
        double degrees;
        double cutTurn;
    } cases[] = {
        {"star-30", 135.0, 0.0},
        {"star-30", 0.0, 0.0},
        {"comb-fine-40", 150.0, 0.0},
        {"comb-fine-40", 95.0, 60.0},
        {"comb-fine-40", 100.0, 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)) + " degrees");
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const Polygon& outline = shape.outlines.front();
        const std::vector<CPoint2D> stitches
            = SewCutShape(outline, fixtures::CutThroughMiddle({outline}, c.degrees + c.cutTurn), c.degrees,
                CSGUnderlayParams::kDoubleZigZag, true);
        fixtures::Render(
            "double-zigzag-underlay-cut-" + std::string(c.shape) + "-" + std::to_string(static_cast<int>(c.degrees)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 300u);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
    }
}

// Direction lines worked out from a fine comb run along its teeth, and the double zigzag's rows follow them. Where
// two neighbouring rows end in two teeth, the leg between their ends went straight across the gap between the
// teeth, 2 units outside; the way round, down one tooth and up the next, is longer than a few such legs. It is
// taken however long, as are the travel onto a level and on from its end into the next tooth.
TEST(DoubleZigzagUnderlay, AlongDerivedLinesOfACombItGoesRoundTheGapsBetweenTheTeeth)
{
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    const Polygon& outer = comb.outlines.front();
    for (const bool underlayOnly : {true, false}) {
        SCOPED_TRACE(underlayOnly ? "underlay alone" : "under the fill");
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kDoubleZigZag;
        request.GetFillParams()->LineOptionC = underlayOnly ? 1 : 0;
        request.SetEntryPoint(outer.front().x, outer.front().y);
        request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(
            *fixtures::FillAlongLines(comb.outlines, fixtures::DeriveDirectionLines(comb.outlines), request));
        fixtures::Render(std::string("double-zigzag-derived-comb-fine-40-") + (underlayOnly ? "alone" : "fill"),
            comb.outlines, stitches);
        ASSERT_GT(stitches.size(), 250u);
        EXPECT_LE(fixtures::FarthestOutside(comb.outlines, stitches), 1.0);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// A letter B cut along its rows through the middle, the cut running just above the lower hole: the band between
// them is 2 to 18 units wide, narrower than the fill underlay's two margins. Held in, the lower piece is a U
// round the hole; the band left a seam of no width along the cut, 10 units under it, and the underlay's travel
// from one side of the U to the other went along it, up to 7.27 units into the hole. It goes round the U.
TEST(UnderlayLayers, AFillUnderlayOverALetterCutJustAboveAHoleTravelsRoundItNotOverIt)
{
    const fixtures::Shape letter = fixtures::StressShape("letter-B");
    ASSERT_EQ(letter.outlines.size(), 3u);
    const CPoint2D middle{150.0, 250.0};
    const double reach = std::hypot(300.0, 500.0);
    constexpr double kDegrees = 175.0;
    const double a = kDegrees * std::numbers::pi / 180.0;
    const CPoint2D along{reach * std::cos(a), reach * std::sin(a)};
    for (const bool underlayOnly : {true, false}) {
        SCOPED_TRACE(underlayOnly ? "underlay alone" : "under the fill");
        const std::vector<CPoint2D> stitches = SewCutShape(letter.outlines, {middle - along, middle + along}, kDegrees,
            CSGUnderlayParams::kFillUnderlay, underlayOnly);
        fixtures::Render(std::string("fillunderlay-cut-above-hole-letterB-175-") + (underlayOnly ? "alone" : "fill"),
            letter.outlines, stitches);
        ASSERT_GT(stitches.size(), 300u);
        const fixtures::Straying straying = fixtures::MeasureStraying(letter.outlines, stitches);
        EXPECT_LE(straying.farthest, 1.0);
        EXPECT_LE(straying.thread, 1.0);
    }
}

// A star cut along its rows through its middle, the rows and the cut 5 degrees off the spike that the entry lies
// at the tip of: held in, the spikes are gone and the two halves of the middle are all that is left. The half
// across the cut lies a little nearer the entry than the half under it, whose piece holds the spike; the
// underlay began in the far half and was led in from the entry straight over the bare fabric beside the spike,
// 5.75 units outside. It begins in the piece where the entry lies and is led in down the spike.
TEST(UnderlayLayers, AFillUnderlayBeginsInThePieceOfACutStarWhereItsEntryLies)
{
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const Polygon& outline = star.outlines.front();
    CPoint2D low = outline.front();
    CPoint2D high = low;
    for (const CPoint2D& p : outline) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    constexpr double kDegrees = 5.0;
    const double a = kDegrees * std::numbers::pi / 180.0;
    const CPoint2D along = CPoint2D(std::cos(a), std::sin(a)) * low.Distance(high);
    const CPoint2D middle = (low + high) * 0.5;
    for (const bool underlayOnly : {true, false}) {
        SCOPED_TRACE(underlayOnly ? "underlay alone" : "under the fill");
        const std::vector<CPoint2D> stitches = SewCutShape(
            outline, {middle - along, middle + along}, kDegrees, CSGUnderlayParams::kFillUnderlay, underlayOnly);
        fixtures::Render(
            std::string("fillunderlay-cut-star30-5-") + (underlayOnly ? "alone" : "fill"), star.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::FarthestOutside(star.outlines, stitches), 1.0);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// A shape that crosses or touches itself at one point, cut through that point: each piece is two parts that meet
// only there. A bow-tie cut along its rows: coming back from the piece below the cut, the zigzag went on to its
// next row in the other half straight past the crossing point, 1.43 units outside. Two squares touching at a
// corner, cut across the rows: the travel to the first row ran from one square into the other beside the corner,
// 1.17 outside. Both pass through the point now.
TEST(UnderlayLayers, AZigzagUnderlayPassesThroughThePointWhereACutShapeCrossesOrTouchesItself)
{
    struct Case {
        const char* shape;
        double degrees;
        double cutTurn;
    };
    for (const Case& c : {Case{"self-crossing-bowtie", 175.0, 0.0}, Case{"self-touching-corner", 155.0, 60.0}}) {
        SCOPED_TRACE(c.shape);
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const Polygon& outline = shape.outlines.front();
        const std::vector<CPoint2D> stitches = SewCutShape(outline,
            fixtures::CutThroughMiddle({outline}, c.degrees + c.cutTurn), c.degrees, CSGUnderlayParams::kZigZag, true);
        fixtures::Render(std::string("zigzag-underlay-cut-through-") + c.shape, shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 60u);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
    }
}

// Along lines worked out for a fine comb, the rows of neighbouring teeth lie side by side in the rows' own frame,
// and the zigzag underlay's travel crosses from one tooth's rows to the next tooth's. It went straight over the
// gap between them, up to 1.86 units outside; it goes down one tooth and up the next.
TEST(UnderlayLayers, AZigzagUnderlayAlongWorkedOutLinesOverAFineCombTravelsRoundTheGaps)
{
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    const Polygon& outline = comb.outlines.front();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = CSGUnderlayParams::kZigZag;
    request.GetFillParams()->LineOptionC = 1;
    request.SetEntryPoint(outline.front().x, outline.front().y);
    request.SetExitPoint(outline[outline.size() / 2].x, outline[outline.size() / 2].y);
    const auto fill = fixtures::FillAlongLines(comb.outlines, fixtures::DeriveDirectionLines(comb.outlines), request);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    fixtures::Render("zigzag-underlay-worked-out-lines-comb-fine-40", comb.outlines, stitches);
    ASSERT_GT(stitches.size(), 300u);
    EXPECT_LE(fixtures::FarthestOutside(comb.outlines, stitches), 1.0);
}

} // namespace
} // namespace corvantia
