// Detectors of satin zigzags and of back-and-forth row pieces at any position of the stitch list.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "platform/numbers/Rounding.h"

#include "tools/blockconverter/records/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia::kestrol {

namespace {

constexpr double kLongestStitch = 300.0;
/// A zigzag needs this many stitch steps, a row piece this many steps and turning points.
constexpr int kFewestZigzagSteps = 8;
constexpr int kFewestRowSteps = 7;
constexpr std::size_t kFewestTurningPoints = 4;
constexpr int kFewestLegs = 4;
constexpr int kSameSenseLimit = 3;
constexpr double kOpeningRatio = 5.0;
// In radians, about 43 degrees: the widest angle between two neighbouring stitches that still
// looks like a zigzag point.
constexpr double kWidestOpening = 0.75;
constexpr double kTinyAngle = 1e-6;
/// The path doubles back where it turns to less than 40 degrees.
constexpr double kReversal = 0.6981317;
/// The path runs straight on at more than 160 degrees.
constexpr double kStraightOn = 2.7925268;
constexpr double kStraightRow = 2.7925268035555555;
constexpr double kBentRow = 2.879793266166667;
constexpr int kRetries = 30;
constexpr int kLongestSpread = 3;
constexpr double kWidestRowSpacing = 25.0;
constexpr double kSharpestStartTurn = 90.0;
constexpr double kStartLeaveAngle = 20.0;
constexpr double kSharpestEndTurn = 45.0;
constexpr double kEndTurnFloor = 0.00017453292522222222;
constexpr double kEndTurnRatioLow = 0.1;
constexpr double kEndTurnRatioHigh = 10.0;
constexpr int kStretchCountdown = 7;
constexpr std::int32_t kRestRowStitchLength = 25;
constexpr std::int32_t kShortestRowStitch = 5;

double Degrees(double radians)
{
    return radians * 180.0 / tools::kHalfTurn;
}

tools::PlanePoint PlaneOf(const StitchPoint& s)
{
    return {s.x, s.y};
}

tools::PlanePoint PlaneOf(const RunPoint& p)
{
    return {double(p.x), double(p.y)};
}

} // namespace

// The coordinates are rounded to 16 bits, while stitchIndex keeps the way back to the exact
// stitch. The index must be valid, as it isn't checked.
RunPoint StitchAnalyser::PointOfStitch(int index) const
{
    RunPoint point;
    point.x = RoundToShort(stitches[std::size_t(index)].x);
    point.y = RoundToShort(stitches[std::size_t(index)].y);
    point.stitchIndex = index;
    return point;
}

// Follows the stitches as long as the path turns alternately to one side and the other with
// narrow, similar openings. Where the pattern fails, i is set back to the last stitch that still
// belongs, by one, two or three steps depending on which test failed. The piece needs eight steps,
// so at least nine points. On failure end holds the stitch count and points is left untouched.
int StitchAnalyser::DetectZigzagRun(int start, int& end, RunPointList& points) const
{
    const int n = int(stitches.size());
    end = n;
    if (start >= n - 2)
        return 0;
    const PointList& s = stitches;
    auto segmentAngle = [&](int i) {
        return tools::AngleBetweenSegments(PlaneOf(s[i - 1]), PlaneOf(s[i]), PlaneOf(s[i]), PlaneOf(s[i + 1]));
    };
    int accepted = 0, sameRun = 0, alternatingRun = 0, memory = 0, restart = start;
    bool alternationGood = true, started = false;
    double a1 = 0.0;
    int i = start;
    while (i < n - 2) {
        if (!IsStitchOrJump(s[i])) {
            --i;
            break;
        }
        if (!started) {
            ++i;
            a1 = segmentAngle(i);
            started = true;
        }
        ++i;
        if (i == n) {
            --i;
            break;
        }
        // The opening at i needs the stitch after it, so the last stitch can end a piece but can't
        // be tested.
        if (i == n - 1)
            break;
        if (!IsStitchOrJump(s[i])) {
            --i;
            break;
        }
        if (StitchDistance(s[i - 1], s[i]) > kLongestStitch)
            break;
        const double a2 = segmentAngle(i);
        // Equal signs mean two turns to the same side, which a regular zigzag doesn't make. One
        // such slip is tolerated and remembered; three without an alternation between them end the
        // piece.
        if ((a1 > 0.0) == (a2 > 0.0)) {
            ++sameRun;
            ++memory;
            if (memory == 2 && alternatingRun < 3)
                memory = 0;
            if (sameRun >= kSameSenseLimit) {
                i -= 3;
                break;
            }
            if (accepted == 0) {
                i -= 2;
                break;
            }
            if (alternatingRun > 2) {
                // A slip after three or more alternating turns may be the seam between two
                // zigzags, so its place is noted. If four alternating turns follow, the piece is
                // cut back to this place and the rest is left for another call.
                restart = i - 2;
                alternatingRun = 0;
                alternationGood = false;
            } else {
                alternationGood = true;
            }
        } else {
            ++alternatingRun;
            if ((!alternationGood || memory == 1) && alternatingRun >= 4) {
                // When the slip came before any seam was noted, restart still equals start, so the
                // piece has no steps and is refused.
                i = restart;
                break;
            }
            sameRun = 0;
        }
        ++accepted;
        const double r1 = std::fabs(a1), r2 = std::fabs(a2);
        // Neighbouring openings may differ by a factor of five at most. Openings of 0.1 and then
        // 0.6 give 6, and the piece ends one stitch earlier; in the opposite order the current
        // stitch is kept.
        if (r1 > kTinyAngle && r2 / r1 > kOpeningRatio) {
            --i;
            break;
        }
        if (r2 > kTinyAngle && r1 / r2 > kOpeningRatio)
            break;
        if (r2 > kWidestOpening) {
            --i;
            break;
        }
        if (r1 > kWidestOpening || (r1 < kTinyAngle && r2 < kTinyAngle)) {
            i -= 2;
            break;
        }
        a1 = a2;
    }
    if (i - start < kFewestZigzagSteps)
        return 0;
    points.clear();
    for (int k = start; k <= i; ++k)
        points.push_back(PointOfStitch(k));
    end = i;
    return 1;
}

// A turn may be sewn over several short stitches. This steps on from a until the path runs
// straight again, at more than 160 degrees, and returns that stitch as the real vertex. It gives
// up at a + 4, and stops before a stitch that isn't plain.
int StitchAnalyser::SpreadTurnEnd(int a) const
{
    const int n = int(stitches.size());
    const PointList& s = stitches;
    for (int k = a; k < n - 2; ++k) {
        if (!IsPlainStitch(s[k]))
            return k > 0 ? k - 1 : k;
        if (!IsPlainStitch(s[k + 1]))
            return k;
        if (!IsPlainStitch(s[k + 2]))
            return k + 1;
        if (std::fabs(tools::VertexAngle(PlaneOf(s[k]), PlaneOf(s[k + 1]), PlaneOf(s[k + 2]))) > kStraightOn)
            return k;
        if (k >= n - 3 || k - a > kLongestSpread)
            return k;
    }
    return a;
}

// Looks at the inner stitches only, because the ends of a row may be rounded by the turn. For
// stitches 10 to 16 it measures the angle at 13 between 11 and 15. Rows of fewer than four steps
// are never bent.
int StitchAnalyser::IsBentRow(int first, int last) const
{
    if (!(first + 1 < last - 2))
        return 0;
    const RunPoint a = PointOfStitch(first + 1), b = PointOfStitch((first + 1 + last - 1) / 2),
                   c = PointOfStitch(last - 1);
    return std::fabs(tools::VertexAngle(PlaneOf(a), PlaneOf(b), PlaneOf(c))) < kBentRow ? 1 : 0;
}

// Finds the end of the row that starts at p: a sharp reversal, a milder turn spread over some
// stitches, the last plain stitch or the end of the list. Both p and points change only on
// success, so the caller's position stays at the last accepted vertex when it returns 0.
int StitchAnalyser::NextRowVertex(int& p, RunPointList& points, int& retries) const
{
    const int n = int(stitches.size());
    const PointList& s = stitches;
    int candidate = p;
    for (int k = p; k < n - 2; ++k) {
        // Leaving here keeps candidate at p, so an overlong stitch gives no vertex at all.
        if (StitchDistance(s[k], s[k + 1]) > kLongestStitch)
            break;
        if (!IsPlainStitch(s[k])) {
            candidate = k > 0 ? k - 1 : k;
            break;
        }
        if (!IsPlainStitch(s[k + 1])) {
            candidate = k;
            break;
        }
        if (!IsPlainStitch(s[k + 2])) {
            candidate = k + 1;
            break;
        }
        const double a = std::fabs(tools::VertexAngle(PlaneOf(s[k]), PlaneOf(s[k + 1]), PlaneOf(s[k + 2])));
        if (a < kReversal) {
            candidate = k + 1;
            break;
        }
        // A mild turn directly after p still belongs to the turn at p and doesn't end the new row.
        if (a < kStraightOn && k != p) {
            candidate = SpreadTurnEnd(k + 1);
            break;
        }
        if (k >= n - 3) {
            candidate = k + 2;
            break;
        }
    }
    if (candidate <= p)
        return 0;
    const RunPoint next = PointOfStitch(candidate);
    // The first row has nothing to turn from; from the second on, each row must double back at the
    // vertex to within 40 degrees.
    if (points.size() >= 2) {
        const double turn = tools::SnapTiny(
            std::fabs(tools::VertexAngle(PlaneOf(points[points.size() - 2]), PlaneOf(points.back()), PlaneOf(next))));
        if (turn > kReversal)
            return 0;
    }
    if (IsBentRow(p, candidate))
        return 0;
    retries = kRetries;
    points.push_back(next);
    p = candidate;
    return 1;
}

int StitchAnalyser::RowStartShapeOk(const RunPointList& points) const
{
    if (points.size() < 3)
        return 0;
    const RunPoint &v0 = points[0], &v1 = points[1], &v2 = points[2];
    if (Degrees(std::fabs(tools::VertexAngle(PlaneOf(v0), PlaneOf(v1), PlaneOf(v2)))) > kSharpestStartTurn)
        return 0;
    if (std::size_t(v0.stitchIndex + 1) >= stitches.size())
        return 0;
    const RunPoint after = PointOfStitch(v0.stitchIndex + 1);
    const double leave = tools::AngleBetweenSegments(PlaneOf(v0), PlaneOf(v1), PlaneOf(v1), PlaneOf(after));
    return Degrees(std::fabs(leave)) <= kStartLeaveAngle ? 1 : 0;
}

// The last turn must be 45 degrees or sharper, and the last row must run straight. With the row
// from stitch 20 to 25 the angles at 21, 22 and 23 are tested; the one at 24 is left out, since
// the path may already be turning there.
int StitchAnalyser::RowEndShapeOk(const RunPointList& points) const
{
    const std::size_t size = points.size();
    if (size < 3)
        return 0;
    const RunPoint &u = points[size - 3], &v = points[size - 2], &w = points[size - 1];
    if (Degrees(std::fabs(tools::VertexAngle(PlaneOf(u), PlaneOf(v), PlaneOf(w)))) > kSharpestEndTurn)
        return 0;
    if (w.stitchIndex - v.stitchIndex < 3)
        return 1;
    for (int k = v.stitchIndex; k <= w.stitchIndex - 3; ++k) {
        const double angle = std::fabs(tools::VertexAngle(
            PlaneOf(PointOfStitch(k)), PlaneOf(PointOfStitch(k + 1)), PlaneOf(PointOfStitch(k + 2))));
        if (angle < kStraightRow)
            return 0;
    }
    return 1;
}

// Counts the vertices where the path folds back exactly onto itself, with an angle of practically
// zero. More than one and more than a tenth of the points are needed: 2 among 12 points, 4 among
// 35.
int StitchAnalyser::HasStraightVertices(const RunPointList& points) const
{
    int straight = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const int k = points[i].stitchIndex;
        if (k < 1 || std::size_t(k + 1) >= stitches.size())
            continue;
        const double turn = std::fabs(tools::VertexAngle(PlaneOf(stitches[std::size_t(k - 1)]),
            PlaneOf(stitches[std::size_t(k)]), PlaneOf(stitches[std::size_t(k + 1)])));
        if (turn < tools::kTiny)
            ++straight;
    }
    return straight > 1 && straight > int(points.size()) / 10 ? 1 : 0;
}

void StitchAnalyser::RowStitchLength(int first, int last)
{
    if (last - first <= 1) {
        rowStitchLength = kRestRowStitchLength;
        return;
    }
    double sum = 0.0;
    for (int k = first; k + 1 <= last - 1; ++k)
        sum += StitchDistance(stitches[std::size_t(k)], stitches[std::size_t(k + 1)]);
    const std::int32_t length = RoundToInt(sum / double(last - first));
    rowStitchLength = std::max(length, kShortestRowStitch);
}

// Collects rows until no further vertex is found, then tests the whole piece, then trims its end.
// The order matters: each trimming step judges the list the step before left behind, and end must
// always equal the stitch index of the last point. On failure end and points hold whatever was
// reached and mustn't be used as a piece.
int StitchAnalyser::DetectRowRun(int start, int& end, RunPointList& points)
{
    const int n = int(stitches.size());
    int retries = kRetries;
    points.clear();
    end = start;
    if (start < 0 || start >= n)
        return 0;
    points.push_back(PointOfStitch(start));
    int legs = 0;
    int i = start;
    while (NextRowVertex(i, points, retries))
        ++legs;
    end = i;
    auto longEnough = [&] { return end - start >= kFewestRowSteps && points.size() >= kFewestTurningPoints; };
    if (end - start < kFewestRowSteps || legs < kFewestLegs || HasStraightVertices(points))
        return 0;
    ZigzagSpacing(points);
    if (spacing > kWidestRowSpacing || !RowStartShapeOk(points))
        return 0;
    if (RowEndBad(points, 0))
        return 0;
    TrimAtCorner(points, end);
    if (!longEnough() || PointsOnFirstRow(points))
        return 0;
    if (LastStitchBends(end)) {
        --end;
        if (end - start < kFewestRowSteps)
            return 0;
        // The last turning point moves back along with end, otherwise the two would disagree.
        points.back() = PointOfStitch(end);
    }
    // Drops the last turning point; false when too little of the piece remains.
    auto dropLast = [&] {
        points.pop_back();
        if (points.empty())
            return false;
        end = points.back().stitchIndex;
        return longEnough();
    };
    if (RowEndBad(points, int(points.size()) - 1) && !dropLast())
        return 0;
    if (!RowEndShapeOk(points) && !dropLast())
        return 0;
    // An even number of turning points means an odd number of rows. Seven points lose their last
    // and leave six, if seven steps still remain.
    if (points.size() % 2 == 1 && !dropLast())
        return 0;
    return longEnough() ? 1 : 0;
}

// Follows stitches while each bend stays above 160 degrees and the path keeps within reach of the
// direction of its first stitch. The second test catches a gentle curve whose single bends all
// pass. The bound count is an end position in the stitch list, not a length. Unusable starts
// return a.
int StitchAnalyser::StraightStretchEnd(int a, int count)
{
    const int n = int(stitches.size());
    if (a < 0 || a + 1 >= n || !IsStitchOrJump(stitches[std::size_t(a)])
        || !IsStitchOrJump(stitches[std::size_t(a + 1)]))
        return a;
    auto rounded = [&](int i) {
        return tools::PlanePoint{
            std::floor(stitches[std::size_t(i)].x + 0.5), std::floor(stitches[std::size_t(i)].y + 0.5)};
    };
    const tools::PlanePoint p0 = rounded(a), p1 = rounded(a + 1);
    const int limit = std::min(count, n);
    int last = a;
    for (int i = a + 1; i < limit - 1; ++i) {
        last = i;
        const StitchPoint& next = stitches[std::size_t(i + 1)];
        if (!IsStitchOrJump(next))
            break;
        const double bend = std::fabs(tools::AngleBetweenSegments(PlaneOf(stitches[std::size_t(i - 1)]),
            PlaneOf(stitches[std::size_t(i)]), PlaneOf(stitches[std::size_t(i)]), PlaneOf(next)));
        if (bend < kStraightRow)
            break;
        if (std::fabs(tools::VertexAngle(p0, p1, PlaneOf(next))) < 2.0943951026666667)
            break;
    }
    // The countdown is a member and survives between calls. Seven stretches of one stitch in a row
    // bring it to zero, and the result a - 1, before the start, tells the caller so. A longer
    // stretch resets it.
    if (last - a == 1)
        --straightStretchCountdown;
    else
        straightStretchCountdown = kStretchCountdown;
    if (straightStretchCountdown == 0) {
        straightStretchCountdown = kStretchCountdown;
        return a - 1;
    }
    return last;
}

// Compares the openings at both ends of a piece. They differ when either is practically closed or
// when one is more than ten times the other: 0.5 and 0.04 give 12.5. Without a stitch beyond both
// ends, or with fewer than three steps between them, the answer is 0.
int StitchAnalyser::EndTurnsDiffer(int a, int b) const
{
    const int n = int(stitches.size());
    if (a == 0 || b >= n - 1 || a >= b - 2)
        return 0;
    auto opening = [&](int i) {
        const RunPoint p = PointOfStitch(i - 1), q = PointOfStitch(i), r = PointOfStitch(i + 1);
        return std::fabs(tools::AngleBetweenSegments(PlaneOf(p), PlaneOf(q), PlaneOf(q), PlaneOf(r)));
    };
    const double s1 = opening(a);
    if (s1 < kEndTurnFloor)
        return 1;
    const double s2 = opening(b);
    if (s2 < kEndTurnFloor)
        return 1;
    const double ratio = s1 / s2;
    return ratio < kEndTurnRatioLow || ratio > kEndTurnRatioHigh ? 1 : 0;
}

} // namespace corvantia::kestrol
