#include "colors/Oru4Palette.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace corvantia {
namespace {

TEST(Palette, AnswersForEveryKindOfIndex)
{
    COru4Palette palette;
    EXPECT_EQ(palette.GetArraySize(), 150);
    EXPECT_EQ(palette.GetNumColors(), 150);
    palette.SetColor(2, 0x0000FF, "Chart", "Red", 1147);
    EXPECT_EQ(palette.GetColor(2), 0x0000FF);
    EXPECT_EQ(palette.GetColor(150), 0xFFFFFF) << "past the end is white";
    EXPECT_EQ(palette.GetColor(COru4Palette::BackgroundIndex), COru4Palette::WindowColor);
    palette.SetColor(COru4Palette::BackgroundIndex, 0x203040);
    EXPECT_EQ(palette.GetColor(-5), 0x203040);
    EXPECT_THROW(palette.GetColor(-1), std::invalid_argument);
    EXPECT_THROW(palette.GetThreadNumber(400), std::invalid_argument);

    palette.SetNumColors(10);
    EXPECT_EQ(palette.GetColorRGB(12), palette.GetColor(2)) << "indexes wrap at the colours in use";
    CColorInfo info;
    ASSERT_TRUE(palette.GetColorInfo(12, info));
    EXPECT_EQ(info.m_nCode, 1147);
    EXPECT_EQ(info.m_strName, "Red");

    palette.SetColor(160, 0x00FF00, nullptr, nullptr, 5);
    EXPECT_EQ(palette.GetArraySize(), 161) << "setting beyond the end grows the palette";
    EXPECT_EQ(palette.GetChartName(160), "");
}

TEST(Palette, GrowsByCyclingTheFirstEntriesAndRemovesEntries)
{
    COru4Palette palette;
    palette.SetNumColors(305);
    EXPECT_EQ(palette.GetArraySize(), 305);
    EXPECT_EQ(palette.GetColor(150), palette.GetColor(0));
    EXPECT_EQ(palette.GetColor(304), palette.GetColor(4));

    const auto third = palette.GetColor(3);
    palette.RemoveColors(1, 2);
    EXPECT_EQ(palette.GetColor(1), third);
    EXPECT_EQ(palette.GetColor(304), 0) << "freed entries at the end are cleared";
}

TEST(Palette, CurrentColourIsAnEntryOrTheCustomColour)
{
    COru4Palette palette;
    CColorInfo entry;
    palette.GetColorInfo(7, entry);
    EXPECT_TRUE(palette.SetCurrentColorInfo(entry));
    EXPECT_EQ(palette.GetCurrentIndex(), 7);
    EXPECT_FALSE(palette.SetCurrentColorInfo(entry)) << "no change the second time";

    CColorInfo custom;
    custom.m_nColor = 0x010203;
    custom.m_strName = "Own";
    EXPECT_TRUE(palette.SetCurrentColorInfo(custom));
    EXPECT_TRUE(palette.GetCurrentColorInfo().IsEqual(custom));
}

TEST(Palette, ArchivesEveryEntryAndTheCurrentColour)
{
    RegisterPaletteClasses();
    COru4Palette palette;
    palette.SetName("Summer");
    palette.SetColor(0, 0x445566, "Chart", "Slate", 77);
    palette.SetNumColors(20);
    palette.SetEntryFlagged(4, true);
    CColorInfo custom;
    custom.m_nColor = 0x0A0B0C;
    palette.SetCurrentColorInfo(custom);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&palette);
        ar.Flush();
    }
    CMemFile in(file.Detach());
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<COru4Palette> copy(ar.ReadObjectOf<COru4Palette>());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == palette);
    EXPECT_TRUE(copy->IsEntryFlagged(4));
}

TEST(Palette, ADamagedCountOfColoursInUseBeyondItsEntriesStillNamesEveryColour)
{
    // A damaged file may claim more colours in use than it stores entries for; each colour it names must still
    // come from a stored entry rather than end the drawing that asks for it.
    RegisterPaletteClasses();
    COru4Palette palette;
    palette.SetColor(0, 0x445566, "Chart", "Slate", 77);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&palette);
        ar.Flush();
    }
    std::vector<std::uint8_t> bytes = file.Detach();
    // The stored count of colours in use (150) stands just before the background (-1) and the current index (0).
    const std::vector<std::uint8_t> tail{0x96, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    ASSERT_NE(at, bytes.end());
    *at = 0x90;
    *(at + 1) = 0x01; // 400 colours in use

    CMemFile in(std::move(bytes));
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<COru4Palette> copy(ar.ReadObjectOf<COru4Palette>());
    ASSERT_NE(copy, nullptr);
    EXPECT_LE(copy->GetNumColors(), copy->GetArraySize());
    for (int i = 0; i < 400; ++i)
        EXPECT_NO_THROW(copy->GetColorRGB(i)) << i;
    EXPECT_EQ(copy->GetColorRGB(150), 0x445566) << "colours wrap at the entries the file holds";
}

} // namespace
} // namespace corvantia
