#pragma once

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
    const double scale = (width - 2 * margin) / std::max(1.0, std::max(right - left, top - bottom));
    const int height = static_cast<int>((top - bottom) * scale + 2 * margin);
    PictureSurface surface(width, std::max(height, 1));
    const auto map = [&](const CDPoint* p) {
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
            surface.LineTo(map(p->m_pNext));
        });
    }
    WritePng(surface.GetPicture(), std::filesystem::path(folder) / (name + ".png"));
}

} // namespace corvantia::interpreter::testing
