#pragma once

// Helpers that the wizard's files share; not for use outside the wizard.

#include "geometry/points/Point2D.h"

#include <cstdint>

namespace corvantia {

class CImage;
class COutlines;
class Picture;

namespace wizard {

/// The mode of `CalcWireframeAt` that finishes an outline as digitising does.
inline constexpr int kWireframeFinished = 4;
/// The marker the wizard leaves in an object's automatic stitch type once it has given it its fill setup.
inline constexpr int kStyledMarker = 23;

/// Finishes the object's outline: its wireframe is made from its points.
void EndOutline(COutlines& object);
/// The pixel of a picture of the background picture's pixel size under a design point, counted from the top
/// left; outside the picture when the point lies beside it.
IntPoint PixelUnder(const CImage& image, const Picture& pixels, const CPoint2D& point);
/// The point to the nearest whole design units, as hit tests take it.
CPoint2D Rounded(const CPoint2D& point);

} // namespace wizard
} // namespace corvantia
