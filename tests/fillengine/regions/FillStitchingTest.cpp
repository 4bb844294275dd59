#include "fillengine/regions/partition/PartitionGraph.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace corvantia {
namespace {

using Polygon = std::vector<CPoint2D>;

struct Shape {
    std::string name;
    std::vector<Polygon> outlines;
    bool separateParts = false; ///< the run may jump straight between parts on a bridge
};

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
        const double a = 0.01 + 2 * 3.141592653589793 * i / n;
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

Polygon Spiral()
{
    Polygon outer;
    Polygon inner;
    for (int i = 0; i <= 200; ++i) {
        const double a = i * 0.05;
        const double r = 40.0 + a * 25.0;
        outer.push_back({r * std::cos(a), r * std::sin(a)});
        inner.push_back({(r - 30.0) * std::cos(a), (r - 30.0) * std::sin(a)});
    }
    std::reverse(inner.begin(), inner.end());
    outer.insert(outer.end(), inner.begin(), inner.end());
    return outer;
}

bool Inside(const std::vector<Polygon>& outlines, const CPoint2D& p)
{
    int crossings = 0;
    for (const Polygon& poly : outlines)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const CPoint2D& a = poly[i];
            const CPoint2D& b = poly[(i + 1) % poly.size()];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
                ++crossings;
        }
    return crossings % 2 != 0;
}

double SegmentDistance(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const CPoint2D d = b - a;
    const double l2 = d.x * d.x + d.y * d.y;
    const double t = l2 == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2, 0.0, 1.0);
    return p.Distance(a + d * t);
}

double DistanceToOutline(const std::vector<Polygon>& outlines, const CPoint2D& p)
{
    double best = 1e300;
    for (const Polygon& poly : outlines)
        for (std::size_t i = 0; i < poly.size(); ++i)
            best = std::min(best, SegmentDistance(poly[i], poly[(i + 1) % poly.size()], p));
    return best;
}

std::vector<CPoint2D> FillStitches(const Shape& shape, CSGFillInformation& request)
{
    CScanOutlines engine;
    engine.BeginObject(0, 1);
    for (const Polygon& outline : shape.outlines) {
        engine.BeginOutline();
        for (const CPoint2D& p : outline)
            engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
        engine.EndOutline(true);
    }
    engine.EndObject();
    engine.Evaluate(0);
    CStitchFill fill;
    fill.SetMaxStLength(70.0);
    CPartitionGraph graph;
    graph.Build(engine, &request, 0.0);
    graph.Prepare(&fill, &request, nullptr);
    graph.entryPoint = shape.outlines.front().front();
    graph.exitPoint = shape.outlines.front()[shape.outlines.front().size() / 2];
    graph.Stitch(&fill, &request, nullptr);
    std::vector<CPoint2D> stitches;
    fixtures::RecordStitches(fill);
    for (int i = 0; i < fill.NumberOfStitches(); ++i) {
        double x = 0.0;
        double y = 0.0;
        int flag = 0;
        fill.GetStitch(i, x, y, flag);
        stitches.push_back({x, y});
    }
    return stitches;
}

void Render(const Shape& shape, const std::vector<CPoint2D>& stitches)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Polygon& poly : shape.outlines)
        for (const CPoint2D& p : poly) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    const double scale = 700.0 / std::max(maxX - minX, maxY - minY);
    Picture picture(760, 760, 0xffffffff);
    auto line = [&](CPoint2D a, CPoint2D b, std::uint32_t colour) {
        const int n = static_cast<int>(a.Distance(b) * scale) + 1;
        for (int i = 0; i <= n; ++i) {
            const CPoint2D p = a + (b - a) * (static_cast<double>(i) / n);
            const int px = static_cast<int>(30 + (p.x - minX) * scale);
            const int py = static_cast<int>(730 - (p.y - minY) * scale);
            if (picture.Contains(px, py))
                picture.SetPixel(px, py, colour);
        }
    };
    for (std::size_t i = 1; i < stitches.size(); ++i)
        line(stitches[i - 1], stitches[i], 0xff2040a0);
    for (const Polygon& poly : shape.outlines)
        for (std::size_t i = 0; i < poly.size(); ++i)
            line(poly[i], poly[(i + 1) % poly.size()], 0xffd02020);
    WritePng(picture, std::string(folder) + "/fill-" + shape.name + ".png");
}

/// The shapes the fill must cover: plain and awkward ones, and three of the stress set.
std::vector<Shape> CoverageShapes()
{
    std::vector<Shape> shapes{
        {"square", {Rect(0, 0, 400, 400)}},
        {"ring", {Circle(0, 0, 500, 120), Circle(0, 0, 200, 60, true)}},
        {"comb", {Comb(7)}},
        {"two-islands", {Rect(0, 0, 200, 200), Rect(300, 50, 500, 300)}, true},
        {"letter", {Rect(0, 0, 300, 500), Rect(60, 300, 240, 440, true), Rect(60, 60, 240, 240, true)}},
        {"spiral", {Spiral()}},
        {"sliver", {{{0, 0}, {600, 0}, {600, 5}, {0, 5}}}},
        {"self-touching", {{{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}}}},
    };
    for (const std::string name : {"wavy-10000", "spiral", "star-30"})
        shapes.push_back({"stress-" + name, fixtures::StressShape(name).outlines});
    return shapes;
}

/// The outline of a shape of separate parts that holds the point, within a unit; -1 for none.
int OutlineHolding(const Shape& shape, const CPoint2D& p)
{
    for (std::size_t i = 0; i < shape.outlines.size(); ++i)
        if (Inside({shape.outlines[i]}, p) || DistanceToOutline({shape.outlines[i]}, p) <= 1.0)
            return static_cast<int>(i);
    return -1;
}

/// Fills every shape at each density and checks that the stitches cover it, stay inside, form one run from the
/// entry to the exit point and keep to the longest stitch.
void CheckCoverage(const std::vector<double>& densities)
{
    const std::vector<Shape> shapes = CoverageShapes();
    ASSERT_EQ(shapes.size(), 11u);
    for (const double density : densities)
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name + " at density " + std::to_string(static_cast<int>(density)));
            CSGFillInformation request;
            request.GetFillParams()->Density = density;
            const double rowSpacing = density / 2.0;
            const std::vector<CPoint2D> stitches = FillStitches(shape, request);
            if (density == 4.0)
                Render(shape, stitches);
            ASSERT_GT(stitches.size(), 2u);

            double farthestOutside = 0.0;
            double longest = 0.0;
            std::vector<bool> inside;
            for (const CPoint2D& p : stitches)
                inside.push_back(Inside(shape.outlines, p) || DistanceToOutline(shape.outlines, p) <= 1.0);
            for (std::size_t i = 0; i < stitches.size(); ++i) {
                if (!inside[i]) {
                    // A bridge between separate parts is one straight jump from one part to the other.
                    std::size_t before = i;
                    std::size_t after = i;
                    while (before > 0 && !inside[before])
                        --before;
                    while (after + 1 < stitches.size() && !inside[after])
                        ++after;
                    const bool onBridge
                        = shape.separateParts && SegmentDistance(stitches[before], stitches[after], stitches[i]) <= 0.5;
                    if (!onBridge)
                        farthestOutside = std::max(farthestOutside, DistanceToOutline(shape.outlines, stitches[i]));
                }
                if (i > 0)
                    longest = std::max(longest, stitches[i].Distance(stitches[i - 1]));
            }
            EXPECT_LE(farthestOutside, 1.0);
            // Nor does any stitch between two points run outside, except those of a bridge between two parts.
            double farthestBetween = 0.0;
            CPoint2D worst;
            for (std::size_t i = 1; i < stitches.size(); ++i) {
                if (shape.separateParts && OutlineHolding(shape, stitches[i - 1]) != OutlineHolding(shape, stitches[i]))
                    continue;
                const double between = fixtures::FarthestOutsideBetween(shape.outlines, stitches[i - 1], stitches[i]);
                if (between > farthestBetween) {
                    farthestBetween = between;
                    worst = stitches[i];
                }
            }
            EXPECT_LE(farthestBetween, 1.0) << "stitch to " << worst.x << " " << worst.y;
            EXPECT_LE(longest, 70.0 + 1e-6);
            // The run goes from the entry point to the exit point.
            const Polygon& outer = shape.outlines.front();
            EXPECT_LE(stitches.front().Distance(outer.front()), 5.0);
            EXPECT_LE(stitches.back().Distance(outer[outer.size() / 2]), 5.0);

            // Every point of the shape lies within a row spacing and half a millimetre of some stitch.
            double widestGap = 0.0;
            double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
            for (const Polygon& poly : shape.outlines)
                for (const CPoint2D& p : poly) {
                    minX = std::min(minX, p.x);
                    minY = std::min(minY, p.y);
                    maxX = std::max(maxX, p.x);
                    maxY = std::max(maxY, p.y);
                }
            const double step = std::max(2.0, std::max(maxX - minX, maxY - minY) / 120.0);
            for (double y = minY + step / 2; y < maxY; y += step)
                for (double x = minX + step / 2; x < maxX; x += step) {
                    const CPoint2D p(x, y);
                    if (!Inside(shape.outlines, p))
                        continue;
                    double nearest = 1e300;
                    for (std::size_t i = 1; i < stitches.size() && nearest > rowSpacing; ++i)
                        nearest = std::min(nearest, SegmentDistance(stitches[i - 1], stitches[i], p));
                    widestGap = std::max(widestGap, nearest);
                }
            EXPECT_LE(widestGap, rowSpacing + 5.0);
        }
}

} // namespace

TEST(FillStitching, RowsCoverTheShapeStayInsideAndFormOneRun)
{
    // Wider rows turn farther from one row end to the next, where slanted and bent outlines lie between.
    CheckCoverage({4.0, 8.0, 12.0});
}

// At the widest row spacings a row reaches out far beyond the one before (the star's horizontal spikes), and a
// travel from a spike's tip must run back along the spike, not across the gap beside it.
TEST(FillStitching, RowsCoverTheShapeAndStayInsideAtTheWidestRowSpacing)
{
    CheckCoverage({20.0});
}

// At density 16 a move along a cut ends beside a wave whose dip reaches down to the cut: the travel keeps to the
// cut, which the needle reaches on the boundary inward of where the last row ended.
TEST(FillStitching, RowsCoverTheShapeAndStayInsideAtTheSecondWidestRowSpacing)
{
    CheckCoverage({16.0});
}

// After a move along a cut, travel runs along a level offset from the cut toward the next row's start. On a finely
// waved outline a dent can reach down between the two x, or the row can start farther out than the boundary at
// that level; the travel must keep inside either way.
TEST(FillStitching, TravelAlongAWavyOutlineStaysWithinOneUnitOfIt)
{
    CSGFillInformation request;
    const fixtures::Shape wavy = fixtures::StressShape("wavy-10000");
    ASSERT_FALSE(wavy.outlines.empty());
    for (const CPoint2D& p : FillStitches({wavy.name, wavy.outlines}, request))
        EXPECT_LE(Inside(wavy.outlines, p) ? 0.0 : DistanceToOutline(wavy.outlines, p), 1.0);
}

// A zigzag fill's rows are single stitches from side to side. Its first row lies on the side the needle stands on,
// so that the needle starts the zigzag at once instead of first travelling along the edge to the other side.
TEST(FillStitching, AZigzagFillStartsOnTheSideOfTheNeedle)
{
    const Polygon fromRight{{100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const Polygon fromLeft{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (const Polygon* square : {&fromRight, &fromLeft}) {
        SCOPED_TRACE(square->front().x);
        CSGFillInformation request;
        request.GetFillParams()->StitchType = CSGFillParams::kZigZag;
        const std::vector<CPoint2D> stitches = fixtures::FillOutlines({*square}, request);
        ASSERT_GT(stitches.size(), 3u);
        EXPECT_EQ(stitches.front(), square->front());
        // The stitch that follows the entry already climbs toward the next row across the square.
        EXPECT_GT(stitches[1].y, stitches.front().y);
        EXPECT_NEAR(std::abs(stitches[2].x - stitches.front().x), 100.0, 0.5);
    }
}

} // namespace corvantia

#include "fillengine/regions/passes/FillGraphPasses.h"

namespace corvantia {

TEST(FillGraphPasses, SeparateGraphsAreLinkedOrderedAndStitchedInOneRun)
{
    CSGFillInformation request;
    CStitchFill fill;
    fill.SetMaxStLength(70.0);
    std::vector<std::unique_ptr<CScanOutlines>> engines;
    std::vector<std::unique_ptr<CPartitionGraph>> graphs;
    FillGraphList pass;
    for (const Polygon& square : {Rect(300, 0, 500, 200), Rect(0, 0, 200, 200), Rect(0, 300, 200, 500)}) {
        auto& engine = engines.emplace_back(std::make_unique<CScanOutlines>());
        engine->BeginObject(0, 1);
        engine->BeginOutline();
        for (const CPoint2D& p : square)
            engine->AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
        engine->EndOutline(true);
        engine->EndObject();
        engine->Evaluate(0);
        auto& graph = graphs.emplace_back(std::make_unique<CPartitionGraph>());
        graph->Build(*engine, &request, 0.0);
        pass.push_back(graph.get());
    }
    ConnectFillGraphs(pass, {}, false, 2.0);
    FillGraphList ordered;
    CFillGraph* first = OrderFillGraphs(pass, ordered, {0, 0}, {0, 500});
    ASSERT_EQ(first, graphs[1].get());
    // The path runs from the entry square to the exit square over the links; the third square hangs off it.
    ASSERT_GE(ordered.size(), 2u);
    EXPECT_EQ(ordered.back(), graphs[2].get());
    StitchFillGraphs(ordered, &request, &fill, nullptr);
    EXPECT_GT(fill.NumberOfStitches(), 100);
    double x = 0.0;
    double y = 0.0;
    int flag = 0;
    fill.GetStitch(fill.NumberOfStitches() - 1, x, y, flag);
    EXPECT_LT(CPoint2D(x, y).Distance({0, 500}), 50.0);
}

} // namespace corvantia

#include "fillengine/regions/underlay/ColUnderlayGraph.h"

namespace corvantia {

TEST(ColumnUnderlay, EachKindGivesItsRowsInsideTheShape)
{
    struct Case {
        const char* name;
        int type;
        std::size_t atLeast;
        double outside; ///< how far a stitch may lie outside the outline
    };
    const std::vector<Polygon> ring{Circle(0, 0, 500, 120), Circle(0, 0, 200, 60, true)};
    for (const Case c : {Case{"zigzag", CSGUnderlayParams::kZigZag, 40, 1.0},
             Case{"centre-walk", CSGUnderlayParams::kCenterWalk, 20, 1.0},
             // The second pass's end points may lie on the branch rows that reach two units past a branching.
             Case{"double-zigzag", CSGUnderlayParams::kDoubleZigZag, 80, 2.5}}) {
        SCOPED_TRACE(c.name);
        CSGFillInformation request;
        request.GetStitchParams()->PrimaryUnderlay.Type = c.type;
        request.SetGenUnderlay(0);
        CScanOutlines engine;
        engine.BeginObject(0, 1);
        for (const Polygon& outline : ring) {
            engine.BeginOutline();
            for (const CPoint2D& p : outline)
                engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
            engine.EndOutline(true);
        }
        engine.EndObject();
        engine.Evaluate(0);
        std::unique_ptr<CFillGraph> graph = CreateFillGraph(&request);
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->underlayType, c.type);
        graph->Build(engine, &request, 0.0);
        CStitchFill fill;
        fill.SetMaxStLength(70.0);
        graph->Prepare(&fill, &request, nullptr);
        graph->entryPoint = ring.front().front();
        graph->exitPoint = ring.front().front();
        graph->Stitch(&fill, &request, nullptr);
        std::vector<CPoint2D> stitches;
        fixtures::RecordStitches(fill);
        for (int i = 0; i < fill.NumberOfStitches(); ++i) {
            CPoint2D p;
            int flag = 0;
            fill.GetStitch(i, p.x, p.y, flag);
            stitches.push_back(p);
            EXPECT_TRUE(Inside(ring, p) || DistanceToOutline(ring, p) <= c.outside) << i << ": " << p.x << ", " << p.y;
        }
        EXPECT_GE(stitches.size(), c.atLeast);
        Render({std::string("underlay-") + c.name, ring}, stitches);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStitching, OverlapLinesReachIntoTheNeighbourAndStayInside)
{
    const Shape comb{"comb-overlap", {Comb(4)}};
    CSGFillInformation plainRequest;
    CSGFillInformation overlapRequest;
    overlapRequest.GetFillParams()->NumOverlapLines = 2;
    const std::vector<CPoint2D> plain = FillStitches(comb, plainRequest);
    const std::vector<CPoint2D> overlapped = FillStitches(comb, overlapRequest);
    EXPECT_GT(overlapped.size(), plain.size());
    for (const CPoint2D& p : overlapped)
        EXPECT_TRUE(Inside(comb.outlines, p) || DistanceToOutline(comb.outlines, p) <= 1.0) << p.x << ", " << p.y;
}

} // namespace corvantia
