#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

class COutlines;
class DigitizePoint;

/// One digitised point of one object, edited by number on the wireframe point page: where it lies from the design
/// origin and whether it is a straight or a curve point.
struct WireframePointEdit {
    static constexpr int kStraight = 0;
    static constexpr int kCurve = 1;
    /// The point's kind is not the user's to change.
    static constexpr int kFixedKind = -1;

    /// The one selected point of the one object of a selection page context; no point otherwise.
    static WireframePointEdit FromPageContext();

    /// Moves the point and sets its kind as one undo step, the object placed and stitched again; false without
    /// a point, or when the object's outline may not change.
    bool Apply() const;

    COutlines* object = nullptr;
    DigitizePoint* point = nullptr;
    /// Whole internal points from the design origin.
    int x = 0;
    int y = 0;
    int kind = kFixedKind;
    CPoint2D origin;
};

} // namespace corvantia
