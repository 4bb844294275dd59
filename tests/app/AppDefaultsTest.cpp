/*
 * Saves program defaults to a settings profile and loads them into a fresh object, so what is
 * compared has gone through the stored form. Project defaults and the older pattern library are
 * kept as a size beside a text of hexadecimal digits. The cases spoil one or the other and expect
 * factory values or a library left as it was. Where objects are archived, the document classes are
 * registered before anything is written or read.
 */
#include "app/shell/AppDefaults.h"
#include "document/DocumentClasses.h"
#include "document/patterns/CustomFactory.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace corvantia {
namespace {

TEST(AppDefaults, AFirstStartHasTheFactoryValuesAndLargePagesSurvive)
{
    SettingsProfile profile;
    AppDefaults unloaded;
    // If this wrote anything, the Load below would meet stored values and would no longer show a
    // first start.
    unloaded.Save(profile);
    EXPECT_FALSE(profile.HasKey("Defaults", "bPrintDesign")) << "nothing is written before a load";

    AppDefaults defaults;
    defaults.Load(profile, "/opt/corvantia/bin");
    EXPECT_TRUE(defaults.m_printOptions.bPrintDesign);
    EXPECT_TRUE(defaults.m_printOptions.bPrintStatus);
    EXPECT_FALSE(defaults.m_printOptions.bPrintGrid);
    EXPECT_EQ(defaults.m_nLastDigitizingMode, 8);
    EXPECT_EQ(defaults.m_ptPropSheetPos.x, -1);
    // No Save has run on this object, so the path in the profile was put there by Load itself.
    EXPECT_EQ(profile.GetString("Settings", "LoadPath", ""), "/opt/corvantia/bin");

    // This value needs 33 bits; cut down to 32 on the way, it would come back as 5.
    defaults.m_dwLastColorPage = 0x1'0000'0005ull;
    defaults.m_ptPropSheetPos = {120, -40};
    defaults.m_printOptions.strLogo = "/home/anna/logo.png";
    defaults.Save(profile);
    AppDefaults again;
    again.Load(profile, "/opt/corvantia/bin");
    EXPECT_EQ(again.m_dwLastColorPage, 0x1'0000'0005ull);
    EXPECT_EQ(again.m_ptPropSheetPos.x, 120);
    EXPECT_EQ(again.m_ptPropSheetPos.y, -40);
    EXPECT_EQ(again.m_printOptions.strLogo, "/home/anna/logo.png");
}

TEST(AppDefaults, TheProjectDefaultsAreKeptWholeOrNotAtAll)
{
    RegisterDocumentClasses();
    SettingsProfile profile;
    AppDefaults defaults;
    defaults.Load(profile, "/opt/corvantia/bin");
    ASSERT_NE(defaults.m_pPrjDefaults, nullptr) << "a first start has the factory project defaults";
    // 5.25 has an exact binary form, so the reloaded value can be compared without a tolerance.
    defaults.m_pPrjDefaults->FillDensity = 5.25;
    defaults.m_pPrjDefaults->HoopID = 7;
    defaults.Save(profile);
    EXPECT_TRUE(profile.HasKey("Defaults", "m_bScaleXY")) << "the section is written whatever the archive does";
    AppDefaults again;
    again.Load(profile, "/opt/corvantia/bin");
    ASSERT_NE(again.m_pPrjDefaults, nullptr);
    // Both outcomes are accepted: with a size key the changed values must come back, without one
    // the bytes must be absent too.
    if (profile.HasKey("Defaults", "m_PrjDefaults Size")) {
        EXPECT_EQ(again.m_pPrjDefaults->FillDensity, 5.25);
        EXPECT_EQ(again.m_pPrjDefaults->HoopID, 7) << "the style name is not part of the archived record";
    } else {
        EXPECT_FALSE(profile.HasKey("Defaults", "m_PrjDefaults")) << "the size and the bytes go together";
    }

    // The size stays 2 for all three texts, so they fail differently: "0102" has the stated two
    // bytes but no whole record, "not hex" holds characters that are no digits, and "01" gives one
    // byte where two are announced.
    profile.WriteInt("Defaults", "m_PrjDefaults Size", 2);
    for (const char* damaged : {"0102", "not hex", "01"}) {
        SCOPED_TRACE(damaged);
        profile.WriteString("Defaults", "m_PrjDefaults", damaged);
        AppDefaults fallback;
        fallback.Load(profile, "/opt/corvantia/bin");
        ASSERT_NE(fallback.m_pPrjDefaults, nullptr);
        EXPECT_EQ(fallback.m_pPrjDefaults->FillDensity, CPrjDefaults().FillDensity);
    }
}

/// The settings' text form of a library archived whole, as an older version stored it.
std::string LibraryRecordText(const std::filesystem::path& root, const std::vector<std::string>& stitchNames, int& size)
{
    CCustomFactory library(root);
    for (const std::string& name : stitchNames) {
        auto stitch = std::make_unique<CSpecialStitch>();
        stitch->SetName(name);
        library.AddSpecialStitch(std::move(stitch), nullptr);
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&library);
        // What the archive still buffers must reach the file before Detach takes the bytes, or the
        // record would be cut short.
        ar.Flush();
    }
    const auto bytes = file.Detach();
    size = static_cast<int>(bytes.size());
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // Room for two digits and the closing zero: byte 0x0A becomes "0A", so the text is twice
        // as long as the size says.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

TEST(AppDefaults, ALibraryKeptInTheSettingsJoinsTheUsersLibraryOnce)
{
    RegisterDocumentClasses();
    corvantia::testing::TempFolder folder;
    int size = 0;
    const std::string record = LibraryRecordText(folder / "Older", {"Wave", "Zigzag"}, size);
    struct Case {
        const char* name;
        std::string text;
        int size;
        std::size_t imported;
    };
    for (const Case& c :
        {Case{"whole", record, size, 2}, Case{"cut short", record.substr(0, record.size() / 2), size, 0},
            Case{"not hex", "zz" + record.substr(2), size, 0}, Case{"size 0", record, 0, 0}}) {
        SCOPED_TRACE(c.name);
        SettingsProfile profile;
        profile.WriteInt("Defaults", "Custom Factory Size", c.size);
        profile.WriteString("Defaults", "Custom Factory", c.text);
        CCustomFactory library(folder / "Symbols");
        ImportSettingsPatternLibrary(profile, library);
        // The keys go in every case, also when nothing could be imported, so a damaged record is
        // not tried again.
        EXPECT_FALSE(profile.HasKey("Defaults", "Custom Factory Size"));
        EXPECT_FALSE(profile.HasKey("Defaults", "Custom Factory"));
        ASSERT_EQ(library.SpecialStitches().size(), c.imported);
        if (c.imported > 0) {
            // The names were given without the star; they carry it once they are in the library,
            // and their order is kept.
            EXPECT_EQ(library.GetSpecialStitchAt(0)->m_strName, "*Wave");
            EXPECT_EQ(library.GetSpecialStitchAt(1)->m_strName, "*Zigzag");
        }
        // With the keys gone this call finds nothing to add; a repeated import of the whole record
        // would give four stitches.
        ImportSettingsPatternLibrary(profile, library);
        EXPECT_EQ(library.SpecialStitches().size(), c.imported) << "the import runs once";
    }
}

} // namespace
} // namespace corvantia
