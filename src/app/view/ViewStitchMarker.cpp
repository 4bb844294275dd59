#include "app/view/MarkerShapes.h"
#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "app/view/QtSurface.h"
#include "platform/numbers/Rounding.h"

#include <QPainter>

#include <array>

namespace corvantia {

namespace {

/// The marker's fill; its outline and cross are black.
constexpr ColorRef kMarkerFill = MakeColorRef(0xC3, 0xC3, 0xC3);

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
    const DevicePoint at = m_mapping.DeviceFromDesign(stitch->GetPoint2D());
    const int x = RoundToInt(at.x);
    const int y = RoundToInt(at.y);
    painter.save();
    // The feedback drawn before may have left the painter in design units.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Drawn not-xor, so that the marker stays visible on dark stitches as well as on the light background.
    QtSurface surface;
    surface.Begin(painter, m_picture);
    surface.SetTransform(SurfaceMatrix{});
    surface.SetRasterMode(RasterMode::NotXor);
    surface.SetPen(Pen{kBlack, 0, PenStyle::Solid});
    surface.SetBrush(Brush{kMarkerFill, BrushStyle::Solid});
    // The heads are given with y upwards; on the screen y grows downwards.
    for (const SurfacePoint mirror :
        {SurfacePoint{1, 1}, SurfacePoint{-1, 1}, SurfacePoint{-1, -1}, SurfacePoint{1, -1}}) {
        std::array<SurfacePoint, kMarkerArrowHead.size()> head;
        for (std::size_t i = 0; i < kMarkerArrowHead.size(); ++i)
            head[i] = {x + kMarkerArrowHead[i].x * mirror.x, y - kMarkerArrowHead[i].y * mirror.y};
        surface.Polygon(head);
    }
    surface.MoveTo({x + kMarkerCrossHalf, y + kMarkerCrossHalf});
    surface.LineTo({x - kMarkerCrossHalf, y - kMarkerCrossHalf});
    surface.MoveTo({x - kMarkerCrossHalf, y + kMarkerCrossHalf});
    surface.LineTo({x + kMarkerCrossHalf, y - kMarkerCrossHalf});
    surface.End();
    painter.restore();
}

} // namespace corvantia
