#include "formats/io/RecordPosition.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvantia {
namespace {

// The writers' rounding must give what the points themselves answer, halves, negatives and broken values
// included, or a file would shift a stitch by a tenth of a millimetre.
TEST(RecordPosition, RoundsAsThePointDoes)
{
    constexpr double kValues[] = {0.0, 0.5, -0.5, 1.5, -1.5, 2.4999999, -2.5000001, 127.5, -127.5, 1e-300, -1e-300,
        1073741823.5, -1073741824.5, 1073741824.0, 3e9, -3e9, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double x : kValues) {
        for (double y : {0.25, -7.5}) {
            const CExpandedPoint point(ExpandedFunction::Stitch, CPoint2D{x, y});
            EXPECT_EQ(RecordPosition(point), point.GetPoint()) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace corvantia
