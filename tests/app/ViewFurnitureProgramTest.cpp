/*
 * Drives the running program with mouse, keyboard and commands and checks what surrounds the
 * design view, from the rulers to the selection groups. A test brings the view into some state
 * through a command or an input method, lets pending events run where a result depends on them,
 * and then reads the document, a widget or the view's retained picture. The fixture's design and
 * view members tell the helpers which window to act on, so a test that closes its window has to
 * replace them or stop using them. Screenshots go to the temporary directory and are not read
 * back.
 */
#include "DesignProgram.h"

#include "app/bars/SizingTabCtrlBar.h"
#include "app/view/CrosshairCursor.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4Nav.h"
#include "app/view/Oru4View.h"
#include "app/view/RulerSplitterWnd.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/functions/Borer.h"
#include "objects/runs/Walk.h"
#include "platform/input/InputSource.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QMenu>
#include <QToolButton>

#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

// The main frame finds the project bar by this id. Both tests that use it check the returned
// pointer first, so a changed id stops them at that check.
constexpr int kProjectBarId = 101;

/// The program with one new design window and the furniture around its view: rulers, grid, navigator,
/// crosshair and selection groups, driven with the mouse as a user does.
class ViewFurnitureProgram : public NewDesignProgram {
protected:
    // Starts the input directly on the view, without going through an Insert command, so no
    // command's own side effects come into play. A single Return ends the object, which suits
    // walks; a kind that asks for more after its outline needs its own sequence.
    void Digitize(int kind, std::initializer_list<QPoint> points)
    {
        view->StartInputMethod(kind);
        for (const QPoint at : points)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    void MoveMouse(QPoint at)
    {
        // The move reports no button as pressed, so the view sees hovering and not a drag. Local
        // and global position come from the same point and therefore agree.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so a test may check the result on its next line.
        QApplication::sendEvent(view->viewport(), &move);
    }
    void Screenshot(const char* name)
    {
        // The picture is drawn afresh and the event loop gets a moment to paint, otherwise the
        // grab could show the state before the last command.
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
    // Goes through the design member at each call, so it follows when a test assigns a reopened
    // document to that member.
    COru4Doc& Document() { return design->Document(); }
    // Flattens the designs into one list, design by design and child by child; the tests' indexes
    // rely on that order. The designs keep ownership, so take a new list after anything that may
    // replace objects or close the document.
    std::vector<COutlines*> Objects()
    {
        std::vector<COutlines*> objects;
        for (const auto& each : Document().Designs())
            for (const auto& child : each->Children())
                objects.push_back(child.get());
        return objects;
    }
    /// Pixels of the retained picture that the test accepts.
    template <class Test> int PixelsWhere(const Test& test) const
    {
        // This is the view's own picture, not a grab of the screen, so call DrawAll first if
        // something changed since it was last drawn.
        const QImage& picture = view->RetainedPicture();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += test(picture.pixelColor(x, y));
        return count;
    }
};

TEST_F(ViewFurnitureProgram, RulersFollowTheViewAndTheChoiceIsRemembered)
{
    CRulerSplitterWnd* rulers = view->Rulers();
    ASSERT_NE(rulers, nullptr);
    // The command below is a toggle, so the test depends on starting with the rulers hidden; from
    // a shown state it would hide them.
    EXPECT_FALSE(rulers->RulersShown());
    EXPECT_EQ(rulers->HorizontalRuler().height(), 0);
    Command(CommandId::ViewGridRuler)->trigger();
    QTest::qWait(20);
    EXPECT_TRUE(rulers->RulersShown());
    EXPECT_TRUE(Command(CommandId::ViewGridRuler)->isChecked());
    EXPECT_EQ(rulers->HorizontalRuler().height(), CRulerView::kThickness);
    EXPECT_EQ(rulers->VerticalRuler().width(), CRulerView::kThickness);

    // The rulers' zero lies on the design origin; the marker follows the mouse.
    const DevicePoint origin = view->Mapping().DeviceFromDesign(CPoint2D());
    // Truncates to whole pixels, and the expected marker positions below use the same cast. An
    // origin at 412.7 gives 412 on both sides, where rounding on one side only would be off by
    // one.
    MoveMouse(QPoint(static_cast<int>(origin.x), static_cast<int>(origin.y)));
    EXPECT_EQ(rulers->HorizontalRuler().MarkerPosition(), static_cast<int>(origin.x));
    EXPECT_EQ(rulers->VerticalRuler().MarkerPosition(), static_cast<int>(origin.y));
    Screenshot("furniture-1-rulers.png");
    view->SetZoom(400);
    Screenshot("furniture-1-rulers-400.png");

    // A focus click on a ruler leaves the focus on the design view.
    QTest::mouseClick(&rulers->HorizontalRuler(), Qt::LeftButton);
    EXPECT_TRUE(view->hasFocus());

    // The profile is read only after the window has closed and settled. The fallback there is 0,
    // so a 1 has to come from a stored entry.
    design->Window()->close();
    Settle();
    EXPECT_EQ(CurrentHost().Profile().GetInt("ChildFrame", "ShowGridRuler", 0), 1);
    Command(CommandId::FileNew)->trigger();
    // The fixture's design and view still mean the closed window from here on, so the new window
    // is reached through this pointer alone.
    CDesignDocument* next = Designs().ActiveDesign();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->View()->Rulers()->RulersShown()) << "a new window shows them as the last one did";
    Command(CommandId::ViewGridRuler)->trigger();
    EXPECT_FALSE(next->View()->Rulers()->RulersShown());
}

TEST_F(ViewFurnitureProgram, TheGridShowsAndPointsSnapToIt)
{
    Command(CommandId::ViewShowGrid)->trigger();
    Command(CommandId::ViewDesignOrigin)->trigger();
    const COru4Grid& grid = Document().GetPrjDefaults().Grid;
    ASSERT_EQ(grid.m_bShowGrid, 1);
    ASSERT_EQ(grid.m_bShowOrigin, 1);
    view->DrawAll();
    // Equal channels below 200 count as grey, so a white background at 255 is left out while black
    // is counted too.
    const auto grey = [](QColor c) { return c.red() == c.green() && c.green() == c.blue() && c.red() < 200; };
    // Needs a strong red with weak green and blue: (255, 0, 0) counts, and white fails on its
    // green channel.
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 120 && c.blue() < 120; };
    EXPECT_GT(PixelsWhere(grey), 10000);
    EXPECT_GT(PixelsWhere(red), 500);
    Screenshot("furniture-2-grid.png");

    Command(CommandId::ViewSnapToGrid)->trigger();
    EXPECT_TRUE(Command(CommandId::ViewSnapToGrid)->isChecked());
    Digitize(InputKind::kWalk, {{203, 301}, {377, 255}, {512, 433}});
    const std::vector<COutlines*> objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    auto* walk = dynamic_cast<CWalk*>(objects[0]);
    ASSERT_NE(walk, nullptr);
    // The distance between neighbouring snap positions: a spacing of 100 with 4 subdivisions gives
    // 25. The value serves for x and y alike, which fits a grid with equal spacing both ways.
    const double step = grid.m_dSpaceX / grid.m_nSubdivisions;
    std::vector<DigitizePoint*> points;
    walk->GetAllPointLists(points);
    ASSERT_GE(points.size(), 3u);
    for (const DigitizePoint* point : points) {
        const CPoint2D at = point->GetPoint();
        // std::remainder measures to the nearest multiple, from either side. With a step of 25,
        // 74.9999999 gives about -0.0000001 and passes, where fmod would give almost 25.
        EXPECT_NEAR(std::remainder(at.x, step), 0, 1e-6) << at.x;
        EXPECT_NEAR(std::remainder(at.y, step), 0, 1e-6) << at.y;
    }
    Screenshot("furniture-2-snapped-walk.png");
}

TEST_F(ViewFurnitureProgram, TheProjectBarsTabsCarryTheirPictures)
{
    CSizingTabCtrlBar* bar = app.MainFrame()->DockBar(kProjectBarId);
    ASSERT_NE(bar, nullptr);
    // Must hold before the loop and before page 2 is compared below.
    ASSERT_EQ(bar->PageCount(), 3);
    for (int page = 0; page < bar->PageCount(); ++page)
        EXPECT_FALSE(bar->PageImage(page).pixmap(16, 15).isNull()) << page;
    // Copies of one icon share their cache key, so different keys show that the two pages were not
    // given the same icon.
    EXPECT_NE(bar->PageImage(0).cacheKey(), bar->PageImage(2).cacheKey()) << "each page has its own picture";
    bar->grab().save(QString::fromStdString((fs::temp_directory_path() / "furniture-tab-pictures.png").string()));
}

TEST_F(ViewFurnitureProgram, TheNavigatorShowsTheVisibleAreaAndMovesTheView)
{
    Digitize(InputKind::kWalk, {{200, 300}, {500, 250}, {700, 450}});
    // Enlarging the view makes the visible area smaller, which leaves the navigator somewhere else
    // to send it.
    view->SetZoom(400);
    COru4Nav* navigator = app.MainFrame()->GetNavigator();
    ASSERT_NE(navigator, nullptr);
    CSizingTabCtrlBar* bar = app.MainFrame()->DockBar(kProjectBarId);
    ASSERT_NE(bar, nullptr);
    // The navigator is a page of this bar and counts as visible only while its page is the chosen
    // one.
    bar->SelectPage(2); // after the object tree and the stitch list
    QTest::qWait(20);
    ASSERT_TRUE(navigator->isVisible());
    EXPECT_EQ(navigator->Document(), &Document());
    const CRect2D visible = view->VisibleDesignRect();
    EXPECT_EQ(navigator->VisibleRect(), visible);
    navigator->repaint();
    navigator->grab().save(QString::fromStdString((fs::temp_directory_path() / "furniture-3-navigator.png").string()));

    // A click sends the view there; the marker follows.
    const CPoint2D target(-1500, 1200);
    const QPointF pane = navigator->PaneFromDesign(target);
    QTest::mouseClick(navigator, Qt::LeftButton, {}, pane.toPoint());
    const CPoint2D centre = view->VisibleDesignRect().Centre();
    // The width of one navigator pixel in design units, doubled. The click is rounded to a whole
    // pixel and so cannot hit the target exactly; if a pixel spans 20 units, the centre may be 40
    // off.
    const double tolerance = 2 * std::abs(navigator->DesignFromPane({1, 0}).x - navigator->DesignFromPane({0, 0}).x);
    EXPECT_NEAR(centre.x, target.x, tolerance);
    EXPECT_NEAR(centre.y, target.y, tolerance);
    EXPECT_EQ(navigator->VisibleRect(), view->VisibleDesignRect());
    Screenshot("furniture-3-navigated.png");
    navigator->grab().save(
        QString::fromStdString((fs::temp_directory_path() / "furniture-3-navigator-moved.png").string()));

    // A Ctrl rectangle zooms the view to it.
    const int zoom = view->GetZoomPercent();
    // Design y grows upwards, so this is the upper left corner and the next point the lower right
    // one. The rectangle is 600 units wide and centred on the origin.
    const QPointF a = navigator->PaneFromDesign(CPoint2D(-300, 300));
    const QPointF b = navigator->PaneFromDesign(CPoint2D(300, -300));
    QTest::mousePress(navigator, Qt::LeftButton, Qt::ControlModifier, a.toPoint());
    // A drag reports no button as the cause of the move but the left one as held. Ctrl is repeated
    // on press, move and release so that the whole gesture carries it.
    QMouseEvent drag(
        QEvent::MouseMove, b, navigator->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(navigator, &drag);
    QTest::mouseRelease(navigator, Qt::LeftButton, Qt::ControlModifier, b.toPoint());
    EXPECT_NE(view->GetZoomPercent(), zoom);
    // The rectangle's centre is x = 0; the tolerance of 60 is a tenth of its width.
    EXPECT_NEAR(view->VisibleDesignRect().Centre().x, 0, 60);
}

TEST_F(ViewFurnitureProgram, TheCrosshairFollowsTheMouseWhileDigitizing)
{
    // The options changed, then input starts again: the view takes the new style.
    CurrentHost().Profile().WriteInt("Options", "Digitizing_Cursor", COru4View::kCrosshairCursorStyle);
    // Leaving input first makes the next command a fresh start, which is when the cursor option is
    // read.
    Command(CommandId::EditMode)->trigger();
    Command(CommandId::InsertWalk)->trigger();
    ASSERT_EQ(view->GetCursorStyle(), COru4View::kCrosshairCursorStyle);
    // Drawn before the mouse moves, because a repaint takes the crosshair away until the next
    // move.
    view->DrawAll();
    MoveMouse(QPoint(300, 200));
    ASSERT_NE(view->Crosshair(), nullptr);
    EXPECT_TRUE(view->Crosshair()->IsDrawn());
    const CPoint2D at = view->DesignFromDevice(300, 200);
    const double scale = view->GetZoomPercent() / 100.0;
    // The crosshair keeps its position in design units times the zoom factor: at 200 percent, a
    // design x of 50 is stored as 100.
    EXPECT_NEAR(view->Crosshair()->GetPosition().x, at.x * scale, 1e-9);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::BlankCursor);
    QTest::qWait(20);
    app.MainFrame()->grab().save(
        QString::fromStdString((fs::temp_directory_path() / "furniture-4-crosshair.png").string()));

    // Drawing it again without an erase does nothing; leaving the window removes it.
    view->Crosshair()->DrawAt(CPoint2D(1, 1));
    EXPECT_NE(view->Crosshair()->GetPosition().x, 1);
    QEvent leave(QEvent::Leave);
    // The leave event goes to the view itself, whereas the moves go to its viewport.
    QApplication::sendEvent(view, &leave);
    EXPECT_FALSE(view->Crosshair()->IsDrawn());
    MoveMouse(QPoint(320, 220));
    EXPECT_TRUE(view->Crosshair()->IsDrawn());

    CurrentHost().Profile().WriteInt("Options", "Digitizing_Cursor", COru4View::kDefaultCursorStyle);
    Command(CommandId::EditMode)->trigger();
    MoveMouse(QPoint(330, 220));
    // With the default style the crosshair object is gone altogether, not just undrawn, so callers
    // have to check the pointer.
    EXPECT_EQ(view->Crosshair(), nullptr);
}

TEST_F(ViewFurnitureProgram, KeypadPlusAndMinusSizeTheBoresBeingInput)
{
    view->StartInputMethod(InputKind::kBore);
    view->DrawAll();
    MoveMouse(QPoint(300, 200));
    // The test sets no cursor option and still expects a crosshair for this kind of input.
    ASSERT_NE(view->Crosshair(), nullptr);
    const CPoint2D at = view->Crosshair()->GetPosition();
    const int zoom = view->GetZoomPercent();
    // A reference into the document's defaults, so the checks below read the current value after
    // each key.
    double& width = Document().GetPrjDefaults().FunctionWidth;
    ASSERT_DOUBLE_EQ(width, 50.0);
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_NEAR(width, 55.0, 1e-9);
    // The crosshair stays where it was and shows the new size; the zoom keeps.
    EXPECT_TRUE(view->Crosshair()->IsDrawn());
    EXPECT_EQ(view->Crosshair()->GetPosition(), at);
    EXPECT_EQ(view->GetZoomPercent(), zoom);
    // The repaint that the change asks for takes the crosshair away until the mouse moves again.
    view->DrawAll();
    MoveMouse(QPoint(300, 200));
    QTest::qWait(20);
    app.MainFrame()->grab().save(
        QString::fromStdString((fs::temp_directory_path() / "furniture-bore-larger.png").string()));
    QTest::keyClick(view, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_NEAR(width, 50.0, 1e-9);
}

TEST_F(ViewFurnitureProgram, TheBoreCommandPlacesABoreAtEachClickInTheWidthOfTheBoresBefore)
{
    QAction* bore = Command(CommandId::InsertBore);
    ASSERT_TRUE(bore->isVisible());
    bore->trigger();
    ASSERT_EQ(view->GetInputKind(), InputKind::kBore);
    double& width = Document().GetPrjDefaults().FunctionWidth;
    Click(QPoint(300, 200));
    // Pressed between the two clicks, so the change may reach only the second bore: 50 for the
    // first, 55 for the second.
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    Click(QPoint(420, 200));
    // This local hides the fixture's member of the same name for the rest of the test; Document()
    // still uses the member.
    CDesign* design = Document().GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 2);
    const auto* first = dynamic_cast<CBorer*>(design->GetChild(0));
    const auto* second = dynamic_cast<CBorer*>(design->GetChild(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const CPoint2D at = view->DesignFromDevice(300, 200);
    EXPECT_NEAR(first->GetCenter().x, at.x, 1.0);
    EXPECT_NEAR(first->GetCenter().y, at.y, 1.0);
    EXPECT_EQ(first->GetWidth(), 50);
    EXPECT_EQ(second->GetWidth(), 55);
    EXPECT_EQ(view->GetInputKind(), InputKind::kBore) << "the next click places the next bore";
    Screenshot("furniture-bores.png");

    // Starting the input again takes the width of the last bore.
    width = 50.0;
    // The default was just set back to 50, so a 55 after the restart cannot be left over from the
    // key press.
    Document().SetCurrentObject(nullptr);
    bore->trigger();
    EXPECT_DOUBLE_EQ(width, 55.0);
}

TEST_F(ViewFurnitureProgram, GroupsAreListedSavedAndSelectedTogetherAfterReopening)
{
    Digitize(InputKind::kWalk, {{150, 300}, {250, 250}, {350, 300}});
    Digitize(InputKind::kWalk, {{450, 300}, {550, 250}, {650, 300}});
    Digitize(InputKind::kWalk, {{150, 500}, {350, 450}, {650, 500}});
    ASSERT_EQ(Objects().size(), 3u);
    std::vector<DigitizePoint*> points;
    Objects()[2]->GetAllPointLists(points);
    ASSERT_GE(points.size(), 3u);
    // Kept as a plain position because the point objects go away with the closed document. Three
    // points give index 3 / 2 = 1, the middle one.
    const CPoint2D onThird = points[points.size() / 2]->GetPoint();
    Command(CommandId::EditMode)->trigger();
    // Sets the selection directly and leaves out the second walk, so the later checks can tell a
    // group from all objects.
    Document().Selection() = {Objects()[0], Objects()[2]};
    Command(CommandId::EditGroup)->trigger();
    EXPECT_EQ(Objects()[0]->GetNameIndex(), 1);
    EXPECT_EQ(Objects()[2]->GetNameIndex(), 1);

    // The Group button's list names the groups.
    QToolButton* button = nullptr;
    for (QObject* associated : Command(CommandId::EditGroup)->associatedObjects())
        if (auto* each = qobject_cast<QToolButton*>(associated))
            button = each;
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    // Emitted by hand so that the list is filled without opening the menu, which would wait for
    // the user.
    emit button->menu()->aboutToShow();
    ASSERT_EQ(button->menu()->actions().size(), 1);
    EXPECT_EQ(button->menu()->actions()[0]->text(), "#1");
    // Emptied first, so that the two selected objects must come from the list entry.
    Document().ClearSelection();
    button->menu()->actions()[0]->trigger();
    EXPECT_EQ(Document().Selection().size(), 2u);

    const fs::path path = home.Path() / "groups.ziv";
    ASSERT_TRUE(design->SaveTo(path));
    design->Window()->close();
    Settle();
    auto* reopened = static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
    ASSERT_NE(reopened, nullptr);
    // The helpers work through these two members, so both must point to the reopened document
    // before any helper is used again.
    design = reopened;
    view = reopened->View();
    reopened->Window()->showMaximized();
    QTest::qWait(50);
    view->DrawAll();
    Command(CommandId::EditMode)->trigger();
    Document().ClearSelection();
    // A click on the third walk's middle point selects it with the first.
    double x = 0;
    double y = 0;
    // Converted only now, after the window was maximized and drawn, since the pixel belonging to a
    // design position depends on the current mapping.
    view->DeviceFromDesign(onThird, x, y);
    const QPoint at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    // The press's band ends where it began: a click.
    ScriptedInputSource release;
    release.Add({InputEventKind::LeftUp, x, y, 0, 0, 50});
    view->SetInputSource(&release);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    // The scripted source is a local of this test, so the view must let go of it before the test
    // ends.
    view->SetInputSource(nullptr);
    ASSERT_EQ(Document().Selection().size(), 2u);
    // The clicked object comes first and the rest of its group after it, whatever their order in
    // the design.
    EXPECT_EQ(Document().Selection()[0], Objects()[2]);
    EXPECT_EQ(Document().Selection()[1], Objects()[0]);
    Screenshot("furniture-5-group-selected.png");
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace corvantia
