/*
 * Checks conversions from double to integers in three groups: rounding with halves going up,
 * agreement with the standard library for ordinary values, and the edges, where results clamp and
 * NaN gives 0.
 */
#include "platform/numbers/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

using namespace corvantia;

TEST(Rounding, HalvesGoUpAndExtremesClamp)
{
    struct Case {
        double value;
        int expected;
    };
    // Halves go towards positive infinity, not away from zero: -1.5 + 0.5 = -1 and its floor is
    // -1, while 2.5 + 0.5 = 3.
    const Case cases[] = {
        {0.5, 1},
        {-0.5, 0},
        {1.49999, 1},
        {-1.5, -1},
        {2.5, 3},
        {DBL_MAX, INT_MAX},
        {-DBL_MAX, INT_MIN},
        {NAN, 0},
        {INFINITY, INT_MAX},
        {2147483647.4, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundToInt(c.value), c.expected);
    }
}

TEST(Rounding, CeilFloorAndWideResultsMatchTheLibraryWithinRange)
{
    // The tiny values must still move a whole step, as the ceiling of 1e-300 is 1 and the floor of
    // -1e-300 is -1. The last pair, 2^52 - 0.5 and its negative, are the largest magnitudes at
    // which a double can hold a half.
    const double values[] = {0.0, -0.0, 0.25, -0.25, 1.0, -1.0, 2.5, -2.5, 1e-300, -1e-300, 123456.75, -123456.75,
        2147483646.5, 2147483647.0, -2147483647.5, -2147483648.0, 4503599627370495.5, -4503599627370495.5};
    for (const double v : values) {
        SCOPED_TRACE(v);
        // The clamp comes before the cast, because casting a double outside the range of int is
        // undefined.
        EXPECT_EQ(FloorToInt(v), static_cast<int>(std::clamp(std::floor(v), double{INT_MIN}, double{INT_MAX})));
        EXPECT_EQ(CeilToInt(v), static_cast<int>(std::clamp(std::ceil(v), double{INT_MIN}, double{INT_MAX})));
        EXPECT_EQ(TruncateToInt(v), static_cast<int>(std::clamp(std::trunc(v), double{INT_MIN}, double{INT_MAX})));
        EXPECT_EQ(RoundToInt64(v), static_cast<std::int64_t>(std::floor(v + 0.5)));
    }
}

TEST(Rounding, CeilFloorAndWideResultsClampAtTheEdges)
{
    // The ceiling would be 2147483648, one more than an int holds.
    EXPECT_EQ(CeilToInt(2147483647.25), INT_MAX);
    EXPECT_EQ(CeilToInt(-2147483648.75), INT_MIN);
    EXPECT_EQ(FloorToInt(-2147483647.25), INT_MIN);
    EXPECT_EQ(FloorToInt(INFINITY), INT_MAX);
    EXPECT_EQ(CeilToInt(NAN), 0);
    EXPECT_EQ(FloorToInt(NAN), 0);
    EXPECT_EQ(TruncateToInt(-3.2e9), INT_MIN);
    EXPECT_EQ(TruncateToInt(2147483647.75), INT_MAX);
    EXPECT_EQ(TruncateToInt(NAN), 0);
    EXPECT_EQ(RoundToInt64(9.3e18), INT64_MAX);
    EXPECT_EQ(RoundToInt64(-9.3e18), INT64_MIN);
    EXPECT_EQ(RoundToInt64(NAN), 0);
}
