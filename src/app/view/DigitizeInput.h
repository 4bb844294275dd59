#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// The button whose press and release a digitizing step reads.
enum class DigitizeButton { Left, Right };

/// Whether a press released after `milliseconds` at `distance` logical units (design units times zoom / 100) from
/// the press point was a drag rather than a click. A short press never drags; a left press held briefly drags only
/// over a long distance.
bool IsDigitizeDrag(DigitizeButton button, unsigned milliseconds, double distance);

/// The step angle of the constraint line, in degrees, from its profile value in thousandths of a degree.
double ConstraintStepDegrees(unsigned thousandths);

/// Turns the segment from `previous` to `point` to the nearest multiple of `stepDegrees`, keeping its length.
/// A point equal to the previous one is left as it is.
void SnapToConstraintLine(const CPoint2D& previous, double stepDegrees, CPoint2D& point);

/// A grid to snap to: spacing and origin on each axis, in design units. An axis of spacing 0 or less keeps its
/// coordinate.
struct GridSnap {
    double spacingX = 0;
    double spacingY = 0;
    double originX = 0;
    double originY = 0;
};

/// Rounds the point to the nearest grid position on each axis that has a spacing.
void SnapToGrid(const GridSnap& grid, CPoint2D& point);

} // namespace corvantia
