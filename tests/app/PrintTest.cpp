/*
 * Follows printing from the menu commands to finished pages: the print dialog and its options, the
 * preview, the barcode sheets and the arithmetic that divides a design over pages. Modal dialogs
 * are answered by polling timers, which have to be started before the call that opens the dialog
 * because that call returns after it closes. Results are read from the text of a written PDF, from
 * the preview widget or straight from the layout functions. Program tests change the application's
 * own print options and profile, so steps within one test build on those before.
 */
#include "DesignProgram.h"

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/PrintDialog.h"
#include "app/shell/AppDefaults.h"
#include "app/shell/DesignLookup.h"
#include "app/shell/PrintCommands.h"
#include "app/view/print/BarcodeSheets.h"
#include "app/view/print/DesignSheetLayout.h"
#include "colors/ColorInfo.h"
#include "hoops/HoopDatabase.h"
#include "platform/db/SqlDatabase.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/Grid.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::AddStitches;
using testing::DesignProgram;

/// Chooses printing to a PDF file in the next print dialog and confirms it, as the user does.
class PrintToFileAnswer {
public:
    explicit PrintToFileAnswer(const fs::path& file, std::function<void(COru4PrintDialog&)> adjust = {})
    {
        // The callback holds this object's address, so the object has to stay where it is and
        // outlive the command that opens the dialog. Destroying it destroys the timer, which ends
        // the polling.
        QObject::connect(&m_timer, &QTimer::timeout, [this, file, adjust] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<COru4PrintDialog*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped before anything is clicked: confirming may run a nested event loop, in
                // which the next tick would answer the dialog a second time.
                m_timer.stop();
                auto* printers = dialog->findChild<QComboBox*>("printers");
                // Gives -1 when the list lacks this entry. The dialog is confirmed all the same,
                // but answered stays false and the test fails at its own check.
                const int toFile = printers->findText("Print to File (PDF)");
                printers->setCurrentIndex(toFile);
                dialog->findChild<QLineEdit*>("filename")->setText(QString::fromStdString(file.string()));
                // Runs after the file is chosen and before OK, so its changes are among the values
                // the dialog takes over.
                if (adjust)
                    adjust(*dialog);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                answered = toFile >= 0;
                return;
            }
        });
        // Ticks every 50 ms, since the dialog does not exist yet when the timer starts.
        m_timer.start(50);
    }
    bool answered = false;

private:
    QTimer m_timer;
};

std::string FileText(const fs::path& path)
{
    // Binary mode keeps the bytes as written; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int PdfPages(const std::string& pdf)
{
    int pages = 0;
    // The search also hits "/Type /Pages", the node that groups the pages. Comparing twelve
    // characters sorts it out, so a one-page file with one entry of both kinds counts as 1.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pages;
}

TEST_F(DesignProgram, AnOpenedDesignPrintsToAPdfFileThroughThePrintDialog)
{
    ASSERT_TRUE(started);
    const fs::path native = home.Path() / "rose.ziv";
    {
        // Saved and destroyed before the program opens the file, so the printed design comes from
        // disk and not from this object.
        COru4Doc source;
        AddStitches(source);
        source.SetNote("Thread: polyester 40");
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    ASSERT_NE(app.OpenDocumentFile(native.string()), nullptr);
    EXPECT_TRUE(Command(CommandId::FilePrint)->isVisible());
    EXPECT_TRUE(Command(CommandId::FilePrint)->isEnabled());

    const fs::path pdf = home.Path() / "rose.pdf";
    bool hadOptions = false;
    PrintToFileAnswer answer(pdf, [&](COru4PrintDialog& dialog) {
        hadOptions = dialog.DesignBox()->isChecked() && dialog.StatusBox()->isChecked();
        EXPECT_FALSE(dialog.BackgroundBox()->isEnabled()) << "a white background has nothing to print";
        // Entry 1 of the scaling list is the print mode 1 that is expected in the application's
        // options after OK.
        dialog.ScalingList()->setCurrentIndex(1);
    });
    Command(CommandId::FilePrint)->trigger();
    ASSERT_TRUE(answer.answered);
    EXPECT_TRUE(hadOptions) << "the dialog starts from the application's options";
    const std::string written = FileText(pdf);
    ASSERT_GT(written.size(), 1000U);
    EXPECT_EQ(written.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPages(written), 1) << "a small design and its status block share one page";
    EXPECT_EQ(app.m_defaults.m_printOptions.nPrintMode, 1) << "the choice goes back to the application";
}

/// A printer that writes the pages into a PDF file.
std::unique_ptr<QPrinter> PdfPrinter(const fs::path& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file.string()));
    // A fixed paper size keeps the page counts independent of the default paper of the machine.
    printer->setPageSize(QPageSize(QPageSize::Letter));
    return printer;
}

TEST_F(DesignProgram, BarcodeSheetsHoldSixDesignsOrThirtySixHoopsToAPage)
{
    ASSERT_TRUE(started);
    CMainFrame& frame = *app.MainFrame();
    const fs::path designSheet = home.Path() / "designs.pdf";
    // A result of -1 means that nothing could be printed; otherwise it is the number of cells
    // written. The first attempt fails because no font is named, the second because the named font
    // does not exist.
    EXPECT_EQ(frame.WriteDesignBarcodes(*PdfPrinter(designSheet)), -1);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back(), "Unable to find a font name for the creating barcode");
    CurrentHost().Profile().WriteString("Barcode", "FontFace", "No Such Barcode Face");
    EXPECT_EQ(frame.WriteDesignBarcodes(*PdfPrinter(designSheet)), -1);
    EXPECT_EQ(prompts.messages.back(), "Unable to create the font for printing barcodes.");
    // Any installed font will do, because the test counts pages and does not scan the bars.
    const QString face = QFontDatabase::families().value(0);
    ASSERT_FALSE(face.isEmpty());
    CurrentHost().Profile().WriteString("Barcode", "FontFace", face.toStdString());

    CDesignLookupDb& lookup = app.DesignLookup();
    ASSERT_TRUE(lookup.Open());
    // Gets a row in the lookup but no file on disk, so eight rows lead to seven cells.
    lookup.AddEntry((home.Path() / "gone.ziv").string());
    for (int i = 0; i < 7; ++i) {
        const fs::path file = home.Path() / ("design" + std::to_string(i) + ".ziv");
        COru4Doc design;
        AddStitches(design);
        ASSERT_TRUE(design.SaveDesignFile(file));
        lookup.AddEntry(file.string());
    }
    EXPECT_EQ(frame.WriteDesignBarcodes(*PdfPrinter(designSheet)), 7) << "a design whose file is gone is skipped";
    // Six cells fill the first page and the seventh starts another.
    EXPECT_EQ(PdfPages(FileText(designSheet)), 2);
    // Writing the sheet closes the lookup that the test opened, so code that goes on using it must
    // open it again.
    EXPECT_FALSE(lookup.IsOpen());

    SqlDatabase& hoops = *app.GetHoopDatabase()->Database();
    // Removes the existing links, so that the hoops inserted below are the only ones joined to a
    // machine.
    ASSERT_TRUE(hoops.Execute("DELETE FROM [MachineToHoop]"));
    // Hoops 9001 to 9040 are selectable and 9041 is not. With the automatic cell that makes 41
    // cells: 36 on the first page and five on the second.
    for (int id = 1; id <= 41; ++id) {
        ASSERT_TRUE(hoops.Execute("INSERT INTO [Hoop] ([Hoop ID], [Hoop Name], [Metric Name], [Selectable]) "
                                  "VALUES (?, ?, ?, ?)",
            {std::int64_t{9000 + id}, "Hoop " + std::to_string(id), "Hoop " + std::to_string(id),
                std::int64_t{id <= 40 ? 1 : 0}}));
        ASSERT_TRUE(hoops.Execute(
            "INSERT INTO [MachineToHoop] ([Machine ID], [Hoop ID]) VALUES (27, ?)", {std::int64_t{9000 + id}}));
    }
    const fs::path hoopSheet = home.Path() / "hoops.pdf";
    EXPECT_EQ(frame.WriteHoopBarcodes(*PdfPrinter(hoopSheet)), 41) << "the automatic cell and forty selectable hoops";
    EXPECT_EQ(PdfPages(FileText(hoopSheet)), 2);
}

TEST_F(DesignProgram, ASaveGivesTheDesignALookupRowWhenTheOptionAsks)
{
    ASSERT_TRUE(started);
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* design = Designs().ActiveDesign();
    ASSERT_NE(design, nullptr);
    AddStitches(design->Document());
    const fs::path file = home.Path() / "rose.ziv";
    ASSERT_TRUE(design->SaveTo(file));
    EXPECT_EQ(app.CountDesignLookup(), 0) << "the option is off by default";
    CurrentHost().Profile().WriteInt("Options", CDesignLookupDb::kAddOnSaveKey, 1);
    // Saved twice with the option on: the first save adds the row, the second must find it again
    // instead of adding another.
    ASSERT_TRUE(design->SaveTo(file));
    ASSERT_TRUE(design->SaveTo(file));
    EXPECT_EQ(app.CountDesignLookup(), 1) << "a design that has its row keeps it";
    EXPECT_EQ(app.FindDesignLookupId(file.string()), 1);
}

TEST(BarcodeSheet, CellsFillColumnsOfTwelveThreeToAPage)
{
    using Layout = BarcodeSheetLayout;
    // Design cells start at 200 and reach 5200 at index 5, the last place on a page; index 6 is
    // back at 200 on the next page.
    EXPECT_EQ(Layout::DesignCell(5).top, 5200);
    EXPECT_EQ(Layout::DesignCell(6).page, 1);
    EXPECT_EQ(Layout::DesignCell(6).top, 200);
    const int width = 4800;
    // Rows are 500 apart, so row 11 lies at 200 + 11 * 500 = 5700. Columns share the width without
    // a margin of 200 on both sides: (4800 - 400) / 3 gives 1466, hence 200, 1666 and 3132. Index
    // 35 is the last cell of the third column, and 36 opens page 1.
    for (const auto& [index, page, left, top] : {std::tuple{0, 0, 200, 200}, std::tuple{11, 0, 200, 5700},
             std::tuple{12, 0, 1666, 200}, std::tuple{35, 0, 3132, 5700}, std::tuple{36, 1, 200, 200}}) {
        SCOPED_TRACE(index);
        const Layout::Cell cell = Layout::HoopCell(index, width);
        EXPECT_EQ(cell.page, page);
        EXPECT_EQ(cell.left, left);
        EXPECT_EQ(cell.top, top);
    }
    // The number is filled up to six digits and the prefix tells designs from hoops. The asterisks
    // are the start and stop characters of Code 39.
    EXPECT_EQ(DesignBarcodeText(42), "*MB-201-000042*");
    EXPECT_EQ(HoopBarcodeText(7), "*MB-301-000007*");
}

/// One run of stitches with a colour change between steps, stacked to the given height (0.1 mm).
void AddColourRuns(COru4Doc& document, int colours, double height)
{
    document.InsertDesign(false);
    auto run = std::make_unique<CExpStitch>();
    for (int step = 0; step < colours; ++step) {
        // The change sits at the height of the step it leads to, and there is none before the
        // first step, so the number of steps equals the number of colours.
        if (step > 0)
            run->m_stitches.emplace_back(
                ExpandedFunction::ColorChange, CPoint2D(0, height * step / std::max(colours - 1, 1)));
        // Spreads the steps evenly from 0 to the height: three colours over 3000 lie at 0, 1500
        // and 3000. The lower bound of 1 avoids a division by zero for a single colour.
        const double y = height * step / std::max(colours - 1, 1);
        // Twelve stitches 40 apart zigzag by 30, so a step is 440 wide and the top one reaches 30
        // above the nominal height.
        for (int i = 0; i < 12; ++i)
            run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 40.0, y + (i % 2) * 30.0));
    }
    for (int step = 0; step < colours; ++step) {
        CColorInfo colour;
        // The index repeats after eight steps, but code and name differ from step to step, so the
        // colour list has a separate text for each.
        colour.m_nColorIndex = step % 8;
        colour.m_nCode = 1800 + step;
        colour.m_strName = "Thread " + std::to_string(step + 1);
        run->SetColorInfo(&colour, step);
    }
    document.GetCurrentDesign()->AddChild(std::move(run));
}

/// The pages of the next print preview; the preview is closed once it has drawn them.
class PreviewPages {
public:
    PreviewPages()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_timer.stop();
                // Has to be read while the dialog is still open; rejecting it afterwards lets the
                // preview command return.
                pages = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
                dialog->reject();
                return;
            }
        });
        m_timer.start(50);
    }
    // Stays -1 until a preview has been seen, which no expected page count can match.
    int pages = -1;

private:
    QTimer m_timer;
};

TEST_F(DesignProgram, PrintPreviewShowsTheSheetsPagesWithTheDesignsNumberAsABarcode)
{
    ASSERT_TRUE(started);
    struct Case {
        const char* name;
        int mode;
        int colours;
        double height;
        const char* notes;
        int pages;
    };
    // Names an installed font, because the sheet carries the design's number as a barcode and a
    // missing font would leave a message that the check after the loop would find.
    CurrentHost().Profile().WriteString("Barcode", "FontFace", QFontDatabase::families().value(0).toStdString());
    // A reference to the application's own options, so the settings of a case take effect at once
    // and those of the last case remain after the loop.
    PrintOptions& options = app.m_defaults.m_printOptions;
    for (const Case& c :
        {Case{"fill page, 10 colours", 1, 10, 600, "", 1}, Case{"fill page, 13 colours", 1, 13, 600, "", 2},
            Case{"fill page, 60 colours and notes", 1, 60, 600, "Hoop: 15 cm\nBacking: tear-away", 4},
            Case{"actual size, 300 mm tall", 0, 3, 3000, "", 3}}) {
        SCOPED_TRACE(c.name);
        Command(CommandId::FileNew)->trigger();
        CDesignDocument* design = Designs().ActiveDesign();
        ASSERT_NE(design, nullptr);
        AddColourRuns(design->Document(), c.colours, c.height);
        design->Document().SetNote(c.notes);
        const fs::path file = home.Path() / (std::to_string(c.colours) + ".ziv");
        ASSERT_TRUE(design->SaveTo(file));
        ASSERT_TRUE(app.OpenDesignLookup());
        // Gives the saved design its row, and with it the number for the barcode, before the
        // preview asks for one.
        app.AddDesignLookupEntry(file.string());
        app.CloseDesignLookup();
        options.nPrintMode = c.mode;
        // The grid and the origin print over the whole design area.
        options.bPrintGrid = options.bPrintOrigin = true;
        // The print option alone is not enough: grid and origin are offered for printing when the
        // design itself shows them, so both settings are switched on.
        design->Document().GetPrjDefaults().Grid.m_bShowGrid = 1;
        design->Document().GetPrjDefaults().Grid.m_bShowOrigin = 1;
        PreviewPages preview;
        ASSERT_TRUE(app.PrintCommands()->PrintPreview());
        // Ten colours fit beside the design, thirteen push the status block to a second page. The
        // 300 mm design needs two pages at actual size and a third for its status.
        EXPECT_EQ(preview.pages, c.pages);
    }
    EXPECT_TRUE(prompts.messages.empty()) << "the barcode font is found";

    // A design shown in 3-D prints through the renderer, on the same pages.
    Designs().ActiveDesign()->Document().GetPrjDefaults().ShowIn3D = 1;
    PreviewPages rendered;
    ASSERT_TRUE(app.PrintCommands()->PrintPreview());
    // The last design of the loop is still active with its options, so the count is again two
    // design pages and one status page.
    EXPECT_EQ(rendered.pages, 3);
}

TEST_F(DesignProgram, PrintSetupKeepsTheOptionsOnOkAndNothingOnCancel)
{
    ASSERT_TRUE(started);
    CPrintCommands* print = app.PrintCommands();
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(Command(CommandId::FilePrintSetup)->isVisible());
    // Cancel comes first, while the status option is still on, and must leave it on. In the
    // opposite order OK would have switched it off already and the cancelled pass could not tell a
    // kept option from a changed one.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        bool shown = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<COru4PrintDialog*>(window); dialog && dialog->isVisible()) {
                    answer.stop();
                    shown = true;
                    // Unchecked in both passes, so the button pressed afterwards is what decides
                    // whether the option changes.
                    dialog->StatusBox()->setChecked(false);
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                }
        });
        answer.start(50);
        EXPECT_EQ(print->PrintSetup(), confirm);
        ASSERT_TRUE(shown);
        EXPECT_EQ(app.m_defaults.m_printOptions.bPrintStatus, !confirm);
    }
}

TEST(DesignSheet, PagesFollowTheDesignsSizeAndTheStatusBlock)
{
    struct Case {
        const char* name;
        int mode;
        bool design;
        bool logo;
        int height;
        int colours;
        const char* notes;
        int designPages;
        int statusPage;
        int lastPage;
        bool notesOwnPage;
    };
    // A page of 200 by 280 mm.
    for (const Case& c : {
             // The expected values are the design's pages, the page on which the status starts,
             // the last page, and whether the notes take a page of their own. A design page of -1
             // means that the design is not printed, and the status then begins on page 1.
             Case{"fill page, 10 colours", 1, true, false, 500, 10, "", 1, 1, 1, false},
             Case{"fill page, 13 colours", 1, true, false, 500, 13, "", 1, 2, 2, false},
             Case{"300 mm tall at actual size", 0, true, false, 3000, 3, "", 2, 3, 3, false},
             Case{"60 colours with notes", 1, true, false, 500, 60, "some notes", 1, 2, 4, true},
             Case{"design not printed", 0, false, false, 500, 3, "", -1, 1, 1, false},
             Case{"short design with the logo", 0, true, true, 1500, 3, "", 1, 2, 2, false},
         }) {
        SCOPED_TRACE(c.name);
        PrintOptions options;
        options.nPrintMode = c.mode;
        options.bPrintDesign = c.design;
        options.bPrintLogo = c.logo;
        SheetContent content;
        // Sizes are in tenths of a millimetre. At actual size a height of 3000 exceeds the page
        // height of 2800 and needs two pages; in mode 1 the design is fitted to one.
        content.design = {0, 0, 1000, c.height};
        content.pageWidth = 2000;
        content.pageHeight = 2800;
        content.colorSteps = c.colours;
        content.notes = c.notes;
        // One text per colour step, so the list agrees with the number of steps given above.
        content.colorTexts.assign(static_cast<std::size_t>(c.colours), "1801  Red");
        const SheetPages pages = CountSheetPages(options, content);
        EXPECT_EQ(pages.designPages, c.designPages);
        EXPECT_EQ(pages.statusPage, c.statusPage);
        EXPECT_EQ(pages.LastPage(), c.lastPage);
        EXPECT_EQ(pages.notesOwnPage, c.notesOwnPage);
    }
}

TEST(DesignSheet, LongColourTextsWrapBesideTheNotes)
{
    EXPECT_EQ(WrapColorText("1801  Red"), "1801  Red");
    // Continuation lines begin with a tab and words stay whole. The last part gets a dash and a
    // blank, both where the text has a hyphen and in the next case, where "Red" follows a blank.
    EXPECT_EQ(WrapColorText("1801  Cherry Blossom-Pink"), "1801  Cherry Blossom\n\t- Pink");
    EXPECT_EQ(WrapColorText("1801  Very Dark Cherry Blossom Red"), "1801  Very Dark\n\tCherry Blossom\n\t- Red");
}

TEST(PrintDialog, PrintDesignOffClearsWhatOnlyTheDesignCanShow)
{
    testing::TestApplication();
    QPrinter printer;
    COru4PrintDialog dialog(false, &printer, nullptr);
    PrintOptions options;
    // The option starts as on, although the new document leaves its box disabled. Switching the
    // design off must therefore clear the stored value and not just the look of the box.
    options.bPrintBackground = true;
    dialog.SetOptions(options);
    EXPECT_FALSE(dialog.OnInitDialog(nullptr)) << "without a design the controls stay as they are";
    COru4Doc document;
    ASSERT_TRUE(dialog.OnInitDialog(&document));
    EXPECT_FALSE(dialog.BackgroundBox()->isEnabled());
    EXPECT_FALSE(dialog.LogoBox()->isChecked());
    // The Browse button follows the logo box: disabled while that is unchecked, and enabled by the
    // click at the end of the test.
    EXPECT_FALSE(dialog.BrowseButton()->isEnabled());

    dialog.DesignBox()->click();
    EXPECT_FALSE(dialog.m_bPrintDesign);
    EXPECT_FALSE(dialog.m_bPrintBackground);
    dialog.DesignBox()->click();
    EXPECT_TRUE(dialog.BackgroundBox()->isEnabled()) << "Print Design on enables the parts without conditions";
    dialog.LogoBox()->click();
    EXPECT_TRUE(dialog.BrowseButton()->isEnabled());
}

TEST(PrintDialog, TheLogoIsChosenFromTheHomeFolderFirstAndThenFromTheFolderLastUsed)
{
    testing::TestApplication();
    testing::TestHome home;
    const fs::path logos = home.Path() / "logos";
    fs::create_directories(logos);
    // Two bytes are enough, since the test needs the file's name and folder and not its picture.
    std::ofstream(logos / "badge.bmp") << "BM";
    // Points at the logo folder, yet the first pass is expected to show the home folder: the logo
    // has its own remembered folder, LogoPath.
    CurrentHost().Profile().WriteString("File", "LastOpenDir", logos.string());
    QPrinter printer;
    COru4PrintDialog dialog(false, &printer, nullptr);
    std::vector<std::string> shownFolders;
    // Both passes use the same dialog. The first stores the folder of the chosen logo, and the
    // second must start there.
    for (int pass = 0; pass < 2; ++pass) {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* files = qobject_cast<CFileBaseDlg*>(window); files && files->isVisible()) {
                    answer.stop();
                    shownFolders.push_back(files->directory().absolutePath().toStdString());
                    // The full path is typed, so the choice does not depend on the folder the
                    // dialog happens to show.
                    files->findChild<QLineEdit*>("fileNameEdit")
                        ->setText(QString::fromStdString((logos / "badge.bmp").string()));
                    files->accept();
                }
        });
        // Started before OnBrowseLogo, which returns after the file dialog has closed.
        answer.start(50);
        dialog.OnBrowseLogo();
    }
    ASSERT_EQ(shownFolders.size(), 2U);
    EXPECT_EQ(fs::path(shownFolders[0]), fs::path(QDir::homePath().toStdString()));
    EXPECT_EQ(fs::path(shownFolders[1]), logos);
    EXPECT_EQ(dialog.m_strLogoPath, (logos / "badge.bmp").string());
    EXPECT_EQ(CurrentHost().Profile().GetString("File", "LogoPath", ""), logos.string() + "/")
        << "the folder with its final separator, for the next choice";
}

TEST(PrintDialog, OriginAndGridAreOfferedWhenTheDesignShowsThem)
{
    testing::TestApplication();
    QPrinter printer;
    COru4PrintDialog dialog(false, &printer, nullptr);
    PrintOptions options;
    options.bPrintOrigin = true;
    options.bPrintGrid = true;
    dialog.SetOptions(options);
    COru4Doc document;
    COru4Grid& grid = document.GetPrjDefaults().Grid;
    // Both print options are on, so the difference between the two boxes comes from what the
    // design shows.
    grid.m_bShowOrigin = 1;
    grid.m_bShowGrid = 0;
    ASSERT_TRUE(dialog.OnInitDialog(&document));
    EXPECT_TRUE(dialog.OriginBox()->isEnabled());
    EXPECT_TRUE(dialog.OriginBox()->isChecked());
    EXPECT_FALSE(dialog.GridBox()->isEnabled()) << "a hidden grid has nothing to print";
    EXPECT_FALSE(dialog.GridBox()->isChecked());
    EXPECT_TRUE(dialog.m_bPrintGrid) << "the stored choice stays until OK reads the box";

    // OK copies the boxes into the stored choices. The grid box is disabled and unchecked, so the
    // choice that was still true until now becomes false.
    dialog.OnOK();
    EXPECT_TRUE(dialog.m_bPrintOrigin);
    EXPECT_FALSE(dialog.m_bPrintGrid);
}

} // namespace
} // namespace corvantia
