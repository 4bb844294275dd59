#include "fillengine/regions/autodir/SkeletonProcessor.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/OutlineRegion.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>

namespace corvantia {

namespace {

constexpr double kRingStep = 5.0;
/// Two links of one ring point cross the shape when their outline ratio is above this.
constexpr double kAcrossRatio = 2.0;
constexpr double kBranchThreshold = 2.0;
/// Distances along the skeleton never fall below this step.
constexpr double kLeastStep = 0.00001;
/// A direction line ending this close to an outline point ends on it.
constexpr double kOnPoint = 0.01;
constexpr int kFirstSideLabel = -89;
/// A skeleton point on an edge between two triangles links to the four other midpoints of their sides.
constexpr std::size_t kInnerChordLinks = 4;
/// The skeleton points of the last shape built on a thread are kept, with the room of their links, for the next
/// shape: a large shape makes thousands of points, and making each with its links and freeing them again costs
/// more than linking them. No more than this many are kept.
constexpr std::size_t kMostKeptPoints = 1 << 13;

thread_local std::vector<std::unique_ptr<CDPoint>> t_keptPoints;

/// Makes the point as a new one at the place: no links, though it keeps their room, and every value as made.
void Renew(CDPoint& point, const CPoint2D& at)
{
    point.AssignWithoutLinks(CDPoint(at.x, at.y));
    point.links.clear();
    point.coincident.clear();
    point.marker = 0;
}

const CSKHeapNode& AsNode(const CFibHeapNode& node)
{
    return static_cast<const CSKHeapNode&>(node);
}

/// Index of p's link at q's position, or -1.
int LinkIndexAt(const CDPoint* p, const CPoint2D& q)
{
    for (std::size_t i = 0; i < p->links.size(); ++i)
        if (*p->links[i] == q)
            return static_cast<int>(i);
    return -1;
}

/// Links the point to the other unless it has a link at the other's place. A link to the very point, which every
/// triangle round a join meets again, is found without reading where the linked points stand; a place that is not
/// a number matches no place, so only the search by place can answer for it.
void LinkOnce(CDPoint* from, CDPoint* to)
{
    const bool held = *to == *to && std::find(from->links.begin(), from->links.end(), to) != from->links.end();
    if (!held)
        from->AddLink(to);
}

void LinkBoth(CDPoint* a, CDPoint* b)
{
    LinkOnce(a, b);
    LinkOnce(b, a);
}

/// A slot for each link of the triangulation's points, to hold the skeleton point on that link. The points of
/// the boundary sequence keep their slots side by side, by position; any other point keeps a list of its own.
class LinkSlots {
public:
    explicit LinkSlots(const std::vector<CDPoint*>& sequence) : m_sequence(sequence)
    {
        m_first.reserve(sequence.size());
        std::size_t total = 0;
        for (const CDPoint* p : sequence) {
            m_first.push_back(total);
            total += p->links.size();
        }
        m_slots.assign(total, nullptr);
    }

    CDPoint*& Of(const CDPoint* p, std::size_t link)
    {
        const int at = p->sequenceIndex;
        if (at >= 0 && at < static_cast<int>(m_sequence.size()) && m_sequence[static_cast<std::size_t>(at)] == p)
            return m_slots[m_first[static_cast<std::size_t>(at)] + link];
        std::vector<CDPoint*>& own = m_others[p];
        if (own.size() < p->links.size())
            own.resize(p->links.size(), nullptr);
        return own[link];
    }

private:
    const std::vector<CDPoint*>& m_sequence;
    std::vector<std::size_t> m_first;
    std::vector<CDPoint*> m_slots;
    std::unordered_map<const CDPoint*, std::vector<CDPoint*>> m_others;
};

/// The ring point of a line end: an existing point within reach, or a point inserted into the ring edge the
/// end lies on. `split` remembers which edges have been split, so later ends search their pieces.
CRegionPoint* LineEnd(
    COutlineRegion& region, std::map<CRegionPoint*, CRegionPoint*>& split, const CPoint2D& end, CRegionPoint* source)
{
    CRegionPoint* c = source;
    CRegionPoint* d = source->next;
    CPoint2D projection;
    DistanceToSegment(c->position, d->position, projection, end);
    if (const auto found = split.find(source); found != split.end()) {
        double nearest = std::numeric_limits<double>::max();
        CRegionPoint* e = source;
        const int limit = region.PointCount();
        for (int steps = 0; e != found->second && steps < limit; ++steps, e = e->next) {
            CPoint2D closest;
            const double distance = DistanceToSegment(e->position, e->next->position, closest, end);
            if (distance < nearest) {
                nearest = distance;
                c = e;
                d = e->next;
                projection = closest;
            }
        }
    }
    if (projection.Distance(d->position) < kOnPoint)
        return d;
    if (projection.Distance(c->position) <= kOnPoint)
        return c;
    split[c] = d;
    CRegionPoint* inserted = region.MakePoint();
    inserted->position = projection;
    inserted->outlineIndex = c->outlineIndex;
    inserted->attributeD = std::min(c->attributeD, d->attributeD);
    inserted->attributeA = c->key == 0 ? c->attributeA : (d->key == 0 ? d->attributeA : 0);
    // The point lies on the edge that leaves C, so it names C's piece of the caller's outline, as every point
    // along that edge does; the caller places the direction line on its outline by that name.
    inserted->key = c->key;
    inserted->previous = c;
    inserted->next = d;
    c->next = inserted;
    d->previous = inserted;
    return inserted;
}

} // namespace

void CSKHeapNode::Assign(const CFibHeapNode& other)
{
    const CSKHeapNode& o = AsNode(other);
    key = o.key;
    minusInfinity = o.minusInfinity;
    point = o.point;
}

bool CSKHeapNode::IsEqual(const CFibHeapNode& other) const
{
    const CSKHeapNode& o = AsNode(other);
    return minusInfinity == o.minusInfinity && key == o.key;
}

bool CSKHeapNode::IsLess(const CFibHeapNode& other) const
{
    const CSKHeapNode& o = AsNode(other);
    if (minusInfinity != o.minusInfinity)
        return minusInfinity;
    return key < o.key;
}

CSkeletonProcessor::CSkeletonProcessor() : m_spare(std::move(t_keptPoints))
{
    t_keptPoints.clear();
}

CSkeletonProcessor::~CSkeletonProcessor()
{
    for (std::unique_ptr<CDPoint>& point : m_skeleton) {
        if (m_spare.size() >= kMostKeptPoints)
            break;
        m_spare.push_back(std::move(point));
    }
    if (m_spare.size() > t_keptPoints.size())
        t_keptPoints = std::move(m_spare);
    m_skeleton.clear();
    m_heapNodes.clear();
}

void CSkeletonProcessor::Process(COutlineRegion& region)
{
    constexpr std::size_t kMostRings = 2;
    if (region.outlines.size() > kMostRings || region.outlines.empty())
        return;
    for (std::size_t ring = 0; ring < region.outlines.size(); ++ring) {
        COutlineRegion::ForEachRingPoint(region.outlines[ring], [&](CRegionPoint* p) {
            AddOutlinePoint(
                m_holder, static_cast<int>(ring), 0, p->key, p->attributeA, p, p->position.x, p->position.y);
        });
        m_holder.points->CloseRing(static_cast<int>(ring), kRingStep);
    }
    if (region.outlines.size() == kMostRings)
        m_bridge = 1;
    BuildBoundarySequence();
    if (m_sequence.size() < 2)
        return;
    m_branch = HasBranchTriangle(kBranchThreshold);
    BuildSkeleton();
    if (m_breakArcsA.size() == 2 && m_breakArcsB.size() == 2) {
        // Two breaks give one line, half way.
        m_breakArcsA.insert(m_breakArcsA.begin() + 1, (m_breakArcsA[0] + m_breakArcsA[1]) / 2.0);
        m_breakArcsB.insert(m_breakArcsB.begin() + 1, (m_breakArcsB[0] + m_breakArcsB[1]) / 2.0);
    }
    RemoveCrossingLines();
    InsertDirectionLinks(region);
}

int CSkeletonProcessor::HasBranchTriangle(double threshold) const
{
    const COutlinePoints& points = *m_holder.points;
    auto significant = [&](const CDPoint* p, const CDPoint* q, double limit) {
        if (p->ringIndex != q->ringIndex)
            return true;
        const double perimeter = points.Head(p->ringIndex)->arcLength;
        const auto arcOf = [&](const CDPoint* r) { return r == points.Head(r->ringIndex) ? 0.0 : r->arcLength; };
        double d = std::fabs(arcOf(p) - arcOf(q));
        if (d > perimeter / 2.0)
            d = perimeter - d;
        const double straight = p->Distance(*q);
        return straight > 0.0 && d / straight > limit;
    };
    for (const CDPoint* p : m_sequence)
        for (std::size_t i = 0; i < p->links.size(); ++i) {
            const CDPoint* q = p->links[i];
            if (!significant(p, q, kAcrossRatio))
                continue;
            for (std::size_t j = i + 1; j < p->links.size(); ++j) {
                const CDPoint* r = p->links[j];
                if (significant(p, r, kAcrossRatio) && significant(q, r, threshold)
                    && std::find(q->links.begin(), q->links.end(), r) != q->links.end())
                    return 1;
            }
        }
    return 0;
}

void CSkeletonProcessor::BuildSkeleton()
{
    // One skeleton point on the middle of every triangulation edge, kept in a slot of each end's link; the links
    // of the triangulation's points stay as they are while the skeleton is built.
    LinkSlots slots(m_sequence);
    for (CDPoint* p : m_sequence)
        for (std::size_t i = 0; i < p->links.size(); ++i) {
            if (slots.Of(p, i))
                continue;
            CDPoint* q = p->links[i];
            CDPoint* made = NewSkeletonPoint((*p + *q) * 0.5);
            made->prev = p;
            made->next = q;
            slots.Of(p, i) = made;
            const int back = LinkIndexAt(q, *p);
            if (back >= 0)
                slots.Of(q, static_cast<std::size_t>(back)) = made;
        }
    // The three side midpoints of every triangle are joined.
    for (CDPoint* p : m_sequence)
        for (std::size_t i = 0; i < p->links.size(); ++i) {
            CDPoint* m1 = slots.Of(p, i);
            CDPoint* q = p->links[i];
            for (std::size_t j = 0; j < q->links.size(); ++j) {
                CDPoint* t = q->links[j];
                if (*t == *p)
                    continue;
                const int k = LinkIndexAt(t, *p);
                CDPoint* m2 = slots.Of(q, j);
                if (k < 0 || !m1 || !m2)
                    continue;
                CDPoint* m3 = slots.Of(t, static_cast<std::size_t>(k));
                if (!m3)
                    continue;
                LinkBoth(m1, m2);
                LinkBoth(m1, m3);
                LinkBoth(m2, m3);
            }
        }
    ComputeSequenceArcLengths();

    for (std::size_t i = 0; i < m_skeleton.size(); ++i)
        m_skeleton[i]->sequenceIndex = static_cast<int>(i);
    CDPoint* central = nullptr;
    double widest = -1.0;
    for (const auto& s : m_skeleton) {
        if (s->links.size() != kInnerChordLinks)
            continue;
        const double apart = GetArcDistance(0, s->prev, s->next);
        if (apart > widest) {
            widest = apart;
            central = s.get();
        }
    }
    if (!central)
        return;
    std::vector<double> distances;
    ComputeDistances(central, distances);

    // The skeleton falls into two sides round its central chord; each side's farthest point marks an end.
    std::vector<int> labels(m_skeleton.size(), 0);
    int label = kFirstSideLabel;
    for (CDPoint* o : central->links) {
        if (labels[static_cast<std::size_t>(o->sequenceIndex)] != 0)
            continue;
        std::deque<CDPoint*> queue{o};
        labels[static_cast<std::size_t>(o->sequenceIndex)] = label;
        while (!queue.empty()) {
            CDPoint* p = queue.front();
            queue.pop_front();
            for (CDPoint* l : p->links)
                if (l != central && labels[static_cast<std::size_t>(l->sequenceIndex)] == 0) {
                    labels[static_cast<std::size_t>(l->sequenceIndex)] = label;
                    queue.push_back(l);
                }
        }
        ++label;
    }
    auto farthest = [&](int side) {
        CDPoint* best = nullptr;
        double far = -1.0;
        for (const auto& s : m_skeleton) {
            const std::size_t i = static_cast<std::size_t>(s->sequenceIndex);
            if (labels[i] == side && distances[i] > far) {
                far = distances[i];
                best = s.get();
            }
        }
        return best;
    };
    CDPoint* end1 = farthest(kFirstSideLabel);
    CDPoint* end2 = farthest(kFirstSideLabel + 1);
    if (!end1 || !end2)
        return;
    auto edgeEnd = [](const CDPoint* s) { return s->next->links.size() < s->prev->links.size() ? s->next : s->prev; };
    if (!m_bridge)
        SetupSides(edgeEnd(end1), edgeEnd(end2));
    // A layout that found no sides leaves the shape without lines.
    if (m_rangeA.start < 0 || m_rangeB.start < 0)
        return;
    SampleSides();
    SplitAndSmooth();
}

CDPoint* CSkeletonProcessor::NewSkeletonPoint(const CPoint2D& at)
{
    if (m_spare.empty()) {
        auto& made = m_skeleton.emplace_back(std::make_unique<CDPoint>(at.x, at.y));
        made->links.reserve(kInnerChordLinks);
        return made.get();
    }
    std::unique_ptr<CDPoint>& made = m_skeleton.emplace_back(std::move(m_spare.back()));
    m_spare.pop_back();
    Renew(*made, at);
    return made.get();
}

void CSkeletonProcessor::ComputeDistances(CDPoint* source, std::vector<double>& distances)
{
    // A point joins the heap when the search first reaches it: a point still at the largest key would leave the
    // heap only after every reached one, and change nothing, so the heap holds only the search's front.
    constexpr int kVisited = -90;
    constexpr double kUnreached = std::numeric_limits<double>::max();
    m_heapNodes.assign(m_skeleton.size(), CSKHeapNode{});
    distances.assign(m_skeleton.size(), kUnreached);
    for (std::size_t i = 0; i < m_skeleton.size(); ++i) {
        m_heapNodes[i].point = m_skeleton[i].get();
        m_heapNodes[i].point->marker = 0;
    }
    CFibHeap heap;
    const std::size_t at = source ? static_cast<std::size_t>(source->sequenceIndex) : m_skeleton.size();
    if (at < m_skeleton.size() && m_skeleton[at].get() == source) {
        m_heapNodes[at].key = 0.0;
        heap.Insert(&m_heapNodes[at]);
    }
    while (CFibHeapNode* extracted = heap.ExtractMin()) {
        const CSKHeapNode& node = AsNode(*extracted);
        CDPoint* p = node.point;
        p->marker = kVisited;
        distances[static_cast<std::size_t>(p->sequenceIndex)] = node.key;
        for (CDPoint* l : p->links) {
            if (l->marker == kVisited)
                continue;
            CSKHeapNode& target = m_heapNodes[static_cast<std::size_t>(l->sequenceIndex)];
            const double candidate = std::max(p->Distance(*l) + node.key, kLeastStep);
            if (!(candidate < target.key))
                continue;
            if (target.IsDetached()) {
                target.key = candidate;
                heap.Insert(&target);
            } else {
                CSKHeapNode lowered = target;
                lowered.key = candidate;
                heap.DecreaseKey(&target, lowered);
            }
        }
    }
    for (const std::unique_ptr<CDPoint>& point : m_skeleton)
        point->marker = kVisited;
}

void CSkeletonProcessor::RemoveCrossingLines()
{
    if (m_breakArcsA.empty() || m_breakArcsA.size() != m_breakArcsB.size())
        return;
    const int lastA = static_cast<int>(m_sideA.size()) - 1;
    const int lastB = static_cast<int>(m_sideB.size()) - 1;
    int hintA = 0;
    int hintB = 0;
    auto lineAt = [&](std::size_t i, SideSample& a, SideSample& b) {
        InterpolateAtArc(lastA, a, hintA, m_sideA, m_breakArcsA[i]);
        InterpolateAtArc(lastB, b, hintB, m_sideB, m_breakArcsB[i]);
    };
    SideSample refA;
    SideSample refB;
    lineAt(0, refA, refB);
    for (std::size_t i = 1; i + 1 < m_breakArcsA.size();) {
        SideSample a;
        SideSample b;
        lineAt(i, a, b);
        double s = 0.0;
        double t = 0.0;
        CPoint2D meeting;
        if (SegmentIntersection(s, t, meeting, a.x, a.y, b.x, b.y, refA.x, refA.y, refB.x, refB.y)) {
            m_breakArcsA.erase(m_breakArcsA.begin() + static_cast<std::ptrdiff_t>(i));
            m_breakArcsB.erase(m_breakArcsB.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        refA = a;
        refB = b;
        ++i;
    }
}

void CSkeletonProcessor::InsertDirectionLinks(COutlineRegion& region)
{
    if (m_breakArcsA.size() < 3 || m_breakArcsA.size() != m_breakArcsB.size())
        return;
    std::map<CRegionPoint*, CRegionPoint*> split;
    const int lastA = static_cast<int>(m_sideA.size()) - 1;
    const int lastB = static_cast<int>(m_sideB.size()) - 1;
    int hintA = 0;
    int hintB = 0;
    for (std::size_t i = 1; i + 1 < m_breakArcsA.size(); ++i) {
        SideSample a;
        SideSample b;
        InterpolateAtArc(lastA, a, hintA, m_sideA, m_breakArcsA[i]);
        InterpolateAtArc(lastB, b, hintB, m_sideB, m_breakArcsB[i]);
        if (!a.source || !b.source)
            continue;
        auto* sourceA = static_cast<CRegionPoint*>(const_cast<void*>(a.source));
        auto* sourceB = static_cast<CRegionPoint*>(const_cast<void*>(b.source));
        CRegionPoint* endA = LineEnd(region, split, a, sourceA);
        CRegionPoint* endB = LineEnd(region, split, b, sourceB);
        if (endA->directionLinks.empty() && endB->directionLinks.empty() && endA != endB)
            region.AddDirectionLink(endA, endB);
    }
}

} // namespace corvantia
