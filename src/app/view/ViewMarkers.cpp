#include "app/view/MarkerPictures.h"
#include "app/view/MarkerShapes.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewRenderer.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/numbers/Rounding.h"

#include <QPainter>

#include <utility>

namespace corvantia {

namespace {

/// The document's edit mode while new objects are input.
constexpr int kInputEditMode = 0;
/// The marker drawn over threads is a unit of this many pixels divided by `kThreadMarkerUnits` in size.
constexpr double kThreadMarkerPixels = 18.0;
constexpr double kThreadMarkerUnits = 65.0;
constexpr double kThreadMarkerHaloWidth = 3.0;

} // namespace

QPoint COru4View::DeviceMarkerPoint(const IntPoint& design) const
{
    const DevicePoint at = m_mapping.DeviceFromDesign(CPoint2D(design.x, design.y));
    return {RoundToInt(at.x), RoundToInt(at.y)};
}

void COru4View::DrawMarker(QPainter& painter, const IntPoint& design, int imageId, int maskId) const
{
    const QPoint at = DeviceMarkerPoint(design);
    painter.save();
    // The feedback drawn before may have left the painter in design units.
    painter.resetTransform();
    if (CViewRenderer::ShowsThreads(m_document) && m_pRenderer) {
        DrawThreadMarker(painter, at);
    } else {
        const QImage marker = LoadMarkerPicture(imageId, maskId);
        if (!marker.isNull())
            painter.drawImage(at - QPoint(marker.width() / 2, marker.height() / 2), marker);
    }
    painter.restore();
}

void COru4View::DrawThreadMarker(QPainter& painter, QPoint at) const
{
    // Over threads the marker is drawn in lines, which stay visible on any thread colour: four arrow heads
    // pointing at the point and a cross through it, each in white first and then in black over it.
    const double unit = kThreadMarkerPixels / kThreadMarkerUnits;
    QPolygonF heads[4];
    int quadrant = 0;
    for (const QPointF mirror : {QPointF(1, 1), QPointF(-1, 1), QPointF(-1, -1), QPointF(1, -1)}) {
        for (const SurfacePoint& corner : kMarkerArrowHead)
            heads[quadrant] << QPointF(at.x() + corner.x * unit * mirror.x(), at.y() - corner.y * unit * mirror.y());
        ++quadrant;
    }
    const double half = kMarkerCrossHalf * unit;
    const QLineF cross[] = {QLineF(at.x() - half, at.y() - half, at.x() + half, at.y() + half),
        QLineF(at.x() - half, at.y() + half, at.x() + half, at.y() - half)};
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] : {std::pair{Qt::white, kThreadMarkerHaloWidth}, std::pair{Qt::black, 1.0}}) {
        painter.setPen(QPen(colour, width));
        for (const QPolygonF& head : heads)
            painter.drawPolygon(head);
        painter.drawLines(cross, 2);
    }
}

void COru4View::DrawStartMarker(QPainter& painter)
{
    m_shownStartPoint = m_document.GetStartPoint();
    if (m_shownStartPoint)
        DrawMarker(painter, *m_shownStartPoint, MarkerPicture::kStartImage, MarkerPicture::kStartMask);
}

void COru4View::InvalidatePointArea(const IntPoint& at)
{
    // The design rectangle's margin covers the markers drawn at the point.
    InvalidateDesignRect(CRect2D(at.x, at.x, at.y, at.y));
}

void COru4View::OnStartPointMoved()
{
    // While objects are edited the start marker stays where it is.
    if (m_document.GetEditMode() != kInputEditMode)
        return;
    const std::optional<IntPoint> shown = m_shownStartPoint;
    const std::optional<IntPoint>& now = m_document.GetStartPoint();
    if (shown)
        InvalidatePointArea(*shown);
    if (now && now != shown)
        InvalidatePointArea(*now);
    m_bRefreshHandles = true;
}

void COru4View::EndDraw(COutlines* object, int previous)
{
    // The end marker goes over the picture while the view paints what lies over its stitches.
    if (!m_pMarkerPainter || !object)
        return;
    COutlines* target = previous ? m_document.GetPreviousObject(object) : object;
    if (!target)
        return;
    const int mode = m_document.GetEditMode();
    if (mode == EditMode::kStitches || (previous && mode == kInputEditMode))
        return;
    // Over threads a colour change or a trim has no end of its own to show.
    const int type = target->ObjectType();
    if (CViewRenderer::ShowsThreads(m_document) && m_pRenderer
        && (type == ObjectTypeCode::kColorChange || type == ObjectTypeCode::kTrim))
        return;
    DrawMarker(*m_pMarkerPainter, target->GetLastStitchPoint(), MarkerPicture::kEndImage, MarkerPicture::kEndMask);
}

} // namespace corvantia
