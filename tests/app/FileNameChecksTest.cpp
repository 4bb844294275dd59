/*
 * Checks how the file dialogs treat names: the extensions drawn from a filter string, the tests
 * for extension, existence and overwriting, and the type and name a save dialog starts with.
 * RecordingPrompts keeps each message and answers by itself, so no window waits for a user. Tests
 * that compare message texts call RegisterShellTexts first.
 */
#include "app/dialogs/FileNameChecks.h"
#include "app/shell/ShellTexts.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

TEST(FileNameChecks, TheDefaultExtensionTableFollowsTheFilter)
{
    // Three filter pairs give four strings. Index 0 holds the two-pattern entry less its leading
    // star, index 1 the "ziv" of the first pair, and the other two are empty.
    EXPECT_EQ(DefaultExtensionTable("Design (*.ziv)|*.ziv|Stitches|*.exp;*.dav|All Files (*.*)|*.*||"),
        (std::vector<std::string>{".exp;*.dav", "ziv", "", ""}));
    EXPECT_TRUE(DefaultExtensionTable("").empty());
    // The closing bars add no third entry, and a pattern field is split at its semicolons.
    const auto entries = ParseFilter("Stitches|*.exp;*.dav|All Files (*.*)|*.*||");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.exp", "*.dav"}));
}

TEST(FileNameChecks, ExtensionsAreCheckedAgainstTheFilter)
{
    RegisterShellTexts();
    testing::TempFolder folder;
    const std::string filter = "Stitches|*.exp;*.dav|All Files (*.*)|*.*||";
    struct Case {
        const char* name;
        bool accepted;
        const char* message;
    };
    // Case does not matter, as "a.DAV" passes for *.dav. "a.dst" is refused although the filter
    // also lists *.*, and a name without an extension gets a message of its own.
    for (const Case& c : {Case{"a.DAV", true, ""}, Case{"a.exp", true, ""},
             Case{"a.dst", false, "Invalid file type, please check your file extension !"},
             Case{"a", false, "Invalid file name, please provide file extension!"}}) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the first message belongs to the name under test.
        RecordingPrompts prompts;
        FileNameChecks checks(filter, 0, prompts);
        std::string path = (folder.Path() / c.name).string();
        EXPECT_EQ(checks.CheckFileName(path), c.accepted);
        const auto messages = prompts.Messages();
        EXPECT_EQ(messages.empty() ? "" : messages.front().text, c.message);
    }
}

TEST(FileNameChecks, OwnChecksCompleteAndTestTheName)
{
    RegisterShellTexts();
    testing::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the file exists before the
    // checks look for it.
    std::ofstream(folder / "cap.ziv") << "x";

    RecordingPrompts prompts;
    FileNameChecks open("Design (*.ziv)|*.ziv||", OFN_FILEMUSTEXIST, prompts);
    std::string typed = (folder.Path() / "cap").string();
    EXPECT_TRUE(open.CheckFileName(typed)) << "the filter's extension is added before the existence test";
    EXPECT_EQ(typed, (folder.Path() / "cap.ziv").string());
    // One name that exists and one that does not: the whole list is refused, with a single
    // message.
    std::vector<std::string> several = {typed, (folder.Path() / "gone.ziv").string()};
    EXPECT_FALSE(open.CheckFileNames(several));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "File does not exist.");

    RecordingPrompts asked;
    FileNameChecks save("Design (*.ziv)|*.ziv||", OFN_OVERWRITEPROMPT, asked);
    std::string existing = (folder.Path() / "cap.ziv").string();
    EXPECT_TRUE(save.CheckFileName(existing)) << "the default answer replaces";
    ASSERT_EQ(asked.Messages().size(), 1u);
    EXPECT_EQ(asked.Messages()[0].text, existing + " already exists, Do you want to replace it?");
}

} // namespace
} // namespace corvantia

#include "app/dialogs/FileDialogs.h"

#include "AppTesting.h"

#include <QLineEdit>

namespace corvantia {
namespace {

TEST(FileNameChecks, ThePictureSaveDialogPreselectsByTheProposedName)
{
    RegisterShellTexts();
    const std::string filter = LookupText(IDS_PICTURE_SAVE_FILTER);
    struct Case {
        const char* name;
        bool vector;
        const char* extension;
        int index;
    };
    // The extension of the name picks the type, and a name without one falls back to bmp. The
    // vector flag outweighs the name: "cap.jpg" gives jpg and 4 without it, emf and 6 with it.
    for (const Case& c : {Case{"cap.jpg", false, "jpg", 4}, Case{"cap.pcx", false, "pcx", 3},
             Case{"cap.png", false, "png", 1}, Case{"Untitled", false, "bmp", 1}, Case{"cap.jpg", true, "emf", 6}}) {
        SCOPED_TRACE(c.name);
        const PictureSaveChoice choice = ChoosePictureSave(filter, c.name, c.vector);
        EXPECT_EQ(choice.defaultExtension, c.extension);
        EXPECT_EQ(choice.filterIndex, c.index);
    }
}

TEST(FileNameChecks, TheSaveDialogShowsTheNameWithoutItsExtension)
{
    testing::TestApplication();
    testing::TestHome home;
    RegisterShellTexts();
    CFileSaveAsDlg dialog(
        "Design (*.ziv)|*.ziv||", "cap.ziv", home.Path().string() + "/", nullptr, OFN_OVERWRITEPROMPT);
    // The edit is found by its object name, and the dialog is built but not run.
    const auto edits = dialog.findChildren<QLineEdit*>("fileNameEdit");
    ASSERT_FALSE(edits.isEmpty());
    EXPECT_EQ(edits.front()->text(), "cap");
}

} // namespace
} // namespace corvantia
