#include "artwork/picture/ImageEdgeDetector.h"

#include "platform/graphics/Picture.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace corvantia {
namespace {

constexpr int kMargin = CImageEdgeDetector::kMargin;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

Picture Uniform(int width, int height)
{
    return Picture(width, height, kWhite);
}

/// White with a dark disc of the radius at the centre.
Picture DarkDisc(int size, double radius)
{
    Picture picture(size, size, kWhite);
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) < radius)
                picture.SetPixel(x, y, 0xFF202020);
    return picture;
}

int VertexCount(const CImageEdgeDetector::VertexGrid& grid)
{
    int count = 0;
    for (const auto* cell : grid.cells)
        count += cell ? 1 : 0;
    return count;
}

TEST(EdgeDetector, LargePicturesAreReducedForTheOverview)
{
    struct Case {
        int width, height;
        int overviewWidth, overviewHeight;
        bool full;
    };
    for (const Case& c : {Case{1000, 1000, 707, 708, true}, Case{700, 700, 700, 700, false}}) {
        SCOPED_TRACE(c.width);
        const CImageEdgeDetector detector(Uniform(c.width, c.height));
        EXPECT_EQ(detector.Overview().width, c.overviewWidth + 2 * kMargin);
        EXPECT_EQ(detector.Overview().height, c.overviewHeight + 2 * kMargin);
        EXPECT_EQ(detector.HasFullResolution(), c.full);
        if (c.full)
            EXPECT_EQ(detector.FullResolution().width, c.width + 2 * kMargin);
    }
}

TEST(EdgeDetector, OnePixelGivesOneVertexInAPaddedGrid)
{
    const CImageEdgeDetector detector(Uniform(1, 1));
    EXPECT_EQ(detector.Overview().width, 13);
    EXPECT_EQ(detector.Overview().height, 13);
    EXPECT_EQ(VertexCount(detector.Overview()), 1);
    ASSERT_NE(detector.Overview().At(6, 6), nullptr);
}

// A vertical boundary: the gradient runs along x, and the strongest column is marked as the edge.
TEST(EdgeDetector, AVerticalBoundaryIsAnEdgeAcrossX)
{
    Picture picture(40, 20, kWhite);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.SetPixel(x, y, kBlack);
    const CImageEdgeDetector detector(picture);
    const auto& grid = detector.Overview();
    float strongest = 0.0f;
    int column = -1;
    for (int x = kMargin; x < grid.width - kMargin; ++x) {
        const auto* vertex = grid.At(x, kMargin + 10);
        if (vertex->magnitude > strongest) {
            strongest = vertex->magnitude;
            column = x;
        }
    }
    const auto* edge = grid.At(column, kMargin + 10);
    EXPECT_NEAR(column - kMargin, 19, 1);
    EXPECT_GT(edge->gradientX, 0.0f);
    EXPECT_EQ(edge->gradientY, 0.0f);
    EXPECT_EQ(edge->edgeCost, 0.0f);
    EXPECT_FLOAT_EQ(strongest, 1.0f) << "normalised";
}

TEST(EdgeDetector, AUniformPictureHasNoEdgesYetPathsAreFound)
{
    CImageEdgeDetector detector(Uniform(30, 30));
    EXPECT_EQ(detector.SnapPixel(10, 12, 5), (IntPoint{10, 12})) << "nothing to snap to";
    std::vector<IntPoint> path;
    ASSERT_TRUE(detector.TracePath(20, 12, path, 0, const_cast<CImageEdgeDetector::VertexGrid&>(detector.Overview())));
    EXPECT_EQ(path.front(), (IntPoint{10, 12}));
    EXPECT_EQ(path.back(), (IntPoint{20, 12}));
    EXPECT_EQ(path.size(), 11u) << "one step a pixel";
}

TEST(EdgeDetector, LinkCostAlongAStrongEdge)
{
    CImageEdgeDetector::CImageVertex p;
    CImageEdgeDetector::CImageVertex q;
    p.node.x = 10, p.node.y = 10, q.node.x = 11, q.node.y = 10;
    p.gradientY = q.gradientY = 2.0f;
    q.magnitude = 0.8f;
    q.edgeCost = 0.0f;
    EXPECT_NEAR(p.LinkCost(q, 1.0f), 0.43 * 0.2 + 0.001, 1e-6);
}

TEST(EdgeDetector, TheLiveWireFollowsTheRimOfADarkDisc)
{
    constexpr int kSize = 200;
    constexpr double kRadius = 60.0;
    CImageEdgeDetector detector(DarkDisc(kSize, kRadius));
    detector.PrepareForView(100);
    const double c = kSize / 2.0;
    detector.BeginTrace(detector.ToDesign({c + kRadius, c}));
    // Round the disc in quarter steps, each fixed by a click near the rim.
    for (const double angle : {0.5, 1.0, 1.5}) {
        const int x = static_cast<int>(c + kRadius * std::cos(angle * M_PI));
        const int y = static_cast<int>(c - kRadius * std::sin(angle * M_PI));
        detector.UpdateLivePath(x, y);
        detector.CommitAt(x, y, detector.Radius());
    }
    ASSERT_EQ(detector.Segments().size(), 3u);
    for (const auto& segment : detector.Segments())
        for (const IntPoint& point : segment)
            EXPECT_NEAR(std::hypot(point.x + 0.5 - c, point.y + 0.5 - c), kRadius, 2.0);

    // Backspace takes the last segment back; the anchor returns to where it started.
    const IntPoint end = detector.Segments()[1].back();
    EXPECT_TRUE(detector.RemoveLastSegment());
    EXPECT_EQ(detector.Segments().size(), 2u);
    EXPECT_EQ(detector.Anchor(), (IntPoint{end.x + kMargin, end.y + kMargin}));
    EXPECT_TRUE(detector.RemoveLastSegment());
    EXPECT_TRUE(detector.RemoveLastSegment());
    EXPECT_FALSE(detector.RemoveLastSegment());
}

// A path that stays put for 21 updates over more than 300 ms is fixed as a segment by itself.
TEST(EdgeDetector, AStablePathCoolsIntoASegment)
{
    ManualClock clock;
    SetCurrentClock(&clock);
    CImageEdgeDetector detector(DarkDisc(200, 60));
    // Zoomed in, so that a path of a few dozen pixels is long enough to cool.
    detector.PrepareForView(1000);
    detector.BeginTrace(detector.ToDesign({160, 100}));
    bool cooled = false;
    int updates = 0;
    while (!cooled && updates < 40) {
        clock.Advance(std::chrono::milliseconds(15));
        cooled = detector.UpdateLivePath(100, 40);
        ++updates;
    }
    SetCurrentClock(nullptr);
    EXPECT_TRUE(cooled);
    EXPECT_EQ(updates, 22) << "after 21 updates that kept it";
    EXPECT_EQ(detector.Segments().size(), 1u);
}

TEST(EdgeDetector, CollectedStraightRunsKeepTheirEndsOnly)
{
    CImageEdgeDetector detector(Uniform(50, 50));
    detector.PrepareForView(100);
    detector.BeginTrace(detector.ToDesign({10, 10}));
    detector.ToggleStraightLine();
    detector.UpdateLivePath(20, 10);
    detector.CommitAt(20, 10, 1);
    detector.UpdateLivePath(30, 10);
    const std::vector<CPoint2D> path = detector.CollectPath(30, 10, 1, false);
    ASSERT_EQ(path.size(), 2u) << "the middle of three points in a row goes";
    EXPECT_EQ(path.front(), (CPoint2D{10, 10}));
    EXPECT_EQ(path.back(), (CPoint2D{30, 10}));
    EXPECT_TRUE(detector.Segments().empty()) << "the trace is emptied";
}

TEST(EdgeDetector, StraightLineModeKeepsTwoPoints)
{
    CImageEdgeDetector detector(DarkDisc(100, 30));
    detector.PrepareForView(100);
    detector.BeginTrace(detector.ToDesign({20, 20}));
    detector.ToggleStraightLine();
    for (const int x : {40, 60, 80}) {
        detector.UpdateLivePath(x, 70);
        EXPECT_EQ(detector.LivePath().size(), 2u);
    }
}

} // namespace
} // namespace corvantia
