/*
 * Draws a column's direction lines, either through the 3D renderer or on a flat surface with end
 * markers. Handles are read in pairs, one pair for each line, and are created first if the column
 * has none. A highlight pass draws the same lines dotted and without markers.
 */
#include "geometry/transform/GeneralTransformation.h"
#include "objects/columns/Column.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// The lowest byte is red and the third is blue, so 0xFF0000 is blue and 0xFFFF is yellow.
constexpr ColorRef kDirectionBlue = 0xFF0000;
/// The renderer's colours of a direction line: red for a line whose first end is of the turning kind, yellow
/// or black for a highlighted line over a dark or a light object colour.
constexpr std::int32_t kRendererRed = 255;
constexpr std::int32_t kRendererYellow = 0xFFFF;
constexpr std::int32_t kRendererBlack = 0;
constexpr short kTurningKind = 9;
/// An object colour whose strongest component stays below this is dark.
constexpr int kDarkComponent = 100;

// Zoom is a percentage, and halves round up: 12.5 at zoom 150 gives 18.75 and becomes 19, while
// -2.5 at zoom 100 becomes -2.
SurfacePoint Scaled(const CPoint2D& p, int zoom)
{
    return {
        static_cast<int>(std::floor(p.x * zoom / 100.0 + 0.5)), static_cast<int>(std::floor(p.y * zoom / 100.0 + 0.5))};
}

bool IsDark(ColorRef colour)
{
    // The strongest of the three bytes decides: 0x630000 has 99 and is dark, 0x640000 has 100 and
    // is not.
    const int strongest = std::max({colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF});
    return strongest < kDarkComponent;
}

} // namespace

void CColumn::DrawDirectionPoints(
    COutlineDrawParams& params, const COutlines* object, bool highlight, const CGeneralTransformation* transformation)
{
    // Leaving here keeps a highlight pass from creating direction points.
    if (highlight && (object || !m_bHasDirectionPoints))
        return;
    if (!m_bHasDirectionPoints) {
        InitDirectionPoints();
        ApplyDirectionPoints();
    }
    CRenderer3d* renderer = params.GetViewFlags();
    Surface* surface = params.m_pSurface;
    if (!renderer && !surface)
        return;
    // Works on a copy, so the handles keep their untransformed positions.
    const auto placed = [transformation](const DigitizePoint& point) {
        CPoint2D p = point.GetPoint();
        if (transformation)
            transformation->TransformPoint(p);
        return p;
    };
    const Pen previous = surface ? surface->CurrentPen() : Pen{};
    // The bound skips a last handle that has no partner.
    for (std::size_t i = 0; i + 1 < m_directionHandles.size(); i += 2) {
        DigitizePoint& first = *m_directionHandles[i];
        DigitizePoint& second = *m_directionHandles[i + 1];
        if (renderer) {
            const bool turning = first.GetType() == kTurningKind;
            std::int32_t colour = turning ? kRendererRed : static_cast<std::int32_t>(kDirectionBlue);
            // A turning line stays red even when highlighted.
            if (highlight && !turning)
                colour = IsDark(params.GetColor()) ? kRendererYellow : kRendererBlack;
            renderer->DrawLine(params, placed(first), placed(second), colour,
                highlight ? CRenderer3d::StippleDot : CRenderer3d::StippleNone, false);
            // The renderer takes precedence when both targets are given.
            continue;
        }
        if (!highlight)
            for (DigitizePoint* end : {&first, &second}) {
                const bool selected = params.m_pSelection
                    && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), end)
                        != params.m_pSelection->end();
                // The marker gets the raw point together with the transformation, unlike the line,
                // whose ends are transformed here before scaling.
                DrawPointMarker(params, *end, selected ? 1 : 0, nullptr, transformation);
            }
        surface->SetPen(Pen{kDirectionBlue, 1, highlight ? PenStyle::Dot : PenStyle::Solid});
        const SurfacePoint line[] = {Scaled(placed(first), params.m_nZoom), Scaled(placed(second), params.m_nZoom)};
        surface->Polyline(line);
    }
    // Gives the caller back the pen that was current before the loop.
    if (surface)
        surface->SetPen(previous);
}

} // namespace corvantia
