#include "geometry/points/Point2D.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/CriticalPoint.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// 200 degrees: an end whose angle on the cut's side exceeds this is a reflex corner worth a fan.
constexpr double kReflexEnd = 3.490658503988659;
constexpr double kCopyNearSample = 0.00001;
constexpr double kParallelCut = 0.000001;

double Cross(double ux, double uy, double vx, double vy)
{
    return ux * vy - uy * vx;
}

/// The point a junction copy or rail end stands for: its first twin when it has one.
const CDPoint& Represented(const CDPoint& p)
{
    return p.m_Twins.empty() ? p : *p.m_Twins.front();
}

bool HasCopyFor(const CColumnInterpreter& c, const CDPoint& point)
{
    for (const CDPoint* copy : c.m_aJunctionCopies)
        if (Represented(*copy).IsSamePosition(point))
            return true;
    return false;
}

/// How many of the column's four rail ends stand for either end of the cut.
int RailEndsAt(const CColumnInterpreter& c, const CDPoint& n, const CDPoint& o)
{
    int count = 0;
    const int size = static_cast<int>(c.m_aPoints.size());
    for (const int i : {c.m_nRailAStart, c.m_nRailAEnd, c.m_nRailBStart, c.m_nRailBEnd}) {
        if (i < 0 || i >= size)
            continue;
        const CDPoint& end = Represented(*c.m_aPoints[static_cast<std::size_t>(i)]);
        if (end.IsSamePosition(n) || end.IsSamePosition(o))
            ++count;
    }
    return count;
}

/// Whether a rail sample stands for the point, itself or through a junction copy lying on it.
bool SampleStandsFor(const CColumnInterpreter& c, const CDPoint& sample, const CDPoint& point)
{
    if (sample.IsSamePosition(point))
        return true;
    for (const CDPoint* copy : c.m_aJunctionCopies)
        if (!copy->m_Twins.empty() && PointDistance(*copy, sample) < kCopyNearSample
            && copy->m_Twins.front()->IsSamePosition(point))
            return true;
    return false;
}

/// The arc positions on rail U of the two cut ends, and on rail V of the crossing nearest N with the cut's line.
bool FanPositions(const CColumnInterpreter& c, const std::vector<CDPoint>& u, const std::vector<CDPoint>& v,
    const CDPoint& n, const CDPoint& o, double& hN, double& hO, double& g)
{
    hN = hO = -1.0;
    double arc = 0.0;
    for (std::size_t k = 0; k < u.size(); ++k) {
        if (k > 0)
            arc += PointDistance(u[k - 1], u[k]);
        if (SampleStandsFor(c, u[k], n))
            hN = arc;
        if (SampleStandsFor(c, u[k], o))
            hO = arc;
    }
    if (hN < 0.0 || hO < 0.0)
        return false;
    const double dx = o.x - n.x, dy = o.y - n.y;
    g = -1.0;
    double best = std::numeric_limits<double>::max();
    double p = 0.0;
    for (std::size_t j = 1; j < v.size(); ++j) {
        const CDPoint& s0 = v[j - 1];
        const CDPoint& s1 = v[j];
        const double lx = s1.x - s0.x, ly = s1.y - s0.y;
        const double x = Cross(lx, ly, dx, dy);
        if (std::abs(x) >= kParallelCut) {
            const double m = Cross(n.x - s1.x, n.y - s1.y, dx, dy) / x;
            const CDPoint crossing(s1.x + m * lx, s1.y + m * ly);
            if (PointDistance(crossing, s0) <= PointDistance(s1, s0) && PointDistance(crossing, n) < best) {
                best = PointDistance(crossing, n);
                g = p;
            }
        }
        p += PointDistance(s0, s1);
    }
    return g >= 0.0;
}

} // namespace

int CCriticalPoint::CutColumnsAtEnd(CDPoint* n, CDPoint* o, ColumnProcessor* processor)
{
    if (!n || !o || !processor || !n->m_pNext || !n->m_pPrev)
        return 0;
    std::vector<CColumnInterpreter>& columns = processor->Columns();
    int first = -1, second = -1;
    for (int i = 0; i < static_cast<int>(columns.size()) && second < 0; ++i) {
        const CColumnInterpreter& c = columns[static_cast<std::size_t>(i)];
        if (HasCopyFor(c, *n) && HasCopyFor(c, *o))
            (first < 0 ? first : second) = i;
    }
    if (second < 0)
        return 0;
    const double a = TurnAngle(*n, *n->m_pPrev, *o);
    const double e = 2.0 * std::numbers::pi - TurnAngle(*n, *n->m_pNext, *o);
    if (!(a + e > kReflexEnd))
        return 0;
    const double dx = o->x - n->x, dy = o->y - n->y;
    const double s = Cross(dx, dy, n->m_pNext->x - n->x, n->m_pNext->y - n->y)
        * Cross(dx, dy, n->m_pPrev->x - n->x, n->m_pPrev->y - n->y);
    const CPoint2D from(n->x, n->y), to(o->x, o->y);

    if (!((a >= kReflexEnd || e >= kReflexEnd) && s >= 0.0)) {
        // Both columns end along the perpendicular through the cut's middle.
        const CPoint2D middle((n->x + o->x) * 0.5, (n->y + o->y) * 0.5);
        const CPoint2D across(middle.x + dy, middle.y - dx);
        for (const int i : {first, second}) {
            CColumnInterpreter& c = columns[static_cast<std::size_t>(i)];
            c.AddDirectionLine(middle, across, i, 2, processor);
            c.EnsureInterpreted();
        }
        return 1;
    }

    // A fan round the reflex end, in the column with fewer rail ends at the cut.
    const int countFirst = RailEndsAt(columns[static_cast<std::size_t>(first)], *n, *o);
    const int countSecond = RailEndsAt(columns[static_cast<std::size_t>(second)], *n, *o);
    if (countFirst == 0 && countSecond == 0)
        return 0;
    const int b = countFirst < countSecond ? first : second;
    const int other = b == first ? second : first;
    CColumnInterpreter& fan = columns[static_cast<std::size_t>(b)];
    if (std::min(countFirst, countSecond) != 0)
        fan.AddDirectionLine(from, to, b, 3, processor);
    double hN = 0.0, hO = 0.0, g = 0.0;
    if (FanPositions(fan, fan.m_aRailA, fan.m_aRailB, *n, *o, hN, hO, g)) {
        fan.InsertDirectionLine(hO, g, 0.0);
        fan.InsertDirectionLine(hN, g, 0.0);
    } else if (FanPositions(fan, fan.m_aRailB, fan.m_aRailA, *n, *o, hN, hO, g)) {
        fan.InsertDirectionLine(g, hO, 0.0);
        fan.InsertDirectionLine(g, hN, 0.0);
    } else {
        return 0;
    }
    fan.EnsureInterpreted();
    CColumnInterpreter& rest = columns[static_cast<std::size_t>(other)];
    for (CDPoint* copy : rest.m_aJunctionCopies) {
        if (copy->m_Twins.empty())
            continue;
        const CDPoint& source = *copy->m_Twins.front();
        if (source.IsSamePosition(*n) || source.IsSamePosition(*o)) {
            copy->x = source.x;
            copy->y = source.y;
        }
    }
    rest.Interpret(1);
    return 1;
}

} // namespace corvantia::interpreter
