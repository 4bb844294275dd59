#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/regions/trapunto/TrapuntoUnderlayGraph.h"
#include "fillengine/regions/underlay/ColUnderlayGraph.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>

namespace corvantia {
namespace {

using fixtures::Polygon;

constexpr double kMaxStitch = 70.0;

Polygon Rect(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    Polygon p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

Polygon Circle(double cx, double cy, double r, int n, bool clockwise = false)
{
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 0.01 + 2.0 * M_PI * i / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

Polygon Comb(int teeth)
{
    Polygon result{{0, 0}, {teeth * 60.0 - 30.0, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        result.push_back({t * 60.0 + 30.0, 300.0});
        result.push_back({t * 60.0, 300.0});
        if (t > 0) {
            result.push_back({t * 60.0, 60.0});
            result.push_back({t * 60.0 - 30.0, 60.0});
        }
    }
    return result;
}

/// The outline turned a quarter turn about the origin.
Polygon Turned(const Polygon& outline)
{
    Polygon result;
    for (const CPoint2D& p : outline)
        result.push_back({-p.y, p.x});
    return result;
}

struct Stitch {
    CPoint2D p;
    int flag = 0;
};

/// Fills one object through the public entry points, rows horizontal, after `setUp` changed the request.
std::vector<Stitch> RunFill(const std::vector<Polygon>& outlines, const std::function<void(CSGStitchParams&)>& setUp,
    const CPoint2D& entry, const CPoint2D& exit, const std::function<void(CSGFillInformation&)>& patterns = nullptr)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    setUp(*request.GetStitchParams());
    if (patterns)
        patterns(request);
    request.SetEntryPoint(entry.x, entry.y);
    request.SetExitPoint(exit.x, exit.y);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    for (const Polygon& outline : outlines)
        fixtures::AddOutline(polygon, outline);
    polygon.EndObject();
    int counter = 1;
    std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, nullptr, effects, request, &counter);
    std::vector<Stitch> stitches;
    fixtures::RecordStitches(*fill);
    for (int i = 0; i < fill->NumberOfStitches(); ++i) {
        Stitch s;
        fill->GetStitch(i, s.p.x, s.p.y, s.flag);
        stitches.push_back(s);
    }
    effects.PopTransformation();
    return stitches;
}

std::vector<CPoint2D> Points(const std::vector<Stitch>& stitches)
{
    std::vector<CPoint2D> points;
    for (const Stitch& s : stitches)
        points.push_back(s.p);
    return points;
}

void Trapunto(CSGStitchParams& p)
{
    p.MainFill.Trapunto = 1;
}

/// Builds a trapunto graph over the outlines, with rows one density apart in pairs of passes.
std::unique_ptr<CTrapuntoGraph> BuildGraph(const std::vector<Polygon>& outlines, CSGFillInformation& request)
{
    CScanOutlines engine;
    engine.BeginObject(0, 1);
    for (const Polygon& outline : outlines) {
        engine.BeginOutline();
        for (const CPoint2D& p : outline)
            engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
        engine.EndOutline(true);
    }
    engine.EndObject();
    engine.Evaluate(0);
    auto graph = std::make_unique<CTrapuntoGraph>();
    graph->Build(engine, &request, 0.0);
    return graph;
}

std::map<int, int> KindCounts(const CFillGraph& graph)
{
    std::map<int, int> counts;
    for (const auto& e : graph.Edges())
        ++counts[e->kind];
    return counts;
}

TEST(TrapuntoGraph, EachRegionIsALadderOfFirstRowLastRowAndOneSpan)
{
    // Rows lie every 2 units (half the density of 4); a bar from 0.5 to `top` holds the rows 1 ... top / 2.
    struct Case {
        double top;
        int eStitch;
        int firstRows, lastRows, leftSpans, rightSpans, crossSpans;
    };
    const std::vector<Case> cases{
        {2.5, 0, 0, 1, 0, 0, 0}, // one row: a last row only
        {4.5, 0, 1, 1, 0, 0, 0}, // two rows: no span
        {12.5, 0, 1, 1, 1, 1, 0}, // six rows: four between, left to left and right to right
        {10.5, 0, 1, 1, 0, 0, 1}, // five rows: three between, left to right
        {10.5, 1, 1, 1, 1, 0, 0}, // an E-stitch spans from the left only
        {4.5, 1, 1, 1, 1, 0, 0}, // even with two rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << " e-stitch " << c.eStitch);
        CSGFillInformation request;
        request.GetFillParams()->Trapunto = 1;
        request.GetFillParams()->StitchType = c.eStitch ? CSGFillParams::kEStitch : CSGFillParams::kFill;
        auto graph = BuildGraph({Rect(0, 0.5, 100, c.top)}, request);
        ASSERT_EQ(graph->Regions().size(), 1u);
        auto counts = KindCounts(*graph);
        EXPECT_EQ(counts[CTrapuntoGraph::kFirstRowEdge], c.firstRows);
        EXPECT_EQ(counts[CTrapuntoGraph::kLastRowEdge], c.lastRows);
        EXPECT_EQ(counts[CTrapuntoGraph::kLeftSpanEdge], c.leftSpans);
        EXPECT_EQ(counts[CTrapuntoGraph::kRightSpanEdge], c.rightSpans);
        EXPECT_EQ(counts[CTrapuntoGraph::kCrossSpanEdge], c.crossSpans);
    }
}

TEST(TrapuntoGraph, TheFactoryChoosesTheGraphByFillAndUnderlay)
{
    struct Case {
        int stitchType;
        int trapunto;
        int selector;
        int underlayType;
        const char* expected;
    };
    const std::vector<Case> cases{
        {CSGFillParams::kFill, 1, -1, CSGUnderlayParams::kNone, "trapunto"},
        {CSGFillParams::kDecorative, 0, -1, CSGUnderlayParams::kNone, "trapunto"},
        {CSGFillParams::kSequin, 0, -1, CSGUnderlayParams::kNone, "trapunto"},
        {CSGFillParams::kSatin, 1, -1, CSGUnderlayParams::kNone, "partition"},
        {CSGFillParams::kZigZag, 1, -1, CSGUnderlayParams::kNone, "partition"},
        {CSGFillParams::kTackle, 1, -1, CSGUnderlayParams::kNone, "partition"},
        {CSGFillParams::kFill, 0, 0, CSGUnderlayParams::kEdgeWalk, "trapunto underlay"},
        {CSGFillParams::kFill, 0, 0, CSGUnderlayParams::kFillUnderlay, "trapunto underlay"},
        {CSGFillParams::kFill, 0, 0, CSGUnderlayParams::kZigZag, "column underlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.stitchType << " underlay " << c.underlayType);
        CSGFillInformation request;
        request.GetFillParams()->StitchType = c.stitchType;
        request.GetFillParams()->Trapunto = c.trapunto;
        request.GetStitchParams()->PrimaryUnderlay.Type = c.underlayType;
        request.SetGenUnderlay(c.selector);
        const std::unique_ptr<CFillGraph> graph = CreateFillGraph(&request);
        ASSERT_TRUE(graph);
        std::string kind = "partition";
        if (dynamic_cast<CTrapuntoUnderlayGraph*>(graph.get()))
            kind = "trapunto underlay";
        else if (dynamic_cast<CTrapuntoGraph*>(graph.get()))
            kind = "trapunto";
        else if (dynamic_cast<CColUnderlayGraph*>(graph.get()))
            kind = "column underlay";
        EXPECT_EQ(kind, c.expected);
    }
}

void Decorative(CSGStitchParams& p)
{
    p.MainFill.StitchType = CSGFillParams::kDecorative;
    p.MainFill.StLength = 40.0;
    p.MainFill.Density = 20.0;
}

/// Two legs 100 wide and 100 tall under a crown 100 tall, with an opening 100 wide between the legs.
Polygon Arch()
{
    return {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 0}, {300, 0}, {300, 200}, {0, 200}};
}

/// A zigzag motif 40 long and 15 high.
void Zigzag(CSGFillInformation& request)
{
    request.BeginAddDecorative(0.785398163397448279);
    for (int i = 0; i <= 4; ++i)
        request.AddStitch(10.0 * i, i % 2 ? 15.0 : 0.0, 0);
}

/// The request of a trapunto or decorative fill that `setUp` asks for, with the motif that `motif` adds if any,
/// entered at the outer outline's first point and left at its middle point.
CSGFillInformation FillRequest(
    const Polygon& outer, const std::function<void(CSGStitchParams&)>& setUp, void (*motif)(CSGFillInformation&))
{
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    setUp(*request.GetStitchParams());
    if (motif)
        motif(request);
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    return request;
}

/// The stitches of a trapunto or decorative fill that `setUp` asks for, with the motif that `motif` adds if any,
/// rows at the angle given in degrees, entered at the outer outline's first point and left at its middle point.
std::vector<CPoint2D> FillAtAngle(const std::vector<Polygon>& outlines, double degrees,
    const std::function<void(CSGStitchParams&)>& setUp, void (*motif)(CSGFillInformation&) = nullptr)
{
    CSGFillInformation request = FillRequest(outlines.front(), setUp, motif);
    const double a = degrees * std::numbers::pi / 180.0;
    const auto fill = fixtures::FillAlongLines(outlines, {{{0.0, 0.0}, {std::cos(a), std::sin(a)}}}, request);
    return fixtures::StitchPoints(*fill);
}

TEST(TrapuntoFill, RowsCoverTheShapeStayInsideAndKeepTheStitchLength)
{
    struct Case {
        const char* name;
        std::vector<Polygon> outlines;
        void (*setUp)(CSGStitchParams&) = Trapunto;
        void (*patterns)(CSGFillInformation&) = nullptr;
    };
    const std::vector<Case> cases{
        {"square", {Rect(0, 0, 300, 300)}},
        {"ring", {Circle(150, 150, 150, 64), Circle(150, 150, 60, 40, true)}},
        {"comb", {Comb(4)}},
        // The motif's legs meet the comb's inner corners where a tooth rises from the base: a leg that starts
        // on a tooth's side follows the outline round the corner instead of cutting across the gap.
        {"decorative-comb", {Comb(4)}, Decorative, Zigzag},
        // With rows along the teeth, the needle follows the outline round each gap's end from one tooth's side to
        // the next; none of the travel cuts back across a gap.
        {"decorative-comb-along-teeth", {Turned(Comb(4))}, Decorative, Zigzag},
        // Without a motif the rows are plain: each leg of an arch ends with its own last row, none across the
        // opening under the crown.
        {"decorative-plain-arch", {Arch()}, Decorative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSGStitchParams params;
        c.setUp(params);
        const double rowSpacing = params.MainFill.Density / 2.0;
        const auto stitches = Points(RunFill(c.outlines, c.setUp, c.outlines.front().front(), c.outlines.front()[1],
            c.patterns ? std::function<void(CSGFillInformation&)>(c.patterns) : nullptr));
        fixtures::Render(std::string("trapunto-") + c.name, c.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        double farthestOutside = 0.0;
        for (const CPoint2D& p : stitches)
            if (!fixtures::Inside(c.outlines, p))
                farthestOutside = std::max(farthestOutside, fixtures::DistanceToOutline(c.outlines, p));
        EXPECT_LE(farthestOutside, 1.0);
        // Travel between rows follows the border round a hole's top and along the base between teeth, rather
        // than crossing the hole or the gap.
        EXPECT_LE(fixtures::MeasureStraying(c.outlines, stitches).farthest, 1.0);
        EXPECT_LE(fixtures::LongestStitch(stitches), kMaxStitch + 1e-6);
        EXPECT_LE(fixtures::WidestGap(c.outlines, stitches, rowSpacing), rowSpacing + 0.5);
    }
}

/// Only the first underlay, of the given kind, is stitched.
std::function<void(CSGStitchParams&)> UnderlayOnly(int type, double angle = 90.0)
{
    return [type, angle](CSGStitchParams& p) {
        p.PrimaryUnderlay.Type = type;
        p.PrimaryUnderlay.Angle = angle;
        p.MainFill.LineOptionC = 1;
    };
}

TEST(TrapuntoUnderlay, AnEdgeWalkSewsTheBordersHeldInByItsMarginAndEndsWhereItStarts)
{
    struct Case {
        const char* name;
        std::vector<Polygon> outlines;
    };
    const std::vector<Case> cases{
        {"square", {Rect(0, 0, 300, 300)}},
        {"ring", {Circle(150, 150, 150, 64), Circle(150, 150, 60, 40, true)}},
        {"comb", {Comb(4)}},
    };
    // The sides keep the margin; free ends keep one and a half main-fill row spacings.
    const double margin = std::min(CSGUnderlayParams().BorderMargin, 1.5 * CSGFillParams().Density);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stitches = Points(RunFill(
            c.outlines, UnderlayOnly(CSGUnderlayParams::kEdgeWalk), c.outlines.front().front(), c.outlines.front()[1]));
        fixtures::Render(std::string("edgewalk-") + c.name, c.outlines, stitches);
        ASSERT_GT(stitches.size(), 20u);
        // Besides the travel between separate borders, the walk keeps near its margin.
        int nearBorder = 0;
        for (const CPoint2D& p : stitches) {
            EXPECT_TRUE(fixtures::Inside(c.outlines, p));
            const double d = fixtures::DistanceToOutline(c.outlines, p);
            // Travel into the dip below a crotch cuts the crotch's corners a little.
            EXPECT_GE(d, margin / 2.0 - 1.0) << p.x << " " << p.y;
            if (d <= 3.0 * margin)
                ++nearBorder;
        }
        EXPECT_GE(nearBorder, static_cast<int>(0.9 * stitches.size()));
        // It ends where it began, within a rung or two.
        EXPECT_LE(stitches.front().Distance(stitches.back()), CSGFillParams().Density + 0.01);
    }
}

/// The stitches of an edge walk sewn alone over `outlines` with rows at `degrees`, entering at the first point of the
/// outer outline and leaving halfway round it.
std::vector<CPoint2D> EdgeWalkAlone(const std::vector<Polygon>& outlines, double degrees)
{
    const Polygon& outer = outlines.front();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    UnderlayOnly(CSGUnderlayParams::kEdgeWalk)(*request.GetStitchParams());
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    const double a = degrees * std::numbers::pi / 180.0;
    return fixtures::StitchPoints(
        *fixtures::FillAlongLines(outlines, {{{0.0, 0.0}, {std::cos(a), std::sin(a)}}}, request));
}

TEST(TrapuntoUnderlay, AnEdgeWalkKeepsWithinThinPartsStepsAndHolesAndBeginsNearTheEntry)
{
    // A needle too thin for two margins, whose held-in ends would pass each other; a letter and a comb with rows
    // across them, where the sides step along the rows at the holes and between the teeth; a fine comb whose
    // walk, laid in short pieces, once began at its far end, and which with rows nearly along its teeth steps
    // from tooth to tooth across the base; a star whose entry lies at the end of a spike too thin for the walk;
    // two round holes that touch, with rows nearly along the tangent where they touch, which leave a sliver of
    // no width between them where the walks round both holes meet; and two squares that touch at a corner, between
    // which the walk is bridged through the corner.
    struct Case {
        const char* shape;
        double angle; ///< of the rows, in degrees
    };
    const Case cases[] = {{"sliver-needle", 0.0}, {"letter-B", 90.0}, {"comb-7", 90.0}, {"comb-fine-40", 45.0},
        {"comb-fine-40", 105.0}, {"comb-fine-40", 85.0}, {"star-30", 0.0}, {"hole-touching-hole", 85.0},
        {"hole-touching-hole", 95.0}, {"self-touching-corner", 5.0}, {"self-touching-corner", 35.0}};
    const double margin = CSGUnderlayParams().BorderMargin;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.angle));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const Polygon& outer = shape.outlines.front();
        const auto stitches = EdgeWalkAlone(shape.outlines, c.angle);
        fixtures::Render(std::string("edgewalk-held-in-") + c.shape + "-" + std::to_string(static_cast<int>(c.angle)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 10u);
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
        EXPECT_LE(stitches.front().Distance(outer.front()), 2.0 * margin);
    }
}

/// The point of the outlines farthest from the thread, sampled every 5 units, and that distance; samples within
/// `reach` of a sharp corner, where a walk held in by its margin turns off, or of another outline are left out.
std::pair<double, CPoint2D> FarthestOutlineFromThread(
    const std::vector<Polygon>& outlines, const std::vector<CPoint2D>& stitches, double reach)
{
    constexpr double kSharpTurn = 0.5; // radians
    std::vector<CPoint2D> corners;
    for (const Polygon& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const CPoint2D in = outline[i] - outline[(i + outline.size() - 1) % outline.size()];
            const CPoint2D out = outline[(i + 1) % outline.size()] - outline[i];
            const double turn = std::abs(std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y));
            if (turn > kSharpTurn)
                corners.push_back(outline[i]);
        }
    std::pair<double, CPoint2D> farthest{0.0, {}};
    for (std::size_t o = 0; o < outlines.size(); ++o) {
        const Polygon& outline = outlines[o];
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const CPoint2D a = outline[i];
            const CPoint2D b = outline[(i + 1) % outline.size()];
            const double length = a.Distance(b);
            for (double t = 0.0; t < length; t += 5.0) {
                const CPoint2D p = a + (b - a) * (t / length);
                const bool nearCorner = std::any_of(
                    corners.begin(), corners.end(), [&](const CPoint2D& c) { return c.Distance(p) < reach; });
                bool nearOther = false;
                for (std::size_t k = 0; k < outlines.size(); ++k)
                    nearOther = nearOther || (k != o && fixtures::DistanceToOutline({outlines[k]}, p) < reach);
                if (nearCorner || nearOther)
                    continue;
                double nearest = 1e300;
                for (std::size_t k = 1; k < stitches.size(); ++k)
                    nearest = std::min(nearest, fixtures::SegmentDistance(stitches[k - 1], stitches[k], p));
                if (nearest > farthest.first)
                    farthest = {nearest, p};
            }
        }
    }
    return farthest;
}

TEST(TrapuntoUnderlay, AnEdgeWalkWalksTheWholeOutlineAlsoWhereTheRowsEndAlongIt)
{
    // With rows across the letter, its left and right sides are the ends of the regions left and right of the
    // holes; below and beside round holes, the ends of the regions there follow the holes' arcs. The route between
    // the borders could go back along a border instead of along such an end, and once left the letter's right
    // side, the bottom under the holes and an arc of a hole unwalked.
    struct Case {
        const char* shape;
        double angle; ///< of the rows, in degrees
    };
    const Case cases[] = {{"letter-B", 90.0}, {"hole-touching-hole", 0.0}, {"hole-touching-hole", 30.0}};
    const double margin = CSGUnderlayParams().BorderMargin;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.angle));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const Polygon& outer = shape.outlines.front();
        const auto stitches = EdgeWalkAlone(shape.outlines, c.angle);
        fixtures::Render(
            std::string("edgewalk-whole-outline-") + c.shape + "-" + std::to_string(static_cast<int>(c.angle)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 10u);
        const auto [distance, where] = FarthestOutlineFromThread(shape.outlines, stitches, 2.0 * margin);
        EXPECT_LE(distance, 1.5 * margin) << "unwalked at " << where.x << " " << where.y;
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
        // It still begins beside the entry; at a corner under slanted rows the margin lies farther along the row.
        EXPECT_LE(stitches.front().Distance(outer.front()), 3.0 * margin);
    }
}

/// The length of thread lying within `within` of an outline, sampled every unit.
double ThreadNearOutline(const std::vector<Polygon>& outlines, const std::vector<CPoint2D>& stitches, double within)
{
    double near = 0.0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const double length = stitches[i - 1].Distance(stitches[i]);
        const int samples = std::max(1, static_cast<int>(length));
        for (int k = 0; k < samples; ++k) {
            const CPoint2D p = stitches[i - 1] + (stitches[i] - stitches[i - 1]) * ((k + 0.5) / samples);
            if (fixtures::DistanceToOutline(outlines, p) < within)
                near += length / samples;
        }
    }
    return near;
}

TEST(TrapuntoUnderlay, AnEdgeWalkTravelsBetweenItsLoopsRoundHolesAwayFromTheirEdges)
{
    // With rows across the letter, the sides of its holes lie along row levels: the first row of the region
    // beside a hole runs along the hole's side. The walk round a hole is joined to the walk round the letter by
    // travel, which once went along that row, on the hole's edge. Only where the walk turns at a corner of a hole
    // may it come near the edge.
    struct Case {
        const char* shape;
        double angle; ///< of the rows, in degrees
    };
    const Case cases[] = {{"letter-B", 90.0}, {"letter-B", 0.0}};
    constexpr double kNearCornersOnly = 20.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.angle));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const auto stitches = EdgeWalkAlone(shape.outlines, c.angle);
        fixtures::Render(
            std::string("edgewalk-off-the-edges-") + c.shape + "-" + std::to_string(static_cast<int>(c.angle)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 10u);
        EXPECT_LE(ThreadNearOutline(shape.outlines, stitches, 1.0), kNearCornersOnly);
        const auto [distance, where]
            = FarthestOutlineFromThread(shape.outlines, stitches, 2.0 * CSGUnderlayParams().BorderMargin);
        EXPECT_LE(distance, 1.5 * CSGUnderlayParams().BorderMargin) << "unwalked at " << where.x << " " << where.y;
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
    }
}

TEST(TrapuntoUnderlay, AnEdgeWalkKeepsItsMarginFromSidesThatRunAlongTheRows)
{
    // With rows along a comb's teeth, each tooth's sides lie along the rows where the regions step from a tooth to
    // the gap beside it: the end of a row there lies within the margin of the tooth's side far along the row. The
    // walk once ran down every tooth's side on the outline, and with rows a few degrees off the sides it ran
    // beside them less than 3 units away. It may touch the outline only about the corners.
    struct Case {
        const char* shape;
        double angle; ///< of the rows, in degrees
    };
    const Case cases[] = {{"comb-7", 90.0}, {"comb-7", 85.0}, {"letter-B", 95.0}};
    constexpr double kNearCornersOnly = 20.0;
    constexpr double kNearShare = 0.05;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.angle));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const auto stitches = EdgeWalkAlone(shape.outlines, c.angle);
        fixtures::Render(
            std::string("edgewalk-along-the-rows-") + c.shape + "-" + std::to_string(static_cast<int>(c.angle)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 10u);
        double thread = 0.0;
        for (std::size_t i = 1; i < stitches.size(); ++i)
            thread += stitches[i - 1].Distance(stitches[i]);
        EXPECT_LE(ThreadNearOutline(shape.outlines, stitches, 1.0), kNearCornersOnly);
        EXPECT_LE(ThreadNearOutline(shape.outlines, stitches, 3.0), kNearShare * thread);
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
    }
}

TEST(TrapuntoUnderlay, AnUnderlayThatBeginsInAPartTooThinForItsMarginIsLedInFromTheEntryWithinTheShape)
{
    // The entry lies at the tip of a spike 12 wide, too thin for the margin of 10 on both sides: no row of the
    // fill underlay lies in it. The underlay starts at the entry and travels in to its first row, round the
    // spike's bend where it has one, and along the spike of a star.
    const Polygon straightSpike{{350, 106}, {200, 106}, {200, 200}, {0, 200}, {0, 0}, {200, 0}, {200, 94}, {350, 94}};
    const Polygon bentSpike{
        {350, 300}, {338, 300}, {338, 106}, {200, 106}, {200, 200}, {0, 200}, {0, 0}, {200, 0}, {200, 94}, {350, 94}};
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    struct Case {
        const char* name;
        std::vector<Polygon> outlines;
        int type;
        double angle; ///< of the rows, in degrees
    };
    const Case cases[] = {
        {"fill-straight-spike", {straightSpike}, CSGUnderlayParams::kFillUnderlay, 0.0},
        {"fill-bent-spike", {bentSpike}, CSGUnderlayParams::kFillUnderlay, 45.0},
        {"fill-star", star.outlines, CSGUnderlayParams::kFillUnderlay, 135.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Polygon& outer = c.outlines.front();
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        UnderlayOnly(c.type)(*request.GetStitchParams());
        request.SetEntryPoint(outer.front().x, outer.front().y);
        request.SetExitPoint(outer.front().x, outer.front().y);
        const double a = c.angle * std::numbers::pi / 180.0;
        const auto fill = fixtures::FillAlongLines(c.outlines, {{{0.0, 0.0}, {std::cos(a), std::sin(a)}}}, request);
        const auto stitches = fixtures::StitchPoints(*fill);
        fixtures::Render(std::string("underlay-led-in-") + c.name, c.outlines, stitches);
        ASSERT_GT(stitches.size(), 10u);
        EXPECT_LE(stitches.front().Distance(outer.front()), 1.0);
        EXPECT_LE(fixtures::MeasureStraying(c.outlines, stitches).farthest, 1.0);
    }
}

TEST(TrapuntoUnderlay, AFillUnderlaySewsItsRowsAtItsOwnAngleAndDensity)
{
    const std::vector<Polygon> square{Rect(0, 0, 300, 300)};
    const auto stitches = Points(RunFill(
        square, UnderlayOnly(CSGUnderlayParams::kFillUnderlay, 90.0), square.front().front(), square.front()[1]));
    fixtures::Render("fill-underlay-square", square, stitches);
    ASSERT_GT(stitches.size(), 20u);
    // The rows run up and down: long stitches are vertical.
    int vertical = 0;
    int other = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D d = stitches[i] - stitches[i - 1];
        if (std::hypot(d.x, d.y) < 10.0)
            continue;
        (std::abs(d.x) < 0.1 * std::abs(d.y) ? vertical : other)++;
    }
    EXPECT_GT(vertical, 5 * other);
    for (const CPoint2D& p : stitches)
        EXPECT_TRUE(fixtures::Inside(square, p));
}

TEST(TrapuntoFill, ATracedBorderIsSewnAllRoundBesideTheRows)
{
    const std::vector<Polygon> ring{Circle(150, 150, 150, 64), Circle(150, 150, 60, 40, true)};
    const auto traced = Points(RunFill(
        ring,
        [](CSGStitchParams& p) {
            p.MainFill.Trapunto = 1;
            p.MainFill.TraceTrapuntoBorder = 1;
            p.MainFill.Density = 12.0;
        },
        ring.front().front(), ring.front()[1]));
    const auto plain = Points(RunFill(
        ring,
        [](CSGStitchParams& p) {
            p.MainFill.Trapunto = 1;
            p.MainFill.Density = 12.0;
        },
        ring.front().front(), ring.front()[1]));
    fixtures::Render("trapunto-traced-ring", ring, traced);
    fixtures::Render("trapunto-untraced-ring", ring, plain);
    EXPECT_GE(fixtures::TracedShare(ring, traced), 0.97);
    EXPECT_LT(fixtures::TracedShare(ring, plain), 0.9);
}

TEST(TrapuntoFill, AnEStitchSewsEveryRowThereAndBackFromTheLeft)
{
    const std::vector<Polygon> square{Rect(0, 0, 300, 300)};
    auto passesBothWays = [&](int stitchType) {
        const auto stitches = Points(RunFill(
            square,
            [stitchType](CSGStitchParams& p) {
                p.MainFill.Trapunto = 1;
                p.MainFill.StitchType = stitchType;
                p.MainFill.Density = 12.0;
            },
            square.front().front(), square.front()[2]));
        fixtures::Render(
            stitchType == CSGFillParams::kEStitch ? "trapunto-estitch" : "trapunto-rows", square, stitches);
        // Rows by height, with the directions in which long stitches cross them.
        std::map<long, int> directions;
        for (std::size_t i = 1; i < stitches.size(); ++i) {
            const CPoint2D d = stitches[i] - stitches[i - 1];
            if (std::abs(d.y) < 1e-6 && std::abs(d.x) > 20.0)
                directions[std::lround(stitches[i].y * 10.0)] |= d.x > 0 ? 1 : 2;
        }
        int both = 0;
        for (const auto& [y, bits] : directions)
            both += bits == 3 ? 1 : 0;
        return std::pair<int, int>(both, static_cast<int>(directions.size()));
    };
    const auto [eBoth, eRows] = passesBothWays(CSGFillParams::kEStitch);
    const auto [plainBoth, plainRows] = passesBothWays(CSGFillParams::kFill);
    EXPECT_GT(eRows, 40);
    EXPECT_GE(eBoth, eRows - 3);
    EXPECT_LE(plainBoth, 2);
    EXPECT_GT(plainRows, 40);
}

TEST(TrapuntoGraph, ADecorativeFillWithAMotifMergesTheLastRowsOfRegionsThatJoinAbove)
{
    // An arch: two legs meet under the crown, so their last rows become one row across both, over which the
    // motif follows the outline down into the opening. Plain rows, without a motif, are not merged.
    struct Case {
        int stitchType;
        bool motif;
        bool merged;
    };
    const Case cases[] = {
        {CSGFillParams::kDecorative, true, true},
        {CSGFillParams::kDecorative, false, false},
        {CSGFillParams::kFill, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.stitchType << " motif " << c.motif);
        CSGFillInformation request;
        request.GetFillParams()->Trapunto = 1;
        request.GetFillParams()->StitchType = c.stitchType;
        if (c.motif)
            Zigzag(request);
        auto graph = BuildGraph({Arch()}, request);
        const int lastRowsBefore = KindCounts(*graph)[CTrapuntoGraph::kLastRowEdge];
        graph->CloseRegionRing();
        auto counts = KindCounts(*graph);
        EXPECT_EQ(counts[CTrapuntoGraph::kMergedRowEdge], c.merged ? 1 : 0);
        EXPECT_EQ(counts[CTrapuntoGraph::kLastRowEdge], lastRowsBefore - (c.merged ? 2 : 0));
    }
}

TEST(TrapuntoFill, ADecorativeFillLaysItsPatternOverTheRowsInsideTheShape)
{
    const std::vector<Polygon> ring{Circle(150, 150, 150, 64), Circle(150, 150, 60, 40, true)};
    const auto stitches = Points(RunFill(ring, Decorative, ring.front().front(), ring.front()[1], Zigzag));
    fixtures::Render("decorative-ring", ring, stitches);
    ASSERT_GT(stitches.size(), 200u);
    for (const CPoint2D& p : stitches)
        EXPECT_LE(fixtures::Inside(ring, p) ? 0.0 : fixtures::DistanceToOutline(ring, p), 1.0);
    // The motif's height and the row spacing (10) leave no gap wider than about half a spacing.
    EXPECT_LE(fixtures::WidestGap(ring, stitches, 10.0), 10.0);
}

TEST(TrapuntoFill, TheRowBelowTheFirstLaysItsPatternIntoTheStripUnderTheFirstRow)
{
    // The rows lie 10 apart from y = 0; the square's bottom at 3 is 7 under the first row inside it, and the
    // 15-high motif of the row at 0 reaches over that strip.
    const std::vector<Polygon> square{Rect(0, 3, 300, 303)};
    const auto stitches = Points(RunFill(square, Decorative, {0, 3}, {300, 303}, Zigzag));
    fixtures::Render("decorative-bottom", square, stitches);
    // The motif's legs cross the strip all along it.
    constexpr double kStripMiddle = 8.0;
    int crossings = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i)
        crossings += (stitches[i - 1].y - kStripMiddle) * (stitches[i].y - kStripMiddle) < 0.0
                && std::min(stitches[i - 1].x, stitches[i].x) > 1.0
                && std::max(stitches[i - 1].x, stitches[i].x) < 299.0
            ? 1
            : 0;
    EXPECT_GE(crossings, 20);
    EXPECT_LE(fixtures::WidestGap(square, stitches, 10.0), 10.0);
}

TEST(TrapuntoUnderlay, AFillUnderlayWithAnEdgeWalkSewsItsRowsAndThenItsBordersAsOneClosedTour)
{
    const std::vector<Polygon> square{Rect(0, 0, 300, 300)};
    for (const bool edgeWalkFirst : {false, true}) {
        SCOPED_TRACE(edgeWalkFirst);
        const auto both = [edgeWalkFirst](CSGStitchParams& p) {
            CSGUnderlayParams& fill = edgeWalkFirst ? p.SecondaryUnderlay : p.PrimaryUnderlay;
            CSGUnderlayParams& walk = edgeWalkFirst ? p.PrimaryUnderlay : p.SecondaryUnderlay;
            fill.Type = CSGUnderlayParams::kFillUnderlay;
            fill.Angle = 90.0;
            walk.Type = CSGUnderlayParams::kEdgeWalk;
            walk.StLength = 15.0;
            p.MainFill.LineOptionC = 1;
        };
        const auto stitches = Points(RunFill(square, both, square.front().front(), square.front()[1]));
        const auto rowsOnly = Points(
            RunFill(square, UnderlayOnly(CSGUnderlayParams::kFillUnderlay), square.front().front(), square.front()[1]));
        fixtures::Render(edgeWalkFirst ? "fill-underlay-bordered-swapped" : "fill-underlay-bordered", square, stitches);
        // Beside its rows, the underlay tours its held-in outline all round; the rows alone join only every
        // other pair of row ends along the top and the bottom.
        ASSERT_GT(stitches.size(), rowsOnly.size());
        const std::vector<Polygon> heldIn{Rect(10, 10, 290, 290)};
        EXPECT_GE(fixtures::TracedShare(heldIn, stitches), 0.95);
        EXPECT_LT(fixtures::TracedShare(heldIn, rowsOnly), 0.85);
    }
}

TEST(TrapuntoStress, EveryAwkwardShapeFillsAsTrapuntoWithItsUnderlaysWithoutFailing)
{
    auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    ASSERT_GE(shapes.size(), 10u);
    // Random self-crossing tangles, from the program's own generator so that runs repeat.
    unsigned seed = 4321u;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return static_cast<double>((seed >> 16) & 0x7fff) / 32767.0;
    };
    for (int tangle = 0; tangle < 20; ++tangle) {
        Polygon polygon;
        const int points = 3 + static_cast<int>(next() * 30);
        for (int i = 0; i < points; ++i)
            polygon.push_back({next() * 500.0, next() * 500.0});
        shapes.push_back({"tangle " + std::to_string(tangle), {polygon}});
    }
    const std::vector<std::pair<const char*, std::function<void(CSGStitchParams&)>>> kinds{
        {"traced trapunto over a bordered fill underlay",
            [](CSGStitchParams& p) {
                p.MainFill.Trapunto = 1;
                p.MainFill.TraceTrapuntoBorder = 1;
                p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
                p.SecondaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
            }},
        {"e-stitch over an edge walk",
            [](CSGStitchParams& p) {
                p.MainFill.Trapunto = 1;
                p.MainFill.StitchType = CSGFillParams::kEStitch;
                p.PrimaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
            }},
        {"decorative", [](CSGStitchParams& p) { p.MainFill.StitchType = CSGFillParams::kDecorative; }},
        {"sequin", [](CSGStitchParams& p) { p.MainFill.StitchType = CSGFillParams::kSequin; }},
    };
    for (const fixtures::Shape& shape : shapes) {
        for (const auto& [kind, setUp] : kinds) {
            SCOPED_TRACE(shape.name + ", " + kind);
            std::vector<Stitch> stitches;
            const CPoint2D entry = shape.outlines.front().front();
            const CPoint2D exit = shape.outlines.front()[shape.outlines.front().size() / 2];
            EXPECT_NO_THROW(stitches = RunFill(shape.outlines, setUp, entry, exit));
            for (std::size_t i = 1; i < stitches.size(); ++i) {
                ASSERT_TRUE(std::isfinite(stitches[i].p.x) && std::isfinite(stitches[i].p.y));
                // Sequin drops are written where they fall, unsplit.
                if (stitches[i].flag == 0) {
                    ASSERT_LE(stitches[i].p.Distance(stitches[i - 1].p), kMaxStitch + 1e-6);
                }
            }
        }
    }
}

TEST(TrapuntoFill, AnObjectOffThePathFromEntryToExitIsSewnThroughAJump)
{
    // Three separate squares, entered in the left one and left in the middle one: the right one lies off the
    // path between them and is sewn where the path passes nearest to it.
    const std::vector<std::vector<Polygon>> objects{
        {Rect(0, 0, 200, 200)}, {Rect(300, 0, 500, 200)}, {Rect(600, 0, 800, 200)}};
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetFillParams()->Trapunto = 1;
    request.SetEntryPoint(0, 0);
    request.SetExitPoint(400, 200);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    int counter = 1;
    const std::unique_ptr<CStitchFill> fill = fixtures::FillObjects(objects, effects, request, &counter);
    effects.PopTransformation();
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    std::vector<Polygon> outlines;
    for (const auto& object : objects)
        outlines.push_back(object.front());
    fixtures::Render("trapunto-three-objects", outlines, stitches);
    const double rowSpacing = CSGFillParams().Density / 2.0;
    for (const auto& object : objects)
        EXPECT_LE(fixtures::WidestGap(object, stitches, rowSpacing), rowSpacing + 0.5);
}

TEST(TrapuntoFill, SeparateIslandsAcrossTheRowsEndAtTheExit)
{
    // Rows run up and down; the exit is a corner of the left island, so the fill goes over to the right island
    // and comes back over the bridge to end there.
    const std::vector<Polygon> islands{Rect(0, 0, 200, 200), Rect(350, 50, 500, 200)};
    const CPoint2D entry{0, 0};
    const CPoint2D exit{200, 200};
    for (const bool decorative : {false, true}) {
        SCOPED_TRACE(decorative ? "decorative" : "trapunto");
        CDirectionLines lines;
        lines.BeginDirectionLine(0);
        lines.AddPoint(0.0, 0.0);
        lines.AddPoint(0.0, 1.0);
        lines.EndDirectionLine();
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        if (decorative)
            Decorative(*request.GetStitchParams());
        else
            request.GetFillParams()->Trapunto = 1;
        request.SetEntryPoint(entry.x, entry.y);
        request.SetExitPoint(exit.x, exit.y);
        CSGFillEffects effects;
        effects.PushTransformation(&lines);
        int counter = 1;
        const std::unique_ptr<CStitchFill> fill = fixtures::FillObjects({islands}, effects, request, &counter);
        effects.PopTransformation();
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
        ASSERT_FALSE(stitches.empty());
        fixtures::Render(decorative ? "decorative-two-islands" : "trapunto-two-islands", islands, stitches);
        EXPECT_LE(stitches.front().Distance(entry), 5.0);
        EXPECT_LE(stitches.back().Distance(exit), 5.0);
        for (const Polygon& island : islands)
            EXPECT_GT(std::count_if(stitches.begin(), stitches.end(),
                          [&](const CPoint2D& p) { return fixtures::Inside({island}, p); }),
                20);
    }
}

TEST(TrapuntoFill, DecorativeRowsBesideANotchKeepToTheShape)
{
    // A notch cut into the left side lies in the bands of the rows beside it.
    struct Case {
        const char* name;
        CPoint2D exit;
    };
    const Case cases[] = {
        // A row's motif first meets the outline on one side of the notch while the needle stands on the other,
        // where the travel up the side left it; the row starts from there instead of jumping across the notch to
        // the far side's foot.
        {"decorative-notch", {0, 300}},
        // With the exit on the bottom edge, a row's motif leg leaves through the notch's upper side and ends exactly
        // on its lower side: its end counts as inside, and no crossing is found so near it. The needle follows the
        // outline round.
        {"decorative-notch-leg", {300, 0}},
    };
    const std::vector<Polygon> notched{{{0, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 180}, {120, 150}, {0, 120}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stitches = Points(RunFill(notched, Decorative, {0, 0}, c.exit, Zigzag));
        fixtures::Render(c.name, notched, stitches);
        ASSERT_GT(stitches.size(), 200u);
        EXPECT_LE(fixtures::MeasureStraying(notched, stitches).farthest, 1.0);
    }
}

TEST(TrapuntoFill, TravelAlongASideDoesNotCutAcrossAnInwardCorner)
{
    // The travel down the star's left side passes the inward corners between its spikes: a stitch from one side
    // of such a corner to the other has both ends on the outline and crosses none of it, yet lies outside.
    constexpr int kPoints = 16;
    Polygon star;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kPoints;
        const double r = i % 2 ? 60.0 : 200.0;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const std::vector<Polygon> outlines{star};
    const auto stitches = Points(RunFill(outlines, Trapunto, star.front(), star[kPoints / 2]));
    fixtures::Render("trapunto-star-inward-corners", outlines, stitches);
    ASSERT_GT(stitches.size(), 200u);
    EXPECT_LE(fixtures::MeasureStraying(outlines, stitches).farthest, 1.0);
}

TEST(TrapuntoFill, ADecorativeFillThatEndsWithARowGoesOnAlongTheOutlineToItsExit)
{
    // Rows across the square end by the exit corner; the last row's motif stops a half repeat short of it, and
    // the way on to the corner runs along the outline without a turn, which a row leaves to the next row.
    const std::vector<Polygon> square{Rect(0, 0, 400, 400)};
    const CPoint2D exit{400.0, 400.0};
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    Decorative(*request.GetStitchParams());
    Zigzag(request);
    request.SetEntryPoint(0.0, 0.0);
    request.SetExitPoint(exit.x, exit.y);
    const auto fill = fixtures::FillAlongLines(square, {{{0.0, 0.0}, {0.0, 1.0}}}, request);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    ASSERT_FALSE(stitches.empty());
    fixtures::Render("decorative-square-end", square, stitches);
    EXPECT_LE(stitches.back().Distance(exit), 1.0);
}

TEST(TrapuntoFill, ARouteThatEndsWithShortTravelAlongASideEndsAtItsExitVertex)
{
    // Slanting rows end the route beside a gap between two teeth, a short way up a tooth's side from the corner
    // chosen for the exit; each piece of side from the last row down to that corner is too short to be sewn.
    const fixtures::Shape fine = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(fine.outlines.empty());
    const std::vector<Polygon>& comb = fine.outlines;
    const CPoint2D entry = comb.front().front();
    const CPoint2D exit = {196.0, 20.0};
    const double angle = 135.0 * std::numbers::pi / 180.0;
    for (const bool decorative : {false, true}) {
        SCOPED_TRACE(decorative ? "decorative" : "trapunto");
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        if (decorative)
            request.GetFillParams()->StitchType = CSGFillParams::kDecorative;
        else
            request.GetFillParams()->Trapunto = 1;
        request.SetEntryPoint(entry.x, entry.y);
        request.SetExitPoint(exit.x, exit.y);
        const auto fill = fixtures::FillAlongLines(comb, {{{0.0, 0.0}, {std::cos(angle), std::sin(angle)}}}, request);
        const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
        ASSERT_FALSE(stitches.empty());
        fixtures::Render(decorative ? "decorative-fine-comb-end" : "trapunto-fine-comb-end", comb, stitches);
        EXPECT_LE(stitches.back().Distance(exit), 1.0);
    }
}

/// A body 1138 wide and 588 tall with a spike 24 wide and 200 tall on its top, and the holes.
std::vector<Polygon> Spike(const std::vector<Polygon>& holes)
{
    std::vector<Polygon> outlines{{{-738.2, -248.0}, {400.0, -248.0}, {400.0, 340.0}, {-100.0, 340.0}, {-112.0, 540.0},
        {-124.0, 340.0}, {-738.2, 340.0}}};
    outlines.insert(outlines.end(), holes.begin(), holes.end());
    return outlines;
}

/// Fills the outlines as a fill object hands a decorative fill to the engine: a 40 x 20 zigzag motif laid out by
/// its pattern frame, whose centre sets the rows' level and whose periods give the stitch length and the row
/// distance, along a slanted direction line; entry and exit by opposite corners.
std::vector<CPoint2D> FramedMotifFill(const std::vector<Polygon>& outlines, double degrees, double density)
{
    CSGFillInformation request;
    CSGFillParams& fill = *request.GetFillParams();
    fill.StitchType = CSGFillParams::kDecorative;
    fill.StLength = 38.0;
    fill.Density = density;
    request.BeginAddDecorative(std::numbers::pi / 2.0);
    for (int i = 0; i <= 4; ++i)
        request.AddStitch(10.0 * i, i % 2 ? 20.0 : 0.0, 0);
    request.EndAddDecorative();
    request.SetEntryPoint(390.0, -248.0);
    request.SetExitPoint(-728.2, 340.0);
    CDirectionLines lines;
    const double a = degrees * std::numbers::pi / 180.0;
    lines.BeginDirectionLine(0);
    lines.AddPoint(-300.0, 0.0);
    lines.AddPoint(-300.0 + 200.0 * std::cos(a), 200.0 * std::sin(a));
    lines.EndDirectionLine();
    CSGFillEffects effects;
    effects.SetLevel(-169.0, 146.0);
    effects.PushTransformation(&lines);
    int counter = 1;
    const auto result = fixtures::FillObjects({outlines}, effects, request, &counter);
    effects.PopTransformation();
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*result);
    fixtures::Render("decorative-framed-motif-" + std::to_string(static_cast<int>(degrees)), outlines, stitches);
    return stitches;
}

TEST(TrapuntoFill, AFramedMotifSewsNoStitchLongerThanItsRepeatWhereTheShapeSplitsIntoRegions)
{
    // Rows at 104 degrees: the region that holds the entry is split there, and the row laid under its bottom,
    // where the outline is, stays with the lower part. Rows at 134 degrees beside the hole: a region's lowest row
    // lies a hair under its bottom, where the shape goes on into the regions below. The motif's low points on
    // such rows are sewn where they lie, not each reached from one far corner of the region.
    struct Case {
        const char* name;
        std::vector<Polygon> holes;
        double degrees;
        double density;
    };
    const Case cases[] = {
        {"split at the entry", {}, 104.0, 34.93},
        {"lowest row under a joined bottom", {Rect(0.0, -200.0, 250.0, -50.0)}, 134.0, 36.76},
    };
    constexpr double kRepeat = 38.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Polygon> outlines = Spike(c.holes);
        const std::vector<CPoint2D> stitches = FramedMotifFill(outlines, c.degrees, c.density);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::LongestStitch(stitches), kRepeat);
        EXPECT_LE(fixtures::MeasureStraying(outlines, stitches).farthest, 1.0);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The stitches of an underlay sewn alone over `outlines`, cut into pieces along the straight line from `from` to
/// `to`, with rows at `degrees`, entering at the first outline's first point.
std::vector<CPoint2D> UnderlayOverCutShape(
    const std::vector<Polygon>& outlines, const CPoint2D& from, const CPoint2D& to, int type, double degrees)
{
    const Polygon& outline = outlines.front();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetStitchParams()->PrimaryUnderlay.Type = type;
    request.GetFillParams()->LineOptionC = 1;
    request.SetEntryPoint(outline.front().x, outline.front().y);
    request.SetExitPoint(outline[outline.size() / 2].x, outline[outline.size() / 2].y);
    const double a = degrees * std::numbers::pi / 180.0;
    const auto fill
        = fixtures::FillAlongLines(outlines, {{{0.0, 0.0}, {std::cos(a), std::sin(a)}}}, request, {{from, to}});
    return fixtures::StitchPoints(*fill);
}

std::vector<CPoint2D> UnderlayOverCutShape(
    const Polygon& outline, const CPoint2D& from, const CPoint2D& to, int type, double degrees)
{
    return UnderlayOverCutShape(std::vector<Polygon>{outline}, from, to, type, degrees);
}

TEST(TrapuntoUnderlay, AnUnderlayGoesIntoAPieceCutOffAlongTheRowsWithinTheShape)
{
    // The stem of a T is cut off along the bar's top edge, the cut reaching past the stem over the outline. The
    // pieces are linked where the stem's corner lies on the bar's edge, far along it from the bar's own link
    // point: the needle goes into the stem and back through a point on the cut. Where the cut runs along the
    // outline, the stem's outline runs out along it and back: the walk does not follow it out.
    const Polygon tee{{0, 0}, {600, 0}, {600, 150}, {375, 150}, {375, 500}, {225, 500}, {225, 150}, {0, 150}};
    struct Case {
        int type;
        double degrees;
    };
    const Case cases[] = {
        {CSGUnderlayParams::kEdgeWalk, 0.0},
        {CSGUnderlayParams::kEdgeWalk, 45.0},
        {CSGUnderlayParams::kEdgeWalk, 135.0},
        {CSGUnderlayParams::kFillUnderlay, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "underlay " << c.type << " at " << c.degrees);
        const std::vector<CPoint2D> stitches = UnderlayOverCutShape(tee, {200, 150}, {400, 150}, c.type, c.degrees);
        fixtures::Render(
            "underlay-tee-" + std::to_string(c.type) + "-" + std::to_string(int(c.degrees)), {tee}, stitches);
        ASSERT_GT(stitches.size(), 20u);
        EXPECT_LE(fixtures::FarthestOutside({tee}, stitches), 1.0);
        // Both pieces are sewn.
        EXPECT_TRUE(std::any_of(stitches.begin(), stitches.end(), [](const CPoint2D& p) { return p.y > 400.0; }));
    }
    // The two loops of a self-crossing outline are pieces that touch where it crosses itself.
    const fixtures::Shape bowtie = fixtures::StressShape("self-crossing-bowtie");
    ASSERT_FALSE(bowtie.outlines.empty());
    for (const double degrees : {30.0, 135.0}) {
        SCOPED_TRACE(testing::Message() << "bowtie at " << degrees);
        const std::vector<CPoint2D> stitches = EdgeWalkAlone(bowtie.outlines, degrees);
        EXPECT_LE(fixtures::FarthestOutside(bowtie.outlines, stitches), 1.0);
    }
}

TEST(TrapuntoFill, AMotifLegThatWouldCrossTheGapBetweenTwoSpikesIsTakenRoundAlongTheOutline)
{
    // The motif is taller than the gap between two of the star's spikes where a row's band passes over it, and the
    // band's outline on the gap's two sides meets only below the band: a leg from one spike to the next is taken
    // round the gap's inner corner along the outline instead of straight across the gap.
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const std::vector<Polygon>& outlines = star.outlines;
    for (const double degrees : {30.0, 90.0, 135.0}) {
        SCOPED_TRACE(degrees);
        const std::vector<CPoint2D> stitches = FillAtAngle(outlines, degrees, Decorative, Zigzag);
        fixtures::Render("decorative-star-gap-" + std::to_string(static_cast<int>(degrees)), outlines, stitches);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::MeasureStraying(outlines, stitches).farthest, 1.0);
    }
}

TEST(TrapuntoFill, NeitherAMotifLegNorTheWayBackToTheRowEndCrossesBareFabric)
{
    // A fine comb whose teeth run along the rows: under a tooth's region, between the regions below it, the
    // outline runs along the rows, and a motif leg from one tooth into the next crosses it. Turned a little, a leg
    // leaves one tooth and would enter the next at once: it goes down the gap and up the other side. A star whose
    // spikes join above: the row merged over them lays the motif along the band past its own end and beyond a
    // trough between two spikes, from where the way back to the row's end follows the outline.
    struct Case {
        const char* shape;
        double degrees;
    };
    for (const Case& c : {Case{"comb-fine-40", 90.0}, Case{"comb-fine-40", 85.0}, Case{"star-30", 125.0}}) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = FillAtAngle(shape.outlines, c.degrees, Decorative, Zigzag);
        fixtures::Render(
            std::string("decorative-bare-fabric-") + c.shape + "-" + std::to_string(static_cast<int>(c.degrees)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
    }
}

TEST(TrapuntoFill, ADecorativeFillEndsAtItsExitWhereTheSideThereRunsNearlyWithTheRows)
{
    // The exit lies on a finely waved side, a little above the end of its region, where the side runs nearly along
    // the rows. The region's corner there lies within half the wide row spacing in height but 30 units along the
    // side; the fill's last stitch is at the exit, not at that corner.
    const fixtures::Shape shape = fixtures::StressShape("wavy-10000");
    ASSERT_FALSE(shape.outlines.empty());
    const Polygon& outer = shape.outlines.front();
    const CPoint2D exit = outer[outer.size() / 2];
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    Decorative(*request.GetStitchParams());
    Zigzag(request);
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(exit.x, exit.y);
    const double a = 140.0 * std::numbers::pi / 180.0;
    const auto fill = fixtures::FillAlongLines(shape.outlines, {{{0.0, 0.0}, {std::cos(a), std::sin(a)}}}, request);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    ASSERT_GT(stitches.size(), 1000u);
    EXPECT_LE(stitches.back().Distance(exit), 4.0);
}

TEST(TrapuntoFill, TheNeedleCrossesFromOnePartToAnotherThroughThePointWhereTheyTouch)
{
    // Two squares that meet at a corner. The route goes over from the lower square to the far end of the upper
    // one's side; straight from where the lower square's row left the needle, it would run through the empty
    // quarter beside the upper square.
    const fixtures::Shape shape = fixtures::StressShape("self-touching-corner");
    ASSERT_FALSE(shape.outlines.empty());
    const std::vector<CPoint2D> stitches = FillAtAngle(shape.outlines, 85.0, Decorative, Zigzag);
    fixtures::Render("decorative-touching-corner-85", shape.outlines, stitches);
    ASSERT_GT(stitches.size(), 100u);
    EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
}

TEST(TrapuntoUnderlay, AnEdgeWalkBesideACutAlongTheOutlineIsHeldInAtTheFarCorner)
{
    // The T's stem is cut off along the bar's top, the cut beginning on the outline at (200, 150) and the rows
    // running along it. The bar's top left corner, far from the cut, is walked round held in, as the others are:
    // the walk's left side goes up as far as its top runs.
    const Polygon tee{{0, 0}, {600, 0}, {600, 150}, {375, 150}, {375, 500}, {225, 500}, {225, 150}, {0, 150}};
    const std::vector<CPoint2D> stitches
        = UnderlayOverCutShape(tee, {200, 150}, {400, 150}, CSGUnderlayParams::kEdgeWalk, 0.0);
    fixtures::Render("underlay-tee-along-top-corner", {tee}, stitches);
    double left = 1e9;
    double top = -1e9;
    for (const CPoint2D& p : stitches) {
        if (p.x < 100.0 && p.y > 100.0 && p.y < 150.0)
            left = std::min(left, p.x);
        if (p.x > 20.0 && p.x < 150.0 && p.y > 100.0 && p.y < 150.0)
            top = std::max(top, p.y);
    }
    ASSERT_LT(left, 20.0);
    ASSERT_GT(top, 130.0);
    const auto nearest = std::min_element(stitches.begin(), stitches.end(), [&](const CPoint2D& a, const CPoint2D& b) {
        return a.Distance({left, top}) < b.Distance({left, top});
    });
    EXPECT_LE(nearest->Distance({left, top}), 0.5);
    EXPECT_LE(fixtures::FarthestOutside({tee}, stitches), 0.01);
}

TEST(TrapuntoUnderlay, AnEdgeWalkOverACombCutAcrossItsTeethKeepsOutOfTheGaps)
{
    // The fine comb's teeth are too thin for the walk's margin, and the cut across them leaves each tooth's tip a
    // piece of its own. The walk reaches every tip from within the comb: through a vertex from which the way to
    // the tip keeps inside, and along sides that run along the rows where the cut's pieces meet them; its dips
    // between two teeth stay within the tooth below.
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    const Polygon& outline = comb.outlines.front();
    const double cut = 150.0 * std::numbers::pi / 180.0;
    const CPoint2D middle{198.0, 100.0};
    const CPoint2D along{450.0 * std::cos(cut), 450.0 * std::sin(cut)};
    for (const double degrees : {80.0, 90.0}) {
        SCOPED_TRACE(degrees);
        const std::vector<CPoint2D> stitches
            = UnderlayOverCutShape(outline, middle - along, middle + along, CSGUnderlayParams::kEdgeWalk, degrees);
        fixtures::Render("edgewalk-cut-comb-" + std::to_string(static_cast<int>(degrees)), comb.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        const fixtures::Straying straying = fixtures::MeasureStraying(comb.outlines, stitches);
        EXPECT_LE(straying.farthest, 1.0);
        EXPECT_LE(straying.thread, 1.0);
    }
}

TEST(TrapuntoFill, TravelAlongASideThatRunsNearlyLevelGoesThroughTheSidesCorners)
{
    // Where a side runs nearly along the rows, as beside a star's spike or a comb's tooth with the rows slanted
    // into it, two samples of the side a step apart in height lie far apart along it. The straight way between
    // them cut the corner where the spike or tooth meets the rest of the shape, up to 1.19 outside; it now goes
    // through the side's own corners between them.
    struct Case {
        const char* shape;
        double angle; ///< of the rows, in degrees
        bool motif;
    };
    const Case cases[] = {{"star-30", 0.0, false}, {"star-30", 45.0, false}, {"star-30", 135.0, false},
        {"star-30", 45.0, true}, {"comb-fine-40", 45.0, true}, {"comb-fine-40", 135.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.angle) + (c.motif ? " with a motif" : ""));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches
            = FillAtAngle(shape.outlines, c.angle, Decorative, c.motif ? Zigzag : nullptr);
        fixtures::Render(
            std::string("decorative-level-side-") + c.shape + "-" + std::to_string(static_cast<int>(c.angle)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
    }
}

TEST(TrapuntoFill, TravelBetweenRowsPastAnInwardCornerGoesThroughTheCorner)
{
    // With rows slanted across a comb's tooth or past the point where a shape touches itself, two samples of the
    // side either side of the inward corner there are joined through a turn level with one of them. That turn
    // lies a little outside, in the gap beside the corner, and the travel stitches from it cut further across
    // the gap, up to 1.25 outside; the way goes through the side's own corner instead.
    struct Case {
        const char* shape;
        double angle; ///< of the rows, in degrees
    };
    const Case cases[] = {{"comb-7", 130.0}, {"comb-fine-40", 60.0}, {"self-touching-corner", 165.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.angle));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = FillAtAngle(shape.outlines, c.angle, Decorative, Zigzag);
        fixtures::Render(
            std::string("decorative-inward-corner-") + c.shape + "-" + std::to_string(static_cast<int>(c.angle)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 300u);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
    }
}

TEST(TrapuntoUnderlay, AnEdgeWalkGoesDownFromAToothIntoADipRoundTheToothsFoot)
{
    // Cut across its teeth at 145 degrees with rows at 85, the fine comb's walk comes down the middle of a tooth
    // and goes on into a dip in the base below the next gap. The straight leg there crossed the gap beside the
    // tooth, 1.98 outside with 22 units of thread over bare fabric; it now bends round the tooth's foot.
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    const double cut = 145.0 * std::numbers::pi / 180.0;
    const CPoint2D middle{198.0, 100.0};
    const CPoint2D along{450.0 * std::cos(cut), 450.0 * std::sin(cut)};
    const std::vector<CPoint2D> stitches = UnderlayOverCutShape(
        comb.outlines.front(), middle - along, middle + along, CSGUnderlayParams::kEdgeWalk, 85.0);
    fixtures::Render("edgewalk-dip-round-foot", comb.outlines, stitches);
    ASSERT_GT(stitches.size(), 100u);
    const fixtures::Straying straying = fixtures::MeasureStraying(comb.outlines, stitches);
    EXPECT_LE(straying.farthest, 1.0);
    EXPECT_LE(straying.thread, 1.0);
}

TEST(TrapuntoUnderlay, AnEdgeWalkBesideASideNearlyAlongTheRowsDoesNotFoldBackNearIt)
{
    // With rows a few degrees off a comb's teeth, the rows at a tooth's top corner leave no room for the walk at
    // the side, and their ends fall back to the rows' middles, a few units from the side. The walk then came down
    // beside the side and went back up along its own thread to where the rows give room again. Away from the
    // corners, where the walk rounds them, and from its way in from the entry, no needle point comes within half
    // the margin of the outline.
    struct Case {
        const char* shape;
        double angle; ///< of the rows, in degrees
    };
    const Case cases[] = {{"comb-7", 85.0}, {"comb-7", 95.0}, {"letter-B", 95.0}};
    const double margin = CSGUnderlayParams().BorderMargin;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.angle));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const auto stitches = EdgeWalkAlone(shape.outlines, c.angle);
        fixtures::Render(std::string("edgewalk-no-fold-") + c.shape + "-" + std::to_string(static_cast<int>(c.angle)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        const CPoint2D entry = shape.outlines.front().front();
        auto nearCorner = [&](const CPoint2D& p) {
            if (entry.Distance(p) < 6.0 * margin)
                return true;
            for (const Polygon& outline : shape.outlines)
                for (const CPoint2D& corner : outline)
                    if (corner.Distance(p) < 1.5 * margin)
                        return true;
            return false;
        };
        int crowded = 0;
        for (const CPoint2D& p : stitches)
            if (!nearCorner(p) && fixtures::DistanceToOutline(shape.outlines, p) < margin / 2.0)
                ++crowded;
        EXPECT_EQ(crowded, 0);
    }
}

TEST(TrapuntoUnderlay, AFillUnderlayOverACombCutNearlyAlongItsTeethTravelsRoundTheGapsNotAcrossThem)
{
    // The cut runs nearly along the rows' levels through one tooth, so that the underlay's travel from the side of
    // one tooth to the next goes a long way round the gap between them, down to its floor and up again. That way
    // is still the needle's way inside the comb: the travel does not go straight across the gap.
    const fixtures::Shape comb = fixtures::StressShape("comb-7");
    ASSERT_FALSE(comb.outlines.empty());
    const Polygon& outline = comb.outlines.front();
    const CPoint2D middle{195.0, 150.0};
    const double reach = std::hypot(390.0, 300.0);
    for (const double degrees : {25.0, 35.0}) {
        SCOPED_TRACE(degrees);
        const double cut = (degrees + 60.0) * std::numbers::pi / 180.0;
        const CPoint2D along{reach * std::cos(cut), reach * std::sin(cut)};
        const std::vector<CPoint2D> stitches
            = UnderlayOverCutShape(outline, middle - along, middle + along, CSGUnderlayParams::kFillUnderlay, degrees);
        fixtures::Render(
            "fillunderlay-cut-comb7-" + std::to_string(static_cast<int>(degrees)), comb.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        const fixtures::Straying straying = fixtures::MeasureStraying(comb.outlines, stitches);
        EXPECT_LE(straying.farthest, 1.0);
        EXPECT_LE(straying.thread, 1.0);
    }
}

TEST(TrapuntoFill, TravelOverThePointWhereAShapeTouchesItselfGoesThroughThatPoint)
{
    // Two squares meet at a corner, rows slanted across it. The side travel from the lower square's last row to
    // the upper square's first turns round the point where they touch; a travel stitch that cut that turn short
    // would cross the empty quarter beside it.
    const fixtures::Shape shape = fixtures::StressShape("self-touching-corner");
    ASSERT_FALSE(shape.outlines.empty());
    const auto decorative = [](CSGStitchParams& p) { p.MainFill.StitchType = CSGFillParams::kDecorative; };
    const std::pair<const char*, std::function<void(CSGStitchParams&)>> kinds[]
        = {{"trapunto", Trapunto}, {"decorative", decorative}};
    constexpr double kOnShape = 0.05;
    for (const auto& [name, setUp] : kinds)
        for (const double degrees : {130.0, 140.0}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(degrees));
            const std::vector<CPoint2D> stitches = FillAtAngle(shape.outlines, degrees, setUp);
            ASSERT_GT(stitches.size(), 300u);
            EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), kOnShape);
        }
}

/// The stitches of a trapunto or decorative fill that `setUp` asks for, with the motif that `motif` adds if any,
/// along the direction lines worked out from the outlines' shape, entered and left as `FillAtAngle` does.
std::vector<CPoint2D> FillAlongDerivedLines(const std::vector<Polygon>& outlines,
    const std::function<void(CSGStitchParams&)>& setUp, void (*motif)(CSGFillInformation&) = nullptr)
{
    CSGFillInformation request = FillRequest(outlines.front(), setUp, motif);
    const auto fill = fixtures::FillAlongLines(outlines, fixtures::DeriveDirectionLines(outlines), request);
    return fixtures::StitchPoints(*fill);
}

TEST(TrapuntoFill, SideTravelPassesExactlyOnlyThroughCornersOnTheShapeThatItWouldOtherwiseCut)
{
    // Side travel over a fine comb. Beside a tooth's foot the side's corner lies nearer than the shortest stitch
    // to the point before it: the needle stays short of it, and a piece of travel ending on the corner after it
    // cuts the foot. Along direction lines worked out from the shape, side corners map into the gaps beside the
    // teeth or lie on straight stretches of side; a stitch put on each only cuts the travel into more, shorter
    // stitches and takes the next one across a tooth's foot. Each bound lies between what the travel sews here and
    // what it sewed while it passed those corners too.
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    struct Case {
        const char* name;
        std::function<std::vector<CPoint2D>()> fill;
        double farthest; ///< how far a stitch may reach outside
        double thread; ///< how much thread may lie more than half a unit outside
        std::size_t most; ///< the most stitches
    };
    const auto atAngle
        = [&](double degrees) { return [&, degrees] { return FillAtAngle(comb.outlines, degrees, Trapunto); }; };
    const auto derived = [&](void (*setUp)(CSGStitchParams&), void (*motif)(CSGFillInformation&)) {
        return [&, setUp, motif] { return FillAlongDerivedLines(comb.outlines, setUp, motif); };
    };
    const Case cases[] = {
        {"trapunto-140", atAngle(140.0), 0.65, 3.3, 7000},
        {"trapunto-145", atAngle(145.0), 0.58, 4.0, 7500},
        {"trapunto-derived-lines", derived(Trapunto, nullptr), 0.65, 5.0, 1780},
        {"motif-derived-lines", derived(Decorative, Zigzag), 0.85, 38.5, 8120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CPoint2D> stitches = c.fill();
        fixtures::Render(std::string("side-travel-comb-fine-40-") + c.name, comb.outlines, stitches);
        ASSERT_GT(stitches.size(), 1000u);
        const fixtures::Straying straying = fixtures::MeasureStraying(comb.outlines, stitches);
        EXPECT_LE(straying.farthest, c.farthest);
        EXPECT_LE(straying.thread, c.thread);
        EXPECT_LE(stitches.size(), c.most);
    }
}

TEST(TrapuntoUnderlay, AnUnderlayGoesToAndFromAPieceJoinedToItInStepsOfItsStitch)
{
    // A cut through the point where two round holes touch, along a comb's tooth or across a spiral's arms leaves
    // pieces that the underlay enters through a point they share. The way from where it left off to that point,
    // on to where the joined piece's route begins, and back, is travel like the rest of an edge walk: in steps no
    // longer than its stitch, round the shape's bends. A fill underlay goes the same way in steps of its travel,
    // which is its stitch; its rows along a held-in outline can be a little longer.
    struct Case {
        const char* shape;
        double degrees;
        int type;
        double allowance; ///< the longest stitch, in stitch lengths of the underlay
    };
    const double stitch = CSGUnderlayParams{}.GetStLength();
    const Case cases[] = {
        {"hole-touching-hole", 30.0, CSGUnderlayParams::kEdgeWalk, 1.1},
        {"comb-7", 90.0, CSGUnderlayParams::kEdgeWalk, 1.1},
        {"spiral", 45.0, CSGUnderlayParams::kEdgeWalk, 1.1},
        {"comb-7", 170.0, CSGUnderlayParams::kFillUnderlay, 1.5},
        {"self-touching-corner", 5.0, CSGUnderlayParams::kFillUnderlay, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.degrees) + " type " + std::to_string(c.type));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        CPoint2D low = shape.outlines.front().front();
        CPoint2D high = low;
        for (const CPoint2D& p : shape.outlines.front()) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        const CPoint2D middle = (low + high) * 0.5;
        const double cut = (c.degrees + 60.0) * std::numbers::pi / 180.0;
        const CPoint2D along = CPoint2D(std::cos(cut), std::sin(cut)) * low.Distance(high);
        const std::vector<CPoint2D> stitches
            = UnderlayOverCutShape(shape.outlines, middle - along, middle + along, c.type, c.degrees);
        ASSERT_GT(stitches.size(), 20u);
        EXPECT_LE(fixtures::LongestStitch(stitches), c.allowance * stitch);
        EXPECT_LE(fixtures::MeasureStraying(shape.outlines, stitches).farthest, 1.0);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The stitches of a decorative fill with the zigzag motif over the shape cut in two by a straight line through the
/// middle of its bounds, turned `turn` degrees from the rows, which run at `degrees`.
std::vector<CPoint2D> MotifOverShapeCutThroughItsMiddle(
    const std::vector<Polygon>& outlines, double degrees, double turn)
{
    CPoint2D low = outlines.front().front();
    CPoint2D high = low;
    for (const Polygon& outline : outlines)
        for (const CPoint2D& p : outline) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    const CPoint2D middle = (low + high) * 0.5;
    const double cut = (degrees + turn) * std::numbers::pi / 180.0;
    const double reach = std::hypot(high.x - low.x, high.y - low.y);
    const CPoint2D from(middle.x - reach * std::cos(cut), middle.y - reach * std::sin(cut));
    const CPoint2D to(middle.x + reach * std::cos(cut), middle.y + reach * std::sin(cut));
    const Polygon& outer = outlines.front();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    Decorative(*request.GetStitchParams());
    Zigzag(request);
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    const double a = degrees * std::numbers::pi / 180.0;
    const auto fill
        = fixtures::FillAlongLines(outlines, {{{0.0, 0.0}, {std::cos(a), std::sin(a)}}}, request, {{from, to}});
    return fixtures::StitchPoints(*fill);
}

struct CutCase {
    const char* shape;
    double degrees;
};

void ExpectMotifOverCutShapeOnTheShape(const CutCase& c, double turn, double thread = 1.0)
{
    SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)));
    const fixtures::Shape shape = fixtures::StressShape(c.shape);
    ASSERT_FALSE(shape.outlines.empty());
    const std::vector<CPoint2D> stitches = MotifOverShapeCutThroughItsMiddle(shape.outlines, c.degrees, turn);
    fixtures::Render(std::string("decorative-cut-") + c.shape + "-" + std::to_string(static_cast<int>(c.degrees)),
        shape.outlines, stitches);
    ASSERT_GT(stitches.size(), 500u);
    const fixtures::Straying straying = fixtures::MeasureStraying(shape.outlines, stitches);
    EXPECT_LE(straying.farthest, 1.0);
    EXPECT_LE(straying.thread, thread);
}

TEST(TrapuntoFill, AMotifRowUnderAPieceCutOffAlongTheRowsEndsItsTravelOnThePiece)
{
    // A cut along the rows leaves pieces no taller than the cut itself along it, each sewn by the motif row just
    // below, whose band reaches up over it. Where the route ends beside such a piece, the way left along its side
    // ends on the piece, not at the row's own height below it, beside the shape: a tooth's side, the crossing of
    // a bow-tie and the point where two holes touch.
    for (const CutCase& c :
        {CutCase{"comb-7", 35.0}, CutCase{"self-crossing-bowtie", 45.0}, CutCase{"hole-touching-hole", 85.0}})
        ExpectMotifOverCutShapeOnTheShape(c, 0.0);
}

TEST(TrapuntoFill, AMotifBandOverASpikeThatRunsPastTheNeighbouringPieceKeepsToTheOutline)
{
    // Above a piece cut off along the rows, the region over it reaches over its neighbour too, and the band is held
    // to the part over its own piece. A star's spike there runs out past that limit: its outline keeps its place
    // rather than being pressed onto the limit, where it would lie off the shape, and no motif crossing or travel
    // lies there.
    for (const CutCase& c : {CutCase{"star-30", 45.0}, CutCase{"star-30", 140.0}})
        ExpectMotifOverCutShapeOnTheShape(c, 0.0);
}

TEST(TrapuntoFill, TheWayIntoAPieceCutOffAcrossAToothGoesRoundTheGapBesideIt)
{
    // A fine comb cut across its rows: the tooth's top, cut off, is sewn from the point where it meets the piece
    // below. The needle, on the next tooth, goes there down the gap's side and up the other, however long that
    // way is, rather than straight over the gap. The comb's fine teeth leave some thread just over half a unit
    // outside at their corners in any case.
    ExpectMotifOverCutShapeOnTheShape({"comb-fine-40", 150.0}, 60.0, 20.0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The stitches of a trapunto fill over the outlines, rows at `degrees`, cut by a straight line along the rows
/// through the middle of their bounds.
std::vector<CPoint2D> TrapuntoCutAlongTheRows(const std::vector<Polygon>& outlines, double degrees)
{
    CSGFillInformation request = FillRequest(outlines.front(), Trapunto, nullptr);
    const double a = degrees * std::numbers::pi / 180.0;
    const auto fill = fixtures::FillAlongLines(
        outlines, {{{0.0, 0.0}, {std::cos(a), std::sin(a)}}}, request, {fixtures::CutThroughMiddle(outlines, degrees)});
    return fixtures::StitchPoints(*fill);
}

TEST(TrapuntoFill, AStarCutAlongTheRowsThroughASpikesAxisIsCoveredOutToTheSpikesTip)
{
    // The cut runs along the spike's axis, and the tip, stored rounded, lies a rounding off it: on one piece's
    // side at one tip and on the other's at the opposite one. The row on the axis belongs to the piece above the
    // cut and runs out to both tips; without it half of each spike, tens of units long, would stay bare.
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const double rowSpacing = CSGFillParams().Density / 2.0;
    for (const double degrees : {36.0, 72.0, 96.0, 120.0, 132.0, 156.0}) {
        SCOPED_TRACE(testing::Message() << "rows at " << degrees);
        const std::vector<CPoint2D> stitches = TrapuntoCutAlongTheRows(star.outlines, degrees);
        fixtures::Render("trapunto-star-cut-along-" + std::to_string(int(degrees)), star.outlines, stitches);
        ASSERT_GT(stitches.size(), 1000u);
        EXPECT_LE(fixtures::WidestGap(star.outlines, stitches, rowSpacing), rowSpacing + 0.5);
        EXPECT_LE(fixtures::FarthestOutside(star.outlines, stitches), 1.0);
    }
}

TEST(TrapuntoFill, ThePieceAfterAPointWhereTheCutShapeTouchesItselfIsEnteredThroughThatPoint)
{
    // The cut through the middle runs through the point where the outline touches or crosses itself, and the
    // pieces meet there. The last row of one piece ends less than the shortest stitch from that point, and the
    // next piece's route sets out from it: the needle moves onto it, and the way on into the next piece keeps to
    // the shape instead of cutting the bare corner beside the point from where the row ended.
    const CutCase cases[] = {{"self-touching-corner", 85.0}, {"self-touching-corner", 115.0},
        {"self-crossing-bowtie", 30.0}, {"self-crossing-bowtie", 60.0}};
    for (const CutCase& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = TrapuntoCutAlongTheRows(shape.outlines, c.degrees);
        fixtures::Render(std::string("trapunto-cut-along-") + c.shape + "-" + std::to_string(int(c.degrees)),
            shape.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 0.05);
    }
}

TEST(TrapuntoFill, AfterARowMergedOverAFineCombsTeethTheNeedleGoesRoundTheGapsToTheNextTooth)
{
    // Rows along the teeth of a fine comb, with a motif band taller than the gap between two teeth: a tooth's side
    // that runs along the rows is a region of no height, sewn by the row below it across the gap, and that row is
    // merged over the teeth that join at the comb's base. The border from that row's end into the region starts
    // at the region's bottom, on the next tooth, where the merged row did not leave the needle: the needle goes
    // round the gap to it, not straight across.
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    CSGFillInformation request;
    CSGFillParams& fill = *request.GetFillParams();
    fill.StitchType = CSGFillParams::kDecorative;
    fill.StLength = 38.0;
    fill.Density = 36.0;
    request.BeginAddDecorative(std::numbers::pi / 2.0);
    for (int i = 0; i <= 4; ++i)
        request.AddStitch(10.0 * i, i % 2 ? 20.0 : 0.0, 0);
    request.SetEntryPoint(0.0, 0.0);
    request.SetExitPoint(396.0, 200.0);
    CDirectionLines lines;
    fixtures::AddDirectionLines(lines, {{{198.0, 0.0}, {198.0, 200.0}}});
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    effects.SetLevel(198.0, 100.0);
    int counter = 1;
    const auto result = fixtures::FillObjects({comb.outlines}, effects, request, &counter);
    effects.PopTransformation();
    ASSERT_TRUE(result);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*result);
    fixtures::Render("decorative-merged-row-comb-fine-40", comb.outlines, stitches);
    ASSERT_GT(stitches.size(), 1000u);
    EXPECT_LE(fixtures::FarthestOutside(comb.outlines, stitches), 1.0);
}

TEST(TrapuntoFill, ARowLevelWithACombsToothSideLeavesThatSideToTheToothsRows)
{
    // Rows along the teeth, cut along the rows: the gap column beside a tooth ends on a row that lies on the
    // tooth's side, and the side runs on, level with that row, up past the gap's floor. The tooth's own rows sew
    // it; were the gap's row lengthened along it, the needle would cross the bare gap to reach the far end.
    fixtures::Shape comb = fixtures::StressShape("comb-7");
    ASSERT_FALSE(comb.outlines.empty());
    for (Polygon& outline : comb.outlines)
        for (CPoint2D& p : outline)
            p = p + CPoint2D(40.0, 80.0);
    const std::vector<CPoint2D> stitches = TrapuntoCutAlongTheRows(comb.outlines, 90.0);
    fixtures::Render("trapunto-comb-cut-along-90", comb.outlines, stitches);
    ASSERT_GT(stitches.size(), 500u);
    EXPECT_LE(fixtures::FarthestOutside(comb.outlines, stitches), 1.0);
}

} // namespace
} // namespace corvantia
