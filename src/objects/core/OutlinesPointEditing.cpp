/*
 * Moves, converts and refits digitized points together with their Bezier handles. OffsetPoint is
 * the entry for a move: it turns the neighbours of an arc point, carries a node's handles along,
 * passes handles to MoveHandle, and repeats the move on a point linked through its data id.
 * UpdateActiveHandles keeps m_pointIds as the list of handles on view and erases by drawing them
 * again, so list and view must change in step. RecalcOutlineCurves turns arc points into Bezier
 * nodes and recalculates the wireframe. DeletePoints adjusts the neighbours' handles but leaves
 * the points in the list.
 */
#include "geometry/curves/BezierApprox.h"
#include "geometry/curves/ThreePointArc.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kWireframeAfterEdit = 4;
/// The draw mode of `UpdateActiveHandles` that takes the old handles off the view without showing the new ones.
constexpr int kEraseOnly = 2;
/// A dragged handle closer than this to its node moves alone.
constexpr double kOppositeHandleDistance = 2.0;
constexpr double kShortTangent = 0.01;
/// Refitting the neighbours of a removed point: a straight enough bend, and the fitting tolerances tried.
constexpr double kRefitAngle = 2.356194490192345;
// Tried from tight to loose, so the closest fit that works is taken.
constexpr double kRefitTolerances[] = {50, 150, 250, 350, 450};
constexpr int kRefitDivisor = 100;
/// Handles of the neighbours are shortened to a third of the span between them.
constexpr double kThirdOfSpan = 0.333;
constexpr double kShortHandle = 0.05;
/// Samples of the temporary curve through the removed point: pieces of at most 5 units.
constexpr double kCurveSampleSquared = 25.0;
constexpr int kCurveStartSamples = 4;

/// The unit tangent of the circle at p, in the circle's sense of travel.
CPoint2D CircleTangent(const CPoint2D& centre, const CPoint2D& p, bool clockwise)
{
    const CPoint2D radius = p - centre;
    // The radius is turned by a quarter: for (1, 0) clockwise gives (0, -1) and the other sense
    // (0, 1), with y pointing up.
    CPoint2D tangent = clockwise ? CPoint2D(radius.y, -radius.x) : CPoint2D(-radius.y, radius.x);
    return NormalizeVector(tangent);
}

/// Turns a handle about its node so that it points along the direction, keeping its length.
void TurnHandle(DigitizePoint& handle, const CPoint2D& node, CPoint2D direction)
{
    const double length = PointDistance(handle.GetPoint(), node);
    NormalizeVector(direction);
    handle.SetPoint(node + direction.Scale(length));
}

/// Sets a handle to the length along its own direction, when it is not too close to its node.
void ShortenHandle(DigitizePoint& handle, const CPoint2D& node, double length)
{
    CPoint2D direction = handle.GetPoint() - node;
    if (VectorLength(direction) < kShortHandle)
        return;
    handle.SetPoint(node + ScaleToLength(direction, length));
}

/// A point shared with an outline of a complex fill shows its handles there too.
void UpdateLinkedOutlineHandles(COutlines& object, COutlineDrawParams& params, const DigitizePoint& point, int drawMode)
{
    // Data holds the id under which both maps find the partner; 0 means the point is not shared.
    const auto data = static_cast<int>(point.GetData());
    if (data == 0)
        return;
    const auto linkedPoint = object.m_pointById.find(data);
    const auto linkedObject = object.m_objectById.find(data);
    if (linkedPoint == object.m_pointById.end() || !linkedPoint->second || linkedObject == object.m_objectById.end()
        || !linkedObject->second || linkedObject->second->ObjectType() != ObjectTypeCode::kComplexFillOutline)
        return;
    // The linked object reads its point from m_pSelection, so the field is lent a one-point list.
    // The old pointer must return before the local list ends, or params would point at a dead
    // vector.
    std::vector<DigitizePoint*> only{linkedPoint->second};
    std::vector<DigitizePoint*>* selection = params.m_pSelection;
    params.m_pSelection = &only;
    linkedObject->second->UpdateActiveHandles(&params, nullptr, drawMode, nullptr);
    params.m_pSelection = selection;
}

} // namespace

void COutlines::ClearCurveLists()
{
    m_curveLists.clear();
}

void COutlines::OffsetPoint(DigitizePoint* point, double dx, double dy)
{
    ClearCurveLists();
    if (!point)
        return;
    const CPoint2D offset(dx, dy);
    DigitizePointList* list = FindPointList(point);
    // The neighbours are turned for the point's future position, before it moves; an arc point at
    // an open end lacks a neighbour and just moves.
    if (point->GetType() == PointKind::ArcPoint && list) {
        DigitizePoint* before = list->Previous(point);
        DigitizePoint* after = list->Next(point);
        if (before && after)
            KeepArcNeighboursTangent(*before, point->GetPoint() + offset, *after);
    }
    // A node carries its Bezier handles by the same offset, so the curve keeps its tangents there.
    if (IsPointKindGroupA(point->GetType()) || point->GetType() == PointKind::Curve) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(point, &in, &out);
        for (DigitizePoint* handle : {in, out})
            if (handle && handle->GetType() == PointKind::BezierHandle)
                handle->SetPoint(handle->GetPoint() + offset);
    }
    // The type changes first so that the next test treats the point as a Bezier handle.
    if (point->GetType() == PointKind::HandlePoint)
        point->SetType(PointKind::BezierHandle);
    // MoveHandle has set the position itself when it returns true; moving again would double the
    // offset.
    if (point->GetType() == PointKind::BezierHandle && !m_pointObjects.empty() && MoveHandle(*point, offset))
        return;
    point->SetPoint(point->GetPoint() + offset);
    MoveLinkedPoint(*point);
}

void COutlines::MoveLinkedPoint(DigitizePoint& point)
{
    // A point shared with another object (the outline of a complex fill) moves there too.
    const std::uint32_t data = point.GetData();
    if (data == 0)
        return;
    const auto linkedPoint = m_pointById.find(static_cast<int>(data));
    if (linkedPoint == m_pointById.end() || !linkedPoint->second)
        return;
    DigitizePoint* linked = linkedPoint->second;
    // Clearing the id breaks the circle: OffsetPoint on the linked object ends in MoveLinkedPoint,
    // which could otherwise follow the id back to this point. It is restored below.
    linked->SetData(0);
    const auto linkedObject = m_objectById.find(static_cast<int>(data));
    if (linkedObject != m_objectById.end() && linkedObject->second) {
        // The gap is measured between present positions, so the linked point lands on this one
        // even if the two were apart before.
        const CPoint2D delta = point.GetPoint() - linked->GetPoint();
        linkedObject->second->OffsetPoint(linked, delta.x, delta.y);
    }
    linked->SetData(data);
}

// Turns the handles of smooth neighbours that face the arc point onto the tangents of the circle
// through the three points; their lengths stay as they were. Neighbours of other kinds are left
// alone.
void COutlines::KeepArcNeighboursTangent(DigitizePoint& before, const CPoint2D& moved, DigitizePoint& after)
{
    CPoint2D centre;
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double radius = 0.0;
    int clockwise = 0;
    ArcFromThreePoints(centre, before.GetPoint(), moved, after.GetPoint(), a0, a1, a2, clockwise, radius);
    // Points on one line have no circle; the line to the moved point then replaces the tangent,
    // unless the points nearly coincide.
    const bool circle = !IsNoCentre(centre);
    if (before.GetType() == PointKind::SmoothBezier) {
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(&before, nullptr, &out);
        if (out) {
            if (circle)
                TurnHandle(*out, before.GetPoint(), CircleTangent(centre, before.GetPoint(), clockwise != 0));
            else if (PointDistance(moved, before.GetPoint()) > kShortTangent)
                TurnHandle(*out, before.GetPoint(), before.GetPoint() - moved);
        }
    }
    if (after.GetType() == PointKind::SmoothBezier) {
        DigitizePoint* in = nullptr;
        FindAttachedAtPoint(&after, &in, nullptr);
        if (in) {
            // An in handle lies behind its node, so it points against the travel: with travel
            // along +x it points to -x.
            if (circle)
                TurnHandle(*in, after.GetPoint(), -CircleTangent(centre, after.GetPoint(), clockwise != 0));
            else if (PointDistance(moved, after.GetPoint()) > kShortTangent)
                TurnHandle(*in, after.GetPoint(), after.GetPoint() - moved);
        }
    }
}

// Returns false, with nothing moved, when no record holds the handle, or when the record lacks the
// opposite one and the node cannot be found; OffsetPoint then moves the point plainly.
bool COutlines::MoveHandle(DigitizePoint& handle, const CPoint2D& offset)
{
    const auto holds = [&handle](const auto& entry) {
        return entry.second->m_pIn.get() == &handle || entry.second->m_pOut.get() == &handle;
    };
    const auto found = std::find_if(m_pointObjects.begin(), m_pointObjects.end(), holds);
    if (found == m_pointObjects.end())
        return false;
    const BezierStruct& record = *found->second;
    const bool draggedIsIn = record.m_pIn.get() == &handle;
    DigitizePoint* opposite = draggedIsIn ? record.m_pOut.get() : record.m_pIn.get();
    DigitizePoint* owner = nullptr;
    // The record may hold one handle only; the other is then sought through the node that owns it.
    if (opposite) {
        owner = static_cast<DigitizePoint*>(FindObjectForPoint(opposite));
    } else {
        owner = static_cast<DigitizePoint*>(FindObjectForPoint(&handle));
        if (!owner)
            return false;
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(owner, &in, &out);
        opposite = draggedIsIn ? out : in;
    }
    const CPoint2D target = handle.GetPoint() + offset;
    // On a smooth node the opposite handle stays in line and keeps its length: node (0, 0), target
    // (6, 0) and an opposite length of 3 put it at (-3, 0). Very close to the node a small move
    // would swing the direction widely, so there the opposite stays put.
    if (owner && opposite && owner->GetType() == PointKind::SmoothBezier
        && opposite->GetType() == PointKind::BezierHandle
        && PointDistance(target, owner->GetPoint()) > kOppositeHandleDistance)
        TurnHandle(*opposite, owner->GetPoint(), owner->GetPoint() - target);
    handle.SetPoint(target);
    const bool listed = std::find(m_digitizeList.begin(), m_digitizeList.end(), &handle) != m_digitizeList.end();
    if (opposite && listed && std::find(m_digitizeList.begin(), m_digitizeList.end(), opposite) == m_digitizeList.end())
        m_digitizeList.push_back(opposite);
    return true;
}

// Returns how many handles were on view when given is set or the new point has none to show, 0
// when this object's handles were left alone, and 1 when new handles were stored. A drawMode of 0
// changes the lists without drawing.
int COutlines::UpdateActiveHandles(
    COutlineDrawParams* params, DigitizePoint* given, int drawMode, DigitizePointList* list)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    // Handles are drawn inverting, so drawing the shown ones again takes them off the view.
    const auto redrawShown = [&] {
        if (params && !m_pointIds.empty())
            DrawHandles(*params, points, nullptr, nullptr);
    };
    if (given) {
        const int active = static_cast<int>(m_pointIds.size());
        if (drawMode)
            redrawShown();
        m_pointIds.clear();
        return active;
    }
    if (!params || !params->m_pSelection || params->m_pSelection->empty() || points.empty())
        return 0;
    DigitizePoint* point = params->m_pSelection->back();
    if (point->GetType() == PointKind::BezierHandle) {
        point = FindDigitizePoint(point);
        if (!point)
            return 0;
    }
    if (!points.Contains(point))
        return 0;
    UpdateLinkedOutlineHandles(*this, *params, *point, drawMode);
    const int before = static_cast<int>(m_pointIds.size());
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(point, &in, &out);
    // The point's handles are on view already; drawing them again would invert them away.
    if ((in && std::find(m_pointIds.begin(), m_pointIds.end(), in) != m_pointIds.end())
        || (out && std::find(m_pointIds.begin(), m_pointIds.end(), out) != m_pointIds.end()))
        return 0;
    // Erasing needs the old m_pointIds, so it comes before the clear.
    if (drawMode)
        redrawShown();
    m_pointIds.clear();
    m_pointOwners.clear();
    DigitizePoint* previous = points.Previous(point);
    DigitizePoint* next = points.Next(point);
    // Four slots suffice: the previous node's out handle, both handles of the point, and the next
    // node's in handle, which together shape the two curves meeting at the point.
    DigitizePoint* shown[4] = {};
    int slot = 0;
    for (DigitizePoint* node : {previous, point, next}) {
        if (!node)
            continue;
        DigitizePoint* nodeIn = nullptr;
        DigitizePoint* nodeOut = nullptr;
        FindAttachedAtPoint(node, &nodeIn, &nodeOut);
        for (DigitizePoint* handle : {nodeIn, nodeOut})
            if (handle)
                m_pointOwners[static_cast<std::uint16_t>(handle->GetId())] = node;
        if (node == previous)
            shown[slot++] = nodeOut;
        else if (node == point) {
            shown[slot++] = nodeIn;
            shown[slot++] = nodeOut;
        } else {
            shown[slot++] = nodeIn;
        }
    }
    for (DigitizePoint* handle : shown)
        if (handle && IsHandleKind(handle->GetType()))
            m_pointIds.push_back(handle);
    // The old handles have left the list by now, so their former count tells the caller whether
    // something changed.
    if (m_pointIds.empty())
        return before;
    if (drawMode != 0 && drawMode != kEraseOnly)
        redrawShown();
    return 1;
}

void COutlines::RecalcOutlineCurves()
{
    bool changed = false;
    if (!m_dragList.empty()) {
        for (DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
            for (DigitizePoint* point : *list) {
                DigitizePoint* in = nullptr;
                DigitizePoint* out = nullptr;
                FindAttachedAtPoint(point, &in, &out);
                for (DigitizePoint* p : {point, in, out})
                    if (p)
                        p->SetFlags(0);
            }
        changed = true;
    }
    // ReplaceArcPoints stands before the || so that it runs for each list; the other way round, a
    // true changed would skip it.
    if (m_nDigitizingState != 0 && ObjectType() != ObjectTypeCode::kColumnMatched)
        for (DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
            changed = ReplaceArcPoints(*list) || changed;
    else if (m_nDigitizingState != 0)
        changed = ConvertRailCurves() || changed;
    if (!changed)
        return;
    if (ObjectType() == ObjectTypeCode::kSingleLineColumn)
        m_bHasDirectionPoints = 0;
    CalcWireframeAt({}, kWireframeAfterEdit);
}

bool COutlines::ReplaceArcPoints(DigitizePointList& list)
{
    bool changed = false;
    const bool closed = IsClosed() != 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        DigitizePoint* arc = list[i];
        if (arc->GetType() != PointKind::ArcPoint)
            continue;
        // On a closed outline the neighbours wrap round the ends; on an open one an arc point at
        // an end is skipped.
        DigitizePoint* before = i > 0 ? list[i - 1] : (closed && list.size() > 1 ? list.back() : nullptr);
        DigitizePoint* after = i + 1 < list.size() ? list[i + 1] : (closed && list.size() > 1 ? list.front() : nullptr);
        if (!before || !after || before == arc || after == arc)
            continue;
        std::vector<TypedPoint> pieces;
        ArcToBezierPoints(
            before->GetPoint(), arc->GetPoint(), after->GetPoint(), pieces, nullptr, false, ArcHalves::Both);
        // The pieces run from the first handle to the arc's end, which is the next point already.
        if (!pieces.empty() && pieces.back().type != PointKind::BezierHandle)
            pieces.pop_back();
        // For pieces H1 H2 N H3 H4, H1 becomes the out handle of before and H2 the in handle of N,
        // for which the arc point itself is moved; H3 leaves N and H4 waits for after.
        DigitizePoint* node = before;
        bool first = true;
        std::unique_ptr<DigitizePoint> pendingIn;
        bool afterNode = true;
        for (const TypedPoint& p : pieces) {
            if (p.type == PointKind::BezierHandle) {
                auto handle = std::make_unique<DigitizePoint>(p.point, PointKind::BezierHandle);
                if (afterNode)
                    AttachHandles(node, nullptr, std::move(handle), false);
                else
                    pendingIn = std::move(handle);
                afterNode = false;
                continue;
            }
            if (first) {
                // Reusing the arc point keeps pointers to it valid; further nodes are inserted
                // ahead of after.
                arc->SetPoint(p.point);
                node = arc;
                first = false;
            } else {
                node = list.InsertBefore(after, std::make_unique<DigitizePoint>(p.point, static_cast<short>(p.type)));
            }
            if (pendingIn)
                AttachHandles(node, std::move(pendingIn), nullptr, false);
            afterNode = true;
        }
        if (pendingIn)
            AttachHandles(after, std::move(pendingIn), nullptr, false);
        arc->SetType(PointKind::SmoothBezier);
        changed = true;
    }
    return changed;
}

// Fits the neighbours' handles so that the curve roughly survives without the point. The result is
// 0 on each path; the effect lies in the moved handles.
int COutlines::PrepareCurveForRemoval(DigitizePointList& list, DigitizePoint* point)
{
    if (!point || !IsPointKindGroupA(point->GetType()))
        return 0;
    DigitizePoint* before = list.Previous(point);
    DigitizePoint* after = list.Next(point);
    if (!before || !after)
        return 0;
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(point, &in, &out);
    if (!in && !out)
        return 0;
    DigitizePoint* beforeIn = nullptr;
    DigitizePoint* beforeOut = nullptr;
    FindAttachedAtPoint(before, &beforeIn, &beforeOut);
    DigitizePoint* afterIn = nullptr;
    DigitizePoint* afterOut = nullptr;
    FindAttachedAtPoint(after, &afterIn, &afterOut);

    // The angle at the point between the directions to its neighbours: pi means a straight run,
    // and refitting starts at 135 degrees.
    const double angle
        = Vector2(before->GetPoint() - point->GetPoint()).AngleTo(Vector2(after->GetPoint() - point->GetPoint()));
    if (in && out && beforeOut && afterIn && angle >= kRefitAngle) {
        // The curve through the three points, as the temporary line of the removed point evaluates it.
        const DigitizePtArray controls{DigitizePt(before->GetPoint(), PointKind::Corner),
            DigitizePt(beforeOut->GetPoint(), PointKind::BezierHandle),
            DigitizePt(in->GetPoint(), PointKind::BezierHandle), DigitizePt(point->GetPoint(), PointKind::Corner),
            DigitizePt(out->GetPoint(), PointKind::BezierHandle),
            DigitizePt(afterIn->GetPoint(), PointKind::BezierHandle), DigitizePt(after->GetPoint(), PointKind::Corner)};
        DigitizePtArray wireframe;
        BezierPointsToPolyline(controls, wireframe, 0, kCurveSampleSquared, kCurveStartSamples);
        wireframe.push_back(controls.back());
        std::vector<CPoint2D> positions;
        for (const DigitizePt& p : wireframe)
            positions.push_back(p.GetPoint());
        for (double tolerance : kRefitTolerances) {
            std::vector<TypedPoint> fitted;
            CBezierApprox().FitPointArray(positions, fitted, kRefitDivisor, tolerance);
            // Four fitted points are one cubic: start, two handles, end. Only its handles are
            // taken over; if no tolerance gets there, the old handles stay.
            if (fitted.size() == 4) {
                beforeOut->SetPoint(fitted[1].point);
                afterIn->SetPoint(fitted[2].point);
                break;
            }
        }
        return 0;
    }
    // Sharper bends get handles of a third of the span, about 30 for neighbours 90 apart, instead
    // of a fit.
    if (in && out && beforeOut && afterIn) {
        const double span = PointDistance(before->GetPoint(), after->GetPoint());
        const double third = kThirdOfSpan * span;
        const double reach = PointDistance(afterIn->GetPoint(), before->GetPoint());
        if (third < reach && span > 1.0 && reach > 1.0)
            ShortenHandle(*beforeOut, before->GetPoint(), third);
        // The value in reach was measured before any change, while this distance already sees a
        // shortened beforeOut.
        if (reach > third && span > 1.0 && PointDistance(beforeOut->GetPoint(), after->GetPoint()) > 1.0)
            ShortenHandle(*afterIn, after->GetPoint(), third);
    }
    return 0;
}

int COutlines::DeletePoints(DigitizePointList& list, const std::vector<DigitizePoint*>& selection)
{
    ClearCurveLists();
    int result = 0;
    // No point is removed here, so each selected point is fitted against its present neighbours,
    // selected or not.
    for (DigitizePoint* point : selection)
        result |= PrepareCurveForRemoval(list, point);
    return result;
}

} // namespace corvantia
