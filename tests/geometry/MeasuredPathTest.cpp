/*
 * Tests a polyline that knows the arc length at each vertex and the indices of its key vertices,
 * which divide it into sections. Positions are given as a distance from the start, a fraction of
 * the whole, or a section with a fraction of it, and the tests check that these agree, above all
 * at the corner where two sections meet. Later cases search for nearest points and crossings, then
 * edit, cut and blend paths, after which lengths and key indices must still match the vertices.
 */
#include "geometry/paths/MeasuredPath.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvantia;

namespace {

constexpr int kCorner = PointKind::Corner;
constexpr int kSmooth = PointKind::CurveSample;

/// An L: 0-100 along x (corner at 100), then 50 up; a smooth vertex in each leg.
CMeasuredPath LPath()
{
    // The lengths at the vertices are 0, 50, 100, 125 and 150, the keys are vertices 0, 2 and 4,
    // and the sections are 100 and 50 long.
    const TypedPoint points[]
        = {{{0, 0}, kCorner}, {{50, 0}, kSmooth}, {{100, 0}, kCorner}, {{100, 25}, kSmooth}, {{100, 50}, kCorner}};
    return CMeasuredPath(points);
}

// Only the two ends are corners, so the line is a single section, and vertex i lies at length i *
// spacing.
CMeasuredPath StraightLine(int vertices, double spacing)
{
    std::vector<TypedPoint> points;
    for (int i = 0; i < vertices; ++i)
        points.push_back({{i * spacing, 0}, i == 0 || i == vertices - 1 ? kCorner : kSmooth});
    return CMeasuredPath(points);
}

} // namespace

TEST(MeasuredPath, BuildMeasuresAndFindsKeys)
{
    const CMeasuredPath path = LPath();
    EXPECT_EQ(path.GetKeyCount(), 3);
    EXPECT_EQ(path.GetKeyIndex(1), 2);
    EXPECT_DOUBLE_EQ(path.GetTotalLength(), 150);
    EXPECT_DOUBLE_EQ(path.GetSectionLength(1), 50);
    // Three keys bound two sections, so 1 is the last valid section; likewise 4 is the last valid
    // vertex.
    EXPECT_THROW(path.GetSectionLength(2), std::out_of_range);
    EXPECT_THROW(path.GetPoint(5), std::out_of_range);

    const TypedPoint negated[] = {{{0, 0}, 0}, {{1, 0}, -kCorner}, {{2, 0}, -PointKind::Curve}, {{3, 0}, kCorner},
        {{4, 0}, -kSmooth}, {{5, 0}, 0}};
    CMeasuredPath other;
    other.Build(negated, true);
    EXPECT_EQ(other.GetKeyCount(), 4); // both ends and the two negative node kinds, not the positive corner
    EXPECT_EQ(other.GetKeyIndex(1), 1);
    EXPECT_EQ(other.GetKeyIndex(2), 2);
}

TEST(MeasuredPath, FindSegmentFromAnyHint)
{
    const CMeasuredPath path = StraightLine(200, 1.5);
    // The hint is only a place to start looking: values outside the path are allowed and must not
    // change the result.
    for (int hint : {-3, 0, 1, 57, 150, 198, 199, 500}) {
        SCOPED_TRACE(hint);
        for (double d : {0.0, 0.7, 1.5, 100.0, 151.2, 297.0, 298.4}) {
            // For example 151.2 / 1.5 = 100.8 gives segment 100.
            const int expected = static_cast<int>(d / 1.5);
            EXPECT_EQ(path.FindSegment(d, hint), std::min(expected, 199));
        }
        // A distance before the start has no segment, whereas GetPointAtDistance below holds it at
        // the first point.
        EXPECT_EQ(path.FindSegment(-0.1, hint), -1);
    }
    EXPECT_EQ(path.GetPointAtDistance(-5, 3), CPoint2D(0, 0));
    int segment = -7;
    EXPECT_EQ(path.GetPointAtDistance(7.5, 0, &segment), path.GetPointAtDistance(7.5, 0));
    // 7.5 / 1.5 = 5, which is the start of segment 5 and not the end of segment 4.
    EXPECT_EQ(segment, 5);
}

TEST(MeasuredPath, PositionsByArcLengthLandExactlyOnKeyPoints)
{
    const CMeasuredPath path = LPath();
    for (int key = 0; key < path.GetKeyCount(); ++key) {
        const int vertex = path.GetKeyIndex(key);
        // Compared exactly: a key point must come back as stored, without rounding from
        // interpolation.
        EXPECT_EQ(path.GetPointAtDistance(path.GetLength(vertex), 0), path.GetPoint(vertex));
    }
    int vertex = -1;
    double arc = 0;
    // The corner is both the start of section 1 and the end of section 0; either way vertex 2 is
    // reported.
    EXPECT_EQ(path.PointAtSectionFraction(1, 0.0, &vertex, &arc), CPoint2D(100, 0));
    EXPECT_EQ(vertex, 2);
    EXPECT_EQ(path.PointAtSectionFraction(0, 1.0, &vertex, &arc), CPoint2D(100, 0));
    EXPECT_EQ(vertex, 2);
    EXPECT_EQ(path.PointAtSectionFraction(1, 0.5, &vertex, &arc), CPoint2D(100, 25));
    // Section 1 starts at 100 and is 50 long: 100 + 0.5 * 50.
    EXPECT_DOUBLE_EQ(arc, 125);
}

TEST(MeasuredPath, ZeroLengthSegmentGivesItsMidpoint)
{
    const TypedPoint points[] = {{{0, 0}, kCorner}, {{10, 0}, kSmooth}, {{10, 0}, kSmooth}, {{20, 0}, kCorner}};
    const CMeasuredPath path(points);
    // Segment 1 joins two equal points, so a fraction of its length would mean dividing by zero.
    EXPECT_EQ(path.PointInSegment(1, 10.0), CPoint2D(10, 0));
}

TEST(MeasuredPath, SectionsOfPositionsAndVertices)
{
    const CMeasuredPath path = LPath();
    int section = -1;
    double fraction = -1;
    path.SectionOfPosition(1.0, section, fraction);
    EXPECT_EQ(section, 1);
    EXPECT_EQ(fraction, 1.0);
    path.SectionOfPosition(0.5, section, fraction);
    EXPECT_EQ(section, 0);
    // Half of 150 is 75, which is 0.75 of the first section.
    EXPECT_DOUBLE_EQ(fraction, 0.75);
    path.SectionOfVertex(3, section, fraction);
    EXPECT_EQ(section, 1);
    EXPECT_DOUBLE_EQ(fraction, 0.5);
    // A vertex shared by two sections counts as the start of the later one.
    path.SectionOfVertex(2, section, fraction);
    EXPECT_EQ(section, 1);
    EXPECT_EQ(fraction, 0.0);
}

TEST(MeasuredPath, NearestPointSnapsToSectionEnds)
{
    const CMeasuredPath path = LPath();
    struct Case {
        CPoint2D query;
        int section;
        double fraction;
        CPoint2D foot;
    };
    // Close to a section end only the section and fraction snap: at (99.8, 0) they become the
    // start of section 1, while the returned point stays where the foot is.
    for (const Case& c : {Case{{40, 5}, 0, 0.4, {40, 0}}, Case{{99.8, -4}, 1, 0.0, {99.8, 0}},
             Case{{105, 49.9}, 1, 1.0, {100, 49.9}}, Case{{0.2, 3}, 0, 0.0, {0.2, 0}}}) {
        int section = -1;
        double fraction = -1;
        double distance = 0;
        EXPECT_EQ(path.PointAt(c.query, section, fraction, true, &distance), c.foot);
        EXPECT_EQ(section, c.section);
        EXPECT_DOUBLE_EQ(fraction, c.fraction);
        EXPECT_DOUBLE_EQ(distance, c.query.Distance(c.foot));
    }
    int section = 1;
    double fraction = 0;
    // When not asked for sections, the fraction refers to the whole length and section is set to
    // 0, whatever it held before.
    EXPECT_EQ(path.PointAt({40, 5}, section, fraction, false, nullptr, 10.0), CPoint2D(40, 0));
    EXPECT_EQ(section, 0);
    EXPECT_DOUBLE_EQ(fraction, 40.0 / 150.0);
}

TEST(MeasuredPath, CrossingBeyondTheMargin)
{
    const CMeasuredPath path = LPath();
    int section = -1;
    double fraction = 0;
    EXPECT_EQ(path.IntersectLine({60, -10}, {60, 10}, 2, section, fraction, true), CPoint2D(60, 0));
    EXPECT_EQ(section, 0);
    EXPECT_DOUBLE_EQ(fraction, 0.6);
    // Section and fraction also serve as the current position. Starting on the crossing itself, it
    // is not beyond the margin of 2, and -1 reports that no other was found.
    section = 0;
    fraction = 0.6;
    path.IntersectLine({60, -10}, {60, 10}, 2, section, fraction, true);
    EXPECT_EQ(section, -1);
}

TEST(MeasuredPath, SimplifyStepReachesTheEndOfAStraightLine)
{
    EXPECT_EQ(StraightLine(200, 1.0).SimplifyStep(0, 199), 199);
    std::vector<TypedPoint> bent;
    for (int i = 0; i <= 40; ++i)
        bent.push_back({{i * 2.0, i > 20 ? (i - 20) * 4.0 : 0.0}, kSmooth});
    const CMeasuredPath path(bent);
    const int reached = path.SimplifyStep(0, 40);
    // The path turns at vertex 20, so the step may reach the bend but run only a little past it.
    EXPECT_GE(reached, 20);
    EXPECT_LT(reached, 24);
}

TEST(MeasuredPath, AdvanceAlongChord)
{
    const CMeasuredPath straight = StraightLine(101, 1.0);
    double result = 0;
    EXPECT_EQ(straight.AdvanceAlongChord({0, 0}, 0, 30, 60, 0.5, 100, result), CPoint2D(30, 0));
    EXPECT_DOUBLE_EQ(result, 30);
    // From 90 a step of 30 would pass the end, so the result stops at the total length of 100.
    straight.AdvanceAlongChord({90, 0}, 90, 30, 60, 0.5, 100, result);
    EXPECT_DOUBLE_EQ(result, 100);
}

TEST(MeasuredPath, InsertPointKeepsKeysOnTheirVertices)
{
    for (int type : {kSmooth, kCorner}) {
        CMeasuredPath path = LPath();
        // A quarter of the first section is 25, between vertices 0 and 1, so the new vertex gets
        // index 1 and later ones move up by one.
        const int inserted = path.InsertPoint(0, 0.25, true, type);
        EXPECT_EQ(inserted, 1);
        EXPECT_EQ(path.GetPoint(1), CPoint2D(25, 0));
        EXPECT_EQ(path.GetKeyCount(), type == kSmooth ? 3 : 4);
        // Whether or not a key was added, the one before last must still be the corner, now at
        // vertex 3.
        EXPECT_EQ(path.GetPoint(path.GetKeyIndex(path.GetKeyCount() - 2)), CPoint2D(100, 0));
        EXPECT_DOUBLE_EQ(path.GetLength(1), 25);
    }
}

TEST(MeasuredPath, ExtractPartBySectionAndWhole)
{
    const CMeasuredPath path = LPath();
    CMeasuredPath part;
    // Keeps the part up to 100 + 0.4 * 50 = 120. Three old vertices remain and the cut point
    // becomes both the last vertex and a key.
    CMeasuredPath::ExtractPart(part, path, true, 1, 0.4, true, false);
    ASSERT_EQ(part.GetPointCount(), 4);
    EXPECT_EQ(part.GetLastPoint(), CPoint2D(100, 20));
    EXPECT_DOUBLE_EQ(part.GetTotalLength(), 120);
    EXPECT_EQ(part.GetKeyCount(), 3);

    // Keeps the part from 0.5 * 150 = 75 onwards, replacing what part held before; the cut point
    // becomes vertex 0 and the first key.
    CMeasuredPath::ExtractPart(part, path, false, 0, 0.5, false, true);
    ASSERT_EQ(part.GetPointCount(), 4);
    EXPECT_EQ(part.GetFirstPoint(), CPoint2D(75, 0));
    EXPECT_EQ(part.GetLastPoint(), CPoint2D(100, 50));
    EXPECT_EQ(part.GetKeyIndex(0), 0);
    EXPECT_DOUBLE_EQ(part.GetTotalLength(), 75);
}

TEST(MeasuredPath, BlendPairsPointsByRelativeLength)
{
    const TypedPoint lower[] = {{{0, 0}, kCorner}, {{30, 0}, kSmooth}, {{100, 0}, kCorner}};
    const TypedPoint upper[] = {{{0, 40}, kCorner}, {{60, 40}, kSmooth}, {{100, 40}, kCorner}};
    const CMeasuredPath a(lower), b(upper);
    CMeasuredPath centre;
    EXPECT_DOUBLE_EQ(centre.BuildBlend(a, b, true), 40);
    // The inner vertices lie at 0.3 of one path and 0.6 of the other, so the blend has points at
    // 0, 0.3, 0.6 and 1.
    ASSERT_EQ(centre.GetPointCount(), 4);
    for (const CPoint2D& p : centre.Points())
        EXPECT_DOUBLE_EQ(p.y, 20);
    EXPECT_EQ(centre.GetKeyCount(), 2);
    const double offset = 10;
    centre.BuildBlend(a, b, false, nullptr, &offset);
    // The midline at 20 is moved by the offset of 10.
    EXPECT_DOUBLE_EQ(centre.GetPoint(1).y, 30);
    const TypedPoint dot[] = {{{0, 0}, kCorner}, {{0.5, 0}, kCorner}};
    // A path only 0.5 long is refused with -1.
    EXPECT_EQ(centre.BuildBlend(a, CMeasuredPath(dot), false), -1);
}
