/*
 * Draws an outline's editing view: wireframe lines, curve handles, point markers, the rubber band
 * while digitising and an XOR bounding rectangle. Most output goes either to a 2D surface in
 * device units or through a 3D renderer in design units, and the renderer takes the lines when
 * both are present. DrawWireframe is the centre: it sends the lines through WireframePen, then
 * calls DrawHandles, then places the markers, while DrawPlacedWireframe feeds it a chained
 * transformation. The selected points in m_pointIds decide what each pass shows. Pen, brush and
 * raster mode belong to the caller's surface, so they are saved and put back.
 */
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "geometry/transform/MultiTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// Red sits in the lowest byte of a colour value, so 0xFF0000 is blue and 0x0000FF below is red.
constexpr ColorRef kWireframeBlue = 0xFF0000;
constexpr std::int32_t kHandleLineRed = 0x0000FF;
// Stands in both coordinates of m_limitPoint while there is no cursor position; see
// DrawRubberBand.
constexpr double kNoCursor = 2147483647.0;
/// Edit modes of the document that decide what a wireframe shows: handles are left out while stitch directions are
/// edited, and point markers are shown only while outlines are edited.
constexpr int kStitchDirectionMode = 7;
constexpr int kPointMarkerModes[] = {0, 1, 14};
/// A fill outline of this kind is still being digitised: its closing point is shown as a marker.
constexpr int kOpenFillOutlineKind = 30;
/// A fill outline of this kind draws its own rubber band from the anchor.
constexpr int kSplitFillOutlineKind = 35;

/// Which wireframe points a pass draws while points are selected.
enum class HighlightMode {
    All, ///< nothing selected: every point
    Unselected, ///< the object is selected: the parts that are not being edited
    Selected, ///< XOR feedback: only the parts being edited
};

// Zoom is a percentage. Adding 0.5 before floor rounds halves upwards on both sides of zero: at
// zoom 50, 5 becomes 2.5 and then 3, while -5 becomes -2.5 and then -2.
SurfacePoint ToDevice(CPoint2D p, int zoom)
{
    return {
        static_cast<int>(std::floor(p.x * zoom / 100.0 + 0.5)), static_cast<int>(std::floor(p.y * zoom / 100.0 + 0.5))};
}

// A document given directly wins over the view's. The result is null when there is neither, and
// callers must allow for that.
const COru4DocInterface* DocumentOf(const COutlineDrawParams& params)
{
    if (params.m_pDocument)
        return params.m_pDocument;
    return params.m_pView ? params.m_pView->GetDocument() : nullptr;
}

// Compares addresses, not coordinates, so another point at the same place does not count. A null
// list holds nothing.
bool Holds(const std::vector<DigitizePoint*>* points, const DigitizePoint* point)
{
    return points && std::find(points->begin(), points->end(), point) != points->end();
}

/// Draws the polylines of a wireframe on a surface in device units, or through the renderer in design units as
/// line strips, each strip ending at a break.
class WireframePen {
public:
    WireframePen(COutlineDrawParams& params, CRenderer3d* renderer, ColorRef colour, bool smooth)
        : m_params(params), m_renderer(renderer), m_colour(colour), m_smooth(smooth)
    {
    }
    // Ends a strip that is still open, so that each BeginPolyline gets its EndPolyline on every
    // way out of the scope.
    ~WireframePen() { Break(); }
    // A copy would take over m_open as well and end the same strip a second time.
    WireframePen(const WireframePen&) = delete;
    WireframePen& operator=(const WireframePen&) = delete;

    void MoveTo(const CPoint2D& design)
    {
        if (m_renderer) {
            // The renderer takes one strip at a time from this pen, so the open one is ended
            // before the next begins.
            Break();
            m_renderer->BeginPolyline(
                m_params, static_cast<std::int32_t>(m_colour), CRenderer3d::StippleNone, m_smooth);
            m_renderer->AddVertex(design);
            m_open = true;
            return;
        }
        m_params.m_pSurface->MoveTo(ToDevice(design, m_params.m_nZoom));
    }
    void LineTo(const CPoint2D& design)
    {
        if (m_renderer) {
            // After a Break a vertex has no strip to join and is dropped until the next MoveTo. A
            // surface has no such state and draws on from its current position.
            if (m_open)
                m_renderer->AddVertex(design);
            return;
        }
        m_params.m_pSurface->LineTo(ToDevice(design, m_params.m_nZoom));
    }
    void Break()
    {
        if (m_renderer && m_open)
            m_renderer->EndPolyline(CRenderer3d::StippleNone);
        m_open = false;
    }

private:
    COutlineDrawParams& m_params;
    CRenderer3d* m_renderer;
    ColorRef m_colour;
    bool m_smooth;
    bool m_open = false;
};

} // namespace

// Only points in m_pointIds count, again by address; DrawHandles uses this to choose the handles
// it shows.
int COutlines::ContainsPoint(const COutlineDrawParams&, const DigitizePoint* point) const
{
    return std::find(m_pointIds.begin(), m_pointIds.end(), point) != m_pointIds.end() ? 1 : 0;
}

// The wireframe array supplies the lines and the point list supplies handles and markers. Both are
// drawn through the transformation, if there is one, without changing the stored points.
void COutlines::DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    Surface* surface = params.m_pSurface;
    // Despite its name the call yields the 3D renderer, or null when drawing goes to the surface
    // alone.
    CRenderer3d* renderer = params.GetViewFlags();
    if (!surface && !renderer)
        return;
    const bool xor3d = renderer && renderer->IsXorDrawing();
    const Pen previousPen = surface ? surface->CurrentPen() : Pen{};
    // Being selected does not turn the lines blue in an XOR pass on the renderer, but a highlight
    // of 1 still does.
    const bool blue = params.m_nHighlight == 1 || (params.m_nSelected && !xor3d);
    const ColorRef colour = blue ? kWireframeBlue : kBlack;
    if (surface)
        surface->SetPen(Pen{colour, 1, PenStyle::Solid});

    HighlightMode mode = HighlightMode::All;
    if (!m_pointIds.empty()) {
        // Without a renderer the surface cannot be null here, because of the return above. XOR is
        // tested before m_nSelected, so an XOR pass over a selected object still draws just the
        // edited parts.
        const bool xor2d = !renderer && surface->CurrentRasterMode() == RasterMode::NotXor;
        if (xor3d || xor2d)
            mode = HighlightMode::Selected;
        else if (params.m_nSelected)
            mode = HighlightMode::Unselected;
    }
    // A transformation alone is enough to show the lines, even when the wireframe is switched off.
    const bool drawLines = m_bShowWireframeLines || params.m_nHighlight || params.m_nSelected || transformation;
    if (drawLines) {
        if (params.m_pDrawnMarks)
            params.m_pDrawnMarks->outlines.insert(&wireframe);
        WireframePen pen(params, renderer, colour, caller == nullptr && !xor3d);
        bool previousDrawn = false;
        for (std::size_t i = 0; i < wireframe.size(); ++i) {
            CPoint2D position = wireframe[i].GetPoint();
            if (transformation)
                transformation->TransformPoint(position);
            // A selected point carries its kind raised by SelectedOffset. The offset has to come
            // off before the comparison with OutlineStart, or a selected start point would be
            // joined to the outline before it.
            int kind = wireframe[i].GetKind();
            const bool marked = kind >= PointKind::SelectedOffset;
            if (marked)
                kind -= PointKind::SelectedOffset;
            // Within one outline, a segment belongs to the pass that draws its first point. With
            // points 0 to 4 of which 2 and 3 are marked, Unselected draws 0-1-2 and Selected draws
            // 2-3-4, so the two passes meet without overlapping.
            const bool drawn
                = !(mode == HighlightMode::Selected && !marked) && !(mode == HighlightMode::Unselected && marked);
            const bool startsLine = i == 0 || kind == PointKind::OutlineStart;
            if (drawn) {
                // The first drawn point after a gap starts a new line; otherwise it would be
                // joined to the last point before the gap.
                if (startsLine || !previousDrawn)
                    pen.MoveTo(position);
                else
                    pen.LineTo(position);
            } else {
                // The line still runs to the first point that is left out, since that segment
                // starts at a drawn point. In the example above this adds 1-2 in the Unselected
                // pass and 3-4 in the Selected one.
                if (previousDrawn && mode != HighlightMode::All)
                    pen.LineTo(position);
                pen.Break();
            }
            previousDrawn = drawn;
        }
        // The last strip must end here and not in the destructor, because the handle line below
        // may go to the same renderer.
        pen.Break();
        // The handle that digitising left at the end of the list hangs from the last wireframe point.
        if (mode == HighlightMode::Selected && !wireframe.empty() && list.back()
            && list.back()->GetType() == PointKind::BezierHandle) {
            // Local copies are transformed, so the stored points keep their design coordinates.
            CPoint2D from = wireframe.back().GetPoint();
            CPoint2D to = list.back()->GetPoint();
            if (transformation) {
                transformation->TransformPoint(from);
                transformation->TransformPoint(to);
            }
            if (renderer) {
                renderer->DrawLine(params, from, to, static_cast<std::int32_t>(kBlack), CRenderer3d::StippleDot, false);
            } else {
                surface->SetPen(Pen{kBlack, 1, PenStyle::Dot});
                surface->MoveTo(ToDevice(from, params.m_nZoom));
                surface->LineTo(ToDevice(to, params.m_nZoom));
                surface->SetPen(Pen{colour, 1, PenStyle::Solid});
            }
        }
    }

    const COru4DocInterface* document = DocumentOf(params);
    // Without a document the mode is -1, which matches no edit mode: handles are drawn, and the
    // markers are allowed by the separate test for a null document.
    const int editMode = document ? document->GetEditingMode() : -1;
    if (editMode != kStitchDirectionMode)
        DrawHandles(params, list, transformation, caller);

    const bool markerMode = !document
        || std::find(std::begin(kPointMarkerModes), std::end(kPointMarkerModes), editMode)
            != std::end(kPointMarkerModes);
    // Unlike the lines, markers are not switched on by a transformation.
    const bool drawMarkers = markerMode && (m_bShowWireframePoints || params.m_nHighlight || params.m_nSelected);
    if (drawMarkers) {
        // An outline counts as closed when its ends have equal coordinates. The size test comes
        // first because a single point would always equal itself.
        const bool closed = list.size() > 1 && list.front()->GetPoint() == list.back()->GetPoint();
        // In a normal 3D pass the first selected point gets no marker from this loop.
        const DigitizePoint* skipped = renderer && !xor3d && !m_pointIds.empty() ? m_pointIds.front() : nullptr;
        for (std::size_t i = 0; i < list.size(); ++i) {
            DigitizePoint& point = *list[i];
            if (&point == skipped)
                continue;
            const bool picked = Holds(params.m_pSelection, &point);
            // In a closed list A B C A the first A lies under the last, so one marker serves for
            // both. A selected object shows its quiet points too.
            const bool quiet = (i == 0 && closed) || point.GetType() == PointKind::OutlineStart;
            if (quiet && !params.m_nSelected) {
                // The closing point of a fill outline still being digitised is shown all the same.
                if (i + 1 == list.size() && GetFillOutlineKind() == kOpenFillOutlineKind)
                    DrawPointMarker(params, point, params.m_nHighlight && picked, nullptr, transformation);
                continue;
            }
            DrawPointMarker(params, point, params.m_nHighlight && picked, nullptr, transformation);
        }
    }
    // The raster mode needs no restoring here, as only DrawHandles changes it and puts it back
    // itself.
    if (surface)
        surface->SetPen(previousPen);
}

// Draws an object that has its own placement. Without one the call goes straight on; with one,
// placement and the caller's transformation are chained and passed as a single transformation. The
// qualified calls run this class's DrawWireframe even where a derived class has its own.
void COutlines::DrawPlacedWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation, bool wireframePlaced)
{
    const CAffineTransformation* placement = GetTransformation();
    if (!placement) {
        COutlines::DrawWireframe(list, wireframe, params, caller, transformation);
        return;
    }
    // A transformation handed to the base also stands for a preview, which always shows the lines; the lines
    // are handed over only where they would be shown without the placement.
    const bool linesShown = m_bShowWireframeLines || params.m_nHighlight || params.m_nSelected || transformation;
    DigitizePtArray lines;
    if (linesShown) {
        // The chain applies the placement to the lines, so a wireframe that already includes it is
        // taken back first. With a placement that shifts x by 10, a point at 15 goes back to 5 and
        // is drawn at 15 again, not at 25.
        lines = wireframe;
        if (wireframePlaced)
            for (DigitizePt& pt : lines)
                pt.SetPoint(placement->InverseTransformCopy(pt.GetPoint()));
    }
    // The chain only reads the transformations it is given.
    CMultiTransformation placedThenShown;
    // The placement goes in ahead of the caller's transformation, which works on coordinates that
    // are already placed.
    placedThenShown.Add(const_cast<CAffineTransformation*>(placement), false);
    if (transformation)
        placedThenShown.Add(const_cast<CGeneralTransformation*>(transformation), false);
    COutlines::DrawWireframe(list, lines, params, caller, &placedThenShown);
}

// Looks up the incoming and outgoing handle of each node and draws those listed in m_pointIds,
// each with a marker and a line to its node. With no selected points nothing appears. Nodes with
// id 0 and arc points are passed over.
void COutlines::DrawHandles(COutlineDrawParams& params, const DigitizePointList& list,
    const CGeneralTransformation* transformation, const void*)
{
    Surface* surface = params.m_pSurface;
    CRenderer3d* renderer = params.GetViewFlags();
    if (!surface && !renderer)
        return;
    // With a renderer the surface's raster mode is left alone, and Copy is just a filler that is
    // not put back below.
    const RasterMode previousMode = renderer ? RasterMode::Copy : surface->SetRasterMode(RasterMode::NotXor);
    const Pen previousPen = surface ? surface->CurrentPen() : Pen{};
    for (DigitizePoint* node : list) {
        if (node->GetId() == 0 || node->GetType() == PointKind::ArcPoint)
            continue;
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (!FindAttachedAtPoint(node, &in, &out))
            continue;
        for (DigitizePoint* handle : {in, out}) {
            if (!handle || !ContainsPoint(params, handle))
                continue;
            DrawPointMarker(params, *handle, Holds(params.m_pSelection, handle) ? 1 : 0, nullptr, transformation);
            CPoint2D from = node->GetPoint();
            CPoint2D to = handle->GetPoint();
            if (transformation) {
                transformation->TransformPoint(from);
                transformation->TransformPoint(to);
            }
            if (renderer) {
                renderer->DrawLine(params, from, to, kHandleLineRed, CRenderer3d::StippleNone, false);
            } else {
                // The pen is set after each marker, so the line does not depend on what
                // DrawPointMarker leaves selected.
                surface->SetPen(Pen{kBlack, 1, PenStyle::Solid});
                surface->MoveTo(ToDevice(from, params.m_nZoom));
                surface->LineTo(ToDevice(to, params.m_nZoom));
            }
        }
    }
    if (surface) {
        surface->SetPen(previousPen);
        if (!renderer)
            surface->SetRasterMode(previousMode);
    }
}

// Draws what follows the cursor while digitising and returns 1 if anything was drawn. Collected
// work points are drawn as a polyline and end the call; otherwise a dotted line to the cursor and
// a preview from the last handle may both appear. A null list means m_mainPoints.
int COutlines::DrawRubberBand(const DigitizePointList* list, Surface& surface, int zoom)
{
    if (!m_bSmoothCurves)
        return 0;
    const DigitizePointList& points = list ? *list : m_mainPoints;
    const double scale = zoom / 100.0;
    const Pen previousPen = surface.CurrentPen();
    if (!m_workPoints.empty()) {
        surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
        CPoint2D start = m_refPoint;
        if (DigitizePoint* last = GetLastPoint(nullptr); last && GetFillOutlineKind() != kSplitFillOutlineKind)
            start = last->GetPoint() * scale;
        surface.MoveTo(ToDevice(start, 100));
        for (const CPoint2D& p : m_workPoints)
            surface.LineTo(ToDevice(p, zoom));
        surface.SetPen(previousPen);
        return 1;
    }
    // One differing coordinate is enough to count as a cursor; both must hold kNoCursor for it to
    // be missing.
    const bool cursorSet = m_limitPoint.x != kNoCursor || m_limitPoint.y != kNoCursor;
    if (!cursorSet && points.empty())
        return 0;
    bool drawn = false;
    if (cursorSet) {
        surface.SetPen(Pen{kBlack, 1, PenStyle::Dot});
        surface.MoveTo(ToDevice(m_refPoint, zoom));
        surface.LineTo(ToDevice(m_limitPoint, zoom));
        drawn = true;
    }
    DigitizePoint* node = points.back();
    DigitizePoint* handle = nullptr;
    // If the list ends in a handle, its node is the point before it: with five points, handle 4
    // belongs to node 3. Otherwise the last point is the node and its outgoing handle is looked
    // up.
    if (node && node->GetType() == PointKind::BezierHandle && points.size() > 1) {
        handle = node;
        node = points[points.size() - 2];
    } else if (node) {
        FindAttachedAtPoint(node, nullptr, &handle);
    }
    if (node && handle) {
        surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
        if (GetFillOutlineKind() != kSplitFillOutlineKind) {
            CPoint2D controls[4];
            MirroredHandleBezier(node->GetPoint() * scale, handle->GetPoint() * scale, m_refPoint * scale,
                m_limitPoint * scale, controls);
            // The inputs were already multiplied by the scale, so a zoom of 100 makes ToDevice
            // round without scaling again. At zoom 250 a coordinate of 40 is 100 by now and stays
            // 100.
            const SurfacePoint curve[] = {ToDevice(controls[0], 100), ToDevice(controls[1], 100),
                ToDevice(controls[2], 100), ToDevice(controls[3], 100)};
            surface.PolyBezier(curve);
        } else {
            surface.MoveTo(ToDevice(handle->GetPoint(), zoom));
            surface.LineTo(ToDevice(m_limitPoint, zoom));
        }
        drawn = true;
    }
    surface.SetPen(previousPen);
    return drawn ? 1 : 0;
}

// Frames the bounding rectangle in NotXor mode. With a black pen this inverts the pixels, so a
// second call with the same rectangle and zoom removes the frame. Nothing is touched when there is
// no bounding rectangle.
void COutlines::DrawXorOutline(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    CRenderer3d* renderer = params.GetViewFlags();
    if (!surface && !renderer)
        return;
    // A letter is marked by the rectangle of the lettering it belongs to.
    COutlines& owner = ObjectType() == ObjectTypeCode::kLetter && m_pLetter ? *m_pLetter : *this;
    CRect2D rect;
    if (!owner.GetBoundingRect(rect, 1))
        return;
    if (renderer) {
        const int previous = renderer->SetRasterCode(CRenderer3d::RasterNotXor);
        renderer->DrawRect(rect.left, rect.right, rect.bottom, rect.top, params, static_cast<std::int32_t>(kBlack),
            CRenderer3d::StippleNone, false);
        renderer->SetRasterCode(previous);
        return;
    }
    const RasterMode previousMode = surface->SetRasterMode(RasterMode::NotXor);
    const Pen previousPen = surface->CurrentPen();
    const Brush previousBrush = surface->CurrentBrush();
    surface->SetPen(Pen{kBlack, 1, PenStyle::Solid});
    // The hollow brush leaves the inside unfilled, so just the frame is drawn.
    surface->SetBrush(Brush{kWhite, BrushStyle::Hollow});
    const int zoom = params.m_nZoom;
    // Fractions are cut off before and after zooming, unlike in ToDevice: 10.9 at zoom 150 gives
    // 15 here and 16 there.
    surface->Rectangle({static_cast<int>(rect.left) * zoom / 100, static_cast<int>(rect.top) * zoom / 100,
        static_cast<int>(rect.right) * zoom / 100, static_cast<int>(rect.bottom) * zoom / 100});
    surface->SetBrush(previousBrush);
    surface->SetPen(previousPen);
    surface->SetRasterMode(previousMode);
}

} // namespace corvantia
