#include "fillengine/lines/DecorativeBand.h"
#include "fillengine/lines/DecorativeStitchLine.h"
#include "fillengine/regions/FillFixtures.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

/// A region bounded by two chains in fill space.
void MakeRegion(CGraphRegion& region, std::vector<CGraphPoint> left, std::vector<CGraphPoint> right)
{
    region.leftChain = std::move(left);
    region.rightChain = std::move(right);
}

CSGFillInformation DecorativeRequest(bool withReverse)
{
    CSGFillInformation request;
    CSGFillParams& fill = *request.GetFillParams();
    fill.StitchType = CSGFillParams::kDecorative;
    fill.StLength = 40.0;
    fill.Density = 20.0;
    fill.MinLineStitchLength = 8.0;
    request.BeginAddDecorative(0.785398163397448279);
    // A zigzag motif 40 long and 15 high, given at a slant so that normalising has something to do.
    for (int i = 0; i <= 4; ++i) {
        const CPoint2D p(10.0 * i, i % 2 ? 15.0 : 0.0);
        const CPoint2D turned = CPoint2D(p.x + 100, p.y + 50).Rotate(0.3);
        request.AddStitch(turned.x, turned.y, i == 2 ? 7 : 0);
    }
    if (withReverse) {
        request.BeginAddDecorative(0.785398163397448279);
        for (int i = 0; i <= 2; ++i)
            request.AddStitch(20.0 * i, i == 1 ? 10.0 : 0.0, 0);
    }
    return request;
}

TEST(DecorativeLine, PatternIsNormalisedAndMirrored)
{
    const CSGFillInformation request = DecorativeRequest(false);
    CDecorativeStitchLine line(nullptr, request);
    ASSERT_EQ(line.primaryPattern.size(), 5u);
    EXPECT_NEAR(line.primaryPattern.front().p.x, 0.0, 1e-9);
    EXPECT_NEAR(line.patternLength, 40.0, 1e-9);
    EXPECT_NEAR(line.primaryPattern.back().p.y, line.primaryPattern.front().p.y, 1e-9);
    EXPECT_NEAR(line.patternHeight, 15.0, 1e-9);
    EXPECT_EQ(line.primaryPattern[2].flags, 7);
    ASSERT_EQ(line.reversePattern.size(), 5u);
    EXPECT_NEAR(line.reversePattern[1].p.x, 40.0 - line.primaryPattern[1].p.x, 1e-9);
    EXPECT_EQ(line.NumPartLine, 1);
    EXPECT_NEAR(line.PartLineAngle, 45.0, 1e-9);

    const CSGFillInformation two = DecorativeRequest(true);
    CDecorativeStitchLine withSecond(nullptr, two);
    ASSERT_EQ(withSecond.reversePattern.size(), 3u);
    // The second pattern is scaled by the ratio of the x extents as given (the first was given turned by 0.3) and
    // turned to run the other way.
    EXPECT_NEAR(withSecond.reversePattern.back().p.x, -40.0 * 40.0 / (40.0 * std::cos(0.3)), 1e-9);
}

TEST(DecorativeBand, InsideTestAndCrossings)
{
    CGraphRegion region;
    MakeRegion(region, {CGraphPoint(0, 0, 0, 1), CGraphPoint(0, 100, 0, 1)},
        {CGraphPoint(200, 0, 0, 2), CGraphPoint(100, 100, 0, 2)});
    ScanCrossings lines(4);
    for (int i = 0; i < 4; ++i)
        CollectCrossings(lines[i], &region, nullptr, 10.0 * i, -1e300, 1e300);
    EXPECT_EQ(lines[2].xs, (std::vector<double>{0, 180}));
    int a = 0;
    int b = 0;
    EXPECT_TRUE(IsInsideBand(lines, a, b, 185, 5, 0, 10)); // the right edge runs from 200 to 190 here
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(IsInsideBand(lines, a, b, 0, 5, 0, 10));
    EXPECT_FALSE(IsInsideBand(lines, a, b, 196, 5, 0, 10));

    BandPieces pieces;
    std::vector<CGraphRegion*> visited;
    CollectBandEdges(20.0, &region, 10, 30, pieces, 0, visited);
    ASSERT_FALSE(pieces.empty());
    BandHit hit;
    EXPECT_TRUE(FirstCrossing(pieces, hit, CPoint2D(150, 20), CPoint2D(250, 20)));
    EXPECT_NEAR(hit.point.x, 180, 1e-9);
    // Within 1.0 of the segment's end a crossing does not count.
    EXPECT_FALSE(FirstCrossing(pieces, hit, CPoint2D(150, 20), CPoint2D(180.5, 20)));
}

TEST(DecorativeLine, TheWholeRowProbeAsksWhetherAPatternRowBelowReachesIntoTheRegion)
{
    CStitchFill output;
    CFillGraph graph;
    graph.output = &output;
    CGraphRegion region;
    MakeRegion(region, {CGraphPoint(0, 3, 0, 1), CGraphPoint(0, 100, 0, 1)},
        {CGraphPoint(200, 3, 0, 2), CGraphPoint(200, 100, 0, 2)});
    const CSGFillInformation request = DecorativeRequest(false);
    CDecorativeStitchLine line(&output, request);
    EXPECT_NE(line.StitchWholeRow(&graph, &region, 0.0), 0);
    CGraphRegion below;
    region.regionsBelow.push_back(&below);
    EXPECT_EQ(line.StitchWholeRow(&graph, &region, 0.0), 0);
    region.regionsBelow.clear();
    // Without a pattern the rows are plain: the probe answers no and sews nothing.
    CSGFillInformation plain;
    plain.GetFillParams()->StitchType = CSGFillParams::kDecorative;
    CDecorativeStitchLine plainLine(&output, plain);
    EXPECT_EQ(plainLine.StitchWholeRow(&graph, &region, 0.0), 0);
    EXPECT_EQ(output.NumberOfStitches(), 0);
}

TEST(DecorativeBand, TheNearestPointOfAPieceMayLieInsideALongEdge)
{
    // The edge that joins a band's outline across a flat bottom: the needle settles beside the pattern, not at
    // the far corner.
    Edge bottom;
    bottom.points = {CGraphPoint(300, 3, 0, 4), CGraphPoint(0, 3, 0, 5)};
    CGraphPoint nearest;
    EXPECT_NEAR(NearestOnPiece(bottom, nearest, 0, CPoint2D(270, 10), CPoint2D(270, 10)), 7.0, 1e-9);
    EXPECT_NEAR(nearest.x, 270.0, 1e-9);
    // A pattern leg that crosses the edge meets it, 1/30 of the leg before the leg's end.
    EXPECT_NEAR(NearestOnPiece(bottom, nearest, 1, CPoint2D(260, 17.5), CPoint2D(250, 2.5)), 1.0 / 30.0, 1e-9);
    EXPECT_NEAR(nearest.x, 250.0 + 1.0 / 3.0, 1e-9);
    // A piece point itself keeps its edge id.
    EXPECT_NEAR(NearestOnPiece(bottom, nearest, 0, CPoint2D(310, 0), CPoint2D(310, 0)), std::hypot(10.0, 3.0), 1e-9);
    EXPECT_EQ(nearest.objectKey, 4);
}

TEST(DecorativeLine, RowsStayInsideTheRegion)
{
    const CSGFillInformation request = DecorativeRequest(false);
    CStitchFill output;
    CFillGraph graph;
    graph.output = &output;
    CDecorativeStitchLine line(&output, request);
    CGraphRegion region;
    std::vector<CGraphPoint> left;
    std::vector<CGraphPoint> right;
    for (int i = 0; i <= 10; ++i) {
        const double y = 20.0 * i;
        left.emplace_back(40 * std::sin(i * 0.6), y, 0, 1);
        right.emplace_back(320 + 30 * std::cos(i * 0.5), y, 0, 2);
    }
    MakeRegion(region, left, right);
    line.BeginRows(0, 9, 20.0, 0);
    for (int row = 0; row < 9; ++row) {
        const double y = 20.0 * row;
        const CPoint2D l = region.LeftPointAt(y);
        const CPoint2D r = region.RightPointAt(y);
        if (row % 2 == 0)
            line.StitchRow(&graph, &region, l.x, r.x, y, 1, 2, 1, 0, nullptr);
        else
            line.StitchRow(&graph, &region, r.x, l.x, y, 2, 1, 1, 0, nullptr);
    }
    line.EndRows();
    ASSERT_GT(output.NumberOfStitches(), 50);
    int outside = 0;
    std::vector<CPoint2D> stitches;
    fixtures::RecordStitches(output);
    for (int i = 0; i < output.NumberOfStitches(); ++i) {
        double x, y;
        int flag;
        output.GetStitch(i, x, y, flag);
        stitches.emplace_back(x, y);
        const double lx = region.LeftPointAt(y).x;
        const double rx = region.RightPointAt(y).x;
        if (x < lx - 1.0 || x > rx + 1.0 || y < -1.0 || y > 200.0 + 1.0)
            ++outside;
    }
    EXPECT_EQ(outside, 0);

    constexpr int kSize = 600;
    PictureSurface surface(kSize, kSize);
    const auto pixel = [](CPoint2D p) { return SurfacePoint{int(60 + p.x * 1.4), int(kSize - 60 - p.y * 1.4)}; };
    std::vector<SurfacePoint> outline;
    for (const auto& p : left)
        outline.push_back(pixel(p));
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        outline.push_back(pixel(*it));
    outline.push_back(outline.front());
    surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    surface.Polyline(outline);
    std::vector<SurfacePoint> path;
    for (const CPoint2D& s : stitches)
        path.push_back(pixel(s));
    surface.SetPen(Pen{MakeColorRef(200, 40, 40), 1, PenStyle::Solid});
    surface.Polyline(path);
    EXPECT_EQ(WritePng(surface.GetPicture(), std::filesystem::path(testing::TempDir()) / "decorative-band.png"), "");
}

TEST(DecorativeBand, ABandFollowingRegionsRoundAHoleCollectsEachRegionOnce)
{
    // Four regions round a hole, all within one band: one below, two beside the hole, one above. Following the
    // band edges down past the region entered from leads round the ring back to where the walk began.
    CGraphRegion below, left, right, above;
    MakeRegion(below, {{0, 0, 0, 1}, {0, 4, 0, 1}}, {{30, 0, 0, 2}, {30, 4, 0, 2}});
    MakeRegion(left, {{0, 4, 0, 1}, {0, 8, 0, 1}}, {{10, 4, 0, 3}, {10, 8, 0, 3}});
    MakeRegion(right, {{20, 4, 0, 4}, {20, 8, 0, 4}}, {{30, 4, 0, 2}, {30, 8, 0, 2}});
    MakeRegion(above, {{0, 8, 0, 1}, {0, 12, 0, 1}}, {{30, 8, 0, 2}, {30, 12, 0, 2}});
    below.regionsAbove = {&left, &right};
    left.regionsBelow = {&below};
    left.regionsAbove = {&above};
    right.regionsBelow = {&below};
    right.regionsAbove = {&above};
    above.regionsBelow = {&left, &right};

    BandPieces pieces;
    std::vector<CGraphRegion*> visited;
    CollectBandEdges(20.0, &below, -2.0, 14.0, pieces, CDecorativeStitchLine::kFollowBelow, visited);
    ASSERT_EQ(visited.size(), 4u);
    for (CGraphRegion* region : {&below, &left, &right, &above})
        EXPECT_EQ(std::count(visited.begin(), visited.end(), region), 1);
    EXPECT_FALSE(pieces.empty());
}

TEST(DecorativeBand, TheStepAcrossARegionsBottomOverAnotherRegionIsNoOutline)
{
    // Two regions meet below a third at a valley. Walking up from the right one into the region above, the band
    // passes from the valley to the left corner of the region above along its bottom, over the left region: the
    // shape lies on both sides of that step, so a pattern line meeting it does not leave the shape there.
    CGraphRegion left, right, above;
    MakeRegion(left, {{0, 0, 0, 1}, {0, 4, 0, 1}}, {{8, 0, 0, 3}, {10, 4, 0, 3}});
    MakeRegion(right, {{12, 0, 0, 4}, {10, 4, 0, 4}}, {{30, 0, 0, 2}, {30, 4, 0, 2}});
    MakeRegion(above, {{0, 4, 0, 1}, {0, 12, 0, 1}}, {{30, 4, 0, 2}, {30, 12, 0, 2}});
    left.regionsAbove = {&above};
    right.regionsAbove = {&above};
    above.regionsBelow = {&left, &right};

    BandPieces pieces;
    std::vector<CGraphRegion*> visited;
    CollectBandEdges(20.0, &right, 2.0, 10.0, pieces, 0, visited);
    BandHit hit;
    EXPECT_FALSE(FirstCrossing(pieces, hit, {5, 6}, {5, 2}));
    ASSERT_TRUE(FirstCrossing(pieces, hit, {-3, 6}, {3, 6}));
    EXPECT_NEAR(hit.point.x, 0.0, 1e-9);
    // The valley's side, where the step begins, is outline.
    ASSERT_TRUE(FirstCrossing(pieces, hit, {9, 3}, {13, 3}));
    EXPECT_NEAR(hit.point.x, 10.5, 1e-9);
}

TEST(DecorativeBand, TheWayFromANeedleBesideThePieceToItsTravelIsLaidInTravelStitches)
{
    // Inside a pattern row, which lays no travel between its stitches, the needle stands 100 away from the piece
    // its travel follows, as where the pattern left the band through another piece.
    constexpr double kTravelLength = 25.0;
    CStitchFill output;
    CFillGraph graph;
    graph.output = &output;
    graph.directStitch = 2;
    graph.lastPoint = CPoint2D(0, 0);
    output.WriteStitch(0.0, 0.0, 0, 0);
    Edge piece;
    piece.points = {{100, 0, 0, 1}, {100, 30, 0, 1}, {100, 60, 0, 1}};
    GetIntBounds(piece);
    TravelAlongOutline(piece, graph, 0, {0, 0}, {100, 60}, kTravelLength);

    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(output);
    ASSERT_GT(stitches.size(), 2u);
    EXPECT_LE(fixtures::LongestStitch(stitches), kTravelLength);
    EXPECT_EQ(stitches.back(), CPoint2D(100, 60));
}

TEST(DecorativeLine, TravelAlongAChainThatRunsLevelAtTheBandsTopKeepsToTheOutline)
{
    // A notch 10 high cut into the region's right side, its upper side on the band's top, as the gap beside a
    // comb's tooth that lies along the rows. The motif's legs end on that side and cross the notch's lower side;
    // the needle travels round the notch's inner end between the two.
    CSGFillInformation request;
    CSGFillParams& fill = *request.GetFillParams();
    fill.StitchType = CSGFillParams::kDecorative;
    fill.StLength = 40.0;
    fill.Density = 20.0;
    request.BeginAddDecorative(0.785398163397448279);
    for (int i = 0; i <= 4; ++i)
        request.AddStitch(10.0 * i, i % 2 ? 20.0 : 0.0, 0);
    CStitchFill output;
    CFillGraph graph;
    graph.output = &output;
    CDecorativeStitchLine line(&output, request);
    // The graph holds the region, so that travel stitches cutting the corners of their way keep within it.
    CGraphRegion& region = *graph.NewRegion();
    MakeRegion(region, {{0, 0, 0, 1}, {0, 40, 0, 1}},
        {{100, 0, 0, 2}, {100, 10, 0, 2}, {20, 10, 0, 3}, {20, 20, 0, 4}, {100, 20, 0, 5}, {100, 40, 0, 5}});
    line.BeginRows(0, 0, 20.0, 0);
    line.StitchRow(&graph, &region, 0.0, 100.0, 0.0, 1, 2, 1, 0, nullptr);
    line.EndRows();

    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(output);
    ASSERT_GT(stitches.size(), 5u);
    const fixtures::Polygon shape{{0, 0}, {100, 0}, {100, 10}, {20, 10}, {20, 20}, {100, 20}, {100, 40}, {0, 40}};
    EXPECT_LE(fixtures::MeasureStraying({shape}, stitches).farthest, 1.0);
}

} // namespace
} // namespace corvantia
