/*
 * Finishes outlines and converts design points for the wizard, without state of its own; a lookup
 * that misses the picture still returns a pixel, one that lies outside it.
 */
#include "document/wizard/VectorWizardParts.h"

#include "artwork/picture/Image.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/Picture.h"

#include <cmath>

namespace corvantia::wizard {

void EndOutline(COutlines& object)
{
    object.CalcWireframeAt(CPoint2D(), kWireframeFinished);
}

IntPoint PixelUnder(const CImage& image, const Picture& pixels, const CPoint2D& point)
{
    CRect2D rect;
    CAffineTransformation transformation;
    image.GetImageRect(rect, transformation, false);
    CPoint2D at = point;
    transformation.InverseTransform(at);
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    if (width == 0.0 || height == 0.0)
        return {-1, -1};
    const double x = (at.x - rect.left) / width * pixels.Width();
    const double y = (at.y - rect.top) / height * pixels.Height();
    // Keeps the casts below within the range of int; converting a larger value or a NaN would be
    // undefined.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e9 || std::abs(y) > 1e9)
        return {-1, -1};
    // Floor rather than a plain cast: -0.3 has to become -1, beside the picture, where a cast
    // would give pixel 0.
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

CPoint2D Rounded(const CPoint2D& point)
{
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    return {std::floor(point.x + 0.5), std::floor(point.y + 0.5)};
}

} // namespace corvantia::wizard
