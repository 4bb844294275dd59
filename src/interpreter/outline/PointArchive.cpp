/*
 * Stores and loads graphs of outline points that refer to one another through links, twins and
 * ring pointers. Both directions keep a stack of frames: a frame runs through its point's fields
 * until it meets a reference, a new point found there gets a frame of its own, and the earlier
 * frame resumes once that one is done. The stored order follows from this walk, so the storing and
 * loading stages have to stay in step. While loading, new points go to the pool that a
 * PointPoolScope has set for the thread.
 */
#include "interpreter/outline/PointArchive.h"

#include "interpreter/outline/DPoint.h"
#include "platform/serial/Archive.h"

#include <cstdint>

namespace corvantia::interpreter {

namespace {

// Borrowed, not owned: PointPoolScope sets and restores it, and the pool has to outlive that
// scope. Since it is per thread, a load never fills the pool of another thread.
thread_local PointPool* t_pool = nullptr;

/// The smallest stored point reference: a 16-bit tag.
constexpr std::size_t kReferenceBytes = 2;

/// Where the walk over one point's stored fields stands. The fields are, in order: the links, the twins, the marks,
/// the ring pointers, the position; only the references can lead to a point whose own fields come next.
enum class Stage { LinkCount, Links, TwinCount, Twins, Marks, Prev, Next, Position, Done };

struct StoreFrame {
    const CDPoint* point;
    Stage stage = Stage::LinkCount;
    std::size_t index = 0;
};

struct LoadFrame {
    CDPoint* point;
    Stage stage = Stage::LinkCount;
    std::size_t index = 0;
};

// Order and widths have to match ReadMarks: four 32-bit integers, a double, then three more 32-bit
// integers.
void WriteMarks(CArchive& ar, const CDPoint& p)
{
    ar << static_cast<std::int32_t>(p.m_nSerial) << static_cast<std::int32_t>(p.m_nFlags);
    ar << static_cast<std::int32_t>(p.m_nState) << static_cast<std::int32_t>(p.m_nCorner);
    ar << p.m_dArc;
    ar << static_cast<std::int32_t>(p.m_nNumber) << static_cast<std::int32_t>(p.m_nGroup)
       << static_cast<std::int32_t>(p.m_nOutline);
}

void ReadMarks(CArchive& ar, CDPoint& p)
{
    p.m_nSerial = ar.ReadValue<std::int32_t>();
    p.m_nFlags = ar.ReadValue<std::int32_t>();
    p.m_nState = ar.ReadValue<std::int32_t>();
    p.m_nCorner = ar.ReadValue<std::int32_t>();
    p.m_dArc = ar.ReadValue<double>();
    p.m_nNumber = ar.ReadValue<std::int32_t>();
    p.m_nGroup = ar.ReadValue<std::int32_t>();
    p.m_nOutline = ar.ReadValue<std::int32_t>();
}

/// Writes the plain fields of the frame up to its next reference and answers that reference in `target`; false
/// when the point is finished.
bool NextStoredReference(CArchive& ar, StoreFrame& f, const CDPoint*& target)
{
    const CDPoint& p = *f.point;
    for (;;) {
        switch (f.stage) {
        case Stage::LinkCount:
            ar.WriteCount(p.m_Links.size());
            f.stage = Stage::Links;
            f.index = 0;
            break;
        case Stage::Links:
            if (f.index < p.m_Links.size()) {
                // The index moves on before the return, so the next call on this frame, perhaps
                // after a long walk through the target, continues with the following link.
                target = p.m_Links[f.index++];
                return true;
            }
            f.stage = Stage::TwinCount;
            break;
        case Stage::TwinCount:
            ar.WriteCount(p.m_Twins.size());
            f.stage = Stage::Twins;
            f.index = 0;
            break;
        case Stage::Twins:
            if (f.index < p.m_Twins.size()) {
                target = p.m_Twins[f.index++];
                return true;
            }
            f.stage = Stage::Marks;
            break;
        case Stage::Marks:
            WriteMarks(ar, p);
            f.stage = Stage::Prev;
            break;
        case Stage::Prev:
            f.stage = Stage::Next;
            target = p.m_pPrev;
            return true;
        case Stage::Next:
            f.stage = Stage::Position;
            target = p.m_pNext;
            return true;
        case Stage::Position:
            ar << p.x << p.y;
            f.stage = Stage::Done;
            break;
        case Stage::Done:
            return false;
        }
    }
}

/// Reads the plain fields of the frame up to its next reference and answers where that reference goes; null
/// when the point is finished.
CDPoint** NextLoadedReference(CArchive& ar, LoadFrame& f)
{
    CDPoint& p = *f.point;
    for (;;) {
        switch (f.stage) {
        case Stage::LinkCount:
            // Sized once here with null slots, so the addresses handed out in the Links stage stay
            // valid, and a load that throws midway leaves null in the slots it did not reach.
            p.m_Links.assign(ar.ReadCount(kReferenceBytes), nullptr);
            f.stage = Stage::Links;
            f.index = 0;
            break;
        case Stage::Links:
            if (f.index < p.m_Links.size())
                return &p.m_Links[f.index++];
            f.stage = Stage::TwinCount;
            break;
        case Stage::TwinCount:
            p.m_Twins.assign(ar.ReadCount(kReferenceBytes), nullptr);
            f.stage = Stage::Twins;
            f.index = 0;
            break;
        case Stage::Twins:
            if (f.index < p.m_Twins.size())
                return &p.m_Twins[f.index++];
            f.stage = Stage::Marks;
            break;
        case Stage::Marks:
            ReadMarks(ar, p);
            f.stage = Stage::Prev;
            break;
        case Stage::Prev:
            f.stage = Stage::Next;
            return &p.m_pPrev;
        case Stage::Next:
            f.stage = Stage::Position;
            return &p.m_pNext;
        case Stage::Position:
            p.x = ar.ReadValue<double>();
            p.y = ar.ReadValue<double>();
            f.stage = Stage::Done;
            break;
        case Stage::Done:
            return nullptr;
        }
    }
}

// A point's fields are split by those of the new points it leads to. If A and B link only each
// other, A's link count of 1 is followed by B's header and all of B's fields, where A appears as a
// mere reference, and then by A's twin count, marks, ring pointers and position.
void StoreFrom(CArchive& ar, const CDPoint& root)
{
    std::vector<StoreFrame> stack{{&root}};
    while (!stack.empty()) {
        const CDPoint* target = nullptr;
        if (!NextStoredReference(ar, stack.back(), target)) {
            stack.pop_back();
            continue;
        }
        if (ar.WriteObjectHeader(target))
            stack.push_back({target});
    }
}

/// Reads a reference; a new point is handed to the pool and its fields are left for the caller's walk.
CDPoint* ReadHeader(CArchive& ar, bool& fieldsFollow)
{
    CObject* object = ar.ReadObjectHeader(&CDPoint::classRecord, fieldsFollow);
    auto* point = static_cast<CDPoint*>(object);
    if (fieldsFollow) {
        if (!t_pool) {
            // Nothing owns the new point yet, so it is deleted before the throw.
            delete point;
            throw CArchiveException(CArchiveException::badClass, "an outline point has no outline set to hold it");
        }
        t_pool->Adopt(point);
    }
    return point;
}

void LoadFrom(CArchive& ar, CDPoint& root)
{
    std::vector<LoadFrame> stack{{&root}};
    while (!stack.empty()) {
        // The slot lies in the point or in one of its vectors, not in the stack, so pushing a
        // frame cannot move it.
        CDPoint** slot = NextLoadedReference(ar, stack.back());
        if (!slot) {
            stack.pop_back();
            continue;
        }
        bool fieldsFollow = false;
        *slot = ReadHeader(ar, fieldsFollow);
        if (fieldsFollow)
            stack.push_back({*slot});
    }
}

} // namespace

PointPool::PointPool() = default;

// Walks the list rather than the set, so points are deleted in the order they were adopted.
// ReleaseAll empties only the set; the test then skips every point and leaves it to its new owner.
PointPool::~PointPool()
{
    for (CDPoint* point : m_order)
        if (m_points.contains(point))
            delete point;
}

// Takes ownership of a point not adopted before: the set would ignore a repeat, but the list would
// keep it and the destructor would reach it twice.
void PointPool::Adopt(CDPoint* point)
{
    m_points.insert(point);
    m_order.push_back(point);
}

PointPoolScope::PointPoolScope(PointPool& pool) : m_previous(t_pool)
{
    t_pool = &pool;
}

PointPoolScope::~PointPoolScope()
{
    t_pool = m_previous;
}

PointPool* PointPoolInScope()
{
    return t_pool;
}

void WritePointFields(CArchive& ar, const CDPoint& point)
{
    StoreFrom(ar, point);
}

// The given point stays with the caller and is not adopted; the new points it leads to go to the
// pool in scope.
void ReadPointFields(CArchive& ar, CDPoint& point)
{
    LoadFrom(ar, point);
}

void WritePointReference(CArchive& ar, const CDPoint* point)
{
    if (ar.WriteObjectHeader(point))
        StoreFrom(ar, *point);
}

CDPoint* ReadPointReference(CArchive& ar)
{
    bool fieldsFollow = false;
    CDPoint* point = ReadHeader(ar, fieldsFollow);
    if (fieldsFollow)
        LoadFrom(ar, *point);
    return point;
}

void WritePointArray(CArchive& ar, const std::vector<CDPoint*>& points)
{
    ar.WriteCount(points.size());
    for (const CDPoint* point : points)
        WritePointReference(ar, point);
}

// Replaces the earlier entries without deleting their points; if a read throws, the slots not yet
// read are null.
void ReadPointArray(CArchive& ar, std::vector<CDPoint*>& points)
{
    points.assign(ar.ReadCount(kReferenceBytes), nullptr);
    for (CDPoint*& point : points)
        point = ReadPointReference(ar);
}

} // namespace corvantia::interpreter
