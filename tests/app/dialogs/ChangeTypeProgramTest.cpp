/*
 * Runs the command that changes an element's type inside a live program and checks the kinds,
 * stitches, selection effects and undo count that result. Objects are built in code, given
 * stitches and selected through InsertSelected, since the command works on the document's
 * selection. Where the dialog appears, a timer queued beforehand answers it from within the
 * dialog's own event loop, and the checks run once the command has returned. Undo counts are read
 * after the insertion, so the difference measures the change alone.
 */
#include "app/DesignProgram.h"
#include "app/dialogs/ChangeTypeDlg.h"
#include "document/UpdateHints.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

namespace corvantia::testing {
namespace {

// Does nothing unless the environment variable names a folder, so an ordinary run writes no
// images. The result of the save is ignored, so a failed write does not fail a test.
void Screenshot(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

/// Puts a generated object into a design of its own in the document and selects it.
COutlines* InsertSelected(COru4Doc& document, std::unique_ptr<COutlines> object)
{
    // Wireframe and stitches are both made before the object enters the document, so tests can
    // read its stitch span as soon as this function returns.
    object->CalcWireframeAt({}, 4);
    object->GenerateStitches(1);
    // The address is taken before the move, because the unique_ptr is empty afterwards. The design
    // owns the object from then on, so tests that change its type fetch the result from the
    // document instead of using this pointer.
    COutlines* placed = object.get();
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(std::move(object));
    document.InsertDesign(true, std::move(made));
    // The selection is assigned directly, so the change is announced by hand with the selection
    // hint on the next line.
    document.Selection() = {placed};
    document.UpdateViews(nullptr, HintSelectionChanged);
    return placed;
}

// Builds a walk from corner points only. It is closed only if the caller repeats the first point
// at the end.
std::unique_ptr<CWalk> WalkThrough(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    return walk;
}

// The fourth point repeats the first, which closes the walk. The triangle is 800 wide, from x -400
// to 400, and 700 high, from y -300 to 400.
std::unique_ptr<CWalk> ClosedTriangle()
{
    return WalkThrough({CPoint2D(-400, -300), CPoint2D(400, -300), CPoint2D(0, 400), CPoint2D(-400, -300)});
}

/// The leftmost and rightmost stitch of an object.
std::pair<int, int> StitchSpan(const COutlines& object)
{
    // The span starts inverted, so the first stitch replaces both ends: stitches at x 2, -5 and 7
    // give {-5, 7}. An object without stitches returns {INT_MAX, INT_MIN}, so callers check for
    // stitches before relying on the result.
    std::pair<int, int> span{INT_MAX, INT_MIN};
    for (const auto& stitch : object.Stitches()) {
        span.first = std::min(span.first, stitch.GetPoint().x);
        span.second = std::max(span.second, stitch.GetPoint().x);
    }
    return span;
}

using ChangeTypeProgram = NewDesignProgram;

// Takes the command through an empty document, an unsuitable object, a suitable one, no selection
// and a deletion. The enabled state is read straight after each step without running the event
// loop, so it has to be up to date by the time each call returns.
TEST_F(ChangeTypeProgram, TheCommandIsEnabledOnlyWhileTheObjectsHaveAKindThatChanges)
{
    QAction* command = Command(CommandId::ChangeElementType);
    ASSERT_NE(command, nullptr);
    COru4Doc& document = design->Document();
    EXPECT_FALSE(command->isEnabled()) << "an empty design has nothing to change";

    InsertSelected(document, std::make_unique<CTrim>());
    EXPECT_FALSE(command->isEnabled()) << "a trim has no other kind";

    // This insertion makes another design beside the trim's, and the selection now holds the walk
    // alone.
    COutlines* walk = InsertSelected(document, ClosedTriangle());
    EXPECT_TRUE(command->isEnabled());

    document.ClearSelection(true);
    EXPECT_TRUE(command->isEnabled()) << "with nothing selected the current design's walk is offered";
    document.Selection() = {walk};
    document.DeleteSelection();
    EXPECT_FALSE(command->isEnabled());
}

TEST_F(ChangeTypeProgram, AClosedWalkBecomesAComplexFillThroughTheDialogAsOneUndoStep)
{
    QAction* command = Command(CommandId::ChangeElementType);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isVisible());

    COru4Doc& document = design->Document();
    COutlines* source = InsertSelected(document, ClosedTriangle());
    // The lock makes the command ask before it changes the object; the prompt check further down
    // depends on it.
    source->m_bLocked = 1;
    const int steps = document.GetUndoCount();

    // Filled inside the callback and checked after the command returns. If the dialog never
    // appears, the list stays empty and the size check fails.
    std::vector<QString> offered;
    QString from;
    // Must be queued before trigger(), which does not return until the dialog closes; the callback
    // then runs in the dialog's event loop. Capturing locals by reference works because this
    // function is still waiting in trigger() at that time.
    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CChangeTypeDlg*>(window);
            // The main window and other top-level widgets fail the cast, and a dialog that exists
            // but is not showing is passed over.
            if (!dialog || !dialog->isVisible())
                continue;
            QListWidget& list = dialog->Targets();
            for (int row = 0; row < list.count(); ++row)
                offered.push_back(list.item(row)->text());
            if (auto* label = dialog->findChild<QLabel*>())
                from = label->text();
            // Row 6 is the complex fill. The row has to be current before the button is pressed,
            // because the press ends the dialog with whatever target is chosen.
            list.setCurrentRow(6);
            Screenshot(*dialog, "change-type-dialog");
            // The button is found by its caption, and text() includes the ampersand that marks the
            // shortcut key, so the comparison needs it too.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Replace")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    command->trigger();
    // A fatal check, because front() and back() on an empty vector would be undefined.
    ASSERT_EQ(offered.size(), 10u);
    EXPECT_EQ(offered.front(), "Walk Normal Stitch");
    EXPECT_EQ(offered.back(), "Vector Line");
    EXPECT_EQ(from, "From:  Walk");
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_NE(prompts.messages.back().find("locked element"), std::string::npos) << "asked before unlocking";

    // A single child shows that the fill took the walk's place instead of joining it.
    ASSERT_EQ(document.GetDesign(0)->Children().size(), 1u);
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->ObjectType(), ObjectTypeCode::kOutlineGroup);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-fill");

    // One undo must be enough to bring the walk back, which matches the single step counted above.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->ObjectType(), ObjectTypeCode::kWalk);
}

// Differs from the replacing test only in the button pressed: the source object has to survive
// next to the new one.
TEST_F(ChangeTypeProgram, AddKeepsTheWalkBesideItsNewFillAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    InsertSelected(document, ClosedTriangle());
    const int steps = document.GetUndoCount();

    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CChangeTypeDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            dialog->Targets().setCurrentRow(6);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Add")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    Command(CommandId::ChangeElementType)->trigger();
    // A multiset ignores the order of the children but still counts duplicates, so the check fixes
    // which objects exist and how many of each, not their sewing order.
    std::multiset<int> kinds;
    for (const auto& child : document.GetDesign(0)->Children())
        kinds.insert(child->ObjectType());
    EXPECT_EQ(kinds, (std::multiset<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kOutlineGroup}));
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    // Undoing the addition removes the fill and leaves the original walk as the only child.
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(document.GetDesign(0)->Children().size(), 1u);
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->ObjectType(), ObjectTypeCode::kWalk);
}

// Uses an open walk of three points, unlike the closed triangle that the fill tests start from.
// Row 3 of the target list is the single line column.
TEST_F(ChangeTypeProgram, AWalkBecomesASingleLineColumnThroughTheDialog)
{
    COru4Doc& document = design->Document();
    InsertSelected(document, WalkThrough({CPoint2D(-400, -200), CPoint2D(0, 200), CPoint2D(400, -200)}));

    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CChangeTypeDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            dialog->Targets().setCurrentRow(3);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Replace")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    Command(CommandId::ChangeElementType)->trigger();
    ASSERT_EQ(document.GetDesign(0)->Children().size(), 1u);
    COutlines* line = document.GetDesign(0)->GetChild(0);
    EXPECT_EQ(line->ObjectType(), ObjectTypeCode::kSingleLineColumn);
    // The count shows that the new object has been given stitches, not only a new type code.
    EXPECT_GT(line->GetStitchCount(), 50);
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-single-line");
}

TEST_F(ChangeTypeProgram, WithEdgeASingleLineBecomesAFillAsWideAsItThroughTheDialog)
{
    COru4Doc& document = design->Document();
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D p : {CPoint2D(-400, 0), CPoint2D(0, 100), CPoint2D(400, 0)})
        line->MainPoints().Append(p, PointKind::Corner);
    // With a width of 60 the sewn band reaches about 30 to either side of a centre line that
    // itself rises from y 0 to 100. A fill round both edges is therefore about 160 high, while one
    // on the line alone would be about 100, and the limit of 140 below separates the two.
    line->m_fWidth = 60.0;
    InsertSelected(document, std::move(line));
    const int undoSteps = document.GetUndoCount();

    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CChangeTypeDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            // The Edge option is switched on before the target is chosen and Replace is pressed,
            // so the conversion runs with it in force.
            for (QRadioButton* option : dialog->findChildren<QRadioButton*>())
                if (option->text() == "Edge")
                    option->click();
            dialog->Targets().setCurrentRow(6);
            Screenshot(*dialog, "change-type-edge");
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Replace")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    Command(CommandId::ChangeElementType)->trigger();
    ASSERT_EQ(document.GetDesign(0)->Children().size(), 1u);
    COutlines* fill = document.GetDesign(0)->GetChild(0);
    EXPECT_EQ(fill->ObjectType(), ObjectTypeCode::kOutlineGroup);
    CRect2D bounds;
    ASSERT_TRUE(fill->GetBoundingRect(bounds, 0));
    // The absolute value makes the height independent of which of top and bottom is the larger.
    EXPECT_GT(std::abs(bounds.bottom - bounds.top), 140.0) << "the fill lies round both edges, not on the line";
    EXPECT_EQ(document.GetUndoCount(), undoSteps + 1);
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-edge-fill");
}

/// Picks the target row in the Change Element Type dialog as soon as it shows and presses "&Replace".
void ReplaceWithRowWhenAsked(int row)
{
    // The row is captured by value because the callback runs after this function has returned. The
    // timer fires once, so each call answers one dialog and has to come before the command that
    // opens it.
    QTimer::singleShot(100, [row] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CChangeTypeDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            dialog->Targets().setCurrentRow(row);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Replace")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
}

// A position in the dialog's target list, not a type code: a target added above it would shift the
// row.
constexpr int kComplexFillRow = 6;

TEST_F(ChangeTypeProgram, AColumnBecomesAFillThatKeepsTheColumnsOwnDirectionLines)
{
    COru4Doc& document = design->Document();
    auto column = std::make_unique<CColumn2>(nullptr);
    // The rails run level at y 0 and y 150, so the column is a rectangle 800 long and 150 across,
    // open at both ends.
    for (const double x : {-400.0, 0.0, 400.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 150), PointKind::Corner);
    }
    // InsertSelected calculates the wireframe too, but only later; the direction line is inserted
    // into the column before that, so the wireframe is made here first.
    column->CalcWireframeAt({}, 4);
    // The line is drawn past both rails, from y -50 to 200. The checks below expect it to end on
    // the rails, at y 0 and 150.
    ASSERT_TRUE(column->InsertDirectionLineAt({100, -50}, {100, 200}));
    InsertSelected(document, std::move(column));

    ReplaceWithRowWhenAsked(kComplexFillRow);
    Command(CommandId::ChangeElementType)->trigger();
    ASSERT_EQ(document.GetDesign(0)->Children().size(), 1u);
    auto* fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    // Across each end of the open column, and the column's own line across its middle.
    std::vector<std::pair<CPoint2D, CPoint2D>> lines;
    // Entries of another type or with fewer than two points are skipped, so front() and back() are
    // valid and distinct points for each line collected.
    for (const auto& object : fill->DirectionList())
        if (auto* line = dynamic_cast<COutlines*>(object.get()); line && line->MainPoints().size() >= 2)
            lines.emplace_back(line->MainPoints().front()->GetPoint(), line->MainPoints().back()->GetPoint());
    ASSERT_EQ(lines.size(), 3u);
    // The column's own line is recognised by both ends lying within 1 of x 100, well away from the
    // column's ends at -400 and 400.
    const auto own = std::find_if(lines.begin(), lines.end(),
        [](const auto& line) { return std::abs(line.first.x - 100) < 1 && std::abs(line.second.x - 100) < 1; });
    ASSERT_NE(own, lines.end()) << "the column's own direction line is kept";
    // Taking the smaller and larger y lets the test pass whichever way the line runs.
    EXPECT_NEAR(std::min(own->first.y, own->second.y), 0.0, 1.0);
    EXPECT_NEAR(std::max(own->first.y, own->second.y), 150.0, 1.0);
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-column-fill");
}

/// The kinds of the objects of every design, in order.
std::vector<int> KindsInDocument(COru4Doc& document)
{
    std::vector<int> kinds;
    // Goes through the designs by index and through each one's children in turn, so two results
    // are equal only if the objects also come in the same order.
    for (int d = 0; d < document.GetDesignCount(); ++d)
        for (const auto& child : document.GetDesign(d)->Children())
            kinds.push_back(child->ObjectType());
    return kinds;
}

TEST_F(ChangeTypeProgram, AFillBecomesSewnColumnsThatCoverItAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    ReplaceWithRowWhenAsked(kComplexFillRow);
    InsertSelected(document, ClosedTriangle());
    Command(CommandId::ChangeElementType)->trigger();
    // The walk is first turned into a fill through the dialog; that fill is the real starting
    // point. Its stitch span is measured now, before the columns replace it.
    ASSERT_EQ(KindsInDocument(document), std::vector<int>{ObjectTypeCode::kOutlineGroup});
    const auto [fillLeft, fillRight] = StitchSpan(*document.GetDesign(0)->GetChild(0));
    const int steps = document.GetUndoCount();
    // Messages from the first change are dropped, so the later check that the list is empty speaks
    // only for the Ctrl-click.
    prompts.messages.clear();

    // Ctrl on the input bar's Column 1 button changes the selection into that kind.
    document.Selection() = {document.GetDesign(0)->GetChild(0)};
    document.UpdateViews(nullptr, HintSelectionChanged);
    QToolButton* columnButton = nullptr;
    // The button is reached through the command: one of the objects showing the action is a menu,
    // and that menu's parent is the tool button. Only a visible button counts, since a click is
    // sent to it.
    for (QObject* associated : Command(CommandId::InsertColumn1)->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(associated))
            if (auto* flyout = qobject_cast<QToolButton*>(menu->parent()); flyout && flyout->isVisible()) {
                // Emitting the menu's signal stands in for picking Column 1 from the flyout, so
                // that the button represents this command when it is clicked.
                emit menu->triggered(Command(CommandId::InsertColumn1));
                columnButton = flyout;
            }
    ASSERT_NE(columnButton, nullptr);
    // No timer is queued here: this route changes the selection without the dialog.
    QTest::mouseClick(columnButton, Qt::LeftButton, Qt::ControlModifier);

    const std::vector<int> kinds = KindsInDocument(document);
    // Needed before all_of, which is true for an empty range.
    ASSERT_FALSE(kinds.empty());
    EXPECT_TRUE(std::all_of(kinds.begin(), kinds.end(), [](int kind) { return kind == ObjectTypeCode::kColumnFree; }));
    // Starts inverted like StitchSpan and is widened by each column in turn, so spans {-400, 0}
    // and {-10, 390} join to {-400, 390}.
    std::pair<int, int> span{INT_MAX, INT_MIN};
    for (const auto& column : document.GetDesign(0)->Children()) {
        EXPECT_GT(column->GetStitchCount(), 10) << "every column is sewn";
        const auto [left, right] = StitchSpan(*column);
        span = {std::min(span.first, left), std::max(span.second, right)};
    }
    EXPECT_NEAR(span.first, fillLeft, 30) << "the columns cover the fill";
    EXPECT_NEAR(span.second, fillRight, 30);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-fill-columns");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(KindsInDocument(document), std::vector<int>{ObjectTypeCode::kOutlineGroup});
    // Redo has to give the same number and order of columns as the first run, not just columns of
    // some kind.
    Command(CommandId::EditRedo)->trigger();
    EXPECT_EQ(KindsInDocument(document), kinds);
}

TEST_F(ChangeTypeProgram, AColumnBecomesItsVectorArtInTheVectorDesign)
{
    COru4Doc& document = design->Document();
    auto column = std::make_unique<CColumn1>(nullptr);
    // The second rail is the first one moved by 150 in y, so both rails have matching points.
    for (const CPoint2D& p : {CPoint2D(-400, -200), CPoint2D(0, -100), CPoint2D(400, 200)}) {
        column->m_rail1Points.Append(p, PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(p.x, p.y + 150), PointKind::Corner);
    }
    InsertSelected(document, std::move(column));
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-column");

    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CChangeTypeDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            dialog->Targets().setCurrentRow(8);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Replace")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    Command(CommandId::ChangeElementType)->trigger();
    // The art may land in a different design from the column, so all designs are searched. Exactly
    // one entry also proves that the column itself is gone.
    std::vector<int> kinds;
    for (int d = 0; d < document.GetDesignCount(); ++d)
        for (const auto& child : document.GetDesign(d)->Children())
            kinds.push_back(child->ObjectType());
    EXPECT_EQ(kinds, (std::vector<int>{ObjectTypeCode::kVectorFill}));
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-column-art");
}

TEST_F(ChangeTypeProgram, AColumnBecomesAWalkRoundItsOutlineAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    auto column = std::make_unique<CColumn1>(nullptr);
    for (const CPoint2D& p : {CPoint2D(-400, -200), CPoint2D(0, -100), CPoint2D(400, 200)}) {
        column->m_rail1Points.Append(p, PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(p.x, p.y + 150), PointKind::Corner);
    }
    // The column's extent is copied out as two numbers before the change, so the comparison below
    // does not depend on the replaced object.
    const auto [left, right] = StitchSpan(*InsertSelected(document, std::move(column)));
    const int steps = document.GetUndoCount();

    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CChangeTypeDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            dialog->Targets().setCurrentRow(0);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Replace")
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    Command(CommandId::ChangeElementType)->trigger();
    std::vector<const COutlines*> made;
    for (int d = 0; d < document.GetDesignCount(); ++d)
        for (const auto& child : document.GetDesign(d)->Children())
            made.push_back(child.get());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->ObjectType(), ObjectTypeCode::kWalk);
    // Without stitches StitchSpan would return its starting values, and the two comparisons below
    // would say nothing useful.
    EXPECT_FALSE(made.front()->Stitches().empty());
    const auto [walkLeft, walkRight] = StitchSpan(*made.front());
    EXPECT_NEAR(walkLeft, left, 20) << "the walk runs round the column's outline";
    EXPECT_NEAR(walkRight, right, 20);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "change-type-column-walk");

    document.Undo();
    // The restored column is looked up in the last design. An object made as CColumn1 reports the
    // kind kColumnMatched.
    EXPECT_EQ(
        document.GetDesign(document.GetDesignCount() - 1)->GetChild(0)->ObjectType(), ObjectTypeCode::kColumnMatched);
}

} // namespace
} // namespace corvantia::testing
