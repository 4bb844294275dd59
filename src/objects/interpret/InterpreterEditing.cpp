/*
 * Connects the interpreter to the view in two ways: it draws an outline step by step, and it feeds
 * the interpreter the events of a drag. Drawing goes through one function whose code selects a hit
 * query, a flush, a move, a line or a symbol, with the pen position kept in the caller's context
 * between calls. The drag source wraps the view's tracking and converts event positions to design
 * units.
 */
#include "objects/interpret/InterpreterEditing.h"

#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/editing/EditView.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr int kFlush = -1;
constexpr int kMove = 0;
constexpr int kSymbol = 100;
constexpr int kSelectedSymbol = 200;
constexpr int kEndMarker = 101;
constexpr int kLineMarker = 102;
/// The digitised-point kinds the symbols are drawn as.
constexpr short kSymbolKind = 50;
constexpr short kEndMarkerKind = 57;
constexpr short kLineMarkerKind = 56;

ColorRef LineColour(int code)
{
    switch (code) {
    case 2:
        return MakeColorRef(0, 255, 0);
    case 3:
        return MakeColorRef(255, 0, 0);
    case 4:
        return MakeColorRef(0, 0, 0);
    default:
        return MakeColorRef(0, 0, 255);
    }
}

SurfacePoint ToSurface(const CPoint2D& p)
{
    return SurfacePoint{RoundToInt(p.x), RoundToInt(p.y)};
}

} // namespace

int DrawInterpreterStep(int code, void* point, InterpreterDrawContext* context)
{
    if (!context)
        return 0;
    const double zoom = context->zoom / 100.0;
    // Answered before the drawing targets are looked up, so a hit query works with no surface or
    // renderer. With a marker size of 12 the point may lie up to 6 away on either axis, edges
    // included.
    if (code <= -kSymbol) {
        // A hit query on a symbol: the symbol's square, as large on the screen at every zoom, holds the point.
        if (!point)
            return 0;
        const auto* pair = static_cast<const CPoint2D*>(point);
        const double half = context->markerSize / 2.0;
        return std::abs(pair[1].x - pair[0].x) <= half && std::abs(pair[1].y - pair[0].y) <= half ? 1 : 0;
    }
    Surface* surface = context->draw ? context->draw->m_pSurface : nullptr;
    CRenderer3d* renderer = context->draw ? context->draw->m_pRenderer : nullptr;
    if (!surface && !renderer)
        return 0;
    if (code == kFlush)
        return 1;
    if (!point)
        return 1;
    const CPoint2D at = *static_cast<const CPoint2D*>(point);
    // Highlighted codes drop by 100 to their plain symbol, so 201 becomes 101 and draws a selected
    // end marker. The pen position is left alone, so a line can continue past a symbol.
    if (code >= kSymbol) {
        const bool selected = code >= kSelectedSymbol;
        const int symbol = selected ? code - kSymbol : code;
        const short kind = symbol == kEndMarker ? kEndMarkerKind
            : symbol == kLineMarker             ? kLineMarkerKind
                                                : kSymbolKind;
        // The marker is placed in design units: at a zoom of 200, an x of 300 becomes 150. The
        // zoom must not be zero.
        DigitizePoint marker(CPoint2D(at.x / zoom, at.y / zoom), kind);
        if (context->owner)
            context->owner->DrawPointMarker(*context->draw, marker, selected ? 1 : 0, nullptr, nullptr);
        return 1;
    }
    if (renderer) {
        // The renderer takes design units, where the callback hands points of the view's zoom.
        if (code != kMove)
            renderer->DrawLine(*context->draw, CPoint2D(context->last.x / zoom, context->last.y / zoom),
                CPoint2D(at.x / zoom, at.y / zoom), static_cast<std::int32_t>(LineColour(code)),
                CRenderer3d::StippleNone, false);
    } else if (code == kMove) {
        surface->MoveTo(ToSurface(at));
    } else {
        surface->SetPen(Pen{LineColour(code), 0, PenStyle::Solid});
        // Starts from the remembered point, since drawing in between may have moved the surface's
        // own position.
        surface->MoveTo(ToSurface(context->last));
        surface->LineTo(ToSurface(at));
    }
    context->last = at;
    return 1;
}

// Hands out this object, not the view's source, so that events pass through the conversion in
// NextEvent. Null means the view gave no source.
InputSource* ViewDragInput::BeginCapture()
{
    m_source = m_view.BeginTracking();
    return m_source ? this : nullptr;
}

void ViewDragInput::EndCapture()
{
    if (m_source)
        m_view.EndTracking();
    m_source = nullptr;
}

// Valid only while a capture is held, since m_source is null otherwise.
InputEvent ViewDragInput::NextEvent()
{
    InputEvent event = m_source->NextEvent();
    const CPoint2D design = m_view.DesignFromDevice(event.x, event.y);
    event.x = design.x;
    event.y = design.y;
    return event;
}

} // namespace corvantia
