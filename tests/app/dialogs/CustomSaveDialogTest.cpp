/*
 * Tests saving a custom pattern: the dialog's questions, its controls for each kind, and the rule
 * that picks a type and category for the saved pattern. The fixture gives each dialog test its own
 * library with one shape, Rose, in the category Flowers, so a test may replace it without
 * affecting the next. Messages objects supply a fixed answer to prompts and record what was asked.
 * The target rule is a plain function and is tested from a table without a dialog.
 */
#include "app/AppTesting.h"
#include "app/panels/PageMessages.h"
#include "app/patterns/PatternDialogs.h"
#include "document/PatternFixtures.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomSave.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

class CustomSaveDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before any widget is created, so this comes first.
        testing::TestApplication();
        testing::RegisterDocumentFixtures();
        CustomOutlineList square;
        // The run returns to its first point, which closes the outline.
        square.push_back(testing::RunThrough(104, {{0, 0}, {100, 0}, {100, 100}, {0, 0}}));
        testing::AddPatternFill(library, "Rose", CustomType::kShape, square);
        library.PatternFills().front()->m_categories = {"Flowers"};
    }

    // Declared before the library, whose path is built from it: members are initialised in the
    // order of their declaration.
    testing::TestHome home;
    CCustomFactory library{home.Path() / "library"};
};

TEST_F(CustomSaveDialog, ANameOfAnotherCaseAsksBeforeTheOldPatternIsReplaced)
{
    // No has to come before Yes. After No the old pattern is still there for the second pass to
    // collide with, whereas Yes removes it.
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        const testing::Messages prompts(answer);
        CCustomSaveDlg dialog(&library, true);
        dialog.SetCategory("Flowers");
        dialog.NameField()->setText("ROSE");
        dialog.accept();
        ASSERT_EQ(prompts.told.size(), 1u);
        EXPECT_EQ(prompts.told.front(), "File already exists.  Replace it?");
        const bool replaced = answer == PromptAnswer::Yes;
        // Both results follow the answer: Yes accepts the dialog and Rose can no longer be found,
        // while No leaves the dialog unaccepted and Rose in the library.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, replaced);
        EXPECT_EQ(library.FindCustom("Rose", CustomType::kShape) == nullptr, replaced);
    }
}

TEST_F(CustomSaveDialog, AnEmptyNameKeepsTheDialogOpen)
{
    const testing::Messages prompts(PromptAnswer::Ok);
    CCustomSaveDlg dialog(&library, true);
    dialog.accept();
    EXPECT_EQ(prompts.told, std::vector<std::string>{"Please enter a name for the custom shape."});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(CustomSaveDialog, KindsShowTheirControls)
{
    // Written before the dialog is constructed, so the setting is already in place for the
    // visibility checks.
    CurrentHost().Profile().WriteInt("Settings", "CreateVarnoShapes", 0);
    CCustomSaveDlg dialog(&library, false);
    // Qt reports the children of an unshown window as not visible, so the checks for visible
    // controls need the dialog on screen.
    dialog.show();
    EXPECT_FALSE(dialog.MakerShapeBox()->isVisible());
    EXPECT_FALSE(dialog.OriginalShapeBox()->isVisible());
    EXPECT_FALSE(dialog.GetCreateInMakerLibrary());
    EXPECT_EQ(dialog.CategoryList()->currentText(), "Flowers");

    dialog.KindButton(CustomSaveKind::kTie)->click();
    EXPECT_TRUE(dialog.RotationList()->isVisible());
    EXPECT_TRUE(dialog.TieList()->isVisible());
    EXPECT_FALSE(dialog.CategoryList()->isEnabled());
    dialog.KindButton(CustomSaveKind::kDesign)->click();
    EXPECT_FALSE(dialog.RotationList()->isVisible());
    EXPECT_TRUE(dialog.CategoryList()->isEnabled());

    // A selection that cannot be a shape saved as sequins becomes a sequin stitch.
    dialog.SequinBox()->click();
    EXPECT_EQ(dialog.GetKind(), CustomSaveKind::kDecorativeStitch);
    EXPECT_EQ(dialog.KindButton(CustomSaveKind::kDecorativeStitch)->text(), "Sequin Stitch");
    EXPECT_FALSE(dialog.KindButton(CustomSaveKind::kDesign)->isEnabled());
}

TEST(CustomSaveTargets, EachKindGoesToItsFolder)
{
    struct Case {
        bool sequin;
        int kind;
        bool specialStitch;
        int type;
        const char* category;
    };
    // The category passed in is "Cars" each time, but only a shape or design without sequins keeps
    // it. A tie gives the same target with and without sequins, and specialStitch is set only for
    // the decorative stitch without sequins.
    const Case cases[] = {
        {false, CustomSaveKind::kShape, false, CustomType::kShape, "Cars"},
        {false, CustomSaveKind::kDesign, false, CustomType::kEmbroideryShape, "Cars"},
        {false, CustomSaveKind::kDecorativeStitch, true, CustomType::kDecorativeStitch, ""},
        {false, CustomSaveKind::kTie, false, CustomType::kTie, ""},
        {true, CustomSaveKind::kShape, false, CustomType::kSequinShape, ""},
        {true, CustomSaveKind::kDecorativeStitch, false, CustomType::kSequinPattern, ""},
        {true, CustomSaveKind::kTie, false, CustomType::kTie, ""},
    };
    for (const Case& c : cases) {
        // Adding 10 for sequins gives two cases of the same kind different labels in a failure
        // report.
        SCOPED_TRACE(c.kind + (c.sequin ? 10 : 0));
        const CustomSaveTarget target = ChooseSaveTarget(c.sequin, c.kind, "Cars");
        EXPECT_EQ(target.specialStitch, c.specialStitch);
        EXPECT_EQ(target.type, c.type);
        EXPECT_EQ(target.category, c.category);
    }
}

} // namespace
} // namespace corvantia
