#pragma once

// The kinds that the curve code reads are named with the geometry; this adds the kinds that only
// digitising, drawing and the design objects give meaning to.
#include "geometry/points/PointKinds.h"

namespace corvantia {

namespace PointKind {
/// A needle point of a stitch list shown in the editor.
inline constexpr int NeedlePoint = 1;
/// Special nodes of older objects; they load as plain corners.
inline constexpr int LegacyNode9 = 9;
inline constexpr int LegacyNode10 = 10;
inline constexpr int LegacyNode11 = 11;
inline constexpr int LegacyNode57 = 57;
inline constexpr int LegacyNode60 = 60;
inline constexpr int DiamondMarker = 41;
inline constexpr int DiamondMarkerB = 42;
inline constexpr int CrossMarker = 45;
/// Column point, row point and origin of a design's repeat grid.
inline constexpr int RepeatColumn = 47;
inline constexpr int RepeatRow = 49;
inline constexpr int RepeatOrigin = 59;
/// The first point of a further outline, second form.
inline constexpr int OutlineStartB = 48;
inline constexpr int SquareMarker = 50;
inline constexpr int TargetMarker = 51;
inline constexpr int SmallSquareMarker = 54;
inline constexpr int RedSquareMarker = 56;
inline constexpr int BarMarker = 58;
} // namespace PointKind

/// Handles of either form: an attached handle ('.') or the loose end that follows the mouse ('7').
constexpr bool IsHandleKind(int kind)
{
    return kind == PointKind::BezierHandle || kind == PointKind::HandlePoint;
}

/// Node kinds that older objects carry and that a reset turns into plain corners.
constexpr bool IsResettableNodeKind(int kind)
{
    switch (kind) {
    case 9:
    case 10:
    case 11:
    case 33:
    case 34:
    case 43:
    case 44:
    case 52:
    case 53:
    case 57:
    case 60:
        return true;
    default:
        return false;
    }
}

} // namespace corvantia
