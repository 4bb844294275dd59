/*
 * Draws a fill's outlines, marks and direction aids, both while it is being digitized and
 * afterwards. DrawRubberBand shows the unfinished fill and runs the current outline on to the
 * cursor. Draw filters the pass by object and colour, lets the base class paint, then goes on to
 * DrawEntryExitMarks. That method sets the pen, passes the show flags to the outline tree and
 * chooses by the document's edit mode between stitch symbols, point symbols and the companion
 * satin's drawing. Helpers under it may change the pen, because it puts the old one back at the
 * end.
 */
#include "objects/columns/CmplxSatin.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>

#include <cmath>

namespace corvantia {

namespace {

/// Marks of a fill drawn selected are blue, of others black.
constexpr ColorRef kSelectedMarkColor = 0xFF0000;
constexpr ColorRef kMarkColor = 0x000000;
/// Document edit modes: outlines, points, single stitches.
constexpr int kOutlineEditMode = 0;
constexpr int kPointEditMode = 1;
constexpr int kStitchEditMode = 3;

/// A position in whole design units at the zoom, in whole-number arithmetic.
SurfacePoint WholeUnits(const CPoint2D& p, int zoom)
{
    // The cast drops the fraction before the zoom is applied and the integer division drops
    // another: 10.9 at zoom 150 gives 10 * 150 / 100 = 15, where Scaled gets 16 from 16.35.
    return {static_cast<int>(p.x) * zoom / 100, static_cast<int>(p.y) * zoom / 100};
}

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
    // The cursor goes in before the figure is closed, so a closed outline runs through the cursor
    // and then back to its first point.
    if (cursor)
        device.push_back(Scaled(*cursor, zoom));
    // Two points are left open, since closing them would only retrace the same segment.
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
            // Handle points are skipped inside DrawPath, so the band joins the outline points by
            // straight segments.
            DrawPath(surface, outline->MainPoints(), zoom, outline->m_bClosed != 0, current ? &cursor : nullptr);
        }
    }
    if (m_pDirectionStart && m_pDirectionEnd)
        DrawSegment(surface, m_pDirectionStart->GetPoint(), m_pDirectionEnd->GetPoint(), zoom);
    for (DigitizePoint* point : {m_pExitPoint.get(), m_pEntryPoint.get(), m_pDirectionStart})
        if (point) {
            const SurfacePoint at = Scaled(point->GetPoint(), zoom);
            // The half size is added after scaling, so the box keeps its size at every zoom: a
            // point at (100, 50) with zoom 200 gets a box from (197, 97) to (203, 103).
            const int r = 3;
            const SurfacePoint box[] = {{at.x - r, at.y - r}, {at.x + r, at.y - r}, {at.x + r, at.y + r},
                {at.x - r, at.y + r}, {at.x - r, at.y - r}};
            surface.Polyline(box);
        }
}

int CCmplxFill::Draw(COutlineDrawParams& params)
{
    // A pass that draws other objects or another colour has nothing of the fill to draw.
    const int colour = params.GetColorFilter();
    // A negative filter lets every colour through. A skipped pass answers 1, like a completed one;
    // 0 is kept for a failure of the base class drawing.
    if (!params.DrawsObject(this) || (colour >= 0 && colour != params.GetColorIndex()))
        return 1;
    if (COutlines* attached = GetLinkedObject(); attached && m_bShowConnectors)
        attached->Draw(params);
    if (!COutlines::Draw(params))
        return 0;
    if (m_bShowWireframeLines || params.m_nSelected)
        DrawEntryExitMarks(params, 0, nullptr);
    return 1;
}

void CCmplxFill::DrawEntryExitMarks(COutlineDrawParams& params, int, int)
{
    // The nullptr selects the overload that takes a transformation. A plain 0 in its place would
    // match this overload again and recurse without end.
    DrawEntryExitMarks(params, 0, nullptr);
}

void CCmplxFill::DrawEntryExitMarks(
    COutlineDrawParams& params, int preview, const CGeneralTransformation* transformation)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    // The pen is saved before the first change and restored on the last line, so a new early
    // return between the two would leave the mark pen on the surface.
    const Pen previous = surface->CurrentPen();
    surface->SetPen(Pen{params.m_nSelected ? kSelectedMarkColor : kMarkColor, 1, PenStyle::Solid});
    if (m_pRootFillOutline) {
        // The outline tree reads its own flags, so they are brought in line with the fill's before
        // it draws.
        m_pRootFillOutline->m_bShowWireframeLines = m_bShowWireframeLines;
        m_pRootFillOutline->m_bShowWireframePoints = m_bShowWireframePoints;
        m_pRootFillOutline->DrawEntryExitMarks(params, preview, transformation);
    }
    const COru4DocInterface* document = params.m_pDocument;
    // Without a document the marks are drawn as in outline editing. It also means that the stitch
    // mode below implies a document, which DrawStitchPointSymbols dereferences without a check.
    const int mode = document ? document->GetEditingMode() : kOutlineEditMode;
    const bool outlineEditing = mode == kOutlineEditMode || mode == kPointEditMode;
    const bool highlighted = params.m_nSelected || params.m_nHighlight;
    if ((outlineEditing || preview) && (m_bShowWireframeLines || highlighted || transformation))
        DrawOwnWireframe(params, transformation);
    if (mode == EditMode::kStitchDirection && m_pComplexSatin && !preview) {
        // Stitch directions are the companion's: its interpreter draws its outline, junctions and lines.
        if (!m_pComplexSatin->Interpreter())
            m_pComplexSatin->Regenerate(CCmplxSatin::kRebuild);
        m_pComplexSatin->DrawInterpreter(params);
    } else if (m_bShowWireframePoints || highlighted) {
        if (mode == kStitchEditMode)
            DrawStitchPointSymbols(params, transformation);
        else if (outlineEditing)
            DrawPointSymbols(params, preview, transformation);
    }
    surface->SetPen(previous);
}

void CCmplxFill::DrawOwnWireframe(COutlineDrawParams& params, const CGeneralTransformation* transformation)
{
    Surface& surface = *params.m_pSurface;
    const int zoom = params.m_nZoom;
    std::vector<SurfacePoint> stroke;
    // Draws the figure gathered so far and empties the buffer for the next one; a figure of a
    // single point leaves no line.
    const auto flush = [&] {
        if (stroke.size() > 1)
            surface.Polyline(stroke);
        stroke.clear();
    };
    for (const DigitizePt& point : m_outlinePts1) {
        CPoint2D p = point.GetPoint();
        if (transformation)
            transformation->TransformPoint(p);
        // A start point begins a new figure.
        if (point.GetType() == PointKind::OutlineStart)
            flush();
        stroke.push_back({static_cast<int>(std::floor(p.x * zoom / 100.0 + 0.5)),
            static_cast<int>(std::floor(p.y * zoom / 100.0 + 0.5))});
    }
    // No start point follows the last figure, so it has to be drawn here.
    flush();
    // The straight direction line is left out when a satin is active or a first guide exists,
    // because the direction is then shown by those instead.
    if (HasActiveComplexSatin() || m_pFirstGuide || !m_pDirectionStart || !m_pDirectionEnd)
        return;
    // The point is taken by value, so the stored direction ends stay as they are. The fill's own
    // transformation comes first and the caller's is applied to its result; swapping them would in
    // general move the line.
    const auto placed = [&](CPoint2D p) {
        if (const CAffineTransformation* own = GetTransformation())
            own->TransformPoint(p);
        if (transformation)
            transformation->TransformPoint(p);
        return WholeUnits(p, zoom);
    };
    const SurfacePoint line[] = {placed(m_pDirectionStart->GetPoint()), placed(m_pDirectionEnd->GetPoint())};
    surface.Polyline(line);
}

bool CCmplxFill::IsMarkedSelected(const COutlineDrawParams& params, const DigitizePoint* point) const
{
    // Points are compared by address, so an equal point at the same position does not count as
    // selected.
    return params.m_nSelected && params.m_pSelection
        && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), point) != params.m_pSelection->end();
}

void CCmplxFill::DrawStitchPointSymbols(COutlineDrawParams& params, const CGeneralTransformation* transformation)
{
    params.m_pSurface->SetPen(Pen{kMarkColor, 1, PenStyle::Solid});
    COru4DocInterface* document = params.m_pDocument;
    // The selection holds addresses of stitches inside the fill's arrays. The loop therefore
    // compares the address of the stored stitch, not of the temporary symbol made for drawing.
    const std::vector<CExpandedPoint*>& selected = document->SelectedStitches();
    std::vector<StitchArray*> arrays{&m_stitches};
    if (m_bShowTieInOff || document->HasSeparateTies())
        arrays = {&m_tieInStitches, &m_stitches, &m_tieOffStitches};
    for (StitchArray* stitches : arrays)
        for (CExpandedPoint& stitch : *stitches) {
            DigitizePoint symbol(stitch.GetPoint2D(), PointKind::NeedlePoint);
            const bool marked = std::find(selected.begin(), selected.end(), &stitch) != selected.end();
            DrawPointMarker(params, symbol, marked ? 1 : 0, nullptr, transformation);
        }
}

void CCmplxFill::DrawPointSymbols(COutlineDrawParams& params, int preview, const CGeneralTransformation* transformation)
{
    // Missing points and the active point are passed over, so callers need not test for either.
    const auto draw = [&](DigitizePoint* point, const CGeneralTransformation* t) {
        if (point && point != m_pActivePoint)
            DrawPointMarker(params, *point, IsMarkedSelected(params, point) ? 1 : 0, nullptr, t);
    };
    // The fill's own points, less those that close a figure before the next starts; the last only while an
    // outline has just been started.
    for (std::size_t i = 0; i < m_mainPoints.size(); ++i) {
        // With six points and figure starts at 0 and 3, points 0, 1, 3 and 4 are drawn, 2 is
        // skipped because a start follows it, and 5 appears only in the outline-started stage.
        const bool last = i + 1 == m_mainPoints.size();
        if (last ? m_nStage != kStageOutlineStarted : m_mainPoints[i + 1]->GetType() == PointKind::OutlineStart)
            continue;
        draw(m_mainPoints[i], transformation);
    }
    draw(m_pExitPoint.get(), transformation);
    draw(m_pEntryPoint.get(), transformation);
    // Where the object before the fill ends, so that the user sees where the fill's stitches come from.
    if ((params.m_nSelected || params.m_nHighlight) && params.m_pView && !preview)
        params.m_pView->EndDraw(this, 1);
    if (preview || transformation)
        return;
    // With a first guide the direction ends are that guide's own end points, so they are drawn
    // along with the guide and not separately.
    if (!m_pFirstGuide) {
        draw(m_pDirectionStart, nullptr);
        draw(m_pDirectionEnd, nullptr);
        return;
    }
    // A reduced second guide stands alone: the first guide and the bars are hidden while the
    // second is still drawn.
    const bool reduced = m_pSecondGuide && m_pSecondGuide->m_bReduced;
    if (!reduced)
        m_pFirstGuide->DrawEntryExitMarks(params, preview, nullptr);
    if (m_pSecondGuide && !m_pSecondGuide->MainPoints().empty())
        m_pSecondGuide->DrawEntryExitMarks(params, preview, nullptr);
    if (!reduced && m_nStage != kStageDirectionStart && m_nStage != kStageDirectionEnd)
        DrawGuideBars(params);
    for (const auto& line : m_intermediateLines)
        line->DrawEntryExitMarks(params, preview, nullptr);
}

void CCmplxFill::DrawGuideBars(COutlineDrawParams& params)
{
    // The first guide is dereferenced without a test, so a caller must make sure that it exists,
    // as DrawPointSymbols does by returning earlier without one.
    if (!m_pSecondGuide || m_pFirstGuide->MainPoints().size() < 2 || m_pSecondGuide->MainPoints().size() < 2)
        return;
    const DigitizePointList& a = m_pFirstGuide->MainPoints();
    const DigitizePointList& b = m_pSecondGuide->MainPoints();
    // The bars join the guides' first points and their last points.
    const auto placed = [&](const DigitizePoint* point) {
        // Rounds to whole design units before the fill's own transformation, halves going up: 10.5
        // becomes 11 and -2.5 becomes -2.
        CPoint2D p(std::floor(point->GetX() + 0.5), std::floor(point->GetY() + 0.5));
        if (const CAffineTransformation* own = GetTransformation())
            own->TransformPoint(p);
        return p;
    };
    const std::pair<CPoint2D, CPoint2D> bars[]
        = {{placed(a.front()), placed(b.front())}, {placed(a.back()), placed(b.back())}};
    // The renderer is given the bars in design units, with no zoom applied here; the surface path
    // below scales them itself.
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        renderer->BeginLines();
        for (const auto& [from, to] : bars)
            renderer->DrawLine(params, from, to, kMarkColor, CRenderer3d::StippleNone, false);
        renderer->EndLines();
        return;
    }
    Surface& surface = *params.m_pSurface;
    surface.SetPen(Pen{kMarkColor, 1, PenStyle::Solid});
    for (const auto& [from, to] : bars) {
        const SurfacePoint line[] = {WholeUnits(from, params.m_nZoom), WholeUnits(to, params.m_nZoom)};
        surface.Polyline(line);
    }
}

} // namespace corvantia
