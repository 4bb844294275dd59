#pragma once

#include "interpreter/outline/DPoint.h"

#include <cstddef>
#include <vector>

namespace corvantia::interpreter {

/// The point at arc position f on the stretch from rail point j to rail point i, held within it, with the numbering
/// and curve segment of the nearer end; with a snap position s >= 0 strictly between two points of different
/// numbers, the point with the greater number itself.
CDPoint PointBetweenRailPoints(double f, const std::vector<CDPoint>& rail, int j, int i, double snap);

/// Answers the rail point at an arc position as a search from the rail's first point does, for many positions in
/// turn: the first point whose arc position lies past the one asked is found among the running greatest arc
/// positions, so that each answer costs the logarithm of the rail's length. The rail must not change meanwhile.
class RailLookup {
public:
    explicit RailLookup(const std::vector<CDPoint>& rail);

    CDPoint At(double f) const;

private:
    const std::vector<CDPoint>& m_rail;
    /// The greatest arc position of the points from index 1 up to each index; unmeasured (NaN) positions left out.
    std::vector<double> m_greatest;
    /// The first point from index 1 whose arc position is unmeasured, where any search stops.
    std::size_t m_firstUnmeasured;
};

} // namespace corvantia::interpreter
