#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/regions/outline/AdditionalSplice.h"
#include "fillengine/regions/outline/RegionPoint.h"

#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <stdexcept>

namespace corvantia {
namespace {

void AddSquare(CPolygonObject& polygon, double x0, double y0, double size)
{
    polygon.BeginOutline();
    polygon.AddPoint(x0, y0, 0, -1, nullptr, nullptr);
    polygon.AddLineTo(x0 + size, y0, nullptr, nullptr);
    polygon.AddLineTo(x0 + size, y0 + size, nullptr, nullptr);
    polygon.AddLineTo(x0, y0 + size, nullptr, nullptr);
    polygon.AddLineTo(x0, y0, nullptr, nullptr);
    polygon.EndOutline();
}

TEST(EvaluateOutlines, RegionsComeBackInDesignUnitsAndOutliveThePolygon)
{
    std::unique_ptr<CPolygonIterator> regions;
    {
        CPolygonObject polygon(1, 2.5);
        polygon.BeginObject(0, 1);
        AddSquare(polygon, 0, 0, 100);
        AddSquare(polygon, 30, 30, 40);
        polygon.EndObject();
        int status = -1;
        regions.reset(CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, &status));
        EXPECT_EQ(status, 1);
    }
    ASSERT_GE(regions->GetNumObjects(), 1);
    int cornersFound = 0;
    for (int o = 0; o < regions->GetNumObjects(); ++o) {
        for (int l = 0; l < regions->GetNumOutlines(o); ++l) {
            for (int p = 0; p < regions->GetNumOutlinePoints(o, l); ++p) {
                double x, y;
                regions->GetPoint(o, l, p, x, y, nullptr, nullptr, nullptr, nullptr);
                EXPECT_GE(x, -1e-9);
                EXPECT_LE(x, 100 + 1e-9);
                EXPECT_GE(y, -1e-9);
                EXPECT_LE(y, 100 + 1e-9);
                for (auto [cx, cy] : {std::pair{0.0, 0.0}, std::pair{100.0, 100.0}, std::pair{30.0, 70.0}})
                    if (std::abs(x - cx) < 1e-9 && std::abs(y - cy) < 1e-9)
                        ++cornersFound;
            }
        }
    }
    EXPECT_GE(cornersFound, 3);
    EXPECT_EQ(regions->GetState().controlPoints.size(), 32u);
    EXPECT_NEAR(regions->GetState().controlPoints[2].x, 100.0, 1e-9);

    double x[3];
    double y[3];
    int code = 0;
    ASSERT_EQ(regions->GetNextSegment(x, y, code, nullptr, nullptr), 1);
    EXPECT_EQ(code, kNewObject);
    ASSERT_EQ(regions->GetNextSegment(x, y, code, nullptr, nullptr), 1);
    EXPECT_EQ(code, kMoveTo);
    int lines = 0;
    while (regions->GetNextSegment(x, y, code, nullptr, nullptr) && code != kNewObject && code != kMoveTo)
        lines += code == kLineTo;
    EXPECT_GE(lines, 4);
}

TEST(EvaluateOutlines, SpliceLinesPairTheirEnds)
{
    CPolygonObject polygon;
    polygon.BeginObject(0, 1);
    AddSquare(polygon, 0, 0, 100);
    polygon.EndObject();
    CSplices splices;
    splices.BeginSplice(1, 0);
    splices.AddPoint(50, -10, 1, -1);
    splices.AddLineTo(50, 110);
    splices.EndSplice();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, &splices, 0, 0.0, 0, nullptr));
    const PolygonIteratorState& s = regions->GetState();
    EXPECT_EQ(s.spliceConnect.size(), 2u);
    // The splice's control points follow the polygon's four segments.
    EXPECT_EQ(s.controlPoints.size(), 20u);
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(regions->GetSpliceConnect(0, &a, &b, &c), 1);
    EXPECT_EQ(a, 1); // the splice line's index
    EXPECT_EQ(regions->GetSpliceConnect(1, &a, &b, &c), 0);
    EXPECT_GE(regions->GetNumObjects(), 2);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(SpliceBuilder, AdditionalSplicesTakeTheirOwnPoints)
{
    CSplices splices;
    splices.BeginSplice(3, 0);
    splices.AddPoint(0, 0, 1, -1);
    splices.AddLineTo(100, 0);
    splices.EndSplice();
    splices.BeginSpliceAdditional(-1);
    splices.AddPoint(0, 0, 2, -1);
    splices.AddLineTo(50, 20);
    splices.AddLineTo(100, 0);
    splices.EndSpliceAdditional();
    const PolygonBuilderState& s = splices.GetState();
    ASSERT_EQ(s.additionalSplices.size(), 1u);
    const AdditionalSplice& extra = *s.additionalSplices.front();
    EXPECT_EQ(extra.kind, -1);
    EXPECT_EQ(extra.spliceIndex, 3);
    EXPECT_EQ(extra.points.size(), 3u); // a line hands an additional splice its end point only
    const CPoint2D last = s.frame.FromFrame(extra.lastPoint);
    EXPECT_NEAR(last.x, 100, 1e-9);
    EXPECT_NEAR(last.y, 0, 1e-9);
    EXPECT_EQ(extra.points.front()->attributeA, 3);

    // The evaluation applies copies of the additional splices to the regions and lets them go; the builder
    // keeps its own.
    CPolygonObject polygon;
    polygon.BeginObject(0, 1);
    AddSquare(polygon, -10, -10, 120);
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, &splices, 0, 0.0, 0, nullptr));
    EXPECT_EQ(splices.GetState().additionalSplices.size(), 1u);
    EXPECT_TRUE(regions->GetState().additionalSplices.empty());
    EXPECT_GE(regions->GetNumObjects(), 1);
    ASSERT_FALSE(regions->GetState().spliceConnects.empty());
    EXPECT_EQ(regions->GetState().spliceConnects.front()->used, 1);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(EvaluateOutlines, CurvedInputComesBackAsCubics)
{
    CPolygonObject polygon;
    polygon.BeginObject(0, 1);
    polygon.BeginOutline();
    polygon.AddPoint(0, 0, 2, -1, nullptr, nullptr);
    polygon.AddLineTo(200, 0, nullptr, nullptr);
    polygon.AddBezier(300, 0, 300, 200, 200, 200, nullptr, nullptr);
    polygon.AddLineTo(0, 200, nullptr, nullptr);
    polygon.AddLineTo(0, 0, nullptr, nullptr);
    polygon.EndOutline();
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    double x[3];
    double y[3];
    int code = 0;
    int cubics = 0;
    int lines = 0;
    double farthest = 0.0;
    PictureSurface surface(400, 300);
    const auto pixel = [](double px, double py) { return SurfacePoint{int(50 + px), int(250 - py)}; };
    SurfacePoint at;
    SurfacePoint start;
    while (regions->GetNextSegment(x, y, code, nullptr, nullptr)) {
        if (code == kMoveTo) {
            at = start = pixel(x[0], y[0]);
        } else if (code == kLineTo) {
            const SurfacePoint to = pixel(x[0], y[0]);
            surface.Polyline(std::vector<SurfacePoint>{at, to});
            at = to;
            ++lines;
        } else if (code == kCubicTo) {
            const SurfacePoint to = pixel(x[2], y[2]);
            surface.PolyBezier(std::vector<SurfacePoint>{at, pixel(x[0], y[0]), pixel(x[1], y[1]), to});
            at = to;
            ++cubics;
            farthest = std::max({farthest, x[0], x[1], x[2]});
        }
    }
    EXPECT_EQ(at, start); // the path closes
    EXPECT_EQ(WritePng(surface.GetPicture(), std::filesystem::path(testing::TempDir()) / "rebuilt-outline.png"), "");
    // The bulge, flattened on the way in, is rebuilt from its control points; nothing reaches past the bulge.
    EXPECT_GE(cubics, 1);
    EXPECT_GE(lines, 3);
    EXPECT_LE(farthest, 300.0 + 1e-6);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(EvaluateOutlines, OutlinesRebuiltAtADistanceReadBackAsAClosedPath)
{
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    polygon.BeginOutline();
    polygon.AddPoint(0, 0, 2, -1, nullptr, nullptr);
    polygon.AddLineTo(200, 0, nullptr, nullptr);
    polygon.AddBezier(300, 0, 300, 200, 200, 200, nullptr, nullptr);
    polygon.AddLineTo(0, 200, nullptr, nullptr);
    polygon.AddLineTo(0, 0, nullptr, nullptr);
    polygon.EndOutline();
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 20.0, 0, nullptr));
    double x[3];
    double y[3];
    int code = 0;
    PictureSurface surface(400, 300);
    const auto pixel = [](double px, double py) { return SurfacePoint{int(50 + px), int(250 - py)}; };
    SurfacePoint at;
    SurfacePoint start;
    double minX = 1e300;
    double maxX = -1e300;
    int segments = 0;
    double fromX = 0.0;
    while (regions->GetNextSegment(x, y, code, nullptr, nullptr) && segments < 100000) {
        ++segments;
        // A new object carries no coordinates.
        if (code == kNewObject)
            continue;
        // Extremes along the path: cubics sampled, lines at their ends.
        constexpr int kSamples = 16;
        for (int i = 0; i <= (code == kCubicTo ? kSamples : 0); ++i) {
            const double t = static_cast<double>(i) / kSamples;
            const double u = 1.0 - t;
            const double px = code == kCubicTo
                ? u * u * u * fromX + 3 * u * u * t * x[0] + 3 * u * t * t * x[1] + t * t * t * x[2]
                : x[0];
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
        }
        fromX = code == kCubicTo ? x[2] : x[0];
        if (code == kMoveTo) {
            at = start = pixel(x[0], y[0]);
        } else if (code == kLineTo) {
            const SurfacePoint to = pixel(x[0], y[0]);
            surface.Polyline(std::vector<SurfacePoint>{at, to});
            at = to;
        } else if (code == kCubicTo) {
            const SurfacePoint to = pixel(x[2], y[2]);
            surface.PolyBezier(std::vector<SurfacePoint>{at, pixel(x[0], y[0]), pixel(x[1], y[1]), to});
            at = to;
        }
    }
    EXPECT_EQ(at, start);
    EXPECT_EQ(WritePng(surface.GetPicture(), std::filesystem::path(testing::TempDir()) / "offset-outline.png"), "");
    // Grown by 20: the straight left side moves out to -20, the bulge's tip from 275 to about 295.
    EXPECT_NEAR(minX, -20.0, 0.5);
    EXPECT_NEAR(maxX, 295.0, 3.0);
}

} // namespace
} // namespace corvantia
