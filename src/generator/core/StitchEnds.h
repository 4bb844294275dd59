#pragma once

#include "geometry/points/Point2D.h"

#include <cstdint>

namespace corvantia {

/// Lengthens, scales and limits one stitch between p and q in place: extension on the two axes, then scaling
/// about the centre, then the minimum and the maximum length (0 for none).
std::uint16_t AdjustStitchEnds(CPoint2D& p, CPoint2D& q, double scaleX, double scaleY, double extendX, double extendY,
    double minLength, double maxLength);

} // namespace corvantia
