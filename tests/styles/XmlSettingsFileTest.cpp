/*
 * Exercises CXmlSettingsFile through its whole cycle: open for writing or reading, pass values
 * through m_pArchive, close. The fixture gives the user's settings and those for all users
 * separate roots under one temporary folder, the first through XDG_CONFIG_HOME and the second
 * through the current host. Other tests look at the file on disk, or put a wrong one there, to
 * check what closing leaves behind and what opening refuses.
 */
#include "styles/XmlSettingsFile.h"

#include "archive/XArchive.h"
#include "platform/host/WindowlessHost.h"
#include "styles/KeyedFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// The user's settings under a fresh folder, and a host whose program data lies beside it.
class XmlSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (m_folder.Path() / "config").c_str(), 1);
        SetCurrentHost(&m_host);
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so it must stop being the current one before the
        // fixture is destroyed.
        SetCurrentHost(nullptr);
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // Must stay declared before m_host, whose initializer uses its path; the reverse order of
    // destruction also removes the folder after the host is gone.
    testing::TempFolder m_folder;
    WindowlessHost m_host{m_folder.Path() / "host", m_folder.Path() / "data", m_folder.Path() / "user"};
};

TEST_F(XmlSettingsFile, TheUsersFileAndTheOneForAllUsersLieInTheirSettingsFolders)
{
    EXPECT_EQ(CXmlSettingsFile::PathOf("VectorOptions", true),
        m_folder.Path() / "config" / "corvantia" / "Settings" / "VectorOptions.xml");
    EXPECT_EQ(
        CXmlSettingsFile::PathOf("VectorOptions", false), m_folder.Path() / "data" / "Settings" / "VectorOptions.xml");

    // Both rounds use the name "Hoop" but store different widths, 12.5 and 30.0, so a mix-up of
    // the two folders would show as the wrong number.
    for (const bool perUser : {true, false}) {
        SCOPED_TRACE(perUser);
        {
            // The inner scope ends the writer's life before a second object opens the file, so the
            // width can come only from disk.
            CXmlSettingsFile file;
            ASSERT_TRUE(file.Open("Hoop", false, perUser));
            double width = perUser ? 12.5 : 30.0;
            file.m_pArchive->Value("Width", width);
            EXPECT_TRUE(file.Close());
            EXPECT_EQ(file.m_pArchive, nullptr);
            EXPECT_TRUE(file.Close()) << "closing again does nothing";
        }
        CXmlSettingsFile file;
        ASSERT_TRUE(file.Open("Hoop", true, perUser));
        // Starts at 0, which neither round stores, so a read that leaves the variable alone fails
        // the check.
        double width = 0;
        file.m_pArchive->Value("Width", width);
        EXPECT_EQ(width, perUser ? 12.5 : 30.0);
    }
}

TEST_F(XmlSettingsFile, AFileClosedWithoutValuesHoldsOnlyItsEmptyTopObject)
{
    {
        // Nothing calls Close here: leaving the scope has to finish the file, which is then read
        // back as text.
        CXmlSettingsFile file;
        ASSERT_TRUE(file.Open("Empty", false, true));
    }
    const std::optional<std::string> text = ReadWholeFile(CXmlSettingsFile::PathOf("Empty", true));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Empty"), std::string::npos) << *text;
    EXPECT_EQ(text->find("Width"), std::string::npos);
    CXmlSettingsFile file;
    EXPECT_TRUE(file.Open("Empty", true, true));
}

TEST_F(XmlSettingsFile, AMissingFileOrAnotherTopObjectIsNotOpened)
{
    CXmlSettingsFile file;
    EXPECT_FALSE(file.Open("Missing", true, true));
    EXPECT_EQ(file.m_pArchive, nullptr);
    // Nothing was saved under this name, so the folder has to be made before the stream can create
    // the file.
    fs::create_directories(CXmlSettingsFile::PathOf("Other", true).parent_path());
    // Well-formed XML whose top element is not the name asked for, so the refusal comes from the
    // name and not from a parse error.
    std::ofstream(CXmlSettingsFile::PathOf("Other", true)) << "<Else><Width>3</Width></Else>";
    EXPECT_FALSE(file.Open("Other", true, true));
    EXPECT_EQ(file.m_pArchive, nullptr);
}

} // namespace
} // namespace corvantia
