#pragma once

#include "fillengine/regions/scan/ScanOutlines.h"
#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// One point of an outline being offset.
struct OffsetPoint {
    /// Point types on the way in and out; while a ring is offset the type holds its corner flag instead.
    static constexpr int kCorner = 2;
    static constexpr int kSmooth = 6;

    CPoint2D position;
    int source = -1; ///< the caller's outline piece the point came from, -1 for none
    int type = 0;
};

using OffsetRingPoints = std::vector<OffsetPoint>;

/// Offsets one outline in place by the distance: a positive distance moves it to the left of its direction of
/// travel (inward for a counter-clockwise outline), a negative one to the right. Corners stay mitred up to a
/// limit; stretches that vanish on the way are merged, and merged corners come back as coincident points.
void OffsetRing(OffsetRingPoints& outline, double distance);

/// Offsets every outline of every shape by the distance, after scaling its points, and merges the results of
/// all shapes with the nonzero rule, so that overlaps and self-touching results become clean contours again;
/// contours that come back lying along one another are joined where they meet (JoinAtSeams).
/// On return `shapes` holds the merged contours in new points that the caller owns; the points it held before
/// are neither used nor freed afterwards.
void OffsetOutlines(std::vector<ScanShape>& shapes, double distance, double scale);

} // namespace corvantia
