/*
 * Tests the quick change page and the presets behind it, which are kept in the settings profile.
 * The page opens in defaults mode, takes its starting values from the profile or else from the
 * document's project defaults, and writes them back on apply. Some tests work through the widgets;
 * the last uses CQuickChangePresets directly with its Load and Store. The profile belongs to the
 * current host and is shared, so the fixture clears its keys before and after each test.
 */
#include "app/panels/classic/StitchProperties.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class QuickChangePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CStitchProperties::kPageId, [] { return std::make_unique<CStitchProperties>(); });
        Clear();
    }
    void TearDown() override
    {
        // The sheet goes first, while the page context and the document it was opened on still
        // exist; the keys are removed last.
        prepared.reset();
        ResetPageContext();
        Clear();
    }
    // Removes the keys these tests write or cause to be written. A leftover preset would replace
    // the defaults that the first test expects to see.
    static void Clear()
    {
        SettingsProfile& profile = CurrentHost().Profile();
        for (int preset = 1; preset <= 4; ++preset) {
            profile.RemoveKey(ProfileSection::kDefaults, "strDensity" + std::to_string(preset));
            profile.RemoveKey(ProfileSection::kDefaults, "dStitchLen" + std::to_string(preset));
            profile.RemoveKey("QuickFills", std::to_string(preset));
        }
        profile.RemoveKey("QuickFills", "Count");
        // User fills are stored under their zero-based place in the library: 16 built-in fills
        // take 0 to 15, so the first of the user's own is 16.
        for (const char* key : {"Count", "16", "17"})
            profile.RemoveKey("User Fills", key);
    }
    CStitchProperties& Open()
    {
        ClassicPageSet set;
        set.caption = "Properties";
        // The id of this page lies above the low 32 bits, so it is passed as the high half of the
        // page mask.
        set.pagesHigh = static_cast<std::uint32_t>(CStitchProperties::kPageId >> 32);
        set.mode = PageMode::kDefaults;
        set.document = &document;
        // Kept in the fixture because the returned reference points to a page of this set; opening
        // again replaces the set and ends that reference.
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
        EXPECT_EQ(prepared->pages.size(), 1u);
        prepared->sheet->show();
        QTest::qWait(10);
        return static_cast<CStitchProperties&>(*prepared->pages.front());
    }

    COru4Doc document;
    std::unique_ptr<PreparedPageSet> prepared;
};

TEST_F(QuickChangePage, WithoutSavedPresetsTheListsShowFillsThreeToSixAndTheDefaultsDensity)
{
    document.GetPrjDefaults().StitchParams.m_dDensity = 4.0;
    CStitchProperties& page = Open();
    // Slot 0 shows "3) Fill 3" and slot 3 shows "6) Fill 6".
    for (int preset = 0; preset < 4; ++preset)
        EXPECT_EQ(page.PartitionList(preset).currentText().toStdString(),
            std::to_string(preset + 3) + ") Fill " + std::to_string(preset + 3));
    EXPECT_EQ(page.DensityBox(0).text(), "4.0");
    prepared->sheet->grab().save(
        QString::fromStdString((std::filesystem::temp_directory_path() / "classic-quick-change.png").string()));
}

TEST_F(QuickChangePage, SpinsChoicesAndApplyReachTheProfile)
{
    document.GetPrjDefaults().StitchParams.m_dDensity = 4.0;
    CStitchProperties& page = Open();
    // One step is 0.1, and the boxes move independently: from 4.0 the first goes up to 4.1 and the
    // second down to 3.9.
    page.DensityBox(0).stepBy(1);
    EXPECT_EQ(page.DensityBox(0).text(), "4.1");
    page.DensityBox(1).stepBy(-1);
    EXPECT_EQ(page.DensityBox(1).text(), "3.9");

    // "4) Fill 4": 3.0 points apart, stitches of 60 points, in the units the user reads.
    page.PartitionList(2).setCurrentIndex(3);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test sends it
    // itself. Index 3 is the fourth entry.
    page.PartitionList(2).activated(3);
    const CMeasurements& units = CurrentHost().Units();
    EXPECT_DOUBLE_EQ(page.Presets().partitions[2].density, units.FromPoints(PV_DENSITY, 3.0, nullptr, false));
    // The stitch length is cut to a whole number after conversion, while the density above keeps
    // its fraction.
    EXPECT_EQ(page.Presets().partitions[2].stitchLength,
        static_cast<int>(units.FromPoints(PV_STITCH_LEN, 60.0, nullptr, false)));
    ASSERT_TRUE(prepared->sheet->ApplyPages());

    const SettingsProfile& profile = CurrentHost().Profile();
    EXPECT_EQ(profile.GetString(ProfileSection::kDefaults, "strDensity1", ""), "4.1");
    EXPECT_EQ(profile.GetInt("QuickFills", "Count", 0), 4);
    // A fresh object loaded from the profile shows that the values were stored and not merely held
    // by the page.
    CQuickChangePresets again;
    again.Load(profile, document.GetPrjDefaults());
    EXPECT_EQ(again.partitions[2].name, "4) Fill 4");
    EXPECT_EQ(again.densityTexts[0], "4.1");
}

TEST_F(QuickChangePage, UserFillsFollowTheBuiltInOnesUntilOneIsMissing)
{
    SettingsProfile& profile = CurrentHost().Profile();
    CStandardFill own;
    own.number = 19;
    own.name = "19) Mine";
    own.density = 4.5;
    own.stitchLength = 40;
    own.partitions = 2;
    own.sequence = "10";
    // Count promises three fills, but only 16 and 17 are written. Loading stops at the missing 18
    // without an error, leaving 16 built-in and 2 own fills, 18 in all.
    profile.WriteInt("User Fills", "Count", 3);
    profile.WriteString("User Fills", "16", CStandardFillLibrary::RecordText(own));
    own.name = "20) Also mine";
    profile.WriteString("User Fills", "17", CStandardFillLibrary::RecordText(own));
    CQuickChangePresets presets;
    presets.Load(profile, document.GetPrjDefaults());
    ASSERT_EQ(presets.library.Entries().size(), 18u);
    EXPECT_EQ(presets.library.Entries()[16].name, "19) Mine");
    EXPECT_EQ(presets.library.Entries()[17].name, "20) Also mine");

    // Slot 0 is stored under the key ending in 1, and the fraction is dropped, not rounded: 25.7
    // becomes 25.
    presets.stitchLengths[0] = 25.7;
    presets.Store(profile);
    EXPECT_EQ(profile.GetInt(ProfileSection::kDefaults, "dStitchLen1", 0), 25);
}

} // namespace
} // namespace corvantia::testing
