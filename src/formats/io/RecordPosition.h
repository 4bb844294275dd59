#pragma once

#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>

namespace corvantia {

/// Coordinates well inside the int range, where floor(v + 0.5) needs no clamping.
inline constexpr double kPlainRoundingRange = 1 << 30;

/// floor(v + 0.5) as `RoundToInt` gives it, with one range test on the common path; NaN and huge values take
/// the clamped form.
inline int RoundCoordinate(double v)
{
    const double w = v + 0.5;
    if (!(std::fabs(w) < kPlainRoundingRange))
        return RoundToInt(v);
    const int cut = static_cast<int>(w);
    return static_cast<double>(cut) > w ? cut - 1 : cut;
}

/// The point's position rounded as `CExpandedPoint::GetPoint` does it; inline here because the stitch file
/// writers convert every record through it.
inline IntPoint RecordPosition(const CExpandedPoint& point)
{
    const CPoint2D& p = point.GetPoint2D();
    return {RoundCoordinate(p.x), RoundCoordinate(p.y)};
}

} // namespace corvantia
