#include "platform/files/UserFolders.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace corvantia {
namespace {

/// Points the user's data folder at a fresh temporary folder for one test.
class StyleFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_saved = old ? old : "";
        m_hadValue = old != nullptr;
        ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
        std::filesystem::create_directories(FabricStylesFolder());
    }
    void TearDown() override
    {
        if (m_hadValue)
            ::setenv("XDG_DATA_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    void WriteStyle(const std::string& name, const std::string& bytes)
    {
        std::ofstream(StyleFilePath(name), std::ios::binary) << bytes;
    }

private:
    testing::TempFolder m_home;
    std::string m_saved;
    bool m_hadValue = false;
};

TEST_F(StyleFolder, AMissingStyleGivesTheFactoryValues)
{
    CPrjDefaults defaults;
    defaults.FillDensity = 2.0;
    defaults.Name = "Denim";
    EXPECT_FALSE(defaults.LoadStyleFile("Nowhere"));
    EXPECT_EQ(defaults.FillDensity, 3.8);
    EXPECT_EQ(defaults.Name, "Default");
}

TEST_F(StyleFolder, ADamagedOrForeignStyleLeavesTheDefaultsAsTheyWere)
{
    WriteStyle("Broken", std::string("\xff\xff\x01\x00", 4) + "CPrjDefaults");
    WriteStyle("Foreign", "<xml>not a style</xml>");
    WriteStyle("Empty", "");
    for (const char* name : {"Broken", "Foreign", "Empty"}) {
        CPrjDefaults defaults;
        defaults.FillDensity = 2.0;
        defaults.Name = "Denim";
        EXPECT_FALSE(defaults.LoadStyleFile(name)) << name;
        EXPECT_EQ(defaults.FillDensity, 2.0) << name;
        EXPECT_EQ(defaults.Name, "Denim") << name;
    }
}

TEST_F(StyleFolder, StyleNamesCannotLeaveTheStylesFolder)
{
    WriteStyle("Inside", "x");
    std::ofstream(FabricStylesFolder().parent_path() / "Outside.ST3") << "x";
    CPrjDefaults defaults;
    defaults.FillDensity = 2.0;
    EXPECT_FALSE(defaults.LoadStyleFile("../Outside"));
    EXPECT_EQ(defaults.Name, "Default");
    EXPECT_EQ(defaults.FillDensity, 3.8);
}

CPrjDefaults* g_seen = nullptr;

void WalkDefaults(CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*)
{
    g_seen = &defaults;
    defaults.DefaultStyle.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, "Walk", 0, nullptr);
}

TEST(PrjDefaultsPages, StyleNameCarriesTheChangedMark)
{
    CPrjDefaults defaults;
    CPropManager plain;
    plain.SetObjectTypeCode(-1);
    defaults.ExchangeProperties(plain, false);
    EXPECT_EQ(plain.GetString("StyleName"), "Default");
    EXPECT_FALSE(plain.HasKey("StyleHasChanged"));
    EXPECT_TRUE(plain.HasKey("color.RGB"));
    EXPECT_TRUE(plain.HasKey("project.WorkspaceWidth"));

    defaults.StyleHasChanged = 1;
    CPropManager changed;
    changed.SetObjectTypeCode(-1);
    defaults.ExchangeProperties(changed, false);
    EXPECT_EQ(changed.GetString("StyleName"), "Default*");
    EXPECT_EQ(changed.GetInt("StyleHasChanged"), 1);
}

TEST(PrjDefaultsPages, AppliedWalkValuesReachTheWalkTypesSubStyle)
{
    constexpr int kWalkKind = 0x10000001;
    RegisterKindDefaultsExchange(kWalkKind, &WalkDefaults);
    CPrjDefaults defaults;
    defaults.DefaultStyle.SetWalkType(105);
    defaults.DefaultStyle.SubStyles.emplace("Walk.Bean", std::make_unique<CStyleDefaults>());
    defaults.DefaultStyle.SubStyles.at("Walk.Bean")->SetWalkType(105);

    CPropManager store;
    store.SetObjectTypeCode(kWalkKind);
    defaults.ExchangeProperties(store, false);
    EXPECT_EQ(g_seen, &defaults);
    EXPECT_TRUE(store.HasKey("walk.StLength"));

    CPrjDefaults source;
    source.DefaultStyle.SetWalkType(105);
    source.DefaultStyle.Params.StitchLine.StLength = 33.0;
    CPropManager edited;
    edited.SetObjectTypeCode(kWalkKind);
    source.ExchangeProperties(edited, false);
    edited.SetDefining(false);
    edited.SetEditedKey("walk.StLength", "Walk");
    defaults.ExchangeProperties(edited, false);
    EXPECT_EQ(defaults.StyleHasChanged, 1);
    EXPECT_EQ(defaults.DefaultStyle.Params.StitchLine.StLength, 33.0);
    EXPECT_EQ(defaults.DefaultStyle.SubStyles.at("Walk.Bean")->Params.StitchLine.StLength, 33.0);
}

} // namespace
} // namespace corvantia
