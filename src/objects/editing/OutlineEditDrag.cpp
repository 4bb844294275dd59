#include "objects/editing/OutlineEdit.h"

#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditView.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "platform/input/InputSource.h"
#include "stitches/points/DigitizePointList.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// A drag begins once the pointer is this many design units from the press at zoom 100.
constexpr double kStartDistanceAtFullZoom = 800;
/// Moves are applied only this long after the press.
constexpr unsigned kStartDelayMs = 250;
/// A handle dropped closer than this to its node (at zoom 100) is removed.
constexpr double kHandleDropAtFullZoom = 1000;
/// The wireframe code while points are dragged, and once they are dropped.
constexpr int kWireframeDragging = 61;
constexpr int kWireframeFinished = 4;
constexpr int kDraggedPoint = 62;
constexpr int kLetteringHandle = 45;
constexpr int kGrabbedSegment = 63;
/// The answer for a segment drag abandoned with Esc or a double click before anything moved.
constexpr int kSegmentDragAbandoned = 2;
/// Below this zoom a stitch object's one current stitch moves only after the pointer went this far.
constexpr int kSmallStitchDragZoom = 450;
constexpr double kSmallStitchDragUnits = 2;

CPoint2D Lerp(const CPoint2D& a, const CPoint2D& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

/// The parameter of the point of a segment nearest to the position: on a straight segment by the foot of the
/// perpendicular, on a cubic by sampling.
double SegmentParameter(
    const CPoint2D& p0, const CPoint2D* c1, const CPoint2D* c2, const CPoint2D& p3, const CPoint2D& position)
{
    if (p0.Distance(p3) < 1)
        return 0.5;
    if (!c1 && !c2) {
        const double dx = p3.x - p0.x;
        const double dy = p3.y - p0.y;
        const double t = ((position.x - p0.x) * dx + (position.y - p0.y) * dy) / (dx * dx + dy * dy);
        return std::clamp(t, 0.0, 1.0);
    }
    const CPoint2D a = c1 ? *c1 : p0;
    const CPoint2D b = c2 ? *c2 : p3;
    double best = 0.5;
    double bestDistance = 1e300;
    constexpr int kSamples = 200;
    for (int s = 0; s <= kSamples; ++s) {
        const double t = static_cast<double>(s) / kSamples;
        const CPoint2D q = Lerp(Lerp(Lerp(p0, a, t), Lerp(a, b, t), t), Lerp(Lerp(a, b, t), Lerp(b, p3, t), t), t);
        const double d = q.Distance(position);
        if (d < bestDistance)
            bestDistance = d, best = t;
    }
    return best;
}

} // namespace

int COutlineEdit::DragPoints(EditContext& context, const CPoint2D& position, DigitizePoint* grabbed, bool markDragged,
    DigitizePoint* first, DigitizePoint* second)
{
    if (!grabbed)
        return 0;
    CEditView& view = context.view;
    InputSource* input = view.BeginTracking();
    if (!input)
        return 0;
    const bool segment = grabbed->GetType() == kGrabbedSegment && first && second;
    const bool handle = grabbed->GetType() == PointKind::BezierHandle;
    const std::vector<DigitizePoint*> remembered = context.selection;
    if (handle)
        context.selection.assign(1, grabbed);
    const short ownType = grabbed->GetType();
    if (markDragged && !handle && !segment)
        grabbed->SetType(kDraggedPoint);

    const EditGrid grid = view.GetGrid();
    CPoint2D press = position;
    grid.SnapPoint(press);
    const double stepDegrees = view.ConstraintStepDegrees();
    const unsigned pressTime = input->TickCount();
    const double zoom = std::max(1, context.zoom);

    // A handle moves relative to its node; a segment keeps its grabbed parameter.
    COutlines& holder = segment ? ObjectOfPoint(first) : ObjectOfPoint(grabbed);
    DigitizePoint* node = handle ? holder.FindDigitizePoint(grabbed) : nullptr;
    double t = 0.5;
    if (segment) {
        DigitizePoint* c1 = nullptr;
        DigitizePoint* c2 = nullptr;
        holder.FindAttachedAtPoint(first, nullptr, &c1);
        holder.FindAttachedAtPoint(second, &c2, nullptr);
        const CPoint2D c1p = c1 ? c1->GetPoint() : CPoint2D();
        const CPoint2D c2p = c2 ? c2->GetPoint() : CPoint2D();
        t = SegmentParameter(first->GetPoint(), c1 ? &c1p : nullptr, c2 ? &c2p : nullptr, second->GetPoint(),
            OwnSpaceOf(*first, grabbed->GetPoint()));
    }
    const CPoint2D handleDirection = node ? ShownAt(*grabbed) - ShownAt(*node) : CPoint2D();

    bool started = false;
    int moved = 0;
    // Esc or a double click during a segment drag abandons it; the drag goes on until the release all the same.
    bool abandoned = false;
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::CaptureLost)
            break;
        if (segment
            && (event.kind == InputEventKind::DoubleClick
                || (event.kind == InputEventKind::KeyDown && event.key == InputKey::kEscape))) {
            abandoned = true;
            continue;
        }
        if (event.kind == InputEventKind::LeftUp || event.kind == InputEventKind::RightUp) {
            context.releasedAt = view.DesignFromDevice(event.x, event.y);
            break;
        }
        if (event.kind != InputEventKind::MouseMove)
            continue;
        CPoint2D at = view.DesignFromDevice(event.x, event.y);
        const bool ctrl = (event.modifiers & kModifierCtrl) != 0;
        const bool alt = (event.modifiers & kModifierAlt) != 0;
        if (!started) {
            if (at.Distance(press) <= kStartDistanceAtFullZoom / zoom && !(ctrl && segment))
                continue;
            // Moving the outline of an object whose stitches were edited by hand lets those edits go, which the
            // owner asks about first unless its warning is off. The question takes the mouse, so the drag it was
            // asked for ends there and moves nothing; once the user agreed, the next drag moves the points.
            if (!m_pPressedStitch && NeedsConsentToMove(*grabbed)) {
                if (m_owner.AsksBeforeOutlineChange()) {
                    view.EndTracking();
                    m_owner.HasEditableOutline(false);
                    break;
                }
                m_owner.HasEditableOutline(false);
            }
            started = true;
            m_owner.CalcWireframeAt(CPoint2D(), kWireframeDragging);
        }
        if (event.time - pressTime < kStartDelayMs)
            continue;
        // A pointer that left the window moves nothing until it comes back.
        if (!view.InClientArea(event.x, event.y))
            continue;
        if (m_pPressedStitch) {
            grid.SnapPoint(at);
            if (!StitchDragApplies(context, at, press))
                continue;
            DragStitches(context, at);
        } else if (segment) {
            grid.SnapPoint(at);
            ReshapeSegment(*first, *second, OwnSpaceOf(*first, at), t, CPoint2D());
        } else {
            if (ctrl && node) {
                // The handle slides along its first direction.
                const double length2 = handleDirection.x * handleDirection.x + handleDirection.y * handleDirection.y;
                if (length2 > 0) {
                    const CPoint2D origin = ShownAt(*node);
                    const double f
                        = ((at.x - origin.x) * handleDirection.x + (at.y - origin.y) * handleDirection.y) / length2;
                    at = CPoint2D(origin.x + handleDirection.x * f, origin.y + handleDirection.y * f);
                }
            }
            DigitizePoint* const reference = alt ? AltReferencePoint(holder, grabbed, node) : nullptr;
            if (reference && at != ShownAt(*grabbed))
                SnapToConstraintLine(ShownAt(*reference), stepDegrees, at);
            grid.SnapPoint(at);
            if (reference) {
                const CPoint2D from = ShownAt(*reference);
                view.ShowCursorValues(at, &from);
            } else {
                view.ShowCursorValues(at, nullptr);
            }
            // A point marked under a placement follows the pointer where its mark is shown.
            MoveDraggedPoints(context, OwnSpaceOf(*grabbed, at), grabbed, grabbed->GetPoint());
        }
        moved = 1;
        view.ShowFeedback();
    }

    if (handle)
        context.selection = remembered;
    if (!started && markDragged && !handle && !segment)
        grabbed->SetType(ownType);
    if (started && !handle && !segment && markDragged)
        grabbed->SetType(ownType);
    // A handle dropped onto its node goes, and the node becomes a cusp.
    if (handle && node && moved && grabbed->GetPoint().Distance(node->GetPoint()) < kHandleDropAtFullZoom / zoom) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        holder.FindAttachedAtPoint(node, &in, &out);
        const std::unique_ptr<DigitizePoint> keep = std::make_unique<DigitizePoint>(*(in == grabbed ? out
                : in                                                                                ? in
                                                                                                    : out));
        const bool keepOther = (in == grabbed ? out : in) != nullptr;
        if (in == grabbed)
            holder.AttachAtPoint(node, nullptr, keepOther ? keep.get() : nullptr);
        else
            holder.AttachAtPoint(node, keepOther ? keep.get() : nullptr, nullptr);
        node->SetType(PointKind::CuspBezier);
        // Neither of the node's handles stays picked: the dropped one is gone, and the node now edits as a cusp.
        std::erase_if(context.selection, [&](const DigitizePoint* picked) { return picked == in || picked == out; });
    }
    if (started)
        holder.RecalcOutlineCurves();
    if (&holder != &m_owner)
        holder.CalcWireframeAt(CPoint2D(), kWireframeFinished);
    m_owner.CalcWireframeAt(CPoint2D(), kWireframeFinished);
    view.EndTracking();
    view.ShowFeedback();
    // An abandoned segment drag that moved nothing tells the caller so, which puts a point there instead.
    if (abandoned && !moved)
        return kSegmentDragAbandoned;
    return moved;
}

DigitizePoint* COutlineEdit::AltReferencePoint(COutlines& holder, DigitizePoint* grabbed, DigitizePoint* node) const
{
    if (node)
        return node;
    // A fill names the point itself: the other end of its direction line, the centre of a tile frame for the
    // frame's ends, the neighbour within the outline that holds the point.
    if (auto* fill = dynamic_cast<CCmplxFill*>(&holder))
        return fill->GetDirectionPartner(grabbed);
    if (auto* outline = dynamic_cast<CCmplxFillOutline*>(&holder))
        return outline->GetReferencePoint(grabbed);
    if (DigitizePoint* other = OtherWidthPoint(grabbed))
        return other;
    DigitizePointList* list = holder.FindPointList(grabbed);
    if (!list)
        return nullptr;
    DigitizePoint* previous = list->Previous(grabbed);
    return previous ? previous : list->Next(grabbed);
}

bool COutlineEdit::NeedsConsentToMove(const DigitizePoint& grabbed) const
{
    // A lettering handle moves the letters, not the outline whose stitches were edited.
    constexpr int kEditedLetterSpacing = 2;
    const int state = m_owner.GetEditingStitches();
    return state != 0 && !(grabbed.GetType() == kLetteringHandle && state == kEditedLetterSpacing);
}

bool COutlineEdit::StitchDragApplies(const EditContext& context, const CPoint2D& at, const CPoint2D& press)
{
    // At low zoom a single stitch of a stitch object only moves once the pointer has clearly left it.
    const bool stitchObject = m_owner.ObjectType() == ObjectTypeCode::kExpandedStitches;
    if (stitchObject && context.document && context.document->CurrentStitches().size() == 1
        && context.zoom < kSmallStitchDragZoom && std::abs(at.x - press.x) <= kSmallStitchDragUnits
        && std::abs(at.y - press.y) <= kSmallStitchDragUnits)
        return false;
    // Hand-edited stitches are kept by the kinds that can keep them; others refuse the drag.
    if (!stitchObject && m_owner.ObjectType() != ObjectTypeCode::kBorer) {
        if (m_owner.HasArchiveContext() == 0)
            m_owner.SetArchiveContext(KeepsEditedStitches(m_owner.ObjectType()) ? 1 : 0);
        if (m_owner.HasArchiveContext() == 0)
            return false;
    }
    return true;
}

void COutlineEdit::MoveDraggedPoints(
    const EditContext& context, const CPoint2D& position, DigitizePoint* grabbed, const CPoint2D& reference)
{
    const CPoint2D delta = position - reference;
    if (delta.x == 0 && delta.y == 0)
        return;
    // Stitches edited by hand would be lost when the outline changes under them.
    if (m_owner.GetEditingStitches() != 0)
        return;
    std::vector<DigitizePoint*> moving = context.selection;
    if (std::find(moving.begin(), moving.end(), grabbed) == moving.end())
        moving.push_back(grabbed);
    // An owner that edits its parts moves their points, so that what hangs on a point follows it.
    COutlines& mover = context.pointMover ? *context.pointMover : m_owner;
    std::vector<COutlines*> changed;
    for (DigitizePoint* point : moving) {
        if (point->GetType() == PointKind::EntryPoint)
            m_bEntryMoved = true;
        if (point->GetType() == PointKind::ExitPoint)
            m_bExitMoved = true;
        COutlines* holder = mover.FindChildContaining(point);
        mover.AddPointAt(point, delta.x, delta.y);
        if (holder && std::find(changed.begin(), changed.end(), holder) == changed.end())
            changed.push_back(holder);
    }
    // Members of a group recompute their own outlines before the group does.
    for (COutlines* object : changed)
        if (object != &mover)
            object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    mover.CalcWireframeAt(CPoint2D(), kWireframeDragging);
}

void COutlineEdit::ReshapeSegment(
    DigitizePoint& first, DigitizePoint& second, const CPoint2D& target, double t, const CPoint2D&)
{
    COutlines& object = ObjectOfPoint(&first);
    DigitizePoint* c1 = nullptr;
    DigitizePoint* c2 = nullptr;
    object.FindAttachedAtPoint(&first, nullptr, &c1);
    object.FindAttachedAtPoint(&second, &c2, nullptr);
    const CPoint2D p0 = first.GetPoint();
    const CPoint2D p3 = second.GetPoint();
    if (!c1 && !c2) {
        // A straight segment moves whole, so that its point at the parameter follows the target.
        const CPoint2D span = p3 - p0;
        const CPoint2D newFirst(target.x - t * span.x, target.y - t * span.y);
        const CPoint2D newSecond(target.x + (1 - t) * span.x, target.y + (1 - t) * span.y);
        object.OffsetPoint(&first, newFirst.x - p0.x, newFirst.y - p0.y);
        object.OffsetPoint(&second, newSecond.x - p3.x, newSecond.y - p3.y);
        return;
    }
    // The handles change so that the curve passes through the target at the parameter; both handles take
    // an equal share of the correction, which keeps the third derivative.
    const CPoint2D a = c1 ? c1->GetPoint() : p0;
    const CPoint2D b = c2 ? c2->GetPoint() : p3;
    const double u = 1 - t;
    const CPoint2D now(u * u * u * p0.x + 3 * u * u * t * a.x + 3 * u * t * t * b.x + t * t * t * p3.x,
        u * u * u * p0.y + 3 * u * u * t * a.y + 3 * u * t * t * b.y + t * t * t * p3.y);
    const double weight = 3 * u * u * t + 3 * u * t * t;
    if (weight <= 0)
        return;
    const CPoint2D shift((target.x - now.x) / weight, (target.y - now.y) / weight);
    const DigitizePoint newOut(a + shift, PointKind::BezierHandle);
    const DigitizePoint newIn(b + shift, PointKind::BezierHandle);
    DigitizePoint* firstIn = nullptr;
    DigitizePoint* secondOut = nullptr;
    object.FindAttachedAtPoint(&first, &firstIn, nullptr);
    object.FindAttachedAtPoint(&second, nullptr, &secondOut);
    const std::unique_ptr<DigitizePoint> keepIn = firstIn ? std::make_unique<DigitizePoint>(*firstIn) : nullptr;
    const std::unique_ptr<DigitizePoint> keepOut = secondOut ? std::make_unique<DigitizePoint>(*secondOut) : nullptr;
    // The opposite handle of a smooth node turns to stay in line, at its own length.
    const auto turned = [](const DigitizePoint* opposite, const CPoint2D& node, const CPoint2D& handle) {
        const double length = opposite->GetPoint().Distance(node);
        const double away = handle.Distance(node);
        return CPoint2D(node.x - (handle.x - node.x) * length / away, node.y - (handle.y - node.y) * length / away);
    };
    if (keepIn && first.GetType() == PointKind::SmoothBezier && newOut.GetPoint().Distance(p0) > 1)
        keepIn->SetPoint(turned(keepIn.get(), p0, newOut.GetPoint()));
    if (keepOut && second.GetType() == PointKind::SmoothBezier && newIn.GetPoint().Distance(p3) > 1)
        keepOut->SetPoint(turned(keepOut.get(), p3, newIn.GetPoint()));
    object.AttachAtPoint(&first, keepIn.get(), &newOut);
    object.AttachAtPoint(&second, &newIn, keepOut.get());
}

} // namespace corvantia
