/*
 * Drives the icon update dialog over a small folder tree and checks what a run writes, counts and
 * reports. WriteDesignTree lays down three design files, and the tests then press Begin with the
 * dialog pointed at that folder. The first test reaches the dialog through its menu command; the
 * others construct it themselves, the last one with a refresh function of its own that presses
 * Close in the middle of a run. Results are read from the dialog's labels and progress bar and
 * from the shadow files beside the designs.
 */
#include "DesignProgram.h"

#include "app/dialogs/OruShadowDlg.h"
#include "app/frame/Commands.h"
#include "document/NativeDesignFile.h"
#include "platform/serial/File.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

// The menu command hands back no pointer, so the dialog is looked up among the top-level windows.
// A hidden dialog is passed over, so null means that none is on screen.
COruShadowDlg* ShownIconUpdate()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<COruShadowDlg*>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

/// A Tajima file at the top, and below it an expanded file and a native file of the older layout without a
/// picture, all written an hour ago.
void WriteDesignTree(const fs::path& root)
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    // A zigzag that climbs slowly: stitch 1 lies at (10, 82), stitch 2 at (20, 4), stitch 3 at
    // (30, 86).
    for (int i = 0; i < 60; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 10.0, (i % 2) * 80.0 + i * 2.0));
    design->AddChild(std::move(expanded));
    COru4Doc document;
    document.InsertDesign(false, std::move(design));
    fs::create_directories(root / "orders");
    ASSERT_TRUE(document.ExportDesignFile(root / "DESIGN.DST"));
    ASSERT_TRUE(document.ExportDesignFile(root / "orders" / "badge.exp"));
    CMemFile older;
    WriteOldLayoutDesign(older, document.Designs());
    const std::vector<std::uint8_t> bytes = older.Detach();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file's time is set back below.
    std::ofstream(root / "orders" / "crest.ziv", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The times are set last because writing a file sets its time to now. Shadow files made by a
    // run are then clearly newer than their designs.
    for (const char* name : {"DESIGN.DST", "orders/badge.exp", "orders/crest.ziv"})
        fs::last_write_time(root / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

void SaveShot(QWidget& window, const char* suffix)
{
    // Without the variable nothing is saved. The suffix is added to the whole path, so a.png with
    // .running.png gives a.png.running.png.
    if (const char* shot = std::getenv("CORVANTIA_SCREENSHOT"))
        window.grab().save(QString::fromLocal8Bit(shot) + suffix);
}

using IconUpdateProgram = testing::DesignProgram;

TEST_F(IconUpdateProgram, ToolsMenuCountsAndRefreshesTheShadowFilesOfAFolderTree)
{
    ASSERT_TRUE(started);
    app.MainFrame()->show();
    const fs::path root = home.Path() / "designs";
    WriteDesignTree(root);

    QAction* command = Command(CommandId::ToolsIconUpdate);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isVisible());
    command->trigger();
    COruShadowDlg* dialog = ShownIconUpdate();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Design Status Properties & Icon Update");
    EXPECT_TRUE(dialog->FolderEdit().text().endsWith('/'));
    // A second trigger with the dialog still open must lead back to the same object.
    command->trigger();
    EXPECT_EQ(ShownIconUpdate(), dialog);

    // A design the user has open with changes of their own stays open and changed.
    CShellDocument* open = app.OpenDocumentFile((root / "DESIGN.DST").string());
    ASSERT_NE(open, nullptr);
    open->SetModified(true);
    // Counted after the Tajima file was opened, so that a document left behind by the run would
    // show as a difference.
    const std::size_t openDocuments = app.Documents().Documents().size();
    dialog->FolderEdit().setText(QString::fromStdString(root.string()));
    // The run takes place inside click(), which is why the results can be read right after it
    // without waiting.
    dialog->BeginButton().click();
    EXPECT_EQ(dialog->PassFolderLine().text().toStdString(), root.string() + "/");
    EXPECT_EQ(dialog->StatusLine().text(), "Update Complete        Total processed:  3");
    EXPECT_EQ(dialog->ProgressBar().value(), 6);
    EXPECT_TRUE(fs::exists(root / "DESIGN.DSTs"));
    EXPECT_TRUE(fs::exists(root / "orders" / "badge.epf"));
    EXPECT_TRUE(fs::exists(root / "orders" / "crest.zpf"));
    EXPECT_EQ(app.Documents().Documents().size(), openDocuments) << "the designs were read without a window";
    EXPECT_TRUE(open->IsModified());
    QTest::qWait(50);
    SaveShot(*dialog, "");

    // The shadow files of the first run are in place now, so the same tree gives a total of 0 and
    // 0 for each format.
    dialog->BeginButton().click();
    EXPECT_EQ(dialog->StatusLine().text(), "Update Complete        Total processed:  0");
    for (int format = 0; format < kIconFormatCount; ++format)
        EXPECT_EQ(dialog->CountLabel(format).text(), "0");

    dialog->CloseButton().click();
    Settle();
    EXPECT_EQ(ShownIconUpdate(), nullptr);
}

TEST_F(IconUpdateProgram, ARunThatFindsNoFolderLeavesTheProgressBarEmpty)
{
    ASSERT_TRUE(started);
    const fs::path root = home.Path() / "designs";
    WriteDesignTree(root);
    COruShadowDlg dialog(root.string(), app.MainFrame());
    dialog.show();
    dialog.BeginButton().click();
    // The bar has to be full before the second run; otherwise finding it empty at the end would
    // prove nothing.
    ASSERT_EQ(dialog.ProgressBar().value(), dialog.ProgressBar().maximum()) << "a finished run fills the bar";

    dialog.FolderEdit().setText(QString::fromStdString((root / "gone").string()));
    dialog.BeginButton().click();
    EXPECT_EQ(dialog.StatusLine().text(), "Bad command line path        Total processed:  0");
    EXPECT_EQ(dialog.ProgressBar().value(), dialog.ProgressBar().minimum());
}

TEST_F(IconUpdateProgram, CloseDuringARunStopsAfterTheFileInHand)
{
    ASSERT_TRUE(started);
    app.MainFrame()->show();
    const fs::path root = home.Path() / "designs";
    WriteDesignTree(root);

    // Declared ahead of the callback, which captures it by reference: the callback is passed to
    // the constructor before the pointer has its value and reads it once the run has begun.
    COruShadowDlg* dialog = nullptr;
    int written = 0;
    auto closeOnFirst = [&dialog, &written](const fs::path& file) {
        // Later files would still be counted though they no longer press Close, so a final count
        // of 1 shows that no second file was taken.
        if (++written == 1) {
            // The counters and the status line as the first file is refreshed.
            EXPECT_EQ(dialog->CountLabel(3).text(), "0") << "DST: counts down as its file is taken";
            EXPECT_EQ(dialog->CountLabel(2).text(), "1") << "EXP:";
            EXPECT_EQ(dialog->CountLabel(0).text(), "1") << "ZIV:";
            EXPECT_EQ(dialog->StatusLine().text().toStdString(), file.string());
            EXPECT_FALSE(dialog->BeginButton().isEnabled());
            SaveShot(*dialog, ".running.png");
            dialog->CloseButton().click();
        }
        // The file in hand is still refreshed after Close was pressed, which is why DESIGN.DSTs
        // exists at the end while the two files under orders have no shadow.
        return RefreshIconData(file);
    };
    dialog = new COruShadowDlg(root.string(), app.MainFrame(), {}, closeOnFirst);
    dialog->setWindowFlag(Qt::Window);
    // The dialog deletes itself on closing, so the pointer must not be used after the run; the end
    // of the test looks for a visible window instead.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QTest::qWait(50);
    dialog->BeginButton().click();
    Settle();

    EXPECT_EQ(written, 1);
    EXPECT_EQ(ShownIconUpdate(), nullptr) << "the window closes once the run stopped";
    EXPECT_TRUE(fs::exists(root / "DESIGN.DSTs"));
    EXPECT_FALSE(fs::exists(root / "orders" / "badge.epf"));
    EXPECT_FALSE(fs::exists(root / "orders" / "crest.zpf"));
}

} // namespace
} // namespace corvantia
