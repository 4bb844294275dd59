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

/// The corners of the arrow head that points from the upper left at the stitch, in pixels from the stitch with y
/// growing upwards; the other three heads mirror it.
constexpr std::array<SurfacePoint, 6> kArrowHead{SurfacePoint{-11, 24}, SurfacePoint{-37, 51}, SurfacePoint{-51, 51},
    SurfacePoint{-51, 37}, SurfacePoint{-24, 11}, SurfacePoint{-11, 11}};
/// Half the length of each stroke of the cross through the stitch.
constexpr int kCrossHalf = 11;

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
        std::array<SurfacePoint, kArrowHead.size()> head;
        for (std::size_t i = 0; i < kArrowHead.size(); ++i)
            head[i] = {x + kArrowHead[i].x * mirror.x, y - kArrowHead[i].y * mirror.y};
        surface.Polygon(head);
    }
    surface.MoveTo({x + kCrossHalf, y + kCrossHalf});
    surface.LineTo({x - kCrossHalf, y - kCrossHalf});
    surface.MoveTo({x - kCrossHalf, y + kCrossHalf});
    surface.LineTo({x + kCrossHalf, y - kCrossHalf});
    surface.End();
    painter.restore();
}

} // namespace corvantia
