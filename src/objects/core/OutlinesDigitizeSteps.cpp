/*
 * Walks and edits point lists around digitizing: finds the neighbours of a point, closes a list
 * and opens it again, steps the input back, and reads or writes a list in an archive. Handles sit
 * in records beside the list, so code that copies or removes a point also has to deal with its
 * record. ClosePointList works in pairs: the call without close undoes the one with it, and needs
 * the same flags and withHandles to do so.
 */
#include "archive/XArchive.h"
#include "objects/core/EdgeDetector.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Digitizing state of freehand input, in which steps back do nothing further.
constexpr int kFreehandDigitizing = 2;

/// Flag bits of `ClosePointList`: the list got its closing point at the head, not at the tail.
constexpr int kClosedAtHeadMain = 0x1;
constexpr int kClosedAtHeadSecond = 0x2;

/// The index of the first point of the outline that holds `index`, in a list of outlines separated by
/// starts of further outlines, and the index of its last point.
std::pair<std::size_t, std::size_t> OutlineAround(const DigitizePointList& list, std::size_t index)
{
    // Entry 0 ends the search even if it is no outline start. With S a b S c, where S is a start,
    // index 2 gives 0 and 2, and index 3 gives 3 and 4.
    std::size_t first = index;
    while (first > 0 && list[first]->GetType() != PointKind::OutlineStart)
        --first;
    std::size_t last = index + 1;
    while (last < list.size() && list[last]->GetType() != PointKind::OutlineStart)
        ++last;
    return {first, last - 1};
}

bool IsTwoRailColumn(const COutlines& object)
{
    const int type = object.ObjectType();
    return (type == ObjectTypeCode::kColumnFree || type == ObjectTypeCode::kColumnMatched)
        && object.m_rail1Points.size() >= 2 && object.m_rail2Points.size() >= 2;
}

} // namespace

// In a closed list the neighbours wrap around. Asked for a start, the method may switch point to
// the end of that outline and report the neighbours of that one. The pointer outputs are optional;
// a missing neighbour gives null and index -1, an unknown point the result 0.
int COutlines::GetNeighbourPoints(const DigitizePointList& list, DigitizePoint*& point, DigitizePoint** previous,
    DigitizePoint** next, int* previousIndex, int* nextIndex, int* ownIndex)
{
    const int found = list.IndexOf(point);
    if (found < 0)
        return 0;
    std::size_t own = static_cast<std::size_t>(found);
    std::ptrdiff_t before = static_cast<std::ptrdiff_t>(own) - 1;
    std::ptrdiff_t after = own + 1 < list.size() ? static_cast<std::ptrdiff_t>(own + 1) : -1;

    if (IsClosed() && list.size() > 3) {
        const bool severalOutlines = IsOwnPointList(&list) != 0;
        const bool repeatsFirst = list.back()->GetPoint() == list.front()->GetPoint();
        // When severalOutlines is false, asking for the first A in A B C D A moves to index 4,
        // with D (3) before and B (1) after. In A B C D the point stays at 0, with 3 before and 1
        // after.
        if (point->GetType() == PointKind::OutlineStart || own == 0) {
            if (severalOutlines) {
                own = OutlineAround(list, own).second;
                before = static_cast<std::ptrdiff_t>(own) - 1;
            } else if (repeatsFirst) {
                own = list.size() - 1;
                before = static_cast<std::ptrdiff_t>(own) - 1;
            } else {
                before = static_cast<std::ptrdiff_t>(list.size()) - 1;
            }
            point = list[own];
            after = own + 1 < list.size() ? static_cast<std::ptrdiff_t>(own + 1) : -1;
        }
        if (after < 0 || list[static_cast<std::size_t>(after)]->GetType() == PointKind::OutlineStart) {
            // An outline inside an own list wraps to its own start, not to index 0. In other lists
            // a repeated first point is passed over, so the next one is index 1.
            if (severalOutlines)
                after = static_cast<std::ptrdiff_t>(OutlineAround(list, own).first);
            else
                after = repeatsFirst ? 1 : 0;
        }
    }
    if (previous)
        *previous = before >= 0 ? list[static_cast<std::size_t>(before)] : nullptr;
    if (next)
        *next = after >= 0 ? list[static_cast<std::size_t>(after)] : nullptr;
    if (previousIndex)
        *previousIndex = static_cast<int>(before);
    if (nextIndex)
        *nextIndex = static_cast<int>(after);
    if (ownIndex)
        *ownIndex = static_cast<int>(own);
    return 1;
}

/// The closing copy that `ClosePointList` appended hands the incoming handle it took back to the first point, and
/// its own handle record goes with it.
void COutlines::ReturnClosingHandle(DigitizePointList& list)
{
    DigitizePoint* first = list.front();
    DigitizePoint* closing = list.back();
    if (first == closing)
        return;
    DigitizePoint* closingIn = nullptr;
    FindAttachedAtPoint(closing, &closingIn, nullptr);
    if (!closingIn)
        return;
    // Copied by value, because the AttachAtPoint calls below replace the records these pointers
    // lead into.
    const DigitizePoint in = *closingIn;
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(first, nullptr, &out);
    const DigitizePoint outCopy = out ? *out : DigitizePoint();
    AttachAtPoint(closing, nullptr, nullptr);
    AttachAtPoint(first, &in, out ? &outCopy : nullptr);
}

// With close set, each list gets a closing point; without it, that point is taken away. An object
// that is not closed is left alone, as is a main list of fewer than two points.
void COutlines::ClosePointList(bool close, int* flags, bool withHandles)
{
    if (!IsClosed())
        return;
    std::vector<std::pair<DigitizePointList*, int>> lists;
    if (IsTwoRailColumn(*this))
        lists = {{&m_rail1Points, kClosedAtHeadMain}, {&m_rail2Points, kClosedAtHeadSecond}};
    else if (m_mainPoints.size() >= 2)
        lists = {{&m_mainPoints, kClosedAtHeadMain}};
    int none = 0;
    int& marks = flags ? *flags : none;
    // Reset only when closing; the opening call reads the bits to learn which end to cut. With
    // null flags it cuts the tail.
    if (close)
        marks = 0;
    for (auto [list, bit] : lists) {
        if (!close) {
            if (marks & bit) {
                list->Remove(list->front());
                continue;
            }
            if (withHandles)
                ReturnClosingHandle(*list);
            list->RemoveBack();
            continue;
        }
        DigitizePoint* first = list->front();
        if (withHandles) {
            auto copy = std::make_unique<DigitizePoint>(*first);
            copy->SetId(0);
            // A start kind at the tail would read as the beginning of a further outline, for
            // example in OutlineAround.
            if (copy->GetType() == PointKind::OutlineStart)
                copy->SetType(PointKind::CuspBezier);
            DigitizePoint* appended = list->Append(std::move(copy));
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            if (FindAttachedAtPoint(first, &in, &out) && (in || out)) {
                // The first point keeps its outgoing handle, the closing copy takes the incoming one.
                const DigitizePoint inCopy = in ? *in : *first;
                const DigitizePoint outCopy = out ? *out : *first;
                AttachAtPoint(first, nullptr, out ? &outCopy : nullptr);
                if (in)
                    AttachAtPoint(appended, &inCopy, nullptr);
            }
            continue;
        }
        if (first->GetType() == PointKind::ArcPoint) {
            // A list that begins with an arc point gets its last point copied to the front, which
            // shifts the other indices by one; the bit records this for the opening call.
            list->InsertAt(0, std::make_unique<DigitizePoint>(*list->back()));
            marks |= bit;
        } else {
            DigitizePoint* appended = list->Append(std::make_unique<DigitizePoint>(*first));
            if (appended->GetType() == PointKind::OutlineStart)
                appended->SetType(PointKind::CuspBezier);
        }
    }
}

// Goes back one step: a traced segment, an outgoing handle or a point. The result is 1 while the
// input can go on and 0 when too few points are left.
int COutlines::DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList)
{
    if (m_pEdgeDetector) {
        m_pEdgeDetector->RemoveLastSegment();
        return 1;
    }
    if (m_nDigitizingState == kFreehandDigitizing)
        return 1;
    DigitizePointList& points = list ? *list : m_mainPoints;
    DigitizePointList& out = outList ? *outList : points;
    if (points.size() < 2)
        return 0;
    // In Bezier input with A B C, where C follows the mouse, the first step takes the outgoing
    // handle of B and stops there. The next one drops B's incoming handle as well, before C is
    // removed.
    if (m_nDigitizingState != 0 && points.size() > 2) {
        DigitizePoint* beforeLast = points[points.size() - 2];
        DigitizePoint* in = nullptr;
        DigitizePoint* outgoing = nullptr;
        FindAttachedAtPoint(beforeLast, &in, &outgoing);
        if (outgoing) {
            const DigitizePoint keep = in ? *in : DigitizePoint();
            AttachAtPoint(beforeLast, in ? &keep : nullptr, nullptr);
            CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
            return 1;
        }
        if (in)
            AttachAtPoint(beforeLast, nullptr, nullptr);
    }
    std::unique_ptr<DigitizePoint> removed = points.RemoveBack();
    if (points.empty())
        return 0;
    DigitizePoint* moved = out.back();
    // The end of out takes over the position of the removed point, so the moving point stays where
    // the mouse left it.
    moved->SetPoint(removed->GetPoint());
    m_digitizeList = {moved};
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    return points.size() > 1 ? 1 : 0;
}

// Keeps a minimum of one point for kManual and two for other types; at the minimum nothing changes
// and the result is 0.
int COutlines::RemoveLastPoint(DigitizePointList* list)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    const std::size_t least = ObjectType() == ObjectTypeCode::kManual ? 1 : 2;
    if (points.size() <= least)
        return 0;
    points.RemoveBack();
    m_digitizeList.clear();
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    return 1;
}

void COutlines::ResetPoints()
{
    ClearColors();
    m_pointIds.clear();
}

void COutlines::GetPointIdList(std::vector<DigitizePoint*>& list) const
{
    list.insert(list.end(), m_pointIds.begin(), m_pointIds.end());
}

void COutlines::ReduceOutlinePoints()
{
    DropTrailingHandle(m_mainPoints);
}

// Such a handle can be left by AddPointToList, which parks it at the end until a node follows.
void COutlines::DropTrailingHandle(DigitizePointList& list)
{
    if (!list.empty() && list.back()->GetType() == PointKind::BezierHandle)
        list.RemoveBack();
}

// Reads or writes depending on the archive's direction. Without handleOwner the points are
// exchanged without their handles. The result is 0 if the element cannot be opened. Loading
// appends to the list and does not clear it first.
int COutlines::ExchangePointList(
    CXArchive& ar, const std::string& element, COutlines* handleOwner, DigitizePointList& list)
{
    if (!ar.ObjectBegin(element))
        return 0;
    const auto exchangeXY = [&ar](CPoint2D& p) {
        ar.Value("X", p.x);
        ar.Value("Y", p.y);
    };
    if (ar.IsStoring()) {
        int count = static_cast<int>(list.size());
        ar.Value("Count", count);
        for (std::size_t i = 0; i < list.size(); ++i) {
            DigitizePoint& point = *list[i];
            ar.ObjectBegin("Point");
            CPoint2D p = point.GetPoint();
            exchangeXY(p);
            short kind = point.GetType();
            ar.Value("PointType", kind);
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            if (handleOwner && handleOwner->FindAttachedAtPoint(&point, &in, &out)) {
                for (auto [name, handle] : {std::pair{"LeftBezierPoint", in}, std::pair{"RightBezierPoint", out}}) {
                    if (!handle || !ar.ObjectBegin(name))
                        continue;
                    CPoint2D h = handle->GetPoint();
                    exchangeXY(h);
                    ar.ObjectEnd();
                }
            }
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
        return 1;
    }
    int count = 0;
    ar.Value("Count", count);
    // The loop ends when no further Point element opens; Count does not bound it.
    while (ar.ObjectBegin("Point")) {
        CPoint2D p;
        exchangeXY(p);
        short kind = 0;
        ar.Value("PointType", kind);
        DigitizePoint* point = list.Append(p, kind);
        // Slot 0 is the incoming handle and slot 1 the outgoing one, matching the names used when
        // storing.
        std::unique_ptr<DigitizePoint> handles[2];
        const char* names[2] = {"LeftBezierPoint", "RightBezierPoint"};
        for (int side = 0; side < 2; ++side) {
            if (!ar.ObjectBegin(names[side]))
                continue;
            CPoint2D h;
            exchangeXY(h);
            handles[side] = std::make_unique<DigitizePoint>(h, PointKind::BezierHandle);
            ar.ObjectEnd();
        }
        if (handleOwner && (handles[0] || handles[1]))
            handleOwner->AttachHandles(point, std::move(handles[0]), std::move(handles[1]), true);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
    return 1;
}

} // namespace corvantia
