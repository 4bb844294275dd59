/*
 * Holds a step-and-repeat layout on the view and paints it as dotted grey stitch paths. Setting a
 * layout stores it and asks for a repaint; the drawing then takes each copy's offset from the
 * layout, adds it to the stitches in design units and maps the sums to device pixels.
 */
#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QPainter>
#include <QPolygonF>

namespace corvantia {

// An empty layout takes the preview away with the same repaint. The layout's design pointer is
// followed at paint time, so it must stay valid until the preview is replaced or emptied.
void COru4View::SetStepRepeatPreview(const std::optional<StepRepeatLayout>& layout)
{
    m_stepRepeatPreview = layout;
    viewport()->update();
}

void COru4View::DrawStepRepeatPreview(QPainter& painter)
{
    if (!m_stepRepeatPreview)
        return;
    const StepRepeatLayout& layout = *m_stepRepeatPreview;
    std::vector<CDesign*> designs;
    if (layout.design)
        designs.push_back(layout.design);
    else
        for (const auto& design : m_document.Designs())
            designs.push_back(design.get());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Each copy shows as the path its stitches take, where the copy will lie.
    for (int row = 1; row <= layout.rows; ++row)
        for (int column = 1; column <= layout.columns; ++column) {
            // Rows and columns count from 1. A place without an offset gets no copy.
            const std::optional<CPoint2D> offset = layout.CopyOffset(row, column);
            if (!offset)
                continue;
            for (CDesign* design : designs)
                for (const auto& object : design->Children()) {
                    QPolygonF path;
                    const int count = object->GetStitchCount();
                    for (int index = 0; index < count; ++index) {
                        const CExpandedPoint* stitch = object->GetStitch(index);
                        // A missing stitch is left out, so the path runs straight from the one
                        // before it to the one after.
                        if (!stitch)
                            continue;
                        const IntPoint at = stitch->GetPoint();
                        const DevicePoint device
                            = m_mapping.DeviceFromDesign(CPoint2D(at.x + offset->x, at.y + offset->y));
                        path.append(QPointF(device.x, device.y));
                    }
                    painter.drawPolyline(path);
                }
        }
    painter.restore();
}

} // namespace corvantia
