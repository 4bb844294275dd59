/*
 * Runs the fill engine on simple shapes with automatic stitch direction and checks the direction
 * lines it derives. Derive feeds keyed outlines through EvaluateOutlines and EvaluateFill, then
 * reads back the lines, the vertex keys at their ends and the final mode. Most tests judge those
 * lines by geometry, such as distance from a centre or from an edge. The parallel test instead
 * compares a free run with one pinned to a single processor, and passes both sets of lines to
 * FillAlongLines to compare the resulting stitches as well.
 */
#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

using fixtures::Polygon;

// A line's two ends, each with the key of the outline vertex it names. Key 0 means that the end
// names none, which is why the outlines in Derive number their vertices from 100.
struct DerivedLine {
    CPoint2D a;
    CPoint2D b;
    unsigned keyA = 0;
    unsigned keyB = 0;
};

struct Derived {
    std::vector<DerivedLine> lines;
    int mode = 0;
};

/// Evaluates the objects with automatic direction and answers the derived lines and the mode the lines end in.
/// With oneProcessor the calling thread may run on one processor only, so the regions are built on it.
Derived Derive(const std::vector<std::vector<Polygon>>& objects, bool oneProcessor = false)
{
    CDirectionLines directions;
    // The same object carries the request in and the outcome out: EvaluateFill may change this
    // mode, so it is read again only after the fill has been evaluated.
    directions.SetAutoStitchDirection(CDirectionLines::kDeriveDirection);
    CSGFillEffects effects;
    // The effects are given the address of a local object, so it has to live until the matching
    // PopTransformation at the end.
    effects.PushTransformation(&directions);
    CSGFillInformation request;
    CPolygonObject polygon(1, 1.0);
    for (const std::vector<Polygon>& object : objects) {
        polygon.BeginObject(0, 1);
        for (const Polygon& outline : object) {
            // Every vertex carries a key of its own: 100 plus its index.
            std::vector<int> keys(outline.size());
            for (std::size_t i = 0; i < outline.size(); ++i)
                keys[i] = static_cast<int>(100 + i);
            polygon.BeginOutline();
            polygon.AddPoint(outline[0].x, outline[0].y, 0, -1, nullptr, &keys[0]);
            // Running up to and including outline.size() closes the outline: for four vertices the
            // lines go to 1, 2, 3 and back to 0, which is given its own key again.
            for (std::size_t i = 1; i <= outline.size(); ++i)
                polygon.AddLineTo(
                    outline[i % outline.size()].x, outline[i % outline.size()].y, nullptr, &keys[i % outline.size()]);
            polygon.EndOutline();
        }
        polygon.EndObject();
    }
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    // The thread's present mask is saved first, both to choose a processor from it and to put it
    // back after the fill.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    sched_getaffinity(0, sizeof mask, &mask);
    if (oneProcessor) {
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the lowest-numbered processor the thread is already allowed to use, since
        // processor 0 need not be in the mask.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &mask)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, nullptr));
    // Lifts the pinning as soon as the fill is evaluated, so that it does not reach later runs or
    // tests on this thread. Without oneProcessor this sets the same mask again.
    sched_setaffinity(0, sizeof mask, &mask);
    std::unique_ptr<CPolygonIterator> lines(fill->GetDirectionLines());
    Derived derived;
    derived.mode = directions.GetAutoStitchDirection();
    // Object 0 holds one outline per derived line, with the line's ends as points 0 and 1. When
    // nothing was derived there may be no object at all, and the list stays empty.
    if (lines->GetNumObjects() > 0)
        for (int l = 0; l < lines->GetNumOutlines(0); ++l) {
            DerivedLine line;
            lines->GetPoint(0, l, 0, line.a.x, line.a.y, &line.keyA, nullptr, nullptr, nullptr);
            lines->GetPoint(0, l, 1, line.b.x, line.b.y, &line.keyB, nullptr, nullptr, nullptr);
            derived.lines.push_back(line);
        }
    effects.PopTransformation();
    return derived;
}

/// Fills the objects with the derived lines as given direction lines, as the fill object does after the check.
std::vector<CPoint2D> FillAlongLines(const std::vector<std::vector<Polygon>>& objects, const Derived& derived)
{
    CDirectionLines directions;
    // Only the positions are passed on; the keys are left out, and automatic direction is not
    // requested here.
    for (const DerivedLine& line : derived.lines) {
        directions.BeginDirectionLine(0);
        directions.AddPoint(line.a.x, line.a.y);
        directions.AddPoint(line.b.x, line.b.y);
        directions.EndDirectionLine();
    }
    CSGFillEffects effects;
    effects.PushTransformation(&directions);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = 70.0;
    CPolygonObject polygon(1, 1.0);
    for (const std::vector<Polygon>& object : objects) {
        polygon.BeginObject(0, 1);
        for (const Polygon& outline : object) {
            polygon.BeginOutline();
            polygon.AddPoint(outline[0].x, outline[0].y, 0, -1, nullptr, nullptr);
            for (std::size_t i = 1; i <= outline.size(); ++i)
                polygon.AddLineTo(outline[i % outline.size()].x, outline[i % outline.size()].y, nullptr, nullptr);
            polygon.EndOutline();
        }
        polygon.EndObject();
    }
    std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, nullptr, effects, request, nullptr);
    std::vector<CPoint2D> stitches;
    fixtures::RecordStitches(*fill);
    // GetStitch also delivers a flag, which is dropped because callers compare positions only.
    for (int i = 0; i < fill->NumberOfStitches(); ++i) {
        CPoint2D p;
        int flag = 0;
        fill->GetStitch(i, p.x, p.y, flag);
        stitches.push_back(p);
    }
    effects.PopTransformation();
    return stitches;
}

void Render(const std::string& name, const std::vector<Polygon>& outlines, const Derived& derived)
{
    // Each derived line becomes a polyline of two points, drawn together with the outlines. The
    // picture is for viewing and decides no test.
    std::vector<std::vector<CPoint2D>> drawn;
    for (const DerivedLine& line : derived.lines)
        drawn.push_back({line.a, line.b});
    fixtures::RenderPolylines(name, outlines, drawn);
}

// Gives 2 * (steps + 1) vertices around the origin, so 36 steps make 74. The closing edge back to
// the first vertex is left to the code that adds the outline.
Polygon Arc(double inner, double outer, int steps)
{
    // A half ring from angle 0 to pi: outer rim forward, inner rim back.
    Polygon arc;
    for (int i = 0; i <= steps; ++i) {
        const double t = std::numbers::pi * i / steps;
        arc.emplace_back(outer * std::cos(t), outer * std::sin(t));
    }
    // The inner rim runs from pi back to 0 so that the two rims are joined by short straight ends.
    // Walked forward, the joining edges would cut across the half ring.
    for (int i = steps; i >= 0; --i) {
        const double t = std::numbers::pi * i / steps;
        arc.emplace_back(inner * std::cos(t), inner * std::sin(t));
    }
    return arc;
}

TEST(AutoDirection, ALongBarIsCrossedByLinesFromSideToSide)
{
    const Polygon bar{{0, 0}, {600, 0}, {600, 80}, {0, 80}};
    const Derived derived = Derive({{bar}});
    Render("autodir-bar", {bar}, derived);
    EXPECT_EQ(derived.mode, CDirectionLines::kDeriveDirection); // a bar does not branch
    ASSERT_GE(derived.lines.size(), 1u);
    for (const DerivedLine& line : derived.lines) {
        // Each line joins the two long sides.
        EXPECT_NEAR(std::min(line.a.y, line.b.y), 0.0, 1e-6);
        EXPECT_NEAR(std::max(line.a.y, line.b.y), 80.0, 1e-6);
        // The ends may differ by up to 40 in x, so a line may lean but must still cross the bar.
        // The limits below keep it more than 20 away from the short sides.
        EXPECT_NEAR(line.a.x, line.b.x, 40.0);
        EXPECT_GT(line.a.x, 20.0);
        EXPECT_LT(line.a.x, 580.0);
        // An end that names a point of the caller's outline names a corner of the side it lies on (the engine's
        // own midpoints name none).
        for (const auto& [end, key] : {std::pair{line.a, line.keyA}, std::pair{line.b, line.keyB}}) {
            const unsigned bottom[] = {100, 101};
            const unsigned top[] = {102, 103};
            // Half the bar's height of 80 tells the sides apart. Keys follow the vertex order, so
            // 100 and 101 are the bottom corners and 102 and 103 the top ones.
            const unsigned* side = end.y < 40.0 ? bottom : top;
            EXPECT_TRUE(key == 0 || key == side[0] || key == side[1]) << key;
        }
    }
}

TEST(AutoDirection, ACurvedBandGetsLinesAcrossItThatFollowTheBend)
{
    const Polygon band = Arc(200, 300, 36);
    const Derived derived = Derive({{band}});
    Render("autodir-band", {band}, derived);
    ASSERT_GE(derived.lines.size(), 3u);
    for (const DerivedLine& line : derived.lines) {
        // Lines run across the band, from rim to rim, pointing at the centre.
        const double ra = std::hypot(line.a.x, line.a.y);
        const double rb = std::hypot(line.b.x, line.b.y);
        // Min and max are used because either end may lie on either rim. The tolerance also covers
        // the flat edges between vertices: at 5 degrees a step, the middle of an outer edge is
        // about 0.3 inside radius 300.
        EXPECT_NEAR(std::min(ra, rb), 200.0, 2.0);
        EXPECT_NEAR(std::max(ra, rb), 300.0, 2.0);
        const double angleA = std::atan2(line.a.y, line.a.x);
        const double angleB = std::atan2(line.b.y, line.b.x);
        EXPECT_NEAR(angleA, angleB, 0.15);
        // Ends on the right rims do not prove that the line stays within the band, so three points
        // along it are tested too.
        for (double f : {0.25, 0.5, 0.75})
            EXPECT_TRUE(fixtures::Inside({band}, line.a + (line.b - line.a) * f));
    }
}

TEST(AutoDirection, BranchesAreReportedAndTwoHolesGetNothing)
{
    const Polygon y{
        {-30, 0}, {30, 0}, {30, 200}, {200, 350}, {160, 390}, {0, 250}, {-160, 390}, {-200, 350}, {-30, 200}};
    const Derived branched = Derive({{y}});
    Render("autodir-y", {y}, branched);
    // The three arms make the engine change the mode from kDeriveDirection, which the unbranched
    // bar keeps.
    EXPECT_EQ(branched.mode, CDirectionLines::kDerivedDirection);

    const Polygon box{{0, 0}, {400, 0}, {400, 200}, {0, 200}};
    const Polygon hole1{{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    const Polygon hole2{{250, 50}, {350, 50}, {350, 150}, {250, 150}};
    const Derived holes = Derive({{box, hole1, hole2}});
    EXPECT_TRUE(holes.lines.empty());
}

TEST(AutoDirection, ARingIsWalkedAcrossItsBridge)
{
    Polygon outer;
    Polygon inner;
    // Stops before 72 because Derive closes each outline itself; a point at the full turn would
    // repeat the first one.
    for (int i = 0; i < 72; ++i) {
        const double t = 2.0 * std::numbers::pi * i / 72;
        outer.emplace_back(300 * std::cos(t), 300 * std::sin(t));
        inner.emplace_back(200 * std::cos(t), 200 * std::sin(t));
    }
    // Both circles belong to one object, which makes the second one a hole. Unlike the box with
    // two holes, a shape with one hole does get lines.
    const Derived derived = Derive({{outer, inner}});
    Render("autodir-ring", {outer, inner}, derived);
    ASSERT_GE(derived.lines.size(), 3u);
    for (const DerivedLine& line : derived.lines) {
        const double ra = std::hypot(line.a.x, line.a.y);
        const double rb = std::hypot(line.b.x, line.b.y);
        EXPECT_NEAR(std::min(ra, rb), 200.0, 3.0);
        EXPECT_NEAR(std::max(ra, rb), 300.0, 3.0);
    }
}

TEST(AutoDirection, ParallelEvaluationGivesTheLinesOfOneThread)
{
    std::vector<std::vector<Polygon>> objects;
    for (int i = 0; i < 16; ++i) {
        // Each band differs in radii and vertex count, from 300 to 450 with 36 steps up to 450 to
        // 630 with 51, so lines delivered in another region order would not match.
        Polygon band = Arc(300 + 10 * i, 450 + 12 * i, 36 + i);
        for (CPoint2D& p : band)
            p.x += 1200.0 * i;
        objects.push_back({band});
    }
    if (AvailableProcessors() < 2)
        GTEST_SKIP() << "one processor: the regions are built on the calling thread either way";
    const Derived together = Derive(objects);
    const Derived one = Derive(objects, true);
    const std::vector<DerivedLine>& alone = one.lines;
    // Makes sure there is enough to compare: two runs that both derived nothing would otherwise
    // agree.
    ASSERT_GT(alone.size(), 40u);
    EXPECT_EQ(together.mode, one.mode);
    ASSERT_EQ(together.lines.size(), alone.size());
    // Line by line, in region order: both ends and the outline points they are linked to.
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(together.lines[i].a, alone[i].a) << i;
        EXPECT_EQ(together.lines[i].b, alone[i].b) << i;
        EXPECT_EQ(together.lines[i].keyA, alone[i].keyA) << i;
        EXPECT_EQ(together.lines[i].keyB, alone[i].keyB) << i;
    }
    // The fill that follows along the derived lines is the same, bit for bit.
    const std::vector<CPoint2D> stitches = FillAlongLines(objects, together);
    const std::vector<CPoint2D> oneThread = FillAlongLines(objects, one);
    std::vector<Polygon> outlines;
    for (const auto& object : objects)
        outlines.push_back(object.front());
    fixtures::Render("auto-direction-16-filled", outlines, stitches);
    ASSERT_GT(oneThread.size(), 1000u);
    // The sizes must match before the loop indexes both lists. The loop asserts instead of
    // expecting, so it stops at the first difference and does not report over a thousand stitches.
    ASSERT_EQ(stitches.size(), oneThread.size());
    for (std::size_t i = 0; i < oneThread.size(); ++i) {
        ASSERT_EQ(stitches[i].x, oneThread[i].x) << i;
        ASSERT_EQ(stitches[i].y, oneThread[i].y) << i;
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(AutoDirection, EndsInsertedOnAnEdgeNameTheEdgesStartCorner)
{
    // The band's rims are polygons of keyed vertices (100 upward); lines end between them, on new points.
    const Polygon band = Arc(200, 300, 36);
    const Derived derived = Derive({{band}});
    ASSERT_GE(derived.lines.size(), 3u);
    // Ends with key 0 are skipped below, so this count is what keeps the test from passing when no
    // end names a vertex.
    int named = 0;
    for (const DerivedLine& line : derived.lines)
        for (const auto& [end, key] : {std::pair{line.a, line.keyA}, std::pair{line.b, line.keyB}}) {
            if (key == 0)
                continue;
            ++named;
            // These two bounds must hold before the key is used: a smaller key would wrap around
            // in the unsigned subtraction, and a larger one would read past the band's 74
            // vertices.
            ASSERT_GE(key, 100u);
            ASSERT_LT(key, 100u + band.size());
            // The named vertex is one end of the band edge that holds the line's end.
            const std::size_t i = key - 100u;
            const CPoint2D& v = band[i];
            // Adding the size before subtracting keeps the index from going below zero: for vertex
            // 0 it gives 73, the last one.
            const CPoint2D& before = band[(i + band.size() - 1) % band.size()];
            const CPoint2D& after = band[(i + 1) % band.size()];
            // The end may lie on the edge before or after the named vertex, so the nearer of the
            // two counts.
            const double onEdge
                = std::min(fixtures::SegmentDistance(before, v, end), fixtures::SegmentDistance(v, after, end));
            EXPECT_LT(onEdge, 1e-6) << key;
        }
    EXPECT_GT(named, 0);
}

} // namespace
} // namespace corvantia
