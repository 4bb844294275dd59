#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QPainter>
#include <QPolygonF>

#include <array>

namespace corvantia {

namespace {

/// The marker's fill; its outline and cross are black.
const QColor kMarkerFill(0xC3, 0xC3, 0xC3);

/// The corners of the arrow head that points from the upper left at the stitch, in pixels from the stitch with y
/// growing upwards; the other three heads mirror it.
constexpr std::array<QPointF, 6> kArrowHead{
    QPointF(-11, 24), QPointF(-37, 51), QPointF(-51, 51), QPointF(-51, 37), QPointF(-24, 11), QPointF(-11, 11)};
/// Half the length of each stroke of the cross through the stitch.
constexpr double kCrossHalf = 11.0;

/// Whether the stitch is one of the object's own, so that a pointer left from before a change is never read.
bool BelongsTo(COutlines& object, const CExpandedPoint* stitch)
{
    for (int i = 0;; ++i) {
        const CExpandedPoint* each = object.GetStitchAndPart(i, nullptr);
        if (!each)
            return false;
        if (each == stitch)
            return true;
    }
}

} // namespace

void COru4View::EraseStitchHighlight(const CExpandedPoint& /*stitch*/)
{
    viewport()->update();
}

const CExpandedPoint* COru4View::MarkedStitch() const
{
    // The one stitch chosen among the stitches of the one selected object: colour changes, trims and sequins get
    // no marker.
    auto& document = const_cast<COru4Doc&>(m_document);
    const std::vector<COutlines*>& selection = document.Selection();
    const std::vector<CExpandedPoint*>& chosen = document.SelectedStitches();
    if (selection.size() != 1 || chosen.size() != 1 || !BelongsTo(*selection.front(), chosen.front()))
        return nullptr;
    const int function = chosen.front()->GetFunctionCode();
    if (function == ExpandedFunction::ColorChange || function == ExpandedFunction::Trim
        || function == ExpandedFunction::Sequin)
        return nullptr;
    return chosen.front();
}

void COru4View::DrawStitchMarker(QPainter& painter) const
{
    const CExpandedPoint* stitch = MarkedStitch();
    if (!stitch)
        return;
    const DevicePoint centre = m_mapping.DeviceFromDesign(stitch->GetPoint2D());
    painter.save();
    // The feedback drawn before may have left the painter in design units or with a raster operation.
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(kMarkerFill);
    // The heads are given with y upwards; on the screen y grows downwards.
    for (const QPointF mirror : {QPointF(1, 1), QPointF(-1, 1), QPointF(-1, -1), QPointF(1, -1)}) {
        QPolygonF head;
        for (const QPointF corner : kArrowHead)
            head << QPointF(centre.x + corner.x() * mirror.x(), centre.y - corner.y() * mirror.y());
        painter.drawPolygon(head);
    }
    painter.drawLine(
        QPointF(centre.x + kCrossHalf, centre.y + kCrossHalf), QPointF(centre.x - kCrossHalf, centre.y - kCrossHalf));
    painter.drawLine(
        QPointF(centre.x - kCrossHalf, centre.y + kCrossHalf), QPointF(centre.x + kCrossHalf, centre.y - kCrossHalf));
    painter.restore();
}

} // namespace corvantia
