/*
 * Works out where an island's outlines lie and whether a point is inside them, for single islands
 * and for ones repeated over a slanted tile grid. The bounds pass derives a box per outline and
 * sorts the edges into horizontal bands, so that a query looks only at the band of its height. A
 * filled band table marks the boxes as current; code that changes points must clear it and compute
 * the bounds again. The inside test counts edge crossings on a ray towards growing x, after
 * narrowing the tile copies to those whose box can hold the point.
 */
#include "fillengine/regions/islands/IslandOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvantia {

namespace {

/// Outline boxes are grown by this much on every side.
constexpr int kOutlineRectMargin = 2;
/// Tile ranges wider than this are not searched; only the untranslated copy is.
constexpr int kWidestTileRange = 100;
/// How far beyond the boxes of its outlines a copy is still looked at for a point: more than the half unit by
/// which rounding the point to whole units may carry it into a box.
constexpr double kCopyBoxSlack = 1.0;
/// Tile steps whose angle has a smaller sine are taken to run the same way.
constexpr double kSkewestTileSine = 1e-6;

int Round(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

bool Contains(const CIslandOutline::Rect& r, int x, int y)
{
    return !r.IsEmpty() && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

/// The index range of steps that can carry [lo-corners .. hi-corners] onto the line values.
int StepRange(double lineLow, double lineHigh, double cornerLow, double cornerHigh, double step, int& first, int& last)
{
    first = last = 0;
    if (step == 0.0)
        return 0;
    // Solves line = corner + k * step for the two extreme pairs, with one step more on either
    // side. For a line from 0 to 100, a box from 0 to 10 and a step of 20 the range is -2 to 6.
    const double m = lineHigh - cornerLow;
    const double n = lineLow - cornerHigh;
    last = static_cast<int>(std::ceil(m / step)) + 1;
    first = static_cast<int>(std::floor(n / step)) - 1;
    // A negative step swaps the two limits, so they are worked out again the other way round; with
    // -20 in the same example the range is -6 to 2.
    if (first >= last - 1) {
        last = static_cast<int>(std::ceil(n / step)) + 1;
        first = static_cast<int>(std::floor(m / step)) - 1;
    }
    if (std::abs(last - first) > kWidestTileRange) {
        first = last = 0;
        return 0;
    }
    return 1;
}

/// Narrows [first, last] to the steps k for which value - k * step lies in [low, high]; a zero step keeps the
/// range when the value lies there and empties it otherwise.
void NarrowSteps(double value, double step, double low, double high, double& first, double& last)
{
    if (step == 0.0) {
        if (value < low || value > high)
            last = -std::numeric_limits<double>::infinity();
        return;
    }
    const double a = (value - high) / step;
    const double b = (value - low) / step;
    // The sign of the step decides which of a and b is the lower limit. Value 50, step 20 and the
    // interval 0 to 10 leave the steps from 2 to 2.5.
    first = std::max(first, std::min(a, b));
    last = std::min(last, std::max(a, b));
}

} // namespace

CIslandOutline::CIslandOutline(int splitType) : type(splitType)
{
}

CIslandOutline::~CIslandOutline() = default;

CIslandOutline* CIslandOutline::AddChild(int splitType)
{
    children.push_back(std::make_unique<CIslandOutline>(splitType));
    children.back()->parent = this;
    return children.back().get();
}

void CIslandOutline::CloseOutline()
{
    constexpr std::size_t kFewestClosedPoints = 3;
    CSGCurve& outline = outlines.emplace_back();
    outline.SetPoints(pendingPoints);
    outlineRects.resize(outlines.size());
    // The box is a placeholder until ComputeBounds runs. That skips an island whose bands are
    // already built, so outlines are to be closed before then.
    outlineRects.back() = Rect{0, 0, 0, 0};
    // Only the first outline can set the mark, and its starting point must be repeated exactly at
    // the end. The mark makes the island clip its children when a line is crossed.
    if (outlines.size() == 1 && pendingPoints.size() >= kFewestClosedPoints
        && pendingPoints.back() == pendingPoints.front())
        firstOutlineClosed = 1;
}

void CIslandOutline::Rect::Unite(const Rect& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void CIslandOutline::PrepareIslands()
{
    outlineRects.resize(outlines.size());
    // This already covers the whole subtree, so the calls on the children below find the bands of
    // islands with outlines in place and keep them.
    ComputeBounds();
    for (const auto& child : children)
        child->PrepareIslands();
}

void CIslandOutline::ComputeBounds()
{
    // An empty table means the boxes are out of date. It gets one entry per outline even if the
    // bounds are empty; an island without outlines is simply done again.
    if (edgeBins.empty()) {
        outlineRects.resize(outlines.size());
        bounds = Rect{};
        for (std::size_t k = 0; k < outlines.size(); ++k) {
            const std::vector<CPoint2D>& points = outlines[k].points;
            Rect r;
            if (!points.empty()) {
                double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
                for (const CPoint2D& p : points) {
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y);
                    maxY = std::max(maxY, p.y);
                }
                // The casts cut towards zero and can pull a side inwards by almost one unit, which
                // the margin makes up for: -3.7 to 3.7 gives -5 to 5.
                r = {static_cast<int>(minX) - kOutlineRectMargin, static_cast<int>(minY) - kOutlineRectMargin,
                    static_cast<int>(maxX) + kOutlineRectMargin, static_cast<int>(maxY) + kOutlineRectMargin};
            }
            outlineRects[k] = r;
            bounds.Unite(r);
        }
        BuildEdgeBins();
    }
    for (const auto& child : children)
        child->ComputeBounds();
}

int CIslandOutline::BandOf(double y) const
{
    // Rounding down keeps heights above the top negative, so callers can reject them. With a top
    // of -5 and bands of 10, y -6 gives -1, where a cut towards zero would give 0.
    return static_cast<int>(std::floor((y - bounds.top) / binSize));
}

void CIslandOutline::BuildEdgeBins()
{
    edgeBins.assign(outlines.size(), {});
    if (bounds.IsEmpty())
        return;
    // The extra band takes in the remainder: a height of 14 with bands of 10 gives 2.
    const std::size_t rows = static_cast<std::size_t>((bounds.bottom - bounds.top) / static_cast<int>(binSize) + 1);
    for (std::size_t k = 0; k < outlines.size(); ++k) {
        std::vector<std::vector<EdgeBinsIsland>>& bands = edgeBins[k];
        bands.assign(rows, {});
        const std::vector<CPoint2D>& points = outlines[k].points;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const CPoint2D& a = points[i - 1];
            const CPoint2D& b = points[i];
            const int from = std::max(BandOf(std::min(a.y, b.y)), 0);
            const int to = std::min(BandOf(std::max(a.y, b.y)), static_cast<int>(rows) - 1);
            // An edge goes into each band it reaches, so a query needs a single band. The entries
            // point into the outline's points and hold only while that vector keeps its storage.
            for (int row = from; row <= to; ++row)
                bands[static_cast<std::size_t>(row)].push_back({&a, &b});
        }
    }
}

CIslandOutline::Rect CIslandOutline::GetBoundingRect()
{
    ComputeBounds();
    Rect united;
    // The topmost root takes its extent from its untiled children, as a tiled child's box
    // describes one copy only. Any other island counts its own outlines and not its children.
    if (type == kRootType && !parent) {
        for (const auto& child : children)
            if (!child->tiled)
                united.Unite(child->GetBoundingRect());
        return united;
    }
    for (const Rect& r : outlineRects)
        united.Unite(r);
    return united;
}

void CIslandOutline::Offset(double dx, double dy)
{
    for (CSGCurve& outline : outlines)
        for (CPoint2D& p : outline.points) {
            p.x += dx;
            p.y += dy;
        }
    for (const auto& child : children)
        child->Offset(dx, dy);
    // ComputeBounds keeps the old boxes while the table is filled, so it is cleared first. The
    // children have done the same in their own calls.
    edgeBins.clear();
    ComputeBounds();
}

int CIslandOutline::CrossScanEdge(
    const CPoint2D& a, const CPoint2D& b, double x, double y, const CPoint2D& offset, double& crossing)
{
    x -= offset.x;
    y -= offset.y;
    if (a.y == b.y || (a.x <= x && b.x <= x) || y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
        return 0;
    const double at = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
    if (at < x)
        return 0;
    crossing = at + offset.x;
    // An end exactly on the scan height counts only if the other end has the smaller y. At height
    // 10, edges from 0 to 10 and 10 to 20 give one crossing, while 0 to 10 and back to 0 give 1
    // and -1, which leaves the parity even. The crossing is also filled in when 0 is returned, so
    // it means something only with a nonzero result.
    if (a.y < y)
        return 1;
    if (b.y < y)
        return -1;
    return 0;
}

CPoint2D CIslandOutline::TileOffset(int row, int column) const
{
    return tileStepB * static_cast<double>(row) + tileStepA * static_cast<double>(column);
}

int CIslandOutline::GetTileRowRange(double xStart, double xEnd, double y, int& first, int& last) const
{
    first = last = 0;
    if (!tiled)
        return 0;
    // Turning everything until tileStepA is level means that columns no longer change y, so the
    // row range follows from the y values alone.
    const double angle = tileStepA == CPoint2D() ? 0.0 : -std::atan2(tileStepA.y, tileStepA.x);
    const CPoint2D c1 = CPoint2D(bounds.left, bounds.top).Rotate(angle);
    const CPoint2D c2 = CPoint2D(bounds.right, bounds.bottom).Rotate(angle);
    const CPoint2D l1 = CPoint2D(xStart, y).Rotate(angle);
    const CPoint2D l2 = CPoint2D(xEnd, y).Rotate(angle);
    return StepRange(std::min(l1.y, l2.y), std::max(l1.y, l2.y), std::min(c1.y, c2.y), std::max(c1.y, c2.y),
        tileStepB.Rotate(angle).y, first, last);
}

int CIslandOutline::GetTileColumnRange(int row, double xStart, double xEnd, double y, int& first, int& last) const
{
    first = last = 0;
    if (!tiled)
        return 0;
    const double angle = tileStepA == CPoint2D() ? 0.0 : -std::atan2(tileStepA.y, tileStepA.x);
    // Each row starts shifted by its share of tileStepB, so the column range depends on the row.
    const double shift = (tileStepB * static_cast<double>(row)).Rotate(angle).x;
    const CPoint2D c1 = CPoint2D(bounds.left, bounds.top).Rotate(angle);
    const CPoint2D c2 = CPoint2D(bounds.right, bounds.bottom).Rotate(angle);
    const CPoint2D l1 = CPoint2D(xStart, y).Rotate(angle);
    const CPoint2D l2 = CPoint2D(xEnd, y).Rotate(angle);
    return StepRange(std::min(l1.x, l2.x), std::max(l1.x, l2.x), std::min(c1.x, c2.x) + shift,
        std::max(c1.x, c2.x) + shift, tileStepA.Rotate(angle).x, first, last);
}

CPoint2D CIslandOutline::PointOnLine(double t) const
{
    const std::size_t n = linePolyline.size();
    if (n == 0)
        return {t, 0.0};
    if (n == 1)
        return linePolyline.front();
    // Undoes the mapping of CrossPolyline, where segments share the range equally. With four
    // points over 0 to 90, t 45 gives h 0.5, the second segment and local 0.5. Positions outside
    // the range extend an end segment: 105 gives local 1.5 on the last one.
    const double span = lineEnd - lineStart;
    const double h = span != 0.0 ? (t - lineStart) / span : 0.0;
    const std::size_t segments = n - 1;
    std::size_t k = segments - 1;
    if (h < 0.0) {
        k = 0;
    } else {
        for (std::size_t i = 0; i < segments; ++i)
            if (h >= static_cast<double>(i) / segments && h <= static_cast<double>(i + 1) / segments) {
                k = i;
                break;
            }
    }
    const double local = h * segments - static_cast<double>(k);
    return linePolyline[k] + (linePolyline[k + 1] - linePolyline[k]) * local;
}

bool CIslandOutline::RowsNear(const CPoint2D& p, int& first, int& last) const
{
    // The bounds unite the boxes of the outlines.
    if (bounds.IsEmpty())
        return false;
    // The row index i of the copy that carries a point c onto p solves i * B + j * A = p - c. Steps that run
    // (almost) the same way leave the rows as they are.
    const double det = tileStepB.x * tileStepA.y - tileStepB.y * tileStepA.x;
    // The limit scales with both step lengths, and a zero step ends here too; the caller's range
    // then stands as it came.
    if (std::abs(det) <= kSkewestTileSine * std::hypot(tileStepA.x, tileStepA.y) * std::hypot(tileStepB.x, tileStepB.y))
        return true;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (const double x : {bounds.left - kCopyBoxSlack, bounds.right + kCopyBoxSlack})
        for (const double y : {bounds.top - kCopyBoxSlack, bounds.bottom + kCopyBoxSlack}) {
            // The index is linear in the corner, so the four corners of the grown box give its
            // extremes.
            const CPoint2D d = p - CPoint2D(x, y);
            const double i = (d.x * tileStepA.y - d.y * tileStepA.x) / det;
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
    // One row more on either side stands for the rounding of the solution.
    const double from = std::max(static_cast<double>(first), std::floor(lowest) - 1.0);
    const double to = std::min(static_cast<double>(last), std::ceil(highest) + 1.0);
    if (from > to)
        return false;
    first = static_cast<int>(from);
    last = static_cast<int>(to);
    return true;
}

bool CIslandOutline::CopiesNear(int row, const CPoint2D& p, int& first, int& last) const
{
    // The bounds unite the boxes of the outlines.
    if (bounds.IsEmpty())
        return false;
    // Far enough out for any index a tile range can give, near enough to stay an int.
    constexpr double kFarthestColumn = 1e9;
    double from = -kFarthestColumn;
    double to = kFarthestColumn;
    const CPoint2D inRow = p - tileStepB * static_cast<double>(row);
    NarrowSteps(inRow.x, tileStepA.x, bounds.left - kCopyBoxSlack, bounds.right + kCopyBoxSlack, from, to);
    NarrowSteps(inRow.y, tileStepA.y, bounds.top - kCopyBoxSlack, bounds.bottom + kCopyBoxSlack, from, to);
    if (from > to)
        return false;
    // Rounding outwards may admit a column too many, which the box test in IsPointInside then
    // rejects.
    first = static_cast<int>(std::floor(from));
    last = static_cast<int>(std::ceil(to));
    return true;
}

int CIslandOutline::IsPointInside(double t, double c) const
{
    const CIslandOutline* island = this;
    // A root below another island answers for its parent. The topmost root is no area but the
    // line's range, in either direction and with both ends included; c plays no part there.
    while (island->type == kRootType) {
        if (!island->parent)
            return t >= std::min(island->rangeStart, island->rangeEnd)
                && t <= std::max(island->rangeStart, island->rangeEnd);
        island = island->parent;
    }
    CPoint2D p(t, c);
    // On a bent line t is only a position, so the real point is taken from the path. Tiled islands
    // are tested at (t, c) itself, in keeping with CollectCrossings.
    if (!island->tiled && island->linePolyline.size() >= 2)
        p = island->PointOnLine(t);
    const double rightEdge = island->parent ? island->parent->bounds.right : 0.0;
    const bool repeated = island->tiled && island->parent;
    int firstRow = 0, lastRow = 0;
    if (repeated) {
        island->GetTileRowRange(p.x, rightEdge, p.y, firstRow, lastRow);
        if (!island->RowsNear(p, firstRow, lastRow))
            return 0;
    }
    int count = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        int firstColumn = 0, lastColumn = 0;
        if (repeated) {
            // Only a copy whose box holds the point adds crossings; the copies that the ray meets are mostly far
            // more, most of all where the tiles run askew to it.
            int firstNear = 0, lastNear = 0;
            if (!island->CopiesNear(row, p, firstNear, lastNear))
                continue;
            island->GetTileColumnRange(row, p.x, rightEdge, p.y, firstColumn, lastColumn);
            // Where the two ranges do not overlap, the column loop does not run.
            firstColumn = std::max(firstColumn, firstNear);
            lastColumn = std::min(lastColumn, lastNear);
        }
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const CPoint2D o = island->TileOffset(row, column);
            const CPoint2D q = p - o;
            for (std::size_t k = 0; k < island->outlines.size() && k < island->outlineRects.size(); ++k) {
                if (!Contains(island->outlineRects[k], Round(q.x), Round(q.y)) || k >= island->edgeBins.size())
                    continue;
                const int band = island->BandOf(q.y);
                const auto& bands = island->edgeBins[k];
                if (band < 0 || band >= static_cast<int>(bands.size()))
                    continue;
                for (const EdgeBinsIsland& e : bands[static_cast<std::size_t>(band)]) {
                    double crossing = 0.0;
                    count += CrossScanEdge(*e.from, *e.to, p.x, p.y, o, crossing);
                }
            }
            // An odd count returns at once, so the count is even whenever a copy begins and its
            // parity speaks for that copy alone. The outlines of a copy are summed: a point in a
            // hole crosses both hole and outer ring, which makes the count even and the point
            // outside.
            if (std::abs(count) % 2 == 1)
                return 1;
        }
    }
    return 0;
}

} // namespace corvantia
