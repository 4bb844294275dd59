#include "app/dialogs/FillTypePreviewDlg.h"

#include "app/AppTesting.h"
#include "app/TopStitchingStyleFiles.h"
#include "archive/XArchive.h"
#include "objects/fills/FillClasses.h"
#include "platform/host/Prompts.h"
#include "properties/store/PropManagerBase.h"
#include "styles/KeyedFiles.h"
#include "styles/StyleDefaults.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FillTypePreview, TheChecksumAddsLittleEndianWordsAndTheirRunningSums)
{
    const TempFolder folder;
    struct Case {
        std::string bytes;
        std::uint32_t checksum;
    };
    const Case cases[]
        = {{std::string("\x01\x00\x02\x00", 4), 0x00030004}, {std::string("\x01\x00\x07", 3), 0x00010001},
            {std::string(), 0}, {std::string("\xff\xff\x02\x00", 4), 0x00010000}};
    for (const Case& c : cases) {
        const fs::path path = folder.Path() / "file";
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ComputeFileChecksum(path), c.checksum) << c.bytes.size();
    }
    EXPECT_EQ(ComputeFileChecksum(folder.Path() / "missing"), 0u);
}

TEST(FillTypePreview, StylesAreShownAsPicturesRenderedOnceUntilTheirFileChanges)
{
    TestHome home;
    TestApplication();
    RegisterFillClasses();
    WriteTopStitchingStyle("Dense", 3.0);
    WriteTopStitchingStyle("Open", 8.0);
    WriteBytes(TopStitchingStyleFolder() / "notes.txt", "not a style");

    {
        CFillTypePreviewDlg dialog;
        ASSERT_EQ(dialog.List()->count(), 2);
        EXPECT_EQ(dialog.RenderedTiles(), 2);
        for (int i = 0; i < dialog.List()->count(); ++i)
            EXPECT_FALSE(dialog.List()->item(i)->icon().isNull()) << i;
        EXPECT_TRUE(dialog.Selected().empty());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab().save(QString::fromStdString((fs::temp_directory_path() / "fill-preview.png").string()));
        dialog.List()->setCurrentRow(1);
        EXPECT_EQ(dialog.Selected(), dialog.List()->item(1)->text().toStdString());
        // A double click on a picture picks it and closes the dialog: the events as the window system sends them.
        const QRect first = dialog.List()->visualItemRect(dialog.List()->item(0));
        QWidget* viewport = dialog.List()->viewport();
        const QPointF at = first.center();
        const QPointF global = viewport->mapToGlobal(first.center());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                 QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, global, Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Selected(), dialog.List()->item(0)->text().toStdString());
    }
    {
        CFillTypePreviewDlg dialog;
        EXPECT_EQ(dialog.RenderedTiles(), 0) << "unchanged files keep their pictures";
    }
    WriteTopStitchingStyle("Open", 5.0);
    {
        CFillTypePreviewDlg dialog;
        EXPECT_EQ(dialog.RenderedTiles(), 1) << "only the changed file is drawn again";
    }
}

TEST(FillTypePreview, DeleteRemovesTheChosenStyleAndAnEmptyFolderListsNothing)
{
    TestHome home;
    TestApplication();
    RegisterFillClasses();
    {
        CFillTypePreviewDlg dialog;
        EXPECT_EQ(dialog.List()->count(), 0);
        dialog.OnDelete();
        EXPECT_TRUE(dialog.Selected().empty());
    }
    WriteTopStitchingStyle("Gone", 4.0);
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    CFillTypePreviewDlg dialog;
    ASSERT_EQ(dialog.List()->count(), 1);
    dialog.OnDelete();
    EXPECT_TRUE(prompts.Messages().empty()) << "nothing is asked before an entry is chosen";
    dialog.List()->setCurrentRow(0);
    dialog.OnDelete();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages().front().text, CFillTypePreviewDlg::kDeleteQuestion);
    EXPECT_EQ(dialog.List()->count(), 0);
    EXPECT_FALSE(fs::exists(TopStitchingStylePath("Gone")));
    SetCurrentPrompts(nullptr);
}

} // namespace
} // namespace corvantia::testing
