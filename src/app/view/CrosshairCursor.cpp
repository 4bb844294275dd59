#include "app/view/CrosshairCursor.h"

#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "styles/PrjDefaults.h"

#include <QPainter>

#include <cmath>

namespace corvantia {

namespace {

/// The window-wide lines reach this far (logical units) beyond the visible area.
constexpr double kLineOverhang = 10;

} // namespace

void CCrosshairCursor::DrawAt(const CPoint2D& position)
{
    if (!m_bEnabled || m_bDrawn || (m_bSuspended && !m_bForceDraw))
        return;
    m_ptPos = position;
    m_bDrawn = true;
    Invalidate();
}

void CCrosshairCursor::Erase()
{
    if (!m_bDrawn)
        return;
    m_bDrawn = false;
    Invalidate();
}

void CCrosshairCursor::Invalidate() const
{
    // The whole client area: the lines cross it, and the diamond may lie anywhere along them.
    m_view.viewport()->update();
}

void CCrosshairCursor::Paint(QPainter& painter) const
{
    if (!m_bDrawn)
        return;
    const CViewMapping& mapping = m_view.Mapping();
    const DevicePoint origin = mapping.DeviceOrigin();
    // Logical units to the window's pixels, y upward.
    const auto device
        = [&](double x, double y) { return QPointF(origin.x + x * mapping.ScaleX(), origin.y - y * mapping.ScaleY()); };
    const double x = std::trunc(m_ptPos.x);
    const double y = std::trunc(m_ptPos.y);
    painter.save();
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
    painter.restore();
}

} // namespace corvantia
