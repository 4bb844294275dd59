/*
 * Draws the zone in layers: the surface grid, the preview design bent onto the surface, and the
 * rungs between paired rail points. Draw makes the first two, DrawEntryExitMarks the third. Points
 * of the flat window pass through m_surface and then FromPixels to reach the picture. The affine
 * stage of m_surface holds the preview's placement, which the grid takes out for its own lines and
 * puts back. The preview in turn restores the colours and transformations of the pass it borrows.
 */
#include "colors/Oru4Palette.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/host/Surface.h"
#include "products/areas/ApplicationArea3D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvantia {

namespace {

constexpr ColorRef kRungBlack = MakeColorRef(0, 0, 0);
constexpr ColorRef kRungBlue = MakeColorRef(0, 0, 255);
/// The grid takes at most this many columns, however many points a rail has.
constexpr int kMostGridColumns = 2000;
/// Tool states in which the rungs show: none, and the selection and editing tools.
constexpr int kRungTools[] = {0, 1, 7};

/// The colour cursor and object filter of a pass, kept while a preview draws in colours of its own.
class KeptColours {
public:
    explicit KeptColours(COutlineDrawParams& params)
        : m_params(params), m_palette(params.m_palette), m_index(params.m_nColorIndex), m_colour(params.m_nColor),
          m_filter(params.m_nSelectedColor), m_budget(params.m_nStitchBudget)
    {
    }
    ~KeptColours()
    {
        m_params.m_palette = std::move(m_palette);
        m_params.m_nColorIndex = m_index;
        m_params.m_nColor = m_colour;
        m_params.m_nSelectedColor = m_filter;
        m_params.m_nStitchBudget = m_budget;
    }
    KeptColours(const KeptColours&) = delete;
    KeptColours& operator=(const KeptColours&) = delete;

private:
    COutlineDrawParams& m_params;
    std::vector<ColorRef> m_palette;
    int m_index;
    ColorRef m_colour;
    int m_filter;
    int m_budget;
};

/// The points of a rail that pair with the other rail's: all but Bezier handles.
std::vector<const DigitizePoint*> PairedPoints(const DigitizePointList& rail)
{
    std::vector<const DigitizePoint*> points;
    for (const DigitizePoint* point : rail)
        if (point->GetType() != PointKind::BezierHandle)
            points.push_back(point);
    return points;
}

// The zoom is a percentage: x = 33 at zoom 50 gives 16.5, which lround takes away from zero to 17.
SurfacePoint Logical(const CPoint2D& p, int zoom)
{
    return {static_cast<int>(std::lround(p.x * zoom / 100.0)), static_cast<int>(std::lround(p.y * zoom / 100.0))};
}

} // namespace

int CApplicationArea3D::Draw(COutlineDrawParams& params)
{
    if (!m_bHidden)
        DrawSurfaceGrid(params);
    // The file is read even while Preview is off. LoadPreview fits the design to m_rect, so
    // CalcWireframeAt must have set the window before.
    if (!m_bPreviewLoaded && !PreviewFile.empty())
        LoadPreview();
    if (!m_previewDesigns.empty() && Preview)
        DrawPreview(params);
    return 1;
}

void CApplicationArea3D::DrawSurfaceGrid(COutlineDrawParams& params)
{
    CRenderer3d* renderer = params.GetViewFlags();
    // Fewer than two points would leave no positive number of columns, by which onSurface divides.
    if (!renderer || m_rail1Points.size() < 2)
        return;
    // Bezier handles count as points here. 5 points give 20 * 4 = 80 columns; from 101 points on,
    // the limit of 2000 applies.
    const int columns = std::min(kMostGridColumns, kGridColumnsPerGap * (static_cast<int>(m_rail1Points.size()) - 1));
    const double left = std::min(m_rect.left, m_rect.right);
    const double width = std::abs(m_rect.right - m_rect.left);
    const double low = std::min(m_rect.top, m_rect.bottom);
    const double height = std::abs(m_rect.bottom - m_rect.top);
    const int pen = m_flat.GetLineColor();
    // A zone without any output still shows its grid, in the pen for both outputs.
    const std::int32_t colour = pen == CApplicationArea::kNoOutputPen ? CApplicationArea::kBothOutputsPen : pen;
    // The grid shows the surface itself, wherever a preview design is placed on it.
    const CAffineTransformation placement = m_surface.GetAffineStage();
    m_surface.SetMatrix(CAffineTransformation());
    const auto onSurface = [&](int i, int j) {
        CPoint2D p(left + width * i / columns, low + height * j / kGridRows);
        m_surface.TransformPoint(p);
        FromPixels.TransformPoint(p);
        return p;
    };
    // Follows the curve in joined segments; the end of one is the start of the next, so no point
    // is computed twice within a line.
    const auto line = [&](int steps, auto point) {
        CPoint2D from = point(0);
        for (int k = 1; k <= steps; ++k) {
            const CPoint2D to = point(k);
            renderer->DrawLine(params, from, to, colour, CRenderer3d::StippleNone, false);
            from = to;
        }
    };
    for (int i = 0; i <= columns; ++i)
        line(kGridRows, [&](int j) { return onSurface(i, j); });
    for (int j = 0; j <= kGridRows; ++j)
        line(columns, [&](int i) { return onSurface(i, j); });
    // LoadPreview sets this placement once per reading of the file, so without this line the
    // preview would lose its position.
    m_surface.SetMatrix(placement);
}

void CApplicationArea3D::DrawPreview(COutlineDrawParams& params)
{
    const KeptColours kept(params);
    if (m_previewPalette)
        params.m_palette = CColorDrawParams::DisplayColors(*m_previewPalette);
    // The colour cursor starts at the first colour of the palette; an empty palette has no front,
    // so the colour is then 0.
    params.m_nColorIndex = 0;
    params.m_nColor = params.m_palette.empty() ? 0 : params.m_palette.front();
    params.m_nSelectedColor = CColorDrawParams::kEveryColor;
    params.m_nStitchBudget = 0;

    CRenderer3d* renderer = params.GetViewFlags();
    AreaProjection projection;
    projection.distance = Focus;
    projection.fromPixels = &FromPixels;
    projection.nearDepth = m_dNearZ;
    projection.farDepth = m_dFarZ;
    // A surface without height would mean a division by 0, so the factor is then 1. A window 300
    // high on a surface of height 150 gives 2.
    projection.lengthFactor = m_dHeight > 0 ? std::abs(m_rect.bottom - m_rect.top) / m_dHeight : 1.0;
    projection.widthFactor = m_dAspectScale;
    // On the surface the stitches are seen in space; on the plane they are placed on the picture.
    const bool onSurface = renderer && renderer->BeginAreaProjection(projection);
    // The surface must come before FromPixels, which takes its results as input. With a projection
    // the renderer has been given FromPixels already, so it is not added here.
    params.m_transformation.Add(&m_surface, false);
    if (!onSurface)
        params.m_transformation.Add(&FromPixels, false);
    for (const std::unique_ptr<CDesign>& design : m_previewDesigns)
        design->Draw(params);
    if (onSurface)
        renderer->EndAreaProjection();
    // Takes off as many transformations as were added, one with the projection and two without, so
    // that the caller's own remain.
    params.m_transformation.RemoveLast();
    if (!onSurface)
        params.m_transformation.RemoveLast();
}

bool CApplicationArea3D::ShowsRungs(
    const COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) const
{
    if (transformation)
        return true;
    const int tool = params.m_pView ? params.m_pView->GetInputMode() : 0;
    // The force argument overrides the tool but not the switches below. Without a view the tool
    // counts as 0, which is in the list.
    const bool toolAllows
        = force || std::find(std::begin(kRungTools), std::end(kRungTools), tool) != std::end(kRungTools);
    return toolAllows && (m_bShowExitPoints || params.m_bMarkerFlag1 || params.m_bMarkerFlag2);
}

void CApplicationArea3D::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    // The rails and their joining lines show while the zone is edited, or when the caller places it.
    if (params.m_nSelected || transformation)
        CBridgeTransform::DrawEntryExitMarks(params, force, transformation);
    if (!ShowsRungs(params, force, transformation))
        return;
    Surface* surface = params.m_pSurface;
    CRenderer3d* renderer = params.GetViewFlags();
    if (!surface && !renderer)
        return;
    const ColorRef colour = params.m_bMarkerFlag1 == 1 ? kRungBlue : kRungBlack;
    const std::vector<const DigitizePoint*> first = PairedPoints(m_rail1Points);
    const std::vector<const DigitizePoint*> second = PairedPoints(m_rail2Points);
    // Points pair by position: 4 on one rail and 3 on the other give 3 rungs, and the surplus
    // point gets none.
    const std::size_t pairs = std::min(first.size(), second.size());
    if (!renderer)
        surface->SetPen(Pen{colour, 1, PenStyle::Solid});
    for (std::size_t i = 0; i < pairs; ++i) {
        const CPoint2D from = PlacedPoint(transformation, first[i]->GetPoint());
        const CPoint2D to = PlacedPoint(transformation, second[i]->GetPoint());
        if (renderer) {
            renderer->DrawLine(params, from, to, static_cast<std::int32_t>(colour), CRenderer3d::StippleNone, false);
            continue;
        }
        surface->MoveTo(Logical(from, params.m_nZoom));
        surface->LineTo(Logical(to, params.m_nZoom));
    }
}

} // namespace corvantia
