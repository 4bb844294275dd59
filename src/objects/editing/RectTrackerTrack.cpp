/*
 * Runs a mouse drag on the selection frame and turns it into one affine transformation for the
 * tracked objects. Track records the state at the press and picks the operation, TrackHit chooses
 * a drag loop, and TrackHandle reshapes m_rect from the mouse events. UpdatePreview then rebuilds
 * m_pending from the press-time state, not from the previous step, so rounding does not build up
 * during a drag. DrawPreview shows m_pending without changing the objects. TransformObject applies
 * it and relies on the m_nOperation, m_pending, angle and reference point that the last drag left
 * behind.
 */
#include "objects/editing/RectTrackerExt.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/fills/FillOutline.h"
#include "objects/special/BridgeTransform.h"
#include "platform/host/Host.h"
#include "platform/host/Surface.h"
#include "platform/input/InputSource.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace corvantia {

namespace {

/// A move released sooner than this is a click, and so is one released sooner than the second limit whose
/// centre moved less than the given number of pixels.
constexpr unsigned kClickMs = 100;
constexpr unsigned kShortMoveMs = 200;
constexpr double kShortMovePixels = 50;
/// Moves with Alt held go in multiples of this angle.
constexpr double kMoveAngleStep = 90;
/// Lengths in the status texts are shown as this measurement kind.
constexpr int kStatusLengthKind = 6;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
/// Hit codes above this are the envelope editor's: a point or a rail of the envelope.
constexpr int kLastTrackerHit = 10;
/// A press held longer than this without a move resets the envelope.
constexpr unsigned kEnvelopeResetMs = 300;

// Sorts the edges by value, because the design axes may run against the screen's and then the
// corners arrive swapped. CRect2D takes left, right, top, bottom in that order.
CRect2D Ordered(const CRect2D& r)
{
    return {std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom)};
}

std::string LengthText(double points)
{
    std::string text;
    CurrentHost().Units().FromPoints(kStatusLengthKind, points, &text, true);
    return text;
}

// The format comes from the string table, so its placeholders must match the arguments in number
// and type. The compiler cannot check that. Strings have to be passed as C strings, and a text
// longer than 255 characters is cut.
template <class... Args> std::string Formatted(int textId, Args... args)
{
    const std::string format = LookupText(textId);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format.c_str(), args...);
    return buffer;
}

} // namespace

// Returns after the drag has ended, since the loops below read the input themselves. True means
// there is something to take over; what it is stands in m_nOperation and m_pending. A disabled
// tracker returns before touching its state.
bool CRectTrackerExt::Track(CEditView& view, int x, int y)
{
    if (m_bDisabled)
        return false;
    // A press on a point or a rail of the envelope reshapes it.
    if (m_nMode == ModeEnvelope && m_pEnvelope && HitTestHandles(x, y, view) > kLastTrackerHit)
        return TrackEnvelope(view, x, y);
    // Both previews and the click test measure against this frame, so it must be taken before the
    // drag changes m_rect.
    m_startRect = m_rect;
    m_previewRect = m_rect;
    m_pending = CAffineTransformation();
    // With this value TransformObject does nothing, so a drag that picks no operation leaves the
    // objects as they are.
    m_nOperation = OpPrepared;

    // When m_bMoving is already set on entry, the press counts as inside wherever it falls.
    m_nHit = m_bMoving ? static_cast<int>(HitInside) : HitTestHandles(x, y, view);
    int hx = 0;
    int hy = 0;
    GetHandlePoint(hx, hy, m_rect, m_nHit);
    m_ptRefHandle = DesignPoint(view, hx, hy);
    int cx = 0;
    int cy = 0;
    GetHandlePoint(cx, cy, m_rect, HitInside);
    // For a slant this is provisional: TrackHit replaces it with the middle of the edge opposite
    // the dragged one.
    m_ptRotationRef = m_nMode == ModeRotateSlant ? GetRotationCentre(view) : DesignPoint(view, cx, cy);

    // A move snaps the first point of the first tracked object that has one onto the grid.
    m_bHasGridRef = false;
    for (COutlines* object : m_tracked)
        if (DigitizePoint* first = object->GetFirstPoint()) {
            m_ptGridRef = first->GetPoint();
            m_bHasGridRef = true;
            break;
        }
    // TrackHit and TrackHandle run after this and take the hit as inside without testing the
    // handles again. The flag is cleared once the drag is over.
    if (m_nHit == HitInside)
        m_bMoving = true;

    bool result = false;
    if (m_bProportional && (m_nMode == ModeMoveScale || m_nMode == ModeRotateSlant)) {
        if (m_nHit < HitInside && m_nHit >= HitTopLeft)
            result = TrackHit(view, x, y);
        m_nOperation = m_nHit == HitInside ? OpMove : OpScale;
    } else if (m_nMode == ModeMoveScale || m_nHit == HitInside) {
        m_nOperation = m_nHit == HitInside ? OpMove : OpScale;
        // The drag's own press and release times: a drag that does not start leaves both at zero.
        m_tickAtPress = 0;
        m_tickAtRelease = 0;
        result = TrackHit(view, x, y);
        // Event times and TickCount must come from the same clock. After Escape or a lost capture
        // the release time still equals the press time, so this is 0 and the click test below
        // takes back a move.
        const unsigned elapsed = m_tickAtRelease - m_tickAtPress;
        // Halving as doubles keeps half pixels that an integer division would drop.
        const double d = std::hypot((m_startRect.left + m_startRect.right) / 2.0 - (m_rect.left + m_rect.right) / 2.0,
            (m_startRect.top + m_startRect.bottom) / 2.0 - (m_rect.top + m_rect.bottom) / 2.0);
        // A short press inside counts as a click, which moves nothing.
        if (m_nHit == HitInside && (elapsed < kClickMs || (elapsed < kShortMoveMs && d < kShortMovePixels))) {
            // For example, 150 ms with 30 pixels of travel is a click, 150 ms with 60 pixels is a
            // move, and from 200 ms on the distance no longer matters. The frame and m_pending
            // must go back together, or the frame would part from its objects.
            m_rect = m_startRect;
            m_pending = CAffineTransformation();
            result = false;
        }
        // A long press that moved nothing puts the envelope's rails back straight.
        if (!result && m_nMode == ModeEnvelope && m_pEnvelope && elapsed > kEnvelopeResetMs) {
            ResetEnvelope();
            // The operation was OpMove until here. Changing it keeps the block below from moving
            // the envelope, while TransformObject still bends the objects by the straightened
            // rails.
            m_nOperation = OpAffine;
            result = true;
        }
    } else if (m_nMode == ModeRotateSlant) {
        // Relies on the order of the hit codes: corners up to HitBottomLeft, then edges up to
        // HitLeft. A code beyond those keeps OpPrepared, so dragging the rotation centre reports a
        // change but transforms no object.
        m_nOperation = m_nHit <= HitBottomLeft ? OpRotate : m_nHit <= HitLeft ? OpSlant : OpPrepared;
        result = TrackHit(view, x, y);
    }
    m_bMoving = false;

    // The rotation centre moves with what it rotates.
    if (result && m_nOperation >= OpMove && m_nMode == ModeRotateSlant && !m_bCentreUnset)
        m_pending.TransformPoint(m_ptCentre);
    // So does the envelope with what it warps: the warp follows it from where it was.
    if (result && m_nOperation == OpMove && m_nMode == ModeEnvelope && m_pEnvelope) {
        m_pEnvelope->Transform(m_pending, 0);
        m_pEnvelope->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        m_pEnvelope->UpdateDistortion();
    }
    // Shift pressed during a drag leaves this set, so it is cleared here to keep it from carrying
    // over into the next drag.
    m_bProportional = false;
    return result;
}

// Sends the press to the loop that fits it. In the rotate and slant mode m_rect merely carries the
// mouse position through the drag, while the result is kept in m_pending.
bool CRectTrackerExt::TrackHit(CEditView& view, int x, int y)
{
    const int hit = m_bMoving ? static_cast<int>(HitInside) : HitTestHandles(x, y, view);
    if (hit < 0)
        return false;
    if (hit == HitRotationCentre)
        return TrackRotationCentre(view);
    if (m_nMode != ModeRotateSlant || hit == HitInside)
        return TrackHandle(hit, view, x, y);
    const TrackerRect before = m_rect;
    bool result = false;
    if (hit <= HitBottomLeft) {
        result = TrackHandle(hit, view, x, y);
    } else {
        // Slanting: the middle of the opposite edge stays, and only one coordinate of the dragged edge follows.
        static constexpr int kPivot[] = {HitBottom, HitLeft, HitTop, HitRight};
        // The table is indexed from HitTop, so the edge codes must follow one another as top,
        // right, bottom, left. HitTop gives entry 0, the bottom edge; HitRight gives entry 1, the
        // left edge.
        const int pivot = kPivot[hit - HitTop];
        int px = 0;
        int py = 0;
        GetHandlePoint(px, py, m_rect, pivot);
        int ex = 0;
        int ey = 0;
        GetHandlePoint(ex, ey, m_rect, hit);
        m_ptRotationRef = DesignPoint(view, px, py);
        m_ptRefHandle = DesignPoint(view, ex, ey);
        // The top left corner now stands for the middle of the dragged edge: TrackHandle starts
        // from it and BuildRotateSlant reads it back. The right and bottom values mean nothing
        // during a slant.
        m_rect.left = ex;
        m_rect.top = ey;
        const int tracked = hit == HitTop || hit == HitBottom ? HitLeft : HitTop;
        // A value of zero or more switches TrackHandle and BuildRotateSlant to slanting. It must
        // be reset after the drag, or the next one would be taken for a slant.
        m_nSlantHit = hit;
        result = TrackHandle(tracked, view, x, y);
        m_nSlantHit = HitNothing;
    }
    // The frame itself stays upright and where it was. TrackHandle has already compared its own
    // start and end, so the result is not affected.
    m_rect = before;
    return result;
}

// Reads input until the button is released, the drag is cancelled or the capture is lost. Returns
// whether the rectangle ended up different from its start, so dragging away and back to the same
// place reports no change.
bool CRectTrackerExt::TrackHandle(int hit, CEditView& view, int x, int y)
{
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    m_bTracking = true;
    m_tickAtPress = input->TickCount();
    m_tickAtRelease = m_tickAtPress;
    const TrackerRect start = m_rect;
    // The coordinates that follow the mouse start at the handle's point (for a slant, the rectangle's top left).
    int hx = m_rect.left;
    int hy = m_rect.top;
    if (m_nSlantHit < 0)
        GetHandlePoint(hx, hy, m_rect, hit);
    bool cancelled = false;
    for (;;) {
        const InputEvent event = input->NextEvent();
        // A lost capture keeps the last rectangle, while Escape and the right button restore the
        // first one.
        if (event.kind == InputEventKind::CaptureLost)
            break;
        if ((event.kind == InputEventKind::KeyDown && event.key == InputKey::kEscape)
            || event.kind == InputEventKind::RightDown) {
            cancelled = true;
            break;
        }
        if (event.kind != InputEventKind::MouseMove && event.kind != InputEventKind::LeftUp)
            continue;
        // The handle follows the distance from the press point, so it does not jump to the mouse:
        // a handle at 100 pressed at 103 stands at 107 when the mouse is at 110. Flooring treats
        // negative positions like positive ones, where a plain cast would round them toward zero.
        const int dx = static_cast<int>(std::floor(event.x)) - x;
        const int dy = static_cast<int>(std::floor(event.y)) - y;
        const int mx = hx + dx;
        const int my = hy + dy;
        // Edges that the handle does not drag keep their present values.
        TrackerRect rect = m_rect;
        if (m_nSlantHit >= 0) {
            if (hit == HitLeft)
                rect.left = mx;
            else
                rect.top = my;
        } else {
            switch (hit) {
            case HitInside:
                // Built from the start rectangle with one offset for opposite edges, so a move
                // cannot change the size.
                rect = {start.left + dx, start.top + dy, start.right + dx, start.bottom + dy};
                break;
            case HitTopLeft:
                rect.left = mx, rect.top = my;
                break;
            case HitTopRight:
                rect.right = mx, rect.top = my;
                break;
            case HitBottomRight:
                rect.right = mx, rect.bottom = my;
                break;
            case HitBottomLeft:
                rect.left = mx, rect.bottom = my;
                break;
            case HitTop:
                rect.top = my;
                break;
            case HitRight:
                rect.right = mx;
                break;
            case HitBottom:
                rect.bottom = my;
                break;
            case HitLeft:
                rect.left = mx;
                break;
            default:
                break;
            }
        }
        AdjustRect(hit, rect);
        const bool released = event.kind == InputEventKind::LeftUp;
        // The release rebuilds the preview even if the rectangle stayed the same, because Shift or
        // Alt may have changed since the last mouse move.
        if (rect != m_rect || released) {
            m_rect = rect;
            UpdatePreview(rect, view, event.modifiers);
            view.ShowFeedback();
        }
        if (released) {
            m_tickAtRelease = event.time;
            break;
        }
    }
    m_bTracking = false;
    view.EndTracking();
    if (cancelled) {
        // The frame and the transformation are reset before the feedback is shown, so that it
        // displays the state from before the drag.
        m_rect = start;
        m_pending = CAffineTransformation();
        view.ShowFeedback();
        return false;
    }
    return m_rect != start;
}

// Moves the rotation centre and nothing else: the frame and m_pending stay. Cancelling puts back
// the centre in force at the press, while a lost capture keeps the last position but returns
// false.
bool CRectTrackerExt::TrackRotationCentre(CEditView& view)
{
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    const CPoint2D before = GetRotationCentre(view);
    bool result = false;
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::CaptureLost)
            break;
        if ((event.kind == InputEventKind::KeyDown && event.key == InputKey::kEscape)
            || event.kind == InputEventKind::RightDown) {
            m_ptCentre = before;
            break;
        }
        if (event.kind != InputEventKind::MouseMove && event.kind != InputEventKind::LeftUp)
            continue;
        m_ptCentre = view.DesignFromDevice(event.x, event.y);
        // Rounds to whole design units with halves going up: 12.5 becomes 13 and -12.5 becomes
        // -12.
        m_ptCentre = {std::floor(m_ptCentre.x + 0.5), std::floor(m_ptCentre.y + 0.5)};
        view.ShowFeedback();
        if (event.kind == InputEventKind::LeftUp) {
            result = true;
            break;
        }
    }
    view.EndTracking();
    view.ShowFeedback();
    return result;
}

// A drag inside the frame is a move in the rotate and slant mode too, so it goes to
// BuildMoveScale.
void CRectTrackerExt::UpdatePreview(const TrackerRect& rect, CEditView& view, unsigned modifiers)
{
    if (m_nMode == ModeRotateSlant && m_nHit != HitInside)
        BuildRotateSlant(rect, view);
    else
        BuildMoveScale(rect, view, modifiers);
    // Drawing needs ordered edges. m_rect keeps its crossed ones, since BuildMoveScale recognises
    // mirroring by them.
    m_previewRect = rect.Normalized();
}

// Compares two directions seen from the reference point: to the grabbed handle at the press and to
// where it is now. Their difference is the rotation angle, or the angle whose tangent gives the
// slant.
void CRectTrackerExt::BuildRotateSlant(const TrackerRect& rect, CEditView& view)
{
    int hx = 0;
    int hy = 0;
    if (m_nSlantHit >= 0)
        hx = rect.left, hy = rect.top;
    else
        GetHandlePoint(hx, hy, rect, m_nHit);
    const CPoint2D current = DesignPoint(view, hx, hy);
    const double a = std::atan2(current.y - m_ptRotationRef.y, current.x - m_ptRotationRef.x);
    const double b = std::atan2(m_ptRefHandle.y - m_ptRotationRef.y, m_ptRefHandle.x - m_ptRotationRef.x);
    const double theta = a - b;
    CAffineTransformation t;
    if (m_nSlantHit < 0) {
        m_dRotationAngle = theta;
        t.RotateAbout(theta, m_ptRotationRef);
        // The status angle runs clockwise, in whole degrees between -180 and 180.
        int n = static_cast<int>(std::floor(0.5 - theta * kDegreesPerRadian));
        // The difference of two directions can pass half a turn. From -170 to 170 degrees theta is
        // 340, n starts as -340, and adding 360 shows 20.
        if (n < -180)
            n += 360;
        if (n > 180)
            n -= 360;
        view.ShowStatusText(Formatted(EditText::kAngleStatus, n));
    } else if (m_nSlantHit == HitTop || m_nSlantHit == HitBottom) {
        // With the pivot at (0, 0), a handle dragged from (0, 100) to (50, 100) turns from 90 to
        // about 63.4 degrees. The tangent of the difference is -0.5, so the factor is 0.5: 50
        // across for 100 of height.
        t.ShearAbout(-std::tan(theta), 0, m_ptRotationRef);
    } else {
        t.ShearAbout(0, std::tan(theta), m_ptRotationRef);
    }
    m_pending = t;
}

// Derives the transformation from the frame at the press and the frame now, both in design units.
// Alt moves along an axis or scales about the centre; without it the old frame is mapped onto the
// new one.
void CRectTrackerExt::BuildMoveScale(const TrackerRect& rect, CEditView& view, unsigned modifiers)
{
    // A dragged edge that has crossed its opposite means mirroring. This has to be read before the
    // rectangle is normalised, which hides it.
    const bool mirroredX = rect.right < rect.left;
    const bool mirroredY = rect.bottom < rect.top;
    const TrackerRect now = rect.Normalized();
    const TrackerRect from = m_startRect.Normalized();
    const auto designRect = [&view](const TrackerRect& r) {
        const CPoint2D a = view.DesignFromDevice(r.left, r.top);
        const CPoint2D b = view.DesignFromDevice(r.right, r.bottom);
        return Ordered(CRect2D(a.x, b.x, a.y, b.y));
    };
    const CRect2D target = designRect(now);
    const CRect2D source = designRect(from);
    // Once Shift has been seen the flag stays on for the rest of the drag, even if the key is let
    // go.
    m_bProportional = (modifiers & kModifierShift) != 0 || m_bProportional;
    const bool alt = (modifiers & kModifierAlt) != 0;
    CAffineTransformation t;
    if (alt && m_nHit == HitInside) {
        const CPoint2D d = target.Centre() - source.Centre();
        const double angle = std::atan2(d.y, d.x) * kDegreesPerRadian;
        // Takes the nearest step and keeps the full length: a move by (30, 40) points at about 53
        // degrees, is turned to 90, and becomes (0, 50).
        const double turned = std::floor((angle + kMoveAngleStep / 2) / kMoveAngleStep) * kMoveAngleStep;
        const double length = std::hypot(d.x, d.y);
        t.Translate(length * std::cos(turned / kDegreesPerRadian), length * std::sin(turned / kDegreesPerRadian));
    } else if (alt) {
        const CPoint2D centre = source.Centre();
        // The opposite edge moves as far as the dragged one, so the growth counts twice. A width
        // of 100 dragged to 120 gives 1.4, and the frame reaches from -20 to 120 about its centre
        // at 50. A frame without width or height keeps the factor 1 there.
        double sx = source.Width() != 0 ? (target.Width() / source.Width() - 1) * 2 + 1 : 1;
        double sy = source.Height() != 0 ? (target.Height() / source.Height() - 1) * 2 + 1 : 1;
        if (mirroredX)
            sx = -sx;
        if (mirroredY)
            sy = -sy;
        t.Translate(-centre.x, -centre.y);
        t.Scale(sx, sy);
        t.Translate(centre.x, centre.y);
    } else {
        // Both rectangles are ordered, so the mapping alone cannot flip anything. Mirroring about
        // the target's own centre adds the flip and leaves the frame in place.
        t.MapRectToRect(target, source);
        const CPoint2D centre = target.Centre();
        if (mirroredX)
            t.MirrorX(centre.x);
        if (mirroredY)
            t.MirrorY(centre.y);
    }
    m_pending = t;
    if (m_nHit == HitInside) {
        // Works on m_pending, so it must come after the assignment above and before the status
        // text, which then shows the distances that will really be applied.
        SnapMoveToGrid(view);
        double m[6];
        m_pending.GetMatrix(m);
        // The temporary strings live until the whole call is finished, so the pointers stay valid
        // while the text is formatted.
        view.ShowStatusText(Formatted(EditText::kMoveStatus, LengthText(m[2]).c_str(), LengthText(m[5]).c_str()));
    } else {
        const double sx = m_pending.GetScaleX();
        const double sy = m_pending.GetScaleY();
        view.ShowStatusText(Formatted(EditText::kScaleStatus, static_cast<int>(std::floor(sx * 100)),
            static_cast<int>(std::floor(sy * 100 + 0.5)), LengthText(std::abs(source.Width()) * sx).c_str(),
            LengthText(std::abs(source.Height()) * sy).c_str()));
    }
}

// Shifts the whole move by what the reference point lacks to the grid. If it lands at 103 and its
// grid point is 100, another -3 is added. Other points are not snapped one by one, which keeps the
// shapes intact.
void CRectTrackerExt::SnapMoveToGrid(CEditView& view)
{
    const EditGrid grid = view.GetGrid();
    if (!grid.snap || !m_bHasGridRef || !m_pending.IsAxisAligned())
        return;
    CPoint2D moved = m_ptGridRef;
    m_pending.TransformPoint(moved);
    CPoint2D snapped = moved;
    SnapToGrid(grid.grid, snapped);
    m_pending.Translate(snapped.x - moved.x, snapped.y - moved.y);
}

// Judges by the first tracked object, so the tracked objects must be of one kind. It compares
// kinds and does not check that the object owns the parts. It is false for a letter or a split
// outline, which stops TransformObject from entering this path again for the parts themselves.
bool CRectTrackerExt::TracksPartsOf(const COutlines& object) const
{
    if (m_tracked.empty())
        return false;
    const int parts = m_tracked.front()->ObjectType();
    const int type = object.ObjectType();
    if (parts == ObjectTypeCode::kLetter)
        return type != ObjectTypeCode::kLetter && type != ObjectTypeCode::kComplexFillOutline;
    return parts == ObjectTypeCode::kComplexFillOutline && type != ObjectTypeCode::kLetter
        && type != ObjectTypeCode::kComplexFillOutline;
}

// Changes the parts first and then lets the owner recompute its bounds, wireframe and stitches
// from them.
void CRectTrackerExt::TransformTrackedParts(COutlines& owner, bool nested) const
{
    // Passed as nested, so the parts leave their wireframes and stitches to the owner.
    for (COutlines* part : m_tracked)
        TransformObject(*part, true);
    owner.CalcVectorBounds();
    const int type = owner.ObjectType();
    if (type == ObjectTypeCode::kComplexFill) {
        // The split outlines follow the outlines they were cut from.
        if (CCmplxFillOutline* root = owner.GetRootFillOutline())
            root->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    } else if (nested && !owner.IsColumnOrFill()) {
        // A nested owner that is neither a complex fill nor a column or fill leaves its
        // regeneration to the caller.
        return;
    }
    owner.CalcWireframeAt(CPoint2D(), kWireframeFinished);
    owner.GenerateStitches(kGenerateAll);
}

// Falls back to the object itself when a split outline has no owner. The cast depends on the type
// code having been checked first.
COutlines& CRectTrackerExt::RegenerationTarget(COutlines& object)
{
    // A split outline has no stitches of its own: the object it belongs to lays them out anew.
    if (object.ObjectType() != ObjectTypeCode::kComplexFillOutline)
        return object;
    COutlines* owner = static_cast<CCmplxFillOutline&>(object).GetOwnerObject();
    return owner ? *owner : object;
}

// Applies the finished drag to one object. With nested set, the ordinary and the envelope path
// change the geometry but leave the wireframe and the stitches to the caller.
void CRectTrackerExt::TransformObject(COutlines& object, bool nested) const
{
    if (m_nOperation == OpNothing || m_nOperation == OpPrepared)
        return;
    // The tracked objects are the parts of this one: they move, and this object takes the change in.
    if (TracksPartsOf(object)) {
        if (object.HasEditableOutline(false))
            TransformTrackedParts(object, nested);
        return;
    }
    // Scaling, slanting and general transformations lay the stitches out anew: an object whose stitches were
    // edited by hand takes part only when the user lets its edits go.
    const bool envelope = m_nMode == ModeEnvelope && m_pEnvelope;
    const bool reshapes = envelope || m_nOperation == OpScale || m_nOperation == OpSlant || m_nOperation == OpAffine;
    if (reshapes && !object.HasEditableOutline(false))
        return;
    // The envelope bends the object between its rails.
    if (envelope) {
        // m_pending is not used here. After a move Track has already shifted the envelope and
        // updated its distortion, so the warp carries the move.
        m_pEnvelope->ApplyTo(object);
        if (nested)
            return;
        object.CalcWireframeAt(CPoint2D(), kWireframeFinished);
        RegenerationTarget(object).GenerateStitches(kGenerateAll);
        return;
    }
    // An object shown under a placement of its own takes the transformation in its own frame, as a general
    // transformation; the tracker's operation stays as it is for the other objects.
    int operation = m_nOperation;
    CAffineTransformation pending = m_pending;
    const int type = object.ObjectType();
    const CAffineTransformation* placement = object.GetTransformation();
    if (placement && type != ObjectTypeCode::kLetter && type != ObjectTypeCode::kLettering) {
        CAffineTransformation inverse = *placement;
        inverse.Invert();
        // The object appears as its placement applied to its own points, so the change is taken
        // through the placement and back. Under a placement that doubles sizes, a move by 10
        // becomes a move by 5 in the object's own frame.
        pending = inverse.Multiply(m_pending).Multiply(*placement);
        // The move and rotate cases below would use values meant for the design's frame, such as
        // m_ptRotationRef, so the whole matrix has to be applied instead.
        operation = OpAffine;
    }
    double sx = 0;
    double sy = 0;
    double shx = 0;
    double shy = 0;
    double dx = 0;
    double dy = 0;
    pending.GetComponents(sx, sy, shx, shy, dx, dy, nullptr);
    switch (operation) {
    case OpMove:
        object.Move(dx, dy);
        break;
    case OpRotate:
        // Uses the angle and centre kept by BuildRotateSlant and not the matrix, so both must
        // still be those of this drag.
        object.Rotate(m_dRotationAngle, &m_ptRotationRef);
        break;
    default:
        object.Transform(pending, 0);
        break;
    }
    // While the object's stitches are being edited they are not laid out anew, which would replace
    // them.
    if (nested || object.GetEditingStitches())
        return;
    object.CalcWireframeAt(CPoint2D(), kWireframeFinished);
    RegenerationTarget(object).GenerateStitches(kGenerateAll);
}

// In this raster mode drawing the same lines a second time restores the pixels, provided m_pending
// and the view have not changed in between. Points are transformed as copies.
void CRectTrackerExt::DrawPreview(Surface& surface, const CEditView& view) const
{
    surface.SetRasterMode(RasterMode::NotXor);
    surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
    surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    std::vector<SurfacePoint> line;
    for (COutlines* object : m_tracked)
        for (int index = 0; index < 3; ++index) {
            const DigitizePtArray& outline = object->OutlinePoints(index);
            if (outline.size() < 2)
                continue;
            line.clear();
            for (const DigitizePt& point : outline) {
                CPoint2D p = point.GetPoint();
                m_pending.TransformPoint(p);
                double x = 0;
                double y = 0;
                view.DeviceFromDesign(p, x, y);
                line.push_back({static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))});
            }
            surface.Polyline(line);
        }
    if (m_nMode != ModeMoveScale && m_nHit != HitInside) {
        // The frame turns or slants with the objects, its corners on whole design units.
        const TrackerRect r = m_startRect.Normalized();
        // Starts from the frame at the press, since m_pending holds the whole change. The corners
        // run round the frame, so the polygon does not cross itself.
        const SurfacePoint from[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        SurfacePoint corners[4];
        for (int i = 0; i < 4; ++i) {
            CPoint2D p = DesignPoint(view, from[i].x, from[i].y);
            m_pending.TransformPoint(p);
            double x = 0;
            double y = 0;
            view.DeviceFromDesign(CPoint2D(std::floor(p.x + 0.5), std::floor(p.y + 0.5)), x, y);
            corners[i] = {static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))};
        }
        surface.Polygon(corners);
        return;
    }
    surface.SetPen(Pen{kBlack, 1, PenStyle::Dot});
    surface.Rectangle(SurfaceRect{m_previewRect.left, m_previewRect.top, m_previewRect.right, m_previewRect.bottom});
    DrawCentreCross(surface, view);
}

// Draws a vertical and a horizontal line through the middle of the preview frame across the
// window. Without a client size nothing is drawn.
void CRectTrackerExt::DrawCentreCross(Surface& surface, const CEditView& view) const
{
    int width = 0;
    int height = 0;
    if (!view.GetClientSize(width, height))
        return;
    // The lines stop short of the window's edges by a few logical units.
    constexpr double kEdgeInset = 10.0;
    double originX = 0;
    double originY = 0;
    double insetX = 0;
    double insetY = 0;
    // Dividing by the zoom cancels it when the length is converted back: at 200 percent the inset
    // is 5 design units. Subtracting the converted origin removes the view's offset, and the
    // absolute value allows for an axis that runs the other way.
    const double designInset = kEdgeInset * 100.0 / view.GetZoomPercent();
    view.DeviceFromDesign(CPoint2D(), originX, originY);
    view.DeviceFromDesign(CPoint2D(designInset, designInset), insetX, insetY);
    const int dx = static_cast<int>(std::floor(std::fabs(insetX - originX) + 0.5));
    const int dy = static_cast<int>(std::floor(std::fabs(insetY - originY) + 0.5));
    const TrackerRect r = m_previewRect.Normalized();
    const int centreX = (r.left + r.right) / 2;
    const int centreY = (r.top + r.bottom) / 2;
    surface.SetRasterMode(RasterMode::NotXor);
    surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    surface.MoveTo({centreX, dy});
    surface.LineTo({centreX, height - dy});
    surface.MoveTo({dx, centreY});
    surface.LineTo({width - dx, centreY});
}

} // namespace corvantia
