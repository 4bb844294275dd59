#pragma once

#include "geometry/points/Point2D.h"

#include <functional>
#include <string>

namespace corvantia {

class COutlines;
class CGeneralTransformation;
class DigitizePointList;

/// Codes of the path elements that the element form of an outline path hands to its receiver.
namespace PathElement {
inline constexpr int kLineWidth = 0;
inline constexpr int kColor = 1;
inline constexpr int kClose = 2;
inline constexpr int kMoveTo = 3;
inline constexpr int kLineTo = 4;
/// A cubic ending on a smooth curve point: first control, second control, end.
inline constexpr int kSmoothCurveTo = 5;
/// A circular arc: start, middle, end, centre, (radius, clockwise), (start angle, end angle) in degrees.
inline constexpr int kArc = 6;
inline constexpr int kStroke = 7;
inline constexpr int kFillEvenOdd = 8;
inline constexpr int kFillNonZero = 9;
/// Any other cubic, as for a smooth one.
inline constexpr int kCurveTo = 10;
inline constexpr int kStrokeColor = 11;
/// The middle of the straight segment into the point where an exporter splits the path.
inline constexpr int kSplitPoint = 16;
/// The thread colour (a `CColorInfo`) of the stitch object whose outline follows; sent by the object itself.
inline constexpr int kColorGroup = 17;
} // namespace PathElement

/// Receives path elements: the code and its values (doubles, or the colour as an int for the colour codes).
using PathElementReceiver = std::function<void(int code, const void* values)>;

/// How an outline is painted. Colours are 0x00BBGGRR values, -1 for none.
struct OutlinePathStyle {
    int penColor = -1;
    int fillColor = -1;
    double penWidth = 1.0;
    bool filled = false;
    bool evenOdd = false;
};

/// Where an outline path goes, and what shapes it on the way.
struct OutlinePathTarget {
    /// PostScript path text is appended here when given.
    std::string* text = nullptr;
    /// Path elements go here when given.
    PathElementReceiver elements;
    /// Applied to every point first.
    const CGeneralTransformation* transformation = nullptr;
    /// Supplies each point's Bezier handles.
    COutlines* object = nullptr;
    /// Index of the point at which an exporter splits the path, -1 for none.
    int splitIndex = -1;
};

/// Set while no artwork export is writing; a filled outline written as elements then has its outer outline run
/// counter-clockwise and its holes clockwise. An export that keeps the outlines as digitised clears it meanwhile.
bool IllustratorExportIdle();
void SetIllustratorExportIdle(bool idle);

/// Writes one digitised outline (straight points, Bezier points and handles, smooth-curve runs, several
/// contours) as PostScript path text and/or path elements. Answers false, writing nothing, when the colour it
/// would paint with is none.
bool WriteOutlinePath(const DigitizePointList& points, const OutlinePathStyle& style, const OutlinePathTarget& target);

} // namespace corvantia
