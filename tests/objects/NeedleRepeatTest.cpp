/*
 * Builds needle patterns by hand and checks which repeat indexes are drawn and which index range
 * is reported as visible, including a pattern with a single used needle and no pattern at all.
 */
#include "objects/core/drawing/NeedleRepeat.h"
#include "colors/NeedlePattern.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::vector<int> DrawnIndexes(const CNeedleRepeat& repeat, int first, int last)
{
    std::vector<int> drawn;
    // The step comes from next and not from the loop header, so Draws can move it past indexes
    // that draw nothing; left at i + 1 it advances by one.
    for (int i = first; i <= last;) {
        int next = i + 1;
        if (repeat.Draws(i, next))
            drawn.push_back(i);
        i = next;
    }
    return drawn;
}

TEST(NeedleRepeat, CopiesStandUnderTheUsedNeedles)
{
    CNeedlePattern pattern;
    pattern.SetLength(4);
    for (int position = 0; position < 4; ++position)
        pattern.SetNeedle(position, position == 1 || position == 3 ? 1 : 0);
    CNeedleRepeat repeat;
    repeat.Build(&pattern);
    EXPECT_EQ(repeat.GetFirstUsedPosition(), 1);
    // used positions 1 and 3 relative to the first: 0 and 2
    EXPECT_EQ(DrawnIndexes(repeat, 0, 9), (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_DOUBLE_EQ(CNeedleRepeat::Offset(2), 540.12);

    int first = 0;
    int last = 0;
    EXPECT_FALSE(repeat.VisibleRange(false, 0, 1000, 100, 200, first, last));
    ASSERT_TRUE(repeat.VisibleRange(true, 0, 1000, 100, 200, first, last));
    EXPECT_EQ(first, -2);
    EXPECT_EQ(last, 5);
}

TEST(NeedleRepeat, ASingleNeedleRepeatsOncePerPattern)
{
    CNeedlePattern pattern;
    pattern.SetLength(3);
    pattern.SetNeedle(0, 0);
    pattern.SetNeedle(1, 0);
    pattern.SetNeedle(2, 4);
    CNeedleRepeat repeat;
    repeat.Build(&pattern);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(repeat.VisibleRange(true, 0, 1000, 100, 200, first, last));
    // Only position 2 of 3 is used and it counts as index 0, so copies fall on multiples of 3. A
    // range from -3 to 6, for instance, would hold 9 / 3 + 1 = 4 of them.
    EXPECT_EQ(first % 3, 0);
    EXPECT_EQ(DrawnIndexes(repeat, first, last).size(), static_cast<std::size_t>((last - first) / 3 + 1));

    CNeedleRepeat none;
    none.Build(nullptr);
    EXPECT_FALSE(none.VisibleRange(true, 0, 1000, 100, 200, first, last));
}

} // namespace
} // namespace corvantia
