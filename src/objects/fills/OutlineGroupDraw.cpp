#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/AreaFill.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Splice lines are drawn green, direction lines red, as the user digitised them.
constexpr ColorRef kSpliceColor = 0x00FF00;
constexpr ColorRef kDirectionColor = 0x0000FF;

/// Colours (0x00BBGGRR) of the guide lines drawn in 3D over a selected fill.
constexpr std::int32_t kPairGuideColor = 0x000000;
constexpr std::int32_t kSideListGuideColor = 0x5000C0;
constexpr std::int32_t kSpliceGuideColor = 0x00FF00;
constexpr std::int32_t kOutlineGuideColor = 0xFF0000;

void DrawGuide(
    CRenderer3d& renderer, const COutlineDrawParams& params, const DigitizePtArray& points, std::int32_t colour)
{
    if (points.size() < 2)
        return;
    renderer.BeginPolyline(params, colour, CRenderer3d::StippleNone, false);
    for (const DigitizePt& pt : points)
        renderer.AddVertex(pt.GetPoint());
    renderer.EndPolyline(CRenderer3d::StippleNone);
}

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

void COutlineGroup::DrawBody(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    // Outlines that cannot be sewn (coordinates out of reach or not numbers) have no area to show either: the
    // area is filled row by row over its height.
    if (!surface || !m_bShowStitches || !HasStitchableGeometry())
        return;
    // Without stitches the area itself shows, in the thread colour and by the fill rule.
    const double scale = params.m_nZoom / 100.0;
    std::vector<AreaEdge> edges;
    for (const auto& child : m_children) {
        const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
        if (!outline || IsSplitLine(child.get()))
            continue;
        const DigitizePtArray& points = outline->CurvePoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CPoint2D a = points[i].GetPoint();
            const CPoint2D b = points[(i + 1) % points.size()].GetPoint();
            edges.push_back({{std::trunc(a.x * scale), std::trunc(a.y * scale)},
                {std::trunc(b.x * scale), std::trunc(b.y * scale)}});
        }
    }
    const RasterMode mode = surface->SetRasterMode(RasterMode::Copy);
    FillAreaByRule(*surface, edges, m_nFillRule == kOddEvenRule, static_cast<ColorRef>(m_colorInfo.m_nColor));
    surface->SetRasterMode(mode);
}

int COutlineGroup::Draw(COutlineDrawParams& params)
{
    int finished = 1;
    if (m_stitches.empty())
        DrawBody(params);
    else
        finished = COutlines::Draw(params);
    // The outlines show when the wireframe is asked for or the group is drawn selected.
    if (!m_bShowWireframeLines && !params.m_nSelected)
        return finished;
    // Each outline draws its wireframe with the tile frames of its tree.
    for (const auto& child : m_children)
        if (auto* outline = dynamic_cast<CVectorObject*>(child.get())) {
            outline->m_bShowWireframeLines = m_bShowWireframeLines;
            outline->m_bShowWireframePoints = m_bShowWireframePoints;
            outline->DrawEntryExitMarks(params, 0, nullptr);
        }
    DrawEntryExitMarks(params, 0, 0);
    Draw3DGuides(params, 0);
    return finished;
}

void COutlineGroup::Draw3DGuides(COutlineDrawParams& params, int forceSelected)
{
    CRenderer3d* renderer = params.GetViewFlags();
    if (!renderer)
        return;
    const int wasSelected = params.m_nSelected;
    const bool byForceOnly = forceSelected && !wasSelected;
    if (forceSelected)
        params.m_nSelected = 1;
    if (params.m_nSelected) {
        PrunePointPairs();
        for (std::size_t i = 0; i + 1 < m_PointPairs.size(); i += 2)
            renderer->DrawLine(params, m_PointPairs[i]->GetPoint(), m_PointPairs[i + 1]->GetPoint(), kPairGuideColor,
                CRenderer3d::StippleNone, false);
        for (const auto& splice : m_SpliceLines) {
            DrawGuide(*renderer, params, splice->LeftCurvePoints(), kSideListGuideColor);
            DrawGuide(*renderer, params, splice->RightCurvePoints(), kSideListGuideColor);
            DrawGuide(*renderer, params, splice->CurvePoints(), kSpliceGuideColor);
        }
    }
    if (byForceOnly && !m_bLocked)
        for (const auto& child : m_children)
            if (const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
                outline && !IsSplitLine(child.get()))
                DrawGuide(*renderer, params, outline->CurvePoints(), kOutlineGuideColor);
    params.m_nSelected = wasSelected;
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
    for (const auto& splice : m_SpliceLines) {
        DrawLine(*surface, splice->LeftCurvePoints(), params.m_nZoom, kSpliceColor);
        DrawLine(*surface, splice->RightCurvePoints(), params.m_nZoom, kSpliceColor);
    }
    // The entry and exit show on a selected fill, each only while it is set.
    if (!params.m_nSelected)
        return;
    for (DigitizePoint* point : {&m_entryPoint, &m_exitPoint})
        if (IsSet(*point))
            DrawPointMarker(params, *point, 0, nullptr, nullptr);
}

} // namespace corvantia
