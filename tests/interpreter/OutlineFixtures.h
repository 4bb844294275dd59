#pragma once

#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <utility>
#include <vector>

namespace corvantia::interpreter::testing {

/// Appends a closed outline through the corners, in the order given.
inline void AddOutline(COutlinePoints& set, int index, const std::vector<std::pair<double, double>>& corners)
{
    for (const auto& [x, y] : corners)
        set.AddPoint(index, CDPoint(x, y), 0);
}

/// An axis-parallel square, counter-clockwise with y up when `ccw`.
inline std::vector<std::pair<double, double>> Square(double left, double bottom, double size, bool ccw = true)
{
    std::vector<std::pair<double, double>> corners{
        {left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}};
    if (!ccw)
        std::swap(corners[1], corners[3]);
    return corners;
}

/// A square with extra points along its sides, so that every side is made of steps of `step`.
inline std::vector<std::pair<double, double>> SteppedSquare(double left, double bottom, double size, double step)
{
    std::vector<std::pair<double, double>> points;
    const int n = static_cast<int>(size / step);
    for (int i = 0; i < n; ++i)
        points.emplace_back(left + i * step, bottom);
    for (int i = 0; i < n; ++i)
        points.emplace_back(left + size, bottom + i * step);
    for (int i = 0; i < n; ++i)
        points.emplace_back(left + size - i * step, bottom + size);
    for (int i = 0; i < n; ++i)
        points.emplace_back(left, bottom + size - i * step);
    return points;
}

/// Every point of every outline, in walk order.
inline std::vector<CDPoint*> AllPoints(const COutlinePoints& set)
{
    std::vector<CDPoint*> points;
    set.ForEachPoint([&](CDPoint* p) { points.push_back(p); });
    return points;
}

} // namespace corvantia::interpreter::testing
