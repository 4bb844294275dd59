#include "geometry/points/PointKinds.h"
#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/columns/Singleline.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Selected objects are outlined in blue.
constexpr ColorRef kSelectedPen = MakeColorRef(0, 0, 255);
constexpr ColorRef kBlackPen = MakeColorRef(0, 0, 0);
/// Segments turning by less than this (degrees) meet at the midpoint of their offset ends.
constexpr double kStraightDegrees = 0.01;
constexpr double kProgramPi = 3.141592654;
/// A custom split that puts the whole width on one side, so that a rail lies on the line.
constexpr int kWholeWidthPercent = 100;

SurfacePoint Whole(const CPoint2D& p)
{
    return {static_cast<int>(std::floor(p.x + 0.5)), static_cast<int>(std::floor(p.y + 0.5))};
}

CPoint2D RightNormal(const CPoint2D& d)
{
    const double length = VectorLength(d);
    return CPoint2D(d.y, -d.x) * (1.0 / length);
}

/// A corner of the offset preview and the line point it was made for.
struct PreviewCorner {
    CPoint2D position;
    std::size_t source = 0;
};

/// The line offset by the distance along the right normals of its segments, mitred at its corners.
std::vector<PreviewCorner> OffsetPreview(const DigitizePtArray& line, double offset)
{
    std::vector<PreviewCorner> preview;
    const std::size_t count = line.size();
    for (std::size_t j = 1; j < count; ++j) {
        const CPoint2D a = line[j - 1].GetPoint();
        const CPoint2D b = line[j].GetPoint();
        if (a == b)
            continue;
        const CPoint2D n = RightNormal(b - a);
        if (preview.empty())
            preview.push_back({a + n * offset, j - 1});
        // The next segment of some length, if there is one.
        std::size_t k = j + 1;
        while (k < count && line[k].GetPoint() == b)
            ++k;
        if (k >= count) {
            preview.push_back({b + n * offset, j});
            continue;
        }
        const CPoint2D c = line[k].GetPoint();
        const CPoint2D m = RightNormal(c - b);
        const double turn = Vector2(b - a).AngleTo(Vector2(c - b)) * 180.0 / kProgramPi;
        CPoint2D corner;
        double t1 = 0.0;
        double t2 = 0.0;
        IntersectSegments(a + n * offset, b + n * offset, b + m * offset, c + m * offset, corner, t1, t2);
        if (turn < kStraightDegrees || t1 == std::numeric_limits<double>::max())
            corner = (b + n * offset + b + m * offset) * 0.5;
        preview.push_back({corner, j});
    }
    return preview;
}

/// Draws lines of the handles pass in design units: scaled by the zoom on a surface, or through the renderer.
class HandlesPen {
public:
    HandlesPen(COutlineDrawParams& params, ColorRef colour) : m_params(params), m_colour(colour) { }

    void Line(const CPoint2D& a, const CPoint2D& b) const
    {
        if (CRenderer3d* renderer = m_params.GetViewFlags()) {
            renderer->DrawLine(m_params, a, b, static_cast<std::int32_t>(m_colour), CRenderer3d::StippleNone, false);
            return;
        }
        const double scale = m_params.m_nZoom / 100.0;
        const SurfacePoint line[] = {Whole(a * scale), Whole(b * scale)};
        m_params.m_pSurface->Polyline(line);
    }
    void Polyline(const std::vector<CPoint2D>& points) const
    {
        for (std::size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1], points[i]);
    }

private:
    COutlineDrawParams& m_params;
    ColorRef m_colour;
};

bool IsXorPass(const COutlineDrawParams& params)
{
    if (const CRenderer3d* renderer = params.GetViewFlags())
        return renderer->IsXorDrawing() != 0;
    return params.m_pSurface && params.m_pSurface->CurrentRasterMode() == RasterMode::NotXor;
}

/// Edit modes of the document that show the line's outline and its point markers: none, point editing and
/// direction editing; stitch editing and decorative editing show markers only.
constexpr int kNoEditMode = 0;
constexpr int kPointEditMode = 1;
constexpr int kStitchEditMode = 3;
constexpr int kDecorativeEditMode = 4;
constexpr int kDirectionEditMode = 7;

int EditModeOf(const COutlineDrawParams& params)
{
    return params.m_pDocument ? params.m_pDocument->GetEditingMode() : kNoEditMode;
}

bool IsPicked(const COutlineDrawParams& params, const DigitizePoint* point)
{
    return params.m_pSelection
        && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), point) != params.m_pSelection->end();
}

/// The line's offset preview at both sides, or its placed rails under the drawing transformation, while a drag
/// draws its feedback; then the line itself unless a rail lies on it.
void DrawOutlineFeedback(CSingleline& line, COutlineDrawParams& params, const void* caller,
    const CGeneralTransformation* transformation, const HandlesPen& pen)
{
    const bool railsShort = line.m_outlinePts1.size() < 2 && line.m_outlinePts2.size() < 2;
    const bool eitherRailShort = line.m_outlinePts1.size() < 2 || line.m_outlinePts2.size() < 2;
    if (line.m_nPosition != SinglelinePosition::kCentre && (!transformation || eitherRailShort))
        line.DrawWireframe(line.MainPoints(), line.m_outlinePts0, params, caller, nullptr);
    if (transformation) {
        for (const DigitizePtArray* rail : {&line.m_outlinePts1, &line.m_outlinePts2}) {
            std::vector<CPoint2D> placed;
            for (const DigitizePt& p : *rail) {
                CPoint2D q = p.GetPoint();
                transformation->TransformPoint(q);
                placed.push_back(q);
            }
            pen.Polyline(placed);
        }
    } else if (!line.m_outlinePts0.empty()) {
        const bool xorPass = IsXorPass(params);
        const DigitizePtArray& wire = line.m_outlinePts0;
        for (const double offset : {line.RightShare(), -line.LeftShare()}) {
            if (offset == 0.0)
                continue;
            const std::vector<PreviewCorner> preview = OffsetPreview(wire, offset);
            for (std::size_t i = 1; i < preview.size(); ++i) {
                const bool marked = wire[preview[i - 1].source].GetKind() >= PointKind::SelectedOffset
                    || wire[preview[i].source].GetKind() >= PointKind::SelectedOffset;
                if (!xorPass || marked)
                    pen.Line(preview[i - 1].position, preview[i].position);
            }
        }
    }
    const bool customSplit
        = line.m_nPosition == SinglelinePosition::kCustom && line.m_nCustomPercent != kWholeWidthPercent;
    if (railsShort || line.m_nPosition == SinglelinePosition::kCentre || customSplit)
        line.DrawWireframe(line.MainPoints(), line.m_outlinePts0, params, caller, nullptr);
}

/// Both finished rails, joined at their ends.
void DrawJoinedRails(CSingleline& line, COutlineDrawParams& params, const HandlesPen& pen)
{
    const DigitizePointList none;
    line.DrawWireframe(none, line.m_outlinePts1, params, nullptr, nullptr);
    line.DrawWireframe(none, line.m_outlinePts2, params, nullptr, nullptr);
    pen.Line(line.m_outlinePts2.back().GetPoint(), line.m_outlinePts1.back().GetPoint());
    pen.Line(line.m_outlinePts1.front().GetPoint(), line.m_outlinePts2.front().GetPoint());
}

/// The markers that the document's edit mode shows: the width points with the width line and, in point editing,
/// the entry and exit; each stitch in stitch editing; the direction lines in direction editing.
void DrawModeMarkers(CSingleline& line, COutlineDrawParams& params, int mode, const void* caller,
    const CGeneralTransformation* transformation, const HandlesPen& pen)
{
    if (mode == kStitchEditMode) {
        DrawStitchMarkers(line, params, transformation);
        return;
    }
    if (mode == kDirectionEditMode) {
        line.DrawDirectionPoints(params, nullptr, false, transformation);
        return;
    }
    if (mode != kNoEditMode && mode != kPointEditMode)
        return;
    const auto shown = [&line, transformation](const DigitizePoint& point) {
        CPoint2D p = line.Placed(point);
        if (transformation)
            transformation->TransformPoint(p);
        return p;
    };
    // The 3-D view draws the points that follow the cursor itself, outside its inverting pass.
    const bool skipFollowers = params.GetViewFlags() && !IsXorPass(params);
    const auto followsCursor = [&line](const DigitizePoint* point) {
        return std::find(line.m_digitizeList.begin(), line.m_digitizeList.end(), point) != line.m_digitizeList.end();
    };
    // The width points are shown where the placement puts them, on the placed rails.
    for (DigitizePoint* point : {line.m_pWidthPoint1.get(), line.m_pWidthPoint2.get()})
        if (point && !(skipFollowers && followsCursor(point))) {
            DigitizePoint marker = *point;
            marker.SetPoint(shown(*point));
            line.DrawPointMarker(params, marker, IsPicked(params, point) ? 1 : 0, const_cast<void*>(caller), nullptr);
        }
    if (line.m_pWidthPoint1 && line.m_pWidthPoint2)
        pen.Line(shown(*line.m_pWidthPoint1), shown(*line.m_pWidthPoint2));
    const CGeneralTransformation* endsPlacement = transformation ? transformation : line.GetTransformation();
    if (mode == kPointEditMode)
        for (DigitizePoint* point : {&line.m_EntryPoint, &line.m_ExitPoint})
            if (CColumn::IsSet(*point))
                line.DrawPointMarker(
                    params, *point, IsPicked(params, point) ? 1 : 0, const_cast<void*>(caller), endsPlacement);
}

} // namespace

void CSingleline::DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    DrawPlacedWireframe(list, wireframe, params, caller, transformation, true);
}

void CSingleline::DrawEditHandles(
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    Surface* surface = params.m_pSurface;
    if (!surface && !params.GetViewFlags())
        return;
    const bool drawnSelected = params.m_nSelected == 1;
    if (drawnSelected)
        m_bDrawRails = m_nDigitizeMode == SinglelineStage::kComplete ? 1 : 0;
    const ColorRef colour = drawnSelected ? kSelectedPen : kBlackPen;
    const Pen previous = surface ? surface->CurrentPen() : Pen{};
    if (surface)
        surface->SetPen(Pen{colour, 1, PenStyle::Solid});
    const HandlesPen pen(params, colour);
    const int mode = EditModeOf(params);
    const bool asked = params.m_nSelected != 0 || params.m_bOutlines;
    const bool outlineMode = mode == kNoEditMode || mode == kPointEditMode || mode == kDirectionEditMode;
    if ((outlineMode || caller) && (m_bShowWireframeLines || asked || transformation)) {
        if (caller)
            DrawOutlineFeedback(*this, params, caller, transformation, pen);
        else if (m_bDrawRails && !m_outlinePts1.empty() && !m_outlinePts2.empty())
            DrawJoinedRails(*this, params, pen);
    }
    if (m_bShowWireframePoints || asked)
        DrawModeMarkers(*this, params, mode, caller, transformation, pen);
    if (surface)
        surface->SetPen(previous);
    PrepareSequinEditing(params);
    // The frame of the decorative handles and the direction lines show their own handles over the line's.
    if (m_pRootFillOutline)
        m_pRootFillOutline->DrawEditHandles(params, caller, transformation);
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->DrawEditHandles(params, caller, transformation);
}

} // namespace corvantia
