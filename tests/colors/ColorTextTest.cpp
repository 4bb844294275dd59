/*
 * Checks the text shown for a colour, which depends on whether it has a code, a name or no colour
 * at all.
 */
#include "colors/ColorInfo.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

CColorInfo Colour(std::int32_t rgb, std::int32_t code, const char* name)
{
    CColorInfo colour;
    colour.m_nColor = rgb;
    colour.m_nCode = code;
    colour.m_strName = name;
    return colour;
}

TEST(ColorText, EveryColourReadsAsAColourWhateverThreadItNames)
{
    struct Case {
        CColorInfo colour;
        const char* text;
    };
    // Values hold blue in the high byte, so 0x3020A0 reads as #a02030.
    const Case cases[] = {
        {Colour(0x0000FF, 1801, "Poppy"), "1801 Poppy"},
        {Colour(0x3020A0, 17, ""), "17 (#a02030)"},
        {Colour(0x000000, 0, ""), "#000000"},
        {Colour(CColorInfo::NoColor, 0, ""), "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.FormatText(), c.text);
}

} // namespace
} // namespace corvantia
