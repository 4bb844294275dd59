/*
 * Draws the feedback shown while an outline is digitized: the freehand trail, the Bezier curve
 * that hangs on the mouse, the path traced along picture edges and a plain rubber line. Design
 * coordinates are multiplied by zoom / 100 before they go to a surface. The curve preview draws
 * the new state and repeats the one before it, which it finds through m_refPoint.
 * DrawDigitizePreview does more than draw, as it also extends a freehand trail.
 */
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/EdgeDetector.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/graphics/ColorRef.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <cmath>
#include <vector>

namespace corvantia {

namespace {

// A limit point with both coordinates at this value counts as absent; one differing coordinate is
// enough to make it an anchor.
constexpr double kUnset = 2147483647.0;
/// The fill-outline kind of a fill while it takes a further outline: that outline does not continue from the
/// object's last point or its handle.
constexpr int kFurtherOutlineKind = 35;
/// The freehand trail in the 3-D view.
constexpr ColorRef kTrailColour3d = MakeColorRef(0, 0, 255);
constexpr int kFreehandInput = 2;

SurfacePoint Rounded(const CPoint2D& p)
{
    return {RoundToInt(p.x), RoundToInt(p.y)};
}

SurfacePoint Truncated(const CPoint2D& p)
{
    return {static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y))};
}

void Line(Surface& surface, SurfacePoint a, SurfacePoint b)
{
    const SurfacePoint points[] = {a, b};
    surface.Polyline(points);
}

void Curve(
    Surface& surface, const CPoint2D& node, const CPoint2D& handle, const CPoint2D& anchor, const CPoint2D& mouse)
{
    CPoint2D controls[4];
    MirroredHandleBezier(node, handle, anchor, mouse, controls);
    const SurfacePoint points[]
        = {Rounded(controls[0]), Rounded(controls[1]), Rounded(controls[2]), Rounded(controls[3])};
    surface.PolyBezier(points);
}

} // namespace

// Returns 1 when something was drawn and 0 otherwise. The mouse comes in design units: (50,30) at
// zoom 200 is pixel (100,60).
int COutlines::DrawDigitizePreview(DigitizePointList* list, Surface& surface, double mouseX, double mouseY, int zoom)
{
    if (m_nDigitizingState == 0)
        return 0;
    DigitizePointList& points = list ? *list : m_mainPoints;
    const double scale = zoom / 100.0;
    const CPoint2D mouse(mouseX * scale, mouseY * scale);
    const Pen oldPen = surface.CurrentPen();

    if (!m_workPoints.empty()) {
        surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
        const bool continues = GetFillOutlineKind() != kFurtherOutlineKind;
        if (m_workPoints.size() == 1 && continues)
            if (DigitizePoint* last = GetLastPoint(nullptr))
                Line(surface, Rounded(last->GetPoint().Scale(scale)), Rounded(m_workPoints.front().Scale(scale)));
        // Read before the append below, which makes the mouse position the new last point. The
        // trail stores unscaled coordinates, and each call that gets here adds one point to it.
        const CPoint2D previous = m_workPoints.back().Scale(scale);
        m_workPoints.push_back({mouseX, mouseY});
        Line(surface, Rounded(previous), Rounded(mouse));
        surface.SetPen(oldPen);
        return 1;
    }
    const bool anchored = m_limitPoint.x != kUnset || m_limitPoint.y != kUnset;
    if (!anchored && points.empty())
        return 0;
    // Whole pixels are used here and kept in m_refPoint, so that the next call can repeat these
    // lines exactly.
    const SurfacePoint m = Truncated(mouse);
    const CPoint2D anchor = anchored ? m_limitPoint.Scale(scale) : mouse;
    const SurfacePoint a = Truncated(anchor);
    bool drawn = false;
    if (anchored) {
        surface.SetPen(Pen{kBlack, 1, PenStyle::Dot});
        // Repeats the line of the previous mouse position; the one after it is new.
        Line(surface, Rounded(m_refPoint), a);
        Line(surface, m, a);
        drawn = true;
    }
    surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    DigitizePoint* node = points.back();
    DigitizePoint* handle = nullptr;
    // A handle waiting at the end of the list belongs to the point before it; otherwise the
    // outgoing handle comes from the node's record.
    if (node && node->GetType() == PointKind::BezierHandle && points.size() > 1) {
        handle = node;
        node = points[points.size() - 2];
    } else if (node) {
        FindAttachedAtPoint(node, nullptr, &handle);
    }
    if (node && handle && GetFillOutlineKind() != kFurtherOutlineKind) {
        const CPoint2D scaledNode = node->GetPoint().Scale(scale);
        const CPoint2D scaledHandle = handle->GetPoint().Scale(scale);
        // Without an anchor the mouse serves as both end arguments, which is why the repeat passes
        // m_refPoint twice in that case.
        Curve(surface, scaledNode, scaledHandle, {static_cast<double>(a.x), static_cast<double>(a.y)},
            {static_cast<double>(m.x), static_cast<double>(m.y)});
        // The previous preview, drawn again, disappears.
        Curve(surface, scaledNode, scaledHandle, anchored ? CPoint2D(a.x, a.y) : m_refPoint, m_refPoint);
        drawn = true;
    }
    surface.SetPen(oldPen);
    // Changed only after drawing, so it keeps naming the state drawn last. It holds scaled pixels,
    // not design units.
    if (drawn)
        m_refPoint = {static_cast<double>(m.x), static_cast<double>(m.y)};
    return drawn ? 1 : 0;
}

void COutlines::DrawEdgeTrace(Surface& surface, int zoom) const
{
    if (!m_pEdgeDetector)
        return;
    const double scale = zoom / 100.0;
    // The path traced along the picture's edges stands for the points while they are found: the fixed
    // segments in blue, the live path to the cursor in black.
    constexpr ColorRef kSegmentBlue = 0xFF0000;
    constexpr int kSegmentPenWidth = 2;
    const std::vector<std::vector<CPoint2D>> pieces = m_pEdgeDetector->DisplayedPieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::vector<SurfacePoint> traced;
        for (const CPoint2D& point : pieces[i])
            traced.push_back(Rounded(point * scale));
        // The last piece from the detector is the live one; a piece of a single point gives no
        // line.
        const bool live = i + 1 == pieces.size();
        surface.SetPen(live ? Pen{kBlack, 1, PenStyle::Solid} : Pen{kSegmentBlue, kSegmentPenWidth, PenStyle::Solid});
        if (traced.size() > 1)
            surface.Polyline(traced);
    }
}

void COutlines::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom)
{
    const double scale = zoom / 100.0;
    std::vector<SurfacePoint> points;
    for (const DigitizePoint* point : m_mainPoints)
        points.push_back(Rounded(point->GetPoint() * scale));
    // A freehand stroke under way follows the mouse itself.
    for (const CPoint2D& point : m_workPoints)
        points.push_back(Rounded(point * scale));
    // The cursor is joined only outside a freehand stroke, whose own last point stands for it.
    if (m_workPoints.empty())
        points.push_back(Rounded(cursor * scale));
    surface.Polyline(points);
}

void COutlines::DrawDigitizeState3d(COutlineDrawParams& params)
{
    if (m_pEdgeDetector) {
        m_pEdgeDetector->DrawDigitizeState3d(params);
        return;
    }
    CRenderer3d* renderer = params.GetViewFlags();
    if (!renderer)
        return;
    const bool freehand = m_nDigitizingState == kFreehandInput;
    // A single trail point has no segment yet, and the entry and exit marks are left out too.
    if (freehand && m_workPoints.size() == 1)
        return;
    renderer->SetRasterCode(CRenderer3d::RasterCopy);
    if (!freehand || m_workPoints.empty()) {
        DrawEntryExitMarks(params, 0, nullptr);
        return;
    }
    // Takes the point by value, so the transformation changes a copy and the stored trail stays as
    // it was entered.
    const auto shown = [this](CPoint2D point) {
        if (m_pTransformation)
            m_pTransformation->TransformPoint(point);
        return point;
    };
    for (std::size_t i = 1; i < m_workPoints.size(); ++i)
        renderer->DrawLine(params, shown(m_workPoints[i - 1]), shown(m_workPoints[i]),
            static_cast<std::int32_t>(kTrailColour3d), CRenderer3d::StippleNone, false);
}

} // namespace corvantia
