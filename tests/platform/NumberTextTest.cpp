/*
 * Compares number formatting and parsing with fixed expected texts and values, including parsers
 * that refuse any leftover characters and a lenient reader that stops at the first character it
 * cannot use.
 */
#include "platform/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvantia;

TEST(NumberText, FormatsLikeTheCLocale)
{
    // The double nearest to 3.45 lies slightly above it, so one decimal gives 3.5.
    EXPECT_EQ(FormatFixed(3.45, 1), "3.5");
    EXPECT_EQ(FormatFixed(0.4, 2), "0.40");
    EXPECT_EQ(FormatFixed(-2.0, 0), "-2");
    EXPECT_EQ(FormatGeneral(0.1234567), "0.123457");
    EXPECT_EQ(FormatGeneral(1e20), "1e+20");
    EXPECT_EQ(FormatGeneral(250.0), "250");
    EXPECT_EQ(FormatExact(0.1), "0.1");
}

TEST(NumberText, ParsesWholeTextsOnly)
{
    EXPECT_EQ(ParseInteger("-12"), -12);
    EXPECT_EQ(ParseInteger("+7"), 7);
    EXPECT_FALSE(ParseInteger("12a"));
    EXPECT_FALSE(ParseInteger(""));
    EXPECT_FALSE(ParseInteger("99999999999999999999"));
    EXPECT_EQ(ParseNumber("2.5e1"), 25.0);
    EXPECT_FALSE(ParseNumber("2,5"));
}

TEST(NumberText, LeadingIntegerReadsAsTheCLibraryDoes)
{
    EXPECT_EQ(LeadingInteger("  42abc"), 42);
    EXPECT_EQ(LeadingInteger("-3,4"), -3);
    EXPECT_EQ(LeadingInteger("x1"), 0);
    // Too large for an int, this clamps to the maximum, whereas ParseInteger refuses an
    // overflowing text.
    EXPECT_EQ(LeadingInteger("99999999999"), 2147483647);
    EXPECT_EQ(LeadingInteger("-2147483648"), -2147483648);
}
