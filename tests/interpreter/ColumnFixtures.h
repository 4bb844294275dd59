#pragma once

#include "OutlineFixtures.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/OutlinePoints.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvantia::interpreter::testing {

/// Points along a polyline, one every `step` along each leg, the last corner left out (the ring closes).
inline std::vector<std::pair<double, double>> SteppedRing(
    const std::vector<std::pair<double, double>>& corners, double step)
{
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [x0, y0] = corners[i];
        const auto [x1, y1] = corners[(i + 1) % corners.size()];
        const double length = std::hypot(x1 - x0, y1 - y0);
        const int count = std::max(1, static_cast<int>(std::round(length / step)));
        for (int k = 0; k < count; ++k)
            points.emplace_back(x0 + (x1 - x0) * k / count, y0 + (y1 - y0) * k / count);
    }
    return points;
}

/// A column piece cut from one triangulated outline: the whole ring is the piece.
struct ColumnOfRing {
    explicit ColumnOfRing(const std::vector<std::pair<double, double>>& ring)
    {
        AddOutline(set, 0, ring);
        set.ComputeOrientation(COutlinePoints::kAll);
        set.Triangulate(0, 0);
        set.ForEachPoint(0, [&](CDPoint* p) { column.AddPoint(p); });
    }

    /// Finds the rails and places the direction lines as the processor does.
    ColumnOfRing& Interpreted()
    {
        column.FindSides(0, 1.0, nullptr, 0, -1, -1);
        column.Interpret(1);
        return *this;
    }

    COutlinePoints set;
    CColumnInterpreter column;
};

/// A bar of the given length and width, its long sides along x.
inline std::vector<std::pair<double, double>> Bar(double length, double width, double step = 5.0)
{
    return SteppedRing({{0, 0}, {length, 0}, {length, width}, {0, width}}, step);
}

/// A bar bent at a right angle: a leg along x, then one up along y.
inline std::vector<std::pair<double, double>> BentBar(double leg, double width, double step = 5.0)
{
    return SteppedRing({{0, 0}, {leg, 0}, {leg, leg}, {leg - width, leg}, {leg - width, width}, {0, width}}, step);
}

/// Draws a piece's ring in grey, its rail samples in green (rail A) and orange (rail B) and its direction lines in
/// blue, y up, into a PNG in the folder that CORVANTIA_RENDER_DIR names; nothing without it.
inline void RenderColumn(const CColumnInterpreter& c, const std::string& name, int width = 700)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder || !*folder || c.m_aPoints.empty())
        return;
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    for (const CDPoint* p : c.m_aPoints) {
        left = std::min(left, p->x);
        right = std::max(right, p->x);
        bottom = std::min(bottom, p->y);
        top = std::max(top, p->y);
    }
    const double margin = 20.0;
    const double scale = (width - 2 * margin) / std::max(1.0, std::max(right - left, top - bottom));
    const int height = static_cast<int>((top - bottom) * scale + 2 * margin);
    PictureSurface surface(width, std::max(height, 1));
    const auto map = [&](const CDPoint& p) {
        return SurfacePoint{static_cast<int>((p.x - left) * scale + margin),
            static_cast<int>(height - ((p.y - bottom) * scale + margin))};
    };
    surface.SetPen({MakeColorRef(170, 170, 170), 2, PenStyle::Solid});
    for (std::size_t i = 0; i < c.m_aPoints.size(); ++i) {
        surface.MoveTo(map(*c.m_aPoints[i]));
        surface.LineTo(map(*c.m_aPoints[(i + 1) % c.m_aPoints.size()]));
    }
    surface.SetPen({MakeColorRef(0, 0, 230), 0, PenStyle::Solid});
    for (std::size_t k = 0; k + 1 < c.m_aDirectionLines.size(); k += 2) {
        surface.MoveTo(map(c.m_aDirectionLines[k]));
        surface.LineTo(map(c.m_aDirectionLines[k + 1]));
    }
    surface.SetPen({MakeColorRef(230, 0, 0), 2, PenStyle::Solid});
    for (std::size_t i = 0; i < c.m_aPosA.size(); ++i) {
        int search = 0;
        const CDPoint a = CColumnInterpreter::PointAtArc(
            c.m_aPosA[i], search, c.m_aRailA, 0, static_cast<int>(c.m_aRailA.size()) - 1, -1.0);
        search = 0;
        const CDPoint b = CColumnInterpreter::PointAtArc(
            c.m_aPosB[i], search, c.m_aRailB, 0, static_cast<int>(c.m_aRailB.size()) - 1, -1.0);
        surface.MoveTo(map(a));
        surface.LineTo(map(b));
    }
    const auto dots = [&](const std::vector<CDPoint>& rail, ColorRef colour) {
        for (std::size_t k = 0; k < rail.size(); k += 4) {
            const SurfacePoint at = map(rail[k]);
            surface.SetPen({colour, 0, PenStyle::Solid});
            surface.SetBrush({colour, BrushStyle::Solid});
            surface.Ellipse({at.x - 2, at.y - 2, at.x + 3, at.y + 3});
        }
    };
    dots(c.m_aRailA, MakeColorRef(0, 160, 0));
    dots(c.m_aRailB, MakeColorRef(230, 140, 0));
    WritePng(surface.GetPicture(), std::filesystem::path(folder) / (name + ".png"));
}

} // namespace corvantia::interpreter::testing
