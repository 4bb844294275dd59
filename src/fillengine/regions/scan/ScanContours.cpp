/*
 * Turns scan regions, each bounded by a left and a right chain of points, into contours grouped in
 * shapes. GetRegionOutlines starts at a region without predecessors, and Trace walks up left sides
 * and down right sides through the neighbour lists; right sides still open after that give further
 * contours of the same shape. Flags on the regions tell which sides are written and flags on the
 * points which have been moved, and neither are cleared here. With an offset set, points shift
 * sideways, held back inward by the width read from row tables of the opposite side.
 */
#include "fillengine/regions/scan/ScanOutlines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr double kUnset = std::numeric_limits<double>::max();
/// An inward offset leaves at least this much of a region's width between its two sides.
constexpr double kKeptWidth = 2.0;

// Samples the chain's x at each whole y between its ends, taking y to rise along the chain. A
// chain from (0, 0.5) to (10, 3) gets base 1 and the rows 2, 6 and 10.
void BuildRowTable(const std::vector<CScanPoint*>& chain, CScanRowTable& table)
{
    if (chain.empty())
        return;
    std::vector<double>& rows = table.Rows;
    const int base = table.Base = static_cast<int>(std::ceil(chain.front()->y));
    const int last = static_cast<int>(std::floor(chain.back()->y));
    const int count = std::max(last - base + 1, 2);
    rows.assign(static_cast<std::size_t>(count), kUnset);
    // Both end rows start from the first point's x, so a chain that crosses no whole y still has a
    // usable value. Segments that reach these rows overwrite it.
    rows.front() = chain.front()->x;
    rows.back() = chain.front()->x;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const CScanPoint& a = *chain[i - 1];
        const CScanPoint& b = *chain[i];
        // A level segment has no single x for its y, and the interpolation below would divide by
        // zero.
        if (a.y == b.y)
            continue;
        const int from = std::max(0, static_cast<int>(std::ceil(a.y - base)));
        const int to = std::min(count - 1, static_cast<int>(std::floor(b.y - base)));
        for (int r = from; r <= to; ++r)
            rows[static_cast<std::size_t>(r)] = a.x + ((base + r) - a.y) / (b.y - a.y) * (b.x - a.x);
    }
    // A row that no segment reached repeats the row before it; the first row is set above, so no
    // unset mark is left.
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (rows[r] == kUnset)
            rows[r] = rows[r - 1];
}

// Interpolates between the two rows around y: with base 1 and rows 2, 6, 10, a y of 2.5 falls
// halfway between 6 and 10 and gives 8. A y outside the rows takes the nearest end row, and an
// empty table gives x 0.
CPoint2D LookUp(const CScanRowTable& table, double y)
{
    const std::vector<double>& rows = table.Rows;
    const int base = table.Base;
    if (rows.empty())
        return {0.0, y};
    const int count = static_cast<int>(rows.size());
    const double t = y - base;
    const int lo = std::clamp(static_cast<int>(std::floor(t)), 0, count - 1);
    const int hi = std::min(static_cast<int>(std::ceil(t)), count - 1);
    if (hi == lo + 1) {
        const double w = std::clamp(t - lo, 0.0, 1.0);
        const double a = rows[static_cast<std::size_t>(lo)];
        const double b = rows[static_cast<std::size_t>(hi)];
        return {a + w * (b - a), y};
    }
    return {rows[static_cast<std::size_t>(lo)], y};
}

// A point at the position of the last one is not added; its kind, link and value, where set,
// replace those of the point already there. That point is changed in place, so whatever else holds
// it sees the new values.
void AppendContourPoint(ScanContour& contour, CScanPoint* point)
{
    if (!contour.empty()) {
        CScanPoint& last = *contour.back();
        if (last.x == point->x && last.y == point->y) {
            if (point->kind != 0)
                last.kind = point->kind;
            if (point->userValue != kNoLink)
                last.userValue = point->userValue;
            if (point->value != 0)
                last.value = point->value;
            return;
        }
    }
    contour.push_back(point);
}

template <class List> int IndexOf(const List& list, const CScanRegion* region)
{
    const auto it = std::find(list.begin(), list.end(), region);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

// The table is built on first request and then kept, so it goes on describing the chain as it
// stood at that moment, even after its points have moved.
CScanRowTable& CScanRegion::RowTable(bool left)
{
    if (!RowTables)
        RowTables = std::make_unique<CScanRowTable[]>(2);
    CScanRowTable& table = RowTables[left ? 0 : 1];
    if (table.Rows.empty())
        BuildRowTable(left ? Left : Right, table);
    return table;
}

std::vector<CScanPoint*>& CScanRegion::FullChain(bool left)
{
    if (!Full)
        Full = std::make_unique<CScanFullChains>();
    return left ? Full->Left : Full->Right;
}

CPoint2D CScanRegion::LeftXAt(double y)
{
    return LookUp(RowTable(true), y);
}

CPoint2D CScanRegion::RightXAt(double y)
{
    return LookUp(RowTable(false), y);
}

// Moves the point by the contour offset, then appends it. A negative offset goes inward: left
// points move to larger x, right points to smaller x. With offset -3 and a width of 7, 2 * 3 + 2
// exceeds 7, so the shift drops to 2.5 and the two sides stay 2 apart. An outward shift has no
// limit.
void CScanOutlines::AppendChainPoint(ScanContour& contour, CScanRegion& region, CScanPoint* point, bool leftChain)
{
    if (m_contourOffset != 0.0) {
        double shift = -m_contourOffset; // positive moves the point inward
        if (shift > 0.0) {
            const double opposite = leftChain ? region.RightXAt(point->y).x : region.LeftXAt(point->y).x;
            const double width = std::abs(opposite - point->x);
            if (2.0 * shift + kKeptWidth > width)
                shift = std::max(0.0, width / 2.0 - kKeptWidth / 2.0);
        }
        // The mark keeps a point met a second time, through another chain or another walk, from
        // being shifted twice.
        if (shift != 0.0 && point->offsetDone != CScanPoint::kOffsetDone) {
            point->offsetDone = CScanPoint::kOffsetDone;
            point->x += leftChain ? shift : -shift;
        }
    }
    AppendContourPoint(contour, point);
}

void CScanOutlines::Trace(CScanRegion* region, bool up, ScanContour& contour)
{
    // Up a left side, then on to the region above or across to the right side of the neighbour; down a right
    // side likewise; the walk ends where it meets a chain it has already written.
    while (region) {
        if (up) {
            if (region->Traced & CScanRegion::kLeftTraced)
                return;
            region->Traced |= CScanRegion::kLeftTraced;
            for (CScanPoint* p : region->Left)
                AppendChainPoint(contour, *region, p, true);
            // Nothing lies above, so the walk turns and comes down the right side of the same
            // region.
            if (region->Successors.empty()) {
                up = false;
                continue;
            }
            CScanRegion* above = region->Successors.front();
            const int at = IndexOf(above->Predecessors, region);
            // The neighbour lists are read as running from left to right. The first predecessor's
            // left side goes on into the region above; from the second, the walk crosses to the
            // first one's right side and heads down. A region missing from the list ends the walk.
            if (at == 0)
                region = above;
            else {
                region = at > 0 ? above->Predecessors[static_cast<std::size_t>(at - 1)] : nullptr;
                up = false;
            }
        } else {
            if (region->Traced & CScanRegion::kRightTraced)
                return;
            region->Traced |= CScanRegion::kRightTraced;
            // Right chains run upward like left ones, so they are written backwards to keep the
            // contour's direction.
            for (auto it = region->Right.rbegin(); it != region->Right.rend(); ++it)
                AppendChainPoint(contour, *region, *it, false);
            if (region->Predecessors.empty()) {
                up = true;
                continue;
            }
            CScanRegion* below = region->Predecessors.back();
            const int at = IndexOf(below->Successors, region);
            // The mirror case: the last successor's right side goes on into the region below,
            // while an earlier one hands over to the left side of the next successor.
            if (at == static_cast<int>(below->Successors.size()) - 1)
                region = below;
            else {
                region = at >= 0 ? below->Successors[static_cast<std::size_t>(at + 1)] : nullptr;
                up = true;
            }
        }
    }
}

namespace {

/// A region that a cut line leaves outside the fill: both its sides run along the same line.
bool HasNoWidth(const CScanRegion& region)
{
    // Repeated positions are dropped first, so that chains differing only in doubled points still
    // compare equal.
    auto positions = [](const std::vector<CScanPoint*>& chain) {
        std::vector<CPoint2D> result;
        for (const CScanPoint* p : chain)
            if (result.empty() || result.back() != *p)
                result.push_back(*p);
        return result;
    };
    return positions(region.Left) == positions(region.Right);
}

} // namespace

void CScanOutlines::GetRegionOutlines(std::vector<ScanShape>& shapes, double offset)
{
    m_contourOffset = offset;
    if (offset != 0.0) {
        // Widths are measured before any point moves, so that both sides of a region move alike.
        for (const auto& region : m_regions) {
            // The result is not needed; the call is made to build the row table while the points
            // are still in place.
            if (!region->Left.empty())
                region->LeftXAt(region->Left.front()->y);
            if (!region->Right.empty())
                region->RightXAt(region->Right.front()->y);
        }
    }
    for (const auto& owned : m_regions) {
        CScanRegion* start = owned.get();
        if (!start->Predecessors.empty() || start->Traced != 0)
            continue;
        // A region with no neighbours above or below is judged alone, and skipped if its left
        // chain is a single point or one level segment, or if both sides coincide.
        if (start->Successors.empty()) {
            const auto& left = start->Left;
            if (left.size() < 2 || (left.size() == 2 && left[0]->y == left[1]->y) || HasNoWidth(*start))
                continue;
        }
        ScanShape& shape = shapes.emplace_back();
        Trace(start, true, shape.emplace_back());
        for (const auto& other : m_regions) {
            // A left side written without its right one means that the right side belongs to
            // another contour of this shape, which is walked from there downward. One with fewer
            // than three points is dropped, though its sides stay marked as written.
            if ((other->Traced & CScanRegion::kLeftTraced) && !(other->Traced & CScanRegion::kRightTraced)) {
                ScanContour hole;
                Trace(other.get(), false, hole);
                if (hole.size() >= 3)
                    shape.push_back(std::move(hole));
            }
        }
        for (auto& contour : shape) {
            // Repeats are merged only against the last point while appending, so a walk that ends
            // where it began still holds its start twice. One point is always kept.
            while (contour.size() > 1 && contour.back()->x == contour.front()->x
                && contour.back()->y == contour.front()->y)
                contour.pop_back();
        }
        std::erase_if(shape, [](const ScanContour& c) { return c.size() < 2; });
    }
    m_contourOffset = 0.0;
}

} // namespace corvantia
