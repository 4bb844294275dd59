#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchRecognizer.h"
#include "generator/recognizer/StitchSegment.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kInitialSpacingLimit = 40.0;
/// A rung runs against the previous one within this angle; a connector lies between this and the side angle.
constexpr double kRungAngle = 50.0;
constexpr double kSideAngle = 165.0;
/// A connector is passed over when the stitch after it runs back within this angle.
constexpr double kConnectorFollowAngle = 25.0;
constexpr int kFewRungs = 5;
constexpr int kPinchRungs = 10;
constexpr double kSpacingLimitFactor = 4.0;
constexpr double kLargestMeanSpacing = 15.0;
constexpr double kWidthFactor = 3.0;
constexpr double kPinchAngle = 45.0;
constexpr double kSideRungAngle = 8.0;
constexpr double kSideBendAngle = 15.0;
constexpr double kTurnTolerance = 20.0;
constexpr double kReversalAngle = 177.0;
constexpr double kReversalLengthTolerance = 3.0;
constexpr int kShortestRepeat = 3;
constexpr int kLongestRepeat = 13;
/// A fill that starts within this many segments of a side-step column competes with it.
constexpr int kFillSearchSegments = 10;

/// The start points of every second rung, read as the two sides of the column.
struct RungSides {
    std::vector<CPoint2D> a;
    std::vector<CPoint2D> b;
    std::vector<int> rung;

    int Size() const { return static_cast<int>(a.size()); }
    void Erase(int k)
    {
        a.erase(a.begin() + k);
        b.erase(b.begin() + k);
        rung.erase(rung.begin() + k);
    }
};

double Cross(const CPoint2D& u, const CPoint2D& w)
{
    return u.x * w.y - u.y * w.x;
}

bool IsZero(const CPoint2D& v)
{
    return v.x == 0.0 && v.y == 0.0;
}

/// Pinches, where a pair of rung starts is narrower than both neighbours and one end points into the column, are
/// dropped; then the column is cut where its crossing stitches start to run along one side. Answers the rung
/// count; needs at least `kPinchRungs` rungs.
int CutWhereRungsRunAlongASide(const std::vector<const CStitchSegment*>& rung, int rungCount)
{
    RungSides sides;
    const int lastRung = rungCount - 1;
    for (int m = 0; 2 * m <= lastRung; ++m) {
        const auto i = static_cast<std::size_t>(2 * m);
        sides.a.push_back(rung[i]->FirstPoint().Position());
        sides.b.push_back(
            2 * m + 1 <= lastRung ? rung[i + 1]->FirstPoint().Position() : rung[i]->LastPoint().Position());
        sides.rung.push_back(2 * m);
    }
    for (int k = sides.Size() - 2; k >= 1;) {
        const auto& A = sides.a;
        const auto& B = sides.b;
        const std::size_t i = static_cast<std::size_t>(k);
        const double width = A[i].Distance(B[i]);
        const bool narrower = width < A[i + 1].Distance(B[i + 1]) && width < A[i - 1].Distance(B[i - 1]);
        const bool atB = VectorAngleDegrees(A[i + 1] - B[i + 1], B[i] - B[i + 1]) < kPinchAngle
            && VectorAngleDegrees(A[i - 1] - B[i - 1], B[i] - B[i - 1]) < kPinchAngle;
        const bool atA = VectorAngleDegrees(B[i + 1] - A[i + 1], A[i] - A[i + 1]) < kPinchAngle
            && VectorAngleDegrees(B[i - 1] - A[i - 1], A[i] - A[i - 1]) < kPinchAngle;
        if (narrower && (atA || atB)) {
            sides.Erase(k);
            k = std::min(k, sides.Size() - 2);
        } else {
            --k;
        }
    }
    auto at = [](const std::vector<CPoint2D>& v, int k) { return v[static_cast<std::size_t>(k)]; };
    auto r = [&](int k) { return at(sides.b, k) - at(sides.a, k); };
    auto sA = [&](int k) { return at(sides.a, k + 1) - at(sides.a, k); };
    auto sB = [&](int k) { return at(sides.b, k + 1) - at(sides.b, k); };
    auto smallerAcute
        = [&](int k) { return std::min(AcuteAngleDegrees(r(k), sA(k)), AcuteAngleDegrees(-r(k), sB(k))); };
    for (int k = 1; k < sides.Size() - 3; ++k) {
        const bool alongSide = smallerAcute(k) < kSideRungAngle;
        const bool straight = VectorAngleDegrees(r(k), r(k + 1)) < kSideBendAngle;
        const bool moves = !IsZero(sA(k)) && !IsZero(sB(k)) && !IsZero(sA(k + 1)) && !IsZero(sB(k + 1));
        const bool betterNext
            = smallerAcute(k + 1) < smallerAcute(k) && VectorAngleDegrees(r(k + 1), r(k + 2)) < kSideBendAngle;
        if (alongSide && straight && moves && !betterNext)
            return sides.rung[static_cast<std::size_t>(k)] + 1;
    }
    return rungCount;
}

/// A first or last rung of a clearly different length, or a last turn out of step with the one before, is not
/// the column's. Answers the rung count.
int TrimColumnEnds(const std::vector<const CStitchSegment*>& rung, int rungCount, bool sideStep)
{
    int last = rungCount - 1;
    if (last < 1)
        return rungCount;
    auto length = [&](int k) { return rung[static_cast<std::size_t>(k)]->ChordLength(); };
    auto headLength = [&](int k) {
        const auto& pts = rung[static_cast<std::size_t>(k)]->points;
        return pts[0].Position().Distance(pts[1].Position());
    };
    const double l0 = length(0);
    const double l1 = length(1);
    const double ld = sideStep ? length(last) : headLength(last);
    const double ld1 = sideStep ? length(last - 1) : headLength(last - 1);
    if (ld1 < ld / 2.0 || ld < ld1 / 2.0)
        --last;
    if (l1 < l0 / 2.0 || l0 < l1 / 2.0)
        last = 0;
    if (!sideStep && last >= 2) {
        auto turn = [&](int p, int q) {
            return std::fabs(180.0
                - VectorAngleDegrees(rung[static_cast<std::size_t>(p)]->ChordVector(),
                    rung[static_cast<std::size_t>(q)]->ChordVector()));
        };
        if (turn(last - 1, last) > turn(last - 2, last - 1) + kTurnTolerance)
            --last;
        if (turn(1, 2) + kTurnTolerance < turn(0, 1))
            last = 0;
    }
    return last + 1;
}

} // namespace

int CStitchRecognizer::DetectColumn(int a, int e, int& count, int variant, bool competitors)
{
    const int segmentTotal = SegmentCount();
    if (a >= e || e > segmentTotal - 1 || (variant == 1 && Segment(a).isJump))
        return a;
    const bool sideStep = variant == 1;

    // Collecting rungs.
    std::vector<int> rungs{a};
    auto rungSegment = [&](int k) -> const CStitchSegment& { return Segment(rungs[static_cast<std::size_t>(k)]); };
    // The turns of a regular column alternate; where they stop doing so, the column ends. One step of that test
    // at rung k, over the first `available` rungs (vectors past them are zero): the next k, or -1 to end at k.
    auto turnStep = [&](int k, int available) {
        CPoint2D u[5];
        for (int m = 0; m < 5; ++m) {
            const int r = sideStep ? k + m : k - 1 + m;
            if (r >= available)
                continue;
            u[m] = sideStep
                ? UnitVector(rungSegment(r).FirstPoint().Position() - rungSegment(r - 1).FirstPoint().Position())
                : UnitVector(rungSegment(r).ChordVector());
        }
        const double c1 = Cross(u[0], u[1]);
        if (c1 * Cross(u[1], u[2]) < 0.0)
            return k + 1;
        if (c1 * Cross(u[2], u[3]) > 0.0)
            return k + 2;
        if (c1 * Cross(u[3], u[4]) < 0.0)
            return k + 3;
        return -1;
    };
    // The turn test runs alongside the collection as far as its rungs exist, so that the collection can stop
    // once the column's end is known instead of following stitches far beyond it.
    const int lookAhead = sideStep ? 4 : 3;
    int turnK = 1;
    int turnCut = -1;

    CPoint2D d = Segment(a).ChordVector();
    CPoint2D p1 = Segment(a).FirstPoint().Position();
    CPoint2D p2 = p1;
    double limit = kInitialSpacingLimit;
    double spacingSum = 0.0;
    bool more = true;
    bool irregular = Segment(a).PointCount() > 2;
    int accepted = 0;
    auto measured = [&] { return sideStep ? accepted - 1 : accepted; };

    for (int i = a + 1; i <= e; ++i) {
        if (Segment(i).PointCount() > 2)
            irregular = true;
        CPoint2D c = Segment(i).ChordVector();
        double g = VectorAngleDegrees(c, -d);
        if (sideStep && g > kRungAngle && g < kSideAngle && i < e) {
            more = false;
            const CPoint2D next = Segment(i + 1).ChordVector();
            const double nextAngle = VectorAngleDegrees(next, -d);
            const double length = VectorLength(c);
            if (nextAngle <= kConnectorFollowAngle
                && ((length <= limit && static_cast<int>(rungs.size()) < kFewRungs) || length <= limit / 2.0)) {
                ++i;
                c = next;
                g = nextAngle;
                more = true;
            }
        }
        if (sideStep && Segment(i).isJump) {
            more = false;
        } else if (more) {
            if (g > kRungAngle) {
                irregular = true;
            } else {
                const CPoint2D rr = sideStep ? p2 : p1;
                const CPoint2D q = sideStep ? p1 : Segment(i).FirstPoint().Position();
                const CPoint2D t = sideStep ? Segment(i).FirstPoint().Position() : Segment(i).LastPoint().Position();
                const double m0 = t.Distance(rr);
                const double m = std::min({m0, DistanceToLine(q, t - q, rr), DistanceToLine(q, rr - q, t)});
                rungs.push_back(i);
                ++accepted;
                if (!(sideStep && measured() <= 0)) {
                    spacingSum += m;
                    if (m > limit || kWidthFactor * rr.Distance(q) < m0) {
                        rungs.pop_back();
                        --accepted;
                        more = false;
                    }
                    if (std::abs(i - a) >= kFewRungs && measured() > 0)
                        limit = kSpacingLimitFactor * spacingSum / measured();
                }
                d = c;
                p2 = p1;
                p1 = Segment(i).FirstPoint().Position();
            }
        }
        const int n = measured();
        if (n >= kFewRungs && spacingSum / n > kLargestMeanSpacing) {
            count = 0;
            return a;
        }
        while (turnCut < 0 && turnK + lookAhead < static_cast<int>(rungs.size())) {
            const int next = turnStep(turnK, static_cast<int>(rungs.size()));
            if (next < 0)
                turnCut = turnK + 1;
            else
                turnK = next;
        }
        if ((irregular && !sideStep) || !more || i == e || turnCut >= 0)
            break;
    }
    int rungCount = static_cast<int>(rungs.size());
    if (turnCut >= 0) {
        rungCount = turnCut;
    } else {
        for (int k = turnK; k < (sideStep ? rungCount - 2 : rungCount - 1);) {
            const int next = turnStep(k, rungCount);
            if (next < 0) {
                rungCount = k + 1;
                break;
            }
            k = next;
        }
    }
    if (rungCount >= kPinchRungs)
        rungCount = CutWhereRungsRunAlongASide(RungSegments(rungs, rungCount), rungCount);

    if (sideStep && competitors && rungCount > 0 && SideStepYieldsToCompetitor(a, e, rungs, rungCount)) {
        count = 0;
        return a;
    }

    rungCount = TrimColumnEnds(RungSegments(rungs, rungCount), rungCount, sideStep);
    count = rungCount;
    return rungs[static_cast<std::size_t>(std::max(0, rungCount - 1))];
}

std::vector<const CStitchSegment*> CStitchRecognizer::RungSegments(const std::vector<int>& rungs, int rungCount) const
{
    std::vector<const CStitchSegment*> out;
    for (int k = 0; k < rungCount; ++k)
        out.push_back(&Segment(rungs[static_cast<std::size_t>(k)]));
    return out;
}

// A side-step reading gives way to a zig-zag column that starts inside it (it is cut before that column), and
// is given up for a fill or a repeat-stitch run that starts inside it.
bool CStitchRecognizer::SideStepYieldsToCompetitor(int a, int e, const std::vector<int>& rungs, int& rungCount)
{
    auto big = [](int value, int total) { return value > std::min(10.0, total / 2.0); };
    auto lastRungSegment = [&] { return rungs[static_cast<std::size_t>(rungCount - 1)]; };
    const int before = rungCount;
    int largest = 0;
    int zigzagStart = -1;
    for (int s = a; s <= lastRungSegment() && zigzagStart < 0;) {
        int found = 0;
        const int end = DetectColumn(s, e, found, 0, true);
        largest = std::max(largest, found);
        if (big(found, before))
            zigzagStart = s;
        s = std::max(s + 1, end + 1);
    }
    if (big(largest, before) && zigzagStart >= 0) {
        int lastBefore = -1;
        for (int k = 0; k < rungCount; ++k)
            if (rungs[static_cast<std::size_t>(k)] < zigzagStart)
                lastBefore = k;
        if (lastBefore >= 0)
            rungCount = lastBefore + 1;
    }
    const int total = rungCount;
    const int fillLimit = std::min(lastRungSegment(), a + kFillSearchSegments);
    int largestRows = 0;
    for (int s = a; s <= fillLimit;) {
        int rowsFound = 0;
        CPoint2D rowDirection;
        const int end = DetectFill(s, e, rowDirection, rowsFound, false);
        largestRows = std::max(largestRows, rowsFound);
        if (big(largestRows, total) && largestRows > total / 2.0)
            return true;
        s = std::max(s + 1, end + 1);
    }
    for (int s = a; s < lastRungSegment(); ++s)
        if (IsRepeatRunAt(s))
            return true;
    return false;
}

// The walk goes from a base point of segment s through the following stitches; a repeat run shows an odd number
// of legs that each reverse the one before, then a stitch that goes on, and the same pattern again.
bool CStitchRecognizer::IsRepeatRunAt(int s) const
{
    const CStitchSegment& start = Segment(s);
    const int ownPoints = start.PointCount();
    for (int base = 0; base < ownPoints; ++base) {
        std::vector<CPoint2D> walk;
        for (int k = base; k < ownPoints; ++k)
            walk.push_back(start.points[static_cast<std::size_t>(k)].Position());
        const int inOwn = static_cast<int>(walk.size());
        bool restart = false;
        bool leftSegment = false;
        int period = 0;
        int legs = 1;
        CPoint2D previous;
        int step = 0;
        int nextSegment = s + 1;
        std::size_t nextPoint = 1;
        for (std::size_t at = 1;; ++at) {
            while (at >= walk.size() && nextSegment < SegmentCount()) {
                const auto& pts = Segment(nextSegment).points;
                if (nextPoint < pts.size()) {
                    walk.push_back(pts[nextPoint++].Position());
                } else {
                    ++nextSegment;
                    nextPoint = 1;
                }
            }
            if (at >= walk.size())
                return false;
            const CPoint2D v = walk[at] - walk[at - 1];
            ++step;
            if (step == 1) {
                previous = v;
                continue;
            }
            const bool reversal = VectorAngleDegrees(v, previous) > kReversalAngle
                && std::fabs(VectorLength(v) - VectorLength(previous)) <= kReversalLengthTolerance;
            previous = v;
            if (period == 0) {
                if (reversal && legs < kLongestRepeat) {
                    ++legs;
                    continue;
                }
                // Longer chains of reversals can never give a period; reversals lie in segments of their
                // own, so such a chain has left segment s and the answer is already known.
                if (!reversal && legs % 2 == 1 && legs >= kShortestRepeat && legs <= kLongestRepeat) {
                    period = legs;
                    continue;
                }
                restart = true;
            } else if (reversal) {
                if (step % period == 1)
                    restart = true;
                else
                    continue;
            } else {
                return true;
            }
            leftSegment = static_cast<int>(at) - 1 >= inOwn;
            break;
        }
        if (restart && leftSegment)
            return false;
    }
    return false;
}

} // namespace corvantia
