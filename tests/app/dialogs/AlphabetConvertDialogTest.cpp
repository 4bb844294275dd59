#include "app/AppTesting.h"
#include "app/dialogs/AlphabetConvertDlg.h"
#include "document/DocumentClasses.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QLineEdit>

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

    const int font = sources.findText("DejaVu Sans");
    ASSERT_GE(font, 0);
    sources.setCurrentIndex(font);
    EXPECT_EQ(dialog.TargetBox().currentText(), ".ttm");
}

} // namespace
} // namespace corvantia::testing
