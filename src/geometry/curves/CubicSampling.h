#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// Basis matrices of cubic segments, rows giving the coefficients of t^3, t^2, t and 1 from the four controls.
extern const double kBezierBasis[16];
/// The Catmull-Rom spline with tension 1/2: the curve runs from control 1 to control 2.
extern const double kCatmullRomBasis[16];

/// The largest number of equal steps a cubic segment is sampled with.
inline constexpr int kMaxCubicSamples = 1024;

/// Samples one cubic segment at t = k/n, k = 0 .. n - 1 (the end itself is left to the next segment), starting
/// from n = `count` and doubling n while a piece is longer than the square root of `maxSquared` (or a half or a
/// quarter of it where the samples bend by more than 10 or 30 degrees). `count` receives the final n; the answer
/// holds n + 1 entries, the last unused.
std::vector<CPoint2D> SampleCubicSegment(
    const double X[4], const double Y[4], int& count, double maxSquared, const double basis[16]);

} // namespace corvantia
