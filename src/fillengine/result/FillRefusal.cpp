#include "fillengine/result/FillRefusal.h"

#include <cmath>

namespace corvantia {

namespace {

/// The engine works in a turned frame, and a point comes back from it a few rounding steps from where it was
/// given: one given on the largest coordinate is still taken.
constexpr double kFrameRoundingSlack = 1.0e-3;

} // namespace

const char* UnfillablePointReason(CPoint2D p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return "an outline point has no finite position";
    constexpr double largest = kLargestFillCoordinate + kFrameRoundingSlack;
    if (std::abs(p.x) > largest || std::abs(p.y) > largest)
        return "an outline lies outside any embroidery area";
    return nullptr;
}

const char* UnusableDirectionPointReason(CPoint2D p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return "a direction line point has no finite position";
    return nullptr;
}

} // namespace corvantia
