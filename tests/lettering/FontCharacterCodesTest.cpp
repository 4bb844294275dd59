/*
 * Checks the list of character codes built from four words of subset bits, first with hand-made
 * words and then for a font looked up by name.
 */
#include "lettering/fonts/FontCharacterCodes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

TEST(FontCharacterCodes, SubsetsAddTheirBlocksInOrder)
{
    const auto latin = CharacterCodesOfSubsets({0x2, 0, 0, 0});
    // The 58 codes from 33 to 90 and the 31 from 96 on come without any subset; bit 1 adds 96
    // more, ending at 255.
    ASSERT_EQ(latin.size(), 58u + 31u + 96u);
    EXPECT_EQ(latin.front(), 33);
    EXPECT_EQ(latin[57], 90);
    EXPECT_EQ(latin[58], 96);
    EXPECT_EQ(latin.back(), 255);

    const auto unused = CharacterCodesOfSubsets({0x1 | 0x100, 0, 0, 0x200000});
    EXPECT_EQ(unused.size(), 89u) << "bits 0, 8 and 85 add nothing";

    const auto twice = CharacterCodesOfSubsets({0, 0, 0x1 | 0x2, 0});
    EXPECT_EQ(std::count(twice.begin(), twice.end(), 0xFE2F), 1);
    EXPECT_TRUE(std::is_sorted(twice.begin(), twice.end()));
}

TEST(FontCharacterCodes, AnInstalledFontGivesAtLeastTheLetters)
{
    const auto codes = GetFontCharacterCodes("DejaVu Sans");
    EXPECT_GE(codes.size(), 89u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
}

} // namespace
} // namespace corvantia
