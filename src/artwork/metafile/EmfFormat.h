/*
 * Names the numbers that enhanced metafile records carry, together with the reference screen for
 * measuring them. EmfPlayer.cpp switches on these values and compares some of them as ranges, so
 * the numbers and their neighbours matter as much as the names.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvantia {

/// Record types of enhanced metafiles, by the numbers the format gives them.
namespace EmfRecordType {
inline constexpr std::uint32_t Header = 1;
// The numbers 2 to 6 share one layout: bounds, a point count and the points. The player tests them
// as a range, as it does 85 to 89.
inline constexpr std::uint32_t PolyBezier = 2;
inline constexpr std::uint32_t Polygon = 3;
inline constexpr std::uint32_t Polyline = 4;
inline constexpr std::uint32_t PolyBezierTo = 5;
inline constexpr std::uint32_t PolylineTo = 6;
// Several lines or polygons in one record, with a list of point counts ahead of the points.
inline constexpr std::uint32_t PolyPolyline = 7;
inline constexpr std::uint32_t PolyPolygon = 8;
// Window values are in logical units and viewport values in device units; together they give the
// page scale.
inline constexpr std::uint32_t SetWindowExtEx = 9;
inline constexpr std::uint32_t SetWindowOrgEx = 10;
inline constexpr std::uint32_t SetViewportExtEx = 11;
inline constexpr std::uint32_t SetViewportOrgEx = 12;
// Ends playback; records after it aren't read.
inline constexpr std::uint32_t Eof = 14;
inline constexpr std::uint32_t SetMapMode = 17;
inline constexpr std::uint32_t SetPolyFillMode = 19;
inline constexpr std::uint32_t MoveToEx = 27;
inline constexpr std::uint32_t ExcludeClipRect = 29;
inline constexpr std::uint32_t IntersectClipRect = 30;
inline constexpr std::uint32_t SaveDc = 33;
inline constexpr std::uint32_t RestoreDc = 34;
inline constexpr std::uint32_t SetWorldTransform = 35;
inline constexpr std::uint32_t ModifyWorldTransform = 36;
inline constexpr std::uint32_t SelectObject = 37;
inline constexpr std::uint32_t CreatePen = 38;
inline constexpr std::uint32_t CreateBrushIndirect = 39;
inline constexpr std::uint32_t DeleteObject = 40;
inline constexpr std::uint32_t Ellipse = 42;
inline constexpr std::uint32_t Rectangle = 43;
inline constexpr std::uint32_t Arc = 45;
inline constexpr std::uint32_t Chord = 46;
inline constexpr std::uint32_t Pie = 47;
inline constexpr std::uint32_t LineTo = 54;
inline constexpr std::uint32_t ArcTo = 55;
inline constexpr std::uint32_t SetArcDirection = 57;
inline constexpr std::uint32_t BeginPath = 59;
inline constexpr std::uint32_t EndPath = 60;
inline constexpr std::uint32_t CloseFigure = 61;
inline constexpr std::uint32_t FillPath = 62;
inline constexpr std::uint32_t StrokeAndFillPath = 63;
inline constexpr std::uint32_t StrokePath = 64;
inline constexpr std::uint32_t SelectClipPath = 67;
inline constexpr std::uint32_t AbortPath = 68;
inline constexpr std::uint32_t ExtSelectClipRgn = 75;
inline constexpr std::uint32_t BitBlt = 76;
inline constexpr std::uint32_t StretchBlt = 77;
inline constexpr std::uint32_t StretchDiBits = 81;
// From here to 91 the coordinates are 16-bit, four bytes a point instead of eight.
inline constexpr std::uint32_t PolyBezier16 = 85;
inline constexpr std::uint32_t Polygon16 = 86;
inline constexpr std::uint32_t Polyline16 = 87;
inline constexpr std::uint32_t PolyBezierTo16 = 88;
inline constexpr std::uint32_t PolylineTo16 = 89;
inline constexpr std::uint32_t PolyPolyline16 = 90;
inline constexpr std::uint32_t PolyPolygon16 = 91;
inline constexpr std::uint32_t CreateMonoBrush = 93;
inline constexpr std::uint32_t CreateDibPatternBrushPt = 94;
inline constexpr std::uint32_t ExtCreatePen = 95;
} // namespace EmfRecordType

/// Mapping modes of a metafile's device context.
namespace EmfMapMode {
// One logical unit is one device pixel, with y growing downwards.
inline constexpr std::uint32_t Text = 1;
// The modes 2 to 6 have a fixed physical unit, and y grows upwards in them.
inline constexpr std::uint32_t LoMetric = 2;
inline constexpr std::uint32_t HiMetric = 3;
inline constexpr std::uint32_t LoEnglish = 4;
inline constexpr std::uint32_t HiEnglish = 5;
inline constexpr std::uint32_t Twips = 6;
// Both axes get the same scale, the smaller of the two that the extents ask for.
inline constexpr std::uint32_t Isotropic = 7;
// Each axis takes its own scale from the extents.
inline constexpr std::uint32_t Anisotropic = 8;
} // namespace EmfMapMode

/// Styles of pens and brushes as the records carry them.
namespace EmfStyle {
inline constexpr std::uint32_t PenSolid = 0;
inline constexpr std::uint32_t PenNull = 5;
// The line style is in the low four bits; caps, joins and the pen type lie above them. A geometric
// pen with flat caps, 0x00010200, is therefore solid once masked.
inline constexpr std::uint32_t PenStyleMask = 0x0f;
inline constexpr std::uint32_t BrushSolid = 0;
inline constexpr std::uint32_t BrushHollow = 1;
inline constexpr std::uint32_t BrushHatched = 2;
inline constexpr std::uint32_t BrushPattern = 3;
inline constexpr std::uint32_t BrushDibPattern = 6;
/// The hatch that a brush read from nowhere is given.
inline constexpr std::uint32_t DefaultHatch = 3;
} // namespace EmfStyle

/// Stock objects are selected by this bit and their number.
inline constexpr std::uint32_t kEmfStockObject = 0x80000000u;
namespace EmfStock {
// Brushes are numbered 0 to 5 and pens 6 to 8, and the player tells them apart by these ranges.
// The handle 0x80000007, for example, selects the black pen.
inline constexpr std::uint32_t WhiteBrush = 0;
inline constexpr std::uint32_t LightGreyBrush = 1;
inline constexpr std::uint32_t GreyBrush = 2;
inline constexpr std::uint32_t DarkGreyBrush = 3;
inline constexpr std::uint32_t BlackBrush = 4;
inline constexpr std::uint32_t NullBrush = 5;
inline constexpr std::uint32_t WhitePen = 6;
inline constexpr std::uint32_t BlackPen = 7;
inline constexpr std::uint32_t NullPen = 8;
} // namespace EmfStock

/// Values of the fill-mode, arc-direction, world-transform and clip records.
inline constexpr std::uint32_t kEmfAlternate = 1;
// Winding fills by the nonzero rule, alternate by the even-odd rule.
inline constexpr std::uint32_t kEmfWinding = 2;
inline constexpr std::uint32_t kEmfClockwise = 2;
namespace EmfTransformMode {
inline constexpr std::uint32_t Identity = 1;
// The record's matrix is applied before the current one; with RightMultiply it is applied after.
inline constexpr std::uint32_t LeftMultiply = 2;
inline constexpr std::uint32_t RightMultiply = 3;
inline constexpr std::uint32_t Set = 4;
} // namespace EmfTransformMode
namespace EmfRegionMode {
// How a new region combines with the current clip.
inline constexpr std::uint32_t And = 1;
inline constexpr std::uint32_t Or = 2;
inline constexpr std::uint32_t Xor = 3;
inline constexpr std::uint32_t Diff = 4;
inline constexpr std::uint32_t Copy = 5;
} // namespace EmfRegionMode

/// The signature " EMF" at byte 40 of the header record, and the header's least size.
inline constexpr std::uint32_t kEmfSignature = 0x464D4520;
// Reaches to the end of the device's size in millimetres, the last header field the player reads:
// byte 72 plus four 4-byte numbers.
inline constexpr std::size_t kEmfHeaderBytes = 88;

/// The screen that metafiles written and measured here refer to: 96 pixels per inch.
inline constexpr int kReferenceScreenPixelsX = 1920;
inline constexpr int kReferenceScreenPixelsY = 1080;
inline constexpr int kReferenceScreenMillimetresX = 508;
// 1080 pixels at 96 per inch are 285.75 millimetres, rounded here to a whole number, so the
// vertical resolution is really about 95.9.
inline constexpr int kReferenceScreenMillimetresY = 286;

} // namespace corvantia
