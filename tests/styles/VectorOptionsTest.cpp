/*
 * Checks that vector options written to the user's settings file come back through CPrjDefaults,
 * and that a file that cannot be used changes nothing. The fixture redirects XDG_CONFIG_HOME
 * before a test body runs, so saving, loading and the raw file access through File() meet in the
 * same temporary folder. The tests compare against values that differ from the defaults, so a load
 * that silently does nothing is noticed.
 */
#include "platform/files/UserFolders.h"
#include "styles/PrjDefaults.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace corvantia {
namespace {

/// Points the user's settings folder at a fresh temporary folder for one test.
class VectorOptionsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is copied because setenv may invalidate the pointer from getenv. The
        // separate flag tells an unset variable from one set to an empty text, so TearDown can
        // remove it instead of leaving it empty.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_saved = old ? old : "";
        m_hadValue = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", m_home.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadValue)
            ::setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    // Built on each call, so call it after SetUp has redirected the variable.
    static std::filesystem::path File() { return UserConfigFolder() / "Settings" / "VectorOptions.xml"; }

private:
    testing::TempFolder m_home;
    std::string m_saved;
    bool m_hadValue = false;
};

TEST_F(VectorOptionsFile, SavedOptionsComeBackIntoNewDefaults)
{
    CVectorOptions options;
    options.MinHoleArea = 7.5;
    options.GenerateTravelWalks = 0;
    options.SatinStitchTypeWidth = 45.0;
    options.MinSingleLineWidth = 12.0;
    ASSERT_TRUE(SaveVectorOptions(options, "VectorOptions", true));
    // Reading the raw text pins the element name and number format, which a save and load that
    // agreed on another format would not show.
    std::stringstream text;
    text << std::ifstream(File()).rdbuf();
    EXPECT_NE(text.str().find("<MinHoleArea>7.5</MinHoleArea>"), std::string::npos) << text.str();

    CPrjDefaults defaults;
    ASSERT_TRUE(defaults.LoadVectorOptions("VectorOptions", true));
    EXPECT_EQ(defaults.VectorOptions.MinHoleArea, 7.5);
    EXPECT_EQ(defaults.VectorOptions.GenerateTravelWalks, 0);
    EXPECT_EQ(defaults.VectorOptions.SatinStitchTypeWidth, 45.0);
    EXPECT_EQ(defaults.VectorOptions.MinSingleLineWidth, 12.0);
    // This option was not changed before saving, so it must still have its default after the round
    // trip.
    EXPECT_EQ(defaults.VectorOptions.MinObjectArea, 50.0);
}

TEST_F(VectorOptionsFile, AMissingOrDamagedFileLeavesTheOptions)
{
    CPrjDefaults defaults;
    EXPECT_FALSE(defaults.LoadVectorOptions("VectorOptions", true));
    EXPECT_EQ(defaults.VectorOptions.MinHoleArea, 12.0);

    // The fresh home has no Settings folder yet, and an ofstream does not create folders.
    std::filesystem::create_directories(File().parent_path());
    // The first text breaks off inside an element, the second is well formed under another top
    // element. Both carry a 3, so finding 12.0 afterwards proves that no part of them was taken
    // over.
    for (const char* damaged : {"<VectorOptions><MinHoleArea>3", "<Other><MinHoleArea>3</MinHoleArea></Other>"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(File(), std::ios::binary) << damaged;
        EXPECT_FALSE(defaults.LoadVectorOptions("VectorOptions", true));
        EXPECT_EQ(defaults.VectorOptions.MinHoleArea, 12.0);
    }
}

TEST_F(VectorOptionsFile, OptionsKeptByAnEarlierBuildAreStillRead)
{
    // Earlier builds wrote the file beside the settings folder, named as the settings, without extension.
    const std::filesystem::path earlier = UserConfigFolder() / "VectorOptions";
    std::filesystem::create_directories(earlier.parent_path());
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is loaded.
    std::ofstream(earlier, std::ios::binary) << "<VectorOptions><MinHoleArea>4.5</MinHoleArea></VectorOptions>";
    CPrjDefaults defaults;
    ASSERT_TRUE(defaults.LoadVectorOptions("VectorOptions", true));
    EXPECT_EQ(defaults.VectorOptions.MinHoleArea, 4.5);

    // Once the options are saved again, the file of the new form is the one read.
    CVectorOptions options;
    // 6.0 differs from the 4.5 in the earlier file, so the value loaded next tells which file was
    // read.
    options.MinHoleArea = 6.0;
    ASSERT_TRUE(SaveVectorOptions(options, "VectorOptions", true));
    ASSERT_TRUE(defaults.LoadVectorOptions("VectorOptions", true));
    EXPECT_EQ(defaults.VectorOptions.MinHoleArea, 6.0);
}

} // namespace
} // namespace corvantia
