#pragma once

#include "stitches/points/DigitizePoint.h"

namespace corvantia {

/// Moves a digitised polyline sideways by a signed distance, in place: positive distances to the left of the
/// direction of travel (y up), negative to the right. The vertices advance along their bisectors only as far as
/// the first edge collapses; collapsed vertices are dropped and the rest go on in further rounds until the whole
/// distance is applied, so the offset survives distances larger than the polyline's features.
///
/// Curve-kind points keep their number: the result holds one point of kind 2 for every curve-kind input point
/// (repeated where several merged) and kind 6 for corner points. `subdivide` cuts long curve segments into
/// 5-unit steps first and makes closed polylines lean less on their sharpest vertices; `skipSmoothing` leaves out
/// the pass that straightens nearly straight and nearly reversed vertices afterwards.
void OffsetPolyline(DigitizePtArray& polyline, double distance, bool subdivide, bool skipSmoothing);

/// Whether the point kind counts as a curve point for the offset: the curve and Bezier node kinds, the kinds of
/// further outline starts and inserted corners, and the rail builder's curvature mark -2.
bool IsOffsetCurveKind(int kind);

} // namespace corvantia
