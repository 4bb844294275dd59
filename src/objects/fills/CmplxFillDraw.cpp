#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr ColorRef kBarColor = 0x000000;

SurfacePoint Scaled(const CPoint2D& p, int zoom)
{
    return {RoundToInt(p.x * zoom / 100.0), RoundToInt(p.y * zoom / 100.0)};
}

/// The points of a list joined in order, then on to the cursor when one is given.
void DrawPath(Surface& surface, const DigitizePointList& points, int zoom, bool closed, const CPoint2D* cursor)
{
    std::vector<SurfacePoint> device;
    for (const DigitizePoint* point : points)
        if (!IsHandleKind(point->GetType()))
            device.push_back(Scaled(point->GetPoint(), zoom));
    if (cursor)
        device.push_back(Scaled(*cursor, zoom));
    if (closed && device.size() > 2)
        device.push_back(device.front());
    if (device.size() > 1)
        surface.Polyline(device);
}

void DrawSegment(Surface& surface, const CPoint2D& a, const CPoint2D& b, int zoom)
{
    const SurfacePoint line[] = {Scaled(a, zoom), Scaled(b, zoom)};
    surface.Polyline(line);
}

} // namespace

void CCmplxFill::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom)
{
    if (m_pRootFillOutline) {
        std::vector<CCmplxFillOutline*> outlines;
        m_pRootFillOutline->CollectOutlines(outlines);
        for (CCmplxFillOutline* outline : outlines) {
            // The outline being digitized ends in the point that follows the mouse.
            const bool current = outline == m_pCurrentFillOutline && !IsSpecialStage(m_nStage);
            DrawPath(surface, outline->MainPoints(), zoom, outline->m_bClosed != 0, current ? &cursor : nullptr);
        }
    }
    if (m_pDirectionStart && m_pDirectionEnd)
        DrawSegment(surface, m_pDirectionStart->GetPoint(), m_pDirectionEnd->GetPoint(), zoom);
    for (DigitizePoint* point : {m_pExitPoint.get(), m_pEntryPoint.get(), m_pDirectionStart})
        if (point) {
            const SurfacePoint at = Scaled(point->GetPoint(), zoom);
            const int r = 3;
            const SurfacePoint box[] = {{at.x - r, at.y - r}, {at.x + r, at.y - r}, {at.x + r, at.y + r},
                {at.x - r, at.y + r}, {at.x - r, at.y - r}};
            surface.Polyline(box);
        }
}

void CCmplxFill::DrawEntryExitMarks(COutlineDrawParams& params, int, int)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const int zoom = params.m_nZoom;
    const bool marks = m_bShowWireframePoints || params.m_nSelected || params.m_nHighlight;
    if (m_pRootFillOutline) {
        std::vector<CCmplxFillOutline*> outlines;
        m_pRootFillOutline->CollectOutlines(outlines);
        for (CCmplxFillOutline* outline : outlines) {
            outline->m_bShowWireframeLines = m_bShowWireframeLines;
            outline->m_bShowWireframePoints = m_bShowWireframePoints;
            outline->DrawWireframe(outline->MainPoints(), outline->CurvePoints(), params, this, nullptr);
        }
    }
    if (!marks)
        return;
    for (DigitizePoint* point : {m_pExitPoint.get(), m_pEntryPoint.get()})
        if (point && point != m_pActivePoint)
            DrawPointMarker(params, *point, 0, nullptr, nullptr);
    if (!m_pFirstGuide) {
        for (DigitizePoint* point : {m_pDirectionStart, m_pDirectionEnd})
            if (point && point != m_pActivePoint)
                DrawPointMarker(params, *point, 0, nullptr, nullptr);
        if (m_pDirectionStart && m_pDirectionEnd)
            DrawSegment(*surface, m_pDirectionStart->GetPoint(), m_pDirectionEnd->GetPoint(), zoom);
        return;
    }
    const bool reduced = m_pSecondGuide && m_pSecondGuide->m_bReduced;
    if (!reduced)
        m_pFirstGuide->DrawWireframe(
            m_pFirstGuide->MainPoints(), m_pFirstGuide->OutlinePoints(0), params, this, nullptr);
    if (m_pSecondGuide && !m_pSecondGuide->MainPoints().empty())
        m_pSecondGuide->DrawWireframe(
            m_pSecondGuide->MainPoints(), m_pSecondGuide->OutlinePoints(0), params, this, nullptr);
    const bool guidesDigitized = m_nStage != kStageDirectionStart && m_nStage != kStageDirectionEnd;
    if (!reduced && guidesDigitized && m_pSecondGuide && m_pSecondGuide->MainPoints().size() >= 2) {
        // The bars join the guides' first points and their last points.
        const Pen previous = surface->CurrentPen();
        surface->SetPen(Pen{kBarColor, 1, PenStyle::Solid});
        const DigitizePointList& a = m_pFirstGuide->MainPoints();
        const DigitizePointList& b = m_pSecondGuide->MainPoints();
        DrawSegment(*surface, a.front()->GetPoint(), b.front()->GetPoint(), zoom);
        DrawSegment(*surface, a.back()->GetPoint(), b.back()->GetPoint(), zoom);
        surface->SetPen(previous);
    }
    for (const auto& line : m_intermediateLines)
        line->DrawWireframe(line->MainPoints(), line->OutlinePoints(0), params, this, nullptr);
}

} // namespace corvantia
