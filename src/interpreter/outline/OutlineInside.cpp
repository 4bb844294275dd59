// Whether a point lies inside the shape of a set: crossings of a ray towards +x, counted per outline and combined
// per level with its fill rule, sped up by outline rectangles and bands of edges.
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "platform/numbers/Rounding.h"

#include <cmath>
#include <cstdint>

namespace corvantia::interpreter {

namespace {

/// How far bounds reach beyond the points.
constexpr double kBoundsMargin = 2.0;
// This is a horizontal distance, from the tested point to where the edge meets the ray, and not
// the distance square to the edge.
constexpr double kOnEdgeTolerance = 1e-8;

/// Edge bands are left out (and the inside test crosses every edge) when the set would need more than this many.
constexpr std::int64_t kMostBands = 1 << 21;

int FloorInt(double v)
{
    return FloorToInt(v);
}

int CeilInt(double v)
{
    return CeilToInt(v);
}

// All four sides are rounded down here, the far ones too: a first point at x 10.5 gives left 8 and
// right 12.
void StartBounds(IntRect& r, const CDPoint& p)
{
    r = {FloorInt(p.x - kBoundsMargin), FloorInt(p.y - kBoundsMargin), FloorInt(p.x + kBoundsMargin),
        FloorInt(p.y + kBoundsMargin)};
}

// A side moves only when the point passes it. Left and top are compared without a margin, so a
// later point may sit closer than 2 to them; right and bottom stay at least 1 beyond every point.
// With right at 12, a point at 11.2 moves it to 14.
void WidenBounds(IntRect& r, const CDPoint& p)
{
    if (r.left > p.x)
        r.left = FloorInt(p.x - kBoundsMargin);
    if (r.right < p.x + 1.0)
        r.right = CeilInt(p.x + kBoundsMargin);
    if (r.top > p.y)
        r.top = FloorInt(p.y - kBoundsMargin);
    if (r.bottom < p.y + 1.0)
        r.bottom = CeilInt(p.y + kBoundsMargin);
}

bool RectHolds(const IntRect& r, int x, int y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

} // namespace

// The shared bounds start at the first point met in any outline and keep their old value when the
// set has no points. With `reset`, the link state, group and serial of each point are lost as
// well.
void COutlinePoints::ComputeBounds(bool reset)
{
    m_OutlineBounds.assign(static_cast<std::size_t>(GetOutlineCount()), IntRect{});
    bool first = true;
    for (int i = 0; i < GetOutlineCount(); ++i) {
        IntRect& own = m_OutlineBounds[static_cast<std::size_t>(i)];
        bool ownFirst = true;
        ForEachPoint(i, [&](CDPoint* p) {
            if (first)
                StartBounds(m_Bounds, *p);
            else
                WidenBounds(m_Bounds, *p);
            first = false;
            if (ownFirst)
                StartBounds(own, *p);
            else
                WidenBounds(own, *p);
            ownFirst = false;
            if (reset) {
                p->m_nState = CDPoint::kNormalState;
                p->m_nGroup = -1;
                p->m_nSerial = -1;
            }
        });
    }
}

// Bounds come first because the bands are counted from their top. Computing them with `reset` also
// clears states, groups and serials, so values that must last have to be set after this call.
void COutlinePoints::BuildEdgeRows()
{
    ComputeBounds(true);
    m_dRowHeight = 10.0;
    // Bands are 10 units high, and the extra one takes the remainder: a height of 95 gives 10
    // bands.
    const std::int64_t rows = (static_cast<std::int64_t>(m_Bounds.bottom) - m_Bounds.top) / 10 + 1;
    m_EdgeRows.clear();
    if (rows <= 0 || rows * std::max(GetOutlineCount(), 1) > kMostBands)
        return;
    m_EdgeRows.assign(static_cast<std::size_t>(GetOutlineCount()), {});
    for (int i = 0; i < GetOutlineCount(); ++i) {
        std::vector<std::vector<EdgeRef>>& bands = m_EdgeRows[static_cast<std::size_t>(i)];
        bands.resize(static_cast<std::size_t>(rows));
        ForEachPoint(i, [&](const CDPoint* p) {
            const CDPoint* prev = p->m_pPrev;
            const int r1 = FloorInt((prev->y - m_Bounds.top) * 0.1);
            const int r2 = FloorInt((p->y - m_Bounds.top) * 0.1);
            // An edge is listed in each band it reaches, so a test needs to read only the band of
            // its own y. With top 0, an edge from y 12 to y 37 goes into bands 1, 2 and 3. Entries
            // point at the end points themselves, which must outlive the bands.
            for (std::int64_t r = std::max(0, std::min(r1, r2)); r <= std::max(r1, r2) && r < rows; ++r)
                bands[static_cast<std::size_t>(r)].emplace_back(prev, p);
        });
    }
}

// Answers 1 for an edge that rises through the ray, -1 for one that falls through it and 0
// otherwise. `onEdge` is only ever set here, so the caller has to clear it beforehand.
int EdgeCrossing(double x, double y, const CDPoint& a, const CDPoint& b, int* onEdge)
{
    if (a.y == b.y)
        return 0;
    if (a.x <= x && b.x <= x)
        return 0;
    if ((a.y - y) * (b.y - y) > 0.0)
        return 0;
    // The division is sound because edges of equal y have already left. For an edge from (0, 0) to
    // (10, 10) and y 4, h is 4.
    const double h = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
    if (!std::isnan(h) && std::abs(h - x) < kOnEdgeTolerance && onEdge)
        *onEdge = 1;
    if (h < x)
        return 0;
    // An end exactly on the ray counts as above it, so a vertex there is not counted twice: edges
    // from y 0 to 5 and from 5 to 9, tested at y 5, give 1 and 0.
    if (a.y < y)
        return 1;
    if (b.y < y)
        return -1;
    return 0;
}

// Negative selectors mean "not given". `only` picks a single outline, yet `last` and `first` are
// applied after it and can widen the range again.
int COutlinePoints::PointInShape(
    double px, double py, int only, int last, int skip, int first, int* onEdge, int group, int* levelInside) const
{
    int from = 0;
    int to = GetOutlineCount() - 1;
    if (only >= 0)
        from = to = only;
    if (last >= 0)
        to = last;
    if (first >= 0)
        from = first;
    to = std::min(to, GetOutlineCount() - 1);
    // The band number stays a double until it has been checked against the band count, so a
    // far-off y is never cast to an index.
    const double rowPosition = std::floor((py - m_Bounds.top) / m_dRowHeight);
    const int ix = FloorInt(px);
    const int iy = FloorInt(py);

    int result = -1;
    int sum = 0;
    int insideWithoutEdge = 0;
    for (int k = std::max(from, 0); k <= to; ++k) {
        const CDPoint* head = GetHead(k);
        const auto at = static_cast<std::size_t>(k);
        const bool hasLevel = at < m_Levels.size();
        // A closed ring adds a net zero for a point outside its rectangle, so it can be passed
        // over. It still goes through the level check below, since it may be the outline that ends
        // its level.
        bool counted
            = !(at < m_OutlineBounds.size() && !m_OutlineBounds.empty() && !RectHolds(m_OutlineBounds[at], ix, iy))
            && k != skip;
        if (counted && group >= 0) {
            // The group of the head point decides; when that is -1, the level number stands in for
            // it.
            const bool ofGroup = (head && head->m_nGroup == group)
                || (hasLevel && head && head->m_nGroup == -1 && m_Levels[at].level == group);
            counted = ofGroup;
        }
        if (counted && head) {
            if (!m_EdgeRows.empty()) {
                if (at < m_EdgeRows.size() && rowPosition >= 0.0
                    && rowPosition < static_cast<double>(m_EdgeRows[at].size()))
                    for (const EdgeRef& edge : m_EdgeRows[at][static_cast<std::size_t>(rowPosition)])
                        sum += EdgeCrossing(px, py, *edge.first, *edge.second, onEdge);
            } else {
                ForEachPoint(k, [&](const CDPoint* p) { sum += EdgeCrossing(px, py, *p->m_pPrev, *p, onEdge); });
            }
        }
        if (m_Levels.empty() || !hasLevel)
            continue;
        // Crossings add up over neighbouring outlines of equal level, so the outlines of a level
        // must lie side by side in the list.
        const bool levelEnds
            = k == to || k + 1 >= static_cast<int>(m_Levels.size()) || m_Levels[at + 1].level != m_Levels[at].level;
        if (!levelEnds)
            continue;
        const OutlineLevel& level = m_Levels[at];
        // Each crossing is 1 or -1, so the sum has the same parity as the number of crossings, and
        // a negative odd sum also passes the test.
        const bool inside = (level.rule == 0 && sum != 0) || (level.rule == 1 && sum % 2 != 0);
        if (inside) {
            // The array is indexed by level number, so it must reach the highest level in use.
            if (levelInside)
                levelInside[level.level] = 1;
            if (onEdge && *onEdge == 0)
                ++insideWithoutEdge;
            if (m_nMode == 1) {
                result = 3;
            } else if (m_nMode == 2 && level.level > 0) {
                // In mode 2 a level above 0 cuts away what level 0 covers. Later levels override
                // earlier results: inside level 0 gives 1, and being inside level 1 as well turns
                // that into 0.
                if (onEdge)
                    *onEdge = 0;
                result = 0;
            } else {
                result = 1;
            }
        } else {
            if (levelInside)
                levelInside[level.level] = 0;
            if (m_nMode == 2 && level.level == 0) {
                if (onEdge)
                    *onEdge = 0;
                result = 0;
            }
        }
        sum = 0;
    }
    // In mode 1, a level that held the point before any edge was noted covers it fully, so an edge
    // of another level there is no border of the whole.
    if (m_nMode == 1 && insideWithoutEdge > 0 && onEdge)
        *onEdge = 0;
    if (result >= 0)
        return result;
    // Reached when no level gave a result, as in a set without levels, where the sum runs over all
    // the outlines tested.
    if (m_bEvenOdd == 0)
        return sum != 0 ? 1 : 0;
    return sum % 2 != 0 ? 1 : 0;
}

} // namespace corvantia::interpreter
