#include "fillengine/regions/offset/OutlineOffset.h"
#include "FillFixtures.h"
#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/regions/offset/OutlineSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

OffsetRingPoints Ring(const Points& points)
{
    OffsetRingPoints ring;
    for (const CPoint2D& p : points)
        ring.push_back(OffsetPoint{p, 7, OffsetPoint::kCorner});
    ring.push_back(ring.front());
    return ring;
}

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

template <class Range, class Position> Box BoxOf(const Range& points, Position position)
{
    Box box;
    for (const auto& p : points) {
        const CPoint2D q = position(p);
        box.minX = std::min(box.minX, q.x);
        box.minY = std::min(box.minY, q.y);
        box.maxX = std::max(box.maxX, q.x);
        box.maxY = std::max(box.maxY, q.y);
    }
    return box;
}

void ExpectBox(const Box& box, double minX, double minY, double maxX, double maxY)
{
    EXPECT_NEAR(box.minX, minX, 1e-9);
    EXPECT_NEAR(box.minY, minY, 1e-9);
    EXPECT_NEAR(box.maxX, maxX, 1e-9);
    EXPECT_NEAR(box.maxY, maxY, 1e-9);
}

const Points kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(OffsetRing, SquareGrowsWithMitredCornersAndShrinks)
{
    OffsetRingPoints grown = Ring(kSquare);
    OffsetRing(grown, -2.0);
    ExpectBox(BoxOf(grown, [](const OffsetPoint& p) { return p.position; }), -2, -2, 12, 12);
    // Four mitred corners and the closing point; corners keep their source and type.
    ASSERT_EQ(grown.size(), 5u);
    for (const OffsetPoint& p : grown) {
        EXPECT_EQ(p.source, 7);
        EXPECT_EQ(p.type, OffsetPoint::kCorner);
        EXPECT_NEAR(std::fabs(p.position.x - 5.0), 7.0, 1e-9);
        EXPECT_NEAR(std::fabs(p.position.y - 5.0), 7.0, 1e-9);
    }

    OffsetRingPoints shrunk = Ring(kSquare);
    OffsetRing(shrunk, 2.0);
    ExpectBox(BoxOf(shrunk, [](const OffsetPoint& p) { return p.position; }), 2, 2, 8, 8);
}

TEST(OffsetRing, VanishingEdgesMergeTheirCorners)
{
    // A 20 x 4 rectangle shrunk by 2 collapses to its middle line: each short side vanishes and its two corners
    // become one point written twice.
    OffsetRingPoints ring = Ring({{0, 0}, {20, 0}, {20, 4}, {0, 4}});
    OffsetRing(ring, 3.0);
    ASSERT_FALSE(ring.empty());
    for (const OffsetPoint& p : ring)
        EXPECT_NEAR(p.position.y, 2.0, 1e-6);
}

TEST(OffsetRing, ZeroDistanceOnlyRetypes)
{
    OffsetRingPoints ring{{{0, 0}, 1, 2}, {{5, 0}, 1, 0}, {{5, 5}, 1, 3}, {{0, 0}, 1, 2}};
    OffsetRing(ring, 0.0);
    EXPECT_EQ(ring[0].type, OffsetPoint::kCorner);
    EXPECT_EQ(ring[1].type, OffsetPoint::kSmooth);
    EXPECT_EQ(ring[2].type, OffsetPoint::kSmooth);
    EXPECT_EQ(ring[1].position, CPoint2D(5, 0));
}

void AddOutline(CPolygonObject& polygon, const Points& points)
{
    polygon.BeginOutline();
    polygon.AddPoint(points[0].x, points[0].y, 0, -1, nullptr, nullptr);
    for (std::size_t i = 1; i < points.size(); ++i)
        polygon.AddLineTo(points[i].x, points[i].y, nullptr, nullptr);
    polygon.AddLineTo(points[0].x, points[0].y, nullptr, nullptr);
    polygon.EndOutline();
}

Points Translated(const Points& points, double dx, double dy)
{
    Points moved;
    for (const CPoint2D& p : points)
        moved.push_back(p + CPoint2D(dx, dy));
    return moved;
}

Points Scaled(const Points& points, double factor)
{
    Points scaled;
    for (const CPoint2D& p : points)
        scaled.push_back(p * factor);
    return scaled;
}

/// Evaluates the outlines (one object each) at the distance and answers every outline that comes back.
std::vector<Points> Evaluate(const std::vector<Points>& outlines, double distance, bool oneObject = false)
{
    CPolygonObject polygon(1, 1.0);
    if (oneObject)
        polygon.BeginObject(0, 1);
    for (const Points& outline : outlines) {
        if (!oneObject)
            polygon.BeginObject(0, 1);
        AddOutline(polygon, outline);
        if (!oneObject)
            polygon.EndObject();
    }
    if (oneObject)
        polygon.EndObject();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, distance, 0, nullptr));
    std::vector<Points> result;
    for (int o = 0; o < regions->GetNumObjects(); ++o)
        for (int l = 0; l < regions->GetNumOutlines(o); ++l) {
            Points& points = result.emplace_back();
            for (int i = 0; i < regions->GetNumOutlinePoints(o, l); ++i) {
                CPoint2D p;
                regions->GetPoint(o, l, i, p.x, p.y, nullptr, nullptr, nullptr, nullptr);
                points.push_back(p);
            }
        }
    return result;
}

Box BoxOfAll(const std::vector<Points>& outlines)
{
    Points all;
    for (const Points& o : outlines)
        all.insert(all.end(), o.begin(), o.end());
    return BoxOf(all, [](const CPoint2D& p) { return p; });
}

TEST(OffsetOutlines, EvaluationGrowsShrinksAndDropsVanishedOutlines)
{
    const Points square = Scaled(kSquare, 10.0); // 100 x 100
    {
        const std::vector<Points> grown = Evaluate({square}, 20.0);
        ASSERT_EQ(grown.size(), 1u);
        ExpectBox(BoxOfAll(grown), -20, -20, 120, 120);
    }
    {
        const std::vector<Points> shrunk = Evaluate({square}, -20.0);
        ASSERT_EQ(shrunk.size(), 1u);
        ExpectBox(BoxOfAll(shrunk), 20, 20, 80, 80);
    }
    EXPECT_TRUE(Evaluate({square}, -50.0).empty());
}

/// A counter-clockwise strip along the x axis with a point every 4 units on its long sides.
Points Strip(double length, double width)
{
    constexpr double kSpacing = 4.0;
    Points strip;
    for (double x = 0.0; x <= length; x += kSpacing)
        strip.push_back(CPoint2D(x, 0.0));
    for (double x = length; x >= 0.0; x -= kSpacing)
        strip.push_back(CPoint2D(x, width));
    return strip;
}

TEST(OffsetOutlines, ShrinkingPastTheWidthLeavesNothingInsideOut)
{
    EXPECT_TRUE(Evaluate({Strip(600, 5)}, -10.0).empty());

    const std::vector<Points> shrunk = Evaluate({Strip(600, 30), Translated(Strip(600, 5), 0, 100)}, -10.0);
    ASSERT_EQ(shrunk.size(), 1u);
    ExpectBox(BoxOfAll(shrunk), 10, 10, 590, 20);

    const std::vector<Points> grown = Evaluate({Strip(600, 5)}, 10.0);
    ASSERT_EQ(grown.size(), 1u);
    ExpectBox(BoxOfAll(grown), -10, -10, 610, 15);
}

TEST(OffsetOutlines, HolesMoveAgainstTheirOuterOutline)
{
    // The region engine's outer contours run clockwise and its holes counter-clockwise, so a positive distance
    // grows a shape. A 100 square with a 40 square hole, shrunk by 10: the outer side moves in, the hole grows.
    const std::vector<Points> shrunk
        = Evaluate({Scaled(kSquare, 10.0), Translated(Scaled(kSquare, 4.0), 30, 30)}, -10.0, true);
    ASSERT_EQ(shrunk.size(), 2u);
    const Box outer = BoxOf(shrunk[0], [](const CPoint2D& p) { return p; });
    const Box hole = BoxOf(shrunk[1], [](const CPoint2D& p) { return p; });
    const bool firstIsOuter = outer.maxX - outer.minX > hole.maxX - hole.minX;
    ExpectBox(firstIsOuter ? outer : hole, 10, 10, 90, 90);
    ExpectBox(firstIsOuter ? hole : outer, 20, 20, 80, 80);
}

TEST(OffsetOutlines, OverlappingOffsetsMergeAndCrowdedPointsGo)
{
    // Two 100 squares 30 apart grown by 20 overlap and come back as one contour.
    const Points left = Scaled(kSquare, 10.0);
    const std::vector<Points> merged = Evaluate({left, Translated(left, 130, 0)}, 20.0);
    ASSERT_EQ(merged.size(), 1u);
    ExpectBox(BoxOfAll(merged), -20, -20, 250, 120);

    // Points crowded closer than 1.5 along an edge are thinned before the offset.
    const Points crowded{{0, 0}, {50, 0}, {50.5, 0.2}, {51, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<Points> clean = Evaluate({crowded}, 10.0);
    ASSERT_EQ(clean.size(), 1u);
    ExpectBox(BoxOfAll(clean), -10, -10, 110, 110);
    for (const CPoint2D& p : clean[0])
        EXPECT_FALSE(p.y < -9.0 && p.y > -10.0 + 1e-6) << p.x << " " << p.y;
}

TEST(OffsetOutlines, StarWithAHoleStaysOneCleanShape)
{
    Points star;
    for (int i = 0; i < 10; ++i) {
        const double angle = i * 3.14159265358979 / 5;
        const double radius = i % 2 == 0 ? 400.0 : 160.0;
        star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    const Points hole = Translated(Scaled(kSquare, 10.0), -50, -50);
    for (double distance : {30.0, -30.0}) {
        const std::vector<Points> offset = Evaluate({star, hole}, distance, true);
        ASSERT_EQ(offset.size(), 2u) << distance;
        for (const Points& outline : offset)
            for (const CPoint2D& p : outline) {
                // Every point keeps the distance from the original outlines, or more at mitred corners; the
                // sharp tips of the star, whose corners move at most 2.5 times the distance, fall short of it.
                const double gap = fixtures::DistanceToOutline({star, hole}, p);
                EXPECT_GE(gap, 30.0 * 2.5 * std::sin(0.1 * 3.14159265358979) - 1e-6) << distance << ": " << p.x;
                EXPECT_LE(gap, 30.0 * 2.5 + 1e-6) << distance << ": " << p.x << " " << p.y;
                EXPECT_EQ(fixtures::Inside({star, hole}, p), distance < 0) << p.x << " " << p.y;
            }
        Points drawn;
        for (const Points& outline : offset) {
            drawn.insert(drawn.end(), outline.begin(), outline.end());
            drawn.push_back(outline.front());
        }
        fixtures::Render(distance > 0 ? "offset-grown" : "offset-shrunk", {star, hole}, drawn);
    }
}

/// The outline with points every 4 units along its sides, as a region's outline comes from the region engine:
/// every point on one piece, none marked as a corner.
Points Dense(const Points& corners)
{
    constexpr double kSpacing = 4.0;
    Points dense;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const CPoint2D& a = corners[i];
        const CPoint2D& b = corners[(i + 1) % corners.size()];
        const int pieces = std::max(1, static_cast<int>(a.Distance(b) / kSpacing));
        for (int k = 0; k < pieces; ++k)
            dense.push_back(a + (b - a) * (static_cast<double>(k) / pieces));
    }
    return dense;
}

/// One shape of region outlines in points of their own, as the region engine hands them over.
struct ScanShapeOf {
    explicit ScanShapeOf(const std::vector<Points>& contours)
    {
        ScanShape& shape = shapes.emplace_back();
        for (const Points& contour : contours) {
            ScanContour& scan = shape.emplace_back();
            for (const CPoint2D& p : contour)
                scan.push_back(points.emplace_back(std::make_unique<CScanPoint>(p.x, p.y)).get());
        }
    }

    std::vector<Points> Contours() const
    {
        std::vector<Points> contours;
        for (const ScanContour& scan : shapes.front()) {
            Points& contour = contours.emplace_back();
            for (const CScanPoint* p : scan)
                contour.push_back(*p);
        }
        return contours;
    }

    std::vector<std::unique_ptr<CScanPoint>> points;
    std::vector<ScanShape> shapes;
};

double Area(const Points& ring)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CPoint2D& a = ring[i];
        const CPoint2D& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2.0;
}

/// Whether two edges of the ring lie along one another in opposite directions.
bool HasSeam(const Points& ring)
{
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const CPoint2D d1 = ring[(i + 1) % n] - ring[i];
            const CPoint2D d2 = ring[(j + 1) % n] - ring[j];
            const CPoint2D w = ring[j] - ring[i];
            const double l1 = std::hypot(d1.x, d1.y);
            const double l2 = std::hypot(d2.x, d2.y);
            if (l1 < 1e-6 || l2 < 1e-6 || d1.x * d2.x + d1.y * d2.y >= 0.0)
                continue;
            if (std::abs(d1.x * w.y - d1.y * w.x) < 1e-6 * l1 && std::abs(d1.x * d2.y - d1.y * d2.x) < 1e-6 * l1 * l2)
                return true;
        }
    return false;
}

// Held in past a band narrower than two margins, as where a splice cuts a shape just above a hole, a shape can
// come back from the merge as its outer contour and a hole whose side lies along the outer contour's side, the
// two running opposite ways: a seam that encloses nothing, along which a region without width would let a fill's
// travel cross the hole. The two contours are joined into one, the shape opened into a U.
TEST(OutlineSeams, AHoleWhoseSideLiesOnTheOuterSideOpensTheShape)
{
    // Outer contours run clockwise, holes counter-clockwise. The outer top is one long edge; the hole's top lies on
    // it in many short edges, and a pair of points of the outer contour lie on one spot.
    const Points outer{{0, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}};
    const Points holeCorners{{30, 40}, {70, 40}, {70, 100}, {30, 100}};
    for (const bool denseHole : {false, true}) {
        SCOPED_TRACE(denseHole);
        ScanShapeOf shape({outer, denseHole ? Dense(holeCorners) : holeCorners});
        JoinAtSeams(shape.shapes, shape.points);
        const std::vector<Points> joined = shape.Contours();
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_NEAR(Area(joined.front()), -(100.0 * 100.0 - 40.0 * 60.0), 1e-9);
        EXPECT_FALSE(HasSeam(joined.front()));
        for (const CPoint2D& p : joined.front())
            EXPECT_FALSE(p.y > 99.0 && p.x > 30.5 && p.x < 69.5) << p.x;
    }

    // A hole clear of the outer contour, or only touching it at a point, is left as it is.
    for (const Points& hole : {Points{{30, 40}, {70, 40}, {70, 90}, {30, 90}}, Points{{30, 40}, {70, 40}, {50, 100}}}) {
        ScanShapeOf shape({outer, hole});
        JoinAtSeams(shape.shapes, shape.points);
        EXPECT_EQ(shape.Contours(), (std::vector<Points>{outer, hole}));
    }
}

} // namespace
} // namespace corvantia
