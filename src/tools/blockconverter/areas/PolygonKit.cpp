// The polygon kit over integer Clipper, with our own domain check and area bookkeeping.
#include "tools/blockconverter/areas/PolygonKit.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <new>

namespace corvantia::kestrol {

namespace {

// Twice the signed area of the ring, summed over its edges with the last point joined to the
// first. The square (0,0), (1,0), (1,1), (0,1) gives 2, and the same points in reverse order -2.
// The products need 64 bits.
std::int64_t RingSum(const std::vector<IntPoint>& ring)
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const IntPoint& previous = ring[i == 0 ? ring.size() - 1 : i - 1];
        const IntPoint& here = ring[i];
        sum += (std::int64_t(previous.x) - here.x) * (std::int64_t(previous.y) + here.y);
    }
    return sum;
}

// Products instead of slopes keep the test exact in integers. It also holds when a equals c, so
// PrepareContour drops the tip of a spike that runs out and straight back.
bool Collinear(IntPoint a, IntPoint b, IntPoint c)
{
    return (std::int64_t(b.x) - a.x) * (std::int64_t(c.y) - a.y)
        == (std::int64_t(b.y) - a.y) * (std::int64_t(c.x) - a.x);
}

IntBox BoxOf(const std::vector<IntPoint>& ring)
{
    if (ring.empty())
        return {};
    IntBox box{ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (const IntPoint& p : ring) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
        box.bottom = std::min(box.bottom, p.y);
    }
    return box;
}

bool BoxInside(const IntBox& inner, const IntBox& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom
        && inner.top <= outer.top;
}

std::int64_t BoxArea(const IntBox& box)
{
    return (std::int64_t(box.right) - box.left) * (std::int64_t(box.top) - box.bottom);
}

ClipperLib::Path ToPath(const std::vector<IntPoint>& ring)
{
    ClipperLib::Path path;
    path.reserve(ring.size());
    for (const IntPoint& p : ring)
        path.emplace_back(p.x, p.y);
    return path;
}

std::vector<IntPoint> FromPath(const ClipperLib::Path& path)
{
    std::vector<IntPoint> ring;
    ring.reserve(path.size());
    // The narrowing fits because BooleanOp only admits contours on the 20-bit grid.
    for (const ClipperLib::IntPoint& p : path)
        ring.push_back({std::int32_t(p.X), std::int32_t(p.Y)});
    return ring;
}

// Clipper answers -1 for a point on the ring itself, which counts as inside here.
bool PointInside(IntPoint point, const std::vector<IntPoint>& ring)
{
    return ClipperLib::PointInPolygon(ClipperLib::IntPoint(point.x, point.y), ToPath(ring)) != 0;
}

KitContour MakeContour(const ClipperLib::Path& path)
{
    KitContour contour;
    contour.ring = FromPath(path);
    contour.box = BoxOf(contour.ring);
    contour.outer = RingSum(contour.ring) > 0;
    return contour;
}

/// An outer node of the result becomes an area with its holes; outer nodes inside its holes follow as areas of
/// their own.
void CollectAreas(const ClipperLib::PolyNode& node, AreaList& areas)
{
    // node is the tree's root or a hole, so its children are outer contours. An island in a hole
    // thus makes two areas, the surrounding one first.
    for (const ClipperLib::PolyNode* child : node.Childs) {
        KitArea area;
        area.contours.push_back(MakeContour(child->Contour));
        for (const ClipperLib::PolyNode* hole : child->Childs)
            area.contours.push_back(MakeContour(hole->Contour));
        areas.push_back(std::move(area));
        for (const ClipperLib::PolyNode* hole : child->Childs)
            CollectAreas(*hole, areas);
    }
}

// Contours with fewer than three vertices are left out, so a collapsed outline takes no part in
// the operation.
void AddAreas(ClipperLib::Clipper& clipper, const AreaList& areas, ClipperLib::PolyType role)
{
    for (const KitArea& area : areas)
        for (const KitContour& contour : area.contours)
            if (contour.ring.size() >= 3)
                clipper.AddPath(ToPath(contour.ring), role, true);
}

ClipperLib::ClipType ClipTypeOf(BooleanKind operation)
{
    switch (operation) {
    case BooleanKind::Union:
        return ClipperLib::ctUnion;
    case BooleanKind::Intersection:
        return ClipperLib::ctIntersection;
    case BooleanKind::Difference:
        return ClipperLib::ctDifference;
    case BooleanKind::ExclusiveOr:
        return ClipperLib::ctXor;
    }
    return ClipperLib::ctUnion;
}

} // namespace

void AddVertex(std::unique_ptr<KitContour>& contour, IntPoint point)
{
    try {
        if (!contour)
            contour = std::make_unique<KitContour>();
        contour->ring.push_back(point);
    } catch (const std::bad_alloc&) {
        throw PolygonKitError{kKitOutOfMemory};
    }
}

// Takes closed polygons too, as the repeated end point equals its neighbour and goes: (0,0),
// (5,0), (10,0), (10,10), (0,0) becomes (10,0), (10,10), (0,0).
bool PrepareContour(KitContour& contour)
{
    std::vector<IntPoint>& ring = contour.ring;
    bool dropped = true;
    // Dropping a vertex gives its neighbours new neighbours, so passes repeat until one drops
    // nothing.
    while (dropped && ring.size() >= 3) {
        dropped = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const IntPoint previous = ring[i == 0 ? ring.size() - 1 : i - 1];
            const IntPoint next = ring[(i + 1) % ring.size()];
            if (ring[i] == previous || Collinear(previous, ring[i], next)) {
                ring.erase(ring.begin() + std::ptrdiff_t(i));
                dropped = true;
                // The next vertex has moved into slot i. At i = 0 the unsigned index wraps and the
                // loop's increment brings it back to 0.
                --i;
            }
        }
    }
    contour.box = BoxOf(ring);
    const std::int64_t sum = RingSum(ring);
    if (ring.size() < 3 || sum == 0)
        return false;
    contour.outer = sum > 0;
    return true;
}

bool IsOuter(const KitContour& contour)
{
    return contour.outer;
}

// Reversal negates the ring sum, so the flag has to flip with it; the box stays valid.
void InvertContour(KitContour& contour)
{
    std::reverse(contour.ring.begin(), contour.ring.end());
    contour.outer = !contour.outer;
}

// Reads the contour's outer flag and box, so PrepareContour must have run on it.
void AddContour(AreaList& areas, std::unique_ptr<KitContour> contour)
{
    try {
        if (contour->outer) {
            areas.push_back(KitArea{});
            areas.back().contours.push_back(std::move(*contour));
            return;
        }
        KitArea* holder = nullptr;
        for (KitArea& area : areas) {
            const KitContour& outline = area.contours.front();
            if (!BoxInside(contour->box, outline.box) || contour->ring.empty()
                || !PointInside(contour->ring.front(), outline.ring))
                continue;
            // Of several outlines around the hole, the one with the smallest box is taken as the
            // innermost. Only the hole's first vertex is tested against an outline's ring.
            if (!holder || BoxArea(outline.box) < BoxArea(holder->contours.front().box))
                holder = &area;
        }
        if (!holder)
            throw PolygonKitError{kKitHoleWithoutOutline};
        // Goes right behind the outline, which has to stay in front because holders are found
        // through contours.front(); later holes therefore come before earlier ones.
        holder->contours.insert(holder->contours.begin() + 1, std::move(*contour));
    } catch (const std::bad_alloc&) {
        throw PolygonKitError{kKitOutOfMemory};
    }
}

// Relies on the stored boxes, so a ring edited after PrepareContour must have its box set again.
bool CheckDomain(const AreaList& areas)
{
    for (const KitArea& area : areas)
        for (const KitContour& contour : area.contours) {
            const IntBox& box = contour.box;
            if (box.left < kGridMin || box.bottom < kGridMin || box.right > kGridMax || box.top > kGridMax)
                return false;
        }
    return true;
}

// result is cleared before a and b are read, so it must be a different list from either.
int BooleanOp(const AreaList& a, const AreaList& b, AreaList& result, BooleanKind operation)
{
    result.clear();
    if (!CheckDomain(a) || !CheckDomain(b))
        return kKitOutOfDomain;
    try {
        // With an empty operand the answer is known without Clipper: union and exclusive or give
        // the other list, difference gives a, and intersection stays empty.
        if (a.empty() || b.empty()) {
            const bool keepOther = operation == BooleanKind::Union || operation == BooleanKind::ExclusiveOr;
            if (keepOther)
                result = a.empty() ? b : a;
            else if (operation == BooleanKind::Difference)
                result = a;
            return kKitOk;
        }
        ClipperLib::Clipper clipper;
        AddAreas(clipper, a, ClipperLib::ptSubject);
        AddAreas(clipper, b, ClipperLib::ptClip);
        ClipperLib::PolyTree tree;
        // Non-zero filling depends on ring directions: an outline winds once one way and its hole
        // once the other, which cancels to 0 and leaves the hole open.
        if (!clipper.Execute(ClipTypeOf(operation), tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return kKitOutOfMemory;
        CollectAreas(tree, result);
        return kKitOk;
    } catch (const std::bad_alloc&) {
        result.clear();
        return kKitOutOfMemory;
    } catch (const PolygonKitError& error) {
        result.clear();
        return error.code;
    } catch (const ClipperLib::clipperException&) {
        result.clear();
        return kKitOutOfDomain;
    }
}

void DeleteAreas(AreaList& areas)
{
    areas.clear();
}

} // namespace corvantia::kestrol
