/*
 * Holds the tracker's frame geometry, its hit testing and its painting, all worked out from one
 * device-pixel rectangle, m_rect, and the current mode. GetHandleRect places the handle squares
 * for both Draw and HitHandle, so what is painted and what answers a press stay in step. The
 * rotation centre is kept in design units instead, so drawing and hit testing convert it through
 * the view each time. It starts out unset, and the first GetRotationCentre call fixes it at the
 * middle of the frame. An existing envelope in envelope mode takes over hit testing and stops the
 * frame from being drawn.
 */
#include "objects/editing/RectTrackerExt.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditView.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The rotation centre is hit closer than this many pixels, and its marker has this radius.
constexpr double kCentreRadius = 8;

constexpr Pen kDottedPen{kBlack, 1, PenStyle::Dot};
// Handles and the centre marker use this pen even when the border is dotted.
constexpr Pen kSolidPen{kBlack, 1, PenStyle::Solid};

SurfaceRect ToSurface(const TrackerRect& rect)
{
    return SurfaceRect{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

// Contains and the handle placement expect left below right and top below bottom, which a drag
// across the opposite edge breaks. Left 50 and right 20 become 20 and 50; unnormalized, Contains
// would accept no point at all.
TrackerRect TrackerRect::Normalized() const
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

void CRectTrackerExt::ToggleMode()
{
    // Only the first tracked object is looked at. If it is a cross stitch walk, the tracker is put
    // into move and scale whatever mode it was in.
    if (!m_tracked.empty() && m_tracked.front()->ObjectType() == ObjectTypeCode::kCrossStitchWalk) {
        m_nMode = ModeMoveScale;
        return;
    }
    if (m_nMode == ModeMoveScale) {
        m_nMode = ModeRotateSlant;
        // A centre placed during an earlier rotation is dropped here, so the next
        // GetRotationCentre takes the middle of the present frame.
        m_bCentreUnset = true;
    } else {
        m_nMode = ModeMoveScale;
    }
}

int CRectTrackerExt::GetOperationName() const
{
    switch (m_nOperation) {
    case OpMove:
        return kTextMove;
    case OpRotate:
        return kTextRotate;
    case OpSlant:
        return kTextSlant;
    // Envelope warps (OpAffine) share the scale text, as do the states in which nothing was
    // tracked.
    default:
        return kTextScale;
    }
}

void CRectTrackerExt::ClearPending()
{
    m_pending = CAffineTransformation();
    // This is the starting state of a new tracker, distinct from OpNothing, which TrackEnvelope
    // leaves when a press changed no rail.
    m_nOperation = OpPrepared;
}

bool CRectTrackerExt::IsSlantAllowed() const
{
    // Only a lettering on a straight baseline refuses to slant, and the program makes no letterings.
    return true;
}

TrackerRect CRectTrackerExt::GetHandleRect(int handle, const TrackerRect& rect) const
{
    const TrackerRect r = rect.Normalized();
    const int s = m_nHandleSize;
    const bool outside = (m_nStyle & StyleResizeOutside) != 0;
    // A handle outside the rectangle reaches over its corner pixel, so that a press on the frame's corner takes
    // it; the right and bottom edges of the rectangle lie one past its last pixel.
    const int left = outside ? r.left - s + 1 : r.left;
    const int right = outside ? r.right - 1 : r.right - s;
    const int top = outside ? r.top - s + 1 : r.top;
    const int bottom = outside ? r.bottom - 1 : r.bottom - s;
    // With a frame from 100 to 200 and handles of 7 pixels this gives 147, so the square covers
    // pixels 147 to 153 about the middle pixel 150.
    const int midX = (r.left + r.right) / 2 - s / 2;
    const int midY = (r.top + r.bottom) / 2 - s / 2;
    int x = midX;
    int y = midY;
    switch (handle) {
    case HitTopLeft:
        x = left, y = top;
        break;
    case HitTopRight:
        x = right, y = top;
        break;
    case HitBottomRight:
        x = right, y = bottom;
        break;
    case HitBottomLeft:
        x = left, y = bottom;
        break;
    case HitTop:
        y = top;
        break;
    case HitRight:
        x = right;
        break;
    case HitBottom:
        y = bottom;
        break;
    case HitLeft:
        x = left;
        break;
    default:
        break;
    }
    return {x, y, x + s, y + s};
}

TrackerRect CRectTrackerExt::GetTrueRect() const
{
    // With the default style and handle size the result reaches 8 pixels beyond the frame: 7 for
    // the outside handles and 1 for the border line. Inside handles add nothing.
    TrackerRect r = m_rect.Normalized();
    if (m_nStyle & StyleResizeOutside)
        r = r.Inflated(m_nHandleSize, m_nHandleSize);
    if (m_nStyle & (StyleSolidLine | StyleDottedLine | StyleHatchedBorder))
        r = r.Inflated(1, 1);
    return r;
}

// The rectangle is used as given, not normalized: on an inverted one the top left code still
// yields the left and top fields, wherever they lie on screen.
void CRectTrackerExt::GetHandlePoint(int& x, int& y, const TrackerRect& rect, int code)
{
    const int midX = (rect.left + rect.right) / 2;
    const int midY = (rect.top + rect.bottom) / 2;
    switch (code) {
    case HitTopLeft:
        x = rect.left, y = rect.top;
        return;
    case HitTopRight:
        x = rect.right, y = rect.top;
        return;
    case HitBottomRight:
        x = rect.right, y = rect.bottom;
        return;
    case HitBottomLeft:
        x = rect.left, y = rect.bottom;
        return;
    case HitTop:
        x = midX, y = rect.top;
        return;
    case HitRight:
        x = rect.right, y = midY;
        return;
    case HitBottom:
        x = midX, y = rect.bottom;
        return;
    case HitLeft:
        x = rect.left, y = midY;
        return;
    default:
        x = midX, y = midY;
        return;
    }
}

int CRectTrackerExt::HitHandle(int x, int y) const
{
    const TrackerRect handle0 = GetHandleRect(HitTopLeft, m_rect);
    if (!GetTrueRect().Inflated(handle0.Width(), handle0.Height()).Contains(x, y))
        return HitNothing;
    // Corners have the lower codes and are tried first, so on a small frame whose handles overlap
    // a corner wins over an edge. A handle masked out is passed over, and a press there can still
    // count as inside.
    for (int code = HitTopLeft; code <= HitLeft; ++code) {
        if (!(m_nHandleMask & (1 << code)))
            continue;
        TrackerRect r = GetHandleRect(code, m_rect);
        const int w = r.Width();
        const int h = r.Height();
        // Each handle reaches one handle size further out, so that a press just beside it still takes it.
        if (code == HitTopLeft || code == HitBottomLeft || code == HitLeft)
            r.left -= w;
        if (code == HitTopRight || code == HitBottomRight || code == HitRight)
            r.right += w;
        if (code == HitTopLeft || code == HitTopRight || code == HitTop)
            r.top -= h;
        if (code == HitBottomRight || code == HitBottomLeft || code == HitBottom)
            r.bottom += h;
        if (r.Contains(x, y))
            return code;
    }
    if (m_nStyle & StyleHatchedBorder)
        return HitInside;
    // The extra pixel takes in the border line, which Draw puts one pixel outside the frame.
    return m_rect.Normalized().Inflated(1, 1).Contains(x, y) ? HitInside : HitNothing;
}

int CRectTrackerExt::HitTestHandles(int x, int y, const CEditView& view) const
{
    // The envelope's rails may have been drawn out beyond the frame: its points are asked first, wherever they lie.
    if (m_nMode == ModeEnvelope && m_pEnvelope)
        return HitTestEnvelope(x, y, view);
    const TrackerRect handle0 = GetHandleRect(HitTopLeft, m_rect);
    const TrackerRect area = GetTrueRect().Inflated(handle0.Width(), handle0.Height());
    if (!area.Contains(x, y))
        return HitNothing;
    int hit = HitNothing;
    if (m_nStyle & (StyleResizeInside | StyleResizeOutside))
        hit = HitHandle(x, y);
    else
        hit = GetTrueRect().Contains(x, y) ? HitInside : HitNothing;
    // Reached in envelope mode only while there is no envelope; the frame's handles then count as
    // its inside.
    if (m_nMode == ModeEnvelope && hit >= HitTopLeft && hit <= HitLeft)
        hit = HitInside;
    if (m_nMode == ModeRotateSlant) {
        double cx = 0;
        double cy = 0;
        // This query is const, so it works out the middle for itself and leaves an unset centre
        // unset, where GetRotationCentre would store it.
        const CPoint2D centre = m_bCentreUnset ? CPoint2D() : m_ptCentre;
        if (m_bCentreUnset) {
            int mx = 0;
            int my = 0;
            GetHandlePoint(mx, my, m_rect, HitInside);
            cx = mx, cy = my;
        } else {
            view.DeviceFromDesign(centre, cx, cy);
        }
        // Tested after the handles, so the centre wins where its marker overlaps one.
        if (std::hypot(x - cx, y - cy) < kCentreRadius)
            return HitRotationCentre;
        if (hit >= HitTop && hit <= HitLeft && !IsSlantAllowed())
            hit = HitNothing;
    }
    return hit;
}

void CRectTrackerExt::AdjustRect(int handle, TrackerRect& rect) const
{
    // An empty start rectangle must leave here, because its width and height are divisors below.
    // Codes above HitLeft are the inside and the centre, which resize nothing.
    if (m_nMode == ModeRotateSlant || !m_bProportional || m_startRect.IsEmpty() || handle > HitLeft)
        return;
    const int startW = std::abs(m_startRect.Width());
    const int startH = std::abs(m_startRect.Height());
    const int w = std::abs(rect.Width());
    const int h = std::abs(rect.Height());
    const int px = w * 100 / startW;
    const int py = h * 100 / startH;
    // Side handles follow their own axis, while corners take the smaller percentage so the result
    // fits within the dragged size. From 200 by 100, a corner dragged to 300 by 120 gives 150 and
    // 120 percent, hence 240 by 120. Percentages are whole numbers, rounded down.
    const int p = handle == HitRight || handle == HitLeft ? px
        : handle == HitTop || handle == HitBottom         ? py
                                                          : std::min(px, py);
    const int e = p * startW / 100;
    const int f = p * startH / 100;
    // Each case holds the corner opposite the handle still. An edge handle also changes the other
    // dimension, so it borrows a corner's anchor: top keeps the left and bottom, left keeps the
    // right and top.
    switch (handle) {
    case HitTopLeft:
        rect.left = rect.right - e, rect.top = rect.bottom - f;
        break;
    case HitTopRight:
    case HitTop:
        rect.right = rect.left + e, rect.top = rect.bottom - f;
        break;
    case HitBottomLeft:
    case HitLeft:
        rect.left = rect.right - e, rect.bottom = rect.top + f;
        break;
    default:
        rect.right = rect.left + e, rect.bottom = rect.top + f;
        break;
    }
}

CPoint2D CRectTrackerExt::DesignPoint(const CEditView& view, int x, int y) const
{
    return view.DesignFromDevice(x, y);
}

CPoint2D CRectTrackerExt::GetRotationCentre(const CEditView& view)
{
    if (m_bCentreUnset) {
        int x = 0;
        int y = 0;
        GetHandlePoint(x, y, m_rect, HitInside);
        m_ptCentre = DesignPoint(view, x, y);
        // Rounds to whole design units, with halves going up, so -2.5 becomes -2. From here the
        // centre stays at this design point even if the frame changes, until it is moved or unset.
        m_ptCentre = {std::floor(m_ptCentre.x + 0.5), std::floor(m_ptCentre.y + 0.5)};
        m_bCentreUnset = false;
    }
    return m_ptCentre;
}

void CRectTrackerExt::Draw(Surface& surface, const CEditView& view, bool withHandles)
{
    // In the envelope mode the envelope stands for the frame; the view draws it over the design.
    if (m_nMode == ModeEnvelope && m_pEnvelope)
        return;
    const TrackerRect r = m_rect.Normalized();
    // Under this raster mode, drawing the same figure a second time restores the pixels beneath.
    // Erasing that way needs the same rectangle, mode, style and centre as the first drawing.
    surface.SetRasterMode(RasterMode::NotXor);
    if (m_nStyle & (StyleSolidLine | StyleDottedLine)) {
        surface.SetPen((m_nStyle & StyleDottedLine) ? kDottedPen : kSolidPen);
        surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
        surface.Rectangle(ToSurface(r.Inflated(1, 1)));
    }
    if (!withHandles || m_bLocked || !(m_nStyle & (StyleResizeInside | StyleResizeOutside)))
        return;
    const bool rotating = m_nMode == ModeRotateSlant;
    surface.SetPen(kSolidPen);
    // Hollow squares tell the rotation mode from the solid ones of move and scale.
    surface.SetBrush(rotating ? Brush{kWhite, BrushStyle::Hollow} : Brush{kBlack, BrushStyle::Solid});
    const int last = rotating && !IsSlantAllowed() ? HitBottomLeft : HitLeft;
    for (int code = HitTopLeft; code <= last; ++code)
        if (m_nHandleMask & (1 << code))
            surface.Rectangle(ToSurface(GetHandleRect(code, r)));
    if (!rotating)
        return;
    double cx = 0;
    double cy = 0;
    // May store the centre as a side effect, which is why Draw is not const.
    view.DeviceFromDesign(GetRotationCentre(view), cx, cy);
    const int x = static_cast<int>(std::floor(cx + 0.5));
    const int y = static_cast<int>(std::floor(cy + 0.5));
    const int radius = static_cast<int>(kCentreRadius);
    // The offset along each axis of a point on the circle at 45 degrees: 8 / 1.414 is about 5.66,
    // rounded to 6, so the cross ends about on the circle.
    const int half = static_cast<int>(std::floor(kCentreRadius / std::sqrt(2.0) + 0.5));
    surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
    surface.Ellipse(SurfaceRect{x - radius, y - radius, x + radius, y + radius});
    surface.MoveTo({x - half, y - half});
    surface.LineTo({x + half, y + half});
    surface.MoveTo({x - half, y + half});
    surface.LineTo({x + half, y - half});
}

} // namespace corvantia
