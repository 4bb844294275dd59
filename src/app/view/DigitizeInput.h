#pragma once

#include "objects/editing/EditView.h"

namespace corvantia {

/// The button whose press and release a digitizing step reads.
enum class DigitizeButton { Left, Right };

/// Whether a press released after `milliseconds` at `distance` logical units (design units times zoom / 100) from
/// the press point was a drag rather than a click. A short press never drags; a left press held briefly drags only
/// over a long distance.
bool IsDigitizeDrag(DigitizeButton button, unsigned milliseconds, double distance);

/// The step angle of the constraint line, in degrees, from its profile value in thousandths of a degree.
double ConstraintStepDegrees(unsigned thousandths);

} // namespace corvantia
