#include "fillengine/lines/StitchLine.h"
#include "fillengine/regions/StitchDigest.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace corvantia {
namespace {

using Polygon = std::vector<CPoint2D>;

void Sweep(CScanOutlines& engine, const std::vector<Polygon>& outlines)
{
    engine.BeginObject(0, 1);
    for (const Polygon& outline : outlines) {
        engine.BeginOutline();
        for (const CPoint2D& p : outline)
            engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
        engine.EndOutline(true);
    }
    engine.EndObject();
    engine.Evaluate(0);
}

class PlainGraph : public CFillGraph { };

} // namespace

TEST(FillGraphBuild, RegionsAroundAHoleShareTheirCorners)
{
    CScanOutlines engine;
    Sweep(engine, {{{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}});
    PlainGraph graph;
    graph.Build(engine, nullptr, 0.0);
    ASSERT_EQ(graph.Regions().size(), 4u);
    for (const auto& r : graph.Regions()) {
        ASSERT_TRUE(r->bottomLeft && r->bottomRight && r->topLeft && r->topRight);
        EXPECT_EQ(r->walkFlags, CGraphRegion::kLeftWalked | CGraphRegion::kRightWalked);
    }
    // The lower region's top corners are the side regions' bottom corners.
    const CGraphRegion& below = *graph.Regions()[0];
    ASSERT_EQ(below.regionsAbove.size(), 2u);
    EXPECT_EQ(below.topLeft, below.regionsAbove[0]->bottomLeft);
    EXPECT_EQ(below.topRight, below.regionsAbove[1]->bottomRight);
    std::set<std::pair<double, double>> corners;
    for (const auto& v : graph.Vertices())
        corners.insert({v->position.x, v->position.y});
    EXPECT_EQ(corners.size(), graph.Vertices().size());
}

TEST(FillGraphBuild, StackedRegionsMergeIntoOne)
{
    // A comb's back gives one region below the teeth; each tooth is one region above it.
    CScanOutlines engine;
    Sweep(engine, {{{0, 0}, {50, 0}, {50, 40}, {40, 40}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}});
    PlainGraph graph;
    graph.Build(engine, nullptr, 0.0);
    ASSERT_EQ(graph.Regions().size(), 3u);
    const CGraphRegion& back = *graph.Regions()[0];
    EXPECT_EQ(back.regionsAbove.size(), 2u);
    for (const CGraphRegion* tooth : back.regionsAbove) {
        EXPECT_EQ(tooth->leftChain.back().y, 40.0);
        EXPECT_EQ(tooth->regionsBelow.size(), 1u);
    }
}

TEST(FillGraphBuild, RowRangesFollowTheSpacing)
{
    CScanOutlines engine;
    Sweep(engine, {{{0, 2.005}, {10, 2.005}, {10, 5}, {0, 5}}});
    PlainGraph graph;
    graph.Density = 2.0; // rows one unit apart
    graph.Build(engine, nullptr, 0.0);
    ASSERT_EQ(graph.Regions().size(), 1u);
    CGraphRegion& r = *graph.Regions()[0];
    int first = 0;
    int last = 0;
    r.GetRowRange(graph, r.bottomLeft, r.topLeft, true, first, last, true, false, false);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    r.GetRowRange(graph, r.bottomLeft, r.topLeft, true, first, last, false, false, false);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);
    EXPECT_DOUBLE_EQ(r.RowPosition(3), 3.0);
    r.upwardContinuation = 2;
    r.GetRowRange(graph, r.bottomLeft, r.topLeft, true, first, last, false, false, true);
    EXPECT_EQ(last, 7);
}

TEST(FillGraphBuild, BoundaryLookupsInterpolateAndExtend)
{
    CScanOutlines engine;
    Sweep(engine, {{{0, 0}, {20, 0}, {30, 10}, {0, 10}}});
    PlainGraph graph;
    graph.Build(engine, nullptr, 0.0);
    CGraphRegion& r = *graph.Regions()[0];
    EXPECT_DOUBLE_EQ(r.RightPointAt(5.0).x, 25.0);
    EXPECT_DOUBLE_EQ(r.RightPointAt(10.0).x, 30.0);
    r.topExtension = 3;
    EXPECT_EQ(r.LeftPointAt(20.0), CPoint2D(0.0, 13.0));
    EXPECT_NEAR(r.BoundaryAngle(1, 2.0), std::atan2(1.0, 1.0), 1e-12);
}

} // namespace corvantia

namespace corvantia {

TEST(FillGraphBuild, SidePathsRunFromTheFirstHeightToTheSecond)
{
    CScanOutlines engine;
    Sweep(engine, {{{0, 0}, {40, 0}, {40, 100}, {0, 100}}});
    PlainGraph graph;
    graph.Build(engine, nullptr, 0.0);
    CGraphRegion& r = *graph.Regions()[0];
    std::vector<SideRecord> path;
    EXPECT_DOUBLE_EQ(r.BuildSideSegment(1, &path, nullptr, nullptr, false, false, nullptr, 80.0, 20.0, 10.0), 60.0);
    ASSERT_EQ(path.size(), 7u);
    EXPECT_EQ(path.front().graph, CPoint2D(40, 80));
    EXPECT_EQ(path.back().graph, CPoint2D(40, 20));
    // Heights less than 0.5 apart give a path only when its two ends lie more than 15 apart.
    path.clear();
    EXPECT_EQ(r.BuildSideSegment(-1, &path, nullptr, nullptr, false, false, nullptr, 50.0, 50.3, 10.0), 0.0);
    EXPECT_TRUE(path.empty());
}

TEST(FillGraphMapping, APointAfterAGapPassedOverIsReachedWithoutTravelStitches)
{
    CSGFillInformation request;
    CStitchFill output;
    PlainGraph graph;
    graph.Prepare(&output, &request, nullptr);
    graph.TravelLength = 30.0;
    const auto emit = [&](double x) {
        graph.EmitPoint({x, 0.0}, 1, 1, CFillGraph::kUnset, CFillGraph::kUnset, nullptr, 0, 0, 0.0);
    };
    emit(0.0);
    emit(100.0);
    EXPECT_EQ(output.NumberOfStitches(), 5); // travel stitches every 25 on the way
    graph.StitchLine()->SetLongGapMark(true);
    emit(200.0);
    EXPECT_EQ(output.NumberOfStitches(), 6);
    // The mark is taken by that point: the next one is reached by travel again.
    EXPECT_FALSE(graph.StitchLine()->TakeLongGapMark());
    emit(300.0);
    EXPECT_EQ(output.NumberOfStitches(), 10);
}

namespace {

/// A shape of the given rings, as the region a fill keeps within.
std::unique_ptr<COutlineRegion> ShapeOf(const std::vector<Polygon>& rings)
{
    auto region = std::make_unique<COutlineRegion>();
    int key = 1;
    for (const Polygon& ring : rings) {
        region->newOutline = 1;
        for (const CPoint2D& p : ring)
            region->AddPoint(key++, p.x, p.y, 0, 0, 0);
    }
    return region;
}

} // namespace

// A graph sewn after another, such as the base of a comb after a tooth joined to it, begins away from where the
// needle stands. Where the straight way there keeps within the shape, it is cut into steps no longer than the
// travel; across the gap between two separate parts of the shape it stays one stitch, which can be trimmed, and
// leaves no needle point on the bare fabric between them.
TEST(FillGraphMapping, TheFirstPointOfAGraphIsReachedInStepsOnlyWhereTheWayThereKeepsWithinTheShape)
{
    const Polygon comb{{0, 0}, {300, 0}, {300, 260}, {240, 260}, {240, 60}, {60, 60}, {60, 260}, {0, 260}};
    const Polygon leftIsland{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Polygon rightIsland{{200, 0}, {300, 0}, {300, 100}, {200, 100}};
    struct Case {
        const char* name;
        std::vector<Polygon> shape;
        CPoint2D needle;
        CPoint2D first;
        bool stepped;
    };
    const Case cases[] = {
        {"from a tooth's foot across the base", {comb}, {60, 60}, {295, 5}, true},
        {"across the gap between two islands", {leftIsland, rightIsland}, {100, 50}, {200, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<COutlineRegion> shape = ShapeOf(c.shape);
        CSGFillInformation request;
        CStitchFill output;
        output.WriteStitch(c.needle.x, c.needle.y, 0, 0); // where the graph sewn before left the needle
        PlainGraph graph;
        graph.Prepare(&output, &request, nullptr);
        graph.shape = shape.get();
        graph.TravelLength = 30.0;
        graph.EmitPoint(c.first, 1, 1, CFillGraph::kUnset, CFillGraph::kUnset, nullptr, 0, 0, 0.0);
        std::vector<CPoint2D> stitches;
        fixtures::RecordStitches(output);
        for (int i = 0; i < output.NumberOfStitches(); ++i) {
            CPoint2D at;
            int flag = 0;
            output.GetStitch(i, at.x, at.y, flag);
            stitches.push_back(at);
        }
        ASSERT_FALSE(stitches.empty());
        EXPECT_EQ(stitches.back(), c.first);
        if (!c.stepped) {
            EXPECT_EQ(stitches.size(), 2u);
            continue;
        }
        EXPECT_GT(stitches.size(), 2u);
        const double step = std::max(graph.TravelLength, graph.GetStitchLength());
        for (std::size_t i = 1; i < stitches.size(); ++i)
            EXPECT_LE(stitches[i].Distance(stitches[i - 1]), step + 1e-9) << "stitch " << i;
    }
}

// A hole whose side runs along a flat side of the outline leaves the sweep two sides that lie on each other there,
// paired into a region of no width. Its ends are not squared: over the flat stretch that would carry them out over
// the hole and beyond the outline.
TEST(FillGraphBuild, ARegionOfNoWidthKeepsItsEndsWhereTheyAre)
{
    const Polygon outline{{0, 0}, {30, 0}, {30, 10}, {-120, 6}, {-100, 5}, {-50, 2.5}};
    const Polygon hole{{0, 0}, {10, 1}, {-80, 5}, {-100, 5}};
    CScanOutlines engine;
    Sweep(engine, {outline, hole});
    PlainGraph graph;
    graph.Build(engine, nullptr, 0.0);
    ASSERT_FALSE(graph.Regions().empty());
    for (const auto& r : graph.Regions())
        for (const auto* chain : {&r->leftChain, &r->rightChain})
            for (const CGraphPoint& p : *chain) {
                SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
                // Every chain point lies on or within the outline's sides: right of its lower flat side.
                EXPECT_GE(p.x, -20.0 * p.y - 1e-6);
            }
}

} // namespace corvantia

namespace corvantia {

// Where a cut runs along the outline for a stretch, the piece's outline runs out along the stretch and straight
// back. The sweep makes such a spur a region of no width by itself, which holds nothing to sew; the graph leaves
// it out. A graph with nothing but such regions, as of an outline held in to a line, keeps them.
TEST(FillGraphBuild, ASpurOfTheOutlineMakesNoRegionOfItsOwn)
{
    CScanOutlines withSpur;
    Sweep(withSpur, {{{0, 0}, {100, 0}, {100, 50}, {130, 80}, {100, 50}, {100, 100}, {0, 100}}});
    PlainGraph graph;
    graph.Build(withSpur, nullptr, 0.0);
    ASSERT_FALSE(graph.Regions().empty());
    for (const auto& r : graph.Regions())
        for (const CGraphPoint& p : r->rightChain)
            EXPECT_LE(p.x, 100.0) << p.y;

    CScanOutlines line;
    Sweep(line, {{{0, 0}, {30, 30}, {60, 60}, {30, 30}}});
    PlainGraph lineGraph;
    lineGraph.Build(line, nullptr, 0.0);
    EXPECT_FALSE(lineGraph.Regions().empty());
}

} // namespace corvantia
