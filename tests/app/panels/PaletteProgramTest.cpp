/*
 * Drives the running program through its main window: clicks on the palette bar, menu commands and
 * keys change a document, and the tests then read the document, the bar and the view. The bar is
 * not refreshed by hand here but follows the document, while a selection assigned directly is
 * announced with UpdateViews. The NewDesignProgram fixture supplies the program and its design.
 * Undo and redo check that colours and flags come back and that the view stays where it was.
 */
#include "app/DesignProgram.h"
#include "app/panels/PaletteControl.h"
#include "app/panels/PaletteDialogBar.h"
#include "app/view/ViewMapping.h"
#include "document/UpdateHints.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <QScrollBar>
#include <QToolBar>

#include <cstdlib>

namespace corvantia::testing {
namespace {

constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

// Six corners from x = -500 to 500 in steps of 200, with y alternating between the given value and
// 150 more. For y = 200 they begin (-500, 200), (-300, 350), (-100, 200).
std::unique_ptr<CWalk> ZigZag(std::int32_t rgb, double y)
{
    auto walk = std::make_unique<CWalk>();
    for (int i = 0; i < 6; ++i)
        walk->m_mainPoints.Append(CPoint2D(-500 + 200 * i, y + (i % 2) * 150), PointKind::Corner);
    CColorInfo colour;
    colour.m_nColor = rgb;
    walk->SetColorInfo(&colour, -1);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

QPoint SwatchCentre(const CPaletteControl& control, int index)
{
    for (int row = 0; row < control.m_rows; ++row)
        for (int column = 0; column < control.m_columns; ++column)
            if (control.GetCellIndex(column, row) == index)
                return control.GetCellRect(row, column).center();
    // No failure is recorded for an index that is not shown. The null point makes QTest click the
    // middle of the widget instead.
    return {};
}

/// Keeps a picture of the main window, and an enlarged one of the bar, when CORVANTIA_SCREENSHOT_DIR names a
/// folder.
void Screenshot(QWidget& window, QWidget& bar, const char* name)
{
    constexpr int kEnlarged = 3;
    // Without the variable nothing is grabbed or written. The results of the saves are not
    // checked, so a folder that does not exist leaves the test's outcome unchanged.
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR")) {
        window.grab().save(QString("%1/%2.png").arg(folder, name));
        const QPixmap closeUp = bar.grab();
        closeUp.scaled(closeUp.size() * kEnlarged).save(QString("%1/%2-bar.png").arg(folder, name));
    }
}

using PaletteProgram = NewDesignProgram;

TEST_F(PaletteProgram, TheBarRecoloursTheSelectionAndHidesAColourInTheRunningProgram)
{
    CPaletteDialogBar* bar = app.MainFrame()->PaletteBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Command(CommandId::ViewMiniPaletteBar)->isVisible());

    COru4Doc& document = design->Document();
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(ZigZag(kRed, 200));
    made->AddChild(ZigZag(kBlue, -300));
    document.InsertDesign(true, std::move(made));
    EXPECT_EQ(bar->Document(), &document);
    ASSERT_EQ(bar->TableSwatches().m_colors.size(), 3u) << "red, blue and the add-a-colour swatch";
    Screenshot(*app.MainFrame(), *bar, "palette-1-two-colours");

    COutlines* blue = document.GetDesign(0)->GetChild(1);
    document.Selection() = {blue};
    // The line above just assigns the list of selected objects. This call announces the change,
    // and the bar's current swatch is expected to follow it.
    document.UpdateViews(nullptr, HintSelectionChanged);
    EXPECT_EQ(bar->CurrentSwatch().m_colors.front(), static_cast<std::uint32_t>(kBlue));

    const int steps = document.GetUndoCount();
    CPaletteControl& palette = bar->PaletteSwatches();
    QTest::mouseClick(&palette, Qt::LeftButton, {}, SwatchCentre(palette, 4));
    const std::int32_t chosen = document.GetProjectPalette()->GetColor(4);
    EXPECT_EQ(document.GetDesign(0)->GetChild(1)->GetColorInfo(0)->m_nColor, chosen);
    EXPECT_EQ(document.GetUndoCount(), steps + 1) << "one undo step";
    EXPECT_EQ(bar->CurrentSwatch().m_colors.front(), static_cast<std::uint32_t>(chosen));
    EXPECT_EQ(bar->TableSwatches().m_flags[1] & CPaletteControl::kUnusedFlag, CPaletteControl::kUnusedFlag)
        << "blue is no longer sewn";
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), *bar, "palette-2-recoloured");

    CPaletteControl& table = bar->TableSwatches();
    QTest::mouseClick(&table, Qt::LeftButton, Qt::ControlModifier, SwatchCentre(table, 0));
    EXPECT_FALSE(document.GetDesign(0)->GetChild(0)->IsColorBlockVisible(0)) << "red is hidden";
    EXPECT_EQ(table.m_flags[0] & CPaletteControl::kShownFlag, 0u) << "and crossed out";
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), *bar, "palette-3-red-hidden");

    // Undo runs backwards: the first shows red again, the second gives the blue walk its colour
    // back. Entry 1 is sewn again then, so its unused mark has to go.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_TRUE(document.GetDesign(0)->GetChild(0)->IsColorBlockVisible(0));
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(document.GetDesign(0)->GetChild(1)->GetColorInfo(0)->m_nColor, kBlue);
    EXPECT_EQ(table.m_flags[1] & CPaletteControl::kUnusedFlag, 0u);
}

TEST_F(PaletteProgram, UndoingARecolourLeavesTheViewWhereItWas)
{
    COru4Doc& document = design->Document();
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(ZigZag(kRed, 200));
    document.InsertDesign(true, std::move(made));
    // A project as large as a big hoop's, zoomed in and scrolled off the middle, in 3D.
    document.SetProjectSize(8002, 6002);
    document.UpdateViews(nullptr, HintSelectionChanged);
    Command(CommandId::ViewShowIn3D)->trigger();
    Command(CommandId::ViewFitWindow)->trigger();
    Command(CommandId::ViewZoomIn)->trigger();
    Command(CommandId::ViewZoomIn)->trigger();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 90);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 60);
    document.Selection() = {document.GetDesign(0)->GetChild(0)};
    document.UpdateViews(nullptr, HintSelectionChanged);
    Settle();

    // The first corner of the zigzag serves as a probe. Its device position depends on zoom and
    // scrolling, so a shift in either shows up here. It is a lambda so that the view's current
    // mapping is read at each call.
    const auto place = [&] { return view->Mapping().DeviceFromDesign(CPoint2D(-500, 200)); };
    const DevicePoint before = place();
    CPaletteControl& palette = app.MainFrame()->PaletteBar()->PaletteSwatches();
    QTest::mouseClick(&palette, Qt::LeftButton, {}, SwatchCentre(palette, 4));
    Settle();
    Screenshot(*app.MainFrame(), palette, "palette-undo-1-recoloured");
    const DevicePoint recoloured = place();
    EXPECT_DOUBLE_EQ(recoloured.x, before.x);
    EXPECT_DOUBLE_EQ(recoloured.y, before.y);

    // Undo and redo go in as Ctrl+Z and Ctrl+Y, so the view needs the focus first. Both are
    // compared with the position before the recolouring, which keeps small shifts from adding up
    // unnoticed.
    for (const CommandId step : {CommandId::EditUndo, CommandId::EditRedo}) {
        view->setFocus();
        QTest::keyClick(view, step == CommandId::EditUndo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        Settle();
        const DevicePoint after = place();
        EXPECT_DOUBLE_EQ(after.x, before.x) << static_cast<int>(step);
        EXPECT_DOUBLE_EQ(after.y, before.y) << static_cast<int>(step);
        EXPECT_EQ(document.GetDesign(0)->GetChild(0)->GetColorInfo(0)->m_nColor,
            step == CommandId::EditUndo ? kRed : document.GetProjectPalette()->GetColor(4));
    }
    Screenshot(*app.MainFrame(), palette, "palette-undo-2-redone");
}

TEST_F(PaletteProgram, ChangeColorOpensTheColourOfTheSelectionForEditing)
{
    QAction* changeColor = Command(CommandId::ChangeColor);
    ASSERT_NE(changeColor, nullptr);
    EXPECT_TRUE(changeColor->isVisible());
    COru4Doc& document = Doc();
    document.InsertDesign(false);
    // The raw pointer is kept for the selection, while the next line wraps the same object again
    // to hand its ownership to the design.
    COutlines* walk = ZigZag(kRed, 0).release();
    document.GetCurrentDesign()->AddChild(std::unique_ptr<COutlines>(walk));
    document.Selection() = {walk};
    document.UpdateViews(nullptr, HintSelectionChanged);
    // Starts from a known index other than the expected 1, so the check below proves that the
    // command changed it.
    document.SetColorEditIndex(0);

    changeColor->trigger();
    EXPECT_EQ(document.GetColorEditIndex(), 1) << "the current colour is the one edited";
    CObjectPropertiesDlg* sheet = ShownPropertiesSheet();
    ASSERT_NE(sheet, nullptr) << "the selection's properties open";
    sheet->close();
}

} // namespace
} // namespace corvantia::testing
