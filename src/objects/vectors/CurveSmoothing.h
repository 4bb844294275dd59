#pragma once

#include "stitches/points/DigitizePoint.h"

#include <vector>

namespace corvantia {

class COutlines;
class CVectorObject;

/// Curve smoothing turns a dense outline into a short list of corners and curve points from which its curves
/// are rebuilt. Level 0 follows the points closely, 100 smooths strongly.
namespace CurveSmoothing {
inline constexpr int kLeast = 0;
inline constexpr int kMost = 100;
/// Levels from which the fit lets spans grow longer and corners turn into curves more readily.
inline constexpr int kMediumLevel = 30;
inline constexpr int kStrongLevel = 80;
/// A vector fill smoothed above this level scales its length thresholds with its size.
inline constexpr int kSizeScaledLevel = 60;
} // namespace CurveSmoothing

/// The factor by which the fit scales its length thresholds for the object at the level: at least 1, larger for
/// big vector fills smoothed strongly.
double SmoothingSizeFactor(CVectorObject& source, int level);

/// Fits the source's curve points into the target's main point list at the level. The source's main points
/// are deleted when it is the target itself, and otherwise go to the end of the target's original points.
void SmoothVectorOutline(CVectorObject& source, CVectorObject& target, int level);

/// The fit itself: the curve point array (cleaned in place of duplicate points) becomes corners and curve
/// points of the target's main point list, whose curves are then rebuilt as Bezier curves. `sizeFactor`, at
/// least 1, scales every length threshold.
void FitSmoothOutline(DigitizePtArray& points, COutlines& target, int level, double sizeFactor);

/// Sets the smoothing level of every vector fill and line of the selection (and of the fills and outlines
/// inside designs and outline groups), clamped to 0..100; answers 0.
int ApplyCurveSmoothingToSelection(const std::vector<COutlines*>& selection, int level);

} // namespace corvantia
