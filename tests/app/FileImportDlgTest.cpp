/*
 * Exercises the disk import and export dialog, first on its own and then through the program's
 * menu commands. FmcImage writes an image file that stands in for a diskette, and the "Ixport"
 * section of the profile tells the dialog which drive image and disk kind to start with. Prompts
 * are collected in a list instead of being shown, so the tests can compare the messages in order.
 */
#include "AppTesting.h"
#include "DesignProgram.h"

#include "app/dialogs/FileImportDlg.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "objects/DesignFixtures.h"
#include "platform/settings/SettingsProfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvantia::testing {
namespace {

/// An FMC disk image holding a short zigzag walk under each number.
std::filesystem::path FmcImage(const std::filesystem::path& folder, std::initializer_list<const char*> names)
{
    // The disk has to be formatted before a design can be written to it. One design is written
    // once per name, and the disk holds a pointer to it, so the local design has to live until the
    // last write. A failed step is reported as a test failure, but the path is still returned.
    const std::filesystem::path image = folder / "fmc.img";
    CBarFMC disk;
    disk.InsertImage(0, image);
    EXPECT_EQ(disk.Format(0), 0);
    CDesign design;
    auto walk = Stitched(kRed, {});
    // Forty stitches whose x alternates between 0 and 60 while y climbs by 2, from (0, 0) to (60,
    // 78).
    for (int i = 0; i < 40; ++i)
        walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 60.0, 2.0 * i));
    design.AddChild(std::move(walk));
    disk.SetTargetDesigns({&design});
    for (const char* name : names)
        EXPECT_EQ(disk.WriteDesign(0, 0, name, false), 0) << name;
    return image;
}

class FileImportDialog : public ::testing::Test {
protected:
    FileImportDialog()
    {
        TestApplication();
        SetCurrentPrompts(&prompts);
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while prompts still exists.
    ~FileImportDialog() override { SetCurrentPrompts(nullptr); }

    TestHome home;
    AnsweringPrompts prompts;
    SettingsProfile profile;
};

TEST_F(FileImportDialog, AnEmptyDriveShowsTheTimeoutAndSwitchesToUnknown)
{
    // Written before the dialog is built, because the dialog checks its kind button from this
    // setting.
    profile.WriteInt("Ixport", "LastDiskType", DiskKind::Fdr);
    CFileImport dialog(profile, false);
    EXPECT_EQ(dialog.windowTitle(), "Import");
    EXPECT_EQ(dialog.ImportButton().text(), "&Import");
    EXPECT_TRUE(dialog.KindButton(DiskKind::Fdr).isChecked());
    EXPECT_TRUE(dialog.FormatButton().isEnabled());
    EXPECT_TRUE(dialog.OptionsButton().isEnabled());
    EXPECT_EQ(dialog.DriveBox().count(), 2);
    EXPECT_EQ(dialog.DriveBox().currentText(), "A:");

    dialog.DirectoryButton().click();
    ASSERT_EQ(prompts.messages, (std::vector<std::string>{"Controller timeout"}));
    EXPECT_TRUE(dialog.KindButton(DiskKind::Unknown).isChecked());
    EXPECT_FALSE(dialog.FormatButton().isEnabled());
    EXPECT_FALSE(dialog.OptionsButton().isEnabled());
    EXPECT_EQ(profile.GetInt("Ixport", "LastDiskType", -1), DiskKind::Unknown);

    dialog.ImportButton().click();
    // The list keeps growing: the first timeout is from the directory click above, the other two
    // messages from this import.
    EXPECT_EQ(prompts.messages,
        (std::vector<std::string>{
            "Controller timeout", "Controller timeout", "Unable to detect valid diskette format"}));
}

TEST_F(FileImportDialog, TheOlderFamilysKindChecksNoButtonAndExportingNamesTheDialog)
{
    profile.WriteInt("Ixport", "LastDiskType", DiskKind::Solvane);
    CFileImport dialog(profile, true);
    EXPECT_EQ(dialog.CheckedKind(), DiskKind::Solvane);
    EXPECT_TRUE(dialog.OptionsButton().isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Export");
    EXPECT_EQ(dialog.ImportButton().text(), "Export");
    // Choosing a kind stores it at once, without the dialog being closed.
    dialog.KindButton(DiskKind::Tajima).click();
    EXPECT_EQ(profile.GetInt("Ixport", "LastDiskType", -1), DiskKind::Tajima);
}

TEST_F(FileImportDialog, ADoubleClickedDesignIsReadAndClosesTheDialog)
{
    // Declared before the dialog, so the folder with the image outlives it.
    TempFolder folder;
    CFileImport dialog(profile, false);
    dialog.InsertImage(FmcImage(folder.Path(), {"3", "5"}));
    dialog.show();
    dialog.DirectoryButton().click();
    EXPECT_TRUE(dialog.KindButton(DiskKind::Fmc).isChecked()) << "found by probing";
    ASSERT_EQ(dialog.Directory().count(), 2);
    EXPECT_EQ(dialog.Directory().item(1)->text(), "5:");
    dialog.grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / "file-import.png").string()));

    QListWidgetItem* row = dialog.Directory().item(1);
    // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to the
    // list widget itself.
    const QRect at = dialog.Directory().visualItemRect(row);
    QTest::mouseClick(dialog.Directory().viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(dialog.FileName().text(), "5:");
    QTest::mouseDClick(dialog.Directory().viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Expanded().empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DesignProgram, FileImportPutsTheDesignOfADiskIntoANewDesign)
{
    ASSERT_TRUE(started);
    TempFolder folder;
    app.AppHost().Profile().WriteString("Ixport", "DriveA", FmcImage(folder.Path(), {"5"}).string());
    app.AppHost().Profile().WriteInt("Ixport", "LastDiskType", DiskKind::Fmc);
    ASSERT_TRUE(Command(CommandId::FileImport)->isEnabled());
    // Scheduled before the trigger, which does not return until the modal dialog is closed. The
    // lambda runs inside the dialog's own event loop.
    QTimer::singleShot(100, [] {
        auto* dialog = dynamic_cast<CFileImport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The number is accepted without the colon that the directory shows after it.
        dialog->FileName().setText("5");
        dialog->ImportButton().click();
    });
    Command(CommandId::FileImport)->trigger();
    CDesignDocument* imported = Designs().ActiveDesign();
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->Document().GetDesignCount(), 1);
    EXPECT_GE(imported->Document().GetDesign(0)->Children().size(), 1u);
    EXPECT_TRUE(imported->Document().IsModified());
    EXPECT_TRUE(prompts.messages.empty());

    // Written back under another number, the design is on the disk twice.
    EXPECT_TRUE(Command(CommandId::FileExport)->isEnabled());
    QTimer::singleShot(100, [] {
        auto* dialog = dynamic_cast<CFileImport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->FileName().setText("6");
        dialog->ImportButton().click();
    });
    Command(CommandId::FileExport)->trigger();
    CBarFMC disk;
    // A second disk object reads the image from its path, so the check sees what the export wrote
    // to the file.
    disk.InsertImage(0, app.AppHost().Profile().GetString("Ixport", "DriveA", ""));
    std::vector<CIXDirEntry*> entries;
    disk.ReadDirectory(0, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->GetName(), "6:");
}

} // namespace
} // namespace corvantia::testing
