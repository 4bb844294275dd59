/*
 * Adjusts a column's ring of points and answers questions about its size and ends. `ExtendEnd` and
 * `RedirectJunctionLinks` change ring points and their links, while the width, link end and
 * nearest end queries read the two rails. Rails sampled from the ring hold copies of its points,
 * so a ring point moved here shows in them only after they are sampled again. The queries have an
 * answer of their own for empty rails, and `GetLinkEnd` first tries to have them laid.
 */
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// The bisection on the extension length stops once its bracket is narrower than this.
constexpr double kExtensionBracket = 1.0;
/// A cut is pushed across only when the neighbour, the point and the target lie this close to one line.
constexpr double kStraightThrough = std::numbers::pi - 0.1;
/// `m_nSegment` of a rail end moved out to the outline.
constexpr int kExtendedEnd = -4;
/// `m_nOutline` of a junction copy whose source lies on no outline.
constexpr int kFreeCopy = -3;

} // namespace

// With `cut`, only `p` moves, straight towards `target`, and `q` merely tells which ring neighbour
// lies on the cut. Without it, `p` and `q` each move outwards along their own rail, by at most `a`
// and no farther than `bound` reaches; either may be null.
void CColumnInterpreter::ExtendEnd(
    CDPoint* p, CDPoint* q, const CColumnInterpreter& bound, double a, int cut, const CDPoint& target)
{
    if (cut) {
        CDPoint* prev = PrevPoint(p);
        if (prev->m_nOutline == kFreeCopy)
            prev = PrevPoint(prev);
        CDPoint* next = NextPoint(p);
        if (next->m_nOutline == kFreeCopy)
            next = NextPoint(next);
        if (q != prev && q != next)
            return;
        const double move = std::min(a, PointDistance(*p, target));
        // The neighbour on the side away from `q`: the angle at `p` between it and the target must
        // be nearly a half turn.
        const CDPoint& n = q == prev ? *next : *prev;
        if (FoldedTurn(*p, n, target) <= kStraightThrough)
            return;
        p->m_nSegment = kExtendedEnd;
        const double length = PointDistance(*p, target);
        if (length > 0.0) {
            p->x += (target.x - p->x) / length * move;
            p->y += (target.y - p->y) / length * move;
        }
        return;
    }
    for (CDPoint* end : {p, q}) {
        if (!end)
            continue;
        const int i = RingIndexOf(*end);
        // The ring step that leads from this end into its rail. A rail's far end is left against
        // the walking direction, hence the minus sign.
        int inward = 0;
        if (i == m_nRailAStart)
            inward = m_nRailAStep;
        else if (i == m_nRailBStart)
            inward = m_nRailBStep;
        else if (i == m_nRailAEnd)
            inward = -m_nRailAStep;
        else if (i == m_nRailBEnd)
            inward = -m_nRailBStep;
        // The pointer is compared as well as the index, so a point that is not itself the ring's
        // entry there stays unmoved.
        if (inward == 0 || i >= RingSize() || m_aPoints[static_cast<std::size_t>(i)] != end)
            continue;
        const CDPoint* n = inward > 0 ? NextPoint(end) : PrevPoint(end);
        const double length = PointDistance(*n, *end);
        const double ux = length > 0.0 ? (end->x - n->x) / length : 0.0;
        const double uy = length > 0.0 ? (end->y - n->y) / length : 0.0;
        double inside = 0.0, outside = a, m = a;
        // The full length is tried first and taken at once if it lies inside. Otherwise the
        // bracket is halved: with `a` = 8 and the outline 5.2 away, the tries 8, 4, 6, 5, 5.5
        // leave 5 to 5.5, and the end moves by 5. Taking the inner bound keeps the end from
        // crossing the outline.
        for (;;) {
            if (bound.IsInside(end->x + m * ux, end->y + m * uy))
                inside = m;
            else
                outside = m;
            if (std::abs(outside - inside) < kExtensionBracket) {
                end->x += inside * ux;
                end->y += inside * uy;
                end->m_nSegment = kExtendedEnd;
                break;
            }
            m = (inside + outside) * 0.5;
        }
    }
}

// Makes the points linked to a junction copy refer to the copy's first twin instead. The copy's
// own links stay as they are.
void CColumnInterpreter::RedirectJunctionLinks()
{
    for (CDPoint* copy : m_aJunctionCopies) {
        if (!copy || copy->m_Twins.empty())
            continue;
        CDPoint* source = copy->m_Twins.front();
        // A link a damaged piece left empty points nowhere to redirect.
        for (CDPoint* linked : copy->m_Links)
            if (linked)
                std::replace(linked->m_Links.begin(), linked->m_Links.end(), copy, source);
    }
}

// Hands out sums instead of a mean, so that a caller can add up several columns before dividing.
// Widths are measured between rail points of equal index; without rails the group is -1 and the
// rest zero.
void CColumnInterpreter::GetWidthStatistics(
    int& group, int& count, double& sum, double& sumOfSquares, double& maximum) const
{
    group = -1;
    count = 0;
    sum = sumOfSquares = maximum = 0.0;
    if (m_aRailA.empty())
        return;
    group = m_aPoints.empty() ? -1 : Ring(0).m_nGroup;
    const std::size_t n = std::min(m_aRailA.size(), m_aRailB.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double w = PointDistance(m_aRailA[i], m_aRailB[i]);
        sum += w;
        sumOfSquares += w * w;
        maximum = std::max(maximum, w);
        ++count;
    }
}

// Chooses the end of link `k` that lies nearer to one of the four rail ends, the first on a tie or
// while there are no rails. The pointer leads into `m_aLinks` and lasts only as long as that list
// is unchanged.
CDPoint* CColumnInterpreter::GetLinkEnd(int k)
{
    ColumnLink& link = m_aLinks[static_cast<std::size_t>(k)];
    // A column read from a file lays its rails again when they are first asked for, as here by a path search.
    if ((m_aRailA.empty() || m_aRailB.empty()) && !m_bInterpreted && !m_bSkip && !m_aPoints.empty())
        EnsureInterpreted();
    if (m_aRailA.empty() || m_aRailB.empty())
        return &link.first;
    const auto nearest = [&](const CDPoint& e) {
        return MinOfFour(PointDistance(e, m_aRailA.front()), PointDistance(e, m_aRailA.back()),
            PointDistance(e, m_aRailB.front()), PointDistance(e, m_aRailB.back()));
    };
    return nearest(link.second) >= nearest(link.first) ? &link.first : &link.second;
}

// `distance` is set only when an end is returned. On a tie the order is rail A's front, its back,
// then rail B's front and back.
const CDPoint* CColumnInterpreter::GetNearestRailEnd(const CDPoint& point, double& distance) const
{
    if (m_aRailA.empty() || m_aRailB.empty())
        return nullptr;
    const double a = PointDistance(point, m_aRailA.front());
    const double b = PointDistance(point, m_aRailA.back());
    const double c = PointDistance(point, m_aRailB.front());
    const double d = PointDistance(point, m_aRailB.back());
    distance = MinOfFour(a, b, c, d);
    if (d < a && d < b && d < c)
        return &m_aRailB.back();
    if (c < a && c < b)
        return &m_aRailB.front();
    return a <= b ? &m_aRailA.front() : &m_aRailA.back();
}

// Sums trapezoids between each edge and the y axis; the sign tells the ring's direction. For
// (0,0), (2,0), (2,2), (0,2) the only term that is not zero is 2 * 4 = 8, giving an area of 4; the
// reverse order gives -4.
double CColumnInterpreter::GetSignedArea() const
{
    const int n = RingSize();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const CDPoint& p = Ring(i);
        const CDPoint& q = Ring((i + 1) % n);
        sum += (q.y - p.y) * (q.x + p.x);
    }
    return sum * 0.5;
}

} // namespace corvantia::interpreter
