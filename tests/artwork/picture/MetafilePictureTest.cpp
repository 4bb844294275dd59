/*
 * Builds small metafiles byte by byte, writes them to a temporary folder and checks what
 * LoadMetafilePicture reads from them or refuses.
 */
#include "artwork/picture/MetafilePicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

// Appends the low byte first, as metafiles store their words; bits above the sixteenth are
// dropped.
void Put16(std::vector<std::uint8_t>& bytes, int value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

/// A Windows metafile header of the given type with nine words in all, and an end record.
std::vector<std::uint8_t> WindowsMetafile(int type)
{
    std::vector<std::uint8_t> bytes;
    for (int word : {type, 9, 0x300, 12, 0, 0, 0, 0, 0})
        Put16(bytes, word);
    for (int word : {3, 0, 0})
        Put16(bytes, word);
    bytes[6] = 12; // size in words: header and end record
    return bytes;
}

std::filesystem::path WriteFile(
    const testing::TempFolder& folder, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

TEST(MetafilePicture, PlaceableHeaderGivesSizeAndUnits)
{
    const testing::TempFolder folder;
    std::vector<std::uint8_t> bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
    for (int value : {0, 0, 1440, 720, 1440, 0, 0, 0})
        Put16(bytes, value);
    const auto body = WindowsMetafile(1);
    bytes.insert(bytes.end(), body.begin(), body.end());
    const auto picture = LoadMetafilePicture(WriteFile(folder, "corvantia-placeable.wmf", bytes));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->placeable);
    // 1440 units at 1440 per inch are one inch, or 254 design units; 720 are half of that, 127.
    EXPECT_EQ(picture->width, 254);
    EXPECT_EQ(picture->height, 127);
    EXPECT_EQ(picture->unitsPerInch, 1440);
    // The records begin after the 22 bytes of the placeable header, so they equal the plain
    // metafile.
    EXPECT_EQ(picture->records, body);
}

TEST(MetafilePicture, PlainOrRefusedFiles)
{
    const testing::TempFolder folder;
    const auto plain = LoadMetafilePicture(WriteFile(folder, "corvantia-plain.WMF", WindowsMetafile(2)));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->placeable);
    // A plain metafile names no units, so 254 per inch is assumed.
    EXPECT_EQ(plain->unitsPerInch, 254);
    // Nine header words and three for the end record make 12 words, 24 bytes.
    EXPECT_EQ(plain->records.size(), 24u);

    // Refused in turn: a type other than 1 or 2, a cut-off header, valid content under another
    // extension, a missing file, and an .emf without a valid header.
    EXPECT_FALSE(LoadMetafilePicture(WriteFile(folder, "corvantia-type3.wmf", WindowsMetafile(3))));
    EXPECT_FALSE(LoadMetafilePicture(WriteFile(folder, "corvantia-short.wmf", {1, 0, 9})));
    EXPECT_FALSE(LoadMetafilePicture(WriteFile(folder, "corvantia-other.bmp", WindowsMetafile(1))));
    EXPECT_FALSE(LoadMetafilePicture(folder / "corvantia-missing.emf"));
    EXPECT_FALSE(LoadMetafilePicture(WriteFile(folder, "corvantia-bad.emf", std::vector<std::uint8_t>(60, 1))));
}

} // namespace
} // namespace corvantia
