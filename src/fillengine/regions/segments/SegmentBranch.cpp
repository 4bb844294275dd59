#include "fillengine/regions/segments/SegmentRegion.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/segments/Segment.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia {

namespace {

/// Each part of the boundary round a split that holds a chord makes the split this much better.
constexpr double kChordPartBonus = 100000.0;

bool IsLinked(const CRegionPoint* p, const CRegionPoint* q)
{
    return std::any_of(p->directionLinks.begin(), p->directionLinks.end(),
        [q](const CDirectionLineConnector& e) { return e.partner == q; });
}

struct Split {
    double score = std::numeric_limits<double>::max();
    std::size_t at = 0; ///< boundary position of the split point
    std::size_t edges[2] = {0, 0}; ///< boundary positions of the crossed edges' starts, nearer side first
    CPoint2D points[2];
    bool found = false;
};

/// The nearest crossings of the line through T along the direction with the boundary edges, one on each side.
bool FindCrossings(const std::vector<CRegionPoint*>& boundary, std::size_t at, const CPoint2D& direction,
    std::size_t edges[2], CPoint2D points[2])
{
    const std::size_t n = boundary.size();
    const CPoint2D t = boundary[at]->position;
    double nearest[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    bool found[2] = {false, false};
    for (std::size_t i = 0; i < n; ++i) {
        const CRegionPoint* e0 = boundary[i];
        const CRegionPoint* e1 = boundary[(i + 1) % n];
        if (e0 == boundary[at] || e1 == boundary[at] || e0->position == t || e1->position == t)
            continue;
        const CPoint2D edge = e1->position - e0->position;
        const double det = CrossProduct(direction, edge);
        if (det == 0.0)
            continue;
        const CPoint2D gap = e0->position - t;
        const double along = CrossProduct(gap, edge) / det; // distance along the direction
        const double u = CrossProduct(gap, direction) / det; // parameter on the edge
        if (u < 0.0 || u > 1.0)
            continue;
        const int side = along > 0.0 ? 0 : 1;
        if (std::fabs(along) < nearest[side]) {
            nearest[side] = std::fabs(along);
            edges[side] = i;
            points[side] = t + direction * along;
            found[side] = true;
        }
    }
    return found[0] && found[1];
}

/// Whether the boundary from position `from` for `count` edges holds an edge that is a chord.
bool HoldsChord(const std::vector<CRegionPoint*>& boundary, std::size_t from, std::size_t count)
{
    const std::size_t n = boundary.size();
    for (std::size_t k = 0; k < count; ++k) {
        const CRegionPoint* p = boundary[(from + k) % n];
        const CRegionPoint* q = boundary[(from + k + 1) % n];
        if (IsLinked(p, q))
            return true;
    }
    return false;
}

double FoldedAngle(const CPoint2D& u, const CPoint2D& v)
{
    const double angle = Vector2(u).AngleTo(Vector2(v));
    return angle > std::numbers::pi / 2.0 ? std::numbers::pi - angle : angle;
}

CRegionPoint* InsertOnEdge(COutlineRegion& region, const CPoint2D& at, CRegionPoint* p, CRegionPoint* q)
{
    // After the first point of the edge in ring order.
    return InsertRegionPoint(region, at, q->next == p ? q : p);
}

/// A seam's middle lies at least this far inside the region, and a seam is at least this long.
constexpr double kSeamClearance = 1.0;

/// Whether `i` lies on the boundary run from position `from` to position `to`, both included, walking forwards.
bool InRun(std::size_t i, std::size_t from, std::size_t to, std::size_t n)
{
    return (i + n - from) % n <= (to + n - from) % n;
}

bool InsidePolygon(const std::vector<CRegionPoint*>& boundary, const CPoint2D& p)
{
    bool inside = false;
    const std::size_t n = boundary.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CPoint2D& a = boundary[i]->position;
        const CPoint2D& b = boundary[j]->position;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// Whether the point lies inside the boundary and at least the clearance away from each of its edges.
bool WellInside(const std::vector<CRegionPoint*>& boundary, const CPoint2D& p)
{
    const std::size_t n = boundary.size();
    CPoint2D nearest;
    for (std::size_t i = 0; i < n; ++i)
        if (NearestPointOnSegment(boundary[i]->position, boundary[(i + 1) % n]->position, p, nearest) < kSeamClearance)
            return false;
    return InsidePolygon(boundary, p);
}

/// The first boundary edge that the ray from boundary position `at` along `direction` meets, skipping the
/// edges at its start: false when it meets none.
bool FirstHit(const std::vector<CRegionPoint*>& boundary, std::size_t at, const CPoint2D& direction, std::size_t& edge,
    CPoint2D& point)
{
    const std::size_t n = boundary.size();
    const CRegionPoint* start = boundary[at];
    const CPoint2D t = start->position;
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < n; ++i) {
        const CRegionPoint* e0 = boundary[i];
        const CRegionPoint* e1 = boundary[(i + 1) % n];
        if (e0 == start || e1 == start || e0->position == t || e1->position == t)
            continue;
        const CPoint2D span = e1->position - e0->position;
        const double det = CrossProduct(direction, span);
        if (det == 0.0)
            continue;
        const CPoint2D gap = e0->position - t;
        const double along = CrossProduct(gap, span) / det;
        const double u = CrossProduct(gap, direction) / det;
        if (u < 0.0 || u > 1.0 || along <= 0.0 || along >= nearest)
            continue;
        nearest = along;
        edge = i;
        point = t + direction * along;
    }
    return nearest < std::numeric_limits<double>::max();
}

/// Whether the chords at boundary positions `first` and `second` face each other across the region: the line
/// between their middles crosses no other edge of it. Two such chords bound one straight strip.
bool ChordsFace(const std::vector<CRegionPoint*>& boundary, std::size_t first, std::size_t second)
{
    const std::size_t n = boundary.size();
    const auto middle
        = [&](std::size_t at) { return (boundary[at]->position + boundary[(at + 1) % n]->position) * 0.5; };
    const CPoint2D from = middle(first);
    const CPoint2D to = middle(second);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == first || i == second)
            continue;
        if (SegmentsCross(&from, &to, &boundary[i]->position, &boundary[(i + 1) % n]->position))
            return false;
    }
    return InsidePolygon(boundary, (from + to) * 0.5);
}

/// Whether the segment crosses an edge of one of the region's holes: a seam through a hole would leave the hole
/// written through the pieces of one side only.
bool CrossesHole(const COutlineRegion& region, const CPoint2D& from, const CPoint2D& to)
{
    bool crossed = false;
    for (std::size_t ring = 1; ring < region.outlines.size() && !crossed; ++ring)
        COutlineRegion::ForEachRingPoint(region.outlines[ring], [&](const CRegionPoint* p) {
            crossed = crossed || SegmentsCross(&from, &to, &p->position, &p->next->position);
        });
    return crossed;
}

/// The seam that cuts off the arm of one chord: from a point of the outline beside the chord, parallel to it,
/// to the outline on the chord's other side.
struct Seam {
    bool found = false;
    double reach = 0.0; ///< distance of the seam's middle from the chord's line: the farther, the more of the arm
    std::size_t from = 0; ///< boundary position where the seam starts
    std::size_t edge = 0; ///< boundary position of the start of the edge it ends on
    CPoint2D end;
};

/// The farthest seam that cuts off the arm of the chord at boundary position `chord`, between the boundary
/// runs up to the chords before and after it.
Seam ArmSeam(const COutlineRegion& region, const std::vector<CRegionPoint*>& boundary, std::size_t chord,
    std::size_t before, std::size_t after)
{
    const std::size_t n = boundary.size();
    const CPoint2D c0 = boundary[chord]->position;
    const CPoint2D c1 = boundary[(chord + 1) % n]->position;
    const double length = c0.Distance(c1);
    Seam best;
    if (length == 0.0)
        return best;
    const CPoint2D along = (c1 - c0) * (1.0 / length);
    // The run after the chord ends where the next chord starts; the run before starts where the last one ends.
    const std::size_t runs[2][2] = {{(chord + 1) % n, after}, {(before + 1) % n, chord}};
    for (int side = 0; side < 2; ++side) {
        const std::size_t from = runs[side][0];
        const std::size_t to = runs[side][1];
        const std::size_t* other = runs[1 - side];
        if (from == to)
            continue;
        for (std::size_t at = (from + 1) % n; at != to; at = (at + 1) % n) {
            for (const double sign : {1.0, -1.0}) {
                std::size_t edge = 0;
                CPoint2D end;
                if (!FirstHit(boundary, at, along * sign, edge, end))
                    continue;
                const std::size_t edgeEnd = (edge + 1) % n;
                if (!InRun(edge, other[0], other[1], n) || !InRun(edgeEnd, other[0], other[1], n))
                    continue;
                const CRegionPoint* p = boundary[edge];
                const CRegionPoint* q = boundary[edgeEnd];
                if ((p->next != q && q->next != p) || IsLinked(p, q))
                    continue;
                const CPoint2D start = boundary[at]->position;
                const CPoint2D middle = (start + end) * 0.5;
                if (start.Distance(end) < kSeamClearance || !WellInside(boundary, middle)
                    || CrossesHole(region, start, end))
                    continue;
                const double reach = std::fabs(CrossProduct(along, middle - c0));
                if (!best.found || reach > best.reach) {
                    best.found = true;
                    best.reach = reach;
                    best.from = at;
                    best.edge = edge;
                    best.end = end;
                }
            }
        }
    }
    return best;
}

/// A neighbour of the split point lies on the split line when its offset from the line is within this fraction
/// of its distance: the sine of the angle between the two.
constexpr double kOnSplitLine = 1e-9;

/// Which side of the split line along `direction` a point at `offset` from the split point lies on: +1 or -1, and
/// 0 on the line. A split point made by an earlier split along the same rows lies on that split's chord, and the
/// line through it runs back along the chord: the chord's other end is on the line, however rounding leans.
int SideOfSplitLine(const CPoint2D& direction, const CPoint2D& offset)
{
    const double cross = CrossProduct(direction, offset);
    if (std::fabs(cross) <= kOnSplitLine * std::hypot(direction.x, direction.y) * std::hypot(offset.x, offset.y))
        return 0;
    return cross > 0.0 ? 1 : -1;
}

/// Directions tried through each corner when no row direction splits a junction: every 2 degrees.
constexpr int kCornerSplitDirections = 90;

/// Scores the split line through boundary position `at` along the direction as the branch split does, and keeps
/// it in `best` when it is better. With `chordParts` set, a line counts only when at least that many of the three
/// parts of the boundary it leaves hold a chord.
void ConsiderSplit(const std::vector<CRegionPoint*>& boundary, std::size_t at, const CPoint2D& direction,
    const std::vector<CRegionPoint*>& firstEnds, const std::vector<CRegionPoint*>& secondEnds, int chordParts,
    Split& best)
{
    const std::size_t n = boundary.size();
    const CPoint2D t = boundary[at]->position;
    const CPoint2D before = boundary[(at + n - 1) % n]->position;
    const CPoint2D after = boundary[(at + 1) % n]->position;
    // Both neighbours strictly on one side: a line that runs along an edge at T splits nothing there.
    if (SideOfSplitLine(direction, before - t) * SideOfSplitLine(direction, after - t) <= 0)
        return;
    std::size_t edges[2];
    CPoint2D points[2];
    if (!FindCrossings(boundary, at, direction, edges, points))
        return;
    if (IsLinked(boundary[edges[0]], boundary[(edges[0] + 1) % n])
        || IsLinked(boundary[edges[1]], boundary[(edges[1] + 1) % n]))
        return;
    // The three parts of the boundary the split leaves, walked from T.
    const std::size_t r0 = (edges[0] + n - at) % n;
    const std::size_t r1 = (edges[1] + n - at) % n;
    const std::size_t firstEdge = r0 < r1 ? edges[0] : edges[1];
    const std::size_t secondEdge = r0 < r1 ? edges[1] : edges[0];
    const std::size_t rf = std::min(r0, r1);
    const std::size_t rs = std::max(r0, r1);
    const bool holds[3] = {HoldsChord(boundary, at, rf), HoldsChord(boundary, (firstEdge + 1) % n, rs - rf - 1),
        HoldsChord(boundary, (secondEdge + 1) % n, n - rs - 1)};
    if (std::count(std::begin(holds), std::end(holds), true) < std::min(chordParts, 3))
        return;
    double score = 0.0;
    for (const bool h : holds)
        if (h)
            score -= kChordPartBonus;
    for (std::size_t k = 0; k < firstEnds.size(); ++k) {
        const CPoint2D chord = secondEnds[k]->position - firstEnds[k]->position;
        const double weight = std::hypot(chord.x, chord.y) * FoldedAngle(chord, direction);
        score += weight * weight;
    }
    if (score < best.score) {
        best.score = score;
        best.at = at;
        best.edges[0] = edges[0];
        best.edges[1] = edges[1];
        best.points[0] = points[0];
        best.points[1] = points[1];
        best.found = true;
    }
}

/// Adds the chosen split to the outline: from each crossing to the split point, a chord chained there, or a seam.
bool AddSplitChords(COutlineRegion& source, const std::vector<CRegionPoint*>& boundary, const Split& split, bool seam)
{
    const std::size_t n = boundary.size();
    CRegionPoint* t = boundary[split.at];
    CRegionPoint* ends[2];
    for (int side = 0; side < 2; ++side)
        ends[side] = InsertOnEdge(
            source, split.points[side], boundary[split.edges[side]], boundary[(split.edges[side] + 1) % n]);
    if (IsLinked(ends[0], t) || IsLinked(ends[1], t) || ends[0] == t || ends[1] == t)
        return false;
    // Chords are chained at the split point; a seam is no chord, so nothing chains there.
    const int seamFlag = seam ? 1 : 0;
    const int chained = seam ? 0 : 1;
    const auto addLink = [seamFlag](CRegionPoint* p, CRegionPoint* q, int splitAtP, int splitAtQ) {
        p->directionLinks.push_back({q, 0.0, 0, 0, -1, splitAtP, seamFlag});
        q->directionLinks.push_back({p, 0.0, 0, 0, -1, splitAtQ, seamFlag});
    };
    addLink(ends[0], t, 0, chained);
    addLink(t, ends[1], chained, 0);
    return true;
}

} // namespace

bool CSegmentRegionList::SplitBranchRegion(
    CSegmentRegion& region, const std::vector<CRegionPoint*>& firstEnds, const std::vector<CRegionPoint*>& secondEnds)
{
    const std::vector<CRegionPoint*>& boundary = region.boundary;
    const std::size_t n = boundary.size();
    if (!source || n < 3)
        return false;
    // Trying the pairs moves the corners; a region that is not split keeps its entry chord as its only corners.
    CRegionPoint* const entryA = region.a;
    CRegionPoint* const entryB = region.b;
    Split best;
    for (std::size_t i = 0; i < firstEnds.size(); ++i) {
        for (std::size_t j = 0; j < firstEnds.size(); ++j) {
            if (i == j)
                continue;
            region.a = firstEnds[i];
            region.b = secondEnds[i];
            region.c = secondEnds[j];
            region.d = firstEnds[j];
            region.MakeSegment();
            CSegment& segment = *region.segment;
            segment.mapping.reset();
            if (segment.firstSide.empty() || segment.secondSide.empty())
                continue;
            CSegment scratch;
            scratch.endXa = 0.0;
            scratch.endXb = region.a->position.Distance(region.b->position);
            segment.BuildMapping(&scratch, 0, 1);
            if (!segment.mapping)
                continue;
            for (std::size_t at = 0; at < n; ++at) {
                CRegionPoint* t = boundary[at];
                if (t == region.a || t == region.b || t == region.c || t == region.d)
                    continue;
                if (at > 0 && boundary[at - 1]->position == t->position)
                    continue;
                const CPoint2D direction = segment.GetRowDirectionAt(t->position);
                if (direction == CPoint2D())
                    continue;
                ConsiderSplit(boundary, at, direction, firstEnds, secondEnds, 0, best);
            }
        }
    }
    region.a = entryA;
    region.b = entryB;
    region.c = region.d = nullptr;
    region.segment.reset();
    return best.found && AddSplitChords(*source, boundary, best, false);
}

bool CSegmentRegionList::SplitBranchAcrossCorner(
    CSegmentRegion& region, const std::vector<CRegionPoint*>& firstEnds, const std::vector<CRegionPoint*>& secondEnds)
{
    const std::vector<CRegionPoint*>& boundary = region.boundary;
    const std::size_t n = boundary.size();
    if (!source || n < 3)
        return false;
    // Every direction through every corner of the boundary; only a line that leaves each chord in a part of its
    // own will do, so that every piece it leaves is a strip between two chords.
    Split best;
    for (std::size_t at = 0; at < n; ++at) {
        if (!boundary[at]->directionLinks.empty() || (at > 0 && boundary[at - 1]->position == boundary[at]->position))
            continue;
        for (int step = 0; step < kCornerSplitDirections; ++step) {
            const double angle = std::numbers::pi * step / kCornerSplitDirections;
            ConsiderSplit(boundary, at, {std::cos(angle), std::sin(angle)}, firstEnds, secondEnds,
                static_cast<int>(firstEnds.size()), best);
        }
    }
    // The line is a seam: each part becomes a chain of its own, its rows along its own chord, laid apart from
    // the others in strip space and joined to them by bridges, so that no row runs from one arm into the next.
    if (!best.found || !AddSplitChords(*source, boundary, best, true))
        return false;
    parted = true;
    return true;
}

} // namespace corvantia

namespace corvantia {

bool CSegmentRegionList::PartBranchRegion(
    CSegmentRegion& region, const std::vector<CRegionPoint*>& firstEnds, const std::vector<CRegionPoint*>& secondEnds)
{
    const std::vector<CRegionPoint*>& boundary = region.boundary;
    const std::size_t n = boundary.size();
    if (!source || n < 4)
        return false;
    // Where each chord lies on the boundary, in boundary order.
    std::vector<std::pair<std::size_t, std::size_t>> chordAt; // boundary position, chord index
    for (std::size_t k = 0; k < firstEnds.size(); ++k)
        for (std::size_t i = 0; i < n; ++i)
            if (boundary[i] == firstEnds[k] && boundary[(i + 1) % n] == secondEnds[k]) {
                chordAt.emplace_back(i, k);
                break;
            }
    if (chordAt.size() < 3)
        return false;
    std::sort(chordAt.begin(), chordAt.end());
    // The arm cut off is that of the chord lying most across the others, so the rest stays a strip.
    Seam chosen;
    double mostAcross = -1.0;
    for (std::size_t i = 0; i < chordAt.size(); ++i) {
        const std::size_t k = chordAt[i].second;
        const CPoint2D chord = secondEnds[k]->position - firstEnds[k]->position;
        double across = 0.0;
        for (std::size_t j = 0; j < firstEnds.size(); ++j)
            if (j != k)
                across += FoldedAngle(chord, secondEnds[j]->position - firstEnds[j]->position);
        if (across <= mostAcross)
            continue;
        // With three chords, the two left must bound a straight strip: between arms that meet at an angle the
        // strip would bend round the notch between them, and its rows would cross the notch.
        if (chordAt.size() == 3 && !ChordsFace(boundary, chordAt[(i + 1) % 3].first, chordAt[(i + 2) % 3].first))
            continue;
        const std::size_t before = chordAt[(i + chordAt.size() - 1) % chordAt.size()].first;
        const std::size_t after = chordAt[(i + 1) % chordAt.size()].first;
        const Seam seam = ArmSeam(*source, boundary, chordAt[i].first, before, after);
        if (!seam.found)
            continue;
        chosen = seam;
        mostAcross = across;
    }
    if (!chosen.found)
        return false;
    CRegionPoint* start = boundary[chosen.from];
    CRegionPoint* end = InsertOnEdge(*source, chosen.end, boundary[chosen.edge], boundary[(chosen.edge + 1) % n]);
    if (end == start || IsLinked(start, end))
        return false;
    start->directionLinks.push_back({end, 0.0, 0, 0, -1, 0, 1});
    end->directionLinks.push_back({start, 0.0, 0, 0, -1, 0, 1});
    parted = true;
    return true;
}

} // namespace corvantia
