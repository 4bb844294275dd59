#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// The kinds of digitised points that the geometry reads and writes. Digitised point records keep the kind
/// as a 16-bit value; the curve code works on plain positions tagged with it.
namespace PointKind {
inline constexpr int Corner = 2;
inline constexpr int Curve = 3;
/// A point produced on a circular arc when an outline is turned into a polyline.
inline constexpr int ArcSample = 5;
/// A point produced on a curve, and the smooth point of a dense rail.
inline constexpr int CurveSample = 6;
/// The first point of a further outline in the same list.
inline constexpr int OutlineStart = 30;
inline constexpr int EntryPoint = 31;
inline constexpr int ExitPoint = 32;
inline constexpr int DirectionStart = 33;
inline constexpr int DirectionEnd = 34;
inline constexpr int RadialCentre = 43;
inline constexpr int RadialRadius = 44;
inline constexpr int BezierHandle = 46;
inline constexpr int SmoothBezier = 52;
inline constexpr int CuspBezier = 53;
inline constexpr int HandlePoint = 55;
/// The middle point of a circular arc through its two neighbours.
inline constexpr int ArcPoint = 62;
/// Added to the kind of a wireframe point that belongs to a selected part of its outline.
inline constexpr int SelectedOffset = 2000;
} // namespace PointKind

/// The corner group: kinds that are anchors of an outline, that end every curve run and that mark key
/// vertices of a measured path. Answers the kind itself when it belongs to the group, else 0; only the low
/// 16 bits of the kind count.
constexpr int IsPointKindGroupA(int kind)
{
    switch (kind & 0xFFFF) {
    case 2:
    case 9:
    case 10:
    case 11:
    case 30:
    case 33:
    case 34:
    case 43:
    case 44:
    case 48:
    case 52:
    case 53:
    case 57:
    case 60:
        return kind & 0xFFFF;
    default:
        return 0;
    }
}

/// The key group: kinds that a stitch path keeps as key points and that end a run of a single line's rail
/// or of a fill outline being split: corners, curve points, Bezier handles and anchors, outline starts of
/// either form and the older special nodes 9 and 10.
constexpr bool IsKeyPointKind(int kind)
{
    switch (kind) {
    case 2:
    case 3:
    case 9:
    case 10:
    case 30:
    case 46:
    case 48:
    case 52:
    case 53:
        return true;
    default:
        return false;
    }
}

/// A position with its point kind: what the curve code takes from and gives to digitised point lists.
struct TypedPoint {
    CPoint2D point;
    int type = 0;

    friend constexpr bool operator==(const TypedPoint&, const TypedPoint&) = default;
};

} // namespace corvantia
