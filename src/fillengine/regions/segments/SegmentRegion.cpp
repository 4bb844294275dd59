#include "fillengine/regions/segments/SegmentRegion.h"

#include "fillengine/edgefill/EdgeFillTransformation.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/regions/segments/StripOutline.h"
#include "fillengine/segments/Segment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace corvantia {

namespace {

/// A position this close to a ring point is that point.
constexpr double kSamePoint = 0.001;

/// The value at X along the chord from P (value vP) to Q (value vQ), signed by the side of P that X lies on.
double ValueAlong(const CPoint2D& x, const CPoint2D& p, const CPoint2D& q, double vP, double vQ)
{
    const CPoint2D chord = q - p;
    const double length = std::hypot(chord.x, chord.y);
    if (length == 0.0)
        return vP;
    const CPoint2D offset = x - p;
    const double sign = offset.x * chord.x + offset.y * chord.y < 0.0 ? -1.0 : 1.0;
    return vP + sign * std::hypot(offset.x, offset.y) / length * (vQ - vP);
}

bool HasMapping(const CSegmentRegion* region)
{
    return region->segment && region->segment->mapping;
}

} // namespace

CSegmentRegion::CSegmentRegion() = default;

CSegmentRegion::~CSegmentRegion()
{
    successors.clear();
    predecessors.clear();
}

void CSegmentRegion::MakeSegment()
{
    segment = std::make_unique<CSegment>();
    const std::size_t n = boundary.size();
    if (n == 0)
        return;
    // The boundary keeps the order it was traced in; a region turned since then starts at its D, not its A.
    const auto indexOf = [&](const CRegionPoint* p) {
        const auto it = std::find(boundary.begin(), boundary.end(), p);
        return it == boundary.end() ? std::size_t{0} : static_cast<std::size_t>(it - boundary.begin());
    };
    const auto at = [&](std::size_t i) { return boundary[i % n]; };
    // A strip closed on itself (its far chord is its entry chord crossed back) has each rail run all the way
    // round, so a rail ends at the second visit of its far corner, not at the first point.
    const bool closedOnItself = a && a == c && b == d;
    const auto collect
        = [&](std::vector<CRegionPoint*>& rail, std::size_t from, bool forwards, const CRegionPoint* to) {
              for (std::size_t i = from, k = 0; k < n; ++k, i = forwards ? (i + 1) % n : (i + n - 1) % n) {
                  rail.push_back(at(i));
                  if (at(i) == to && (k > 0 || !closedOnItself))
                      break;
              }
          };
    if (a && c) {
        collect(segment->firstSide, indexOf(a), false, c);
        collect(segment->secondSide, indexOf(b), true, d);
        return;
    }
    // An end region has one rail, the whole boundary from the first end of its chord backwards to the other:
    // from A to B, or, once turned, from D to C.
    if (a)
        collect(segment->firstSide, indexOf(a), false, b);
    else if (d)
        collect(segment->firstSide, indexOf(d), false, c);
}

void CSegmentRegion::Reverse(CSegmentRegion* caller)
{
    std::swap(a, d);
    std::swap(b, c);
    std::list<CSegmentRegion*> oldSuccessors(successors.rbegin(), successors.rend());
    std::list<CSegmentRegion*> oldPredecessors(predecessors.rbegin(), predecessors.rend());
    predecessors = std::move(oldSuccessors);
    successors = std::move(oldPredecessors);
    for (CSegmentRegion* neighbour : predecessors)
        if (neighbour != caller)
            neighbour->Reverse(this);
    for (CSegmentRegion* neighbour : successors)
        if (neighbour != caller)
            neighbour->Reverse(this);
}

void CSegmentRegion::HandOnValues(CSegmentRegion* caller, bool forward)
{
    const double vB = segment->startXa;
    const double vA = segment->startXb;
    const double vD = segment->endXa;
    const double vC = segment->endXb;
    const auto onward = [&] {
        for (auto it = successors.rbegin(); it != successors.rend(); ++it) {
            CSegmentRegion* next = *it;
            if (HasMapping(next) || !c || !d || !next->a || !next->b)
                continue;
            next->PropagateForward(this, ValueAlong(next->b->position, c->position, d->position, vC, vD),
                ValueAlong(next->a->position, c->position, d->position, vC, vD));
        }
    };
    const auto backward = [&] {
        for (auto it = predecessors.rbegin(); it != predecessors.rend(); ++it) {
            CSegmentRegion* before = *it;
            if (HasMapping(before) || !before->c || !before->d)
                continue;
            before->PropagateBackward(this, ValueAlong(before->d->position, a->position, b->position, vA, vB),
                ValueAlong(before->c->position, a->position, b->position, vA, vB));
        }
    };
    if (forward) {
        onward();
        if (vD > vC) {
            flipped = 1;
            for (CSegmentRegion* next : successors)
                next->Flip(this, CPoint2D(vC, segment->y1));
        }
        backward();
    } else {
        backward();
        onward();
        if (vD > vC) {
            flipped = 1;
            Flip(caller, CPoint2D(vC, segment->y1));
        }
    }
}

void CSegmentRegion::PropagateForward(CSegmentRegion* caller, double valueB, double valueA)
{
    if (!segment)
        MakeSegment();
    if (caller) {
        segment->startXa = valueB;
        segment->startXb = valueA;
    }
    segment->BuildMapping(caller ? caller->segment.get() : nullptr, 0, 0);
    HandOnValues(caller, true);
}

void CSegmentRegion::PropagateBackward(CSegmentRegion* caller, double valueD, double valueC)
{
    if (!segment)
        MakeSegment();
    segment->endXa = valueD;
    segment->endXb = valueC;
    segment->BuildMapping(caller ? caller->segment.get() : nullptr, 1, 0);
    HandOnValues(caller, false);
}

void CSegmentRegion::Flip(CSegmentRegion* caller, const CPoint2D& pivot)
{
    if (segment) {
        segment->rowTransform.RotateAbout(std::numbers::pi, pivot);
        segment->rowInverse = segment->rowTransform;
        segment->rowInverse.Invert();
    }
    for (CSegmentRegion* neighbour : predecessors)
        if (neighbour != caller)
            neighbour->Flip(this, pivot);
    for (CSegmentRegion* neighbour : successors)
        if (neighbour != caller)
            neighbour->Flip(this, pivot);
    turned = !turned;
}

CSegmentRegionList::CSegmentRegionList() = default;

CSegmentRegionList::~CSegmentRegionList() = default;

CSegmentRegion* CSegmentRegionList::Root() const
{
    if (regions.empty())
        return nullptr;
    CSegmentRegion* root = regions.front().get();
    for (std::size_t steps = 0; !root->predecessors.empty() && steps <= regions.size(); ++steps)
        root = root->predecessors.front();
    return root;
}

bool CSegmentRegionList::TraceFromChord(COutlineRegion& region, int& counter, bool openOnly)
{
    // The first point whose next point ends a chord gives the start: any chord at first, and once a seam has
    // parted the region, a chord of a line that no piece has been traced across yet.
    const auto startLink = [openOnly](const CRegionPoint* l) -> const CDirectionLineConnector* {
        for (const CDirectionLineConnector& e : l->directionLinks) {
            if (!openOnly)
                return &e;
            if (!e.seam && e.useCount == 0)
                return &e;
        }
        return nullptr;
    };
    for (CRegionPoint* first : region.outlines) {
        CRegionPoint* p = first;
        do {
            CRegionPoint* l = p->next;
            if (const CDirectionLineConnector* link = startLink(l)) {
                CRegionPoint* m = link->partner;
                CSegmentRegion* r1 = TraceRegion(l, m, counter);
                CSegmentRegion* r2 = nullptr;
                // The trace may have dropped links: the chord is looked up again.
                const CDirectionLineConnector* back = nullptr;
                if (!openOnly && !l->directionLinks.empty())
                    back = &l->directionLinks.front();
                for (std::size_t i = 0; openOnly && !back && i < l->directionLinks.size(); ++i)
                    if (l->directionLinks[i].partner == m)
                        back = &l->directionLinks[i];
                if (back && back->partner == m && back->useCount < 2)
                    r2 = TraceRegion(m, l, counter);
                if (r1 && r2) {
                    r2->Reverse(nullptr);
                    r1->predecessors.push_back(r2);
                    r2->successors.push_back(r1);
                }
                return true;
            }
            p = p->next;
        } while (p != first);
    }
    return false;
}

namespace {

/// Every region joined to `start` through neighbour lists.
std::vector<CSegmentRegion*> ChainOf(CSegmentRegion* start)
{
    std::vector<CSegmentRegion*> seen;
    std::vector<CSegmentRegion*> open{start};
    while (!open.empty()) {
        CSegmentRegion* r = open.back();
        open.pop_back();
        if (std::find(seen.begin(), seen.end(), r) != seen.end())
            continue;
        seen.push_back(r);
        open.insert(open.end(), r->successors.begin(), r->successors.end());
        open.insert(open.end(), r->predecessors.begin(), r->predecessors.end());
    }
    return seen;
}

/// The lowest and highest strip x of the regions' rails.
void StripWidth(const std::vector<CSegmentRegion*>& chain, double& lowest, double& highest)
{
    for (const CSegmentRegion* r : chain) {
        if (!r->segment || !r->segment->mapping)
            continue;
        for (int rail = 0; rail < 2; ++rail) {
            const std::size_t n = rail == 0 ? r->segment->firstSide.size() : r->segment->secondSide.size();
            for (std::size_t i = 0; i < n; ++i) {
                const double x = r->MapRailPoint(rail, i).x;
                lowest = std::min(lowest, x);
                highest = std::max(highest, x);
            }
        }
    }
}

/// Chains parted by a seam lie at least this far apart in strip space, and farther than the width of those laid
/// out before, so that no row runs from one into the other even once the direction curves bend the strips.
constexpr double kChainGap = 200.0;

/// Gives a chain's root its start values and hands the strip coordinates on through the chain.
void Propagate(CSegmentRegion* root)
{
    CSegment& segment = *root->segment;
    if (!segment.firstSide.empty() && !segment.secondSide.empty()) {
        segment.startXa = 0.0;
        segment.startXb = segment.firstSide.front()->position.Distance(segment.secondSide.front()->position);
    }
    root->PropagateForward(nullptr, 0.0, 0.0);
}

CSegmentRegion* RootOf(CSegmentRegion* r, std::size_t limit)
{
    for (std::size_t steps = 0; !r->predecessors.empty() && steps <= limit; ++steps)
        r = r->predecessors.front();
    return r;
}

/// A point of one strip lying this far inside another counts as an overlap.
constexpr double kOverlapDepth = 1.0;

/// A region's strip outline: up its first rail, down its second.
std::vector<CPoint2D> StripPoints(const CSegmentRegion& r)
{
    std::vector<CPoint2D> outline;
    if (!r.segment || !r.segment->mapping)
        return outline;
    for (std::size_t i = 0; i < r.segment->firstSide.size(); ++i)
        outline.push_back(r.MapRailPoint(0, i));
    for (std::size_t i = r.segment->secondSide.size(); i-- > 0;)
        outline.push_back(r.MapRailPoint(1, i));
    return outline;
}

/// The region next to `to` on the way from `from` to it along neighbour lists, or null when there is none.
CSegmentRegion* NeighbourOnWay(CSegmentRegion* from, const CSegmentRegion* to)
{
    std::map<const CSegmentRegion*, CSegmentRegion*> cameFrom{{from, nullptr}};
    std::vector<CSegmentRegion*> open{from};
    for (std::size_t next = 0; next < open.size(); ++next) {
        CSegmentRegion* r = open[next];
        for (const std::list<CSegmentRegion*>* neighbours : {&r->successors, &r->predecessors})
            for (CSegmentRegion* n : *neighbours) {
                if (!cameFrom.emplace(n, r).second)
                    continue;
                if (n == to)
                    return r;
                open.push_back(n);
            }
    }
    return nullptr;
}

/// Cuts `region` from all its neighbours on one side, unlinking both ends.
void CutFrom(CSegmentRegion* region, bool predecessors)
{
    std::list<CSegmentRegion*>& side = predecessors ? region->predecessors : region->successors;
    for (CSegmentRegion* n : side)
        (predecessors ? n->successors : n->predecessors).remove(region);
    side.clear();
}

bool Below(const CSegmentRegion* from, const CSegmentRegion* to, std::size_t limit)
{
    std::vector<const CSegmentRegion*> open{from};
    std::vector<const CSegmentRegion*> seen;
    while (!open.empty() && seen.size() <= limit) {
        const CSegmentRegion* r = open.back();
        open.pop_back();
        if (r == to)
            return true;
        if (std::find(seen.begin(), seen.end(), r) != seen.end())
            continue;
        seen.push_back(r);
        open.insert(open.end(), r->successors.begin(), r->successors.end());
    }
    return false;
}

} // namespace

bool CSegmentRegionList::PartOverlappingBranch()
{
    // Every chain is laid out afresh from its root, and numbered.
    std::map<const CSegmentRegion*, std::size_t> chainOf;
    for (const auto& owned : regions) {
        if (chainOf.count(owned.get()))
            continue;
        CSegmentRegion* root = RootOf(owned.get(), regions.size());
        const std::size_t number = chainOf.size();
        for (CSegmentRegion* r : ChainOf(root)) {
            r->MakeSegment();
            chainOf[r] = number;
        }
        Propagate(root);
    }
    std::vector<std::pair<CSegmentRegion*, CStripOutline>> strips;
    for (const auto& owned : regions) {
        CStripOutline outline(StripPoints(*owned));
        if (outline.Encloses())
            strips.emplace_back(owned.get(), std::move(outline));
    }
    const std::size_t limit = regions.size();
    for (std::size_t i = 0; i < strips.size(); ++i)
        for (std::size_t j = i + 1; j < strips.size(); ++j) {
            CSegmentRegion* r = strips[i].first;
            CSegmentRegion* q = strips[j].first;
            if (!strips[i].second.BoxesMeet(strips[j].second) || chainOf[r] != chainOf[q] || Below(r, q, limit)
                || Below(q, r, limit) || !StripsOverlap(strips[i].second, strips[j].second, kOverlapDepth))
                continue;
            // The second of the two is cut off, with its side of the chain, from the neighbours through which the
            // way from the first one reaches it: from its predecessors where two branches part, from its
            // successors where branches traced from their far ends come together.
            const CSegmentRegion* way = NeighbourOnWay(r, q);
            if (!way)
                continue;
            const bool fromBefore
                = std::find(q->predecessors.begin(), q->predecessors.end(), way) != q->predecessors.end();
            CutFrom(q, fromBefore);
            return true;
        }
    return false;
}

void CSegmentRegionList::LayOutChains()
{
    // The first chain keeps its place; each further one is moved along the rows beyond those laid out before.
    std::vector<CSegmentRegion*> laidOut = ChainOf(Root());
    double lowest = std::numeric_limits<double>::max();
    double highest = -std::numeric_limits<double>::max();
    StripWidth(laidOut, lowest, highest);
    for (const auto& owned : regions) {
        if (std::find(laidOut.begin(), laidOut.end(), owned.get()) != laidOut.end())
            continue;
        CSegmentRegion* root = RootOf(owned.get(), regions.size());
        Propagate(root);
        const std::vector<CSegmentRegion*> chain = ChainOf(root);
        double from = std::numeric_limits<double>::max();
        double to = -std::numeric_limits<double>::max();
        StripWidth(chain, from, to);
        if (from <= to && lowest <= highest) {
            const double shift = highest + kChainGap + (highest - lowest) - from;
            for (CSegmentRegion* r : chain) {
                if (!r->segment)
                    continue;
                r->segment->rowTransform.Translate(shift, 0.0);
                r->segment->rowInverse = r->segment->rowTransform;
                r->segment->rowInverse.Invert();
            }
            StripWidth(chain, lowest, highest);
        }
        laidOut.insert(laidOut.end(), chain.begin(), chain.end());
    }
}

void CSegmentRegionList::Build(COutlineRegion& region)
{
    source = &region;
    region.ForEachPoint([](CRegionPoint* p) {
        p->railUse = 0;
        p->traceMark = 0;
    });
    int counter = 1;
    parted = false;
    TraceFromChord(region, counter, false);
    // A seam leaves the pieces beyond it unreached from the first chord: each further chain starts at a line
    // that no piece has been traced across. Every start uses up its chord, so the starts are bounded.
    std::size_t chordEnds = 0;
    region.ForEachPoint([&](const CRegionPoint* p) { chordEnds += p->directionLinks.size(); });
    for (std::size_t starts = 0; parted && starts < chordEnds && TraceFromChord(region, counter, true); ++starts) { }
    if (regions.empty())
        return;
    for (const auto& r : regions)
        r->MakeSegment();
    Propagate(Root());
    // Strips of two branches that bend towards each other may overlap in strip space, where the sweep would lay
    // rows from one into the other: such a branch is parted from the region it leaves, as a seam parts a
    // junction, and laid apart with the other chains.
    for (std::size_t cuts = 0; cuts < regions.size() && PartOverlappingBranch(); ++cuts)
        parted = true;
    if (parted)
        LayOutChains();
}

CRegionPoint* InsertRegionPoint(COutlineRegion& region, const CPoint2D& position, CRegionPoint* after)
{
    if (position.Distance(after->position) < kSamePoint)
        return after;
    if (position.Distance(after->next->position) < kSamePoint)
        return after->next;
    CRegionPoint* p = region.MakePoint();
    p->position = position;
    p->outlineIndex = after->outlineIndex;
    p->previous = after;
    p->next = after->next;
    after->next->previous = p;
    after->next = p;
    return p;
}

} // namespace corvantia
