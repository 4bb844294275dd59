#include "app/AppTesting.h"
#include "document/DocumentFixtures.h"

#include "app/dialogs/BatchConverterDlg.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

void WriteCondensed(const fs::path& folder, const std::string& title)
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    for (int i = 0; i < 40; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 12.0, (i % 2) * 40.0));
    design->AddChild(std::move(expanded));
    COru4Doc document;
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(ExportConvertedDesign(
        document, (folder / (title + ".ziv")).string(), folder.string(), ExportCode::Condensed, false, nullptr));
}

TEST(BatchConverterDlg, ConvertsTheFolderBesideItsSourcesAndCancelStopsAfterTheFileInHand)
{
    testing::TestApplication();
    testing::TestHome home;
    testing::RegisterDocumentFixtures();
    const fs::path folder = home.Path() / "designs";
    fs::create_directories(folder);
    for (const char* title : {"Rose", "Tulip", "Leaf"})
        WriteCondensed(folder, title);
    // A list that names a colour the chart lacks is reported, and its design still converts.
    std::ofstream(folder / "Rose.txt") << "Rose\nColors: 1\n1. No Such Thread\n";

    CBatchConverterDlg dialog([&](std::string& chosen) {
        chosen = folder.string();
        return true;
    });
    EXPECT_EQ(dialog.ColorDataEdit().text(), "Brisel.tch");
    EXPECT_FALSE(dialog.CancelButton().isEnabled());
    dialog.show();
    EXPECT_FALSE(dialog.CancelledText().isVisible());

    dialog.BrowseButton().click();
    EXPECT_EQ(dialog.FolderEdit().text().toStdString(), folder.string());
    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.ConvertedCount(), 3);
    EXPECT_EQ(dialog.UnconvertedList().count(), 0);
    ASSERT_EQ(dialog.ListErrors().count(), 1);
    EXPECT_EQ(dialog.ListErrors().item(0)->text(), "Rose.txt");
    for (const char* name : {"Rose.ziv", "Tulip.ziv", "Leaf.ziv"}) {
        CZIVDesignDocument written;
        EXPECT_TRUE(written.LoadDesignFile(folder / name)) << name;
    }
    EXPECT_TRUE(dialog.ConvertButton().isEnabled());
    EXPECT_TRUE(dialog.CloseButton().isEnabled());

    // A second run starts its count at 0 with empty lists; Cancel is seen after the first file.
    QTimer::singleShot(0, &dialog.CancelButton(), &QPushButton::click);
    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.ConvertedCount(), 1);
    EXPECT_LE(dialog.ListErrors().count(), 1);
    EXPECT_TRUE(dialog.CancelledText().isVisible());
    EXPECT_TRUE(dialog.ConvertButton().isEnabled());
    EXPECT_FALSE(dialog.CancelButton().isEnabled());
    if (const char* shot = std::getenv("CORVANTIA_SHOT"))
        dialog.grab().save(shot);

    QSignalSpy closed(&dialog, &CBatchConverterDlg::closed);
    dialog.CloseButton().click();
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
} // namespace corvantia
