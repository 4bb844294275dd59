/*
 * Keeps the Bezier handles of an object's points and carries them along when points are copied or
 * moved between objects. A node holds only an identifier, 0 meaning no handles; the handles lie in
 * a record under that identifier in `m_pointObjects`, and `m_pointOwners` leads back to the node,
 * so the three must change together. `AttachHandles` creates and erases the records, and the
 * copying methods go through it.
 */
#include "objects/core/Outlines.h"

#include "platform/numbers/Random.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

CObject* CreateBezierStruct()
{
    return new BezierStruct();
}

// A missing handle stays missing, so callers can pass either side without testing it.
std::unique_ptr<DigitizePoint> CopyOf(const DigitizePoint* point)
{
    return point ? std::make_unique<DigitizePoint>(*point) : nullptr;
}

/// Puts a handle on one side of a node; without a new handle the side is emptied when `removeMissing` asks for it.
/// With `keepExisting` a handle already there takes the new one's place and kind and stays the same point, so that
/// whatever refers to it, such as the points picked for editing, still does.
void PutHandle(
    std::unique_ptr<DigitizePoint>& side, std::unique_ptr<DigitizePoint> handle, bool removeMissing, bool keepExisting)
{
    if (keepExisting && handle && side) {
        *side = *handle;
        side->SetData(handle->GetData());
        return;
    }
    // A null handle without `removeMissing` leaves the side as it was.
    if (handle || removeMissing)
        side = std::move(handle);
}

/// The identifier after `id` in the order in which free identifiers are sought: 0 is never used.
std::uint16_t NextIdentifier(std::uint16_t id)
{
    // The 16-bit value wraps from 65535 to 0, which becomes 1.
    ++id;
    return id == 0 ? 1 : id;
}

} // namespace

const CRuntimeClass BezierStruct::classRecord{"BezierStruct", 1, &CreateBezierStruct, &CObject::classRecord, {}};

BezierStruct::BezierStruct(const BezierStruct& other) : CObject(other)
{
    *this = other;
}

// Copies the points themselves, since each record owns its handles; a change to one record leaves
// the other alone.
BezierStruct& BezierStruct::operator=(const BezierStruct& other)
{
    if (this != &other) {
        m_pIn = CopyOf(other.m_pIn.get());
        m_pOut = CopyOf(other.m_pOut.get());
        m_nValue = other.m_nValue;
    }
    return *this;
}

const CRuntimeClass* BezierStruct::GetRuntimeClass() const
{
    return &classRecord;
}

// Both branches must keep the same order: a 32-bit word, the in handle, the out handle,
// `m_nValue`. The word is written as 0 and its value is dropped on reading.
void BezierStruct::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::uint32_t{0};
        ar.WriteObject(m_pIn.get());
        ar.WriteObject(m_pOut.get());
        ar << m_nValue;
        return;
    }
    ar.ReadValue<std::uint32_t>();
    // The handles are held locally until the last read is done, so a read that throws leaves the
    // old ones in place.
    std::unique_ptr<DigitizePoint> in(ar.ReadOwnedObjectOf<DigitizePoint>());
    std::unique_ptr<DigitizePoint> out(ar.ReadOwnedObjectOf<DigitizePoint>());
    ar >> m_nValue;
    m_pIn = std::move(in);
    m_pOut = std::move(out);
}

// Makes the node's handles match the arguments: a null side is emptied, and a handle already there
// is updated in place.
int COutlines::AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out)
{
    return AttachHandles(node, CopyOf(in), CopyOf(out), true, true);
}

// Answers 0 for a null node or one whose identifier has no record here; otherwise the handles are
// set and the answer is 1.
int COutlines::AttachHandles(DigitizePoint* node, std::unique_ptr<DigitizePoint> in, std::unique_ptr<DigitizePoint> out,
    bool removeMissing, bool keepExisting)
{
    if (!node)
        return 0;
    // Main points of an attached object have their records in that object, so the call is passed
    // on, asking the last attached object first.
    for (auto it = m_AttachedObjects.rbegin(); it != m_AttachedObjects.rend(); ++it)
        if ((*it)->m_mainPoints.Contains(node))
            return (*it)->AttachHandles(node, std::move(in), std::move(out), removeMissing, keepExisting);

    // Identifiers are set as signed shorts but serve as unsigned keys: -1 is looked up as 65535.
    auto id = static_cast<std::uint16_t>(node->GetId());
    auto found = m_pointObjects.find(id);
    if (found == m_pointObjects.end()) {
        if (id != 0)
            return 0;
        if (!in && !out)
            return 1;
        // The search starts at a random identifier and counts up to the first free one.
        id = NextIdentifier(static_cast<std::uint16_t>(NextRandom15()));
        while (m_pointObjects.count(id))
            id = NextIdentifier(id);
        found = m_pointObjects.emplace(id, std::make_unique<BezierStruct>()).first;
        m_pointOwners[id] = node;
    }
    BezierStruct& record = *found->second;
    PutHandle(record.m_pIn, std::move(in), removeMissing, keepExisting);
    PutHandle(record.m_pOut, std::move(out), removeMissing, keepExisting);
    // A record without handles is not kept. After the erase `record` refers to nothing, hence the
    // return.
    if (!record.m_pIn && !record.m_pOut) {
        m_pointObjects.erase(found);
        m_pointOwners.erase(id);
        node->SetId(0);
        return 1;
    }
    for (DigitizePoint* handle : {record.m_pIn.get(), record.m_pOut.get()})
        if (handle)
            handle->SetId(static_cast<short>(id));
    node->SetId(static_cast<short>(id));
    return 1;
}

// With `exchange` the in and out handles change places, as a path run backwards needs. If the
// source has no handles for `key`, the node stays unchanged.
bool COutlines::CopyHandlesFrom(DigitizePoint& node, COutlines* source, const DigitizePoint& key, bool exchange)
{
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    if (!source || !source->FindAttachedAtPoint(&key, &in, &out) || (!in && !out))
        return false;
    std::unique_ptr<DigitizePoint> inCopy = CopyOf(exchange ? out : in);
    std::unique_ptr<DigitizePoint> outCopy = CopyOf(exchange ? in : out);
    // An identifier brought from another object means nothing here; 0 makes `AttachHandles` create
    // a new record.
    node.SetId(0);
    AttachHandles(&node, std::move(inCopy), std::move(outCopy), true);
    return true;
}

// Without a source list, or with `allPoints`, the points already in this object fetch their
// handles from the source object. Otherwise the source's points go to the target in their order;
// `reverse` only exchanges their handles.
void COutlines::CopyPointsWithHandles(DigitizePointList* target, DigitizePointList* source, COutlines* sourceObject,
    bool reverse, bool allPoints, bool copyPoints)
{
    m_nDigitizingState = sourceObject && sourceObject->m_nDigitizingState == 0 ? 0 : 1;
    if (!source || allPoints) {
        std::vector<DigitizePoint*> points;
        GetAllPointLists(points);
        for (DigitizePoint* point : points)
            if (point->GetId() != 0 && !CopyHandlesFrom(*point, sourceObject, *point, false))
                point->SetId(0);
        return;
    }
    // Without copies the points move from the source list into the target, which then owns them.
    std::vector<DigitizePoint*> points(source->begin(), source->end());
    for (DigitizePoint* point : points) {
        DigitizePoint* node = point;
        if (target) {
            node = copyPoints ? target->Append(std::make_unique<DigitizePoint>(*point))
                              : target->Append(source->Remove(point));
        }
        if (point->GetId() == 0)
            continue;
        if (!CopyHandlesFrom(*node, sourceObject, copyPoints ? *point : *node, reverse) && !copyPoints)
            node->SetId(0);
    }
}

} // namespace corvantia
