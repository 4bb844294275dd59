/*
 * Answers the geometric questions of the sequencing: whether a point lies inside an outline, where
 * segments cross, how far apart points and segments lie, how far a point list stays straight, and
 * where two records come closest. The functions build on each other: ClosestPoints calls
 * SegmentToSegmentDistance, which tries SegmentCrossing first and falls back on DistanceToSegment.
 * Run-like records are joined only at their own Start or End, other records at the nearest point
 * of their segments.
 */
#include "sequencing/Resequencer.h"

#include "geometry/points/VectorMath.h"
#include "objects/runs/Walk.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

/// Below this determinant two segments count as parallel.
constexpr double kParallelLimit = 0.0001;
/// A point list runs straight while no point between strays farther than this from the chord.
constexpr double kStraightTolerance = 3.0;

} // namespace

// Follows a ray from the point towards larger x and counts the segments it meets. For the square
// (0,0) to (10,10) and the point (5,5), only the right edge counts, which gives one crossing and a
// winding of 1 or -1, so both rules say inside. An empty segment list gives false.
bool CWFResequencer::PointInPolygon(CPoint2D point, const SegmentArray& segments, bool evenOdd)
{
    int winding = 0;
    int crossings = 0;
    for (const SegmentStruct& s : segments) {
        if (!(s.a.x > point.x || s.b.x > point.x))
            continue;
        const double d1 = s.a.y - point.y;
        const double d2 = s.b.y - point.y;
        if (d1 * d2 > 0.0 || s.a.y == s.b.y)
            continue;
        const double xc = s.a.x + (point.y - s.a.y) / (s.b.y - s.a.y) * (s.b.x - s.a.x);
        if (point.x > xc)
            continue;
        // A segment with an end exactly on the ray counts only if its other end has the smaller y.
        // With the vertex (10,5) between (10,0) and (10,10) and a ray at y = 5, the lower segment
        // counts and the upper one does not, so the vertex is not counted twice.
        if (d1 < 0.0)
            ++winding;
        else if (d2 < 0.0)
            --winding;
        if (d1 < 0.0 || d2 < 0.0)
            ++crossings;
    }
    return evenOdd ? (crossings % 2) == 1 : winding != 0;
}

// The parameter s runs along p1-p2 and t along p3-p4, each from 0 to 1. For (0,0)-(10,0) and
// (5,-5)-(5,5) the determinant is 100, s and t are 0.5 and the crossing is (5,0). The tolerance is
// a share of each segment's length, not a distance.
bool CWFResequencer::SegmentCrossing(
    CPoint2D p1, CPoint2D p2, CPoint2D p3, CPoint2D p4, CPoint2D& crossing, double& s, double& t, double tolerance)
{
    const double d = (p3.x - p4.x) * (p2.y - p1.y) - (p1.x - p2.x) * (p4.y - p3.y);
    // The determinant grows with both lengths as well as with the angle. On this return crossing,
    // s and t keep the caller's values, whereas a miss further down has already filled them.
    if (std::abs(d) < kParallelLimit)
        return false;
    s = ((p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x)) / d;
    t = ((p1.y - p3.y) * (p2.x - p1.x) - (p1.x - p3.x) * (p2.y - p1.y)) / d;
    crossing = p1 + (p2 - p1) * s;
    return -tolerance <= s && s <= 1.0 + tolerance && -tolerance <= t && t <= 1.0 + tolerance;
}

double CWFResequencer::DistanceToSegment(CPoint2D a, CPoint2D b, CPoint2D p, CPoint2D& nearest, double* parameter)
{
    if (parameter)
        *parameter = 0.0;
    const CPoint2D ab = b - a;
    const double squared = SquaredLength(ab);
    // A segment without length would make the division below divide by zero, so it is treated as
    // the point a.
    if (squared == 0.0 || p == a) {
        nearest = a;
        return p.Distance(a);
    }
    // This is the foot of the perpendicular as a share of the segment: for a = (0,0), b = (10,0)
    // and p = (4,3) it is 40 / 100 = 0.4, so nearest is (4,0) and the distance 3. Values outside 0
    // to 1 are clamped to an end.
    const double v = DotProduct(p - a, ab) / squared;
    if (v < 0.0) {
        nearest = a;
    } else if (v > 1.0) {
        nearest = b;
        if (parameter)
            *parameter = 1.0;
    } else {
        nearest = a + ab * v;
        if (parameter)
            *parameter = v;
    }
    return p.Distance(nearest);
}

double CWFResequencer::SegmentToSegmentDistance(
    CPoint2D a1, CPoint2D a2, CPoint2D b1, CPoint2D b2, CPoint2D& onA, CPoint2D& onB)
{
    CPoint2D crossing;
    double s = 0.0;
    double t = 0.0;
    if (SegmentCrossing(a1, a2, b1, b2, crossing, s, t, 0.0)) {
        onA = onB = crossing;
        return 0.0;
    }
    // Two segments that do not cross are closest at an end of one of them, so four end-to-segment
    // distances suffice. Overlapping parallel segments, which SegmentCrossing rejects, also get
    // their distance of zero here.
    double best = DBL_MAX;
    CPoint2D nearest;
    auto consider = [&](CPoint2D segStart, CPoint2D segEnd, CPoint2D p, bool pOnA) {
        const double d = DistanceToSegment(segStart, segEnd, p, nearest, nullptr);
        if (d < best) {
            best = d;
            onA = pOnA ? p : nearest;
            onB = pOnA ? nearest : p;
        }
    };
    consider(b1, b2, a1, true);
    consider(b1, b2, a2, true);
    consider(a1, a2, b1, false);
    consider(a1, a2, b2, false);
    return best;
}

// Tries ever farther ends and returns the last one before the run bends. From (0,0) through (10,0)
// to (20,8), the middle point lies about 3.7 from the chord, so the result is index 1. A start at
// the end of the list returns itself.
int CWFResequencer::StraightRunEnd(int start, const std::vector<DigitizePt>& points, bool forward) const
{
    const int count = static_cast<int>(points.size());
    if (start < 0 || start >= count)
        throw std::invalid_argument("straight run start outside the point list");
    const int step = forward ? 1 : -1;
    for (int end = start + step; end >= 0 && end < count; end += step) {
        double farthest = 0.0;
        bool between = false;
        for (int i = start + step; i != end; i += step) {
            CPoint2D nearest;
            between = true;
            farthest = std::max(farthest,
                PointToSegmentDistance(
                    points[start].GetPoint(), points[end].GetPoint(), points[i].GetPoint(), nearest));
        }
        if (between && farthest > kStraightTolerance)
            return end - step;
    }
    return forward ? count - 1 : 0;
}

void CWFResequencer::ClosestPoints(const CWFOutlines* a, const CWFOutlines* b, CPoint2D& onA, CPoint2D& onB)
{
    // These defaults remain when either record has no segments.
    onA = a->End;
    onB = b->Start;
    double best = DBL_MAX;
    const bool aRun = IsRunLike(a->TypeCode);
    const bool bRun = IsRunLike(b->TypeCode);
    for (const SegmentStruct& sa : a->Segments) {
        for (const SegmentStruct& sb : b->Segments) {
            CPoint2D candidateA = onA;
            CPoint2D candidateB = onB;
            double distance = 0.0;
            if (!aRun && !bRun) {
                distance = SegmentToSegmentDistance(sa.a, sa.b, sb.a, sb.b, candidateA, candidateB);
            } else if (bRun && !aRun) {
                candidateB = b->Start;
                distance = DistanceToSegment(sa.a, sa.b, b->Start, candidateA, nullptr);
            } else if (aRun && !bRun) {
                candidateA = a->End;
                distance = DistanceToSegment(sb.a, sb.b, a->End, candidateB, nullptr);
            } else {
                // Both points are fixed here, so every pair of segments gives the same distance
                // and the first pair decides.
                candidateA = a->End;
                candidateB = b->Start;
                distance = a->End.Distance(b->Start);
            }
            if (distance < best) {
                best = distance;
                onA = candidateA;
                onB = candidateB;
            }
        }
    }
}

// Sets first only for group 0 and last only for lastGroup; otherwise they stay -1, which
// TryRandomOrder reads as a free end. Both stay -1 as well if either point is null.
void CWFResequencer::FindNearestObjects(
    int& first, int& last, int group, int lastGroup, const CPoint2D* start, const CPoint2D* end) const
{
    first = last = -1;
    if (!start || !end)
        return;
    double bestStart = DBL_MAX;
    double bestEnd = DBL_MAX;
    for (const auto& object : Objects) {
        if (object->ColourGroup != group || IsRunLike(object->TypeCode))
            continue;
        for (const SegmentStruct& s : object->Segments) {
            CPoint2D nearest;
            if (group == 0) {
                const double d = DistanceToSegment(s.a, s.b, *start, nearest, nullptr);
                if (d < bestStart) {
                    bestStart = d;
                    first = object->Index;
                }
            }
            if (group == lastGroup) {
                const double d = DistanceToSegment(s.a, s.b, *end, nearest, nullptr);
                if (d < bestEnd) {
                    bestEnd = d;
                    last = object->Index;
                }
            }
        }
    }
}

} // namespace corvantia
