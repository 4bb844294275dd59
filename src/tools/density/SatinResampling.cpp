// Satin columns re-stitched: new stitch positions on the straight pieces between the old ones, pulled onto the
// column's two rails.
#include "tools/density/DensityGeometry.h"
#include "tools/density/Resampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia::tools::density {

namespace {

constexpr double kSameRailPoint = 1e-5;
constexpr double kSameFraction = 1e-5;
constexpr std::int32_t kLoopSearch = 12;
constexpr std::int32_t kFewestPointsForLoops = 12;
/// Rail segments on each side of a vertex where a new stitch may meet the rail.
constexpr std::int32_t kSnapReach = 4;
constexpr std::size_t kSmoothedRecords = 6;

bool Near(PlanePoint a, PlanePoint b)
{
    return std::fabs(a.x - b.x) < kSameRailPoint && std::fabs(a.y - b.y) < kSameRailPoint;
}

/// Empties the rail and fills it again from the points, one add at a time.
void Refill(CDblPntArray& rail, const std::vector<PlanePoint>& points)
{
    rail.Reset(std::int32_t(points.size()));
    for (const PlanePoint& p : points)
        rail.Add(p);
}

/// The first rail point near a given point (`Near`), found without a walk over a long rail: the points are
/// sorted by the unit cell they lie in, and only the cells that a near point can lie in are looked at.
class RailLookup {
public:
    RailLookup() = default;
    explicit RailLookup(const CDblPntArray& rail) : m_rail(&rail)
    {
        if (rail.GetCount() < kShortestSorted)
            return;
        m_entries.reserve(std::size_t(rail.GetCount()));
        for (std::int32_t k = 0; k < rail.GetCount(); ++k)
            if (std::isfinite(rail[k].x) && std::isfinite(rail[k].y)) // nothing is near a point at infinity
                m_entries.push_back({Cell(rail[k].x), Cell(rail[k].y), k});
        std::sort(m_entries.begin(), m_entries.end());
        m_sorted = true;
    }

    /// The index of the first rail point near p, or -1, by a walk along the rail.
    static std::int32_t ScanForNear(const CDblPntArray& rail, PlanePoint p)
    {
        for (std::int32_t k = 0; k < rail.GetCount(); ++k)
            if (Near(rail[k], p))
                return k;
        return -1;
    }

    /// The index of the first rail point near p, or -1.
    std::int32_t FirstNear(PlanePoint p) const
    {
        if (!m_sorted)
            return ScanForNear(*m_rail, p);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return -1;
        std::int32_t first = -1;
        for (std::int64_t cx = Cell(p.x - kCellMargin); cx <= Cell(p.x + kCellMargin); ++cx)
            for (std::int64_t cy = Cell(p.y - kCellMargin); cy <= Cell(p.y + kCellMargin); ++cy) {
                const std::int32_t k = FirstNearInCell(cx, cy, p);
                if (k >= 0 && (first < 0 || k < first))
                    first = k;
            }
        return first;
    }

private:
    /// Rails shorter than this are searched point by point.
    static constexpr std::int32_t kShortestSorted = 32;
    /// Wider than `kSameRailPoint`, so that rounding in the query cannot miss a cell that holds a near point.
    static constexpr double kCellMargin = 2.0 * kSameRailPoint;
    static constexpr double kLargestCell = 4.0e18;

    struct Entry {
        std::int64_t cx;
        std::int64_t cy;
        std::int32_t index;
        auto operator<=>(const Entry&) const = default;
    };

    /// Cells centred on whole numbers, where stitch positions mostly lie, so that a query mostly looks at one.
    static std::int64_t Cell(double v)
    {
        return std::int64_t(std::clamp(std::floor(v + 0.5), -kLargestCell, kLargestCell));
    }

    /// The first index in the cell, the entries of one cell being in rail order.
    std::int32_t FirstNearInCell(std::int64_t cx, std::int64_t cy, PlanePoint p) const
    {
        for (auto it = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{cx, cy, -1});
             it != m_entries.end() && it->cx == cx && it->cy == cy; ++it)
            if (Near((*m_rail)[it->index], p))
                return it->index;
        return -1;
    }

    const CDblPntArray* m_rail = nullptr;
    std::vector<Entry> m_entries;
    bool m_sorted = false;
};

/// Where the line from lineStart to candidate meets the rail near the rail point `found` (-1 for none), as
/// `SnapToRail` places it.
PlanePoint SnapNear(
    const CDblPntArray& rail, std::int32_t found, PlanePoint lineStart, PlanePoint candidate, bool wide);

/// The two rails of a run: offsets 0 … length alternately to the even and the odd rail, loops cut out.
struct Rails {
    CDblPntArray even;
    CDblPntArray odd;
    RailLookup evenPoints;
    RailLookup oddPoints;

    explicit Rails(const Run& run)
    {
        // Room for every point at once: a long rail grown 50 points at a time would be copied over and over.
        even.Reset(run.length / 2 + 1);
        odd.Reset((run.length + 1) / 2);
        for (std::int32_t k = 0; k <= run.length; ++k)
            (k % 2 == 0 ? even : odd).Add(run.Pos(k));
        RemoveRailLoops(even);
        RemoveRailLoops(odd);
        evenPoints = RailLookup(even);
        oddPoints = RailLookup(odd);
    }

    const RailLookup& PointsOf(const CDblPntArray& rail) const { return &rail == &even ? evenPoints : oddPoints; }
    bool Contains(const CDblPntArray& rail, PlanePoint p) const { return PointsOf(rail).FirstNear(p) >= 0; }
    PlanePoint Snap(
        const CDblPntArray& rail, PlanePoint vertex, PlanePoint lineStart, PlanePoint candidate, bool wide) const
    {
        return SnapNear(rail, PointsOf(rail).FirstNear(vertex), lineStart, candidate, wide);
    }
};

PlanePoint RoundedPoint(PlanePoint p)
{
    return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)};
}

/// Moves the third- and fourth-last records written to the middle of their neighbours on the same rail.
void SmoothEnd(StitchOutput& out)
{
    if (out.Count() <= kSmoothedRecords)
        return;
    const auto q = out.Records().last(kSmoothedRecords);
    q[2].x = (q[0].x + q[4].x) / 2.0f;
    q[2].y = (q[0].y + q[4].y) / 2.0f;
    q[3].x = (q[1].x + q[5].x) / 2.0f;
    q[3].y = (q[1].y + q[5].y) / 2.0f;
}

/// The running fraction after one pair of new stitches; `advance` says whether the next pair moves on.
void StepFraction(double r, double u, double& t, bool& advance)
{
    if (std::fabs(r - u) < kSameFraction) {
        t = 1.0;
        advance = false;
    } else if (r > u) {
        advance = true;
        t = r - u;
    } else {
        advance = false;
        t = r + 1.0 - u;
    }
}

} // namespace

std::int32_t NearestAhead(const CDblPntArray& rail, std::int32_t i)
{
    double nearest = Distance(rail[i], rail[i + 1]);
    std::int32_t best = i;
    for (std::int32_t j = i + 2; j < i + kLoopSearch && j < rail.GetCount(); ++j) {
        const double d = Distance(rail[i], rail[j]);
        if (d < nearest) {
            nearest = d;
            best = j;
        }
    }
    return best;
}

void RemoveRailLoops(CDblPntArray& rail)
{
    const std::int32_t count = rail.GetCount();
    if (count < kFewestPointsForLoops)
        return;
    std::vector<PlanePoint> kept{rail[0]};
    for (std::int32_t i = 0; i < count;) {
        if (i == count - 1) {
            kept.push_back(rail[i]);
            ++i;
            continue;
        }
        std::int32_t k = NearestAhead(rail, i);
        if (k == i)
            k = i + 1;
        i = k;
        kept.push_back(rail[k]);
    }
    Refill(rail, kept);
}

bool RailContains(const CDblPntArray& rail, PlanePoint p)
{
    return RailLookup::ScanForNear(rail, p) >= 0;
}

PlanePoint SnapToRail(
    const CDblPntArray& rail, PlanePoint vertex, PlanePoint lineStart, PlanePoint candidate, bool wide)
{
    return SnapNear(rail, RailLookup::ScanForNear(rail, vertex), lineStart, candidate, wide);
}

namespace {

PlanePoint SnapNear(const CDblPntArray& rail, std::int32_t found, PlanePoint lineStart, PlanePoint candidate, bool wide)
{
    const Segment line{lineStart, candidate};
    if (found >= 0) {
        for (std::int32_t k = std::max(0, found - kSnapReach + 1); k < rail.GetCount() - 1 && k < found + kSnapReach;
             ++k) {
            PlanePoint x;
            if (IntersectLines({rail[k], rail[k + 1]}, line, x) && PointInBox(rail[k], x, rail[k + 1]))
                return x;
        }
        return candidate;
    }
    if (!wide)
        return candidate;
    PlanePoint result = candidate;
    double nearest = -1.0;
    for (std::int32_t k = 0; k < rail.GetCount() - 1; ++k) {
        PlanePoint x;
        if (!IntersectLines({rail[k], rail[k + 1]}, line, x) || !PointInBox(rail[k], x, rail[k + 1]))
            continue;
        const double d = Distance(x, candidate);
        if (nearest < 0.0 || d < nearest) {
            nearest = d;
            result = x;
        }
    }
    return result;
}

} // namespace

double LocalSpacing(const CDblPntArray& rail, std::int32_t i)
{
    const std::int32_t count = rail.GetCount();
    if (count < 7)
        return 0.0;
    const std::int32_t lo = std::max(i - 3, 0), hi = std::min(i + 3, count);
    if (hi - lo < 2)
        return 1000.0;
    double sum = 0.0;
    for (std::int32_t k = lo + 1; k <= hi - 1; ++k)
        sum += Distance(rail[k - 1], rail[k]);
    return sum / (hi - lo);
}

void ThinRail(CDblPntArray& rail)
{
    const std::int32_t n = rail.GetCount();
    if (n < 7)
        return;
    std::vector<double> lengths(std::size_t(n - 1));
    double mean = 0.0;
    for (std::int32_t j = 0; j + 1 < n; ++j) {
        lengths[std::size_t(j)] = Distance(rail[j], rail[j + 1]);
        mean += lengths[std::size_t(j)];
    }
    mean /= n - 1;
    const auto differences = [](const std::vector<double>& values) {
        std::vector<double> d;
        for (std::size_t j = 0; j + 1 < values.size(); ++j)
            d.push_back(std::fabs(values[j + 1] - values[j]));
        return d;
    };
    const std::vector<double> d1 = differences(lengths), d2 = differences(d1), d3 = differences(d2);
    std::vector<bool> marked(std::size_t(n), false);
    for (std::int32_t j = 0; j <= n - 4; ++j) {
        if (d2[std::size_t(j)] <= mean / 4.0)
            continue;
        marked[std::size_t(j)] = true;
        if (j < n - 4 && d3[std::size_t(j)] > mean)
            marked[std::size_t(j) + 1] = true;
    }
    std::vector<PlanePoint> kept{rail[0]};
    PlanePoint last = rail[0];
    int misses = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        if (i == n - 1) {
            kept.push_back(rail[i]);
            break;
        }
        const double d = Distance(last, rail[i]);
        const double s = LocalSpacing(rail, i);
        if (d < mean || d < s + s / 15.0) {
            kept.push_back(rail[i]);
            last = rail[i];
            misses = 0;
            continue;
        }
        if (marked[std::size_t(i)] && NearestAhead(rail, i) != i && ++misses > 5)
            break;
    }
    Refill(rail, kept);
}

void ResampleSatinDenser(std::int32_t w, const Run& run, StitchOutput& out)
{
    const Rails rails(run);
    const std::int32_t n = run.length;
    out.AppendRecord(run.Record(0));
    out.AppendRecord(run.Record(1));
    PlanePoint last = run.Pos(1);
    const double r = w / 100.0;
    double t = r;
    bool advance = false;
    std::int32_t m = 1;
    int ending = 0;
    const auto place = [&](const CDblPntArray& rail, std::int32_t from) {
        const PlanePoint p = Lerp(run.Pos(from), run.Pos(from + 2), t);
        last = rails.Snap(rail, run.Pos(from + 2), last, p, false);
        out.AppendRoundedStitch(last);
    };
    for (;;) {
        const double u = 1.0 - t;
        if (advance)
            m += 2;
        if (m == n - 1)
            ending = 1;
        if (m >= n) {
            ending = 2;
            break;
        }
        place(rails.even, m - 1);
        if (ending != 0)
            break;
        place(rails.odd, m);
        StepFraction(r, u, t, advance);
    }
    out.AppendRecord(run.Record(ending == 1 ? m : n - 1));
    SmoothEnd(out);
}

void ResampleSatinSparser(std::int32_t w, const Run& run, StitchOutput& out)
{
    const Rails rails(run);
    const std::int32_t n = run.length;
    out.AppendRecord(run.Record(0));
    out.AppendRecord(run.Record(1));
    PlanePoint last = run.Pos(1);
    const double r = std::abs(w) / 100.0;
    double t = r;
    int advance = 1;
    int ending = 0;
    bool wide = false;
    std::int32_t m = 2;
    while (ending == 0) {
        const double u = 1.0 - t;
        for (int j = 0; j < 2 * advance; ++j) {
            ++m;
            const bool evenStep = j % 2 == 0;
            if (advance == 2 && !wide)
                wide = rails.Contains(evenStep ? rails.odd : rails.even, run.Pos(m));
            else if (advance == 1)
                wide = rails.Contains(evenStep ? rails.even : rails.odd, run.Pos(m));
        }
        if (m == n - 2) {
            ending = 2;
            break;
        }
        if (m == n - 1) {
            ending = 1;
            break;
        }
        if (m >= n)
            break;
        if (std::fabs(t - 1.0) > kSameFraction) {
            last = rails.Snap(rails.even, run.Pos(m), last, Lerp(run.Pos(m - 2), run.Pos(m), t), wide);
            out.AppendRoundedStitch(last);
            last = rails.Snap(rails.odd, run.Pos(m + 1), last, Lerp(run.Pos(m - 1), run.Pos(m + 1), t), wide);
            out.AppendRoundedStitch(last);
        } else {
            FlatStitch r1 = run.Record(m), r2 = run.Record(m + 1);
            if (wide) {
                const PlanePoint p1
                    = RoundedPoint(rails.Snap(rails.even, run.Pos(m), last, {double(r1.x), double(r1.y)}, wide));
                r1.x = float(p1.x);
                r1.y = float(p1.y);
                const PlanePoint p2
                    = RoundedPoint(rails.Snap(rails.odd, run.Pos(m + 1), p1, {double(r2.x), double(r2.y)}, wide));
                r2.x = float(p2.x);
                r2.y = float(p2.y);
            }
            out.AppendRecord(r1);
            out.AppendRecord(r2);
            last = {double(r2.x), double(r2.y)};
        }
        if (std::fabs(r - u) < kSameFraction) {
            t = 1.0;
            advance = 1;
        } else if (r > u) {
            advance = 2;
            if (m >= n - 4) {
                ending = 3;
                m += 2;
                break;
            }
            t = r - u;
        } else {
            t = r + 1.0 - u;
            advance = 1;
        }
    }
    if (ending > 0)
        for (std::int32_t k = m; k < n; ++k)
            out.AppendRecord(run.Record(k));
    SmoothEnd(out);
}

} // namespace corvantia::tools::density
