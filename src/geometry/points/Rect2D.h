#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// A rectangle as an x range then a y range. Nothing forces an order: top may lie above or below bottom,
/// and operations that care say how they keep the order of their input.
struct CRect2D {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    constexpr CRect2D() = default;
    constexpr CRect2D(double l, double r, double t, double b) : left(l), right(r), top(t), bottom(b) { }

    constexpr double Width() const { return right - left; }
    constexpr double Height() const { return bottom - top; }
    constexpr CPoint2D Centre() const { return {(left + right) / 2.0, (top + bottom) / 2.0}; }

    friend constexpr bool operator==(const CRect2D&, const CRect2D&) = default;
};

} // namespace corvantia
