#pragma once

#include "stitches/expanded/ExpandedPoint.h"

namespace corvantia {

/// Function codes of expanded stitches as the design objects read them (the low byte of the code).
namespace StitchFunction {
inline constexpr int Jump = 4;

inline int Of(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() & 0xFF;
}

/// Any odd function is a colour change.
inline bool IsColorChange(const CExpandedPoint& stitch)
{
    return (Of(stitch) & 1) != 0;
}

/// Machine events that stand at no place of their own: colour changes and markers.
inline bool HasCoordinates(const CExpandedPoint& stitch)
{
    return !IsColorChange(stitch) && Of(stitch) != ExpandedFunction::Marker;
}
} // namespace StitchFunction

} // namespace corvantia
