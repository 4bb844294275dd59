#pragma once

namespace corvantia {

class COutlines;
class DigitizePointList;

/// Types every point of the list that carries Bezier handles by its tangents: smooth where the incoming and
/// outgoing tangents turn by less than 7 degrees, a cusp otherwise. Plain curve points and the starts of
/// further outlines keep their types; the handles are looked up through the owner.
void ClassifyCurvePoints(DigitizePointList& points, COutlines* owner);

} // namespace corvantia
