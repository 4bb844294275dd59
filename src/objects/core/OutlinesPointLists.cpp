/*
 * Reads and edits the main points and two rails of an outline object, together with the Bezier
 * handles that a map holds by point id. Lookups lead from a point to its list, handles or owner,
 * and from a handle back to its point; the handle search through FindAttachedAtPoint asks attached
 * objects before the object's own map. Reversing or finishing a list has to keep handles and point
 * types in step with the point order.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/vectors/OutlineTests.h"

namespace corvantia {

void COutlines::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    for (const DigitizePointList* source : {&m_rail1Points, &m_rail2Points, &m_mainPoints})
        list.insert(list.end(), source->begin(), source->end());
}

int COutlines::GetOutlinePoints(std::vector<DigitizePoint*>& list) const
{
    list.insert(list.end(), m_mainPoints.begin(), m_mainPoints.end());
    return m_mainPoints.empty() ? 0 : 1;
}

DigitizePointList* COutlines::FindPointList(const DigitizePoint* point)
{
    for (DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
        if (list->Contains(point))
            return list;
    return nullptr;
}

DigitizePoint* COutlines::GetFirstPoint()
{
    return m_mainPoints.front();
}

DigitizePoint* COutlines::GetPreviousPoint(const DigitizePointList* list) const
{
    const DigitizePointList& points = list ? *list : m_mainPoints;
    // An outline start at the end has no predecessor within its own outline, even if the list
    // holds points of an earlier one before it.
    if (points.size() < 2 || points.back()->GetType() == PointKind::OutlineStart)
        return nullptr;
    return points[points.size() - 2];
}

// If the last main point has an out handle, the handle is returned and outPoint receives the point
// itself; otherwise the point is returned and outPoint receives its predecessor. For points A, B
// that gives B's handle and B, or B and A. With no main points, outPoint is not written.
DigitizePoint* COutlines::GetLastPoint(DigitizePoint** outPoint)
{
    if (m_mainPoints.empty())
        return nullptr;
    DigitizePoint* last = m_mainPoints.back();
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(last, &in, &out);
    if (out) {
        if (outPoint)
            *outPoint = last;
        return out;
    }
    if (outPoint)
        *outPoint = m_mainPoints.size() > 1 ? m_mainPoints[m_mainPoints.size() - 2] : nullptr;
    return last;
}

BezierStruct* COutlines::FindHandles(const DigitizePoint* point) const
{
    if (!point || point->GetId() == 0)
        return nullptr;
    const auto found = m_pointObjects.find(static_cast<std::uint16_t>(point->GetId()));
    return found == m_pointObjects.end() ? nullptr : found->second.get();
}

DigitizePoint* COutlines::FindDigitizePoint(const DigitizePoint* handle)
{
    for (const DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
        for (DigitizePoint* point : *list)
            if (const BezierStruct* record = FindHandles(point))
                if (record->m_pIn.get() == handle || record->m_pOut.get() == handle)
                    return point;
    return nullptr;
}

// Attached objects are tried from last to first. The first one whose main points contain the point
// settles the result, even when it finds no handles, and it asks its own attached objects in turn.
int COutlines::ForwardFindToAttached(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out)
{
    for (auto it = m_AttachedObjects.rbegin(); it != m_AttachedObjects.rend(); ++it)
        if ((*it)->m_mainPoints.Contains(point))
            return (*it)->FindAttachedAtPoint(point, in, out);
    return 0;
}

// A result of 1 means a handle record exists, yet either side of it may be null, so callers must
// test the side they need, as GetLastPoint does.
int COutlines::FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out)
{
    if (in)
        *in = nullptr;
    if (out)
        *out = nullptr;
    if (ForwardFindToAttached(point, in, out))
        return 1;
    if (!point)
        return 0;
    const auto found = m_pointObjects.find(static_cast<std::uint16_t>(point->GetId()));
    if (found == m_pointObjects.end())
        return 0;
    if (in)
        *in = found->second->m_pIn.get();
    if (out)
        *out = found->second->m_pOut.get();
    return 1;
}

CObject* COutlines::FindObjectForPoint(const DigitizePoint* point) const
{
    if (!point)
        return nullptr;
    const auto found = m_pointOwners.find(static_cast<std::uint16_t>(point->GetId()));
    return found == m_pointOwners.end() ? nullptr : found->second;
}

void COutlines::DeletePointObjects()
{
    m_pointObjects.clear();
    m_pointOwners.clear();
}

void COutlines::DeleteAuxObjects()
{
    m_auxList.clear();
}

std::uint32_t COutlines::GetOutlineChecksum(int relative, int mode)
{
    // One sums object is passed through the calls for all the lists. The result is the value from
    // the last list that is not empty, or 0 when all are empty.
    ChecksumSums sums;
    std::uint32_t checksum = 0;
    for (const DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
        if (!list->empty())
            checksum
                = ComputeOutlineChecksum(relative != 0, *list, &sums, static_cast<ChecksumMode>(mode), this, nullptr);
    return checksum;
}

void COutlines::ReversePointList(DigitizePointList& list)
{
    if (list.size() < 2)
        return;
    // Must be read before the loop, which turns outline starts into corners. Start A, curve B,
    // corner C becomes start C, curve B, corner A.
    const bool startsFurther = list.front()->GetType() == PointKind::OutlineStart;
    for (DigitizePoint* point : list) {
        if (point->GetType() == PointKind::OutlineStart)
            point->SetType(PointKind::Corner);
        // The outline now runs the other way, so the handle that led into the point leads out of
        // it, and the reverse.
        if (BezierStruct* record = FindHandles(point)) {
            auto in = std::move(record->m_pIn);
            auto out = std::move(record->m_pOut);
            AttachHandles(point, std::move(out), std::move(in));
        }
    }
    list.Reverse();
    if (startsFurther)
        list.front()->SetType(PointKind::OutlineStart);
}

DigitizePoint* COutlines::RemoveTrailingHandle(DigitizePointList& list)
{
    DigitizePoint* last = list.back();
    if (last && last->GetType() == PointKind::BezierHandle) {
        list.RemoveBack();
        return nullptr; // the handle is gone; never hand out its address
    }
    return last;
}

int COutlines::FinishPointList(DigitizePointList& list)
{
    if (list.empty())
        return 0;
    DigitizePoint* last = list.back();
    BezierStruct* record = FindHandles(last);
    // A last point with an out handle stays as the end of the list: it keeps its in handle, loses
    // the out handle and becomes a cusp. Without one, the point itself is dropped, along with a
    // handle point left at the end by that.
    if (record && record->m_pOut) {
        auto in = std::move(record->m_pIn);
        AttachHandles(last, std::move(in), nullptr);
        last->SetType(PointKind::CuspBezier);
        return 1;
    }
    list.RemoveBack();
    if (!list.empty() && list.back()->GetType() == PointKind::BezierHandle)
        list.RemoveBack();
    return 1;
}

} // namespace corvantia
