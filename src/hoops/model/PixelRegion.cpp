/*
 * Turns rectangles, ellipses and polygons into rows of half-open cell runs that can be intersected
 * and compared. The factory functions and Intersect all store rows through AddRow, which brings
 * them into one normal form. Equality depends on that form, because it compares the stored runs
 * and not the cells themselves.
 */
#include "hoops/model/PixelRegion.h"

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

/// The first cell whose centre lies at or right of x.
int FirstCellFrom(double x)
{
    // Cell i has its centre at i + 0.5, so 2.5 gives cell 2 and 2.6 gives cell 3. The same
    // rounding serves for the start and the exclusive end of a run, so runs that share a border
    // neither overlap nor leave a gap.
    return static_cast<int>(std::ceil(x - 0.5));
}

} // namespace

// Sorts the runs, drops empty ones and joins those that overlap or touch: {0,5} and {5,8} become
// {0,8}. A row without cells is not stored, which IsEmpty and equality rely on. An existing row y
// is replaced, not extended, so all its runs must come in one call.
void PixelRegion::AddRow(int y, Runs runs)
{
    std::sort(runs.begin(), runs.end());
    Runs merged;
    for (const auto& run : runs) {
        if (run.first >= run.second)
            continue;
        if (!merged.empty() && run.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    if (!merged.empty())
        m_rows[y] = std::move(merged);
}

PixelRegion PixelRegion::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    PixelRegion region;
    for (int y = top; y < bottom; ++y)
        region.AddRow(y, {{left, right}});
    return region;
}

PixelRegion PixelRegion::Ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    PixelRegion region;
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double a = (right - left) / 2.0;
    const double b = (bottom - top) / 2.0;
    // A flat ellipse has no cells, and returning here avoids dividing by zero below.
    if (a <= 0.0 || b <= 0.0)
        return region;
    for (int y = top; y < bottom; ++y) {
        // The row is sampled at its centre line. For a box from 0 to 4 both ways, row 0 has dy =
        // -0.75 and half about 1.32, which gives cells 1 and 2; row 1 gives cells 0 to 3.
        const double dy = (y + 0.5 - cy) / b;
        if (dy * dy > 1.0)
            continue;
        const double half = a * std::sqrt(1.0 - dy * dy);
        region.AddRow(y, {{FirstCellFrom(cx - half), FirstCellFrom(cx + half)}});
    }
    return region;
}

PixelRegion PixelRegion::Polygon(const std::vector<IntPoint>& outline)
{
    PixelRegion region;
    if (outline.size() < 3)
        return region;
    const auto [low, high] = std::minmax_element(
        outline.begin(), outline.end(), [](const IntPoint& p, const IntPoint& q) { return p.y < q.y; });
    for (int y = low->y; y < high->y; ++y) {
        const double yc = y + 0.5;
        std::vector<std::pair<double, int>> crossings;
        for (size_t i = 0; i < outline.size(); ++i) {
            const IntPoint& p = outline[i];
            const IntPoint& q = outline[(i + 1) % outline.size()];
            // Vertices have whole coordinates, so none lies on yc. An edge that passes this test
            // truly crosses the row, and q.y - p.y cannot be zero.
            if ((p.y <= yc) == (q.y <= yc))
                continue;
            const double x = p.x + (yc - p.y) * (q.x - p.x) / double(q.y - p.y);
            crossings.emplace_back(x, q.y > p.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        Runs runs;
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Upward edges count 1 and downward edges -1. The stretch up to the next crossing is
            // filled while the sum is not zero, so overlapping loops of the same direction stay
            // filled.
            winding += crossings[i].second;
            if (winding != 0)
                runs.emplace_back(FirstCellFrom(crossings[i].first), FirstCellFrom(crossings[i + 1].first));
        }
        region.AddRow(y, std::move(runs));
    }
    return region;
}

PixelRegion PixelRegion::Intersect(const PixelRegion& other) const
{
    PixelRegion result;
    for (const auto& [y, runs] : m_rows) {
        const auto found = other.m_rows.find(y);
        if (found == other.m_rows.end())
            continue;
        Runs common;
        size_t i = 0;
        size_t j = 0;
        const Runs& theirs = found->second;
        // Both lists are sorted, so one walk is enough: after each comparison the run that ends
        // first is passed, as it cannot meet anything further on. {0,10} against {2,4} and {8,12}
        // gives {2,4} and {8,10}.
        while (i < runs.size() && j < theirs.size()) {
            const int from = std::max(runs[i].first, theirs[j].first);
            const int to = std::min(runs[i].second, theirs[j].second);
            if (from < to)
                common.emplace_back(from, to);
            (runs[i].second < theirs[j].second ? i : j)++;
        }
        result.AddRow(y, std::move(common));
    }
    return result;
}

bool PixelRegion::Contains(int x, int y) const
{
    const auto found = m_rows.find(y);
    if (found == m_rows.end())
        return false;
    return std::any_of(
        found->second.begin(), found->second.end(), [x](const auto& run) { return x >= run.first && x < run.second; });
}

} // namespace corvantia
