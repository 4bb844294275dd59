/*
 * Runs the whole application in each test, works it through menu commands, mouse and keys, and
 * then reads the document to see what was made. A `Program` starts the application and closes it
 * again, and most tests ask it for the start design and then click at fixed pixel positions in the
 * canvas. Objects are digitized first, then selected with a band in Edit Mode, then edited, and
 * usually undone or saved and read back. The steps of a test build on each other, so their order
 * matters. Pixel distances are compared with design units, and design y grows upwards while canvas
 * y grows downwards.
 */
#include "AppTesting.h"

#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// The design a program opens on start, in its maximized window, with its view and the view's canvas.
struct ShownDesign {
    CDesignDocument* document = nullptr;
    COru4View* view = nullptr;
    // The tests send mouse events to the canvas and key presses to the view, so click positions
    // are pixels counted from the canvas's top left corner.
    QWidget* canvas = nullptr;
};

/// The program started in a home of its own, with every message kept instead of shown.
struct Program {
    Program()
    {
        testing::TestApplication();
        started = app.InitInstance({"Corvantia"});
        // Prompts are kept in a global setting that points at this object's own member, which is
        // why the destructor has to reset it.
        SetCurrentPrompts(&prompts);
        // The design window keeps the size the tests' positions were chosen for, beside the input bar.
        QWidget* inputBar = app.MainFrame()->ToolBar(testing::kInputBarId);
        // The input bar's width is added only when the bar is already visible: with a width hint
        // of 200 the frame becomes 1200 by 760, without a visible bar 1000 by 760. A different
        // size would shift or crop what lies under the fixed click positions.
        app.MainFrame()->resize(1000 + (inputBar && inputBar->isVisible() ? inputBar->sizeHint().width() : 0), 760);
        app.MainFrame()->show();
    }
    // The order matters: modified flags are cleared before the frame closes, the frame closes
    // before the application exits, and the prompts are reset last so that closing and exiting can
    // still reach them.
    ~Program()
    {
        // Nothing is kept: the designs close without asking.
        for (CShellDocument* document : app.Documents().Documents())
            static_cast<CDesignDocument*>(document)->Document().SetModifiedFlag(false);
        if (app.MainFrame())
            app.MainFrame()->close();
        app.ExitInstance(0);
        // `prompts` is destroyed as soon as this body ends, so the global setting must not keep
        // pointing at it.
        SetCurrentPrompts(nullptr);
    }
    // The action is used without a null check, so the command must be one the main frame has an
    // action for. It goes through the menu action, as a user's choice would, and not straight to a
    // handler.
    void Trigger(CommandId id) { app.MainFrame()->Actions().Action(id)->trigger(); }
    // Null when no document is active, since the cast keeps null. The cast is unchecked and relies
    // on the documents here being design documents.
    CDesignDocument* Active() { return static_cast<CDesignDocument*>(app.Documents().ActiveDocument()); }
    /// Maximizes the window of the design opened on start; all null when the program did not start with one.
    ShownDesign ShowStartDesign()
    {
        ShownDesign shown;
        // The view can only be set when there is a document, and the canvas is taken from the
        // view. A test that asserts a non-null `view` may therefore use all three.
        shown.document = started ? Active() : nullptr;
        if (!shown.document)
            return shown;
        shown.document->Window()->showMaximized();
        // Lets the event loop run so that the maximized window gets its final size before anything
        // is clicked in it.
        QTest::qWait(50);
        shown.view = shown.document->View();
        shown.canvas = shown.view ? shown.view->viewport() : nullptr;
        return shown;
    }
    // Saves a picture of the main frame in the test's temporary directory, for a person to look
    // at. Nothing compares the picture, and the result of saving is ignored, so it cannot fail a
    // test by itself.
    void Screenshot(const char* name)
    {
        // Pending events run first, then the active view is redrawn, so the picture shows the
        // state after the last command. With no active design the frame is taken as it is.
        QTest::qWait(50);
        if (COru4View* view = Active() ? Active()->View() : nullptr)
            view->DrawAll();
        app.MainFrame()->grab().save(QString::fromStdString((fs::path(::testing::TempDir()) / name).string()));
    }
    /// A left-button drag through the window's own events: the moves and the release come from timers while the
    /// view follows the drag inside the press.
    void Drag(QWidget* target, QPoint from, std::initializer_list<QPoint> through, int stepMs = 150,
        Qt::KeyboardModifiers keys = {})
    {
        // Times add up from the press: three points at the default 150 ms move at 150, 300 and
        // 450, the release comes at 510, and the final wait lasts 570. All timers are set before
        // the press, because the press may not return until the release has arrived.
        int time = 0;
        for (const QPoint at : through) {
            time += stepMs;
            QTimer::singleShot(time, target, [target, at] { QTest::mouseMove(target, at); });
        }
        // With no points to pass through, the release falls on the starting position after 60 ms,
        // which makes the drag a plain press and release in place. Some tests use it as a click.
        const QPoint last = through.size() ? *(through.end() - 1) : from;
        // The keys accompany the press and the release; the moves are sent without them. The
        // target is the timer's context object, so nothing fires if it is destroyed first.
        QTimer::singleShot(
            time + 60, target, [target, last, keys] { QTest::mouseRelease(target, Qt::LeftButton, keys, last); });
        QTest::mousePress(target, Qt::LeftButton, keys, from);
        // Runs the event loop past the release time, so the timers also fire when the press
        // returned at once. When the press did hold until the release, this is just extra time to
        // settle.
        QTest::qWait(time + 120);
    }

    /// Clicks out a point-pair column of three pairs across the view and ends it with Enter; the new column, or
    /// null when the design did not get exactly that one object.
    COutlines* ClickOutColumn(COru4View& view)
    {
        // The clicks alternate between the rails: those at y 300 become the first rail and those
        // at y 240 the second, with pairs at x 100, 260 and 420. Tests that press on a rail or
        // band a pair rely on these positions.
        Trigger(CommandId::InsertColumn1);
        for (const QPoint at : {QPoint(100, 300), QPoint(100, 240), QPoint(260, 300), QPoint(260, 240),
                 QPoint(420, 300), QPoint(420, 240)})
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(&view, Qt::Key_Return);
        CDesign* design = Active()->Document().GetDesign(0);
        // Expects an empty design to start with: if an object was already there, the count is 2
        // and the result is null even though the column was made.
        return design && design->GetChildCount() == 1 ? design->GetChild(0) : nullptr;
    }

    /// The column of `ClickOutColumn`, selected with a band in Edit Mode; null when either went wrong.
    CColumn1* SelectedColumn(COru4View& view)
    {
        // The cast turns both a null and an object of another type into null, so one check covers
        // either failure.
        auto* column = dynamic_cast<CColumn1*>(ClickOutColumn(view));
        if (!column)
            return nullptr;
        Trigger(CommandId::EditMode);
        // The band starts at (60, 200), clear of the column, and ends at (470, 340), so it
        // encloses the whole column, which spans x 100 to 420 and y 240 to 300. A start on the
        // column would press the object instead of opening a band.
        Drag(view.viewport(), {60, 200}, {{200, 260}, {470, 340}});
        const std::vector<COutlines*>& selection = Active()->Document().Selection();
        return selection.size() == 1 && selection.front() == column ? column : nullptr;
    }

    // Members are destroyed in reverse order, so the application goes first while the prompts and
    // the home still exist. Keep `app` below both.
    testing::TestHome home;
    RecordingPrompts prompts;
    COru4App app;
    // Holds what `InitInstance` returned; `ShowStartDesign` gives nulls when it is false.
    bool started = false;
};

TEST(ProgramEditing, AWalkIsDigitizedSelectedMovedAndReshapedThenUndoneSavedAndReopened)
{
    // The program is local to the test, so its destructor also cleans up when an assertion leaves
    // the test early.
    Program program;
    // A plain start opens an empty design.
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);

    ASSERT_TRUE(program.app.MainFrame()->Actions().Action(CommandId::InsertWalk)->isVisible());
    program.Trigger(CommandId::InsertWalk);
    for (const QPoint at : {QPoint(120, 300), QPoint(240, 100), QPoint(360, 300), QPoint(480, 100)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    program.Screenshot("program-digitizing.png");
    QTest::keyClick(view, Qt::Key_Return);
    COru4Doc& doc = document->Document();
    ASSERT_EQ(doc.GetDesignCount(), 1);
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1);
    COutlines* walk = doc.GetDesign(0)->GetChild(0);
    // A lower bound is enough here, as the exact count depends on the stitch settings. The exact
    // number is compared later, between the saved and the reopened design.
    EXPECT_GT(walk->GetStitchCount(), 20);
    program.Screenshot("program-walk.png");

    // Edit Mode selects the walk just digitized.
    program.Trigger(CommandId::EditMode);
    // No click or band is needed: switching to Edit Mode right after digitizing must leave the new
    // object selected.
    ASSERT_EQ(doc.Selection().size(), 1u);
    EXPECT_EQ(doc.Selection().front(), walk);
    program.Screenshot("program-selected.png");

    // The tracker moves the walk: press inside its rectangle away from the stitches.
    const CPoint2D before = walk->MainPoints()[0]->GetPoint();
    // At y 260 the two nearest strokes of the zigzag lie at about x 144 and x 336, so x 240 is
    // some 96 pixels from either. The press therefore falls inside the tracker's rectangle but on
    // no stitch line.
    program.Drag(canvas, {240, 260}, {{260, 260}, {300, 240}, {320, 240}});
    const CPoint2D after = walk->MainPoints()[0]->GetPoint();
    // The drag covers 80 pixels, from x 240 to 320, and must come to more than 100 design units.
    // The bound depends on the zoom the start window gives.
    EXPECT_GT(after.x - before.x, 100) << "moved right by about 80 pixels";
    program.Screenshot("program-moved.png");

    // The third point is dragged down by its marker.
    const CPoint2D third = walk->MainPoints()[2]->GetPoint();
    double x = 0;
    double y = 0;
    view->DeviceFromDesign(third, x, y);
    // Adding 0.5 before the cut to an integer rounds to the nearest pixel, for example 99.6 to
    // 100. This holds for positions that are not negative, as here.
    const QPoint marker(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
    program.Drag(canvas, marker, {marker + QPoint(0, 20), marker + QPoint(0, 60), marker + QPoint(0, 80)});
    // Dragging down makes design y smaller, hence the comparison with the old y less 100.
    EXPECT_LT(walk->MainPoints()[2]->GetPoint().y, third.y - 100) << "moved down by about 80 pixels";
    program.Screenshot("program-point-dragged.png");

    program.Trigger(CommandId::EditUndo);
    // The object is fetched from the design again, so the checks do not depend on the old pointer
    // outliving the undo. One undo takes back the point drag alone; the earlier move stays, which
    // the reopened file is checked for below.
    COutlines* undone = doc.GetDesign(0)->GetChild(0);
    EXPECT_NEAR(undone->MainPoints()[2]->GetPoint().y, third.y, 1.0);
    program.Screenshot("program-undone.png");

    // Taken before the document closes, since the walk belongs to it. After `FileClose`,
    // `document`, `doc`, `view`, `canvas` and the object pointers must not be used.
    const int stitches = undone->GetStitchCount();
    const fs::path file = program.home.Path() / "walk.ziv";
    ASSERT_TRUE(document->SaveTo(file));
    program.Trigger(CommandId::FileClose);
    QTest::qWait(50);
    ASSERT_NE(program.app.OpenDocumentFile(file.string()), nullptr);
    CDesignDocument* reopened = program.Active();
    ASSERT_NE(reopened, nullptr);
    reopened->Window()->showMaximized();
    ASSERT_EQ(reopened->Document().GetDesignCount(), 1);
    COutlines* read = reopened->Document().GetDesign(0)->GetChild(0);
    ASSERT_EQ(read->MainPoints().size(), 4u);
    // The x value is the one after the move, so the file has to hold the moved walk and not the
    // one first clicked. Positions may differ by up to one unit, while the stitch count must match
    // exactly.
    EXPECT_NEAR(read->MainPoints()[0]->GetPoint().x, after.x, 1.0);
    EXPECT_EQ(read->GetStitchCount(), stitches);
    program.Screenshot("program-reopened.png");
    std::printf("screenshots: %s\n", ::testing::TempDir().c_str());
}

TEST(ProgramEditing, AColumnAndAFillAreDigitizedThenSelectedTogetherRotatedAndUndone)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();

    program.Trigger(CommandId::InsertColumn1);
    for (const QPoint at :
        {QPoint(100, 300), QPoint(120, 240), QPoint(250, 320), QPoint(260, 250), QPoint(380, 300), QPoint(370, 230)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(program.app.MainFrame()->Actions().Action(CommandId::InsertComplexFill)->isVisible());
    // The fill takes its four outline corners, Enter twice, and then four more clicks. No Enter
    // follows those, so the last click has to finish the object before the count is checked.
    program.Trigger(CommandId::InsertComplexFill);
    for (const QPoint at : {QPoint(450, 380), QPoint(450, 150), QPoint(650, 150), QPoint(650, 380)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    for (const QPoint at : {QPoint(640, 370), QPoint(460, 160), QPoint(500, 370), QPoint(500, 160)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 2);
    program.Screenshot("program-column-fill.png");

    program.Trigger(CommandId::EditMode);
    // The band from (60, 100) to (700, 420) encloses both objects: the column reaches from x 100
    // to 380 and the fill from x 450 to 650.
    program.Drag(canvas, {60, 100}, {{300, 300}, {700, 420}});
    ASSERT_EQ(doc.Selection().size(), 2u);
    program.Screenshot("program-both-selected.png");

    // A click inside the frame switches it to rotation; the top right corner then turns the pair.
    const int steps = doc.GetUndoCount();
    // The point (420, 340) lies in the gap between the column's right end at x 380 and the fill's
    // left side at x 450, so it is inside the common frame but on neither object. The empty list
    // makes it a click.
    program.Drag(canvas, {420, 340}, {}, 20);
    EXPECT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeRotateSlant);
    // The frame is read after the switch to rotation, so that the press lands on the corner as the
    // tracker has it at that moment.
    const TrackerRect frame = view->Tracker().m_rect;
    const QPoint corner(frame.right, frame.top);
    program.Drag(canvas, corner, {corner + QPoint(-20, -30), corner + QPoint(-60, -60)});
    EXPECT_EQ(doc.GetUndoCount(), steps + 1);
    EXPECT_EQ(view->Tracker().GetOperation(), CRectTrackerExt::OpPrepared) << "the rotation was applied";
    program.Screenshot("program-rotated.png");

    program.Trigger(CommandId::EditUndo);
    EXPECT_EQ(doc.GetUndoCount(), steps);
    program.Screenshot("program-rotation-undone.png");
}

TEST(ProgramEditing, ManualStitchesVectorFillsAndVectorLinesAreDigitizedFromTheInsertMenu)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();

    // Each command digitizes its object; a digitized vector fill enters the design as the fill group that
    // stitches it, with its outline as the group's one fill outline.
    struct Case {
        // The command, the canvas positions clicked, the type the finished object must report, and
        // the number of points its outline must have.
        CommandId command;
        std::vector<QPoint> clicks;
        int objectType;
        std::size_t points;
    };
    const Case cases[] = {
        {CommandId::InsertManual, {{100, 150}, {180, 90}, {260, 150}, {340, 90}}, InputKind::kManual, 4},
        {CommandId::InsertVectorFill, {{420, 120}, {620, 120}, {620, 320}, {420, 320}}, ObjectTypeCode::kOutlineGroup,
            4},
        {CommandId::InsertVectorLine, {{100, 420}, {250, 360}, {400, 440}}, InputKind::kVectorLine, 3},
    };
    for (const Case& entry : cases) {
        // All cases share the same assertions, so the command number tells which one failed. A
        // failed `ASSERT` ends the whole test, not just that case.
        SCOPED_TRACE(static_cast<int>(entry.command));
        QAction* action = program.app.MainFrame()->Actions().Action(entry.command);
        ASSERT_TRUE(action->isVisible());
        program.Trigger(entry.command);
        for (const QPoint at : entry.clicks)
            QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        QTest::keyClick(view, Qt::Key_Return);
        CDesign* design = doc.GetDesign(0);
        ASSERT_FALSE(design->Children().empty());
        // The newest object is the last child, as each pass adds one behind the others.
        COutlines* made = design->Children().back().get();
        ASSERT_EQ(made->ObjectType(), entry.objectType);
        // For the fill, the clicked points belong to the first child of the group and not to the
        // group itself. The unchecked cast is covered by the type assertion just above.
        const COutlines* outline
            = entry.objectType == ObjectTypeCode::kOutlineGroup ? static_cast<CDesign*>(made)->GetChild(0) : made;
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->MainPoints().size(), entry.points);
        double x = 0;
        double y = 0;
        // Converts the first stored point back to canvas pixels and compares it with the first
        // click. Two pixels of play allow for rounding on the way to design units and back.
        view->DeviceFromDesign(outline->MainPoints()[0]->GetPoint(), x, y);
        EXPECT_NEAR(x, entry.clicks.front().x(), 2.0);
        EXPECT_NEAR(y, entry.clicks.front().y(), 2.0);
    }
    EXPECT_EQ(doc.GetDesign(0)->GetChildCount(), 3);
    EXPECT_GT(doc.GetDesign(0)->GetChild(0)->GetStitchCount(), 0) << "manual stitches are sewn";
    EXPECT_GT(doc.GetDesign(0)->GetChild(1)->GetStitchCount(), 50) << "the fill is stitched";
    program.Screenshot("program-manual-vectors.png");
}

TEST(ProgramEditing, NewDesignsTakeTheApplicationsProjectDefaults)
{
    Program program;
    ASSERT_TRUE(program.started);
    constexpr int kBeanWalk = 105;
    // The default is changed before `FileNew`, because the test is about designs created from then
    // on; the start design is already open by this time.
    ASSERT_TRUE(program.app.m_defaults.m_pPrjDefaults->SetWalkType(kBeanWalk, nullptr, nullptr));
    program.Trigger(CommandId::FileNew);
    ASSERT_NE(program.Active(), nullptr);
    EXPECT_EQ(program.Active()->Document().GetPrjDefaults().GetWalkType(), kBeanWalk);
}

TEST(ProgramEditing, EnterAfterAPairAndAHalfWaitsForTheFourthPoint)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();

    program.Trigger(CommandId::InsertColumn1);
    for (const QPoint at : {QPoint(100, 300), QPoint(100, 240), QPoint(300, 310)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    // Three clicks make one full pair and the first half of a second. This Enter must neither end
    // the column nor drop the lone point, or the two-point rails checked below would not come out.
    QTest::keyClick(view, Qt::Key_Return);
    // A move without a click only shifts the cursor and adds no point.
    QTest::mouseMove(canvas, QPoint(300, 230));
    program.Screenshot("program-column1-enter-waits.png");
    // The fourth click completes the second pair of the same column, and Enter now finishes it.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(300, 230));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1);
    COutlines* column = doc.GetDesign(0)->GetChild(0);
    EXPECT_EQ(column->Rail1Points().size(), 2u);
    EXPECT_EQ(column->Rail2Points().size(), 2u);
    EXPECT_GT(column->GetStitchCount(), 20);
    program.Screenshot("program-column1-two-pairs.png");
}

TEST(ProgramEditing, ColumnsAreDigitizedAsPointPairsAndAsTwoRails)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();

    // Point pairs: the clicks alternate between the sides; the rubber band follows the cursor.
    program.Trigger(CommandId::InsertColumn1);
    // Five of the six points are clicked here, so the picture below catches the column with its
    // third pair half done.
    for (const QPoint at : {QPoint(100, 300), QPoint(100, 240), QPoint(260, 320), QPoint(260, 250), QPoint(420, 300)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, QPoint(420, 230));
    program.Screenshot("program-column1-digitizing.png");
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(420, 230));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1);
    COutlines* pairs = doc.GetDesign(0)->GetChild(0);
    EXPECT_EQ(pairs->Rail1Points().size(), 3u);
    EXPECT_EQ(pairs->Rail2Points().size(), 3u);
    EXPECT_GT(pairs->GetStitchCount(), 50);

    // Two rails: the first rail, Enter, then the second rail.
    program.Trigger(CommandId::InsertColumn2);
    // The two rails have their middle points at different places, x 300 on the first and x 250 on
    // the second. Here the points are entered rail by rail, so they need not face each other as
    // they do in pairs.
    for (const QPoint at : {QPoint(100, 500), QPoint(300, 460), QPoint(500, 520)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::keyClick(view, Qt::Key_Return);
    for (const QPoint at : {QPoint(100, 420), QPoint(250, 400)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, QPoint(500, 430));
    program.Screenshot("program-column2-digitizing.png");
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(500, 430));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 2);
    // The second object in the design, behind the point-pair column. The reopened design is read
    // at the same index, so the file must keep the order.
    COutlines* rails = doc.GetDesign(0)->GetChild(1);
    EXPECT_EQ(rails->Rail1Points().size(), 3u);
    EXPECT_EQ(rails->Rail2Points().size(), 3u);
    EXPECT_GT(rails->GetStitchCount(), 50);
    program.Screenshot("program-columns.png");

    // Kept as a number because the column goes away with the closed document.
    const int stitches = rails->GetStitchCount();
    const fs::path file = program.home.Path() / "columns.ziv";
    ASSERT_TRUE(document->SaveTo(file));
    program.Trigger(CommandId::FileClose);
    QTest::qWait(50);
    ASSERT_NE(program.app.OpenDocumentFile(file.string()), nullptr);
    CDesignDocument* reopened = program.Active();
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->Document().GetDesign(0)->GetChildCount(), 2);
    COutlines* read = reopened->Document().GetDesign(0)->GetChild(1);
    EXPECT_EQ(read->Rail1Points().size(), 3u);
    EXPECT_EQ(read->GetStitchCount(), stitches);
}

TEST(ProgramEditing, AColumnRailPointDraggedByItsMarkerRegeneratesTheColumn)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();

    COutlines* column = program.ClickOutColumn(*view);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->Rail1Points().size(), 3u);
    // Finds the smallest y among the column's current stitches, which is the lowest point on the
    // screen. It reads the stitches anew on each call, so the values before and after the drag can
    // be compared; without stitches it returns 1e300.
    const auto lowest = [column] {
        double y = 1e300;
        for (const CExpandedPoint& stitch : column->Stitches())
            y = std::min(y, stitch.GetPoint2D().y);
        return y;
    };
    const double lowestBefore = lowest();

    program.Trigger(CommandId::EditMode);
    program.Drag(canvas, {60, 200}, {{200, 260}, {470, 340}});
    ASSERT_EQ(doc.Selection().size(), 1u);
    program.Screenshot("program-column-selected.png");

    // The middle point of the first rail is dragged down by its marker.
    DigitizePoint* middle = column->Rail1Points()[1];
    const CPoint2D was = middle->GetPoint();
    double x = 0;
    double y = 0;
    view->DeviceFromDesign(was, x, y);
    const QPoint marker(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
    program.Drag(canvas, marker, {marker + QPoint(0, 20), marker + QPoint(0, 60), marker + QPoint(0, 80)});
    EXPECT_LT(middle->GetPoint().y, was.y - 100) << "moved down by about 80 pixels";
    // The point's own move says nothing about the stitches, so their lowest position must also
    // drop by more than 100 units.
    EXPECT_LT(lowest(), lowestBefore - 100) << "the stitches follow the rail";
    program.Screenshot("program-column-point-dragged.png");

    program.Trigger(CommandId::EditUndo);
    // Fetched again after the undo, and compared with the position noted before the drag.
    COutlines* undone = doc.GetDesign(0)->GetChild(0);
    EXPECT_NEAR(undone->Rail1Points()[1]->GetPoint().y, was.y, 1.0);
}

TEST(ProgramEditing, AShiftBandChoosesTheSelectedColumnsRailPoints)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();

    COutlines* column = program.ClickOutColumn(*view);
    ASSERT_NE(column, nullptr);
    program.Trigger(CommandId::EditMode);
    program.Drag(canvas, {60, 200}, {{200, 260}, {470, 340}});
    ASSERT_EQ(doc.Selection().size(), 1u);

    // A band with Shift from outside the column round its first pair chooses those two points.
    program.Drag(canvas, {60, 200}, {{120, 260}, {180, 340}}, 150, Qt::ShiftModifier);
    // The Shift band picks points within the column, and the column itself must stay selected.
    EXPECT_EQ(doc.Selection().size(), 1u);
    // The comparison depends on order: the first rail's point has to come before the second
    // rail's.
    EXPECT_EQ(
        view->SelectedPoints(), (std::vector<DigitizePoint*>{column->Rail1Points()[0], column->Rail2Points()[0]}));
    program.Screenshot("program-column-points-banded.png");

    // Delete takes the chosen pair out of the column.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(column->Rail1Points().size(), 2u);
    EXPECT_EQ(column->Rail2Points().size(), 2u);
}

TEST(ProgramEditing, ALineDraggedAcrossASelectedColumnInDirectionEditingBecomesADirectionLine)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();
    CColumn1* column = program.SelectedColumn(*view);
    ASSERT_NE(column, nullptr);
    const CPoint2D firstPoint = column->Rail1Points()[0]->GetPoint();
    // A copy of its own, so it still holds the old stitches after the column is sewn again.
    const StitchArray before = column->Stitches();

    // Direction editing shows the point-pair column's own line at its middle pair.
    program.Trigger(CommandId::NormalDirection);
    // The mode must have changed before the drag: in Edit Mode a press at the same place, outside
    // the column, would open a selection band.
    ASSERT_EQ(doc.GetEditMode(), 7);
    program.Screenshot("program-column-direction-editing.png");
    const std::size_t lines = column->m_directionPoints.size();
    // Each direction line has two handles, one for each end.
    EXPECT_EQ(column->DirectionHandles().size(), 2 * lines);

    // From above the column, slanting across both rails between the first and the second pair.
    program.Drag(canvas, {150, 200}, {{170, 260}, {200, 340}});
    EXPECT_EQ(column->m_directionPoints.size(), lines + 1);
    EXPECT_EQ(column->DirectionHandles().size(), 2 * lines + 2) << "the new line's ends can be dragged";
    EXPECT_EQ(column->Rail1Points()[0]->GetPoint().x, firstPoint.x) << "the column did not move";
    EXPECT_NE(column->Stitches().size(), before.size()) << "the column is sewn along its new line";
    program.Screenshot("program-column-direction-line.png");

    program.Trigger(CommandId::EditUndo);
    // If the undo had taken back the digitizing of the column instead, the design would be empty
    // here.
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1) << "the undo step is the line's";
    auto* undone = dynamic_cast<CColumn*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->m_directionPoints.size(), lines);
    EXPECT_EQ(undone->Stitches().size(), before.size());
    program.Screenshot("program-column-direction-line-undone.png");
}

TEST(ProgramEditing, APressOnARailInDirectionEditingAddsADirectionLineAsOneUndoStep)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();
    CColumn1* column = program.SelectedColumn(*view);
    ASSERT_NE(column, nullptr);
    program.Trigger(CommandId::NormalDirection);
    ASSERT_EQ(doc.GetEditMode(), 7);
    program.Screenshot("program-column1-direction-before-press.png");
    const std::size_t lines = column->m_directionPoints.size();
    const std::size_t stitches = column->Stitches().size();
    const int undoSteps = doc.GetUndoCount();

    // A press on the first rail between its first two points lays a direction line across the column there;
    // the rails keep their points.
    program.Drag(canvas, {180, 300}, {});
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1);
    auto* pressed = dynamic_cast<CColumn1*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->Rail1Points().size(), 3u);
    EXPECT_EQ(pressed->Rail2Points().size(), 3u);
    ASSERT_EQ(pressed->m_directionPoints.size(), lines + 1);
    EXPECT_EQ(pressed->DirectionHandles().size(), 2 * lines + 2) << "the new line's ends can be dragged";
    // The new line is expected at the front, ahead of the column's own line at the middle pair. It
    // is copied because the next drag changes the line in the column.
    const DirectionPoints added = pressed->m_directionPoints.front();
    EXPECT_EQ(added.first.segment, 0);
    EXPECT_EQ(added.second.segment, 0);
    EXPECT_NEAR(added.first.fraction, 0.5, 0.05) << "halfway along the first pair's stretch";
    EXPECT_EQ(doc.GetUndoCount(), undoSteps + 1);
    EXPECT_TRUE(doc.IsModified());
    program.Screenshot("program-column1-direction-pressed.png");

    // The new line's end on the second rail is dragged along it, short of the next line, and the stitches turn
    // with the line.
    double x = 0;
    double y = 0;
    // Handle 1 is the second end of the first line, the one on the second rail.
    view->DeviceFromDesign(pressed->DirectionHandles()[1]->GetPoint(), x, y);
    const QPoint end(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
    // The segment is 160 pixels long, so 50 pixels shift the end by about 0.31, from about 0.5 to
    // 0.81. That clears the 0.2 asked for below and stays short of 1, where the middle pair's line
    // is.
    program.Drag(canvas, end, {end + QPoint(20, 0), end + QPoint(40, 0), end + QPoint(50, 0)});
    ASSERT_EQ(pressed->m_directionPoints.size(), lines + 1);
    const DirectionPoints turned = pressed->m_directionPoints.front();
    // Exactly equal, not just near: dragging one end must leave the other untouched.
    EXPECT_EQ(turned.first, added.first);
    EXPECT_EQ(turned.second.segment, 0);
    EXPECT_GT(turned.second.fraction, added.second.fraction + 0.2);
    EXPECT_NE(pressed->Stitches().size(), stitches) << "the column is sewn along its turned line";
    EXPECT_EQ(doc.GetUndoCount(), undoSteps + 2);
    program.Screenshot("program-column1-direction-turned.png");

    // Two steps to take back, the drag of the line's end first and then the press that laid the
    // line.
    program.Trigger(CommandId::EditUndo);
    program.Trigger(CommandId::EditUndo);
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1);
    auto* undone = dynamic_cast<CColumn1*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->m_directionPoints.size(), lines);
    EXPECT_EQ(undone->Rail1Points().size(), 3u);
    EXPECT_EQ(undone->Stitches().size(), stitches);
    program.Screenshot("program-column1-direction-press-undone.png");
}

TEST(ProgramEditing, ARightClickOnARailOfAColumnDigitizedWithTheMouseGivesBothRailsASmoothNodeAsOneUndoStep)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();
    auto* column = dynamic_cast<CColumn1*>(program.ClickOutColumn(*view));
    ASSERT_NE(column, nullptr);
    ASSERT_NE(column->m_nDigitizingState, 0) << "a column digitized with the mouse keeps Bezier handles";
    program.Trigger(CommandId::EditMode);
    program.Drag(canvas, {60, 200}, {{200, 260}, {470, 340}});
    ASSERT_EQ(doc.Selection().size(), 1u);
    // All clicks on the second rail share one y, so a single number describes the whole rail while
    // it is straight.
    const double otherRail = column->Rail2Points()[0]->GetPoint().y;
    const int undoSteps = doc.GetUndoCount();

    // Halfway along the first rail's first segment: a curve point goes in there, and its partner halfway along
    // the other rail's segment, both as smooth nodes whose handles keep the rails straight.
    testing::ClickAsUser(canvas, Qt::RightButton, QPoint(180, 300));
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1);
    auto* pairs = dynamic_cast<CColumn1*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(pairs->Rail1Points().size(), 4u);
    ASSERT_EQ(pairs->Rail2Points().size(), 4u);
    // After the insertion the points of both rails must still match up as pairs.
    EXPECT_EQ(pairs->RailsPairUp(), 1);
    // The same checks run on both rails, since the click touched only the first one and its
    // partner on the second was added along with it. Index 1 is the new node, between the old
    // first and middle points.
    for (DigitizePointList* rail : {&pairs->Rail1Points(), &pairs->Rail2Points()}) {
        DigitizePoint* node = (*rail)[1];
        EXPECT_EQ(node->GetType(), PointKind::SmoothBezier);
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        pairs->FindAttachedAtPoint(node, &in, &out);
        EXPECT_TRUE(in && out);
        // The share of the way from the first point to the old middle one, now at index 2. A click
        // at x 180 between x 100 and 260 gives 0.5, and the 0.02 allowed is about 3 pixels.
        const double share
            = (node->GetPoint().x - (*rail)[0]->GetPoint().x) / ((*rail)[2]->GetPoint().x - (*rail)[0]->GetPoint().x);
        EXPECT_NEAR(share, 0.5, 0.02);
    }
    // The largest distance in y between the second rail's outline and the height it had before.
    // Checking the outline and not just the nodes also catches a bulge between them.
    double strayed = 0;
    for (const DigitizePt& p : pairs->OutlinePoints(2))
        strayed = std::max(strayed, std::abs(p.GetPoint().y - otherRail));
    EXPECT_LT(strayed, 1e-6) << "the other rail stays straight";
    EXPECT_FALSE(pairs->Stitches().empty());
    EXPECT_EQ(doc.GetUndoCount(), undoSteps + 1);
    program.Screenshot("program-column1-curve-pair-inserted.png");

    program.Trigger(CommandId::EditUndo);
    auto* undone = dynamic_cast<CColumn1*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->Rail1Points().size(), 3u);
    EXPECT_EQ(undone->Rail2Points().size(), 3u);
}

TEST(ProgramEditing, ARightClickOnAFillsOutlineAddsAPointAndLeavesTheFillsDirectionAndStitchesAsTheyWere)
{
    Program program;
    const auto [document, view, canvas] = program.ShowStartDesign();
    ASSERT_NE(view, nullptr);
    COru4Doc& doc = document->Document();
    program.Trigger(CommandId::InsertComplexFill);
    // The first side runs up the left edge from (300, 500) to (300, 150), followed by the top, the
    // right and the bottom side.
    for (const QPoint at : {QPoint(300, 500), QPoint(300, 150), QPoint(700, 150), QPoint(700, 500)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    // Exit, entry, and a direction across the fill at a slant.
    for (const QPoint at : {QPoint(690, 490), QPoint(310, 160), QPoint(420, 510), QPoint(580, 140)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    ASSERT_EQ(doc.GetDesign(0)->GetChildCount(), 1);
    auto* fill = dynamic_cast<COutlineGroup*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    ASSERT_FALSE(fill->m_directionPoints.empty());
    program.Trigger(CommandId::EditMode);
    program.Drag(canvas, {250, 100}, {{500, 300}, {750, 550}});
    ASSERT_EQ(doc.Selection().size(), 1u);
    program.Screenshot("program-fill-before-point.png");
    // Ends and stitches are kept as copies from before the edit, to be compared one by one with
    // those after it.
    const auto ends = fill->DirectionEndPositions();
    const StitchArray stitches = fill->Stitches();
    ASSERT_FALSE(stitches.empty());
    const COutlines& outline = *fill->Children().front();
    const std::size_t points = outline.MainPoints().size();
    const int undoSteps = doc.GetUndoCount();

    // The first side of the outline, which the direction does not touch: the sides after it are numbered on.
    const CPoint2D from = outline.MainPoints()[0]->GetPoint();
    const CPoint2D to = outline.MainPoints()[1]->GetPoint();
    double x = 0;
    double y = 0;
    // The midpoint is taken in design units and then converted, which places the click on the side
    // itself, near (300, 325).
    view->DeviceFromDesign((from + to) * 0.5, x, y);
    const QPoint press(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    testing::ClickAsUser(canvas, Qt::RightButton, press);
    program.Screenshot("program-fill-point-inserted.png");

    auto* edited = dynamic_cast<COutlineGroup*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(edited, nullptr);
    ASSERT_EQ(edited->Children().front()->MainPoints().size(), points + 1);
    EXPECT_EQ(doc.GetUndoCount(), undoSteps + 1);
    // Equal sizes are asserted first, because the loop indexes both lists.
    ASSERT_EQ(edited->DirectionEndPositions().size(), ends.size());
    for (std::size_t r = 0; r < ends.size(); ++r) {
        EXPECT_LT(edited->DirectionEndPositions()[r].end1.Distance(ends[r].end1), 1e-6) << r;
        EXPECT_LT(edited->DirectionEndPositions()[r].end2.Distance(ends[r].end2), 1e-6) << r;
    }
    ASSERT_EQ(edited->Stitches().size(), stitches.size());
    // The new point lies on a straight side, so the shape is unchanged and each stitch must stay
    // where it was. The assertion stops at the first stitch that moved and names its index.
    for (std::size_t i = 0; i < stitches.size(); ++i)
        ASSERT_LT(edited->Stitches()[i].GetPoint2D().Distance(stitches[i].GetPoint2D()), 1e-6) << i;

    program.Trigger(CommandId::EditUndo);
    auto* undone = dynamic_cast<COutlineGroup*>(doc.GetDesign(0)->GetChild(0));
    ASSERT_NE(undone, nullptr);
    // The undo must remove the inserted point again, which brings the outline back to its earlier
    // count.
    EXPECT_EQ(undone->Children().front()->MainPoints().size(), points);
}

} // namespace
} // namespace corvantia
