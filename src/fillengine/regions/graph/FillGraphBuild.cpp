#include "fillengine/regions/graph/FillGraph.h"

#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/request/FillInformation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

namespace corvantia {

namespace {

/// Underlay graphs drop dangling ends shorter than this.
constexpr double kShortEnd = 5.0;
/// A free end is squared over this last stretch when its corner lies farther inward than kTaper.
constexpr double kSquaringStretch = 0.5;
constexpr double kTaper = 7.0;
/// Sides closer than this at every height run together: what little lies between them is rounding.
constexpr double kNoWidth = 1e-9;

CGraphPoint FromScanPoint(const CScanPoint& p)
{
    // A point of a multi-direction outline names the piece whose mapping it belongs to.
    return CGraphPoint(p.x, p.y, p.userValue, p.piece >= 0 ? p.piece : kNoObjectKey, p.value);
}

template <class List, class T> int IndexIn(const List& list, const T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class List, class T> void EraseAll(List& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

namespace {

/// Appends a chain that continues another, without repeating the point they share.
void AppendChain(std::vector<CGraphPoint>& chain, const std::vector<CGraphPoint>& more)
{
    for (const CGraphPoint& p : more)
        if (chain.empty() || static_cast<const CPoint2D&>(chain.back()) != p)
            chain.push_back(p);
}

/// Whether every point of both chains of the region passes the test.
template <class Test> bool AllChainPoints(const CGraphRegion& region, Test test)
{
    return std::all_of(region.leftChain.begin(), region.leftChain.end(), test)
        && std::all_of(region.rightChain.begin(), region.rightChain.end(), test);
}

} // namespace

bool HasOnlyPlainPoints(const CGraphRegion& region)
{
    return AllChainPoints(region, [](const CGraphPoint& p) { return p.spliceTag == 0; });
}

bool MeetsNoSpliceOrCut(const CGraphRegion& region)
{
    return AllChainPoints(region, [](const CGraphPoint& p) { return p.spliceTag == 0 && p.value == 0; });
}

void CFillGraph::Build(CScanOutlines& outlines, CSGFillInformation* fillRequest, double extra)
{
    if (fillRequest)
        ShortStitch = fillRequest->GetFillParams()->ShortStitch;

    // Regions that go on along an unchanged side leave the shared points to their neighbours; a graph region
    // needs both chains whole, as the sweep keeps them beside its own, or else as the outlines swept again with
    // every region complete by itself give them.
    const bool incomplete = std::any_of(outlines.Regions().begin(), outlines.Regions().end(), [](const auto& r) {
        return r->Left.empty() || r->Right.empty() || r->Left.front()->y != r->Right.front()->y
            || r->Left.back()->y != r->Right.back()->y;
    });
    if (incomplete && !outlines.FullBoundaries && !outlines.TakeFullBoundaries()) {
        outlines.FullBoundaries = true;
        outlines.Evaluate(outlines.FillClass);
        outlines.FullBoundaries = false;
    }

    // Each swept region's graph region, by the swept region's address, for its neighbours to be found by.
    std::vector<std::pair<const CScanRegion*, CGraphRegion*>> made;
    made.reserve(outlines.Regions().size());
    for (const auto& scan : outlines.Regions()) {
        CGraphRegion* region = NewRegion();
        made.emplace_back(scan.get(), region);
        region->leftChain.reserve(scan->Left.size());
        region->rightChain.reserve(scan->Right.size());
        for (const CScanPoint* p : scan->Left)
            if (region->leftChain.empty() || region->leftChain.back() != *p)
                region->leftChain.push_back(FromScanPoint(*p));
        for (const CScanPoint* p : scan->Right)
            if (region->rightChain.empty() || region->rightChain.back() != *p)
                region->rightChain.push_back(FromScanPoint(*p));
    }
    const std::less<const CScanRegion*> before;
    std::sort(made.begin(), made.end(), [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
    const auto madeFor = [&](const CScanRegion* scan) -> CGraphRegion* {
        const auto it = std::lower_bound(made.begin(), made.end(), scan,
            [&before](const auto& entry, const CScanRegion* key) { return before(entry.first, key); });
        return it != made.end() && it->first == scan ? it->second : nullptr;
    };
    for (const auto& scan : outlines.Regions()) {
        CGraphRegion* region = madeFor(scan.get());
        for (const CScanRegion* above : scan->Successors)
            region->regionsAbove.push_back(madeFor(above));
        for (const CScanRegion* below : scan->Predecessors)
            region->regionsBelow.push_back(madeFor(below));
    }

    DropInsideOutRegions();
    MergeVerticalChains();
    if (curve && DropRegionsWithoutWidth())
        MergeVerticalChains();
    if (underlay)
        PruneShortEnds();
    DropLoneRegionsWithoutWidth();
    SquareFreeEnds();
    BuildCornerVertices();
}

namespace {

/// Whether the left side lies right of the right side at every height where either side has a point: such a
/// region encloses nothing of the shape.
bool IsInsideOut(CGraphRegion& region)
{
    // Both chains start on one height; nearly every region is told apart there.
    if (region.rightChain.front().x >= region.leftChain.front().x)
        return false;
    const auto positiveAt = [&region](double y) { return region.RightPointAt(y).x - region.LeftPointAt(y).x >= 0.0; };
    return std::none_of(
               region.leftChain.begin(), region.leftChain.end(), [&](const CGraphPoint& p) { return positiveAt(p.y); })
        && std::none_of(
            region.rightChain.begin(), region.rightChain.end(), [&](const CGraphPoint& p) { return positiveAt(p.y); });
}

} // namespace

void CFillGraph::EraseRegion(std::size_t index)
{
    CGraphRegion* r = m_regions[index].get();
    for (CGraphRegion* below : r->regionsBelow)
        EraseAll(below->regionsAbove, r);
    for (CGraphRegion* above : r->regionsAbove)
        EraseAll(above->regionsBelow, r);
    DropOutlineIndex();
    m_regions.erase(m_regions.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CFillGraph::EraseFreeEndedRegions(bool (*drop)(CGraphRegion&))
{
    bool erased = false;
    for (std::size_t i = 0; i < m_regions.size();) {
        CGraphRegion& r = *m_regions[i];
        const bool freeEnd = r.regionsAbove.empty() || r.regionsBelow.empty();
        if (r.leftChain.empty() || r.rightChain.empty() || !freeEnd || !drop(r)) {
            ++i;
            continue;
        }
        EraseRegion(i);
        erased = true;
    }
    return erased;
}

void CFillGraph::DropInsideOutRegions()
{
    // Where the strips of a fill along direction lines meet at a chord, the sweep can pair the sides of two
    // strips the wrong way round over a sliver of height. Such a region encloses nothing to sew; kept, it would be a
    // part of its own that the needle must travel to and back, across the shape's boundary. It is left out when an end
    // of it is free, so that no two regions lose their link through it.
    EraseFreeEndedRegions(IsInsideOut);
}

namespace {

/// Whether the two sides run together at every height where either side has a point.
bool HasNoWidth(CGraphRegion& region)
{
    const auto together = [&region](const CGraphPoint& p) {
        return std::abs(region.RightPointAt(p.y).x - region.LeftPointAt(p.y).x) <= kNoWidth;
    };
    return std::all_of(region.leftChain.begin(), region.leftChain.end(), together)
        && std::all_of(region.rightChain.begin(), region.rightChain.end(), together);
}

} // namespace

bool CFillGraph::DropRegionsWithoutWidth()
{
    // In the strips of a fill along direction lines, the part of a rung outside the shape is cut out as an island;
    // where it begins at the rung's end, the island's side runs along the strip's own side, and the sweep pairs
    // the two into regions of no width. There is nothing to sew in them, and the needle would only travel up and
    // down the side to reach them. Dropping one can free the end of the next, so the pass repeats.
    bool droppedAny = false;
    while (EraseFreeEndedRegions(HasNoWidth))
        droppedAny = true;
    return droppedAny;
}

void CFillGraph::DropLoneRegionsWithoutWidth()
{
    // Where a cut runs along the outline for a stretch, a piece's outline goes out along the stretch and back: the
    // sweep makes that spur regions of no width, each by itself beside the piece's own regions. Where a hole's side
    // lies on the border, the seam between the two comes out likewise once the turn into the rows leaves the two
    // sides a rounding apart, and the rounding can cut it down to a single point. There is nothing to sew in any of
    // them, and the needle would travel out to them and back across the outline. A single point that a splice or a
    // cut meets is left as it is, since the fill goes on there, and a graph made of nothing but regions of no
    // width, as of an outline held in to a line, keeps them.
    const bool hasWidth = std::any_of(m_regions.begin(), m_regions.end(),
        [](const auto& r) { return !r->leftChain.empty() && !r->rightChain.empty() && !HasNoWidth(*r); });
    if (hasWidth)
        EraseFreeEndedRegions([](CGraphRegion& r) {
            const bool lone = r.regionsAbove.empty() && r.regionsBelow.empty();
            return lone && HasNoWidth(r) && (r.Height() > kNoWidth || MeetsNoSpliceOrCut(r));
        });
}

void CFillGraph::MergeVerticalChains()
{
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < m_regions.size(); ++i) {
            CGraphRegion* r = m_regions[i].get();
            if (r->regionsAbove.size() != 1 || r->regionsAbove.front()->regionsBelow.size() != 1)
                continue;
            CGraphRegion* n = r->regionsAbove.front();
            AppendChain(r->leftChain, n->leftChain);
            AppendChain(r->rightChain, n->rightChain);
            r->regionsAbove = n->regionsAbove;
            for (CGraphRegion* above : r->regionsAbove)
                std::replace(above->regionsBelow.begin(), above->regionsBelow.end(), n, r);
            const auto at
                = std::find_if(m_regions.begin(), m_regions.end(), [n](const auto& p) { return p.get() == n; });
            const std::size_t index = static_cast<std::size_t>(at - m_regions.begin());
            DropOutlineIndex();
            m_regions.erase(at);
            // Regions after the removed one move up by one; a removed region before this one moves this one.
            if (index < i)
                --i;
            merged = true;
        }
    }
}

void CFillGraph::PruneShortEnds()
{
    bool removed = true;
    while (removed && m_regions.size() >= 2) {
        removed = false;
        for (std::size_t i = 0; i < m_regions.size() && m_regions.size() >= 2;) {
            CGraphRegion* r = m_regions[i].get();
            if (r->leftChain.empty())
                throw std::invalid_argument("graph region without a left chain");
            const bool dangling = r->Height() < kShortEnd && HasOnlyPlainPoints(*r);
            const bool topEnd = dangling && r->regionsAbove.empty() && r->regionsBelow.size() <= 1;
            const bool bottomEnd = dangling && !topEnd && r->regionsBelow.empty() && r->regionsAbove.size() <= 1;
            if (!topEnd && !bottomEnd) {
                ++i;
                continue;
            }
            EraseRegion(i);
            removed = true;
        }
    }
}

void CFillGraph::SquareFreeEnds()
{
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        if (r.leftChain.empty() || r.rightChain.empty())
            throw std::invalid_argument("graph region without a chain");
        // Where a hole's side runs along the outline's, the sweep pairs the two into a region of no width. It has
        // no tapered end to square: widened over a flat stretch of its sides, its end would reach out over the
        // hole and past the outline.
        if (HasNoWidth(r))
            continue;
        if (r.regionsAbove.empty()) {
            const double xL = r.leftChain.back().x;
            const double xR = r.rightChain.back().x;
            const double yT = r.leftChain.back().y - kSquaringStretch;
            if (yT > r.leftChain.front().y) {
                const double aL = r.LeftPointAt(yT).x;
                const double aR = r.RightPointAt(yT).x;
                if (std::abs(aL - xL) > kTaper && aL < xL)
                    for (CGraphPoint& p : r.leftChain)
                        if (p.y > yT)
                            p.x = aL;
                if (std::abs(aR - xR) > kTaper && xR < aR)
                    for (CGraphPoint& p : r.rightChain)
                        if (p.y > yT)
                            p.x = aR;
            }
        }
        if (r.regionsBelow.empty()) {
            const double xL = r.leftChain.front().x;
            const double xR = r.rightChain.front().x;
            const double yB = r.leftChain.front().y + kSquaringStretch;
            if (yB < r.leftChain.back().y) {
                const double aL = r.LeftPointAt(yB).x;
                const double aR = r.RightPointAt(yB).x;
                if (std::abs(aL - xL) > kTaper && aL < xL)
                    for (CGraphPoint& p : r.leftChain)
                        if (p.y < yB)
                            p.x = aL;
                if (std::abs(aR - xR) > kTaper && xR < aR)
                    for (CGraphPoint& p : r.rightChain)
                        if (p.y < yB)
                            p.x = aR;
            }
        }
    }
}

CVertex* CFillGraph::GetCornerVertex(const CGraphPoint& point, CVertex*& last)
{
    if (last && last->position == static_cast<const CPoint2D&>(point))
        return last;
    last = NewVertex(point, point.objectKey);
    return last;
}

void CFillGraph::WalkRegionSides(int side, CVertex*& last, CGraphRegion* region)
{
    // Climbs left sides and descends right sides around the region structure.
    while (region) {
        if (region->leftChain.empty() || region->rightChain.empty())
            throw std::invalid_argument("graph region without a chain");
        if (side == -1) {
            if (region->walkFlags & CGraphRegion::kLeftWalked)
                return;
            region->walkFlags |= CGraphRegion::kLeftWalked;
            region->bottomLeft = GetCornerVertex(region->leftChain.front(), last);
            region->topLeft = GetCornerVertex(region->leftChain.back(), last);
            if (region->regionsAbove.empty()) {
                side = 1;
                continue;
            }
            CGraphRegion* a = region->regionsAbove.front();
            const int at = IndexIn(a->regionsBelow, region);
            if (at == 0) {
                region = a;
            } else {
                side = 1;
                region = at > 0 ? a->regionsBelow[static_cast<std::size_t>(at - 1)] : nullptr;
            }
        } else {
            if (region->walkFlags & CGraphRegion::kRightWalked)
                return;
            region->walkFlags |= CGraphRegion::kRightWalked;
            region->topRight = GetCornerVertex(region->rightChain.back(), last);
            region->bottomRight = GetCornerVertex(region->rightChain.front(), last);
            if (region->regionsBelow.empty()) {
                side = -1;
                continue;
            }
            CGraphRegion* b = region->regionsBelow.back();
            const int at = IndexIn(b->regionsAbove, region);
            if (at == static_cast<int>(b->regionsAbove.size()) - 1) {
                region = b;
            } else {
                side = -1;
                region = at >= 0 ? b->regionsAbove[static_cast<std::size_t>(at + 1)] : nullptr;
            }
        }
    }
}

void CFillGraph::BuildCornerVertices()
{
    for (const auto& r : m_regions) {
        if (!r->regionsBelow.empty() || r->walkFlags != 0)
            continue;
        CVertex* last = nullptr;
        WalkRegionSides(-1, last, r.get());
        for (const auto& s : m_regions) {
            if ((s->walkFlags & CGraphRegion::kLeftWalked) && !(s->walkFlags & CGraphRegion::kRightWalked)) {
                last = nullptr;
                WalkRegionSides(1, last, s.get());
            }
        }
    }
    for (const auto& r : m_regions) {
        CVertex* last = nullptr;
        if (!(r->walkFlags & CGraphRegion::kLeftWalked))
            WalkRegionSides(-1, last, r.get());
        last = nullptr;
        if (!(r->walkFlags & CGraphRegion::kRightWalked))
            WalkRegionSides(1, last, r.get());
    }
}

namespace {

void PropagateBottomOffset(CGraphRegion* r, int value)
{
    const double a = r->bottomLeft->position.y + value;
    if (a <= r->topLeft->position.y || r->regionsAbove.empty())
        return;
    const double excess = a - r->topLeft->position.y;
    for (CGraphRegion* p : r->regionsAbove) {
        p->bottomExtension = static_cast<int>(std::max(static_cast<double>(p->bottomExtension), excess));
        PropagateBottomOffset(p, p->bottomExtension);
    }
}

/// Carries the part of a negative top extension that reaches below the region's bottom into the regions
/// below, as PropagateBottomOffset does upward.
void PropagateTopOffset(CGraphRegion* r, int value)
{
    const double a = r->topLeft->position.y + value;
    if (a >= r->bottomLeft->position.y || r->regionsBelow.empty())
        return;
    const double excess = a - r->bottomLeft->position.y;
    for (CGraphRegion* p : r->regionsBelow) {
        p->topExtension = static_cast<int>(std::min(static_cast<double>(p->topExtension), excess));
        PropagateTopOffset(p, p->topExtension);
    }
}

double BranchSlack(double inset, double height)
{
    double v = inset;
    if (height * 0.5 < v)
        v = height * 0.5 - 1.0;
    return v;
}

} // namespace

void CFillGraph::SetRegionEndOffsets()
{
    const double d = regionEndInset;
    if (d <= 0.0)
        return;
    auto singly = [](const NeighbourRegions& list, bool below) {
        return std::none_of(list.begin(), list.end(),
            [below](const CGraphRegion* n) { return (below ? n->regionsAbove : n->regionsBelow).size() > 1; });
    };
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        if (r->regionsAbove.size() >= 2 && singly(r->regionsAbove, false)) {
            const double h = r->topLeft->position.y - r->bottomRight->position.y;
            for (std::size_t i = 0; i + 1 < r->regionsAbove.size(); ++i) {
                CGraphRegion* a = r->regionsAbove[i];
                CGraphRegion* b = r->regionsAbove[i + 1];
                const double v = BranchSlack(d, h);
                if (v <= 0.0)
                    continue;
                const int n = -static_cast<int>(v);
                r->topExtension = n;
                a->bottomExtension = n;
                b->bottomExtension = n;
                const double mean = (a->bottomRight->position.x + b->bottomLeft->position.x) / 2.0;
                a->secondBottomCornerX = mean;
                b->bottomCornerX = mean;
            }
        } else if (r->regionsAbove.empty()) {
            r->topExtension = -static_cast<int>(d);
            PropagateTopOffset(r, r->topExtension);
        }
    }
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        if (r->regionsBelow.size() >= 2 && singly(r->regionsBelow, true)) {
            const double h = r->topLeft->position.y - r->bottomRight->position.y;
            for (std::size_t i = 0; i + 1 < r->regionsBelow.size(); ++i) {
                CGraphRegion* a = r->regionsBelow[i];
                CGraphRegion* b = r->regionsBelow[i + 1];
                const double v = BranchSlack(d, h);
                if (v <= 0.0)
                    continue;
                const int n = static_cast<int>(v);
                r->bottomExtension = n;
                a->topExtension = n;
                b->topExtension = n;
                const double mean = (a->topRight->position.x + b->topLeft->position.x) / 2.0;
                a->secondTopCornerX = mean;
                b->topCornerX = mean;
            }
        } else if (r->regionsBelow.empty()) {
            r->bottomExtension = static_cast<int>(d);
            PropagateBottomOffset(r, r->bottomExtension);
        }
    }
}

} // namespace corvantia
