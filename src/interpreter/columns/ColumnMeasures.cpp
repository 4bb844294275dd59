/*
 * Supplies the geometry for columns: turn angles, projection, arc distances round the ring,
 * orientation, inside tests and the mapping to drawing coordinates. Interpret drives the run: arc
 * lengths and point numbers first, then the sides, then their matching or the direction lines
 * alone. Arc distances need ComputeArcLengths to have run since the ring last changed, because the
 * perimeter is kept in the ring's first point. Both inside tests add up WindingStep over a closed
 * polygon.
 */
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/outline/OutlinePoints.h"

#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

constexpr double kFlatEdge = 0.01;

/// One edge's share of a nonzero-winding count of the ray from (x, y) towards +x.
int WindingStep(double x, double y, const CDPoint& q, const CDPoint& v)
{
    if (!(q.x > x || v.x > x) || (v.y - y) * (q.y - y) > 0.0)
        return 0;
    const double xi = q.x + (v.x - q.x) * (y - q.y) / (v.y - q.y);
    if (!(xi >= x || std::abs(v.y - q.y) < kFlatEdge))
        return 0;
    // An end at exactly y belongs to the upper side, so a contour rising through a vertex on the
    // ray counts once: going from y 0 to 5 to 10 with the ray at 5, the two edges give 1 and 0.
    if (q.y < y)
        return 1;
    return v.y < y ? -1 : 0;
}

} // namespace

double FoldedTurn(const CDPoint& c, const CDPoint& a, const CDPoint& b)
{
    const double angle = TurnAngle(c, a, b);
    return angle > std::numbers::pi ? 2.0 * std::numbers::pi - angle : angle;
}

// For a = (0, 0), b = (10, 0) and q = (15, 3) the clamped result is 1 with r = (10, 0); unclamped
// it is 1.5 with r = (15, 0) and a distance of 3. Coinciding a and b give 0 with r at a, which
// avoids a division by zero. Only x and y of r are written.
double ProjectOnLine(const CDPoint& a, const CDPoint& b, const CDPoint& q, CDPoint& r, double& distance, int unclamped)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0.0 || q.IsSamePosition(a)) {
        r.x = a.x;
        r.y = a.y;
        distance = PointDistance(a, q);
        return 0.0;
    }
    double t = (dx * (q.x - a.x) + dy * (q.y - a.y)) / lengthSquared;
    if (!unclamped && t < 0.0)
        t = 0.0;
    else if (!unclamped && t > 1.0)
        t = 1.0;
    r.x = a.x + t * dx;
    r.y = a.y + t * dy;
    distance = PointDistance(r, q);
    return t;
}

// Points at the same position give no direction, so they are skipped on both sides. A missing
// neighbour gives pi, a straight rail, so a caller looking for sharp turns finds none at the ends.
double AngleAtRailPoint(const std::vector<CDPoint>& rail, int k)
{
    const int n = static_cast<int>(rail.size());
    if (k < 0 || k >= n)
        return std::numbers::pi;
    const CDPoint& at = rail[static_cast<std::size_t>(k)];
    int before = k - 1;
    while (before >= 0 && rail[static_cast<std::size_t>(before)].IsSamePosition(at))
        --before;
    int after = k + 1;
    while (after < n && rail[static_cast<std::size_t>(after)].IsSamePosition(at))
        ++after;
    if (before < 0 || after >= n)
        return std::numbers::pi;
    return FoldedTurn(at, rail[static_cast<std::size_t>(before)], rail[static_cast<std::size_t>(after)]);
}

double MinOfFour(double a, double b, double c, double d)
{
    if (d < c && d < b && d < a)
        return d;
    if (c < b && c < a)
        return c;
    if (b < a)
        return b;
    return a;
}

// Wraps to the opposite end without taking a remainder, so it suits steps of one: on five points 4
// + 1 gives 0, but 3 + 4 gives 0 as well.
void CColumnInterpreter::StepIndex(int& index, int step) const
{
    index += step;
    if (index > RingSize() - 1)
        index = 0;
    else if (index < 0)
        index = RingSize() - 1;
}

CDPoint* CColumnInterpreter::NextPoint(const CDPoint* point) const
{
    int i = RingIndexOf(*point);
    StepIndex(i, 1);
    return m_aPoints[static_cast<std::size_t>(i)];
}

CDPoint* CColumnInterpreter::PrevPoint(const CDPoint* point) const
{
    int i = RingIndexOf(*point);
    StepIndex(i, -1);
    return m_aPoints[static_cast<std::size_t>(i)];
}

void CColumnInterpreter::ComputeArcLengths()
{
    const int n = RingSize();
    if (n == 0)
        return;
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        sum += PointDistance(Ring(i - 1), Ring(i));
        Ring(i).m_dArc = sum;
    }
    // The first point holds the perimeter instead of 0: a square with sides of 10 gets the arcs
    // 40, 10, 20, 30.
    Ring(0).m_dArc = sum + PointDistance(Ring(n - 1), Ring(0));
}

double CColumnInterpreter::Perimeter() const
{
    return m_aPoints.empty() ? 0.0 : Ring(0).m_dArc;
}

// A positive mode measures forwards along the ring, a negative one backwards and 0 the shorter
// way. On a square with arcs 40, 10, 20, 30, going from the first point to the second makes f -30:
// forwards gives 10, backwards 30 and the shorter way 10.
double CColumnInterpreter::ArcDistance(const CDPoint& a, const CDPoint& b, int mode) const
{
    const double perimeter = Perimeter();
    const double f = b.m_dArc - a.m_dArc;
    if (mode > 0)
        return f >= 0.0 ? std::abs(f) : std::abs(f + perimeter);
    if (mode < 0)
        return f > 0.0 ? perimeter - f : -f;
    return std::abs(f) <= perimeter / 2.0 ? std::abs(f) : perimeter - std::abs(f);
}

int CColumnInterpreter::ArcDirection(const CDPoint& a, const CDPoint& b) const
{
    const double g = a.m_dArc - b.m_dArc;
    if (std::abs(g) <= Perimeter() / 2.0)
        return g <= 0.0 ? 1 : -1;
    // Over half the perimeter, the shorter way passes the ring's start, where the arcs jump, so
    // the sign is read the other way round.
    return g >= 0.0 ? 1 : -1;
}

namespace {

/// The turn test at the ring's lowest point (least y, then greatest x): not negative for a clockwise ring.
double LowestPointTurn(const std::vector<CDPoint*>& ring)
{
    const int n = static_cast<int>(ring.size());
    int lowest = 0;
    for (int i = 1; i < n; ++i) {
        const CDPoint& p = *ring[static_cast<std::size_t>(i)];
        const CDPoint& l = *ring[static_cast<std::size_t>(lowest)];
        if (p.y < l.y || (p.y == l.y && p.x > l.x))
            lowest = i;
    }
    // The lowest point is an extreme of the ring, so even a ring with dents turns there the way it
    // runs as a whole.
    const CDPoint& l = *ring[static_cast<std::size_t>(lowest)];
    const CDPoint& s = *ring[static_cast<std::size_t>((lowest + 1) % n)];
    const CDPoint& r = *ring[static_cast<std::size_t>((lowest + n - 1) % n)];
    return (s.y - l.y) * (r.x - l.x) - (s.x - l.x) * (r.y - l.y);
}

} // namespace

void CColumnInterpreter::ComputeOrientation()
{
    if (!m_aPoints.empty())
        m_bClockwise = LowestPointTurn(m_aPoints) >= 0.0 ? 1 : 0;
}

bool CColumnInterpreter::IsCounterClockwise() const
{
    return !m_aPoints.empty() && LowestPointTurn(m_aPoints) < 0.0;
}

bool CColumnInterpreter::IsInside(double x, double y) const
{
    if (m_aPoints.empty())
        return false;
    int total = 0;
    const CDPoint* q = m_aPoints.back();
    for (const CDPoint* v : m_aPoints) {
        total += WindingStep(x, y, *q, *v);
        q = v;
    }
    return total != 0;
}

int CColumnInterpreter::IsInsideRails(double x, double y, const OIDrawParams& params) const
{
    std::vector<CDPoint> polygon;
    polygon.reserve(m_aRailA.size() + m_aRailB.size());
    for (const CDPoint& p : m_aRailA)
        polygon.push_back(MapPoint(p, params));
    // Rail B is added backwards so that the polygon goes along one rail and returns along the
    // other. The points are mapped, so x and y have to be in drawing coordinates too.
    for (auto it = m_aRailB.rbegin(); it != m_aRailB.rend(); ++it)
        polygon.push_back(MapPoint(*it, params));
    if (polygon.empty())
        return 0;
    int total = 0;
    // The walk starts from rail B's first point, the polygon's last.
    const CDPoint* q = &polygon.back();
    for (const CDPoint& v : polygon) {
        total += WindingStep(x, y, *q, v);
        q = &v;
    }
    return total;
}

CDPoint CColumnInterpreter::MapPoint(const CDPoint& p, const OIDrawParams& params) const
{
    return MapForDrawing(p, params);
}

CDPoint MapForDrawing(const CDPoint& p, const OIDrawParams& params)
{
    CDPoint mapped(p);
    double x = (p.x + params.nXOffset) * params.dScale;
    double y = (p.y + params.nYOffset) * params.dScale;
    if (params.transform)
        params.transform(x, y, params.userData);
    // The percentage is applied after the callback, offset and scale before it: 100 with offset
    // 20, scale 0.5, 200 percent and no callback gives 120.
    const double zoom = params.nPercentage * 0.01;
    mapped.x = x * zoom;
    mapped.y = y * zoom;
    return mapped;
}

void CColumnInterpreter::Interpret(int full)
{
    if (m_bSkip)
        return;
    // Set before the checks below, so a ring that fails them is also marked as interpreted.
    m_bInterpreted = 1;
    ComputeArcLengths();
    for (int i = 0; i < RingSize(); ++i) {
        Ring(i).m_nSerial = i;
        Ring(i).m_nFlags = -1;
    }
    const auto onRing = [&](int i) { return i >= 0 && i < RingSize(); };
    if (RingSize() < 3 || !onRing(m_nRailAStart) || !onRing(m_nRailAEnd) || !onRing(m_nRailBStart)
        || !onRing(m_nRailBEnd))
        return;
    if (!BuildSides())
        return;
    if (full)
        MatchSides();
    else
        BuildDirectionLines();
}

} // namespace corvantia::interpreter
