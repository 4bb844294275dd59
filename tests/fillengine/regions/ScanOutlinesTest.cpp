#include "fillengine/regions/scan/ScanOutlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

using Polygon = std::vector<CPoint2D>;

void AddOutline(CScanOutlines& engine, const Polygon& points, bool closed = true)
{
    engine.BeginOutline();
    for (const CPoint2D& p : points)
        engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
    engine.EndOutline(closed);
}

void AddObject(CScanOutlines& engine, const std::vector<Polygon>& outlines, int classId = 0, int rule = 1)
{
    engine.BeginObject(classId, rule);
    for (const Polygon& outline : outlines)
        AddOutline(engine, outline);
    engine.EndObject();
}

Polygon Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

Polygon Chain(const std::vector<CScanPoint*>& points)
{
    Polygon result;
    for (const CScanPoint* p : points)
        result.push_back(*p);
    return result;
}

/// Cuts the engine's one object along x = 10 with a cut tagged `tag` and gives the pieces. The pieces keep points of
/// the cut, so the caller keeps `cut` as long as it reads them.
std::vector<ScanShape> CutAlongXTen(CScanOutlines& engine, CScanOutlines& cut, int tag)
{
    cut.BeginObject(0, 1);
    cut.BeginOutline();
    for (const double y : {-5.0, 5.0, 15.0})
        cut.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, tag, 10.0, y);
    cut.EndOutline(false);
    engine.AppendCutOutlines(cut);
    engine.Evaluate(0);
    std::vector<ScanShape> pieces;
    engine.GetRegionOutlines(pieces, 0.0);
    return pieces;
}

/// Each piece has its corners on the cut at heights `bottom` and `top`, and they carry the cut's tag.
void ExpectSeamEndsTagged(const std::vector<ScanShape>& pieces, double bottom, double top, int tag)
{
    ASSERT_EQ(pieces.size(), 2u);
    for (const ScanShape& piece : pieces) {
        int seamEnds = 0;
        for (const CScanPoint* p : piece.front())
            if (p->x == 10.0 && (std::abs(p->y - bottom) < 1e-9 || std::abs(p->y - top) < 1e-9)) {
                EXPECT_EQ(p->value, tag) << p->y;
                ++seamEnds;
            }
        EXPECT_GE(seamEnds, 2);
    }
}

std::vector<Polygon> EdgesOf(const CScanOutlines& engine, std::size_t outline = 0)
{
    std::vector<Polygon> edges;
    for (const auto& edge : engine.Outlines().at(outline).Edges)
        edges.push_back(Chain(edge->Points));
    return edges;
}

double RegionArea(const std::vector<ScanShape>& shapes)
{
    double area = 0.0;
    for (const ScanShape& shape : shapes)
        for (const ScanContour& contour : shape)
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const CScanPoint& a = *contour[i];
                const CScanPoint& b = *contour[(i + 1) % contour.size()];
                area += (b.x - a.x) * (b.y + a.y) / 2.0;
            }
    return area;
}

} // namespace

TEST(ScanOutlines, SplitsOutlinesIntoMonotoneChainsWithoutLevelRuns)
{
    CScanOutlines rectangle;
    AddOutline(rectangle, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    EXPECT_EQ(EdgesOf(rectangle), (std::vector<Polygon>{{{10, 0}, {10, 5}}, {{0, 5}, {0, 0}}}));

    CScanOutlines diamond;
    AddOutline(diamond, {{10, 5}, {5, 10}, {0, 5}, {5, 0}});
    EXPECT_EQ(EdgesOf(diamond), (std::vector<Polygon>{{{5, 10}, {0, 5}, {5, 0}}, {{5, 0}, {10, 5}, {5, 10}}}));

    CScanOutlines riser;
    AddOutline(riser, {{0, 0}, {10, 0}, {10, 4}, {12, 4}, {12, 8}, {0, 8}});
    EXPECT_EQ(EdgesOf(riser), (std::vector<Polygon>{{{10, 0}, {10, 4}}, {{12, 4}, {12, 8}}, {{0, 8}, {0, 0}}}));
}

TEST(ScanOutlines, AnOutlineBegunOnALevelRunKeepsTheRunOutOfItsChains)
{
    // The staircase side of an L begun at its inner corner: the closing chain and the first chain both rise, but
    // the level run between them belongs to neither.
    CScanOutlines engine;
    AddOutline(engine, {{20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}, {20, 0}});
    EXPECT_EQ(EdgesOf(engine), (std::vector<Polygon>{{{10, 10}, {10, 20}}, {{0, 20}, {0, 0}}, {{20, 0}, {20, 10}}}));
    engine.Evaluate(0);
    std::vector<ScanShape> shapes;
    engine.GetRegionOutlines(shapes, 0.0);
    EXPECT_DOUBLE_EQ(std::abs(RegionArea(shapes)), 300.0);
}

TEST(ScanOutlines, DropsOutlinesWithoutHeight)
{
    CScanOutlines engine;
    AddOutline(engine, {{0, 3}, {5, 3}, {9, 3}});
    AddOutline(engine, {});
    EXPECT_TRUE(engine.Outlines().empty());
    engine.Evaluate(0);
    EXPECT_TRUE(engine.Regions().empty());
}

TEST(ScanOutlines, LevelOpenLineBecomesTwoPointEdges)
{
    CScanOutlines engine;
    AddOutline(engine, {{0, 3}, {10, 3}}, false);
    const auto& edges = engine.Outlines().at(0).Edges;
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(Chain(edges[0]->Points), (Polygon{{0, 3}, {0, 3}}));
    EXPECT_EQ(Chain(edges[1]->Points), (Polygon{{10, 3}, {10, 3}}));
    EXPECT_FALSE(edges[0]->Reversed);
    EXPECT_TRUE(edges[1]->Reversed);
    EXPECT_EQ(edges[0]->OpenEnds, CScanEdge::kFirstOpenEdge);
    EXPECT_EQ(edges[1]->OpenEnds, CScanEdge::kLastOpenEdge);
}

TEST(ScanOutlines, TaggedTwoPointCutGetsAMidpoint)
{
    CScanOutlines engine;
    engine.BeginOutline();
    engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 7, 0, 0);
    engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, 4, 8);
    engine.EndOutline(false);
    EXPECT_EQ(EdgesOf(engine), (std::vector<Polygon>{{{0, 0}, {2, 4}, {4, 8}}}));
    EXPECT_EQ(engine.Outlines()[0].Edges[0]->Points[1]->value, 7);
}

TEST(ScanOutlines, SquareIsOneRegionAndOneContour)
{
    CScanOutlines engine;
    AddObject(engine, {Square(0, 0, 10)});
    engine.Evaluate(0);
    ASSERT_EQ(engine.Regions().size(), 1u);
    EXPECT_EQ(Chain(engine.Regions()[0]->Left), (Polygon{{0, 0}, {0, 10}}));
    EXPECT_EQ(Chain(engine.Regions()[0]->Right), (Polygon{{10, 0}, {10, 10}}));
    EXPECT_EQ(engine.Clean, 1);

    std::vector<ScanShape> shapes;
    engine.GetRegionOutlines(shapes, 0.0);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(shapes[0].size(), 1u);
    EXPECT_EQ(Chain(shapes[0][0]), (Polygon{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
}

TEST(ScanOutlines, HoleSplitsTheSquareIntoFourLinkedRegions)
{
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full boundaries" : "shared boundaries");
        CScanOutlines engine;
        engine.FullBoundaries = full;
        AddObject(engine, {Square(0, 0, 30), Square(10, 10, 10)});
        engine.Evaluate(0);
        const auto& regions = engine.Regions();
        ASSERT_EQ(regions.size(), 4u);
        const CScanRegion* below = regions[0].get();
        ASSERT_EQ(below->Successors.size(), 2u);
        const CScanRegion* left = below->Successors[0];
        const CScanRegion* right = below->Successors[1];
        ASSERT_EQ(left->Successors.size(), 1u);
        const CScanRegion* above = left->Successors[0];
        EXPECT_EQ(above->Predecessors,
            (std::vector<CScanRegion*>{const_cast<CScanRegion*>(left), const_cast<CScanRegion*>(right)}));
        EXPECT_EQ(Chain(left->Right), (Polygon{{10, 10}, {10, 20}}));
        EXPECT_EQ(Chain(right->Left), (Polygon{{20, 10}, {20, 20}}));
        if (full) {
            EXPECT_EQ(Chain(left->Left), (Polygon{{0, 10}, {0, 20}}));
            EXPECT_EQ(Chain(right->Right), (Polygon{{30, 10}, {30, 20}}));
        } else {
            EXPECT_TRUE(left->Left.empty());
            EXPECT_TRUE(right->Right.empty());

            std::vector<ScanShape> shapes;
            engine.GetRegionOutlines(shapes, 0.0);
            ASSERT_EQ(shapes.size(), 1u);
            ASSERT_EQ(shapes[0].size(), 2u);
            EXPECT_EQ(Chain(shapes[0][0]),
                (Polygon{{0, 0}, {0, 10}, {0, 20}, {0, 30}, {30, 30}, {30, 20}, {30, 10}, {30, 0}}));
            EXPECT_EQ(Chain(shapes[0][1]), (Polygon{{10, 20}, {10, 10}, {20, 10}, {20, 20}}));
        }
    }
}

TEST(ScanOutlines, FillRulesAndClassesDecideOverlaps)
{
    struct Case {
        const char* name;
        int rule;
        bool twoObjects;
        int fillClass;
        double area;
        int clean;
    };
    // Squares 0..20 and 10..30 overlap in 10..20; each has area 400.
    const Case cases[] = {
        {"even-odd leaves the overlap out", 1, false, 0, 600.0, 1},
        {"nonzero fills the overlap", 0, false, 0, 700.0, 0},
        {"the later object lies on top", 1, true, 1, 400.0, 0},
        {"the earlier class loses the overlap", 1, true, 0, 300.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScanOutlines engine;
        if (c.twoObjects) {
            AddObject(engine, {Square(0, 0, 20)}, 0, c.rule);
            AddObject(engine, {Square(10, 10, 20)}, 1, c.rule);
        } else {
            AddObject(engine, {Square(0, 0, 20), Square(10, 10, 20)}, 0, c.rule);
        }
        engine.Evaluate(c.fillClass);
        std::vector<ScanShape> shapes;
        engine.GetRegionOutlines(shapes, 0.0);
        EXPECT_NEAR(std::abs(RegionArea(shapes)), c.area, 1e-9);
        EXPECT_EQ(engine.Clean, c.clean);
    }
}

TEST(ScanOutlines, CrossingEdgesAreSplitAtTheirCrossing)
{
    CScanOutlines engine;
    AddObject(engine, {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}});
    engine.Evaluate(0);
    EXPECT_EQ(engine.Clean, 0);
    int crossings = 0;
    for (const CScanOutline& outline : engine.Outlines())
        for (const auto& edge : outline.Edges)
            for (const CScanPoint* p : edge->Points)
                if (p->x == 5.0 && p->y == 5.0 && p->kind == kScanVertex)
                    ++crossings;
    EXPECT_EQ(crossings, 2);
    std::vector<ScanShape> shapes;
    engine.GetRegionOutlines(shapes, 0.0);
    EXPECT_NEAR(std::abs(RegionArea(shapes)), 50.0, 1e-9);
}

TEST(ScanOutlines, CutLinesSplitRegions)
{
    CScanOutlines vertical;
    AddObject(vertical, {{{0, 0}, {20, 0}, {20, 10}, {0, 10}}});
    CScanOutlines verticalCut;
    AddOutline(verticalCut, {{10, -5}, {10, 15}}, false);
    vertical.AppendCutOutlines(verticalCut);
    vertical.Evaluate(0);
    EXPECT_EQ(vertical.SpliceConnections().size(), 1u);
    for (const auto& region : vertical.Regions())
        EXPECT_TRUE(region->Successors.empty() && region->Predecessors.empty());
    // The cut's ends beyond the rectangle leave regions without width, which give no contour.
    std::vector<ScanShape> halves;
    vertical.GetRegionOutlines(halves, 0.0);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(Chain(halves[0][0]), (Polygon{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    EXPECT_EQ(Chain(halves[1][0]), (Polygon{{10, 0}, {10, 10}, {20, 10}, {20, 0}}));

    CScanOutlines horizontal;
    AddObject(horizontal, {{{0, 0}, {20, 0}, {20, 10}, {0, 10}}});
    CScanOutlines horizontalCut;
    AddOutline(horizontalCut, {{5, 5}, {15, 5}}, false);
    horizontal.AppendCutOutlines(horizontalCut);
    horizontal.Evaluate(0);
    const auto& regions = horizontal.Regions();
    ASSERT_GE(regions.size(), 2u);
    const CScanRegion* below = regions[0].get();
    // The region below ends at the cut; the region above begins there, joined only through the cut's sides.
    EXPECT_EQ(Chain(below->Left).back().y, 5.0);
    EXPECT_EQ(Chain(below->Right).back().y, 5.0);
    for (const CScanRegion* next : below->Successors)
        EXPECT_TRUE(next->Left.empty() || next->Left.front()->y == 5.0);
}

TEST(ScanOutlines, BothPiecesOfACutOutlineKnowWhereTheCutLeavesIt)
{
    // The outline's slanted bottom and top cross the cut: the corners of both pieces there lie on the cut and
    // carry its tag.
    constexpr int kCutTag = 7;
    CScanOutlines cut;
    CScanOutlines engine;
    AddObject(engine, {{{0, 0}, {20, 2}, {20, 12}, {0, 10}}});
    ExpectSeamEndsTagged(CutAlongXTen(engine, cut, kCutTag), 1.0, 11.0, kCutTag);
}

TEST(ScanOutlines, CoincidentVerticesShareTheFirstLink)
{
    CScanOutlines engine;
    engine.BeginObject(0, 1);
    engine.BeginOutline();
    engine.AddPoint(CScanOutlines::kAdd, 11, kScanVertex, 0, -1, 0, 0, 0);
    engine.AddPoint(CScanOutlines::kAdd, 12, kScanVertex, 0, -1, 0, 10, 5);
    engine.AddPoint(CScanOutlines::kAdd, 13, kScanVertex, 0, -1, 0, 0, 10);
    engine.EndOutline(true);
    engine.BeginOutline();
    engine.AddPoint(CScanOutlines::kAdd, 0, kScanVertex, 0, -1, 0, 10, 5);
    engine.AddPoint(CScanOutlines::kAdd, 0, kScanVertex, 0, -1, 0, 20, 0);
    engine.AddPoint(CScanOutlines::kAdd, 0, kScanVertex, 0, -1, 0, 20, 10);
    engine.EndOutline(true);
    engine.EndObject();
    engine.Evaluate(0);
    for (const CScanOutline& outline : engine.Outlines())
        for (const auto& edge : outline.Edges)
            for (const CScanPoint* p : edge->Points)
                if (p->x == 10.0 && p->y == 5.0) {
                    EXPECT_EQ(p->userValue, 12);
                }
}

TEST(ScanOutlines, ALevelRunKeepsAPointsLinkWhereItWasGiven)
{
    // The rectangle's top runs level from (10, 5) to (0, 5) through a linked point at (5, 5), as a splice's end on
    // the outline is. The run is not stored, and the chain that begins at its far end does not stand for that
    // point; given twice at the far end itself, the link goes with the point's copy.
    constexpr ScanLink kGiven = 7;
    struct Case {
        const char* name;
        CPoint2D linked;
        ScanLink farEnd;
    };
    for (const Case& c : {Case{"inside the run", {5, 5}, kNoLink}, Case{"at its far end", {0, 5}, kGiven}}) {
        SCOPED_TRACE(c.name);
        CScanOutlines engine;
        engine.BeginObject(0, 1);
        engine.BeginOutline();
        for (const CPoint2D& p : Polygon{{0, 0}, {10, 0}, {10, 5}})
            engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
        engine.AddPoint(CScanOutlines::kAdd, kGiven, kScanVertex, 0, -1, 0, c.linked.x, c.linked.y);
        engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, 0, 5);
        engine.EndOutline(true);
        engine.EndObject();
        const auto& edges = engine.Outlines().at(0).Edges;
        ASSERT_EQ(edges.size(), 2u);
        const CScanPoint& top = *edges.back()->Points.front();
        EXPECT_EQ(CPoint2D(top), CPoint2D(0, 5));
        EXPECT_EQ(top.userValue, c.farEnd);
    }
}

TEST(ScanOutlines, OffsetMovesSidesInwardButKeepsTwoUnits)
{
    struct Case {
        double width;
        double shift;
    };
    for (const Case c : {Case{10.0, 1.0}, Case{3.0, 0.5}, Case{1.5, 0.0}}) {
        SCOPED_TRACE(c.width);
        CScanOutlines engine;
        engine.FullBoundaries = true;
        AddObject(engine, {{{0, 0}, {c.width, 0}, {c.width, 10}, {0, 10}}});
        engine.Evaluate(0);
        std::vector<ScanShape> shapes;
        engine.GetRegionOutlines(shapes, -1.0);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(Chain(shapes[0][0]),
            (Polygon{{c.shift, 0}, {c.shift, 10}, {c.width - c.shift, 10}, {c.width - c.shift, 0}}));
    }
}

TEST(ScanOutlines, SeparateSquaresGiveSeparateShapes)
{
    CScanOutlines engine;
    AddObject(engine, {Square(0, 0, 10), Square(20, 5, 10)});
    engine.Evaluate(0);
    std::vector<ScanShape> shapes;
    engine.GetRegionOutlines(shapes, 0.0);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0][0].front()->x, 0.0);
    EXPECT_EQ(shapes[1][0].front()->x, 20.0);
}

TEST(ScanOutlines, RowTablesInterpolateTheBoundary)
{
    CScanOutlines engine;
    AddObject(engine, {{{0, 0}, {10, 0}, {20, 10}, {0, 10}}});
    engine.Evaluate(0);
    ASSERT_EQ(engine.Regions().size(), 1u);
    CScanRegion& region = *engine.Regions()[0];
    EXPECT_DOUBLE_EQ(region.RightXAt(5.0).x, 15.0);
    EXPECT_DOUBLE_EQ(region.RightXAt(2.5).x, 12.5);
    EXPECT_DOUBLE_EQ(region.LeftXAt(7.0).x, 0.0);
}

} // namespace corvantia

namespace corvantia {
namespace {

double ShoelaceArea(const std::vector<CPoint2D>& polygon)
{
    double area = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const CPoint2D& a = polygon[i];
        const CPoint2D& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::abs(area) / 2.0;
}

/// A simple star-shaped polygon with pseudo-random radii, turned slightly so that no side is level.
std::vector<CPoint2D> Star(int points, unsigned seed)
{
    std::vector<CPoint2D> result;
    unsigned s = seed;
    for (int i = 0; i < points; ++i) {
        s = s * 214013u + 2531011u;
        const double radius = 50.0 + static_cast<double>((s >> 16) & 0x7fff) / 32767.0 * 150.0;
        const double angle = 0.1234 + 2.0 * 3.141592653589793 * i / points;
        result.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return result;
}

/// A circle of many points, each moved in or out at random and then onto a grid of `grid` units, so that many
/// vertices share a height and the sweep meets many edges at once near the top and the bottom.
std::vector<CPoint2D> RoughCircle(int points, unsigned seed, double grid)
{
    std::vector<CPoint2D> result;
    unsigned s = seed;
    for (int i = 0; i < points; ++i) {
        s = s * 214013u + 2531011u;
        const double radius = 500.0 + (static_cast<double>((s >> 16) & 0x7fff) / 32767.0 - 0.5) * 6.0;
        const double angle = 2.0 * 3.141592653589793 * i / points;
        result.push_back(
            {std::round(radius * std::cos(angle) / grid) * grid, std::round(radius * std::sin(angle) / grid) * grid});
    }
    return result;
}

std::vector<CPoint2D> Comb(int teeth)
{
    std::vector<CPoint2D> result{{0, 0}, {teeth * 20.0, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        result.push_back({t * 20.0 + 10.0, 100.0});
        result.push_back({t * 20.0 + 5.0, 100.0});
        result.push_back({t * 20.0 + 5.0, 20.0});
        result.push_back({t * 20.0, 20.0});
    }
    result.back().x = 0.0;
    return result;
}

} // namespace

TEST(ScanOutlines, ContoursKeepTheAreaOfAwkwardPolygons)
{
    std::vector<std::vector<CPoint2D>> shapes{Comb(7)};
    for (unsigned seed = 1; seed <= 20; ++seed)
        shapes.push_back(Star(static_cast<int>(seed * 37), seed));
    for (const double grid : {1e-9, 0.01, 0.5})
        shapes.push_back(RoughCircle(3000, 7, grid));
    for (const auto& polygon : shapes) {
        SCOPED_TRACE(polygon.size());
        CScanOutlines engine;
        AddObject(engine, {polygon});
        engine.Evaluate(0);
        std::vector<ScanShape> contours;
        engine.GetRegionOutlines(contours, 0.0);
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_EQ(contours[0].size(), 1u);
        EXPECT_NEAR(std::abs(RegionArea(contours)), ShoelaceArea(polygon), 1e-6 * ShoelaceArea(polygon));
    }
}

TEST(ScanOutlines, EdgesThatCrossBetweenTheirVerticesAreSplitWhereverTheSweepMeetsTheCrossing)
{
    // Each side of the bow tie cut into collinear pieces: the crossing chains pass several vertices, of their
    // own and of the other chains, before they meet.
    for (const int pieces : {2, 7, 40}) {
        SCOPED_TRACE(pieces);
        Polygon bowTie;
        const Polygon corners{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
        for (std::size_t c = 0; c < corners.size(); ++c) {
            const CPoint2D from = corners[c];
            const CPoint2D to = corners[(c + 1) % corners.size()];
            for (int k = 0; k < pieces; ++k)
                bowTie.push_back(from + (to - from) * (static_cast<double>(k) / pieces));
        }
        // Beside it a strip whose side has a vertex at many heights in between, each an event of the sweep.
        Polygon strip{{20, -0.01}, {21, -0.01}};
        for (int k = 0; k <= 160; ++k)
            strip.push_back({k % 2 == 0 ? 21.0 : 21.5, k * 0.0625 + 0.01});
        strip.push_back({20, 10.01});
        CScanOutlines engine;
        AddObject(engine, {bowTie, strip});
        engine.Evaluate(0);
        EXPECT_EQ(engine.Clean, 0);
        std::vector<ScanShape> shapes;
        engine.GetRegionOutlines(shapes, 0.0);
        EXPECT_NEAR(std::abs(RegionArea(shapes)), 50.0 + std::abs(ShoelaceArea(strip)), 1e-9);
    }
}

} // namespace corvantia

namespace corvantia {
namespace {

TEST(ScanOutlines, BothPiecesKnowWhereACutPassesThroughAnOutlinePoint)
{
    // The cut passes exactly through a point of the outline's bottom and one of its top, once where the outline
    // turns and once where it runs on: the corners of both pieces there lie on the cut and carry its tag.
    constexpr int kCutTag = 7;
    const std::vector<Polygon> outlines{
        {{0, 0}, {10, 1}, {20, 0}, {20, 10}, {10, 11}, {0, 10}},
        {{0, 0}, {10, -1}, {20, 0}, {20, 10}, {10, 11}, {0, 10}},
        {{0, 0}, {10, 1}, {20, 2}, {20, 12}, {10, 11}, {0, 10}},
    };
    for (const Polygon& outline : outlines) {
        SCOPED_TRACE(testing::Message() << "bottom through (10, " << outline[1].y << ")");
        CScanOutlines cut;
        CScanOutlines engine;
        AddObject(engine, {outline});
        ExpectSeamEndsTagged(CutAlongXTen(engine, cut, kCutTag), outline[1].y, outline[4].y, kCutTag);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// Every region's sides, point by point with the values the points carry, and how many regions follow it.
std::vector<std::vector<double>> DescribeRegions(const CScanOutlines& engine)
{
    std::vector<std::vector<double>> described;
    for (const auto& region : engine.Regions()) {
        std::vector<double>& values = described.emplace_back();
        for (const auto* side : {&region->Left, &region->Right}) {
            values.push_back(static_cast<double>(side->size()));
            for (const CScanPoint* p : *side)
                values.insert(values.end(), {p->x, p->y, double(p->userValue), double(p->value), double(p->kind)});
        }
        values.push_back(static_cast<double>(region->Successors.size()));
    }
    return described;
}

TEST(ScanOutlines, ACopyEvaluatesAsItsSourceDoesAndLeavesItToBeEvaluated)
{
    // Full boundaries give the sides that the hole splits off points of their own, which shows when a copy
    // loses the setting; the second object and the cut show whether it keeps the objects and the cut lines.
    CScanOutlines source;
    source.FullBoundaries = true;
    AddObject(source, {Square(0, 0, 30), Square(10, 10, 10)}, 0);
    AddObject(source, {Square(25, 25, 10)}, 1);
    CScanOutlines cut;
    AddOutline(cut, {{5, -5}, {5, 40}}, false);
    source.AppendCutOutlines(cut);

    const std::unique_ptr<CScanOutlines> copy = source.CopyOutlines();
    copy->Evaluate(0);
    EXPECT_TRUE(source.Regions().empty());
    source.Evaluate(0);
    ASSERT_FALSE(copy->Regions().empty());
    EXPECT_EQ(DescribeRegions(*copy), DescribeRegions(source));
    EXPECT_EQ(copy->Clean, source.Clean);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// An engine holding the given objects, each a list of closed outlines, with a cut line when asked.
struct SweptShape {
    std::string name;
    std::vector<std::vector<Polygon>> objects;
    bool cut = false;
};

void AddShape(CScanOutlines& engine, CScanOutlines& cut, const SweptShape& shape)
{
    for (std::size_t i = 0; i < shape.objects.size(); ++i)
        AddObject(engine, shape.objects[i], static_cast<int>(i));
    if (shape.cut) {
        AddOutline(cut, {{5, -5}, {5, 40}}, false);
        engine.AppendCutOutlines(cut);
    }
}

TEST(ScanOutlines, TheFullBoundariesKeptBesideASweepAreThoseOfASecondSweep)
{
    const std::vector<SweptShape> shapes{
        {"square with a hole", {{Square(0, 0, 30), Square(10, 10, 10)}}},
        {"two objects and a cut", {{Square(0, 0, 30), Square(10, 10, 10)}, {Square(25, 25, 10)}}, true},
        {"comb", {{Comb(7)}}},
        {"star", {{Star(111, 3)}}},
        {"rough circle", {{RoughCircle(3000, 7, 1e-9)}}},
        {"rough circle on a grid", {{RoughCircle(3000, 7, 0.5)}}},
    };
    for (const SweptShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        CScanOutlines twiceCut;
        CScanOutlines twice;
        AddShape(twice, twiceCut, shape);
        twice.Evaluate(0);
        twice.FullBoundaries = true;
        twice.Evaluate(0);

        CScanOutlines onceCut;
        CScanOutlines once;
        AddShape(once, onceCut, shape);
        once.Evaluate(0);
        ASSERT_TRUE(once.TakeFullBoundaries());
        EXPECT_EQ(DescribeRegions(once), DescribeRegions(twice));
        EXPECT_FALSE(once.TakeFullBoundaries());
    }
}

TEST(ScanOutlines, ASweepThatChangesItsOutlinesKeepsNoFullBoundaries)
{
    // Crossing edges are split where they cross, and coincident points given apart come to share one link:
    // a second sweep starts from outlines changed so.
    CScanOutlines crossing;
    AddObject(crossing, {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}});
    crossing.Evaluate(0);
    EXPECT_FALSE(crossing.TakeFullBoundaries());

    CScanOutlines linked;
    linked.BeginObject(0, 1);
    for (const auto& [outline, link] :
        {std::pair{Polygon{{0, 0}, {10, 5}, {0, 10}}, 12}, std::pair{Polygon{{10, 5}, {20, 0}, {20, 10}}, 21}}) {
        linked.BeginOutline();
        for (const CPoint2D& p : outline)
            linked.AddPoint(CScanOutlines::kAdd, link, kScanVertex, 0, -1, 0, p.x, p.y);
        linked.EndOutline(true);
    }
    linked.EndObject();
    linked.Evaluate(0);
    EXPECT_FALSE(linked.TakeFullBoundaries());

    CScanOutlines full;
    full.FullBoundaries = true;
    AddObject(full, {Square(0, 0, 30), Square(10, 10, 10)});
    full.Evaluate(0);
    EXPECT_FALSE(full.TakeFullBoundaries());
}

} // namespace
} // namespace corvantia
