#include "objects/condensed/DavOutput.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvantia {
namespace {

/// A rail from its points; the named vertices are corners, the others points of the rail's flattened line.
DigitizePtArray Rail(const std::vector<IntPoint>& points, const std::vector<int>& corners)
{
    DigitizePtArray rail;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool corner = std::find(corners.begin(), corners.end(), static_cast<int>(i)) != corners.end();
        rail.emplace_back(CPoint2D(points[i].x, points[i].y), corner ? PointKind::Corner : 0);
    }
    return rail;
}

TEST(DavOutput, AResampledTwoRailColumnReachesEveryCornerOfItsRails)
{
    // Rail A runs along y = 0 but for a corner at (60, 20); a straight step from its start to (160, 0) would pass
    // the corner, since the point half way along that step lies on the line.
    std::vector<IntPoint> a = {{0, 0}, {20, 0}, {40, 0}, {60, 20}};
    std::vector<IntPoint> b;
    for (int x = 80; x <= 200; x += 20)
        a.push_back({x, 0});
    for (int x = 0; x <= 200; x += 20)
        b.push_back({x, 60});
    const DigitizePtArray railA = Rail(a, {0, 3, static_cast<int>(a.size()) - 1});
    const DigitizePtArray railB = Rail(b, {0, static_cast<int>(b.size()) - 1});
    CondensedList list;
    DavOutputStruct().WriteColumn2Resampled(railA, railB, list);
    std::vector<IntPoint> railAPoints;
    for (std::size_t i = 0; i < list.size(); i += 2)
        railAPoints.push_back(static_cast<const CCondensedPoint&>(*list[i]).GetPoint());
    EXPECT_NE(std::find(railAPoints.begin(), railAPoints.end(), IntPoint{60, 20}), railAPoints.end());
    EXPECT_EQ(railAPoints.back(), (IntPoint{200, 0}));
}

} // namespace
} // namespace corvantia
