/*
 * Draws the editing marks of an outline and its children, on a 3D renderer or on a zoomed 2D
 * surface. DrawDecorations decides whether the marks appear and with what highlight, then calls
 * DrawEntryExitMarks, which descends through the children and adds the tile frame where handles
 * are to show. The draw parameters are passed by reference all the way down, so a temporary change
 * to them reaches every nested call and is undone afterwards.
 */
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>

namespace corvantia {

namespace {

// Without a point selection no point counts as picked; otherwise points match by address.
bool IsSelected(const COutlineDrawParams& params, const DigitizePoint* point)
{
    return params.m_pSelection
        && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), point) != params.m_pSelection->end();
}

/// Handles show while the object is drawn for editing: selected, or with the points picked for editing.
bool DrawsHandles(const COutlineDrawParams& params)
{
    return params.m_nSelected || params.m_pSelection;
}

SurfacePoint OnSurface(const CPoint2D& p, int zoom)
{
    // The zoom is a percentage: 12.4 at zoom 150 gives 18.6, which rounds to 19. Dividing by 100.0
    // keeps the fraction until the rounding.
    return {RoundToInt(p.x * zoom / 100.0), RoundToInt(p.y * zoom / 100.0)};
}

} // namespace

void CCmplxFillOutline::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    if (params.m_pDocument && params.m_pDocument->GetEditingMode() == kEmbeddedEditMode)
        for (auto& object : m_EmbeddedObjects)
            if (object->ObjectType() != kManualStitchType)
                object->DrawEntryExitMarks(params, force, transformation);
    CVectorObject::DrawEntryExitMarks(params, force, transformation);
    if (DrawsHandles(params) && IsTileFrameShown())
        DrawTileFrame(params);
    for (auto& child : m_ChildOutlines)
        child->DrawEntryExitMarks(params, force, transformation);
}

// An unselected object draws its marks with the highlight it was given. A selected one draws
// nothing here while a point selection is present, and otherwise draws with the highlight at 1.
void CCmplxFillOutline::DrawDecorations(COutlineDrawParams& params)
{
    if (!params.m_nSelected) {
        DrawEntryExitMarks(params, 0, nullptr);
        return;
    }
    if (params.m_pSelection)
        return;
    // The parameters belong to the caller, so the old highlight is put back after drawing.
    const int wasHighlight = params.m_nHighlight;
    params.m_nHighlight = 1;
    DrawEntryExitMarks(params, 0, nullptr);
    params.m_nHighlight = wasHighlight;
}

void CCmplxFillOutline::DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    DrawPlacedWireframe(list, wireframe, params, caller, transformation, false);
}

void CCmplxFillOutline::DrawTileFrame(COutlineDrawParams& params)
{
    const CAffineTransformation* placement = GetTransformation();
    std::vector<DigitizePoint*> handles{&m_XTilePoint, &m_YTilePoint};
    // A centre of type 0 gets no marker, but its position still serves as the corner of the two
    // lines drawn below.
    if (m_CenterTilePoint.GetType() != 0)
        handles.push_back(&m_CenterTilePoint);
    for (DigitizePoint* handle : handles)
        DrawPointMarker(params, *handle, IsSelected(params, handle) ? 1 : 0, nullptr, placement);

    // The markers receive the placement separately, whereas the lines need points that are already
    // placed.
    const auto placed = [placement](const DigitizePoint& point) { return PlacedPoint(placement, point.GetPoint()); };
    const CPoint2D x = placed(m_XTilePoint);
    const CPoint2D c = placed(m_CenterTilePoint);
    const CPoint2D y = placed(m_YTilePoint);
    // GetViewFlags yields the renderer, not flags. When there is one, it takes the lines in
    // unzoomed coordinates and the 2D surface is not used.
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        renderer->BeginLines();
        renderer->DrawLine(params, x, c, kTileFrameColor, CRenderer3d::StippleNone, false);
        renderer->DrawLine(params, c, y, kTileFrameColor, CRenderer3d::StippleNone, false);
        renderer->EndLines();
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    // Kept so that whatever is drawn next finds the pen it had set.
    const Pen previous = surface->CurrentPen();
    surface->SetPen(Pen{kTileFrameColor, 1, PenStyle::Solid});
    surface->MoveTo(OnSurface(x, params.m_nZoom));
    surface->LineTo(OnSurface(c, params.m_nZoom));
    surface->LineTo(OnSurface(y, params.m_nZoom));
    surface->SetPen(previous);
}

} // namespace corvantia
