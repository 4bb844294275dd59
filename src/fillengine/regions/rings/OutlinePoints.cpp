/*
 * Builds outline rings as circular doubly linked lists of points, cuts long sides into short
 * steps, merges points that lie too close together, and answers queries on the links between
 * rings. Points are made in a block store owned by the set and are freed only with it, so an
 * unlinked point can still be pointed at. The heads and outlines arrays run in parallel, one slot
 * per ring. The free functions work through a holder, which remembers each ring's value and an
 * index of shortest links; adding a point or deleting the set drops both. Two segment tests and a
 * nearest-point helper close the code.
 */
#include "fillengine/regions/rings/OutlinePoints.h"

#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/regions/rings/VornoiDiagram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace corvantia {

namespace {

constexpr double kMergeDistance = COutlinePoints::kMergeDistance;
/// Rings of at most this area are dropped by Clean when asked.
constexpr double kSmallRingArea = 2.0;

/// The parts a side from one ring point to the next is cut into at the step, each no longer than the step.
int SideParts(const CPoint2D& from, const CPoint2D& to, double step)
{
    // The extra part means a side of any length above zero gets at least one point between its
    // ends: length 3 at step 5 gives 1 + 1 = 2 parts, and length 10 gives 2 + 1 = 3 parts of 3.33.
    // A side of length zero gives 1 part and so no point between. The step must be above zero.
    return static_cast<int>(std::ceil(to.Distance(from) / step)) + 1;
}

/// The point `part` parts of `parts` along the side from `start` to `to`.
CPoint2D SidePoint(const CPoint2D& start, const CPoint2D& to, int part, int parts)
{
    // Each position is worked out from the start instead of being added up part by part, so
    // rounding does not build up, and a caller with the same ends and parts gets the same bits.
    return start + (to - start) * (static_cast<double>(part) / parts);
}

} // namespace

CDPoint::CDPoint(const CDPoint& other) : CPoint2D(other)
{
    *this = other;
}

CDPoint::CDPoint(CDPoint&& other) noexcept : CPoint2D(other)
{
    *this = std::move(other);
}

CDPoint& CDPoint::operator=(const CDPoint& other)
{
    if (this == &other)
        return *this;
    AssignWithoutLinks(other);
    links = other.links;
    return *this;
}

// The ring neighbours are copied as plain pointers, so they still point back at the other point,
// not at this one. Only the link list is handed over.
CDPoint& CDPoint::operator=(CDPoint&& other) noexcept
{
    if (this == &other)
        return *this;
    AssignWithoutLinks(other);
    links = std::move(other.links);
    return *this;
}

CDPoint CDPoint::CopyWithoutLinks() const
{
    CDPoint copy;
    copy.AssignWithoutLinks(*this);
    return copy;
}

// The marker, the links and the coincident points are left as they are. Taking next and prev does
// not put this point into the ring: whoever needs that has to join it to its neighbours
// afterwards.
void CDPoint::AssignWithoutLinks(const CDPoint& other)
{
    x = other.x;
    y = other.y;
    next = other.next;
    prev = other.prev;
    connectionId = other.connectionId;
    fixedFlag = other.fixedFlag;
    attribute = other.attribute;
    ringIndex = other.ringIndex;
    objectIndex = other.objectIndex;
    arcLength = other.arcLength;
    pointIndex = other.pointIndex;
    sequenceIndex = other.sequenceIndex;
    secondIndex = other.secondIndex;
    source = other.source;
}

// Links are compared by position, not by address, so a different point at the same place counts as
// a link already there.
bool CDPoint::HasLinkAt(const CPoint2D& position) const
{
    return std::any_of(links.begin(), links.end(), [&](const CDPoint* l) { return *l == position; });
}

// Changes this point's list alone. A link that can be followed both ways takes a second call on
// the other point.
int CDPoint::AddLink(CDPoint* other)
{
    if (other == this || HasLinkAt(*other))
        return 0;
    links.push_back(other);
    return 1;
}

// Drops the first link found at the position, in this direction only; the other point's link back
// stays.
int CDPoint::RemoveLinkAt(const CPoint2D& position)
{
    auto it = std::find_if(links.begin(), links.end(), [&](const CDPoint* l) { return *l == position; });
    if (it == links.end())
        return 0;
    links.erase(it);
    return 1;
}

// Reaches just the points this one links to. A point that links here without being linked back
// keeps its pointer. The loop relies on no point linking to itself, which AddLink refuses, as the
// erase would otherwise change the list being walked.
void CDPoint::ClearLinks()
{
    for (CDPoint* l : links)
        std::erase(l->links, this);
    links.clear();
}

void CDPoint::AddCoincident(CDPoint* other)
{
    if (std::find(coincident.begin(), coincident.end(), other) == coincident.end())
        coincident.push_back(other);
}

namespace {

/// The points of a set's first block, and of its largest.
constexpr std::size_t kFirstPointBlock = 32;
// Blocks hold 32, 64, 128 points and so on, doubling until they reach 4096 and staying at that
// size.
constexpr std::size_t kLargestPointBlock = 4096;

} // namespace

// The blocks are raw memory, so the points built in them are destroyed by hand, as many as were
// used, and the memory is given back with the full room it was allocated with.
COutlinePoints::PointStore::~PointStore()
{
    std::allocator<CDPoint> allocator;
    for (const Block& block : m_blocks) {
        std::destroy_n(block.points, block.used);
        allocator.deallocate(block.points, block.room);
    }
}

CDPoint& COutlinePoints::PointStore::Add(const CDPoint& from)
{
    if (m_blocks.empty() || m_blocks.back().used == m_blocks.back().room) {
        const std::size_t room
            = m_blocks.empty() ? kFirstPointBlock : std::min(2 * m_blocks.back().room, kLargestPointBlock);
        // Room for the block's record is made before the block itself is allocated, so push_back
        // cannot throw and lose the new memory.
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back({std::allocator<CDPoint>().allocate(room), room, 0});
    }
    Block& block = m_blocks.back();
    // The count goes up after the point is built. If copying throws, the destructor will not try
    // to destroy a point that never came to be.
    CDPoint* p = std::construct_at(block.points + block.used, from);
    ++block.used;
    ++m_size;
    return *p;
}

COutlinePoints::COutlinePoints() = default;
COutlinePoints::~COutlinePoints() = default;

CDPoint* COutlinePoints::Head(int ring) const
{
    if (ring < 0 || ring >= RingCount())
        throw std::out_of_range("ring index");
    return heads[static_cast<std::size_t>(ring)];
}

// Takes the values of the given point but none of its ties to other points. The next and prev
// pointers are still those of the source, so the caller must set them before the ring is walked.
CDPoint* COutlinePoints::NewPoint(const CDPoint& from)
{
    CDPoint& p = m_store.Add(from);
    p.links.clear();
    p.coincident.clear();
    p.connectionId = -1;
    return &p;
}

// The point behind is read through after->next, so that pointer has to be overwritten last. With A
// followed by C, inserting B after A gives A, B, C; on a ring of one point, both neighbours become
// that point.
void COutlinePoints::LinkAfter(CDPoint* after, CDPoint* p)
{
    p->prev = after;
    p->next = after->next;
    after->next->prev = p;
    after->next = p;
}

// Leaves the point alone in a ring of its own, still owned by the store. The ring's head is not
// looked at here, so a caller that unlinks the head must move it first.
void COutlinePoints::Unlink(CDPoint* p)
{
    p->prev->next = p->next;
    p->next->prev = p->prev;
    p->next = p->prev = p;
}

// Adds the points strictly between two ends behind `after`, in order; neither end is added. A step
// of zero or less adds nothing. From (0,0) to (10,0) at step 5 there are 3 parts, so points go in
// at x = 3.33 and 6.67.
void COutlinePoints::Subdivide(int ring, CDPoint* from, const CDPoint& to, double step, CDPoint* after)
{
    if (step <= 0.0)
        return;
    const int n = SideParts(*from, to, step);
    // Exactly one fixed end hands its partner's attribute to the points between; else the larger one wins.
    int attribute = std::max(from->attribute, to.attribute);
    if ((from->fixedFlag != 0) != (to.fixedFlag != 0))
        attribute = from->fixedFlag ? to.attribute : from->attribute;
    const CPoint2D start = *from;
    CDPoint* last = after;
    for (int i = 1; i < n; ++i) {
        // The copy comes from the far end, so a point between carries the object and point index
        // of the corner it leads to, while its source is passed on from the near end.
        CDPoint* q = NewPoint(to);
        const CPoint2D at = SidePoint(start, to, i, n);
        q->x = at.x;
        q->y = at.y;
        q->fixedFlag = 0;
        q->ringIndex = ring;
        q->source = last->source;
        q->attribute = attribute;
        LinkAfter(last, q);
        last = q;
    }
}

// The value is stored in the ring's outline record only when this call makes the ring; for a ring
// that exists it is ignored. Naming a ring beyond the next free one leaves the skipped rings with
// a null head, which other walks have to pass over.
CDPoint* COutlinePoints::AddPoint(int ring, const CDPoint& point, int value, double step)
{
    if (ring < 0)
        throw std::out_of_range("ring index");
    if (ring >= RingCount()) {
        heads.resize(static_cast<std::size_t>(ring) + 1, nullptr);
        outlines.resize(heads.size());
        outlines[static_cast<std::size_t>(ring)] = {0, 0, 0, value};
    }
    CDPoint* p = NewPoint(point);
    p->ringIndex = ring;
    // The reference is taken after the arrays have grown, since a resize could move the slot it
    // refers to.
    CDPoint*& head = heads[static_cast<std::size_t>(ring)];
    if (!head) {
        head = p;
        p->next = p->prev = p;
        return p;
    }
    // The ring is circular, so its last point is the one before the head.
    CDPoint* last = head->prev;
    p->next = p->prev = p;
    Subdivide(ring, last, *p, step, last);
    // Subdividing may have added points, so the end of the ring is read again; the new point goes
    // behind the last of them.
    CDPoint* tail = head->prev;
    LinkAfter(tail, p);
    return p;
}

// Cuts the side from the last point back to the head. The ring is already circular, so no end
// point is added. An empty ring, a single point or a step of zero or less changes nothing.
void COutlinePoints::CloseRing(int ring, double step)
{
    CDPoint* head = Head(ring);
    if (!head || head->next == head || step <= 0.0)
        return;
    CDPoint* last = head->prev;
    Subdivide(ring, last, *head, step, last);
}

void COutlinePoints::AddPolygons(CPolygonIterator& iterator, int& objectCounter)
{
    for (int object = 0; object < iterator.GetNumObjects(); ++object) {
        for (int outline = 0; outline < iterator.GetNumOutlines(object); ++outline) {
            // New rings go behind those already in the set. An outline without points still takes
            // a slot, with a null head, and each outline of an object after its first is marked as
            // a hole.
            const int ring = RingCount();
            heads.push_back(nullptr);
            outlines.push_back({0, 0, outline > 0 ? 1 : 0, 0});
            const int count = iterator.GetNumOutlinePoints(object, outline);
            for (int k = 0; k < count; ++k) {
                CDPoint p;
                iterator.GetPoint(object, outline, k, p.x, p.y, nullptr, nullptr, nullptr, nullptr);
                p.objectIndex = objectCounter;
                p.pointIndex = k;
                AddPoint(ring, p, 0, kPolygonStep);
            }
            if (heads[static_cast<std::size_t>(ring)])
                CloseRing(ring, kPolygonStep);
        }
        // Counts once per object, even for one without outlines, and hands the running number back
        // so that a later call can go on from it.
        ++objectCounter;
    }
}

// Signed area by summing over the sides: the square (0,0), (1,0), (1,1), (0,1) gives (0 + 2 + 0 +
// 0) / 2 = 1, and the same square walked the other way gives -1. A missing or empty ring answers
// 0.
double COutlinePoints::GetRingArea(int ring) const
{
    if (ring < 0 || ring >= RingCount() || !heads[static_cast<std::size_t>(ring)])
        return 0.0;
    double sum = 0.0;
    const CDPoint* head = heads[static_cast<std::size_t>(ring)];
    const CDPoint* p = head;
    do {
        sum += (p->next->y - p->y) * (p->next->x + p->x);
        p = p->next;
    } while (p != head);
    return sum / 2.0;
}

void COutlinePoints::MergeClosePoints()
{
    for (CDPoint*& head : heads)
        if (head)
            MergeClosePoints(head);
}

void COutlinePoints::MergeClosePoints(CDPoint*& head)
{
    CDPoint* p = head;
    do {
        // Distance is measured from the point that is kept, not from the one just dropped. With
        // points at 0, 0.3 and 0.6 on a line, 0.3 goes and 0.6 stays. At least one point is left
        // in the ring.
        while (p->next != p && p->next->Distance(*p) < kMergeDistance) {
            CDPoint* gone = p->next;
            // The head must move before the unlinking, because Unlink makes the dropped point its
            // own neighbour and the way on would be lost.
            if (gone == head)
                head = gone->next;
            Unlink(gone);
        }
        p = p->next;
    } while (p != head && p->next != p);
}

// Repeats on plain positions what adding, closing and merging do on linked points, so a change to
// the cutting or merging there has to be made here too. A square of side 10 has 3 parts per side,
// hence 4 corners and 4 x 2 points between, 12 in all. A single corner has no sides and comes back
// as one site.
std::vector<CPoint2D> PreparedRingSites(const std::vector<CPoint2D>& corners)
{
    if (corners.empty())
        return {};
    constexpr double kStep = COutlinePoints::kPolygonStep;
    // Side i runs from corner i to the next, the last back to the first; the ring takes room for all its points at
    // once.
    const std::size_t sides = corners.size() > 1 ? corners.size() : 0;
    std::vector<int> parts(sides);
    std::size_t points = corners.size();
    for (std::size_t i = 0; i < sides; ++i) {
        parts[i] = SideParts(corners[i], corners[(i + 1) % sides], kStep);
        points += static_cast<std::size_t>(std::max(parts[i] - 1, 0));
    }
    // The points are merged as the set merges a ring's, walking on from its head: a point nearer the last one kept
    // than the merge distance goes, and where the walk comes round, so does each point from the head on that lies
    // that near the last one kept, the head moving on past it.
    std::vector<CPoint2D> ring;
    ring.reserve(points);
    // Written as a negated less-than so that a distance that is not a number keeps the point, just
    // as the ring merge drops a point only when its comparison holds.
    const auto take = [&ring](const CPoint2D& p) {
        if (ring.empty() || !(p.Distance(ring.back()) < kMergeDistance))
            ring.push_back(p);
    };
    // Each corner follows the points that cut the side from the corner before it, and the side from the last
    // corner back to the first closes the ring.
    const auto cutSide = [&take, &parts, &corners, sides](std::size_t side) {
        const CPoint2D& from = corners[side];
        const CPoint2D& to = corners[(side + 1) % sides];
        for (int part = 1; part < parts[side]; ++part)
            take(SidePoint(from, to, part, parts[side]));
    };
    take(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i) {
        cutSide(i - 1);
        take(corners[i]);
    }
    if (sides > 0)
        cutSide(sides - 1);
    std::size_t head = 0;
    while (ring.size() - head > 1 && ring[head].Distance(ring.back()) < kMergeDistance)
        ++head;
    // The positions from the head, snapped as the sweep takes its sites.
    ring.erase(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(head));
    // Snapping comes after merging, so the merge distances are measured on the unsnapped
    // positions.
    for (CPoint2D& site : ring)
        CVornoiDiagram::Snap(site);
    return ring;
}

void COutlinePoints::Clean(bool removeSmall)
{
    MergeClosePoints();
    if (removeSmall) {
        int lowestRemoved = RingCount();
        // Runs from the last ring down, so that erasing one does not shift those still to be
        // visited. Empty rings have area 0 and go as well. The size of the area is compared, so
        // the direction of the ring does not matter.
        for (int ring = RingCount() - 1; ring >= 0; --ring) {
            if (std::abs(GetRingArea(ring)) > kSmallRingArea)
                continue;
            heads.erase(heads.begin() + ring);
            outlines.erase(outlines.begin() + ring);
            lowestRemoved = ring;
        }
        // Rings behind a removed one have moved down, so their points are told the new index. If
        // ring 1 of 0 to 3 goes, rings 2 and 3 become 1 and 2. With nothing removed, the loop does
        // not run.
        for (int ring = lowestRemoved; ring < RingCount(); ++ring) {
            CDPoint* head = heads[static_cast<std::size_t>(ring)];
            if (!head)
                continue;
            CDPoint* p = head;
            do {
                p->ringIndex = ring;
                p = p->next;
            } while (p != head);
        }
    }
    ComputeArcLengths();
    ComputeOrientations();
}

void COutlinePoints::ComputeArcLengths()
{
    for (CDPoint* head : heads) {
        if (!head)
            continue;
        double sum = 0.0;
        CDPoint* p = head->next;
        CDPoint* before = head;
        while (p != head) {
            sum += p->Distance(*before);
            p->arcLength = sum;
            before = p;
            p = p->next;
        }
        // The head receives the full length round the ring, not 0: a square of side 10 with four
        // points has 10, 20, 30 on the later points and 40 on the head.
        head->arcLength = sum + head->Distance(*before);
    }
}

namespace {

/// Whether the holder knows the value of every ring of its point set, each given to all the ring's points.
bool EveryRingValueKnown(const OutlinePointsHolder& holder)
{
    // The remembered values count only for the very set they were recorded for and for the same
    // number of rings. Empty rings need no value, since no point carries one.
    const COutlinePoints& set = *holder.points;
    if (holder.valuesOf != &set || holder.ringValueKnown.size() != set.heads.size())
        return false;
    for (std::size_t ring = 0; ring < set.heads.size(); ++ring)
        if (set.heads[ring] && !holder.ringValueKnown[ring])
            return false;
    return true;
}

/// The shortest link of every pair of rings; among equal lengths the one met first, point by point.
std::unique_ptr<RingLinkIndex> IndexRingLinks(const COutlinePoints& set)
{
    std::unordered_map<const CDPoint*, std::size_t> ringOf;
    for (std::size_t ring = 0; ring < set.heads.size(); ++ring) {
        CDPoint* head = set.heads[ring];
        if (!head)
            continue;
        const CDPoint* p = head;
        do {
            ringOf.emplace(p, ring);
            p = p->next;
        } while (p != head);
    }
    // A linked point outside every ring keeps its own value, so it counts as a ring of its own.
    std::unordered_map<const CDPoint*, std::size_t> loneRing;
    auto groupOf = [&](const CDPoint* p) {
        if (const auto it = ringOf.find(p); it != ringOf.end())
            return it->second;
        // Lone points are numbered from the ring count upward, so their numbers cannot clash with
        // a ring's.
        return set.heads.size() + loneRing.emplace(p, loneRing.size()).first->second;
    };
    auto index = std::make_unique<RingLinkIndex>();
    std::unordered_map<std::uint64_t, std::size_t> slotOfPair;
    std::size_t order = 0;
    set.ForEachPoint([&](const CDPoint* p) {
        const std::size_t from = ringOf.at(p);
        for (const CDPoint* l : p->links) {
            const std::size_t to = groupOf(l);
            const double length = l->Distance(*p);
            // The order goes up for links within a ring too, so that it stays the link's place
            // among all links. Those links are then skipped: both ends share one value, so they
            // can never be open.
            const RingLinkIndex::Link link{length, order++, p, l};
            if (to == from)
                continue;
            // The pair is directed, with the ring it leaves in the upper 32 bits and the ring it
            // reaches in the lower. Ring 1 to 2 and ring 2 to 1 are kept apart, because an open
            // link runs from a non-zero value to zero.
            const std::uint64_t pair = (static_cast<std::uint64_t>(from) << 32) | static_cast<std::uint64_t>(to);
            const auto [slot, added] = slotOfPair.emplace(pair, index->shortest.size());
            if (added)
                index->shortest.push_back(link);
            else if (length < index->shortest[slot->second].length)
                index->shortest[slot->second] = link;
        }
    });
    return index;
}

/// Every open link, point by point: the shortest, the first of equals.
const RingLinkIndex::Link* ScanForShortestOpenLink(const COutlinePoints& set, RingLinkIndex::Link& best)
{
    bool found = false;
    best.length = std::numeric_limits<double>::max();
    set.ForEachPoint([&](const CDPoint* p) {
        if (p->objectIndex == 0)
            return;
        for (const CDPoint* l : p->links) {
            if (l->objectIndex != 0)
                continue;
            const double d = l->Distance(*p);
            if (d < best.length) {
                best = {d, 0, p, l};
                found = true;
            }
        }
    });
    return found ? &best : nullptr;
}

} // namespace

void SetRingValue(OutlinePointsHolder& holder, int ring, int value)
{
    if (!holder.points)
        return;
    COutlinePoints& set = *holder.points;
    if (ring < 0 || ring >= set.RingCount())
        return;
    // A different set, or one that has had points added since, makes all remembered values unknown
    // again, and the link index goes with them.
    if (holder.valuesOf != &set) {
        holder.valuesOf = &set;
        holder.ringValues.assign(set.heads.size(), 0);
        holder.ringValueKnown.assign(set.heads.size(), 0);
        holder.ringLinks.reset();
    }
    const auto index = static_cast<std::size_t>(ring);
    set.outlines[index].value = value;
    // Only SetRingValue writes the points' values once the rings are built, so a ring that already carries the
    // value needs no walk.
    if (holder.ringValueKnown[index] && holder.ringValues[index] == value)
        return;
    holder.ringValues[index] = value;
    holder.ringValueKnown[index] = 1;
    CDPoint* head = set.heads[index];
    if (!head)
        return;
    CDPoint* p = head;
    do {
        p->objectIndex = value;
        p = p->next;
    } while (p != head);
}

// Relies on each ring's points sharing the value in its outline record. If they were mixed, a
// later SetRingValue with that same value would skip the walk and leave the others unchanged.
void KeepRingValuesAsAdded(OutlinePointsHolder& holder)
{
    if (!holder.points)
        return;
    const COutlinePoints& set = *holder.points;
    holder.valuesOf = &set;
    holder.ringValues.resize(set.outlines.size());
    for (std::size_t ring = 0; ring < set.outlines.size(); ++ring)
        holder.ringValues[ring] = set.outlines[ring].value;
    holder.ringValueKnown.assign(set.heads.size(), 1);
    holder.ringLinks.reset();
}

// Looks for the shortest link from a point with a non-zero value to one with value zero. Answers 0
// and leaves the four outputs untouched when there is none.
int FindShortestOpenLink(OutlinePointsHolder& holder, int& ringA, int& ringB, CPoint2D& a, CPoint2D& b)
{
    if (!holder.points)
        return 0;
    const COutlinePoints& set = *holder.points;
    RingLinkIndex::Link scanned;
    const RingLinkIndex::Link* best = nullptr;
    if (EveryRingValueKnown(holder)) {
        // The index rests on positions and links, not on values, so it survives changes of ring
        // values and is built once. The values are read afresh from the two end points below.
        if (!holder.ringLinks)
            holder.ringLinks = IndexRingLinks(set);
        for (const RingLinkIndex::Link& link : holder.ringLinks->shortest) {
            if (link.from->objectIndex == 0 || link.to->objectIndex != 0)
                continue;
            // Equal lengths are settled by the link's place in the full walk, so the index picks
            // the same link as the scan would.
            if (!best || link.length < best->length || (link.length == best->length && link.order < best->order))
                best = &link;
        }
    } else {
        best = ScanForShortestOpenLink(set, scanned);
    }
    if (!best)
        return 0;
    ringA = best->from->ringIndex;
    ringB = best->to->ringIndex;
    a = *best->from;
    b = *best->to;
    return 1;
}

double GetLongestLink(const OutlinePointsHolder& holder)
{
    if (!holder.points)
        return 0.0;
    double longest = 0.0;
    holder.points->ForEachPoint([&](const CDPoint* p) {
        for (const CDPoint* l : p->links)
            longest = std::max(longest, l->Distance(*p));
    });
    return longest;
}

CDPoint* AddOutlinePoint(OutlinePointsHolder& holder, int ring, int value, int fixedFlag, int attribute,
    const void* source, double x, double y)
{
    if (!holder.points)
        holder.points = std::make_unique<COutlinePoints>();
    // The set keeps its address when a point is added, so comparing addresses would not notice the
    // change; what was remembered is dropped here.
    holder.valuesOf = nullptr;
    holder.ringLinks.reset();
    CDPoint p(x, y);
    p.ringIndex = ring;
    p.objectIndex = value;
    p.fixedFlag = fixedFlag;
    p.attribute = attribute;
    p.source = source;
    return holder.points->AddPoint(ring, p, value, COutlinePoints::kPolygonStep);
}

void DeleteOutlinePoints(OutlinePointsHolder& holder)
{
    // A later set could be allocated at the same address and be taken for this one, so the
    // remembered address is cleared along with the points.
    holder.valuesOf = nullptr;
    holder.ringLinks.reset();
    holder.points.reset();
}

double DistanceToSegment(const CPoint2D& a, const CPoint2D& b, CPoint2D& closest, const CPoint2D& p)
{
    const CPoint2D d = a - b;
    const double dd = d.x * d.x + d.y * d.y;
    // The fraction runs from b to a. With a = (10,0), b = (0,0) and p = (3,4) it is 30 / 100 =
    // 0.3, the closest point is (3,0) and the distance 4. When both ends coincide it is 0 and the
    // closest point is b.
    const double t = dd == 0.0 ? 0.0 : ((p.x - b.x) * d.x + (p.y - b.y) * d.y) / dd;
    closest = t < 0.0 ? b : (t > 1.0 ? a : b + d * t);
    return p.Distance(closest);
}

bool PointOnSegment(double x1, double y1, double x2, double y2, double px, double py, double tol)
{
    // Between the ends the product is negative: for y from 0 to 10 and py = 5 it is -25. The
    // tolerance is thus applied to a product of two distances here, and to a plain distance across
    // the segment.
    if (std::abs(x1 - x2) < tol)
        return (py - y1) * (py - y2) <= tol && std::abs(px - x2) < tol;
    if (std::abs(y1 - y2) < tol)
        return (px - x1) * (px - x2) <= tol && std::abs(py - y2) < tol;
    // Both spans are at least the tolerance here, so with a tolerance above zero neither division
    // is by zero. The point is on the line when its fractions along x and y nearly agree; the
    // tolerance now applies to fractions, not distances.
    const double ty = (py - y1) / (y2 - y1);
    const double tx = (px - x1) / (x2 - x1);
    return std::abs(ty - tx) < 10.0 * tol && ty >= -tol && ty <= 1.0 + tol;
}

// Mind the argument order: the segments are c-b and a-d, with s measured from c to b and t from a
// to d. When they are not parallel, the point, s and t are written even if the answer is false.
bool IntersectRingSegments(const CPoint2D& a, int& parallel, const CPoint2D& c, const CPoint2D& b, const CPoint2D& d,
    CPoint2D& point, double& s, double& t, double tol, double eps)
{
    const double den = (b.y - c.y) * (a.x - d.x) - (d.y - a.y) * (c.x - b.x);
    if (std::abs(den) >= eps) {
        // For c = (0,0), b = (10,0), a = (5,-5), d = (5,5) the denominator is 100, and s and t are
        // both 50 / 100 = 0.5, so the segments meet at (5,0).
        s = ((d.x - a.x) * (c.y - a.y) - (d.y - a.y) * (c.x - a.x)) / den;
        t = ((c.y - a.y) * (b.x - c.x) - (b.y - c.y) * (c.x - a.x)) / den;
        point = c + (b - c) * s;
        parallel = 0;
        return s >= -tol && s <= 1.0 + tol && t >= -tol && t <= 1.0 + tol;
    }
    parallel = 1;
    const double cb = b.Distance(c);
    // Parallel segments report one point, the first that fits: shared ends, then a or d on c-b,
    // then c or b on a-d. For c = (0,0), b = (10,0), a = (4,0), d = (14,0) that is a, with s = 0.4
    // and t = 0, though the overlap runs on to x = 10.
    if (a == c || d == c) {
        point = c;
        s = 0.0;
        t = d == c ? 1.0 : 0.0;
        return true;
    }
    if (a == b || d == b) {
        point = b;
        s = 1.0;
        t = d == b ? 1.0 : 0.0;
        return true;
    }
    if (PointOnSegment(c.x, c.y, b.x, b.y, a.x, a.y, tol)) {
        point = a;
        s = cb == 0.0 ? 0.0 : a.Distance(c) / cb;
        t = 0.0;
        return true;
    }
    if (PointOnSegment(c.x, c.y, b.x, b.y, d.x, d.y, tol)) {
        point = d;
        s = cb == 0.0 ? 0.0 : d.Distance(c) / cb;
        t = 1.0;
        return true;
    }
    const double ad = d.Distance(a);
    // Reached when neither a nor d was found on c-b, which leaves the case of c-b lying within
    // a-d; c is tried first.
    for (const bool atC : {true, false}) {
        const CPoint2D& q = atC ? c : b;
        if (PointOnSegment(a.x, a.y, d.x, d.y, q.x, q.y, tol)) {
            point = q;
            s = atC ? 0.0 : 1.0;
            t = ad == 0.0 ? 0.0 : q.Distance(a) / ad;
            return true;
        }
    }
    return false;
}

} // namespace corvantia
