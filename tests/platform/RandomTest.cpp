/*
 * Checks a 15-bit linear congruential generator against a known sequence, and that a thread's
 * seeding and draws use a state of its own.
 */
#include "platform/numbers/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace corvantia;

TEST(Random15, FollowsTheKnownSequence)
{
    // s = s * 214013 + 2531011, bits 16 to 30: from seed 1 the sequence starts 41, 18467, 6334, 26500, 19169.
    Random15 generator(1);
    // The first step from seed 1 is 214013 + 2531011 = 2745024, which shifted right by 16 bits
    // gives 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(generator.Next(), value);
}

TEST(Random15, EachThreadHasItsOwnSeedableGenerator)
{
    SeedRandom15(7);
    const int first = NextRandom15();
    SeedRandom15(7);
    EXPECT_EQ(NextRandom15(), first);

    // No draw is negative, so -1 would show that the thread stored nothing.
    int otherThreadFirst = -1;
    std::thread([&] { otherThreadFirst = NextRandom15(); }).join();
    EXPECT_EQ(otherThreadFirst, Random15(Random15::kDefaultSeed).Next());

    std::vector<int> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back(NextRandom15());
    for (int value : values)
        ASSERT_TRUE(value >= 0 && value <= Random15::kMax);
}
