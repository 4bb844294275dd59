/*
 * Checks the helpers around home machine formats: which extensions count, which colour chart goes
 * with them, which message a result code yields and which hoop holds a design. Lengths in the
 * expected texts go through the host's units, so they follow whatever unit the host shows. The
 * hoop choice works on the design's extents in tenths of a millimetre, and Choose comes before the
 * hoop size is asked for.
 */
#include "formats/home/HomeFormats.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::string Shown(int points)
{
    std::string text;
    CurrentHost().Units().FromPoints(6, points, &text, true);
    return text;
}

TEST(HomeFormats, ExtensionsAndColourCharts)
{
    for (const char* home : {"PEC", "Pes", "jef+", "vip", "sew"})
        EXPECT_TRUE(IsHomeFormatOrPec(home) && IsHomeFormat(home)) << home;
    for (const char* other : {"dst", "exp", "", "pes+"})
        EXPECT_FALSE(IsHomeFormatOrPec(other)) << other;

    std::filesystem::path chart;
    ASSERT_TRUE(GetDefaultColorChart("JEF", chart));
    EXPECT_EQ(chart, CurrentHost().ShippedFolder(DataKind::ColorData) / "- SEW Default Colors.clr");
    ASSERT_TRUE(GetDefaultColorChart("pcm", chart));
    EXPECT_EQ(chart.filename(), "- PCS Default Colors.clr");
    // chart still holds the PCS path from the call above, so the check for empty shows that a
    // failed lookup clears it.
    EXPECT_FALSE(GetDefaultColorChart("vip", chart));
    EXPECT_TRUE(chart.empty());
}

TEST(HomeFormats, BridgeResultsBecomeMessages)
{
    EXPECT_EQ(GnErrorText(GnError::Field140x200, 0),
        "Unable to save because design size exceeds the sewing field of " + Shown(1400) + "  x  " + Shown(2000)
            + ".\n\nHint:  Make sure design is centered.");
    EXPECT_EQ(GnErrorText(GnError::Untranslatable, 3), "Unable to translate data.");
    EXPECT_EQ(GnErrorText(GnError::UntranslatableToo, 1), "Unable to translate data.");
    EXPECT_EQ(GnErrorText(0, 1), "");
    EXPECT_EQ(GnErrorText(0, 0), "Unknown error");
    EXPECT_NE(GnErrorText(0, 4).find("split into\n4 files\n"), std::string::npos);

    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    // With no error and a single file there is nothing to tell, so the three calls leave two
    // messages: an error and a notice about two files.
    ReportGnError(0, 1);
    ReportGnError(GnError::NoStitches, 1);
    ReportGnError(0, 2);
    SetCurrentPrompts(nullptr);
    const auto messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "There are not any stitches in the file.");
    EXPECT_EQ(messages[0].icon, PromptIcon::Error);
    EXPECT_EQ(messages[1].icon, PromptIcon::Information);
}

TEST(HomeFormats, HoopsTheDesignFitsCentred)
{
    // 120 mm square around its centre.
    HomeHoopChoice pes(HomeHoopChoice::Variant::Pes, {-600, 600, 600, -600});
    EXPECT_EQ(pes.Hoops().size(), 9u);
    EXPECT_FALSE(pes.Fits(0));
    EXPECT_TRUE(pes.Fits(1));
    EXPECT_EQ(pes.FirstFitting(), 1);
    EXPECT_EQ(pes.HoopText(1), Shown(1300) + " x " + Shown(1800));
    // Hoop 1 is 1300 by 1800 tenths, which takes the 1200 wide design, and GetHoopSize answers in
    // whole millimetres, 130 by 180.
    pes.Choose(pes.FirstFitting(), 40);
    int width = 0, height = 0;
    pes.GetHoopSize(width, height);
    EXPECT_EQ(width, 130);
    EXPECT_EQ(height, 180);
    EXPECT_EQ(pes.GetPesVersion(), 40);

    // Wider than the largest hoop of the other variant, which keeps its first version number.
    HomeHoopChoice jef(HomeHoopChoice::Variant::Jef, {-701, 100, 700, -100});
    EXPECT_EQ(jef.FirstFitting(), -1);
    EXPECT_EQ(jef.Title(), "Terlin (*.jef)");
    jef.Choose(2, 10);
    jef.GetHoopSize(width, height);
    // width still held 130 from the first variant, so the 0 is written by this call.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(jef.GetPesVersion(), 60);
}

} // namespace
} // namespace corvantia
