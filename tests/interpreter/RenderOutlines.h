/*
 * Draws outline sets, and control-point lists laid over them, into PNG pictures for looking at
 * test results by eye. Both functions return at once unless the environment names a folder, so
 * they do no drawing in an ordinary run. Otherwise they measure the points, fit them to the given
 * width with a margin, draw the faint lines first and the coloured ones over them, and write the
 * file.
 */
#pragma once

#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvantia::interpreter::testing {

/// Draws the links of a set in grey and its outlines in colour, y up, into a PNG of the given width in the folder
/// that CORVANTIA_RENDER_DIR names; nothing without it.
inline void RenderOutlines(const COutlinePoints& set, const std::string& name, int width = 600)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder || !*folder)
        return;
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    set.ForEachPoint([&](const CDPoint* p) {
        left = std::min(left, p->x);
        right = std::max(right, p->x);
        bottom = std::min(bottom, p->y);
        top = std::max(top, p->y);
    });
    const double margin = 20.0;
    // The larger extent fills the width between the margins, so wide and tall shapes both fit. A
    // shape 200 wide and 100 high at width 600 gets scale 560 / 200 = 2.8 and a height of 320. The
    // lower bound of 1.0 avoids a division by zero for a single point.
    const double scale = (width - 2 * margin) / std::max(1.0, std::max(right - left, top - bottom));
    const int height = static_cast<int>((top - bottom) * scale + 2 * margin);
    PictureSurface surface(width, std::max(height, 1));
    const auto map = [&](const CDPoint* p) {
        // Picture rows count downwards, so y is subtracted from the height: the lowest point lands
        // 20 pixels above the bottom edge.
        return SurfacePoint{static_cast<int>((p->x - left) * scale + margin),
            static_cast<int>(height - ((p->y - bottom) * scale + margin))};
    };
    surface.SetPen({MakeColorRef(190, 190, 190), 0, PenStyle::Solid});
    set.ForEachPoint([&](const CDPoint* p) {
        for (const CDPoint* q : p->m_Links) {
            surface.MoveTo(map(p));
            surface.LineTo(map(q));
        }
    });
    const ColorRef colours[] = {MakeColorRef(200, 0, 0), MakeColorRef(0, 120, 0), MakeColorRef(0, 0, 220),
        MakeColorRef(200, 120, 0), MakeColorRef(150, 0, 150)};
    for (int i = 0; i < set.GetOutlineCount(); ++i) {
        surface.SetPen({colours[i % 5], 2, PenStyle::Solid});
        set.ForEachPoint(i, [&](const CDPoint* p) {
            surface.MoveTo(map(p));
            // The points form a ring, so the last one's successor is the first and the outline
            // closes by itself.
            surface.LineTo(map(p->m_pNext));
        });
    }
    WritePng(surface.GetPicture(), std::filesystem::path(folder) / (name + ".png"));
}

/// Draws a set's outlines in grey and a control-point list over them (design units, turned back into points): each
/// run of points as a line in colour, a new colour at every node that starts a piece.
inline void RenderControlPoints(
    const COutlinePoints& set, const OIOutputStruct* list, const std::string& name, int width = 600)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder || !*folder)
        return;
    // Turns the list's design units into the points that the outlines use: 100 units become about
    // 28.35.
    constexpr double kToPoints = 0.28346456692913385;
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    // Only the outlines are measured, so a curve handle beyond them can fall outside the picture.
    set.ForEachPoint([&](const CDPoint* p) {
        left = std::min(left, p->x);
        right = std::max(right, p->x);
        bottom = std::min(bottom, p->y);
        top = std::max(top, p->y);
    });
    const double margin = 20.0;
    const double scale = (width - 2 * margin) / std::max(1.0, std::max(right - left, top - bottom));
    const int height = static_cast<int>((top - bottom) * scale + 2 * margin);
    PictureSurface surface(width, std::max(height, 1));
    const auto map = [&](double x, double y) {
        return SurfacePoint{
            static_cast<int>((x - left) * scale + margin), static_cast<int>(height - ((y - bottom) * scale + margin))};
    };
    surface.SetPen({MakeColorRef(170, 170, 170), 1, PenStyle::Solid});
    set.ForEachPoint([&](const CDPoint* p) {
        surface.MoveTo(map(p->x, p->y));
        surface.LineTo(map(p->m_pNext->x, p->m_pNext->y));
    });
    const ColorRef colours[] = {MakeColorRef(200, 0, 0), MakeColorRef(0, 120, 0), MakeColorRef(0, 0, 220),
        MakeColorRef(200, 120, 0), MakeColorRef(150, 0, 150)};
    int piece = 0;
    bool open = false;
    for (const OIOutputStruct* n = list; n; n = n->next) {
        // Curve handles are joined like ordinary points, so a curve shows as the polygon of its
        // control points. Of the remaining nodes, those from kRunStart upwards begin a new piece,
        // and the others are skipped without breaking the line.
        if (n->kind != OIKind::kPoint && n->kind != OIKind::kSmoothPoint && n->kind != OIKind::kCurveHandle) {
            if (n->kind >= OIKind::kRunStart) {
                ++piece;
                open = false;
            }
            continue;
        }
        surface.SetPen({colours[piece % 5], 1, PenStyle::Solid});
        const SurfacePoint at = map(n->x * kToPoints, n->y * kToPoints);
        // The first point of a piece only places the pen; without this test a line would join it
        // to the piece before.
        if (open)
            surface.LineTo(at);
        surface.MoveTo(at);
        open = true;
    }
    WritePng(surface.GetPicture(), std::filesystem::path(folder) / (name + ".png"));
}

} // namespace corvantia::interpreter::testing
