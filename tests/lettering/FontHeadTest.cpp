/*
 * Writes the head of a font container into memory, checks its sizes and offsets, and reads it back
 * through a second container that shares only the file and is told where INFO starts. The other
 * tests check character codes built from subset bits or from a font looked up by name.
 */
#include "lettering/container/OfaFile.h"
#include "lettering/fonts/FontCharacterCodes.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace corvantia {
namespace {

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

TEST(OfaFile, HeadHoldsTheFontNameAndFindsItsChunks)
{
    // The offsets follow from infoSize: the list starts at 12 + 8 + infoSize, so 120 gives 140,
    // and the file ends 12 bytes later, at 152.
    const struct {
        std::u16string name;
        std::size_t length;
        std::uint32_t infoSize;
        std::int64_t listAt;
    } cases[] = {{u"", 152, 120, 140}, {u"Arial", 172, 140, 160}};
    for (const auto& c : cases) {
        CMemFile file;
        COfaFile container;
        container.SetFile(&file);
        container.SetFontName(c.name);
        container.WriteHead();
        EXPECT_EQ(file.GetLength(), c.length);
        EXPECT_EQ(container.GetInfoPosition(), 12);
        EXPECT_EQ(container.GetListPosition(), c.listAt);
        EXPECT_EQ(U32At(file.Bytes(), 16), c.infoSize);
        // The size of 4 covers the LTRS tag alone: the list holds no letters yet.
        EXPECT_EQ(std::memcmp(file.Data() + c.listAt, "LIST\x04\0\0\0LTRS", 12), 0);

        COfaFile reader;
        reader.SetFile(&file);
        // A name set beforehand shows that reading an empty name replaces the old one.
        reader.SetFontName(u"stale");
        reader.SetInfoPosition(12);
        reader.ReadHead();
        EXPECT_EQ(reader.GetFontName(), c.name);
    }
}

TEST(OfaFile, DamagedNamesReadWhatTheyHold)
{
    CMemFile file;
    COfaFile container;
    container.SetFile(&file);
    // The explicit length keeps the zero unit inside the string; without it the name would end at
    // "Ab".
    container.SetFontName(std::u16string(u"Ab\0c", 4));
    container.WriteHead();
    COfaFile reader;
    reader.SetFile(&file);
    reader.SetInfoPosition(12);
    reader.ReadHead();
    EXPECT_EQ(reader.GetFontName(), u"Abc") << "a zero unit is skipped";

    // An INFO size of 8 or less walks no sub-chunk; a sub-chunk larger than INFO ends the walk.
    for (std::uint32_t infoSize : {8u, 12u}) {
        // Each pass damages its own file, made from the intact bytes, by overwriting the INFO size
        // at offset 16.
        CMemFile cut(file.Bytes());
        cut.Seek(16);
        const std::uint8_t size[4] = {static_cast<std::uint8_t>(infoSize), 0, 0, 0};
        cut.Write(size, 4);
        COfaFile damaged;
        damaged.SetFile(&cut);
        damaged.SetInfoPosition(12);
        damaged.ReadHead();
        EXPECT_TRUE(damaged.GetFontName().empty());
    }
}

TEST(FontCharacterCodes, SubsetsAddTheirBlocksInOrder)
{
    const auto latin = CharacterCodesOfSubsets({0x2, 0, 0, 0});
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
    // The floor is the 58 + 31 codes listed without any subset; what lies above it depends on the
    // font.
    EXPECT_GE(codes.size(), 89u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
}

} // namespace
} // namespace corvantia
