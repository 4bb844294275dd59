/*
 * Restyles a small tree of design files with the converter dialog and checks which files appear
 * under the destination, which fabric style they carry and how a run is stopped. The fixture
 * writes the tree, a fabric style and the source folder setting before it opens the dialog,
 * because the dialog takes its first contents from them. A click on Convert returns only when the
 * run has ended, yet window events are handled during it, so the tests that interrupt a run queue
 * their input with a timer first.
 */
#include "DesignProgram.h"
#include "app/dialogs/StyleFileConverterDlg.h"
#include "objects/columns/Column.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// Writes a native design of one column at the path.
void WriteColumnDesign(const fs::path& path)
{
    auto design = std::make_unique<CDesign>(0);
    auto column = std::make_unique<CColumn2>(nullptr);
    // The two rails run parallel, 600 long and 80 apart, and get their points before the wireframe
    // and the stitches are calculated.
    column->Rail1Points().Append({0, 0}, PointKind::Corner);
    column->Rail1Points().Append({600, 0}, PointKind::Corner);
    column->Rail2Points().Append({0, 80}, PointKind::Corner);
    column->Rail2Points().Append({600, 80}, PointKind::Corner);
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    design->AddChild(std::move(column));
    COru4Doc document;
    document.InsertDesign(false, std::move(design));
    // Makes the folders above the file as well, which is how Shirts, Bags and Tote come to exist
    // in the tree.
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(document.SaveToPath(path, true));
}

std::string FabricOf(const fs::path& file)
{
    CZIVDesignDocument document;
    // The checks run from left to right, so the first design and its first child are reached only
    // when they exist. Any failure gives a text that matches no fabric style used here, so the
    // comparison fails with a readable value.
    if (!document.LoadDesignFile(file) || document.Designs().empty() || document.Designs()[0]->Children().empty())
        return "(unreadable)";
    return document.Designs()[0]->Children()[0]->Style().FabricStyleName;
}

/// A source tree of three folders, a fabric style "Denim", and the converter opened from the Tools menu.
class StyleConverterProgram : public DesignProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started);
        // Saved before the dialog opens, so that its list of fabric styles already contains Denim.
        CStyleDefaults().SaveFabricStyle("Denim");
        WriteColumnDesign(source / "Cap.ziv");
        WriteColumnDesign(source / "Rose.ziv");
        WriteColumnDesign(source / "Shirts" / "Collar.ziv");
        WriteColumnDesign(source / "Bags" / "Tote" / "Strap.ziv");
        // An output stream does not create folders, so this has to follow the writing of
        // Strap.ziv, which made Bags. The temporary stream closes at the end of the statement,
        // leaving the text on disk.
        std::ofstream(source / "Bags" / "Torn.ziv") << "not a design";
        // A link back up the tree is not followed.
        fs::create_directory_symlink(source, source / "Shirts" / "Again");
        CurrentHost().Profile().WriteString(ProfileSection::kFile, "FilePath", source.string());

        app.MainFrame()->show();
        Command(CommandId::ToolsStyleConverter)->trigger();
        // The dialog is not modal, so the command returns with it still open and it can be looked
        // up as a child of the main frame.
        dialog = app.MainFrame()->findChild<CStyleFileConverter*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_FALSE(dialog->isModal());
    }

    void ChooseStyle(const QString& name)
    {
        const int index = dialog->FabricStyles().findText(name);
        ASSERT_GE(index, 0);
        dialog->FabricStyles().setCurrentIndex(index);
    }

    // The home belongs to the base class and is built before these members, so its path can be
    // used to initialise them.
    fs::path source = home.Path() / "designs";
    fs::path destination = home.Path() / "styled";
    // Found among the main frame's children and owned there, so the fixture does not delete it.
    CStyleFileConverter* dialog = nullptr;
};

TEST_F(StyleConverterProgram, ATreeOfFoldersIsRestyledIntoTheMatchingFoldersUnderTheDestination)
{
    EXPECT_EQ(dialog->windowTitle(), CStyleFileConverter::kCaption);
    EXPECT_EQ(dialog->SourceEdit().text().toStdString(), source.string())
        << "without a folder of its own the source shows the file folder";
    EXPECT_FALSE(dialog->CancelButton().isEnabled());
    EXPECT_EQ(dialog->OutputType(), ExportCode::Native);
    ASSERT_EQ(dialog->FabricStyles().count(), 2);
    EXPECT_EQ(dialog->FabricStyles().itemText(0), "None");
    EXPECT_EQ(dialog->FabricStyles().itemText(1), "Denim");
    ChooseStyle("Denim");
    dialog->DestinationEdit().setText(QString::fromStdString(destination.string()));

    QTest::mouseClick(&dialog->ConvertButton(), Qt::LeftButton);
    QTest::qWait(50);
    dialog->grab().save(QString::fromStdString((fs::temp_directory_path() / "style-converter.png").string()));

    EXPECT_EQ(dialog->StatusText(), "Conversion Complete");
    // Each file keeps its path relative to the source, so Bags/Tote/Strap.ziv lands in Bags/Tote
    // below the destination.
    for (const fs::path& written : {destination / "Cap.ziv", destination / "Rose.ziv",
             destination / "Shirts" / "Collar.ziv", destination / "Bags" / "Tote" / "Strap.ziv"}) {
        SCOPED_TRACE(written.string());
        EXPECT_EQ(FabricOf(written), "Denim");
    }
    EXPECT_FALSE(fs::exists(destination / "Shirts" / "Again"));
    // A file that cannot be read does not stop the run or change its closing message; it is listed
    // by file name, without its folder.
    ASSERT_EQ(dialog->UnconvertedList().count(), 1);
    EXPECT_EQ(dialog->UnconvertedList().item(0)->text(), "Torn.ziv");
    EXPECT_TRUE(dialog->CloseButton().isEnabled());
    EXPECT_TRUE(dialog->ConvertButton().isEnabled());
    EXPECT_FALSE(dialog->CancelButton().isEnabled());
    const SettingsProfile& profile = CurrentHost().Profile();
    // Both folders are stored, although the source was never edited and only came from the general
    // file folder setting.
    EXPECT_EQ(profile.GetString(ProfileSection::kFile, "StyleDestFilePath", ""), destination.string());
    EXPECT_EQ(profile.GetString(ProfileSection::kFile, "StyleSourceFilePath", ""), source.string());
}

TEST_F(StyleConverterProgram, CancelStopsAfterTheCurrentFileAndLeavesTheSubFoldersAlone)
{
    dialog->DestinationEdit().setText(QString::fromStdString(destination.string()));
    bool cancelWasOn = false;
    bool closeWasOff = false;
    // The first window events handled during the run come after the first file.
    QTimer::singleShot(0, dialog, [&] {
        // The button states hold only during the run, so they are noted here and checked once the
        // click on Convert has returned.
        cancelWasOn = dialog->CancelButton().isEnabled();
        closeWasOff = !dialog->CloseButton().isEnabled();
        QTest::mouseClick(&dialog->CancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(&dialog->ConvertButton(), Qt::LeftButton);

    EXPECT_TRUE(cancelWasOn);
    EXPECT_TRUE(closeWasOff);
    EXPECT_EQ(dialog->StatusText(), "***** Cancelled before completed converting all files! *****");
    // The two booleans add up to 1 when exactly one of the files was written. Which one came first
    // does not matter.
    EXPECT_EQ(fs::exists(destination / "Cap.ziv") + fs::exists(destination / "Rose.ziv"), 1);
    // The files directly in the source come before its subfolders, so a run stopped after the
    // first file has not made any of them.
    EXPECT_FALSE(fs::exists(destination / "Shirts"));
    EXPECT_FALSE(fs::exists(destination / "Bags"));
    EXPECT_TRUE(dialog->isVisible()) << "Cancel stops the run, not the dialog";
}

// Escape and the caption's close button during a run ask it to stop after the current file, as Cancel does, and
// keep the dialog open; once the run has ended, Escape closes the dialog.
TEST_F(StyleConverterProgram, EscapeOrClosingDuringARunStopsItAndKeepsTheDialog)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        // Each pass writes to a folder of its own, so files from the first cannot count for the
        // second. The second pass also shows that a stopped run leaves the dialog ready for
        // another.
        const fs::path target = destination / (escape ? "escaped" : "closed");
        dialog->DestinationEdit().setText(QString::fromStdString(target.string()));
        QTimer::singleShot(0, dialog, [&] {
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        QTest::mouseClick(&dialog->ConvertButton(), Qt::LeftButton);

        EXPECT_EQ(dialog->StatusText(), "***** Cancelled before completed converting all files! *****");
        EXPECT_EQ(fs::exists(target / "Cap.ziv") + fs::exists(target / "Rose.ziv"), 1);
        EXPECT_FALSE(fs::exists(target / "Shirts"));
        EXPECT_TRUE(dialog->isVisible());
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << "between runs Escape closes the dialog";
}

TEST_F(StyleConverterProgram, ADestinationInsideTheSourceTreeIsNotConvertedAgain)
{
    // The files at the top of the source are converted first, so this folder already exists and
    // holds Cap.ziv when the run reaches Shirts. It has to be skipped there, or its files would be
    // copied into a second Styled folder inside it.
    const fs::path inside = source / "Shirts" / "Styled";
    dialog->DestinationEdit().setText(QString::fromStdString(inside.string()));
    QTest::mouseClick(&dialog->ConvertButton(), Qt::LeftButton);

    EXPECT_EQ(dialog->StatusText(), "Conversion Complete");
    EXPECT_TRUE(fs::exists(inside / "Cap.ziv"));
    EXPECT_TRUE(fs::exists(inside / "Shirts" / "Collar.ziv"));
    EXPECT_TRUE(fs::exists(inside / "Bags" / "Tote" / "Strap.ziv"));
    EXPECT_FALSE(fs::exists(inside / "Shirts" / "Styled")) << "the converted files are not converted once more";
}

using FreshStyleConverter = DesignProgram;

TEST_F(FreshStyleConverter, WithoutAnyFolderChosenYetBothFoldersShowTheHomeFolder)
{
    ASSERT_TRUE(started);
    app.MainFrame()->show();
    Command(CommandId::ToolsStyleConverter)->trigger();
    auto* dialog = app.MainFrame()->findChild<CStyleFileConverter*>();
    ASSERT_NE(dialog, nullptr);
    // Comparing as paths instead of strings keeps a doubled separator in the text from failing the
    // test.
    EXPECT_EQ(fs::path(dialog->SourceEdit().text().toStdString()), home.Path());
    EXPECT_EQ(fs::path(dialog->DestinationEdit().text().toStdString()), home.Path());
}

} // namespace
} // namespace corvantia::testing
