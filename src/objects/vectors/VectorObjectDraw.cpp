#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/MultiTransformation.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/AreaFill.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The device pen for a pen record: its width follows the zoom, one pixel at least.
Pen DevicePen(const VectorPen& pen, double penWidth, int zoom)
{
    const int width = penWidth > 0.0 ? std::max(1, RoundToInt(penWidth * zoom / 100.0)) : 1;
    PenStyle style = PenStyle::Solid;
    if (pen.style == VectorPen::kDotted)
        style = PenStyle::Dot;
    else if (pen.style == VectorPen::kNone)
        style = PenStyle::None;
    return Pen{static_cast<ColorRef>(pen.color), width, style};
}

bool StartsContour(const DigitizePtArray& points)
{
    return !points.empty() && points.front().GetType() == PointKind::OutlineStart;
}

} // namespace

void CVectorObject::DrawFigures(COutlineDrawParams& params, const std::vector<const DigitizePtArray*>& figures,
    int fill, const VectorPen& pen, bool oddEven, AreaPattern pattern)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const double scale = params.m_nZoom / 100.0;
    const bool transformed = params.m_transformation.GetCount() > 0;
    // Every array starts a figure, and so does every point that starts a further contour.
    std::vector<std::vector<SurfacePoint>> paths;
    for (const DigitizePtArray* figure : figures)
        for (std::size_t i = 0; i < figure->size(); ++i) {
            CPoint2D p = (*figure)[i].GetPoint();
            if (transformed)
                params.m_transformation.TransformPoint(p);
            if (i == 0 || (*figure)[i].GetType() == PointKind::OutlineStart)
                paths.emplace_back();
            paths.back().push_back({RoundToInt(p.x * scale), RoundToInt(p.y * scale)});
        }

    const RasterMode previousMode
        = surface->SetRasterMode(params.m_bXorDrawing ? RasterMode::NotXor : RasterMode::Copy);
    const Pen previousPen = surface->CurrentPen();
    if (fill != kNoColor) {
        std::vector<AreaEdge> edges;
        for (const std::vector<SurfacePoint>& path : paths)
            for (std::size_t i = 0; i < path.size(); ++i) {
                const SurfacePoint& a = path[i];
                const SurfacePoint& b = path[(i + 1) % path.size()];
                edges.push_back({CPoint2D(a.x, a.y), CPoint2D(b.x, b.y)});
            }
        FillAreaByRule(*surface, edges, oddEven, static_cast<ColorRef>(fill), pattern);
    }
    const Pen device = DevicePen(pen, m_dPenWidth, params.m_nZoom);
    if (device.style != PenStyle::None) {
        surface->SetPen(device);
        for (std::vector<SurfacePoint>& path : paths) {
            if (fill != kNoColor && path.size() > 2 && !(path.front() == path.back()))
                path.push_back(path.front());
            surface->Polyline(path);
        }
    }
    surface->SetPen(previousPen);
    surface->SetRasterMode(previousMode);
}

void CVectorObject::CollectShapeOutlines(std::vector<const DigitizePtArray*>& outlines) const
{
    outlines.push_back(&CurvePoints());
}

int CVectorObject::Draw(COutlineDrawParams& params)
{
    if (m_bHidden)
        return 1;
    params.RunPreDraw();
    const bool closed = StartsContour(CurvePoints());
    const int fill = closed ? GetFillColor() : kNoColor;
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        renderer->DrawOutline3d(params, GetLineColor(), fill, m_dPenWidth, CurvePoints(), this,
            m_pen.style == VectorPen::kDotted ? 1 : 0, nullptr, nullptr, false);
        return 1;
    }
    DrawFigures(params, {&CurvePoints()}, fill, m_pen, GetFillRule() == FillRule::kOddEven);
    return 1;
}

void CVectorObject::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    if (m_pCompanion) {
        for (CCmplxFillOutline* sub : SubOutlines())
            sub->DrawWireframe(sub->MainPoints(), sub->CurvePoints(), params, this, transformation);
        return;
    }
    (void)force;
    DrawWireframe(m_mainPoints, CurvePoints(), params, this, transformation);
}

int CVectorFill::Draw(COutlineDrawParams& params)
{
    if (m_bHidden)
        return 1;
    const DrawHighlight* highlight = params.RunPreDraw();
    const bool listed = highlight && highlight->Lists(this);
    const bool dotted = m_pen.style == VectorPen::kDotted;
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        // A template outline is a dotted guide without fill. While the view highlights, shapes are outlined in
        // black and only the highlighted ones keep their fill.
        int line = GetLineColor();
        int fill = GetFillColor();
        bool dots = dotted;
        if (m_bTemplate) {
            fill = kNoColor;
        } else if (highlight && highlight->active) {
            const bool shown = listed && params.m_nHighlight;
            line = kHighlightOutline;
            fill = shown ? fill : kNoColor;
            dots = shown;
        } else {
            dots = false;
        }
        renderer->DrawOutline3d(
            params, line, fill, m_dPenWidth, CurvePoints(), this, dots ? 1 : 0, nullptr, nullptr, false);
        return 1;
    }
    const int fill = m_bTemplate ? kNoColor : GetFillColor();
    const AreaPattern pattern
        = params.m_nHighlight && listed && fill != kNoColor ? AreaPattern::DiagonalCross : AreaPattern::Solid;
    DrawFigures(params, {&CurvePoints()}, fill, m_pen, GetFillRule() == FillRule::kOddEven, pattern);
    return 1;
}

int CVectorFill::DrawOutline(COutlineDrawParams& params)
{
    if (m_bHidden)
        return 1;
    params.RunPreDraw();
    // A shape without a pen of its own is outlined in its brush colour, so that it stays in view.
    VectorPen pen = m_pen;
    if (pen.style == VectorPen::kNone && GetFillColor() != kNoColor)
        pen = VectorPen{VectorPen::kSolid, 1, 0, GetFillColor()};
    if (pen.style == VectorPen::kNone)
        return 1;
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        renderer->DrawOutline3d(params, pen.color, kNoColor, m_dPenWidth, CurvePoints(), this,
            pen.style == VectorPen::kDotted ? 1 : 0, nullptr, nullptr, false);
        return 1;
    }
    DrawFigures(params, {&CurvePoints()}, kNoColor, pen, GetFillRule() == FillRule::kOddEven);
    return 1;
}

} // namespace corvantia
