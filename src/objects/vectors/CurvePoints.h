#pragma once

namespace corvantia {

class COutlines;
class DigitizePointList;

/// Types every point of the list that has both Bezier handles by its tangents: smooth where the incoming and
/// outgoing tangents turn by less than 7 degrees, a cusp otherwise. A handle is the handle point beside the
/// node in the list, or the one the owner (may be null) keeps for it. Plain curve points, the starts of further
/// outlines and points with one handle or none keep their kinds.
void ClassifyCurvePoints(DigitizePointList& points, COutlines* owner);

} // namespace corvantia
