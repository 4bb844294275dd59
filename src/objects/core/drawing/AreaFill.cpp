/*
 * Scan-converts a set of edges. For each pixel row it finds where edges cross the row's middle,
 * sorts those crossings by x and draws the stretches the rule counts as inside, whole or as hatch
 * dots. Edges may come in any order and from several figures, since only the crossings matter. The
 * surface gets its former pen back at the end.
 */
#include "objects/core/drawing/AreaFill.h"

#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <utility>

namespace corvantia {

namespace {

// For a positive divisor the result lies in 0 to divisor - 1, also for negative values: Modulo(-3,
// 8) is 5.
int Modulo(int value, int divisor)
{
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

/// The pixels of a span that lie on the lines of a diagonal cross hatch, each drawn as a line one pixel long.
void HatchSpan(Surface& surface, int from, int to, int row)
{
    if (from > to)
        std::swap(from, to);
    for (int x = from; x < to; ++x)
        if (Modulo(x + row, kHatchSpacing) == 0 || Modulo(x - row, kHatchSpacing) == 0) {
            const SurfacePoint dot[] = {{x, row}, {x + 1, row}};
            surface.Polyline(dot);
        }
}

} // namespace

void FillAreaByRule(
    Surface& surface, const std::vector<AreaEdge>& edges, bool oddEven, ColorRef color, AreaPattern pattern)
{
    if (edges.empty())
        return;
    double low = edges.front().a.y;
    double high = low;
    for (const AreaEdge& e : edges) {
        low = std::min({low, e.a.y, e.b.y});
        high = std::max({high, e.a.y, e.b.y});
    }
    const Pen previous = surface.CurrentPen();
    surface.SetPen(Pen{color, 1, PenStyle::Solid});
    std::vector<std::pair<double, int>> crossings;
    for (int row = FloorToInt(low); row <= CeilToInt(high); ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (const AreaEdge& e : edges) {
            // An end on the sample line counts as above it, so an outline passing through a corner
            // there crosses once. Horizontal edges drop out too, which keeps the divisor below
            // from being zero.
            if ((e.a.y <= y) == (e.b.y <= y))
                continue;
            const double x = e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
            crossings.emplace_back(x, e.a.y < e.b.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // With crossings at 0, 2, 6 and 8 from two nested squares of the same direction, the
            // non-zero winding runs 1, 2, 1 and fills everything; odd-even counts 1, 2, 3 and
            // leaves 2 to 6 open.
            winding += oddEven ? 1 : crossings[i].second;
            const bool inside = oddEven ? (winding & 1) != 0 : winding != 0;
            if (!inside)
                continue;
            const int from = RoundToInt(crossings[i].first);
            const int to = RoundToInt(crossings[i + 1].first);
            if (pattern == AreaPattern::DiagonalCross) {
                HatchSpan(surface, from, to, row);
                continue;
            }
            const SurfacePoint span[] = {{from, row}, {to, row}};
            surface.Polyline(span);
        }
    }
    surface.SetPen(previous);
}

} // namespace corvantia
