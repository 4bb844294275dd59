/*
 * Builds small stitched objects at known coordinates for the sequencing tests and can draw a
 * finished sequence as a PNG. Each builder adds its outline points before it calls
 * CalcWireframeAt, because the wireframe is worked out from those points. The drawing part reads
 * an object list through Stitches() alone: a first pass finds the bounds, a second draws the lines
 * in list order.
 */
#pragma once

#include "objects/columns/Column.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <memory>
#include <vector>

namespace corvantia::testing {

/// A square fill with its lower left corner at (x, y).
inline std::unique_ptr<COutlineGroup> SquareFill(double x, double y, double side)
{
    // Registration happens in the builder, so a test can make a fill without any setup of its own.
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    group->CalcWireframeAt({}, 4);
    return group;
}

inline std::unique_ptr<CWalk> StraightWalk(const CPoint2D& from, const CPoint2D& to)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    walk->MainPoints().Append(from, PointKind::Corner);
    walk->MainPoints().Append(to, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

/// A straight column from (x0, y) to (x1, y), 40 wide above y.
inline std::unique_ptr<CColumn1> StraightColumn(double x0, double x1, double y)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    // Both rails get a point at the same three x values, so the points pair up across the column.
    // StraightColumn(0, 300, y) places them at 0, 150 and 300.
    for (double x : {x0, (x0 + x1) / 2, x1}) {
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, y + 40.0), PointKind::Corner);
    }
    column->SetDigitizingMode(1, 0.0, 0);
    column->CalcWireframeAt({}, 4);
    return column;
}

/// Draws the objects' stitches into CORVANTIA_RENDER_DIR/NAME.png when that variable is set: each object in a
/// colour of its own, from dark to light along the sewing order, and the jumps between objects in grey.
inline void RenderSequence(const std::string& name, const std::vector<std::unique_ptr<COutlines>>& objects)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    // The bounds start inverted, so the first stitch replaces both. With no stitches at all low.x
    // stays above high.x and no file is written.
    CPoint2D low(1e300, 1e300);
    CPoint2D high(-1e300, -1e300);
    for (const auto& object : objects)
        for (const CExpandedPoint& stitch : object->Stitches()) {
            const CPoint2D p = stitch.GetPoint2D();
            low = CPoint2D(std::min(low.x, p.x), std::min(low.y, p.y));
            high = CPoint2D(std::max(high.x, p.x), std::max(high.y, p.y));
        }
    if (low.x > high.x)
        return;
    // The longer side is scaled to 900 pixels, and the 60 added below leaves a margin of 30 on
    // each side. The inner 1.0 avoids a division by zero when all stitches share one point.
    const double scale = 900.0 / std::max(1.0, std::max(high.x - low.x, high.y - low.y));
    const int width = static_cast<int>((high.x - low.x) * scale) + 60;
    const int height = static_cast<int>((high.y - low.y) * scale) + 60;
    Picture picture(width, height, 0xffffffff);
    auto line = [&](const CPoint2D& a, const CPoint2D& b, std::uint32_t colour) {
        // Adding 1 keeps n above zero for a line of no length and makes each step shorter than a
        // pixel, so the line has no gaps.
        const int n = static_cast<int>(a.Distance(b) * scale) + 1;
        for (int k = 0; k <= n; ++k) {
            const CPoint2D p = a + (b - a) * (static_cast<double>(k) / n);
            const int px = static_cast<int>(30 + (p.x - low.x) * scale);
            // Picture rows count downwards while design y counts upwards, so y is flipped here.
            const int py = static_cast<int>(height - 30 - (p.y - low.y) * scale);
            if (picture.Contains(px, py))
                picture.SetPixel(px, py, colour);
        }
    };
    // Points at the last stitch drawn. Objects without stitches leave it alone, so a jump bridges
    // them.
    const CExpandedPoint* previous = nullptr;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const StitchArray& stitches = objects[k]->Stitches();
        if (stitches.empty())
            continue;
        if (previous)
            line(previous->GetPoint2D(), stitches.front().GetPoint2D(), 0xff909090);
        // Three objects get the shades 40, 130 and 220. The max covers a list of one, where size()
        // - 1 would be a zero divisor.
        const auto shade = static_cast<std::uint32_t>(40 + 180 * k / std::max<std::size_t>(1, objects.size() - 1));
        const std::uint32_t colour = 0xff000000 | (shade << 16) | (0x30 << 8) | (0xe0 - shade / 2);
        for (std::size_t i = 1; i < stitches.size(); ++i)
            line(stitches[i - 1].GetPoint2D(), stitches[i].GetPoint2D(), colour);
        previous = &stitches.back();
    }
    WritePng(picture, std::string(folder) + "/" + name + ".png");
}

} // namespace corvantia::testing
