/*
 * Checks path measuring, cutting and rail geometry on shapes simple enough to work out by hand. A
 * path is built from typed points, and its key points divide it into sections. Positions are given
 * either as a distance along the path or as a section with a fraction. The rail cases apply the
 * same paths in pairs, as the two edges of a column, and the last cases test the segment crossing
 * and stitch end functions on their own.
 */
#include "generator/path/StitchPath.h"
#include "generator/core/StitchEnds.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/SegmentIntersection.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia {
namespace {

CStitchPath PathOf(std::vector<TypedPoint> points, bool skipInnerCurves = false)
{
    CStitchPath path;
    path.BuildFromPoints(points, skipInnerCurves);
    return path;
}

constexpr int kCorner = PointKind::Corner;
constexpr int kCurve = PointKind::Curve;

TEST(StitchPath, MeasuresSectionsBetweenKeyPoints)
{
    // The sections are 30, 40 and 30 long. A curve point counts as a key point here because
    // skipping is off.
    CStitchPath path = PathOf({{{0, 0}, kCorner}, {{30, 0}, kCurve}, {{30, 40}, kCorner}, {{60, 40}, kCorner}});
    EXPECT_EQ(path.KeyPointCount(), 4);
    EXPECT_DOUBLE_EQ(path.GetTotalLength(), 100.0);
    EXPECT_DOUBLE_EQ(path.GetSectionLength(1), 40.0);

    CStitchPath skipping
        = PathOf({{{0, 0}, kCorner}, {{30, 0}, kCurve}, {{30, 40}, kCorner}, {{60, 40}, kCurve}}, true);
    EXPECT_EQ(skipping.KeyPointCount(), 3) << "an inner curve point is skipped, the last one is not";
    // With the curve point at (30, 0) skipped, section 0 runs around the bend: 30 + 40 = 70.
    EXPECT_DOUBLE_EQ(skipping.GetSectionLength(0), 70.0);
    EXPECT_EQ(path.GetSectionLength(3), 0.0) << "past the last section there is no length";
    EXPECT_EQ(path.GetSectionLength(-1), 0.0);
}

TEST(StitchPath, AnswersPointsAtDistanceAndSurvivesDegenerateSegments)
{
    // The repeated point makes a segment of length zero right at distance 100, where an
    // interpolation would divide by zero. Points of type 0 belong to the path but start no
    // section.
    CStitchPath path = PathOf({{{0, 0}, kCorner}, {{100, 0}, 0}, {{100, 0}, 0}, {{100, 50}, kCorner}});
    EXPECT_EQ(path.GetPointAtDistance(25.0), CPoint2D(25, 0));
    // The first 100 units are used up along the horizontal part, which leaves 20 on the vertical
    // one.
    EXPECT_EQ(path.GetPointAtDistance(120.0), CPoint2D(100, 20));
    EXPECT_EQ(path.GetPointAtDistance(100.0, 0), CPoint2D(100, 0));
    EXPECT_EQ(path.GetPointAtDistance(-5.0, 1), CPoint2D(-5, 0)) << "from a hint inside, the first segment extends";
    CStitchPath fresh = PathOf({{{0, 0}, kCorner}, {{100, 0}, kCorner}});
    EXPECT_EQ(fresh.FindSegment(5, -5.0), -1);
    EXPECT_EQ(fresh.GetPointAtDistance(-5.0, 5), CPoint2D(0, 0)) << "without a usable hint, the start";

    // One point makes no segment, so the answer is that point even for a distance beyond the
    // length of 0.
    CStitchPath single = PathOf({{{7, 8}, kCorner}});
    EXPECT_EQ(single.GetTotalLength(), 0.0);
    EXPECT_EQ(single.GetPointAtDistance(12.0), CPoint2D(7, 8));
}

TEST(StitchPath, ExtractsPartsToAPositionInASection)
{
    CStitchPath source
        = PathOf({{{0, 0}, kCorner}, {{50, 0}, kCorner}, {{60, 0}, 0}, {{100, 0}, kCorner}, {{150, 0}, kCorner}});
    CStitchPath part;
    // Section 1 runs from 50 to 100, so its fraction 0.5 lies at 75. The points kept are 0, 50, 60
    // and 75.
    part.ExtractPart(source, true, 1, 0.5, true, false);
    EXPECT_EQ(part.LastPoint(), CPoint2D(75, 0));
    EXPECT_EQ(part.PointCount(), 4) << "section 0, the key point of section 1, its inner point and the stop";
    EXPECT_DOUBLE_EQ(part.GetTotalLength(), 75.0);

    CStitchPath whole;
    whole.ExtractPart(source, false, 0, 0.0, true, true);
    EXPECT_EQ(whole.PointCount(), source.PointCount());
    EXPECT_EQ(whole.FirstPoint(), CPoint2D(0, 0));
    EXPECT_EQ(whole.KeyPointCount(), source.KeyPointCount());

    CStitchPath reversed;
    // Only the last argument differs from the call for the whole path, and it turns the result
    // round to start at 150.
    reversed.ExtractPart(source, false, 0, 0.0, true, false);
    EXPECT_EQ(reversed.FirstPoint(), CPoint2D(150, 0));
}

TEST(StitchPath, CutsAClosedRingOpenAtAPosition)
{
    CStitchPath ring = PathOf(
        {{{0, 0}, kCorner}, {{100, 0}, kCorner}, {{100, 100}, kCorner}, {{0, 100}, kCorner}, {{0, 0}, kCorner}});
    // The 0.5 is a share of the whole perimeter of 400, not of section 0: 200 units from the start
    // is the corner (100, 100). The five points lose one closing duplicate and gain two cut
    // points, which makes six.
    ring.CutAtDistance(0, 0.5, false);
    EXPECT_EQ(ring.FirstPoint(), CPoint2D(100, 100));
    EXPECT_EQ(ring.LastPoint(), CPoint2D(100, 100));
    EXPECT_DOUBLE_EQ(ring.GetTotalLength(), 400.0);
    EXPECT_EQ(ring.PointCount(), 6) << "the old closing duplicate is gone and the cut point is doubled";
}

// Needs at least two points, because the spacing divides by points - 1. Each point is a corner, so
// each gap is a section of its own.
CStitchPath StraightRail(double y, int points, double length = 100.0)
{
    std::vector<TypedPoint> list;
    for (int i = 0; i < points; ++i)
        list.push_back({{length * i / (points - 1), y}, kCorner});
    return PathOf(list);
}

TEST(RailGeometry, BuildsTheCentreLineAndMeasuresIt)
{
    const CStitchPath a = StraightRail(0, 4);
    const CStitchPath b = StraightRail(40, 4);
    CStitchPath centre;
    const double narrowest = centre.BuildLineBetweenRails(a, b, true, nullptr, nullptr, -1, false);
    EXPECT_DOUBLE_EQ(narrowest, 40.0);
    EXPECT_EQ(centre.FirstPoint(), CPoint2D(0, 20));
    EXPECT_EQ(centre.LastPoint(), CPoint2D(100, 20));
    EXPECT_EQ(centre.KeyPointCount(), 4);

    CStitchPath measuring;
    // The last argument changes what is returned: the length of the centre line, not the narrowest
    // width, and the path itself gets no points.
    EXPECT_DOUBLE_EQ(measuring.BuildLineBetweenRails(a, b, true, nullptr, nullptr, -1, true), 100.0);
    EXPECT_TRUE(measuring.Empty());
}

TEST(RailGeometry, SnapsNearestRungsToTheEnds)
{
    const CStitchPath rail = StraightRail(0, 2);
    int section = -1;
    double fraction = -1.0;
    double total = -1.0;
    // Positions of 0.03 and 0.97 snap to the rail's ends, while 0.4 is far enough from both to
    // stay as it is.
    rail.FindNearestRung({3, 5}, section, fraction, false, total, nullptr, nullptr, nullptr);
    EXPECT_EQ(fraction, 0.0);
    rail.FindNearestRung({97, 5}, section, fraction, false, total, nullptr, nullptr, nullptr);
    EXPECT_EQ(fraction, 1.0);
    rail.FindNearestRung({40, 5}, section, fraction, false, total, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(fraction, 0.4);

    const CStitchPath other = StraightRail(40, 2);
    int nearOther = -1;
    double width = 0.0;
    const double distance = rail.FindNearestRung({50, 30}, section, fraction, false, total, &other, &nearOther, &width);
    // The point lies on the rung from (50, 0) to (50, 40), so its distance to the rung is 0. It is
    // 30 from this rail and 10 from the other, which is reported as the nearer one with that 10.
    EXPECT_NEAR(distance, 0.0, 1e-9);
    EXPECT_EQ(nearOther, 1);
    EXPECT_NEAR(width, 10.0, 1e-9);
}

TEST(RailGeometry, StepsAlongAPathWithinTheChordTolerance)
{
    const CStitchPath straight = StraightRail(0, 5, 200.0);
    double next = 0.0;
    straight.FindNextPoint({0, 0}, 0.0, 5.0, 30.0, 3.0, 200.0, next);
    EXPECT_DOUBLE_EQ(next, 30.0) << "a straight path takes the full step";

    const CStitchPath corner = PathOf({{{0, 0}, kCorner}, {{20, 0}, kCorner}, {{20, 40}, kCorner}});
    // A full step of 30 would end at (20, 10), and its chord would pass the corner (20, 0) at
    // about 8.9 units, well over the tolerance of 3. The step has to shrink, but not below the
    // minimum of 5.
    const CPoint2D q = corner.FindNextPoint({0, 0}, 0.0, 5.0, 30.0, 3.0, 60.0, next);
    EXPECT_GE(next, 5.0);
    EXPECT_LT(next, 30.0);
    EXPECT_EQ(q, corner.GetPointAtDistance(next, 0));
}

TEST(RailGeometry, IntersectsSegmentsAndReportsLineCrossings)
{
    CPoint2D crossing;
    double t1 = 0.0;
    double t2 = 0.0;
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 10}, {0, 10}, {10, 0}, crossing, t1, t2));
    EXPECT_EQ(crossing, CPoint2D(5, 5));
    // The lines cross at (5, 5), but the first segment ends at (1, 1). The result is false, yet
    // the crossing and t1 are still filled in; t1 = 5 means five times the segment's length.
    EXPECT_FALSE(IntersectSegments({0, 0}, {1, 1}, {0, 10}, {10, 0}, crossing, t1, t2));
    EXPECT_DOUBLE_EQ(t1, 5.0);
    EXPECT_EQ(crossing, CPoint2D(5, 5));
    // Parallel lines have no crossing to report.
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {0, 5}, {10, 5}, crossing, t1, t2));
}

TEST(StitchEnds, ExtendsScalesAndLimitsAStitch)
{
    struct Case {
        double scaleX, scaleY, extendX, extendY, minLength, maxLength;
        CPoint2D p, q;
    };
    // The stitch is 40 long and each change is shared by both ends: scaling by 1.5 adds 20, so 10
    // per end, and a minimum of 50 adds 5 per end. A minimum or maximum of 0 sets no limit.
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0, {0, 0}, {40, 0}},
        {1, 1, 2, 2, 0, 0, {-2, 0}, {42, 0}},
        {1.5, 1.5, 0, 0, 0, 0, {-10, 0}, {50, 0}},
        {1, 1, 0, 0, 50, 0, {-5, 0}, {45, 0}},
        {1, 1, 0, 0, 0, 30, {5, 0}, {35, 0}},
    };
    for (const Case& c : cases) {
        CPoint2D p{0, 0};
        CPoint2D q{40, 0};
        AdjustStitchEnds(p, q, c.scaleX, c.scaleY, c.extendX, c.extendY, c.minLength, c.maxLength);
        EXPECT_NEAR(p.x, c.p.x, 1e-9);
        EXPECT_NEAR(q.x, c.q.x, 1e-9);
        EXPECT_NEAR(q.y, 0.0, 1e-9);
    }
}

} // namespace
} // namespace corvantia
