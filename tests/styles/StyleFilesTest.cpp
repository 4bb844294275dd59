/*
 * Tests how project defaults and fabric styles are loaded from and saved to disk, and how project
 * defaults pass through a property store. The StyleFolder fixture redirects the user's data
 * folder, so the file tests work in a temporary place and the old setting returns afterwards. A
 * recurring check is that a load which fails on damaged data leaves the target object unchanged.
 * Tests that watch for questions install a local prompts object through a global setter and must
 * take it out again before that object dies.
 */
#include "colors/Oru4Palette.h"
#include "generator/params/ParamClasses.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DesignNotes.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include "support/InterruptedWrites.h"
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
        // The value is copied into a string before the variable is changed, because the pointer
        // from getenv may not stay valid after setenv.
        m_saved = old ? old : "";
        // Kept apart from the text so that TearDown can tell a variable that was unset from one
        // that was set but empty.
        m_hadValue = old != nullptr;
        ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
        // This must follow the change of the variable, or the folder would be made in the user's
        // real data. WriteStyle needs it to exist, since a file stream creates no folders.
        std::filesystem::create_directories(FabricStylesFolder());
    }
    void TearDown() override
    {
        if (m_hadValue)
            ::setenv("XDG_DATA_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // Puts raw bytes under a style's name without going through an archive, so a test can plant
    // damaged content.
    void WriteStyle(const std::string& name, const std::string& bytes)
    {
        std::ofstream(StyleFilePath(name), std::ios::binary) << bytes;
    }

private:
    testing::TempFolder m_home;
    std::string m_saved;
    bool m_hadValue = false;
};

// A missing file counts as a failed load but still resets the object: 2.0 goes back to 3.8 and the
// name to "Default". A file that exists but cannot be read is treated differently, as the next
// test shows.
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
    // The length is given because the bytes end in a zero, which would otherwise be taken as the
    // end of the string. A class name follows, but no object data.
    WriteStyle("Broken", std::string("\xff\xff\x01\x00", 4) + "CPrjDefaults");
    WriteStyle("Foreign", "<xml>not a style</xml>");
    // An empty file exists, so it falls under damage and must not bring the factory values back.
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

TEST_F(StyleFolder, AStyleFileLoadsWholeAndACutOneChangesNothing)
{
    // The fixture registers no classes, so a test that stores whole objects does it first.
    RegisterStitchParamClasses();
    RegisterPaletteClasses();
    RegisterStyleClasses();
    CPrjDefaults saved;
    saved.FillDensity = 2.5;
    saved.Grid.m_bShowGrid = 1;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&saved);
        ar.Close();
    }
    const std::string bytes(file.Bytes().begin(), file.Bytes().end());
    WriteStyle("Denim", bytes);
    // Half the file is enough for reading to begin and then run out, which would expose a loader
    // that writes into its target as it goes.
    WriteStyle("Cut", bytes.substr(0, bytes.size() / 2));

    CPrjDefaults loaded;
    EXPECT_TRUE(loaded.LoadStyleFile("Denim"));
    EXPECT_EQ(loaded.FillDensity, 2.5);
    EXPECT_EQ(loaded.Grid.m_bShowGrid, 1);
    // The saved object was never named "Denim", so this name comes from the style that was asked
    // for.
    EXPECT_EQ(loaded.Name, "Denim");

    CPrjDefaults kept;
    kept.FillDensity = 2.0;
    EXPECT_FALSE(kept.LoadStyleFile("Cut"));
    EXPECT_EQ(kept.FillDensity, 2.0);
    EXPECT_EQ(kept.Grid.m_bShowGrid, 0);
}

/// Answers every question with No and remembers that it was asked.
class AnswersNo final : public Prompts {
public:
    PromptAnswer Ask(const PromptMessage& message) override
    {
        asked.push_back(message.text);
        return PromptAnswer::No;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    std::vector<std::string> asked;
};

// A file that cannot be opened gives an empty string and no error.
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The defaults are a local that is gone on return, so later reads of the style's own Defaults
// depend on it having kept a copy. The name is left for the caller to deal with.
std::unique_ptr<CFabricStyle> MakeDenim()
{
    CPrjDefaults defaults;
    defaults.FillDensity = 2.5;
    auto style = std::make_unique<CFabricStyle>(&defaults);
    style->SewSpeed = 900;
    style->FeedMode = 1;
    style->TailLength = 2;
    style->AutofeedUpperLimit = 33;
    // "Script" with 7 is listed twice with different first values, so a lookup shows which entry
    // wins.
    style->Alphabets = {{1, "Block", 4}, {0, "Script", 7}, {1, "Script", 7}};
    return style;
}

TEST_F(StyleFolder, AFabricStyleWriteKilledAtAnyPointLeavesTheOldFileOrTheNewOneWhole)
{
    RegisterStitchParamClasses();
    RegisterPaletteClasses();
    RegisterStyleClasses();
    ASSERT_TRUE(MakeDenim()->SaveStyleFile("Denim"));
    auto changed = MakeDenim();
    // The speed is the one value that differs from the saved style, so the old and the new file
    // can be told apart.
    changed->SewSpeed = 600;
    // Accepts either version, since the tail length is 2 in both. A fresh object is used for each
    // call, so nothing from an earlier load can make a bad file look good.
    const auto opens = [](const std::filesystem::path&) {
        CFabricStyle loaded(nullptr);
        return loaded.LoadFabricFile("Denim") && loaded.GetTailLength() == 2;
    };
    testing::ExpectKilledWritesLeaveAWholeFile(
        FabricStyleFolder() / "Denim.FAB", [&] { return changed->SaveStyleFile("Denim"); }, opens);
}

TEST_F(StyleFolder, FabricStyleKeepsAllButItsAutofeedValues)
{
    RegisterStitchParamClasses();
    RegisterPaletteClasses();
    RegisterStyleClasses();
    ASSERT_TRUE(MakeDenim()->SaveStyleFile("Denim"));
    EXPECT_TRUE(std::filesystem::exists(FabricStyleFolder() / "Denim.FAB"));

    CFabricStyle loaded(nullptr);
    // The saved style holds 33 here, so finding 12 after the load shows that the file does not
    // supply this value.
    loaded.AutofeedUpperLimit = 12;
    // The loaded list replaces this one: three entries remain and "Old" is no longer found.
    loaded.Alphabets = {{1, "Old", 1}};
    ASSERT_TRUE(loaded.LoadFabricFile("Denim"));
    EXPECT_EQ(loaded.GetName(), "Denim");
    EXPECT_EQ(loaded.GetSewSpeed(), 900);
    EXPECT_EQ(loaded.GetFeedMode(), 1);
    EXPECT_EQ(loaded.GetTailLength(), 2);
    EXPECT_EQ(loaded.GetAutofeedUpperLimit(), 12);
    // The object was built from null, so the 2.5 can only have come from the file.
    EXPECT_EQ(loaded.Defaults->FillDensity, 2.5);
    ASSERT_EQ(loaded.Alphabets.size(), 3u);
    EXPECT_EQ(loaded.FindAlphabet("Block", 4), 1);
    // A result of 0 means no match, but it is also the first value of the leading "Script" entry,
    // so the two cannot be told apart by the result alone.
    EXPECT_EQ(loaded.FindAlphabet("Block", 5), 0);
    EXPECT_EQ(loaded.FindAlphabet("Script", 7), 0) << "the first matching entry counts";
    EXPECT_EQ(loaded.FindAlphabet("Old", 1), 0);
}

TEST_F(StyleFolder, FabricStyleAsksBeforeReplacingAndRefusesDamage)
{
    RegisterStitchParamClasses();
    RegisterPaletteClasses();
    RegisterStyleClasses();
    ASSERT_TRUE(MakeDenim()->SaveStyleFile("Denim"));
    const std::filesystem::path path = FabricStyleFolder() / "Denim.FAB";
    const std::string before = FileBytes(path);

    AnswersNo prompts;
    SetCurrentPrompts(&prompts);
    CFabricStyle second(nullptr);
    EXPECT_FALSE(second.SaveStyleFile("Denim"));
    // The reset comes before the ASSERT, which leaves the test on failure and would otherwise keep
    // the global pointing at a dead local.
    SetCurrentPrompts(nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0], "The style 'Denim' already exists, would you like to overwrite it?");
    EXPECT_EQ(FileBytes(path), before);

    // Just the last five bytes are missing, so nearly everything can be read before the damage
    // shows. The target must still be unchanged afterwards.
    std::ofstream(FabricStyleFolder() / "Cut.FAB", std::ios::binary) << before.substr(0, before.size() - 5);
    const auto kept = MakeDenim();
    kept->SewSpeed = 700;
    // Covers a damaged file, a missing one and a name with a path. Unlike project defaults, a
    // fabric style keeps its values even when the file is missing: the speed stays 700, not the
    // 900 in the file.
    for (const char* name : {"Cut", "Nowhere", "../Denim"})
        EXPECT_FALSE(kept->LoadFabricFile(name)) << name;
    EXPECT_EQ(kept->GetSewSpeed(), 700);
    EXPECT_EQ(kept->Alphabets.size(), 3u);
}

TEST_F(StyleFolder, FabricStyleObjectFormFollowsTheFileVersion)
{
    RegisterStitchParamClasses();
    RegisterPaletteClasses();
    RegisterStyleClasses();
    const auto stored = MakeDenim();
    stored->Name = "Denim";
    // Indexes -1 and 6 must give back the whole style, while index 0 is checked by size alone and
    // never read.
    for (int index : {-1, 0, 6}) {
        SCOPED_TRACE(index);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // The index has to be set before the object is written, because it decides what the
            // object puts into the archive.
            ar.SetDownRevIndex(index);
            ar.WriteObject(stored.get());
            ar.Close();
        }
        CMemFile readBack(file.Bytes());
        CArchive ar(&readBack, CArchive::load);
        if (index == 0) {
            EXPECT_LT(file.Bytes().size(), 40u) << "the oldest versions get no fabric style data";
            continue;
        }
        // The caller owns the object that was read, so it goes straight into a unique_ptr.
        std::unique_ptr<CFabricStyle> loaded(ar.ReadOwnedObjectOf<CFabricStyle>());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(ar.BytesLeft(), 0u);
        EXPECT_EQ(loaded->GetName(), "Denim");
        EXPECT_EQ(loaded->Alphabets.size(), 3u);
        ASSERT_TRUE(loaded->Defaults);
        EXPECT_EQ(loaded->Defaults->FillDensity, 2.5);
    }
}

TEST_F(StyleFolder, StyleNamesCannotLeaveTheStylesFolder)
{
    WriteStyle("Inside", "x");
    // The file really exists outside the folder, so "../Outside" has to be refused for its name
    // and not because nothing was found. It is written directly rather than through WriteStyle,
    // which builds paths from style names.
    std::ofstream(FabricStylesFolder().parent_path() / "Outside.ST3") << "x";
    // A name with a path is refused with a message and leaves the defaults as they were.
    for (const char* name : {"../Outside", "Sub/Inside", "Back\\slash", ".."}) {
        SCOPED_TRACE(name);
        RecordingPrompts prompts;
        SetCurrentPrompts(&prompts);
        CPrjDefaults defaults;
        defaults.FillDensity = 2.0;
        defaults.Name = "Denim";
        EXPECT_FALSE(defaults.LoadStyleFile(name));
        SetCurrentPrompts(nullptr);
        EXPECT_EQ(defaults.Name, "Denim");
        EXPECT_EQ(defaults.FillDensity, 2.0);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_NE(prompts.Messages()[0].text.find("cannot be used"), std::string::npos);
    }
}

// The exchange callback reports through this global which defaults it was given. The pointer is
// good only while that object lives.
CPrjDefaults* g_seen = nullptr;

void WalkDefaults(CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*)
{
    g_seen = &defaults;
    defaults.DefaultStyle.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, "Walk", 0, nullptr);
}

// The mark is added to the exchanged name alone: with the flag at 1, "Default" becomes "Default*"
// and the StyleHasChanged key appears. A separate store is used for each case, so keys from the
// first cannot show up in the second.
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
    // The key must be the group name of walk type 105, since that is how the matching sub-style is
    // found.
    defaults.DefaultStyle.SubStyles.emplace("Walk.Bean", std::make_unique<CStyleDefaults>());
    defaults.DefaultStyle.SubStyles.at("Walk.Bean")->SetWalkType(105);

    CPropManager store;
    store.SetObjectTypeCode(kWalkKind);
    defaults.ExchangeProperties(store, false);
    // This has to be checked before the source is exchanged below, because that call runs the same
    // callback and overwrites the pointer.
    EXPECT_EQ(g_seen, &defaults);
    EXPECT_TRUE(store.HasKey("walk.StLength"));

    CPrjDefaults source;
    source.DefaultStyle.SetWalkType(105);
    source.DefaultStyle.Params.StitchLine.StLength = 33.0;
    CPropManager edited;
    edited.SetObjectTypeCode(kWalkKind);
    source.ExchangeProperties(edited, false);
    // The store was filled from the source while defining. With defining off, the next exchange
    // applies its values to the target instead, and the edited key names the value that was
    // changed.
    edited.SetDefining(false);
    edited.SetEditedKey("walk.StLength", "Walk");
    defaults.ExchangeProperties(edited, false);
    EXPECT_EQ(defaults.StyleHasChanged, 1);
    EXPECT_EQ(defaults.DefaultStyle.Params.StitchLine.StLength, 33.0);
    // The 33.0 must land in the default style and in its "Walk.Bean" sub-style, or the two would
    // disagree about the same walk type.
    EXPECT_EQ(defaults.DefaultStyle.SubStyles.at("Walk.Bean")->Params.StitchLine.StLength, 33.0);
}

} // namespace
} // namespace corvantia
