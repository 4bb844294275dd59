#include "objects/core/ColumnEnds.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kStraightTurnDegrees = 175.0;
constexpr double kChordTolerance = 2.0;
constexpr double kSplitLegDegrees = 50.0;
constexpr double kShortLeg = 65.0;
constexpr double kShortLegDegrees = 50.0;
constexpr double kLongLegDegrees = 15.0;
constexpr double kMidpointReach = 10.0;
constexpr double kMinCentreStep = 0.5;
constexpr double kMaxCentreTurnDegrees = 90.0;
constexpr double kParallelDeterminant = 0.0001;
/// A leg that ends on a stitch with this function code lets the search go on.
constexpr int kContinuingFunction = 4;

struct Leg {
    int start;
    int end;
};

double AngleBetween(const CPoint2D& u, const CPoint2D& v)
{
    const double lu = std::hypot(u.x, u.y);
    const double lv = std::hypot(v.x, v.y);
    if (lu == 0.0 || lv == 0.0)
        return 0.0;
    const double c = std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

class LegFinder {
public:
    LegFinder(const std::vector<CExpandedPoint>& stitches, const ColumnLegSearch& search)
        : m_stitches(stitches), m_search(search), m_step(search.fromStart ? 1 : -1)
    {
    }

    std::vector<Leg> Find() const
    {
        std::vector<Leg> legs;
        const int count = static_cast<int>(m_stitches.size());
        const int last = m_search.fromStart ? count - 1 : 0;
        int start = m_search.fromStart ? 0 : count - 1;
        const std::size_t maxLegs = static_cast<std::size_t>(std::max(0, 2 * m_search.maxPairs));
        while (legs.size() < maxLegs && start != last) {
            const Leg leg{start, EndOfLeg(start)};
            legs.push_back(leg);
            const int function = Function(leg.end);
            if (function != 0 && function != kContinuingFunction)
                break;
            start = leg.end;
        }
        return legs;
    }

private:
    int EndOfLeg(int start) const
    {
        int end = start;
        if (Function(start) != 0)
            return end;
        for (;;) {
            const int next = end + m_step;
            if (next < 0 || next >= static_cast<int>(m_stitches.size()) || !Straight(start, next))
                return end;
            end = next;
            if (Function(end) != 0)
                return end;
        }
    }

    bool Straight(int start, int end) const
    {
        for (int j = start + m_step; j != end; j += m_step) {
            const CPoint2D p = At(j);
            if (AngleBetween(At(j - 1) - p, At(j + 1) - p) < kStraightTurnDegrees)
                return false;
            CPoint2D nearest;
            if (PointToSegmentDistance(At(end), At(start), p, nearest) > kChordTolerance)
                return false;
        }
        return true;
    }

    CPoint2D At(int i) const { return m_stitches[i].GetPoint2D(); }
    int Function(int i) const { return m_stitches[i].GetFunctionCode(); }

    const std::vector<CExpandedPoint>& m_stitches;
    const ColumnLegSearch& m_search;
    int m_step;
};

class ColumnChecks {
public:
    ColumnChecks(const std::vector<CExpandedPoint>& stitches, std::vector<Leg>& legs)
        : m_stitches(stitches), m_legs(legs)
    {
    }

    /// Merges legs of one stitch that only continue their neighbour, forward and then backward.
    void MergeSplitLegs()
    {
        if (m_legs.size() < 2)
            return;
        for (std::size_t i = 1; i + 1 < m_legs.size();) {
            if (Continues(i, i - 1, i + 1)) {
                m_legs[i - 1].end = m_legs[i].end;
                m_legs.erase(m_legs.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (std::size_t i = m_legs.size() >= 2 ? m_legs.size() - 2 : 0; i >= 1 && i + 1 < m_legs.size(); --i) {
            if (Continues(i, i + 1, i - 1)) {
                m_legs[i + 1].start = m_legs[i].start;
                m_legs.erase(m_legs.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    /// The number of legs that passed, the number of legs when every check passed.
    int PassingLegs(bool strict) const
    {
        const int count = static_cast<int>(m_legs.size());
        for (int k = 0; k + 2 < count; k += 2) {
            if ((strict && k >= 2 && !StraightCentre(k)) || !SameDirection(k, k + 2))
                return k + 1;
        }
        for (int k = 0; k + 1 < count; ++k) {
            if (!MidpointWithin(k, k + 1) || !MidpointWithin(k + 1, k))
                return k;
        }
        return count;
    }

private:
    bool Continues(std::size_t leg, std::size_t previous, std::size_t next) const
    {
        return std::abs(m_legs[leg].end - m_legs[leg].start) == 1
            && AngleBetween(Direction(leg), Direction(previous)) < kSplitLegDegrees
            && AngleBetween(Direction(next), Direction(leg)) > kStraightTurnDegrees;
    }

    bool SameDirection(int a, int b) const
    {
        const bool shortLegs = Length(a) < kShortLeg && Length(b) < kShortLeg;
        return AngleBetween(Direction(a), Direction(b)) < (shortLegs ? kShortLegDegrees : kLongLegDegrees);
    }

    bool StraightCentre(int k) const
    {
        if (Cross(k - 2, k) || Cross(k, k + 2))
            return false;
        const CPoint2D first = Midpoint(k) - Midpoint(k - 2);
        const CPoint2D second = Midpoint(k + 2) - Midpoint(k);
        if (std::hypot(first.x, first.y) > kMinCentreStep && std::hypot(second.x, second.y) > kMinCentreStep)
            return AngleBetween(first, second) <= kMaxCentreTurnDegrees;
        return true;
    }

    bool Cross(int a, int b) const
    {
        const CPoint2D p = Start(a), r = End(a) - Start(a);
        const CPoint2D q = Start(b), s = End(b) - Start(b);
        const double det = r.x * s.y - r.y * s.x;
        if (std::abs(det) < kParallelDeterminant)
            return false;
        const CPoint2D qp = q - p;
        const double t = (qp.x * s.y - qp.y * s.x) / det;
        const double u = (qp.x * r.y - qp.y * r.x) / det;
        return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
    }

    bool MidpointWithin(int from, int onto) const
    {
        const CPoint2D mid = Midpoint(from);
        CPoint2D nearest;
        if (PointToSegmentDistance(Start(onto), End(onto), mid, nearest) > kMidpointReach)
            return false;
        const bool atEnd = nearest == Start(onto) || nearest == End(onto);
        return !atEnd || mid == Start(onto) || mid == End(onto);
    }

    CPoint2D Start(std::size_t leg) const { return m_stitches[m_legs[leg].start].GetPoint2D(); }
    CPoint2D End(std::size_t leg) const { return m_stitches[m_legs[leg].end].GetPoint2D(); }
    CPoint2D Direction(std::size_t leg) const { return End(leg) - Start(leg); }
    CPoint2D Midpoint(std::size_t leg) const
    {
        const CPoint2D a = Start(leg), b = End(leg);
        return CPoint2D{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    }
    double Length(std::size_t leg) const
    {
        const CPoint2D d = Direction(leg);
        return std::hypot(d.x, d.y);
    }

    const std::vector<CExpandedPoint>& m_stitches;
    std::vector<Leg>& m_legs;
};

} // namespace

bool FindColumnSides(const std::vector<CExpandedPoint>& stitches, const ColumnLegSearch& search,
    std::vector<CPoint2D>& side1, std::vector<CPoint2D>& side2)
{
    side1.clear();
    side2.clear();
    if (stitches.empty())
        return false;
    std::vector<Leg> legs = LegFinder(stitches, search).Find();
    ColumnChecks checks(stitches, legs);
    checks.MergeSplitLegs();
    const int passing = checks.PassingLegs(search.strict);
    if (passing < static_cast<int>(legs.size())) {
        const int required = search.minLegs == -1 ? search.maxPairs : search.minLegs;
        if (passing < required)
            return false;
        legs.resize(static_cast<std::size_t>(passing));
    }
    for (std::size_t k = 0; k < legs.size(); ++k) {
        const CPoint2D a = stitches[legs[k].start].GetPoint2D();
        const CPoint2D b = stitches[legs[k].end].GetPoint2D();
        side1.push_back(k % 2 == 0 ? a : b);
        side2.push_back(k % 2 == 0 ? b : a);
    }
    return true;
}

namespace {

constexpr int kSegmentPairs = 14;
constexpr int kSegmentMinLegs = 7;
constexpr double kNarrowColumn = 40.0;
constexpr double kCentreInset = 20.0;
constexpr double kAdvanceFromStart = 16.0;
constexpr double kAdvanceFromEnd = 7.0;
constexpr double kMinAdvanceFromStart = 6.0;
constexpr std::size_t kLastCentreFromStart = 9;
constexpr std::size_t kLastCentreFromEnd = 5;
constexpr double kStrayNear = 4.0;
constexpr double kStrayFar = 20.0;
constexpr double kUsableShare = 0.9;

double Length(const CPoint2D& v)
{
    return std::hypot(v.x, v.y);
}

CPoint2D Lerp(const CPoint2D& a, const CPoint2D& b, double u)
{
    return a + (b - a) * u;
}

double Side(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const CPoint2D d = b - a, q = p - a;
    return d.x * q.y - d.y * q.x;
}

double DistanceFromLine(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const double length = Length(b - a);
    return length == 0.0 ? Length(p - a) : std::abs(Side(a, b, p)) / length;
}

CPoint2D ColumnCentre(const CPoint2D& l, const CPoint2D& r)
{
    const double width = Length(r - l);
    if (width < kNarrowColumn)
        return Lerp(l, r, 0.5);
    return l + (r - l) * (kCentreInset / width);
}

/// From the end of a run: a plain stitch just outside the first leg, on the far side from the
/// column, means the column does not reach past that leg.
bool StrayStitchBeyondFirstLeg(
    const std::vector<CExpandedPoint>& stitches, const CPoint2D& a, const CPoint2D& b, const CPoint2D& inside)
{
    const double insideSide = Side(a, b, inside);
    for (const CExpandedPoint& stitch : stitches) {
        if (stitch.GetFunctionCode() != ExpandedFunction::Stitch)
            continue;
        const CPoint2D p = stitch.GetPoint2D();
        CPoint2D nearest;
        const double d = PointToSegmentDistance(a, b, p, nearest);
        if (d < kStrayFar && d > kStrayNear && nearest != a && nearest != b && Side(a, b, p) * insideSide < 0.0)
            return true;
    }
    return false;
}

/// Normalises v in place unless it is shorter than 1; answers whether it was normalised.
bool Normalise(CPoint2D& v)
{
    const double length = Length(v);
    if (length < 1.0)
        return false;
    v = v * (1.0 / length);
    return true;
}

} // namespace

bool FindColumnSegment(const std::vector<CExpandedPoint>& stitches, bool fromStart, bool strict, ColumnSegment& segment)
{
    std::vector<CPoint2D> side1, side2;
    if (!FindColumnSides(stitches, {kSegmentPairs, fromStart, kSegmentMinLegs, strict}, side1, side2)
        || side1.size() < 2)
        return false;
    std::vector<CPoint2D> centres;
    segment.centres.clear();
    for (std::size_t i = 0; i < side1.size(); ++i) {
        centres.push_back(ColumnCentre(side1[i], side2[i]));
        if (i % 2 == 0)
            segment.centres.push_back(centres.back());
    }
    const double target = fromStart ? kAdvanceFromStart : kAdvanceFromEnd;
    const std::size_t lastCentre = fromStart ? kLastCentreFromStart : kLastCentreFromEnd;
    double sum = 0.0, advance = 0.0, u = 0.5;
    std::size_t i = 1;
    for (;; ++i) {
        advance = DistanceFromLine(side1[i - 1], side2[i - 1], centres[i]);
        sum += advance;
        if (sum > target) {
            const double step = Length(centres[i] - centres[i - 1]);
            u = step > 0.0 ? 1.0 - (sum - target) / step : 0.5;
            break;
        }
        if (i == lastCentre || i + 1 == centres.size()) {
            u = 0.5;
            break;
        }
    }
    if (fromStart && sum < kMinAdvanceFromStart)
        return false;
    segment.point = Lerp(centres[i - 1], centres[i], u);
    CPoint2D a = Lerp(side1[i - 1], side1[i], u);
    CPoint2D b = Lerp(side2[i - 1], side2[i], u);
    if (!fromStart && StrayStitchBeyondFirstLeg(stitches, side1[0], side2[0], centres[i])) {
        segment.point = centres[0];
        a = side1[0];
        b = side2[0];
    }
    segment.halfWidth1 = Length(segment.point - a);
    segment.halfWidth2 = Length(segment.point - b);
    segment.length = kUsableShare * (sum - advance);
    segment.cross = a - b;
    if (!Normalise(segment.cross))
        return true;
    segment.running = centres[i] - centres[i - 1];
    Normalise(segment.running);
    return true;
}

} // namespace corvantia
