#include "objects/core/drawing/XorCross.h"

namespace corvantia {

namespace {
constexpr int kPixelMarkSize = 4;
/// The arms reach this far towards the bottom right, and one further towards the top left.
constexpr int kArm = 5;
} // namespace

void DrawXorCross(Surface& surface, SurfacePoint point, int size)
{
    const RasterMode previous = surface.SetRasterMode(RasterMode::NotXor);
    if (size == kPixelMarkSize) {
        surface.SetPixel(point, kBlack);
    } else {
        surface.MoveTo({point.x, point.y + kArm});
        surface.LineTo({point.x, point.y - kArm - 1});
        surface.MoveTo({point.x + kArm, point.y});
        surface.LineTo({point.x - kArm - 1, point.y});
    }
    surface.MoveTo(point);
    surface.SetRasterMode(previous);
}

} // namespace corvantia
