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

/// Rings and a dark disc, as photos of round things give them; `period` sets the spacing of the rings.
Picture Rings(int width, int height, double period)
{
    Picture picture(width, height, kWhite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x - width / 2.0, y - height / 2.0);
            const auto shade = static_cast<std::uint32_t>(r < height / 3.0 ? 40 : 128 + 100 * std::sin(r / period));
            picture.SetPixel(x, y, 0xFF000000u | (shade << 16) | ((255 - shade) << 8) | (shade / 2));
        }
    return picture;
}

/// Blocks of unrelated colours: many edges at right angles and many equal costs.
Picture Blocks(int width, int height)
{
    Picture picture(width, height, kWhite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t cell = static_cast<std::uint32_t>((x / 23) * 7919 + (y / 17) * 104729);
            picture.SetPixel(x, y, 0xFF000000u | ((cell * 2654435761u) >> 8 & 0xFFFFFFu));
        }
    return picture;
}

/// FNV-1a over the points, so that any change to any path shows.
std::uint64_t PathHash(const std::vector<IntPoint>& path, std::uint64_t hash)
{
    for (const IntPoint& point : path)
        for (const int value : {point.x, point.y}) {
            hash ^= static_cast<std::uint32_t>(value);
            hash *= 1099511628211ull;
        }
    return hash;
}

// The paths of a search whose target moves about and which starts again from new seeds are pinned down
// point by point: making the search faster must not move a single pixel of them.
TEST(EdgeDetector, LiveWirePathsStayPointForPoint)
{
    struct Case {
        const char* name;
        Picture picture;
        std::uint64_t hash;
    };
    Case cases[] = {
        {"rings", Rings(640, 480, 11.0), 5284002566479179422ull},
        {"blocks", Blocks(500, 400), 6918192338232397467ull},
        {"disc", DarkDisc(300, 90.0), 10870941318729638341ull},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageEdgeDetector detector(c.picture);
        auto& grid = const_cast<CImageEdgeDetector::VertexGrid&>(detector.Overview());
        const int width = grid.width - 2 * kMargin;
        const int height = grid.height - 2 * kMargin;
        std::uint64_t hash = 14695981039346656037ull;
        for (int seed = 0; seed < 3; ++seed) {
            detector.SnapPixel(5 + seed * width / 4, 5 + seed * height / 5, 0);
            const IntPoint anchor = detector.Anchor();
            // The cursor wanders away and back; every path starts from the same anchor.
            for (const IntPoint target : {IntPoint{width - 3, height - 4}, IntPoint{width / 2, height / 3},
                     IntPoint{2, height - 2}, IntPoint{width - 2, 3}, IntPoint{width / 3, height / 2}}) {
                std::vector<IntPoint> path;
                const bool found = detector.TracePath(target.x, target.y, path, 0, grid);
                hash = PathHash(path, hash ^ (found ? 1u : 2u));
                detector.SnapPixel(anchor.x - kMargin, anchor.y - kMargin, 0);
                EXPECT_EQ(detector.Anchor(), anchor);
            }
        }
        EXPECT_EQ(hash, c.hash);
    }
}

} // namespace
} // namespace corvantia
