/*
 * Settles which island owns each stretch of one stitch line by laying a tree of islands over it,
 * parents first. All steps share one record list, kept in the line's direction. An empty list is
 * seeded with the two line ends; each island visited after that merges its crossings in and, if
 * its type owns stretches, takes over what it covers. Children follow their parent in order, so a
 * later island wins where it overlaps an earlier one. The line's range and path must be stored on
 * an island before it is visited, because the inside tests read them.
 */
#include "fillengine/regions/islands/IslandCrossings.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/islands/IslandOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace corvantia {

namespace {

/// Polyline segments this short carry no crossings.
constexpr double kShortestSegment = 0.01;

// Other types only leave unmatched crossing records in the list, which stay there unless an
// owner's takeover erases them.
bool OwnsStretches(const CIslandOutline& island)
{
    return island.type == CIslandOutline::kFillSplit || island.type == CIslandOutline::kSatinSplit;
}

bool Intersects(const CIslandOutline::Rect& a, const CIslandOutline::Rect& b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom
        && b.top <= a.bottom;
}

/// Whether the position lies in the island's parent and in every island above that, as far up as parents clip
/// their children: a parent owns no stretch outside its own parent, so neither may the island.
bool InsideClippingParents(const CIslandOutline& island, double t, double c)
{
    // The climb stops at the first parent whose first outline is not closed. CrossLine marks the
    // root as closed, so a climb that gets there also tests the line's own range.
    for (const CIslandOutline* child = &island; child->parent && child->parent->firstOutlineClosed == 1;
         child = child->parent)
        if (!child->parent->IsPointInside(t, c))
            return false;
    return true;
}

/// Whether a split island keeps a crossing: strictly inside the line, inside its parent and inside the splits
/// that clip the parent.
bool SplitKeeps(const CIslandOutline& island, double t, double lo, double hi, double c)
{
    // The ends themselves do not count: with lo 0 and hi 90, positions 0 and 90 are dropped and
    // 0.5 passes.
    if (!(t > lo && t < hi))
        return false;
    return !island.parent || (island.parent->IsPointInside(t, c) && InsideClippingParents(*island.parent, t, c));
}

std::vector<double> CrossPolyline(CIslandOutline& island, double t0, double t1, double c)
{
    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    const std::vector<CPoint2D>& line = island.linePolyline;
    const std::size_t n = line.size();
    std::vector<double> found;
    if (n < 2)
        return found;
    const bool owner = OwnsStretches(island);
    std::optional<double> startExtension;
    std::optional<double> endExtension;
    double behindStart = -std::numeric_limits<double>::max();
    double beyondEnd = std::numeric_limits<double>::max();
    for (std::size_t k = 1; k < n; ++k) {
        const CPoint2D& a = line[k - 1];
        const CPoint2D& b = line[k];
        const double length = a.Distance(b);
        // A skipped segment still uses up its share of the line, since s and e count segments, not
        // length. If the first or last segment is skipped, no extension is found on that side.
        if (length <= kShortestSegment)
            continue;
        // Each segment covers an equal part of the range whatever its length, and PointOnLine
        // relies on the same mapping. With four points, t0 0 and t1 90, the second segment has s
        // 1/3 and e 2/3, so a hit at its middle (p 0.5) becomes t 45.
        const double s = static_cast<double>(k - 1) / static_cast<double>(n - 1);
        const double e = static_cast<double>(k) / static_cast<double>(n - 1);
        const bool first = k == 1;
        const bool last = k == n - 1;
        const CIslandOutline::Rect box{static_cast<int>(std::floor(std::min(a.x, b.x))) - 1,
            static_cast<int>(std::floor(std::min(a.y, b.y))) - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 1,
            static_cast<int>(std::ceil(std::max(a.y, b.y))) + 1};
        for (std::size_t o = 0; o < island.outlines.size(); ++o) {
            const bool hit = o < island.outlineRects.size() && Intersects(island.outlineRects[o], box);
            // The end segments of an owning island are tried against every outline, because their
            // extension may meet one far from the segment's box.
            if (!hit && !(owner && (first || last)))
                continue;
            const std::vector<CPoint2D>& edges = island.outlines[o].points;
            for (std::size_t i = 1; i < edges.size(); ++i) {
                double p = 0.0;
                double q = 0.0;
                CPoint2D at;
                SegmentIntersection(
                    p, q, at, a.x, a.y, b.x, b.y, edges[i - 1].x, edges[i - 1].y, edges[i].x, edges[i].y);
                // p runs along the line's segment and q along the outline edge. The hit must lie
                // on the edge, but p may still fall outside the segment.
                if (p == std::numeric_limits<double>::max() || q < 0.0 || q > 1.0)
                    continue;
                if (p >= 0.0 && p <= 1.0) {
                    const double t = t0 + (s + p * (e - s)) * (t1 - t0);
                    if (island.type != CIslandOutline::kSplit || SplitKeeps(island, t, lo, hi, c))
                        found.push_back(t);
                } else if (owner && first && p < 0.0 && p > behindStart) {
                    // The line is carried on straight before its start, and the hit nearest to it
                    // is kept. With t0 0, t1 90, three segments and p -0.5 this gives -15.
                    // ClipToParent can still leave a copy of such a record on the parent's
                    // boundary before ClipLine drops everything outside the line.
                    behindStart = p;
                    startExtension = t0 - (t1 - t0) * (-p) * (e - s);
                } else if (owner && last && p > 1.0 && p < beyondEnd) {
                    // Past the end the nearest hit has the smallest p; with the same numbers, p
                    // 1.5 gives 105.
                    beyondEnd = p;
                    endExtension = t0 + (t1 - t0) * ((p - 1.0) * (e - s) + 1.0);
                }
            }
        }
    }
    if (startExtension)
        found.insert(found.begin(), *startExtension);
    if (endExtension)
        found.push_back(*endExtension);
    return found;
}

std::vector<double> CrossStraight(CIslandOutline& island, double t0, double t1, double c)
{
    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    std::vector<double> found;
    int firstRow = 0, lastRow = 0;
    // An untiled island gets the range 0 to 0 for rows and columns, so the loops run once with a
    // zero offset.
    island.GetTileRowRange(lo, hi, c, firstRow, lastRow);
    for (int row = firstRow; row <= lastRow; ++row) {
        int firstColumn = 0, lastColumn = 0;
        island.GetTileColumnRange(row, lo, hi, c, firstColumn, lastColumn);
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const CPoint2D o = island.TileOffset(row, column);
            for (std::size_t k = 0; k < island.outlines.size() && k < island.outlineRects.size(); ++k) {
                const CIslandOutline::Rect& r = island.outlineRects[k];
                if (r.IsEmpty() || c - o.y < r.top || c - o.y >= r.bottom)
                    continue;
                const double w = r.right - r.left;
                const double from = lo - w - o.x;
                const double to = hi + w - o.x;
                const bool near = (r.left >= from && r.left <= to) || (from >= r.left && from <= r.right)
                    || (to >= r.left && to <= r.right);
                if (!near || k >= island.edgeBins.size())
                    continue;
                const int band = static_cast<int>(std::floor((c - o.y - island.bounds.top) / island.binSize));
                const auto& bands = island.edgeBins[k];
                if (band < 0 || band >= static_cast<int>(bands.size()))
                    continue;
                for (const CIslandOutline::EdgeBinsIsland& e : bands[static_cast<std::size_t>(band)]) {
                    double x = 0.0;
                    // The scan has no upper end, so positions beyond hi get this far; SplitKeeps
                    // drops them for plain splits and ClipLine for owners.
                    if (CIslandOutline::CrossScanEdge(*e.from, *e.to, lo, c, o, x) == 0 || x < lo)
                        continue;
                    if (island.type != CIslandOutline::kSplit || SplitKeeps(island, x, lo, hi, c))
                        found.push_back(x);
                }
            }
        }
    }
    return found;
}

using Record = IslandLineList::iterator;

bool IsOwn(const IslandLineOut& r, const CIslandOutline* island)
{
    return r.island == island;
}

/// Inserts the sorted crossings as unmatched ends of the island, each before the records of the same position in
/// an ascending list and after them in a descending one.
void InsertCrossings(IslandLineList& list, CIslandOutline* island, const std::vector<double>& crossings, bool ascending)
{
    if (ascending) {
        Record cursor = list.begin();
        for (double t : crossings) {
            while (cursor != list.end() && cursor->t < t)
                ++cursor;
            list.insert(cursor, {t, island, 0, 0});
        }
        return;
    }
    // The crossings are sorted upwards in either case, so a descending list is filled from its
    // back: 20 and 70 put into 100, 50, 0 give 100, 70, 50, 20, 0.
    Record cursor = list.end();
    for (double t : crossings) {
        while (cursor != list.begin() && std::prev(cursor)->t < t)
            --cursor;
        list.insert(cursor, {t, island, 0, 0});
    }
}

/// Clips the island's records to its parent: a record outside it goes, and where the island reaches past the
/// parent's boundary a copy of the record is left on the nearest boundary of the parent that lies in the island.
void ClipToParent(IslandLineList& list, CIslandOutline* island, double c)
{
    CIslandOutline* parent = island->parent;
    for (Record r = list.begin(); r != list.end();) {
        if (!IsOwn(*r, island)) {
            ++r;
            continue;
        }
        // A record level with a neighbouring one of the parent lies on the boundary and stays,
        // whatever the inside test says. Copies inserted by the forward search depend on this, as
        // the loop meets them later.
        const bool beforeShares = r != list.begin() && std::prev(r)->island == parent && std::prev(r)->t == r->t;
        const bool afterShares
            = std::next(r) != list.end() && std::next(r)->island == parent && std::next(r)->t == r->t;
        if (InsideClippingParents(*island, r->t, c) || beforeShares || afterShares) {
            ++r;
            continue;
        }
        // The midpoint tells whether the island covers the gap before the record. With the parent
        // from 20 to 60 and the island from 40 to 80, the record at 80 is outside, 70 is in the
        // island, and the search back finds the parent's 60: a copy goes in there and 80 is
        // erased.
        if (r != list.begin() && island->IsPointInside((r->t + std::prev(r)->t) / 2.0, c)) {
            for (Record u = std::prev(r);; --u) {
                if (IsOwn(*u, island))
                    break;
                if (u->island == parent && (u->t == r->t || island->IsPointInside(u->t, c))) {
                    if (u->t != r->t) {
                        IslandLineOut copy = *r;
                        copy.t = u->t;
                        // Going in before the parent's record here, and after it in the forward
                        // search, keeps the island's ends nested within the parent's at a shared
                        // position.
                        list.insert(u, copy);
                    }
                    break;
                }
                if (u == list.begin())
                    break;
            }
        }
        if (std::next(r) != list.end() && island->IsPointInside((r->t + std::next(r)->t) / 2.0, c)) {
            for (Record u = std::next(r); u != list.end(); ++u) {
                if (IsOwn(*u, island))
                    break;
                if (u->island == parent && (u->t == r->t || island->IsPointInside(u->t, c))) {
                    if (u->t != r->t) {
                        IslandLineOut copy = *r;
                        copy.t = u->t;
                        list.insert(std::next(u), copy);
                    }
                    break;
                }
            }
        }
        r = list.erase(r);
    }
}

/// Whether the record already ends a stretch that the island owns.
bool EndsOwnStretch(const IslandLineOut& r, const CIslandOutline* island)
{
    return IsOwn(r, island) && r.matched && !r.enter;
}

/// Makes the record the start of a stretch that the island owns. Where a stretch of the island already ends
/// there, as where two tile copies overlap or touch, the island owns both sides: the record is no boundary, and
/// the stretch that ended there goes on instead.
void OpenOwnStretch(IslandLineOut& r, CIslandOutline* island)
{
    if (EndsOwnStretch(r, island)) {
        // Copies from 10 to 30 and 30 to 50 leave 10, 30, 50 once repeats are dropped. The record
        // at 30 first ends a stretch, then is met again as a start and becomes unmatched; ClipLine
        // removes it, and one stretch from 10 to 50 remains.
        r.matched = 0;
        return;
    }
    r = {r.t, island, 1, 1};
}

/// The island takes over the stretch from its record e past the neighbour n, walking forward or backward to the
/// next record of its own or of its parent; matched ends of other islands met on the way stay, moved there.
void TakeOverSpan(IslandLineList& list, CIslandOutline* island, Record e, Record n, bool forward, double c)
{
    if (!island->IsPointInside((e->t + n->t) / 2.0, c))
        return;
    std::vector<IslandLineOut> kept;
    Record u = n;
    for (;;) {
        // Matched ends are set aside before their record is erased or overwritten; unmatched ones
        // are lost. If the island runs from 30 to 60 over another's 40 to 50, walking forward puts
        // both ends of that stretch back at 60, with no length left.
        if (u->matched && !IsOwn(*u, island))
            kept.push_back(*u);
        const bool atEnd = forward ? std::next(u) == list.end() : u == list.begin();
        if (IsOwn(*u, island) || atEnd || u->island == island->parent)
            break;
        u = forward ? list.erase(u) : std::prev(list.erase(u));
    }
    const Record stop = u;
    Record place = forward ? std::next(stop) : stop;
    for (IslandLineOut copy : kept) {
        copy.t = stop->t;
        if (forward) {
            place = std::next(list.insert(place, copy));
        } else {
            place = list.insert(place, copy);
        }
    }
    if (forward) {
        OpenOwnStretch(*e, island);
        *stop = {stop->t, island, 0, 1};
    } else {
        *e = {e->t, island, 0, 1};
        OpenOwnStretch(*stop, island);
    }
}

void ClipLine(CIslandOutline* island, IslandLineList& list, double t0, double t1, double c)
{
    std::vector<double> crossings = CollectCrossings(*island, t0, t1, c);
    std::sort(crossings.begin(), crossings.end());
    InsertCrossings(list, island, crossings, t0 <= t1);
    if (!OwnsStretches(*island))
        return;
    const bool clipped = island->parent && island->parent->firstOutlineClosed == 1;
    // This has to come before the records outside the line are dropped, as those still show where
    // the island reaches past its parent.
    if (clipped)
        ClipToParent(list, island, c);

    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    for (Record r = list.begin(); r != list.end();) {
        const bool outside = r->t < lo || r->t > hi;
        const bool repeated = IsOwn(*r, island) && std::next(r) != list.end() && IsOwn(*std::next(r), island)
            && std::next(r)->t == r->t;
        r = outside || repeated ? list.erase(r) : std::next(r);
    }

    for (Record r = list.begin(); r != list.end() && std::next(r) != list.end();) {
        Record s = std::next(r);
        if (s->t == r->t) {
            r = s;
            continue;
        }
        const bool rOwn = IsOwn(*r, island);
        const bool sOwn = IsOwn(*s, island);
        if (rOwn && !sOwn) {
            TakeOverSpan(list, island, r, s, true, c);
            r = std::next(r);
        } else if (!rOwn && sOwn) {
            TakeOverSpan(list, island, s, r, false, c);
            // The takeover may have erased r, but it never erases the island's own record s, so
            // the walk goes on from there.
            r = s;
        } else if (rOwn && sOwn) {
            if (island->IsPointInside((r->t + s->t) / 2.0, c)) {
                OpenOwnStretch(*r, island);
                *s = {s->t, island, 0, 1};
            }
            r = s;
        } else {
            // A stretch of the parent between two of the parent's gaps, which the island spans, has none of the
            // island's own ends beside it; the island owns it all the same.
            const double middle = (r->t + s->t) / 2.0;
            const bool parentStretch = r->island == island->parent && s->island == island->parent;
            if (clipped && parentStretch && island->IsPointInside(middle, c)
                && InsideClippingParents(*island, middle, c)) {
                list.insert(s, {r->t, island, 1, 1});
                list.insert(s, {s->t, island, 0, 1});
            }
            r = s;
        }
    }
    // This waits until the walk is over, because the walk needs the unmatched records to find the
    // gaps.
    list.remove_if([island](const IslandLineOut& r) { return r.island == island && !r.matched; });
}

void ComputeLineCrossings(CIslandOutline* island, IslandLineList& list, CIslandOutline* owner,
    const std::vector<CPoint2D>& polyline, double t0, double t1, double c)
{
    // IsPointInside maps t through these values by way of PointOnLine, so they are stored before
    // any test on this island.
    island->linePolyline = polyline;
    island->lineStart = t0;
    island->lineEnd = t1;
    if (OwnsStretches(*island))
        owner = island;
    if (list.empty()) {
        // The island that seeds the list does not have its outlines crossed; its children then cut
        // into this one stretch.
        list.push_back({t0, owner, 1, 1});
        list.push_back({t1, owner, 0, 1});
    } else {
        ClipLine(island, list, t0, t1, c);
    }
    for (const auto& child : island->children)
        ComputeLineCrossings(child.get(), list, owner, polyline, t0, t1, c);
}

} // namespace

std::vector<double> CollectCrossings(CIslandOutline& island, double t0, double t1, double c)
{
    // A tiled island is crossed along the straight line even when the path is bent. A path of a
    // single point yields no crossings.
    if (!island.tiled && !island.linePolyline.empty())
        return CrossPolyline(island, t0, t1, c);
    return CrossStraight(island, t0, t1, c);
}

void CrossLine(CIslandOutline* root, IslandLineList& list, const std::vector<CPoint2D>& polyline, const CPoint2D& p0,
    const CPoint2D& p1, std::vector<CPoint2D>& points)
{
    const double t0 = p0.x;
    const double t1 = p1.x;
    const double c = p1.y;
    // The root's inside test is a range check on these two values, and the closed mark makes the
    // root clip its children to the line. Both must be set before the tree is walked.
    root->rangeStart = t0;
    root->rangeEnd = t1;
    root->firstOutlineClosed = 1;
    ComputeLineCrossings(root, list, root, polyline, t0, t1, c);
    for (const IslandLineOut& r : list)
        points.emplace_back(r.t, c);
}

} // namespace corvantia
