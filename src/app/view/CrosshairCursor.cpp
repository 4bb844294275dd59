/*
 * Draws the cursor figure over the view: lines across the window, a diamond for the bore input, or
 * both. DrawAt first tries to invert the figure straight onto the renderer's current frame; where
 * that fails it asks for a repaint, and Paint draws the figure. Erase undoes whichever way was
 * used, by inverting the same figure again or by repainting without it. m_bDrawn and m_frameSerial
 * record which of these states holds.
 */
#include "app/view/CrosshairCursor.h"

#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewRenderer.h"
#include "document/Oru4Doc.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/editing/OutlineCreate.h"
#include "styles/PrjDefaults.h"

#include <QPainter>

#include <cmath>
#include <cstdint>
#include <utility>

namespace corvantia {

namespace {

/// The window-wide lines reach this far (logical units) beyond the visible area.
constexpr double kLineOverhang = 10;
/// Black under the overlay's equivalence inverts what lies beneath, so drawing the figure again restores it.
constexpr std::int32_t kInvertingColour = 0x000000;

} // namespace

void CCrosshairCursor::DrawAt(const CPoint2D& position)
{
    // A crosshair already shown is not moved, so Erase must come before a DrawAt at a new
    // position. Forced drawing overrides suspension, but not a disabled cursor.
    if (!m_bEnabled || m_bDrawn || (m_bSuspended && !m_bForceDraw))
        return;
    m_ptPos = position;
    m_bDrawn = true;
    const Figure figure = CurrentFigure();
    if (DrawOnFrame(figure)) {
        // Kept so that Erase repeats this very figure even if the input kind or cursor style has
        // changed; the serial tells whether the frame is still the one drawn on.
        m_onFrame = figure;
        m_frameSerial = m_view.RendererOnWindow()->FrameSerial();
        m_view.FrameMarked();
        return;
    }
    Invalidate();
}

void CCrosshairCursor::Erase()
{
    if (!m_bDrawn)
        return;
    m_bDrawn = false;
    // The serial is cleared whatever follows, so the next crosshair starts without a claim on a
    // frame.
    if (const std::optional<unsigned> serial = std::exchange(m_frameSerial, std::nullopt)) {
        // A frame drawn since holds no crosshair to take away.
        const CViewRenderer* renderer = m_view.RendererOnWindow();
        if (renderer && renderer->FrameSerial() == *serial && DrawOnFrame(m_onFrame))
            m_view.FrameMarked();
        return;
    }
    Invalidate();
}

CCrosshairCursor::Figure CCrosshairCursor::CurrentFigure() const
{
    Figure figure;
    // Through the middle of the pixel that the painted figure would cover.
    const CViewMapping& mapping = m_view.Mapping();
    // Zoom is a percentage: at zoom 200 and scale 1, position (30.7, 30.7) gives (30.5, 29.5) *
    // 0.5 = (15.25, 14.75). Y runs upward, so its half pixel is subtracted.
    const double toDesign = 100.0 / mapping.Zoom();
    figure.centre = CPoint2D((std::trunc(m_ptPos.x) + 0.5 / mapping.ScaleX()) * toDesign,
        (std::trunc(m_ptPos.y) - 0.5 / mapping.ScaleY()) * toDesign);
    figure.lines = m_view.GetCursorStyle() == COru4View::kCrosshairCursorStyle;
    if (m_view.Document().GetEditMode() == 0 && m_view.GetInputKind() == InputKind::kBore) {
        figure.bore = m_view.Document().GetPrjDefaults().FunctionWidth;
        // The small cross marks the centre only where the long lines do not already cross there.
        figure.smallCross = !figure.lines;
    }
    return figure;
}

bool CCrosshairCursor::DrawOnFrame(const Figure& figure) const
{
    CViewRenderer* renderer = m_view.RendererOnWindow();
    // False sends DrawAt to the painted way.
    if (!renderer)
        return false;
    return renderer->DrawOverFrame(m_view.GetZoomPercent(), [&figure](COutlineDrawParams& params) {
        if (figure.lines)
            COutlineCreate::DrawCrossHair3d(figure.centre, &params);
        if (figure.bore <= 0)
            return;
        CRenderer3d& on = *params.GetViewFlags();
        const auto line = [&](CPoint2D from, CPoint2D to) {
            on.DrawLine(params, from, to, kInvertingColour, CRenderer3d::StippleNone, false);
        };
        const CPoint2D c = figure.centre;
        const double h = figure.bore / 2;
        const CPoint2D diamond[] = {{c.x + h, c.y}, {c.x, c.y + h}, {c.x - h, c.y}, {c.x, c.y - h}};
        for (int i = 0; i < 4; ++i)
            line(diamond[i], diamond[(i + 1) % 4]);
        if (figure.smallCross) {
            // Each arm reaches halfway to a corner: width 30 puts the corners at 15 and the arm
            // ends at 7.5 from the centre.
            const double q = figure.bore / 4;
            line({c.x + q, c.y}, {c.x - q, c.y});
            line({c.x, c.y + q}, {c.x, c.y - q});
        }
    });
}

void CCrosshairCursor::Invalidate() const
{
    // The whole client area: the lines cross it, and the diamond may lie anywhere along them.
    m_view.viewport()->update();
}

void CCrosshairCursor::Paint(QPainter& painter) const
{
    // A figure already inverted on the frame must not be painted a second time.
    if (!m_bDrawn || IsOnFrame())
        return;
    const CViewMapping& mapping = m_view.Mapping();
    const DevicePoint origin = mapping.DeviceOrigin();
    // Logical units to the window's pixels, y upward.
    const auto device
        = [&](double x, double y) { return QPointF(origin.x + x * mapping.ScaleX(), origin.y - y * mapping.ScaleY()); };
    const double x = std::trunc(m_ptPos.x);
    const double y = std::trunc(m_ptPos.y);
    painter.save();
    // The feedback drawn before may have left the painter in design units.
    painter.resetTransform();
    // XOR with white inverts the colours beneath, and pen width 0 keeps the lines one pixel wide.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    if (m_view.GetCursorStyle() == COru4View::kCrosshairCursorStyle) {
        const double overhangX = kLineOverhang * mapping.ScaleX();
        const double overhangY = kLineOverhang * mapping.ScaleY();
        const QPointF at = device(x, y);
        painter.drawLine(QPointF(at.x(), -overhangY), QPointF(at.x(), mapping.ClientHeight() + overhangY));
        painter.drawLine(QPointF(-overhangX, at.y()), QPointF(mapping.ClientWidth() + overhangX, at.y()));
    }
    if (m_view.Document().GetEditMode() == 0 && m_view.GetInputKind() == InputKind::kBore) {
        // FunctionWidth is in design units but device takes logical ones: zoom 200 and width 30
        // give g = 60.
        const double g = mapping.Zoom() * m_view.Document().GetPrjDefaults().FunctionWidth / 100;
        const double h = g / 2;
        const QPointF diamond[] = {device(x + h, y), device(x, y + h), device(x - h, y), device(x, y - h)};
        painter.drawPolygon(diamond, 4);
        if (m_view.GetCursorStyle() != COru4View::kCrosshairCursorStyle) {
            const double q = g / 4;
            painter.drawLine(device(x + q, y), device(x - q, y));
            painter.drawLine(device(x, y + q), device(x, y - q));
        }
    }
    // Gives later drawing its transform, composition mode and pen back.
    painter.restore();
}

} // namespace corvantia
