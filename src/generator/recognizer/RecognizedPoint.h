#pragma once

#include "geometry/points/Point2D.h"

#include <cstdint>
#include <vector>

namespace corvantia {

/// Point types of recognised points.
namespace RecognizedType {
inline constexpr int kPlain = 0; ///< a plain stitch of the run
inline constexpr int kAfterJump = 1; ///< a stitch reached through an absorbed short jump
inline constexpr int kCorner = 2; ///< a vertex of a prepared side, boundary or run
inline constexpr int kCurve = 3; ///< a vertex on a smooth curve
} // namespace RecognizedType

/// A stitch as the recogniser keeps it: its position, its type, how far along its polyline it lies, and the index
/// of the stitch it came from, so that width changes can move that very stitch.
struct CRecognizedPoint {
    double x = 0.0;
    double y = 0.0;
    std::int32_t type = RecognizedType::kCorner;
    std::int32_t tag = 0; ///< -1 for points the recogniser takes in; carried along, read by nobody
    double pathLength = 0.0;
    std::int32_t sourceIndex = -1;

    CPoint2D Position() const { return {x, y}; }
    void SetPosition(const CPoint2D& p)
    {
        x = p.x;
        y = p.y;
    }
};

using RecognizedPoints = std::vector<CRecognizedPoint>;

} // namespace corvantia
