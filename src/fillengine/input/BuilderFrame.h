#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// The frame in which the engine computes outlines: input points are scaled (unless the scale is exactly 1.0)
/// and turned counter-clockwise by a fixed odd angle, so that no input edge lies exactly on a sweep line.
/// Everything the engine hands back is mapped out again.
struct BuilderFrame {
    /// 15.123456789 degrees.
    static constexpr double kRotation = 0.2639541152511393;

    double scale = 1.0;
    double rotation = kRotation;

    CPoint2D ToFrame(CPoint2D p) const;
    CPoint2D FromFrame(CPoint2D p) const;
};

} // namespace corvantia
