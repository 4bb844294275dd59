/*
 * Checks the palette bar in three settings: the swatch grid alone, the bar fed with a document by
 * hand, and the bar carrying out commands on a document. The grid turns a point into a cell and a
 * cell into a swatch index, and its click signals carry that index, so the tests look up where a
 * swatch sits before pressing the mouse. A test that changes the document calls UpdateFromDocument
 * before it reads the bar's colours, flags or grid sizes. Edits are measured by the document's
 * undo count.
 */
#include "app/AppTesting.h"
#include "app/panels/PaletteBarLink.h"
#include "app/panels/PaletteControl.h"
#include "app/panels/PaletteDialogBar.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Red sits in the low byte and blue in the high one of the three, the reverse of RRGGBB hex order.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kGreen = 0x00FF00;
constexpr std::int32_t kBlue = 0xFF0000;

// GetCellRect takes the row first but GetCellIndex the column first. Both are given plain ints, so
// a swap would still compile.
QPoint CellCentre(const CPaletteControl& control, int row, int column)
{
    return control.GetCellRect(row, column).center();
}

/// The cell of a swatch index in the control's current order.
QPoint SwatchCentre(const CPaletteControl& control, int index)
{
    // Searches by index instead of computing the cell, since the order flags and the grid size
    // decide which cell shows an index.
    for (int row = 0; row < control.m_rows; ++row)
        for (int column = 0; column < control.m_columns; ++column)
            if (control.GetCellIndex(column, row) == index)
                return CellCentre(control, row, column);
    // This marks the test failed but lets it run on. The null point returned next makes QTest
    // click the middle of the widget, so later failures may just follow from this one.
    ADD_FAILURE() << "no cell shows swatch " << index;
    return {};
}

// A straight diagonal run from (x, 0) to (x + 100, 100) in one colour. Points and colour are set
// before the wireframe and the stitches are made. Callers space walks 200 apart, which keeps them
// from overlapping.
std::unique_ptr<CWalk> Walk(std::int32_t rgb, double x)
{
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(x, 0), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(x + 100, 100), PointKind::Corner);
    CColorInfo colour;
    colour.m_nColor = rgb;
    walk->SetColorInfo(&colour, -1);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

TEST(PaletteControl, HitsCellsWithTheGapToTheirRightAndBelowAndNumbersThemByTheOrderFlags)
{
    TestApplication();
    CPaletteControl control;
    control.m_originX = 5;
    control.m_originY = 5;
    // With the origin at 5 and a pitch of 16, x = 20 is offset 15 and still column 0, while 21 is
    // offset 16 and starts column 1. The default 20 by 2 grid ends before x = 5 + 320 = 325 and y
    // = 5 + 32 = 37.
    const struct {
        QPoint point;
        std::pair<int, int> cell;
    } hits[] = {
        {{5, 5}, {0, 0}}, {{20, 5}, {0, 0}}, // the gap right of the first cell
        {{21, 21}, {1, 1}}, // the next pitch
        {{4, 10}, {-1, -1}}, {{10, 4}, {-1, -1}}, {{5 + 20 * 16, 5}, {-1, -1}}, // past the last column
        {{5, 5 + 2 * 16}, {-1, -1}}, // past the last row
    };
    for (const auto& hit : hits)
        EXPECT_EQ(control.HitTest(hit.point), hit.cell) << hit.point.x() << "," << hit.point.y();

    // By default the indices run down each column.
    EXPECT_EQ(control.GetCellIndex(0, 1), 1);
    // Down columns of 2 rows, column 1 starts at 1 * 2 = 2. Inverted, the count runs along rows of
    // 20, so row 1 starts at 20.
    EXPECT_EQ(control.GetCellIndex(1, 0), 2);
    control.m_invertOrder = 1;
    EXPECT_EQ(control.GetCellIndex(0, 1), 20);
    EXPECT_EQ(control.GetCellIndex(1, 0), 1);
    // The two flags cancel out: with the order still inverted, clearing m_columnFirst brings back
    // the numbering down the columns.
    control.m_columnFirst = 0;
    EXPECT_EQ(control.GetCellIndex(1, 0), 2);

    // A control without colours names its swatches from the built-in table; one with colours from its names.
    EXPECT_EQ(control.GetToolTipText(16), "Red");
    EXPECT_EQ(control.GetToolTipText(56), "Red");
    EXPECT_EQ(control.GetColor(39), 0xFFFFFFu);
    control.m_colors = {0x123456, 0x654321};
    control.m_names = {"first"};
    EXPECT_EQ(control.GetToolTipText(0), "first");
    // Index 1 has a colour but no name. The text is then empty and does not fall back to the
    // built-in name.
    EXPECT_EQ(control.GetToolTipText(1), "");
    EXPECT_EQ(control.GetColor(2), 0x404000u) << "past the colours held the built-in table answers";
}

TEST(PaletteControl, AClickIsFollowedByADropAndCtrlOrAMoveToAnotherSwatchLeavesOneOfThemOut)
{
    TestApplication();
    CPaletteControl control;
    control.m_colors.assign(40, 0x808080);
    control.resize(400, 40);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    std::vector<std::pair<std::string, int>> heard;
    QObject::connect(
        &control, &CPaletteControl::paletteClick, [&](int n, CPaletteControl*) { heard.emplace_back("click", n); });
    QObject::connect(
        &control, &CPaletteControl::paletteDrop, [&](int n, CPaletteControl*) { heard.emplace_back("drop", n); });
    QObject::connect(
        &control, &CPaletteControl::paletteRButton, [&](int n, CPaletteControl*) { heard.emplace_back("right", n); });
    QObject::connect(
        &control, &CPaletteControl::paletteDrag, [&](int n, CPaletteControl*) { heard.emplace_back("drag", n); });

    QTest::mouseClick(&control, Qt::LeftButton, {}, CellCentre(control, 1, 2));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"click", 5}, {"drop", 5}}));

    heard.clear();
    QTest::mouseClick(&control, Qt::LeftButton, Qt::ControlModifier, CellCentre(control, 0, 0));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"click", 0}}));

    heard.clear();
    // The press is on column 3, row 0, index 3 * 2 = 6, and the release over index 15. The drop
    // carries the pressed swatch, 6, so a receiver has to find the target separately. HoverCell
    // gives the column first, hence (7, 1).
    QTest::mousePress(&control, Qt::LeftButton, {}, CellCentre(control, 0, 3));
    QTest::mouseMove(&control, CellCentre(control, 1, 7));
    EXPECT_EQ(control.HoverCell(), std::make_pair(7, 1));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, CellCentre(control, 1, 7));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"drag", 0}, {"drop", 6}}));
    EXPECT_EQ(control.PressedCell(), std::make_pair(-1, -1));

    heard.clear();
    QTest::mouseClick(&control, Qt::RightButton, {}, CellCentre(control, 0, 1));
    QTest::mouseClick(&control, Qt::RightButton, {}, QPoint(399, 39));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"right", 2}}));
}

/// A window that counts the context menus that reach it from its children.
class MenuCountingParent : public QWidget {
public:
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++menus;
        event->accept();
    }
};

TEST(PaletteControl, ARightClickOnASwatchGivesOnlyItsOwnMenuAndOneBesideTheGridGoesToTheParent)
{
    TestApplication();
    MenuCountingParent parent;
    auto* control = new CPaletteControl(&parent);
    control->m_colors.assign(40, 0x808080);
    control->resize(400, 40);
    parent.resize(400, 40);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // Sending through QApplication matters: it passes a context menu event the control ignores on
    // to the parent, which a direct call of the handler would not do. Delivery is finished on
    // return, so the count can be read at once.
    const auto menuAt = [control](QPoint point) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, point, control->mapToGlobal(point));
        QApplication::sendEvent(control, &menu);
    };
    menuAt(CellCentre(*control, 0, 1));
    EXPECT_EQ(parent.menus, 0) << "the swatch's press already ran the palette's menu";
    menuAt(QPoint(399, 39));
    EXPECT_EQ(parent.menus, 1);
}

TEST(PaletteBar, LaysItsGridsOutForEachPlacement)
{
    TestApplication();
    CPaletteDialogBar bar;
    bar.InitControls();
    // The parts add up to the bar's size: 3 + 113 = 116 across and 70 + 127 = 197 down. The
    // table's 113 by 17 is 7 columns and 1 row of 16, plus 1 each way.
    EXPECT_EQ(bar.CalcDynamicLayout(CPaletteDialogBar::kFloating), QSize(116, 197));
    EXPECT_EQ(bar.CurrentSwatch().geometry(), QRect(3, 3, 91, 30));
    EXPECT_EQ(bar.BackgroundSwatch().geometry(), QRect(94, 3, 22, 30));
    EXPECT_EQ(bar.TableSwatches().geometry(), QRect(3, 43, 113, 17));
    EXPECT_EQ(bar.PaletteSwatches().geometry(), QRect(3, 70, 113, 127));
    EXPECT_EQ(std::make_pair(bar.PaletteSwatches().m_columns, bar.PaletteSwatches().m_rows), std::make_pair(7, 6));

    // Fourteen swatches fill 7 by 2 exactly when docked across, and take 5 rows when docked down.
    // The palette keeps 42 cells in the three placements: 7 by 6, 21 by 2 and 3 by 14.
    bar.TableSwatches().m_colors.assign(14, 0);
    bar.CalcDynamicLayout(CPaletteDialogBar::kHorzDock);
    EXPECT_EQ(std::make_pair(bar.TableSwatches().m_columns, bar.TableSwatches().m_rows), std::make_pair(7, 2));
    EXPECT_EQ(std::make_pair(bar.PaletteSwatches().m_columns, bar.PaletteSwatches().m_rows), std::make_pair(21, 2));
    EXPECT_EQ(bar.TableSwatches().GetCellIndex(1, 0), 2) << "docked across, the table runs down its columns";

    bar.CalcDynamicLayout(CPaletteDialogBar::kVertDock);
    EXPECT_EQ(std::make_pair(bar.PaletteSwatches().m_columns, bar.PaletteSwatches().m_rows), std::make_pair(3, 14));
    EXPECT_EQ(bar.TableSwatches().m_rows, 5);
}

TEST(PaletteBar, ARefreshShowsTheDocumentAndLaysTheBarOutAgainOnlyWhenTheTableOutgrowsOrLeavesALine)
{
    TestApplication();
    RegisterDocumentClasses();
    COru4Doc document;
    CPaletteDialogBar bar;
    bar.InitControls();
    bar.SetHasDockingFrame(true);
    bar.SetLayoutMode(CPaletteDialogBar::kFloating);
    bar.UpdateFromDocument(nullptr, &document, true);
    EXPECT_EQ(bar.PaletteSwatches().m_colors.size(), static_cast<std::size_t>(COru4Palette::DefaultEntryCount));
    EXPECT_EQ(bar.TableSwatches().m_colors, (std::vector<std::uint32_t>{CPaletteControl::kAddColor}));
    ASSERT_EQ(bar.CurrentSwatch().m_colors.size(), 1u);

    CPaletteControl& table = bar.TableSwatches();
    // Puts the grid back to 7 by 3 before the refresh, so no result depends on the call before.
    // The add-a-colour swatch needs a cell too: 15 entries fill 16 of 21 cells and leave 5 spare;
    // 7 fill 8 and leave 13, more than a line of 7, so the grid shrinks; 21 need 22 cells and
    // force a fourth row.
    auto tableOf = [&](int entries) {
        document.ColorTable().assign(static_cast<std::size_t>(entries), CActiveColors{});
        for (int i = 0; i < entries; ++i)
            document.ColorTable()[static_cast<std::size_t>(i)].m_nColor = i + 1;
        // A grid of 7 columns and 3 rows, as a table of 15 to 21 entries gets when floating.
        table.m_columns = 7;
        table.m_rows = 3;
        bar.UpdateFromDocument(nullptr, &document, false);
        return std::make_pair(table.m_columns, table.m_rows);
    };
    EXPECT_EQ(tableOf(15), std::make_pair(7, 3)) << "five spare cells keep the layout";
    EXPECT_EQ(tableOf(7), std::make_pair(7, 2)) << "a whole spare line lays the bar out again";
    EXPECT_EQ(tableOf(21), std::make_pair(7, 4)) << "more swatches than cells lay the bar out again";
    EXPECT_EQ(table.m_colors.back(), CPaletteControl::kAddColor);
    EXPECT_EQ(table.m_flags[0], CPaletteControl::kUnusedFlag) << "an entry nothing sews is hatched";

    // A selection of two colours shows the no-colour hatch.
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Walk(kRed, 0));
    design->AddChild(Walk(kBlue, 200));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    document.Selection() = {inserted->GetChild(0), inserted->GetChild(1)};
    CPropManager mixed;
    // DefineSelectionColor puts the selection's colour into a property manager, which the bar is
    // then handed. The second selection gets a fresh manager, so nothing of the mixed result
    // carries over.
    ASSERT_TRUE(DefineSelectionColor(document, mixed));
    bar.UpdateFromDocument(&mixed, &document, false);
    EXPECT_EQ(bar.CurrentSwatch().m_colors, (std::vector<std::uint32_t>{CPaletteControl::kNoColor}));
    EXPECT_EQ(bar.CurrentSwatch().GetToolTipText(0), "Current Color");
    document.Selection() = {inserted->GetChild(1)};
    CPropManager single;
    ASSERT_TRUE(DefineSelectionColor(document, single));
    bar.UpdateFromDocument(&single, &document, false);
    EXPECT_EQ(bar.CurrentSwatch().m_colors, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(kBlue)}));
}

TEST(PaletteBar, EntryTextsNameTheNeedlesOfAPattern)
{
    CActiveColors entry;
    entry.m_nColor = kRed;
    const std::string plain = entry.FormatText();
    EXPECT_EQ(CPaletteDialogBar::EntryText(entry), plain);
    CNeedlePattern pattern;
    pattern.SetLength(4);
    // The AN list gives the positions with a needle set, counted from 1: 0, 2 and 3 become 1, 3
    // and 4. Position 1 is left unset and drops out. The needle values 2, 5 and 1 are not what is
    // listed.
    pattern.SetNeedle(0, 2);
    pattern.SetNeedle(2, 5);
    pattern.SetNeedle(3, 1);
    entry.SetNeedlePattern(&pattern);
    EXPECT_EQ(CPaletteDialogBar::EntryText(entry), "R: 16/4 AN: 1,3,4 (" + plain + ")");
}

/// A shown bar on a document of a red, a blue, a red and a green walk, its table collected.
class PaletteBarCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        auto made = std::make_unique<CDesign>(0);
        // The offset grows with the children already added, so the walks start at x = 0, 200, 400
        // and 600.
        for (const std::int32_t rgb : {kRed, kBlue, kRed, kGreen})
            made->AddChild(Walk(rgb, 200.0 * static_cast<double>(made->Children().size())));
        design = document.InsertDesign(true, std::move(made));
        bar.InitControls();
        bar.SetLayoutMode(CPaletteDialogBar::kFloating);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        bar.UpdateFromDocument(nullptr, &document, true);
        ASSERT_EQ(document.GetColorTableSize(), 3);
        steps = document.GetUndoCount();
    }
    void Refresh() { bar.UpdateFromDocument(nullptr, &document, true); }
    COutlines* Object(int index) { return document.GetDesign(0)->GetChild(index); }
    std::int32_t ColourOf(int index) { return Object(index)->GetColorInfo(0)->m_nColor; }
    void ClickSwatch(CPaletteControl& control, int index, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(&control, Qt::LeftButton, keys, SwatchCentre(control, index));
        Refresh();
    }
    /// Presses a swatch of one grid and lets it go over a swatch of the table.
    void DragToTable(CPaletteControl& from, int index, int target)
    {
        const QPoint start = SwatchCentre(from, index);
        // The pressed grid receives the whole gesture, so the target is converted into its
        // coordinates by way of global ones. Both points are worked out before the press, from the
        // layout at that moment.
        const QPoint end
            = from.mapFromGlobal(bar.TableSwatches().mapToGlobal(SwatchCentre(bar.TableSwatches(), target)));
        QTest::mousePress(&from, Qt::LeftButton, {}, start);
        QTest::mouseMove(&from, end);
        QTest::mouseRelease(&from, Qt::LeftButton, {}, end);
        Refresh();
    }
    std::vector<std::int32_t> TableColours()
    {
        std::vector<std::int32_t> colours;
        for (const CActiveColors& entry : document.ColorTable())
            colours.push_back(entry.m_nColor);
        return colours;
    }

    // Members are built in order and before SetUp runs, so this creates the application ahead of
    // the bar, a widget that needs one. The document also precedes the bar, so the bar is
    // destroyed first, while the document still exists.
    QApplication& application = TestApplication();
    COru4Doc document;
    CDesign* design = nullptr;
    CPaletteDialogBar bar;
    int steps = 0;
};

TEST_F(PaletteBarCommands, ClicksRecolourTheSelectionAndCtrlClicksHideAndShowAColour)
{
    document.Selection() = {Object(0), Object(1)};
    ClickSwatch(bar.PaletteSwatches(), 5);
    const std::int32_t paletteColour = document.GetProjectPalette()->GetColor(5);
    EXPECT_EQ(ColourOf(0), paletteColour);
    EXPECT_EQ(ColourOf(1), paletteColour);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    document.Selection() = {Object(3)};
    // Blue stays in the table after its one object was recoloured, so swatch 1 can still give it
    // to the green object.
    ClickSwatch(bar.TableSwatches(), 1);
    EXPECT_EQ(ColourOf(3), kBlue) << "a table swatch gives its colour";
    EXPECT_EQ(document.GetUndoCount(), steps + 2);

    // Red is sewn by object 2 only now; Ctrl+click crosses it out and hides its objects, again shows them.
    ClickSwatch(bar.TableSwatches(), 0, Qt::ControlModifier);
    EXPECT_FALSE(Object(2)->IsColorBlockVisible(0));
    EXPECT_EQ(bar.TableSwatches().m_flags[0] & CPaletteControl::kShownFlag, 0u);
    ClickSwatch(bar.TableSwatches(), 0, Qt::ControlModifier);
    EXPECT_TRUE(Object(2)->IsColorBlockVisible(0));
    EXPECT_EQ(document.GetUndoCount(), steps + 4);
    EXPECT_EQ(TableColours().size(), 4u) << "the palette colour joined the table";
}

TEST_F(PaletteBarCommands, DroppingAPaletteSwatchReplacesOrAppendsAndDraggingInTheTableReorders)
{
    // The lock belongs to the entry, not to its colour: a drop still replaces the colour in place
    // and recolours the objects sewn in it, in one undo step.
    document.ColorTable()[1].Locked = 1;
    DragToTable(bar.PaletteSwatches(), 9, 1);
    const std::int32_t nine = document.GetProjectPalette()->GetColor(9);
    EXPECT_EQ(TableColours(), (std::vector<std::int32_t>{kRed, nine, kGreen}));
    EXPECT_EQ(document.ColorTable()[1].Locked, 1) << "the entry keeps its lock";
    EXPECT_EQ(ColourOf(1), nine) << "the objects of the replaced colour follow";
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    DragToTable(bar.PaletteSwatches(), 4, 3); // the add-a-colour swatch
    const std::int32_t four = document.GetProjectPalette()->GetColor(4);
    EXPECT_EQ(TableColours(), (std::vector<std::int32_t>{kRed, nine, kGreen, four}));
    EXPECT_EQ(document.GetUndoCount(), steps + 2);

    // The dragged entry takes the target's place and the others move down by one; the two do not
    // swap.
    DragToTable(bar.TableSwatches(), 3, 0);
    EXPECT_EQ(TableColours(), (std::vector<std::int32_t>{four, kRed, nine, kGreen}));
    document.Undo();
    EXPECT_EQ(TableColours(), (std::vector<std::int32_t>{kRed, nine, kGreen, four}));

    // Let go outside the table: nothing changes.
    const int before = document.GetUndoCount();
    // Both points lie in the palette grid, so this is no drop on the table, though the release is
    // over another swatch.
    QTest::mousePress(&bar.PaletteSwatches(), Qt::LeftButton, {}, SwatchCentre(bar.PaletteSwatches(), 2));
    QTest::mouseRelease(&bar.PaletteSwatches(), Qt::LeftButton, {}, SwatchCentre(bar.PaletteSwatches(), 8));
    EXPECT_EQ(document.GetUndoCount(), before);
}

TEST_F(PaletteBarCommands, TheTableMenuLocksSelectsAndHidesTheOtherColours)
{
    int answer = 0;
    std::vector<std::pair<QString, bool>> shown;
    // Answers the menu in place of a user, after noting its visible entries and whether they are
    // enabled. It refers to locals of this test while the bar lives on in the fixture, so no right
    // click may come after the body ends.
    bar.SetMenuChooser([&](QMenu& menu) {
        shown.clear();
        for (QAction* action : menu.actions())
            if (action->isVisible() && !action->isSeparator())
                shown.emplace_back(action->text(), action->isEnabled());
        return answer;
    });
    auto rightClick = [&](int index, int command) {
        answer = command;
        QTest::mouseClick(&bar.TableSwatches(), Qt::RightButton, {}, SwatchCentre(bar.TableSwatches(), index));
        Refresh();
    };
    rightClick(2, CPaletteDialogBar::kLocked);
    EXPECT_EQ(document.ColorTable()[2].Locked, 1);
    rightClick(3, 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().first, "Locked") << "editing colours needs the colour pages, which are not here";
    EXPECT_FALSE(shown.front().second) << "the add-a-colour swatch has no lock";

    rightClick(0, CPaletteDialogBar::kSelectColor);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{Object(0), Object(2)}));
    // The add-a-colour swatch stands for no entry, so selecting by it also drops the two red
    // objects selected before.
    rightClick(3, CPaletteDialogBar::kSelectColor);
    EXPECT_TRUE(document.Selection().empty());

    rightClick(2, CPaletteDialogBar::kHideOtherColors);
    EXPECT_TRUE(Object(3)->IsColorBlockVisible(0));
    EXPECT_FALSE(Object(0)->IsColorBlockVisible(0));
    rightClick(2, CPaletteDialogBar::kShowAllColors);
    EXPECT_TRUE(Object(0)->IsColorBlockVisible(0));
}

} // namespace
} // namespace corvantia::testing
