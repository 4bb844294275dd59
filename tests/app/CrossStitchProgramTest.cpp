/*
 * Drives the cross-stitch tool through the running program: real mouse and key events go to the
 * view, and the results are read back from the document, the bars, saved files and exported
 * machine files. A test usually triggers the insert command, drags once to create a grid, then
 * drags again to paint cells in the colour number held by the cross-stitch bar. Painting leaves
 * the grid unsewn until Enter makes its stitches. Grids are looked up in the document again after
 * undo or an applied page, so the checks do not depend on the same object surviving the step.
 */
#include "DesignProgram.h"

#include "app/bars/CrossStitchDlgBar.h"
#include "app/bars/DynamicScaleBar.h"
#include "app/panels/PaletteControl.h"
#include "app/panels/PaletteDialogBar.h"
#include "app/panels/SelectionProperties.h"
#include "app/panels/classic/CrossStitchProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "app/view/InputKinds.h"
#include "artwork/picture/Image.h"
#include "colors/Oru4Palette.h"
#include "document/pages/CrossStitchConversion.h"
#include "formats/dst/DstFile.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/graphics/Picture.h"
#include "properties/store/PropManagerBase.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace corvantia {
namespace {

using CrossStitchProgram = testing::NewDesignProgram;

// Writes a picture only when the environment variable names a folder, so ordinary runs leave no
// files behind. The result of the save is ignored: a folder that cannot be written to does not
// fail the test.
void Screenshot(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

// A cell is itself a list, and an empty list means an unpainted cell. A painted cell counts once
// however many entries it holds, so a full cross with four entries still adds 1.
int PaintedCells(const CCrossStitchWalk& object)
{
    int painted = 0;
    for (const auto& column : object.Cells())
        for (const auto& cell : column)
            painted += cell.empty() ? 0 : 1;
    return painted;
}

TEST_F(CrossStitchProgram, ADraggedGridIsPaintedFilledUndoneAndKeptInTheFile)
{
    QAction* command = Command(CommandId::InsertCrossStitch);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isVisible());
    command->trigger();
    EXPECT_EQ(view->GetInputKind(), InputKind::kCrossStitch);
    // A rectangle one cell wide becomes a grid about 25 cells wide.
    Drag(QPoint(400, 200), {QPoint(402, 300), QPoint(404, 420)});
    // The drag must have made exactly one object, because the grid is fetched as child 0.
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    auto* grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->ColumnCount() == 25 || grid->ColumnCount() == 26) << grid->ColumnCount();
    ASSERT_EQ(Doc().Selection().size(), 1u);
    Screenshot(*app.MainFrame(), "cross-stitch-canvas");

    CCrossStitchDlgBar* bar = app.MainFrame()->CrossStitchBar();
    ASSERT_NE(bar, nullptr);
    // The colour number has to be set before the drag, as painting takes the number the bar holds
    // at that time.
    bar->SetColorIndex(3);
    EXPECT_EQ(bar->Tool(), CCrossStitchDlgBar::kPointTool);
    Drag(QPoint(330, 300), {QPoint(360, 300), QPoint(420, 300), QPoint(480, 300)});
    // This count is kept as the reference for two later checks: after the fill is undone and after
    // the file is reopened.
    const int painted = PaintedCells(*grid);
    EXPECT_GT(painted, 5);
    // The count follows the highest number painted, not how many different colours occur: one row
    // in number 3 already gives 3.
    EXPECT_EQ(grid->GetColorCount(), 3);
    Screenshot(*app.MainFrame(), "cross-stitch-painted");

    // Alt fills the empty cells around the painted row.
    bar->SetColorIndex(1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(340, 250));
    const int filled = PaintedCells(*grid);
    // Columns times rows is the whole grid, so the painted row must not have kept the fill from
    // any empty cell.
    EXPECT_EQ(filled, grid->ColumnCount() * grid->RowCount());
    QTest::qWait(100);
    Screenshot(*app.MainFrame(), "cross-stitch-filled");

    Command(CommandId::EditUndo)->trigger();
    // The grid is fetched again because undo may put another object in its place.
    grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(PaintedCells(*grid), painted) << "undo takes the fill back";

    // Enter sews the cells of the selected grid; the file keeps cells and stitches.
    if (Doc().Selection().empty())
        Drag(QPoint(360, 300), {});
    // Enter works on the selection, so the grid must be selected here, whether undo left it so or
    // the click above restored it.
    ASSERT_EQ(Doc().Selection().size(), 1u);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(grid->StitchesValid());
    // Taken before the file is closed, to be compared with the stitches read back from it.
    const std::size_t stitches = grid->Stitches().size();
    EXPECT_GT(stitches, 10u);
    Screenshot(*app.MainFrame(), "cross-stitch-sewn");
    const std::filesystem::path file = home.Path() / "cross.ziv";
    ASSERT_TRUE(design->SaveTo(file));
    // Closing first makes the next open read the grid from disk instead of finding it in an open
    // document. The grid pointer belongs to the closed document and is not used after this line.
    Command(CommandId::FileClose)->trigger();
    QTest::qWait(50);
    ASSERT_NE(app.OpenDocumentFile(file.string()), nullptr);
    CDesignDocument* reopened = Designs().ActiveDesign();
    ASSERT_NE(reopened, nullptr);
    auto* read = dynamic_cast<CCrossStitchWalk*>(reopened->Document().GetDesign(0)->GetChild(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PaintedCells(*read), painted);
    EXPECT_EQ(read->Stitches().size(), stitches);
}

// Compares the stitch count in the scale bar with the grid's own, before and after sewing, to
// catch a bar that still shows the count from before the key press.
TEST_F(CrossStitchProgram, EnterStraightAfterPaintingShowsTheNewStitchCount)
{
    Command(CommandId::InsertCrossStitch)->trigger();
    Drag(QPoint(400, 200), {QPoint(402, 300), QPoint(404, 420)});
    auto* grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(grid, nullptr);
    app.MainFrame()->CrossStitchBar()->SetColorIndex(3);
    Drag(QPoint(330, 300), {QPoint(360, 300), QPoint(420, 300), QPoint(480, 300)});
    ASSERT_GT(PaintedCells(*grid), 5);
    CDynamicScaleBar* bar = app.MainFrame()->ScaleBar();
    EXPECT_EQ(bar->GetIntValue(kStitchCountKey), 0) << "painted cells are not sewn yet";
    QTest::keyClick(view, Qt::Key_Return);
    // Checks the grid itself first; otherwise the comparison below could pass with both counts at
    // 0.
    ASSERT_GT(grid->GetStitchCount(), 10);
    // The bars follow the document once the events the key press queued have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->GetIntValue(kStitchCountKey), grid->GetStitchCount());
    Screenshot(*app.MainFrame(), "cross-stitch-enter-count");
}

/// The middle of a swatch of the palette bar.
QPoint SwatchCentre(const CPaletteControl& control, int index)
{
    // The cell is searched for by position because the control maps positions to indices. Mind the
    // argument order: GetCellIndex takes the column first, GetCellRect the row.
    for (int row = 0; row < control.m_rows; ++row)
        for (int column = 0; column < control.m_columns; ++column)
            if (control.GetCellIndex(column, row) == index)
                return control.GetCellRect(row, column).center();
    // An index that no cell shows gives the null point (0, 0), not an error.
    return {};
}

/// Chooses a colour number in the bar's list, as the user does.
void ChooseColourNumber(CCrossStitchDlgBar& bar, int number)
{
    // Takes the first combo box found under the bar, so the number list has to stay first among
    // them. The colour number doubles as the index into that list.
    QComboBox* numbers = bar.findChildren<QComboBox*>().front();
    numbers->setCurrentIndex(number);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit numbers->activated(number);
}

TEST_F(CrossStitchProgram, EachColourNumberSewsInThePaletteColourChosenForIt)
{
    Command(CommandId::InsertCrossStitch)->trigger();
    Drag(QPoint(300, 200), {QPoint(500, 420)});
    auto* grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(Doc().Selection().size(), 1u);
    CCrossStitchDlgBar& bar = *app.MainFrame()->CrossStitchBar();
    EXPECT_TRUE(bar.isVisible()) << "the context bar shows the bar of the selected grid";
    CPaletteControl& swatches = app.MainFrame()->PaletteBar()->PaletteSwatches();
    const COru4Palette& palette = *Doc().GetProjectPalette();
    // With equal colours the checks below could not tell the two numbers apart, and no colour
    // change would be needed between them.
    ASSERT_NE(palette.GetColor(4), palette.GetColor(7));

    // A palette colour chosen for a number the grid does not use yet is the one that number paints with.
    ChooseColourNumber(bar, 2);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, SwatchCentre(swatches, 4));
    Drag(QPoint(330, 260), {QPoint(400, 260), QPoint(470, 260)});
    ChooseColourNumber(bar, 5);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, SwatchCentre(swatches, 7));
    const CPaletteControl& current = app.MainFrame()->PaletteBar()->CurrentSwatch();
    EXPECT_EQ(current.m_colors.front(), static_cast<std::uint32_t>(palette.GetColor(7))) << "the bar shows the thread";
    Drag(QPoint(330, 360), {QPoint(400, 360), QPoint(470, 360)});
    // Numbers 2 and 5 are painted, yet the count is 5, since the unused numbers below the highest
    // are counted too.
    ASSERT_EQ(grid->GetColorCount(), 5);
    // Colour numbers start at 1 and GetColorInfo at 0, so number 2 is read at index 1 and number 5
    // at index 4.
    EXPECT_EQ(grid->GetColorInfo(1)->m_nColor, palette.GetColor(4));
    EXPECT_EQ(grid->GetColorInfo(4)->m_nColor, palette.GetColor(7));

    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(grid->StitchesValid());
    const std::filesystem::path machineFile = home.Path() / "two-colours.dst";
    ASSERT_TRUE(design->ExportTo(machineFile));
    const std::vector<CExpandedPoint> sewn = ReadDstFile(machineFile);
    // One change separates two blocks. The unpainted numbers 1, 3 and 4 must therefore add no
    // change of their own to the machine file.
    const auto changes = std::count_if(sewn.begin(), sewn.end(),
        [](const CExpandedPoint& point) { return point.GetFunction() == ExpandedFunction::ColorChange; });
    EXPECT_EQ(changes, 1) << "two colour blocks";

    // With the number of a colour the grid uses, a palette click gives that colour another thread, as one step.
    ChooseColourNumber(bar, 2);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, SwatchCentre(swatches, 9));
    grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    EXPECT_EQ(grid->GetColorInfo(1)->m_nColor, palette.GetColor(9));
    // Number 5 keeps its thread, which shows that the click recoloured just the number chosen in
    // the bar.
    EXPECT_EQ(grid->GetColorInfo(4)->m_nColor, palette.GetColor(7));
    Command(CommandId::EditUndo)->trigger();
    grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    // A single undo brings back swatch 4 for number 2, so the recolouring was recorded as one
    // step.
    EXPECT_EQ(grid->GetColorInfo(1)->m_nColor, palette.GetColor(4));
    Screenshot(*app.MainFrame(), "cross-stitch-two-colours");
}

/// Answers the page set that opens: shows it, lets the test look at its cross-stitch page, then presses OK.
class ConversionSheetAnswer {
public:
    // Must be constructed before the command is triggered: the sheet is open while trigger() is
    // still running, so only a timer started earlier can reach it. The timer is a member, so
    // leaving the scope of the object ends the polling.
    explicit ConversionSheetAnswer(std::function<void(CCrossStitchProp&)> look)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, look] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* sheet = dynamic_cast<COru4PropertySheet*>(window);
                if (!sheet || !sheet->isVisible())
                    continue;
                // Stopped before the page is looked at, so that events handled during the look or
                // the screenshot cannot start a second round.
                m_timer.stop();
                for (QWidget* child : sheet->findChildren<QWidget*>())
                    if (auto* page = dynamic_cast<CCrossStitchProp*>(child)) {
                        look(*page);
                        Screenshot(*sheet, "cross-stitch-conversion-page");
                        // Set only when a cross-stitch page was found. A sheet without one is
                        // accepted all the same, so the test does not hang, and it then fails on
                        // this flag.
                        answered = true;
                        break;
                    }
                sheet->accept();
                return;
            }
        });
        // Repeats every 50 ms until a visible sheet turns up, because the time it takes to open is
        // not known.
        m_timer.start(50);
    }
    bool answered = false;

private:
    QTimer m_timer;
};

TEST_F(CrossStitchProgram, CrossStitchOnASelectedPictureMakesCrossStitchOfItsColours)
{
    // Three colours in all: a white ground, a red block and a blue block. They overlap at x 150 to
    // 159 and y 100 to 119, where the blue drawn later wins.
    Picture pixels(300, 200, 0xFFFFFFFF);
    for (int y = 20; y < 120; ++y)
        for (int x = 20; x < 160; ++x)
            pixels.SetPixel(x, y, 0xFFD02020);
    for (int y = 100; y < 180; ++y)
        for (int x = 150; x < 280; ++x)
            pixels.SetPixel(x, y, 0xFF2040D0);
    auto owned = std::make_unique<CImage>();
    owned->SetBitmap(std::move(pixels));
    CImage* picture = Doc().AddPicture(std::move(owned));
    // The selected picture is what turns the insert command into a conversion instead of the
    // drawing tool.
    Doc().SelectPicture(picture);
    {
        ConversionSheetAnswer answer([](CCrossStitchProp& page) {
            EXPECT_TRUE(page.IsConverting());
            EXPECT_FALSE(page.IncludeBackgroundCheck().isChecked());
            // Three colours cover white, red and blue. With the background unchecked white drops
            // out, leaving the two threads expected next.
            page.ColourCountEdit().setValue(3);
            EXPECT_EQ(page.ColourOrder().Count(), 2) << "two threads, the white background left out";
        });
        Command(CommandId::InsertCrossStitch)->trigger();
        EXPECT_TRUE(answer.answered);
    }
    CCrossStitchWalk* grid = nullptr;
    // All designs are searched, so the test does not depend on which of them receives the
    // converted grid.
    for (const auto& design : Doc().Designs())
        for (const auto& child : design->Children())
            if (auto* found = dynamic_cast<CCrossStitchWalk*>(child.get()))
                grid = found;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColorCount(), 2);
    EXPECT_TRUE(grid->StitchesValid());
    EXPECT_GT(PaintedCells(*grid), 20);
    // Fewer painted cells than the grid holds means the white ground stayed empty.
    EXPECT_LT(PaintedCells(*grid), grid->ColumnCount() * grid->RowCount());
    Doc().SelectedPictures().clear();
    // The picture is hidden and deselected so that the screenshot shows the stitches alone.
    picture->Show(false);
    Command(CommandId::ViewFitWindow)->trigger();
    view->DrawAll();
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "cross-stitch-from-picture");
    Command(CommandId::EditUndo)->trigger();
    for (const auto& design : Doc().Designs())
        for (const auto& child : design->Children())
            EXPECT_EQ(dynamic_cast<CCrossStitchWalk*>(child.get()), nullptr);
}

TEST_F(CrossStitchProgram, ThePageOfTheSelectedGridLocksItsSizesAndRepaintsItsShape)
{
    Command(CommandId::InsertCrossStitch)->trigger();
    Drag(QPoint(400, 200), {QPoint(500, 300)});
    auto* grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(grid, nullptr);
    grid->Params().ShapeType = CrossShape::kStar1;
    // Gives the grid one painted cell in the star shape, so that applying another shape has
    // something to rebuild.
    grid->PaintCell(1, 1, 1);
    RegisterClassicPages();
    std::optional<ClassicPageSet> set = ToolPageSet(static_cast<int>(CommandId::InsertCrossStitch), Doc());
    ASSERT_TRUE(set);
    PreparedPageSet prepared = PreparePropertyPages(*set);
    ASSERT_EQ(prepared.pages.size(), 1u);
    // The unchecked cast relies on the set for this command holding exactly one page, as asserted
    // just above.
    auto& page = static_cast<CCrossStitchProp&>(*prepared.pages.front());
    prepared.sheet->show();
    QTest::qWait(20);
    EXPECT_EQ(page.ShapeList().currentIndex(), CrossShape::kStar1);
    EXPECT_TRUE(page.LockCheck().isChecked());
    // Selecting the old text first makes the typed digit replace it instead of being added to it.
    page.SizeEdit(true).selectAll();
    QTest::keyClicks(&page.SizeEdit(true), "3");
    EXPECT_EQ(page.SizeEdit(false).text(), page.SizeEdit(true).text()) << "the lock mirrors the size";
    Screenshot(*prepared.sheet, "cross-stitch-page");
    page.ShapeList().setCurrentIndex(CrossShape::kCross);
    // Sent by hand because setCurrentIndex does not count as a choice by the user.
    page.ShapeList().activated(CrossShape::kCross);
    ASSERT_TRUE(page.OnApply());
    grid = dynamic_cast<CCrossStitchWalk*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ShapeInUse(), CrossShape::kCross);
    // The cell painted as a star now has the four entries of a full cross, so applying the page
    // rebuilt cells already painted and did not just change the setting.
    EXPECT_EQ(grid->Cells()[1][1].size(), 4u);
    prepared.sheet->hide();
}

/// Counts how often it is painted.
class PaintCounter final : public QWidget {
public:
    int paints = 0;

protected:
    // Paints nothing and only counts. Qt may merge several update requests into one paint event,
    // so the count can show that a repaint happened but not how many were asked for.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(CrossStitchProgram, TheBarRepaintsForKindsOverPartCellsAndShowsTheColourOfItsNumber)
{
    CCrossStitchDlgBar& bar = *app.MainFrame()->CrossStitchBar();
    PaintCounter probe;
    probe.resize(50, 50);
    probe.show();
    // Showing the window causes paints of its own, so the counting waits until it is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    // The bar now holds a reference to a local widget, so the real view has to be put back before
    // this test ends.
    bar.SetView([&probe]() -> QWidget* { return &probe; });
    struct Change {
        int kind;
        bool repaints;
    };
    for (const Change& change : {Change{CrossShape::kStar1, false}, Change{CrossShape::kQuarterCrosses, true},
             Change{CrossShape::kBigCross, true}, Change{CrossShape::kCross, true}}) {
        SCOPED_TRACE(change.kind);
        // Runs paints still pending from the previous kind, so they are not counted for this one.
        QCoreApplication::processEvents();
        const int before = probe.paints;
        bar.OnCrossKindChange(change.kind);
        QTest::qWait(30);
        EXPECT_EQ(probe.paints > before, change.repaints);
    }
    bar.SetView([this]() -> QWidget* { return view; });

    CCrossStitchWalk grid;
    grid.SetRange({0, 0, 3, 3});
    CColorInfo colour;
    // SetColorInfo counts from 0: setting indices 1 to 4 makes five entries, with index 0 left as
    // it was. Index 1 holds 0x10 and index 4 holds 0x40.
    for (int number = 1; number <= 4; ++number) {
        colour.m_nColor = 0x10 * number;
        grid.SetColorInfo(&colour, number);
    }
    ASSERT_EQ(grid.GetColorCount(), 5);
    struct Number {
        int number;
        const char* shown;
    };
    // Number 2 reads index 1, whose 0x10 is shown as #100000 because red is the low byte. Number
    // 25 lies past the five colours and takes the last one, 0x40. Number 0 stands for no colour
    // and gives the unknown text.
    for (const Number& n : {Number{0, "*UNKNOWN*"}, Number{2, "#100000"}, Number{25, "#400000"}}) {
        SCOPED_TRACE(n.number);
        bar.SetColorIndex(n.number);
        // The grid's own exchange defines the colour first; the bar then shows the thread of its number there.
        CPropManager store;
        // In defining mode an exchange writes its value into the store, so the bar's later
        // exchange can replace the black written first under the same key.
        store.SetDefining(true);
        store.SetSection("color.");
        std::string own = "#000000";
        store.ExchangeString("RGB", &own);
        bar.ExchangeColor(store, grid);
        EXPECT_EQ(store.GetString("color.RGB"), n.shown);
    }
}

TEST_F(CrossStitchProgram, ThePointButtonTwiceLeavesNoTool)
{
    CCrossStitchDlgBar* bar = app.MainFrame()->CrossStitchBar();
    ASSERT_NE(bar, nullptr);
    // The point tool is already on when the program starts, so this single press is the second one
    // and switches it off.
    bar->OnToolButton(CCrossStitchDlgBar::kPointTool);
    EXPECT_EQ(bar->Tool(), CCrossStitchDlgBar::kNoTool);
    EXPECT_EQ(bar->Mode(), CrossTool::kNone);
    bar->OnToolButton(CCrossStitchDlgBar::kFillTool);
    // Tool and mode are separate enumerations: the fill button puts the bar in outline mode.
    EXPECT_EQ(bar->Mode(), CrossTool::kOutline);
}

} // namespace
} // namespace corvantia
