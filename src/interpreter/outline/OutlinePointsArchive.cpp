// The stored form of an outline set, and the checks a loaded one passes before anything walks it.
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/outline/PointArchive.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace corvantia::interpreter {

namespace {

// Stored sizes of one element, which the load uses to hold counts against the data that is left.
// They must follow the read and write functions: a segment is 8 bytes of length plus four points
// of 4 + 4 + 8 + 8, which makes 104.
constexpr std::size_t kRectBytes = 16;
constexpr std::size_t kInfoBytes = 16;
constexpr std::size_t kSegmentBytes = 104;

// Does not return, so the checks that call it can go on as if their condition held.
[[noreturn]] void Damaged(const char* what)
{
    throw CArchiveException(CArchiveException::genericException, what);
}

// The order of the sides is the stored format; ReadRect must match it.
void WriteRect(CArchive& ar, const IntRect& r)
{
    ar << r.left << r.top << r.right << r.bottom;
}

void ReadRect(CArchive& ar, IntRect& r)
{
    ar >> r.left >> r.top >> r.right >> r.bottom;
}

// Writes the fields one by one, the reserved word included, so the stored size does not hang on
// how the compiler lays out the struct.
void WriteSegment(CArchive& ar, const BezierSegment& s)
{
    ar << s.length;
    for (const SegmentPoint& p : s.points)
        ar << p.word << p.reserved << p.x << p.y;
}

void ReadSegment(CArchive& ar, BezierSegment& s)
{
    ar >> s.length;
    for (SegmentPoint& p : s.points)
        ar >> p.word >> p.reserved >> p.x >> p.y;
}

/// What a load read, before it is checked and taken over.
struct LoadedSet {
    std::vector<IntRect> groupBounds;
    std::vector<OutlineInfo> info;
    std::vector<CDPoint*> heads;
    std::vector<CDPoint*> removed;
    std::vector<CDPoint*> added;
    std::vector<std::vector<CDPoint*>> sources;
    int retraced = 0;
    std::vector<BezierSegment> segments;
};

/// Every point of every ring belongs to that ring alone and the ring closes; every reference stays inside the
/// set; every point read is owned by a ring or a source outline. Raises an archive exception otherwise.
void CheckLoadedPoints(LoadedSet& set, const PointPool& pool)
{
    std::unordered_set<const CDPoint*> placed;
    for (std::size_t i = 0; i < set.heads.size(); ++i) {
        CDPoint* head = set.heads[i];
        if (!head)
            continue;
        CDPoint* p = head;
        do {
            // Holds comes first so that an unknown pointer is not followed. A failed insert means
            // the point was met before, in this ring or another, which also stops a walk that
            // would circle without reaching its head. In a ring A, B, C where C leads back to B,
            // the predecessor of B is A and not C, so it is refused at C.
            if (!pool.Holds(p) || !placed.insert(p).second || !p->m_pNext || p->m_pNext->m_pPrev != p)
                Damaged("an outline ring of the stored outline set is broken");
            if (!COutlinePoints::IsUsablePosition(p->x, p->y))
                Damaged("a point of the stored outline set lies beyond the design");
            // The outline number is set from the position in the list, whatever the stream held,
            // because GetNext and GetPrev find the head through it.
            p->m_nOutline = static_cast<int>(i);
            p = p->m_pNext;
        } while (p != head);
    }
    for (std::vector<CDPoint*>& source : set.sources)
        for (CDPoint* p : source)
            if (!p || !pool.Holds(p) || !placed.insert(p).second)
                Damaged("a source outline of the stored outline set is damaged");
    // Each placed point is in the pool and was counted once, so equal sizes mean that none is left
    // over. A leftover would have no owner once the pool lets go of its points.
    if (placed.size() != pool.Size())
        Damaged("the stored outline set holds points outside its outlines");
    const auto inRings = [&](const CDPoint* p) { return placed.contains(p); };
    // Null entries are dropped from links and twins, but a pointer to a point that was not placed
    // refuses the whole set.
    const auto keepKnown = [&](std::vector<CDPoint*>& list) {
        if (std::any_of(list.begin(), list.end(), [&](CDPoint* p) { return p && !inRings(p); }))
            Damaged("a stored link leaves the outline set");
        std::erase(list, nullptr);
    };
    for (const CDPoint* p : placed) {
        // The set is keyed by address, so changing the point behind the key does not disturb it.
        auto* point = const_cast<CDPoint*>(p);
        keepKnown(point->m_Links);
        keepKnown(point->m_Twins);
    }
    for (std::vector<CDPoint*>& source : set.sources)
        for (CDPoint* p : source) {
            // Brings loaded source points to the state AddSourcePoint gives them, without ring
            // pointers, and takes away their links as well.
            p->m_pNext = p->m_pPrev = nullptr;
            p->m_Links.clear();
            p->m_Twins.clear();
        }
    // Here a null entry is an error and is not dropped, since removing one entry would shift every
    // later pair by one.
    for (std::vector<CDPoint*>* pairs : {&set.removed, &set.added}) {
        if (pairs->size() % 2 != 0
            || std::any_of(pairs->begin(), pairs->end(), [&](CDPoint* p) { return !p || !inRings(p); }))
            Damaged("a stored link change of the outline set is damaged");
    }
}

} // namespace

void COutlinePoints::Serialize(CArchive& ar)
{
    // Decides for both directions whether the source outlines, the retraced flag and the curve
    // segments are in the stream. Storing and loading must run under the same version, or every
    // field after them is read from the wrong place.
    const bool withSources = ArchiveVersionInForce() >= kSourceOutlinesVersion;
    if (ar.IsStoring()) {
        ar.WriteCount(m_GroupBounds.size());
        for (const IntRect& r : m_GroupBounds)
            WriteRect(ar, r);
        ar.WriteCount(m_OutlineInfo.size());
        for (const OutlineInfo& info : m_OutlineInfo)
            ar << info.marked << info.orientation << info.enclosed << info.group;
        WritePointArray(ar, m_Outlines);
        WritePointArray(ar, m_RemovedLinks);
        WritePointArray(ar, m_AddedLinks);
        if (withSources) {
            ar << static_cast<std::int32_t>(m_SourceOutlines.size());
            for (const std::vector<CDPoint*>& source : m_SourceOutlines)
                WritePointArray(ar, source);
            ar << static_cast<std::int32_t>(m_bRetraced);
            ar << static_cast<std::int32_t>(m_BezierSegments.size());
            for (const BezierSegment& segment : m_BezierSegments)
                WriteSegment(ar, segment);
        }
        ar << static_cast<std::int32_t>(m_nKeepFlag);
        WriteRect(ar, m_Bounds);
        ar << static_cast<std::int32_t>(m_nGroupCount) << static_cast<std::int32_t>(m_nPointCount);
        // This flag is not stored; both directions derive it from the outline count, so a set has
        // the same value after saving as after loading: 1 for two outlines, 0 for one or none.
        m_bEvenOdd = GetOutlineCount() > 1 ? 1 : 0;
        return;
    }

    // The points that whatever holds the set read before it (junctions of a processor) wait in the pool of that
    // holder, and are checked and taken over with the set's own.
    LoadedSet loaded;
    PointPool ownPool;
    PointPool* outerPool = PointPoolInScope();
    PointPool& pool = outerPool ? *outerPool : ownPool;
    {
        // Makes the chosen pool the current one while point arrays are read. The fields after this
        // block hold no points and need no pool.
        PointPoolScope scope(pool);
        loaded.groupBounds.resize(ar.ReadCount(kRectBytes));
        for (IntRect& r : loaded.groupBounds)
            ReadRect(ar, r);
        loaded.info.resize(ar.ReadCount(kInfoBytes));
        for (OutlineInfo& info : loaded.info)
            ar >> info.marked >> info.orientation >> info.enclosed >> info.group;
        ReadPointArray(ar, loaded.heads);
        ReadPointArray(ar, loaded.removed);
        ReadPointArray(ar, loaded.added);
        if (withSources) {
            const auto sources = ar.ReadValue<std::int32_t>();
            if (sources < 0)
                Damaged("the stored outline set has a negative count");
            // Asks for at least two bytes for each source outline before resizing, so that a
            // damaged count fails here and not in a huge allocation.
            ar.EnsureAvailable(static_cast<std::uint64_t>(sources) * 2);
            loaded.sources.resize(static_cast<std::size_t>(sources));
            for (std::vector<CDPoint*>& source : loaded.sources)
                ReadPointArray(ar, source);
            loaded.retraced = ar.ReadValue<std::int32_t>();
            const auto segments = ar.ReadValue<std::int32_t>();
            if (segments < 0)
                Damaged("the stored outline set has a negative count");
            // The count is widened before multiplying: 30,000,000 segments need 3,120,000,000
            // bytes, more than a signed 32-bit number holds.
            ar.EnsureAvailable(static_cast<std::uint64_t>(segments) * kSegmentBytes);
            loaded.segments.resize(static_cast<std::size_t>(segments));
            for (BezierSegment& segment : loaded.segments)
                ReadSegment(ar, segment);
        }
    }
    const auto keep = ar.ReadValue<std::int32_t>();
    IntRect bounds;
    ReadRect(ar, bounds);
    const auto groups = ar.ReadValue<std::int32_t>();
    const auto pointCount = ar.ReadValue<std::int32_t>();
    // Outlines and their records are looked up by the same index, so the two lists must be equally
    // long.
    if (loaded.info.size() != loaded.heads.size())
        Damaged("the stored outline set has a record count unlike its outline count");
    CheckLoadedPoints(loaded, pool);

    // The old contents go only after every read and check has passed. The pool then gives up the
    // points, and the moves below make the set their owner.
    RemoveAll();
    pool.ReleaseAll();
    m_GroupBounds = std::move(loaded.groupBounds);
    m_OutlineInfo = std::move(loaded.info);
    m_Outlines = std::move(loaded.heads);
    m_RemovedLinks = std::move(loaded.removed);
    m_AddedLinks = std::move(loaded.added);
    m_SourceOutlines = std::move(loaded.sources);
    m_bRetraced = loaded.retraced;
    m_BezierSegments = std::move(loaded.segments);
    m_nKeepFlag = keep;
    m_Bounds = bounds;
    m_nGroupCount = groups;
    m_nPointCount = pointCount;
    // Levels, edge rows and outline bounds are not in the stream and described the old outlines;
    // the edge rows even point at points that RemoveAll has just deleted.
    m_Levels.clear();
    m_EdgeRows.clear();
    m_OutlineBounds.clear();
    m_bEvenOdd = GetOutlineCount() > 1 ? 1 : 0;
}

} // namespace corvantia::interpreter
