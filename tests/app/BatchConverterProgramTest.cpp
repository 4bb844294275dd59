/*
 * Takes the batch converter through a whole session inside the running program: designs are
 * written to disk, converted first by folder and file type, then by picking a single file, and the
 * results are opened again. The sources have to exist before the first conversion. Reading the
 * results back through the program's own open path checks the files themselves, not just the count
 * that the dialog reports.
 */
#include "DesignProgram.h"
#include "document/DocumentFixtures.h"

#include "app/dialogs/BatchFileConverter.h"
#include "app/frame/Commands.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

// Writes one design in the format chosen by the code. The path passed on ends in .ziv for each
// format, yet the Expanded design is later picked as Leaf.exp, so the extension follows the code.
// A failed ASSERT leaves only this function; the calling test goes on.
void WriteDesign(const fs::path& folder, const std::string& title, int code)
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    // A zigzag from (0, 0) over (12, 40) and (24, 0) to (468, 40). The 40 points are the number
    // each reopened design must reach.
    for (int i = 0; i < 40; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 12.0, (i % 2) * 40.0));
    design->AddChild(std::move(expanded));
    COru4Doc document;
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(
        ExportConvertedDesign(document, (folder / (title + ".ziv")).string(), folder.string(), code, false, nullptr));
}

// Finds the converter among the top-level windows, or returns null. Hidden ones are skipped, so
// the same lookup can also show that the dialog has been closed.
CBatchFileConverter* OpenConverter()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* converter = qobject_cast<CBatchFileConverter*>(window); converter && converter->isVisible())
            return converter;
    return nullptr;
}

using BatchConverterProgram = testing::DesignProgram;

TEST_F(BatchConverterProgram, ToolsMenuConvertsAFolderAndPickedFilesThatTheProgramOpensAgain)
{
    ASSERT_TRUE(started);
    app.MainFrame()->show();
    const fs::path source = home.Path() / "designs";
    const fs::path destination = home.Path() / "converted";
    fs::create_directories(source);
    fs::create_directories(destination);
    WriteDesign(source, "Rose", ExportCode::Tajima);
    WriteDesign(source, "Tulip", ExportCode::Tajima);
    WriteDesign(source, "Leaf", ExportCode::Expanded);

    QAction* command = Command(CommandId::ToolsBatchConverter);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), "&Batch Converter...");
    command->trigger();
    CBatchFileConverter* converter = OpenConverter();
    ASSERT_NE(converter, nullptr);
    // The first trigger returned with the dialog still open, so it does not block the program. A
    // second one must bring back the same window, not add another.
    command->trigger();
    EXPECT_EQ(OpenConverter(), converter);

    converter->SourceEdit().setText(QString::fromStdString(source.string()));
    converter->DestinationEdit().setText(QString::fromStdString(destination.string()));
    // The type filter lets Rose and Tulip through and leaves out Leaf, hence 2 of the 3 designs in
    // the folder.
    converter->InputTypes().setCurrentIndex(converter->InputTypes().findData(BatchInput::Tajima));
    converter->ConvertButton().click();
    EXPECT_EQ(converter->ConvertedCount(), 2);

    // Has to be in place before the click, because the click opens the file dialog that it
    // answers.
    testing::FileDialogAnswer answer(0, (source / "Leaf.exp").string());
    converter->SelectFilesButton().click();
    EXPECT_TRUE(answer.answered);
    ASSERT_EQ(converter->SelectedPaths().size(), 1u);
    converter->ConvertButton().click();
    // The picked file replaces the folder as the source, and the count starts afresh with each
    // run: 1, not 3.
    EXPECT_EQ(converter->ConvertedCount(), 1);
    EXPECT_EQ(converter->StatusText().text(), "Conversion Complete");
    QTest::qWait(50);
    if (const char* shot = std::getenv("CORVANTIA_SCREENSHOT"))
        converter->grab().save(QString::fromLocal8Bit(shot));

    // All three names must be there: two from the folder run and one from the picked file.
    for (const char* name : {"Rose.ziv", "Tulip.ziv", "Leaf.ziv"}) {
        SCOPED_TRACE(name);
        CShellDocument* opened = app.OpenDocumentFile((destination / name).string());
        ASSERT_NE(opened, nullptr);
        auto* document = dynamic_cast<COru4Doc*>(opened->DocumentInterface());
        ASSERT_NE(document, nullptr);
        std::vector<CExpandedPoint> stitches;
        document->GetDesign(0)->AppendStitches(stitches);
        // A lower bound, so a converted file may hold more stitches than were written, but not
        // fewer.
        EXPECT_GE(stitches.size(), 40u);
    }

    converter->CloseButton().click();
    Settle();
    EXPECT_EQ(OpenConverter(), nullptr);
}

} // namespace
} // namespace corvantia
