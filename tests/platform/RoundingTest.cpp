#include "platform/numbers/Rounding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

using namespace corvantia;

TEST(Rounding, HalvesGoUpAndExtremesClamp)
{
    struct Case {
        double value;
        int expected;
    };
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
