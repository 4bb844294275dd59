#include "app/AppTesting.h"
#include "app/dialogs/AlphabetConvertDlg.h"
#include "app/dialogs/AlphabetEditorDlgs.h"
#include "app/dialogs/AlphabetToolsDlg.h"
#include "document/DocumentClasses.h"
#include "lettering/AlpFixture.h"
#include "lettering/alp/AlpTieRemoval.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QLineEdit>

#include <fstream>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(AlphabetConvertDialog, AnAlphabetBecomesANewFileOfItsFormUnderANewName)
{
    TestApplication();
    RegisterDocumentClasses();
    TempFolder folder;
    CPrjDefaults defaults;
    ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", defaults));
    CAlphabetConvert dialog(nullptr, folder.Path());
    QComboBox& sources = dialog.SourceBox();
    const int fixture = sources.findText("Fixture");
    ASSERT_GE(fixture, 0);
    sources.setCurrentIndex(fixture);
    EXPECT_EQ(dialog.TargetBox().count(), 1);
    EXPECT_EQ(dialog.TargetBox().currentText(), ".ofa");
    EXPECT_EQ(dialog.NameEdit().text(), "Fixture");
    EXPECT_FALSE(dialog.Convert()) << "not over itself";

    dialog.NameEdit().setText("Fixture Copy");
    ASSERT_TRUE(dialog.Convert());
    EXPECT_TRUE(std::filesystem::exists(folder / "Fixture Copy.ofa"));
    EXPECT_GE(sources.findText("Fixture Copy"), 0) << "the new alphabet is listed";

    // Converting onto an alphabet that exists asks first; No, the default, leaves it as it was.
    RegisterAlphabetEditorTexts();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const auto kept = std::filesystem::last_write_time(folder / "Fixture Copy.ofa");
    sources.setCurrentIndex(sources.findText("Fixture"));
    dialog.NameEdit().setText("Fixture Copy");
    EXPECT_FALSE(dialog.Convert());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
        (folder / "Fixture Copy.ofa").string() + " already exists, Do you want to replace it?");
    EXPECT_EQ(std::filesystem::last_write_time(folder / "Fixture Copy.ofa"), kept);
    SetCurrentPrompts(nullptr);

    const int font = sources.findText("DejaVu Sans");
    ASSERT_GE(font, 0);
    sources.setCurrentIndex(font);
    EXPECT_EQ(dialog.TargetBox().currentText(), ".ttm");
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(AlphabetToolsDialogs, TiesGoFromEveryLetterFileAndTheBackupsComeBack)
{
    TestApplication();
    RegisterDocumentClasses();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    TempFolder folder;
    EXPECT_EQ(CAlphabetRestore(nullptr, folder.Path()).exec(), QDialog::Rejected);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "There are no alphabets to restore.");

    using R = AlpRecord;
    AlpFixture alphabet;
    alphabet.letters = {{R::Move(1, 0, 0), R::Move(1, 10, 0), R::Move(1, 10, 0), R::Move(1, 400, 0), R::Move(1, 400, 0),
        R::Move(1, 400, 0)}};
    const std::vector<std::uint8_t> bytes = alphabet.Bytes();
    std::ofstream(folder / "A1.alp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(CAlpConvert(nullptr, folder.Path()).exec(), QDialog::Accepted);
    EXPECT_EQ(prompts.Messages().back().text, "Alphabet conversion complete.");
    EXPECT_TRUE(FilesWithTies(folder.Path()).empty());
    EXPECT_EQ(CAlpConvert(nullptr, folder.Path()).exec(), QDialog::Rejected);
    EXPECT_EQ(prompts.Messages().back().text, "There are no alphabets that can be converted.");

    CAlphabetRestore restore(nullptr, folder.Path());
    restore.RestoreNow();
    EXPECT_EQ(prompts.Messages().back().text, "Alphabet Restore complete.");
    EXPECT_EQ(FilesWithTies(folder.Path()).size(), 1u);
    SetCurrentPrompts(nullptr);
}

} // namespace
} // namespace corvantia::testing
