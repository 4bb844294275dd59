/*
 * Checks the tick lists of metric, inch and vertical rulers. The tests fill in a RulerScaleInput,
 * let RulerTicks compute the whole list and pick out the labelled ticks with Majors. Positions are
 * measured from the start of the band, while the labels count from its middle.
 */
#include "app/view/RulerScale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

// A tick is major when it has a label at all, so the one labelled 0 is kept.
std::vector<RulerTick> Majors(const std::vector<RulerTick>& ticks)
{
    std::vector<RulerTick> majors;
    std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(majors), [](const RulerTick& t) { return t.label; });
    return majors;
}

TEST(RulerScale, MetricMajorTicksAreCentredOnTheOrigin)
{
    struct Case {
        double length;
        std::vector<double> majors;
        std::vector<int> labels;
    };
    // The middle of 300 is 150 and a centimetre is 100 long, which puts the labels at 50, 150 and
    // 250.
    const Case cases[] = {
        {300, {50, 150, 250}, {-1, 0, 1}}, // three centimetres round down to an even two
        {350, {-25, 75, 175, 275, 375}, {-2, -1, 0, 1, 2}}, // the outer ticks lie outside the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        RulerScaleInput input;
        input.length = c.length;
        const std::vector<RulerTick> ticks = RulerTicks(input);
        const std::vector<RulerTick> majors = Majors(ticks);
        ASSERT_EQ(majors.size(), c.majors.size());
        for (std::size_t i = 0; i < majors.size(); ++i) {
            EXPECT_DOUBLE_EQ(majors[i].position, c.majors[i]);
            EXPECT_EQ(*majors[i].label, c.labels[i]);
            EXPECT_EQ(majors[i].length, 8);
        }
    }
    RulerScaleInput input;
    input.length = 300;
    const std::vector<RulerTick> ticks = RulerTicks(input);
    const auto minors = std::count_if(ticks.begin(), ticks.end(), [](const RulerTick& t) { return !t.label; });
    EXPECT_EQ(minors, 31);
    // The three major ticks come first in the list, so index 3 is the first millimetre tick.
    EXPECT_DOUBLE_EQ(ticks[3].position, 0) << "the millimetres start at the edge";
    EXPECT_EQ(ticks[3].length, 4);
}

TEST(RulerScale, InchRulersCountWholeInchesAndGiveWayToQuarters)
{
    RulerScaleInput input;
    input.metric = false;
    input.length = 1000;
    input.unitPoints = 254;
    const std::vector<RulerTick> ticks = RulerTicks(input);
    const std::vector<RulerTick> majors = Majors(ticks);
    // One inch fits on either side of the middle: 500 - 254 = 246 and 500 + 254 = 754.
    ASSERT_EQ(majors.size(), 3u);
    EXPECT_DOUBLE_EQ(majors[0].position, 246);
    EXPECT_DOUBLE_EQ(majors[1].position, 500);
    EXPECT_DOUBLE_EQ(majors[2].position, 754);
    EXPECT_EQ(*majors[0].label, -1);
    EXPECT_EQ(majors[0].length, 16);
    // No sixteenth tick shares a place with a quarter tick.
    for (const RulerTick& a : ticks)
        for (const RulerTick& b : ticks)
            if (a.length == 8 && b.length == 4) {
                EXPECT_GT(std::abs(a.position - b.position), 1.25);
            }
}

TEST(RulerScale, TheVerticalRulerCountsDownwardsAndZoomSpreadsTheTicks)
{
    RulerScaleInput input;
    input.horizontal = false;
    input.length = 300;
    input.zoom = 200;
    const std::vector<RulerTick> majors = Majors(RulerTicks(input));
    ASSERT_EQ(majors.size(), 3u);
    // Zoom 200 doubles the metric places 50 and 250, and the vertical axis makes them negative.
    EXPECT_DOUBLE_EQ(majors[0].position, -100);
    EXPECT_DOUBLE_EQ(majors[2].position, -500);
    EXPECT_EQ(*majors[0].label, 1);
    EXPECT_EQ(*majors[2].label, -1);
}

} // namespace
} // namespace corvantia
