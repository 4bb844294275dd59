#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr ColorRef kWireframeBlue = 0xFF0000;

/// Which wireframe points a pass draws while points are selected.
enum class HighlightMode {
    All, ///< nothing selected: every point
    Unselected, ///< the object is selected: the parts that are not being edited
    Selected, ///< XOR feedback: only the parts being edited
};

SurfacePoint ToDevice(CPoint2D p, int zoom)
{
    return {
        static_cast<int>(std::floor(p.x * zoom / 100.0 + 0.5)), static_cast<int>(std::floor(p.y * zoom / 100.0 + 0.5))};
}

} // namespace

void COutlines::DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const Pen previousPen = surface->CurrentPen();
    const bool blue = params.m_nHighlight == 1 || params.m_nSelected;
    surface->SetPen(Pen{blue ? kWireframeBlue : kBlack, 1, PenStyle::Solid});

    const bool drawLines = m_bShowWireframeLines || params.m_nHighlight || params.m_nSelected || transformation;
    if (drawLines) {
        HighlightMode mode = HighlightMode::All;
        if (!m_pointIds.empty()) {
            if (surface->CurrentRasterMode() == RasterMode::NotXor)
                mode = HighlightMode::Selected;
            else if (params.m_nSelected)
                mode = HighlightMode::Unselected;
        }
        bool previousDrawn = false;
        for (std::size_t i = 0; i < wireframe.size(); ++i) {
            CPoint2D position = wireframe[i].GetPoint();
            if (transformation)
                transformation->TransformPoint(position);
            const SurfacePoint at = ToDevice(position, params.m_nZoom);
            int kind = wireframe[i].GetKind();
            const bool marked = kind >= PointKind::SelectedOffset;
            if (marked)
                kind -= PointKind::SelectedOffset;
            const bool drawn
                = !(mode == HighlightMode::Selected && !marked) && !(mode == HighlightMode::Unselected && marked);
            const bool startsLine = i == 0 || kind == PointKind::OutlineStart;
            if (drawn) {
                if (startsLine || !previousDrawn)
                    surface->MoveTo(at);
                else
                    surface->LineTo(at);
            } else if (previousDrawn && mode != HighlightMode::All) {
                surface->LineTo(at);
            }
            previousDrawn = drawn;
        }
    }

    const bool drawMarkers = m_bShowWireframePoints || params.m_nHighlight || params.m_nSelected;
    if (drawMarkers && caller == nullptr) {
        const bool closed = list.size() > 1 && list.front()->GetPoint() == list.back()->GetPoint();
        for (std::size_t i = 0; i < list.size(); ++i) {
            DigitizePoint& point = *list[i];
            const bool quiet = (i == 0 && closed) || point.GetType() == PointKind::OutlineStart;
            if (quiet && !params.m_nSelected)
                continue;
            const bool picked = params.m_pSelection
                && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), &point)
                    != params.m_pSelection->end();
            DrawPointMarker(params, point, params.m_nHighlight && picked, nullptr, transformation);
        }
    }
    surface->SetPen(previousPen);
}

void COutlines::DrawXorOutline(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    CRect2D rect;
    if (!GetBoundingRect(rect, 1))
        return;
    const RasterMode previousMode = surface->SetRasterMode(RasterMode::NotXor);
    const Pen previousPen = surface->CurrentPen();
    const Brush previousBrush = surface->CurrentBrush();
    surface->SetPen(Pen{kBlack, 1, PenStyle::Solid});
    surface->SetBrush(Brush{kWhite, BrushStyle::Hollow});
    const int zoom = params.m_nZoom;
    surface->Rectangle({static_cast<int>(rect.left) * zoom / 100, static_cast<int>(rect.top) * zoom / 100,
        static_cast<int>(rect.right) * zoom / 100, static_cast<int>(rect.bottom) * zoom / 100});
    surface->SetBrush(previousBrush);
    surface->SetPen(previousPen);
    surface->SetRasterMode(previousMode);
}

} // namespace corvantia
