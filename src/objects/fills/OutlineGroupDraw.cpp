#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

namespace corvantia {

namespace {

/// Splice lines are drawn green, direction lines red, as the user digitised them.
constexpr ColorRef kSpliceColor = 0x00FF00;
constexpr ColorRef kDirectionColor = 0x0000FF;

void DrawLine(Surface& surface, const DigitizePtArray& points, int zoom, ColorRef color)
{
    if (points.size() < 2)
        return;
    std::vector<SurfacePoint> device;
    device.reserve(points.size());
    for (const DigitizePt& pt : points)
        device.push_back({RoundToInt(pt.GetPoint().x * zoom / 100.0), RoundToInt(pt.GetPoint().y * zoom / 100.0)});
    const Pen previous = surface.CurrentPen();
    surface.SetPen(Pen{color, 1, PenStyle::Solid});
    surface.Polyline(device);
    surface.SetPen(previous);
}

} // namespace

int COutlineGroup::Draw(COutlineDrawParams& params)
{
    const int finished = COutlines::Draw(params);
    // The outlines show while the fill has no stitches to show, or when the wireframe is asked for.
    if (m_stitches.empty() || m_bShowWireframeLines || params.m_nSelected)
        for (const auto& child : m_children)
            if (auto* outline = dynamic_cast<CVectorObject*>(child.get())) {
                outline->m_bShowWireframeLines = m_bShowWireframeLines;
                outline->m_bShowWireframePoints = m_bShowWireframePoints;
                outline->DrawWireframe(outline->MainPoints(), outline->CurvePoints(), params, this, nullptr);
            }
    return finished;
}

int COutlineGroup::DrawDesign(COutlineDrawParams& params)
{
    return Draw(params);
}

void COutlineGroup::DrawEntryExitMarks(COutlineDrawParams& params, int, int)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    for (const auto& splice : m_SpliceLines)
        DrawLine(*surface, splice->CurvePoints(), params.m_nZoom, kSpliceColor);
    for (const auto& object : m_auxList)
        if (const auto* line = dynamic_cast<const CVectorObject*>(object.get()))
            DrawLine(*surface, line->CurvePoints(), params.m_nZoom, kDirectionColor);
}

} // namespace corvantia
