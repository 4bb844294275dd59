#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Singleline.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Selected objects are outlined in blue.
constexpr ColorRef kSelectedPen = MakeColorRef(0, 0, 255);
/// Segments turning by less than this (degrees) meet at the midpoint of their offset ends.
constexpr double kStraightDegrees = 0.01;
constexpr double kProgramPi = 3.141592654;

SurfacePoint Whole(const CPoint2D& p)
{
    return {static_cast<int>(std::floor(p.x + 0.5)), static_cast<int>(std::floor(p.y + 0.5))};
}

void DrawPolyline(Surface& surface, const DigitizePtArray& points)
{
    std::vector<SurfacePoint> line;
    line.reserve(points.size());
    for (const DigitizePt& p : points)
        line.push_back(Whole(p.GetPoint()));
    if (line.size() > 1)
        surface.Polyline(line);
}

void DrawLine(Surface& surface, const CPoint2D& a, const CPoint2D& b)
{
    const SurfacePoint line[] = {Whole(a), Whole(b)};
    surface.Polyline(line);
}

CPoint2D RightNormal(const CPoint2D& d)
{
    const double length = VectorLength(d);
    return CPoint2D(d.y, -d.x) * (1.0 / length);
}

/// The line offset by the distance along the right normals of its segments, mitred at its corners.
std::vector<CPoint2D> OffsetPreview(const DigitizePtArray& line, double offset)
{
    std::vector<CPoint2D> preview;
    const std::size_t count = line.size();
    for (std::size_t j = 1; j < count; ++j) {
        const CPoint2D a = line[j - 1].GetPoint();
        const CPoint2D b = line[j].GetPoint();
        if (a == b)
            continue;
        const CPoint2D n = RightNormal(b - a);
        if (preview.empty())
            preview.push_back(a + n * offset);
        // The next segment of some length, if there is one.
        std::size_t k = j + 1;
        while (k < count && line[k].GetPoint() == b)
            ++k;
        if (k >= count) {
            preview.push_back(b + n * offset);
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
        preview.push_back(corner);
    }
    return preview;
}

} // namespace

void CSingleline::DrawEditHandles(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    m_bDrawRails = m_nDigitizeMode == SinglelineStage::kComplete ? 1 : 0;
    const Pen previous = surface->CurrentPen();
    surface->SetPen(Pen{kSelectedPen, 1, PenStyle::Solid});
    if (m_bDrawRails && !m_outlinePts1.empty() && !m_outlinePts2.empty()) {
        DrawPolyline(*surface, m_outlinePts1);
        DrawPolyline(*surface, m_outlinePts2);
        DrawLine(*surface, m_outlinePts2.back().GetPoint(), m_outlinePts1.back().GetPoint());
        DrawLine(*surface, m_outlinePts1.front().GetPoint(), m_outlinePts2.front().GetPoint());
    } else {
        for (const double offset : {RightShare(), -LeftShare()}) {
            if (offset == 0.0)
                continue;
            const std::vector<CPoint2D> preview = OffsetPreview(m_outlinePts0, offset);
            std::vector<SurfacePoint> line;
            for (const CPoint2D& p : preview)
                line.push_back(Whole(p));
            if (line.size() > 1)
                surface->Polyline(line);
        }
    }
    const auto selected = [&params](const DigitizePoint* point) {
        return params.m_pSelection
            && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), point) != params.m_pSelection->end();
    };
    for (DigitizePoint* point : {m_pWidthPoint1.get(), m_pWidthPoint2.get()})
        if (point)
            DrawPointMarker(params, *point, selected(point) ? 1 : 0, nullptr, nullptr);
    surface->SetPen(Pen{kSelectedPen, 1, PenStyle::Solid});
    // The width line is shown across the rails, where the placement puts the width points.
    if (m_pWidthPoint1 && m_pWidthPoint2)
        DrawLine(*surface, Placed(*m_pWidthPoint1), Placed(*m_pWidthPoint2));
    for (DigitizePoint* point : {&m_EntryPoint, &m_ExitPoint})
        if (IsSet(*point))
            DrawPointMarker(params, *point, 0, nullptr, nullptr);
    surface->SetPen(previous);
    // The frame of the decorative handles and the direction lines show their own handles over the line's.
    if (m_pRootFillOutline)
        m_pRootFillOutline->DrawEditHandles(params);
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->DrawEditHandles(params);
}

} // namespace corvantia
