#include "DesignProgram.h"

#include "app/bars/DynamicStatusBar.h"
#include "app/bars/SizingTabCtrlBar.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/view/Oru4Nav.h"
#include "app/view/RulerSplitterWnd.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineRects.h"
#include "platform/host/Host.h"
#include "platform/input/InputSource.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

constexpr int kProjectBarId = 101;

/// What a top-level object looks like from outside: where it lies, how many points and stitches it has.
struct ObjectState {
    CRect2D bounds;
    std::size_t points = 0;
    int stitches = 0;
};

/// The program with one design window, driven through its menus, mouse and keys as a user does.
class DesignViewProgram : public NewDesignProgram {
protected:
    COru4Doc& Document() { return design->Document(); }
    void Trigger(CommandId id) { Command(id)->trigger(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view, key, modifiers); }
    QPoint Device(const CPoint2D& point) const
    {
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(point, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    CPoint2D Design(QPoint device) const { return view->DesignFromDevice(device.x(), device.y()); }
    double PixelsToDesign(int pixels) const { return Design({pixels, 0}).x - Design({0, 0}).x; }
    void Screenshot(const char* name)
    {
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::path(::testing::TempDir()) / name).string()));
    }
    static std::vector<DigitizePoint*> PointsOf(COutlines* object)
    {
        std::vector<DigitizePoint*> points;
        object->GetAllPointLists(points);
        return points;
    }
    /// Every top-level object of the first design as it stands now.
    std::vector<ObjectState> States()
    {
        std::vector<ObjectState> states;
        if (Document().GetDesignCount() == 0)
            return states;
        for (const auto& child : Document().GetDesign(0)->Children()) {
            ObjectState state;
            child->GetBoundingRect(state.bounds, 0);
            state.points = PointsOf(child.get()).size();
            state.stitches = child->GetStitchCount();
            states.push_back(state);
        }
        return states;
    }
    /// A left-button drag that the view's loops read from a script: the press at `from` at the clock's
    /// `pressedAtMs`, the moves each `stepMs` after the one before, and the release 50 ms after the last; modifier
    /// keys are held throughout.
    void ScriptedDrag(QPoint from, std::initializer_list<QPoint> through, unsigned stepMs,
        Qt::KeyboardModifiers modifiers = {}, unsigned pressedAtMs = 0)
    {
        const unsigned held = modifiers & Qt::ShiftModifier ? kModifierShift : 0u;
        ScriptedInputSource script;
        unsigned time = pressedAtMs;
        for (const QPoint at : through) {
            time += stepMs;
            script.Add({InputEventKind::MouseMove, double(at.x()), double(at.y()), 0, held, time});
        }
        const QPoint last = through.size() ? *(through.end() - 1) : from;
        script.Add({InputEventKind::LeftUp, double(last.x()), double(last.y()), 0, held, time + 50});
        script.SetTime(pressedAtMs);
        view->SetInputSource(&script);
        QTest::mousePress(view->viewport(), Qt::LeftButton, modifiers, from);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, modifiers, last);
        view->SetInputSource(nullptr);
    }
    void Hover(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent wheel(QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
    void DigitizeWalk(std::initializer_list<QPoint> points)
    {
        Trigger(CommandId::InsertWalk);
        for (const QPoint at : points)
            Click(at);
        Key(Qt::Key_Return);
        Trigger(CommandId::EditMode);
    }
};

void ExpectSameBounds(const CRect2D& actual, const CRect2D& expected)
{
    EXPECT_NEAR(actual.left, expected.left, 0.5);
    EXPECT_NEAR(actual.right, expected.right, 0.5);
    EXPECT_NEAR(actual.top, expected.top, 0.5);
    EXPECT_NEAR(actual.bottom, expected.bottom, 0.5);
}

TEST_F(DesignViewProgram, AColumnAndAFillAreDigitizedTransformedAndReshapedAndEveryStepIsUndone)
{
    std::vector<std::vector<ObjectState>> before;
    const auto step = [&] { before.push_back(States()); };

    step();
    Trigger(CommandId::InsertColumn1);
    for (const QPoint at :
        {QPoint(80, 300), QPoint(100, 240), QPoint(210, 320), QPoint(220, 250), QPoint(330, 300), QPoint(320, 230)})
        Click(at);
    Key(Qt::Key_Return);
    ASSERT_EQ(States().size(), 1u);
    EXPECT_GT(States()[0].stitches, 20) << "the column is stitched";
    Screenshot("drive-1-column.png");

    // The fill's outline, then Enter twice (no more outlines), then its exit, entry and stitch direction.
    step();
    Trigger(CommandId::InsertComplexFill);
    for (const QPoint at : {QPoint(400, 380), QPoint(400, 150), QPoint(560, 150), QPoint(560, 380)})
        Click(at);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    for (const QPoint at : {QPoint(550, 370), QPoint(410, 160), QPoint(450, 370), QPoint(450, 160)})
        Click(at);
    ASSERT_EQ(States().size(), 2u);
    EXPECT_EQ(Document().GetDesign(0)->GetChild(1)->ObjectType(), ObjectTypeCode::kOutlineGroup);
    EXPECT_GT(States()[1].stitches, 100) << "the fill is stitched";
    Screenshot("drive-2-fill.png");

    Trigger(CommandId::EditMode);
    Drag({40, 100}, {{300, 300}, {620, 420}});
    ASSERT_EQ(Document().Selection().size(), 2u);
    Screenshot("drive-3-band.png");

    // A drag inside the frame, away from both objects, moves them.
    step();
    Drag({360, 340}, {{380, 340}, {420, 330}, {440, 330}});
    const double moved = PixelsToDesign(80);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(States()[i].bounds.left - before.back()[i].bounds.left, moved, 2.0);
        EXPECT_NEAR(States()[i].bounds.top - before.back()[i].bounds.top, PixelsToDesign(10), 2.0);
    }
    Screenshot("drive-4-moved.png");

    // The bottom right handle, dragged to the right, widens the pair about its left edge.
    step();
    TrackerRect frame = view->Tracker().m_rect;
    Drag({frame.right, frame.bottom}, {{frame.right + 30, frame.bottom}, {frame.right + 60, frame.bottom}});
    const double widened = (frame.Width() + 60.0) / frame.Width();
    const double oldWidth = before.back()[1].bounds.right - before.back()[0].bounds.left;
    EXPECT_NEAR(States()[1].bounds.right - States()[0].bounds.left, oldWidth * widened, PixelsToDesign(3));
    EXPECT_NEAR(States()[0].bounds.left, before.back()[0].bounds.left, PixelsToDesign(2));
    Screenshot("drive-5-scaled.png");

    // A click inside the frame switches it to rotation; the top right corner then turns the pair.
    step();
    const auto direction = [this] {
        const std::vector<DigitizePoint*> points = PointsOf(Document().GetDesign(0)->GetChild(0));
        const CPoint2D d = points.back()->GetPoint() - points.front()->GetPoint();
        return std::atan2(d.y, d.x) * 180 / 3.141592653589793;
    };
    const double heading = direction();
    Drag({380, 345}, {}, 20);
    ASSERT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeRotateSlant);
    EXPECT_EQ(States()[0].bounds, before.back()[0].bounds) << "a click moves nothing";
    frame = view->Tracker().m_rect;
    const QPoint corner(frame.right, frame.top);
    Drag(corner, {corner + QPoint(-20, -30), corner + QPoint(-80, -70)});
    EXPECT_GT(std::abs(direction() - heading), 10.0) << "the column turned";
    Screenshot("drive-6-rotated.png");

    // The column alone: a click on nothing, then on the column's stitches.
    Drag({700, 650}, {});
    EXPECT_TRUE(Document().Selection().empty());
    COutlines* column = Document().GetDesign(0)->GetChild(0);
    const CPoint2D onColumn = PointsOf(column)[2]->GetPoint();
    const QPoint pointAt = Device(onColumn);
    // The press lands between the last pair's points, on the stitches: the column is hit inside its outline.
    Drag(Device((onColumn + column->Rail2Points()[2]->GetPoint()) * 0.5), {});
    ASSERT_EQ(Document().Selection().size(), 1u);
    ASSERT_EQ(Document().Selection()[0], column);

    // Its third point is dragged down by its marker.
    step();
    Drag(pointAt, {pointAt + QPoint(0, 20), pointAt + QPoint(0, 50), pointAt + QPoint(0, 60)});
    EXPECT_NEAR(PointsOf(column)[2]->GetPoint().y, onColumn.y - std::abs(PixelsToDesign(60)), 2.0);
    Screenshot("drive-7-point-dragged.png");

    // The fill: a right click in the middle of its outline's first side inserts a point there.
    Drag({700, 650}, {});
    CDesign* fill = static_cast<CDesign*>(Document().GetDesign(0)->GetChild(1));
    COutlines* outline = fill->GetChild(0);
    const std::size_t corners = outline->MainPoints().size();
    const CPoint2D a = outline->MainPoints()[0]->GetPoint();
    const CPoint2D b = outline->MainPoints()[1]->GetPoint();
    Drag(Device(CPoint2D((a.x + b.x) / 2 + PixelsToDesign(40), (a.y + b.y) / 2)), {});
    ASSERT_EQ(Document().Selection().size(), 1u);
    ASSERT_EQ(Document().Selection()[0], fill);
    step();
    const CPoint2D middle((a.x + b.x) / 2, (a.y + b.y) / 2);
    testing::ClickAsUser(view->viewport(), Qt::RightButton, Device(middle));
    outline = static_cast<CDesign*>(Document().GetDesign(0)->GetChild(1))->GetChild(0);
    ASSERT_EQ(outline->MainPoints().size(), corners + 1);
    bool inserted = false;
    for (const DigitizePoint* point : outline->MainPoints())
        inserted = inserted || std::hypot(point->GetPoint().x - middle.x, point->GetPoint().y - middle.y) < 3.0;
    EXPECT_TRUE(inserted);
    EXPECT_NE(States()[1].stitches, before.back()[1].stitches) << "the fill is stitched again";
    Screenshot("drive-8-point-inserted.png");

    // Each undo goes back one of the steps, the last first.
    const char* names[] = {"column", "fill", "move", "scale", "rotation", "point drag", "insertion"};
    for (std::size_t i = before.size(); i-- > 0;) {
        SCOPED_TRACE(names[i]);
        Trigger(CommandId::EditUndo);
        const std::vector<ObjectState> now = States();
        ASSERT_EQ(now.size(), before[i].size());
        for (std::size_t o = 0; o < now.size(); ++o) {
            ExpectSameBounds(now[o].bounds, before[i][o].bounds);
            EXPECT_EQ(now[o].points, before[i][o].points);
            EXPECT_EQ(now[o].stitches, before[i][o].stitches);
        }
        if (i == 4)
            Screenshot("drive-9-undone-to-the-scale.png");
    }
    EXPECT_TRUE(prompts.messages.empty());
    std::printf("screenshots: %s\n", ::testing::TempDir().c_str());
}

TEST_F(DesignViewProgram, ZoomCommandsStepThroughTheSeriesAndTheRulersGridAndNavigatorFollow)
{
    DigitizeWalk({{200, 300}, {500, 250}, {700, 450}});
    Trigger(CommandId::ViewGridRuler);
    Trigger(CommandId::ViewShowGrid);
    app.MainFrame()->DockBar(kProjectBarId)->SelectPage(2);
    COru4Nav* navigator = app.MainFrame()->GetNavigator();
    ASSERT_NE(navigator, nullptr);
    CRulerSplitterWnd* rulers = view->Rulers();
    ASSERT_TRUE(rulers->RulersShown());

    // The grid line nearest to the middle of the window lies where the design puts it, at any zoom.
    const COru4Grid& grid = Document().GetPrjDefaults().Grid;
    const auto gridLineShown = [&] {
        view->DrawAll();
        const CPoint2D middle = view->VisibleDesignRect().Centre();
        const double x = std::round(middle.x / grid.m_dSpaceX) * grid.m_dSpaceX;
        const QPoint at = Device(CPoint2D(x, middle.y));
        const QImage& picture = view->RetainedPicture();
        int grey = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int y = at.y() - 40; y < at.y() + 40; ++y) {
                const QColor c = picture.pixelColor(at.x() + dx, y);
                grey += c.red() == c.green() && c.green() == c.blue() && c.red() < 230;
            }
        return grey > 40;
    };
    const auto followers = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(navigator->VisibleRect(), view->VisibleDesignRect());
        const CPoint2D origin;
        const QPoint at = Device(origin);
        Hover(at);
        EXPECT_EQ(rulers->HorizontalRuler().MarkerPosition(), at.x());
        EXPECT_FLOAT_EQ(rulers->HorizontalRuler().Zoom(), float(view->GetZoomPercent()));
        EXPECT_TRUE(gridLineShown());
    };

    Trigger(CommandId::ViewActualSize);
    ASSERT_EQ(view->GetZoomPercent(), 100);
    std::vector<int> in;
    while (Command(CommandId::ViewZoomIn)->isEnabled() && in.size() < 20) {
        Trigger(CommandId::ViewZoomIn);
        in.push_back(view->GetZoomPercent());
        if (in.size() == 2)
            followers("225 %");
    }
    EXPECT_EQ(in, (std::vector<int>{150, 225, 337, 505, 757, 1135, 1702, 2553, 3829, 5000}));
    followers("5000 %");
    Trigger(CommandId::ViewActualSize);
    std::vector<int> out;
    while (Command(CommandId::ViewZoomOut)->isEnabled() && out.size() < 20) {
        Trigger(CommandId::ViewZoomOut);
        out.push_back(view->GetZoomPercent());
    }
    EXPECT_EQ(out, (std::vector<int>{67, 45, 31, 21, 15, 11, 8}));
    followers("8 %");
    Screenshot("zoom-1-at-8.png");

    // Shift with the wheel turned towards the user zooms in one step and keeps the design point under the cursor
    // where it was.
    Trigger(CommandId::ViewActualSize);
    const QPoint cursor(300, 220);
    const CPoint2D under = Design(cursor);
    Wheel(cursor, -120, Qt::ShiftModifier);
    EXPECT_EQ(view->GetZoomPercent(), 150);
    const QPoint still = Device(under);
    EXPECT_NEAR(still.x(), cursor.x(), 1);
    EXPECT_NEAR(still.y(), cursor.y(), 1);
    followers("the wheel's zoom");

    // The plain wheel scrolls at the same zoom.
    const CRect2D shown = view->VisibleDesignRect();
    Wheel(cursor, -120, Qt::NoModifier);
    EXPECT_EQ(view->GetZoomPercent(), 150);
    EXPECT_LT(view->VisibleDesignRect().top, shown.top) << "turning towards the user shows what lies below";
    EXPECT_NEAR(view->VisibleDesignRect().left, shown.left, 1e-9);
    followers("scrolled");
    Screenshot("zoom-2-wheel.png");
}

TEST_F(DesignViewProgram, AnOpenedDesignShowsCentredAtActualSizeOrFittedAsTheSettingSays)
{
    DigitizeWalk({{200, 300}, {500, 250}, {700, 450}});
    CRect2D bounds;
    ASSERT_TRUE(Document().GetDesign(0)->GetBoundingRect(bounds, 0));
    const CPoint2D centre = Normalized(bounds).Centre();
    const fs::path path = home.Path() / "opened.ziv";
    ASSERT_TRUE(design->SaveTo(path));
    design->Window()->close();
    Settle();

    for (const int openAt : {0, 1}) {
        SCOPED_TRACE(openAt);
        CurrentHost().Profile().WriteInt("Options", "OpenFileAt", openAt);
        auto* opened = static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
        ASSERT_NE(opened, nullptr);
        design = opened;
        view = opened->View();
        opened->Window()->showMaximized();
        QTest::qWait(50);
        if (openAt == 0) {
            EXPECT_EQ(view->GetZoomPercent(), 100);
        } else {
            // 95 % of the zoom at which the walk fills the window.
            const double unitsPerPixel = view->DesignFromDevice(1, 0).x - view->DesignFromDevice(0, 0).x;
            const double shownWidth = std::abs(bounds.Width()) / unitsPerPixel;
            const double shownHeight = std::abs(bounds.Height()) / unitsPerPixel;
            const QSize now = view->viewport()->size();
            EXPECT_NEAR(std::max(shownWidth / now.width(), shownHeight / now.height()), 0.95, 0.01);
        }
        const QPoint middle(view->viewport()->width() / 2, view->viewport()->height() / 2);
        EXPECT_NEAR(Device(centre).x(), middle.x(), 1);
        EXPECT_NEAR(Device(centre).y(), middle.y(), 1);
        Screenshot(openAt == 0 ? "opened-actual-size.png" : "opened-fitted.png");
        if (openAt == 0) {
            design->Window()->close();
            Settle();
        }
    }
}

TEST_F(DesignViewProgram, ADoubleClickInTheEditModesOpensThePropertiesOfTheSelection)
{
    const auto openSheet = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && dynamic_cast<CObjectPropertiesDlg*>(window))
                return window;
        return static_cast<QWidget*>(nullptr);
    };
    DigitizeWalk({{200, 300}, {500, 250}});
    ASSERT_EQ(Document().GetDesignCount(), 1);
    COutlines* walk = Document().GetDesign(0)->GetChild(0);
    ASSERT_EQ(Document().Selection(), std::vector<COutlines*>{walk});
    EXPECT_EQ(openSheet(), nullptr);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, {350, 275});
    QWidget* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Document().Selection(), std::vector<COutlines*>{walk});
    Screenshot("view-double-click-properties.png");
    sheet->close();
}

TEST_F(DesignViewProgram, GraphicalZoomInZoomsToTheDrawnBandOrOneStepOnAClick)
{
    DigitizeWalk({{200, 300}, {500, 250}, {700, 450}});
    Trigger(CommandId::ViewActualSize);
    ASSERT_EQ(view->GetZoomPercent(), 100);
    const int undoSteps = Document().GetUndoCount();

    // A band a quarter of the window wide and tall zooms four times, about the band's centre.
    Trigger(CommandId::ViewGraphicalZoomIn);
    EXPECT_TRUE(Command(CommandId::ViewGraphicalZoomIn)->isChecked());
    const QSize client = view->viewport()->size();
    const QPoint from(200, 150);
    const QPoint to(from.x() + client.width() / 4, from.y() + client.height() / 4);
    const CPoint2D centre = view->DesignFromDevice((from.x() + to.x()) / 2.0, (from.y() + to.y()) / 2.0);
    ScriptedDrag(from, {to}, 50);
    EXPECT_NEAR(view->GetZoomPercent(), 400, 2);
    EXPECT_FALSE(view->IsGraphicalZoomArmed()) << "one band, then the view selects again";
    EXPECT_FALSE(Command(CommandId::ViewGraphicalZoomIn)->isChecked());
    const QPoint middle(client.width() / 2, client.height() / 2);
    EXPECT_NEAR(Device(centre).x(), middle.x(), 1);
    EXPECT_NEAR(Device(centre).y(), middle.y(), 1);
    EXPECT_EQ(Document().GetUndoCount(), undoSteps);
    Screenshot("graphical-zoom-band.png");

    // A click without a band is one Zoom In step; any other zoom command disarms the tool.
    const int zoom = view->GetZoomPercent();
    Trigger(CommandId::ViewGraphicalZoomIn);
    ScriptedDrag(middle, {}, 50);
    EXPECT_EQ(view->GetZoomPercent(), zoom + zoom / 2);
    Trigger(CommandId::ViewGraphicalZoomIn);
    Trigger(CommandId::ViewZoomOut);
    EXPECT_FALSE(view->IsGraphicalZoomArmed());
}

TEST_F(DesignViewProgram, ShortPressesAndSmallBandsAreClicksAndShiftKeepsTheProportions)
{
    DigitizeWalk({{200, 300}, {300, 200}, {400, 300}, {500, 200}});
    COutlines* walk = Document().GetDesign(0)->GetChild(0);
    // A band that is not both wider and taller than 15 pixels is a click on its first point: the walk is
    // selected though the band does not hold it.
    ScriptedDrag({250, 250}, {{262, 262}, {265, 290}}, 30);
    ASSERT_EQ(Document().Selection().size(), 1u) << "a click on the walk";
    ScriptedDrag({700, 600}, {{710, 610}, {716, 616}}, 30);
    EXPECT_TRUE(Document().Selection().empty()) << "a band of 16 pixels selects what lies inside it";
    ScriptedDrag({250, 250}, {}, 30);
    ASSERT_EQ(Document().Selection().size(), 1u);

    // A drag inside the tracker moves only when it is held long enough or goes far enough.
    struct Press {
        unsigned releasedAfterMs;
        int pixels;
        bool moves;
    };
    const Press presses[] = {{80, 200, false}, {150, 40, false}, {150, 60, true}, {250, 40, true}};
    const QPoint inside(350, 270);
    for (const Press& press : presses) {
        SCOPED_TRACE(press.pixels);
        const CPoint2D first = walk->MainPoints()[0]->GetPoint();
        const int steps = Document().GetUndoCount();
        ScriptedDrag(inside, {inside + QPoint(press.pixels / 2, 0), inside + QPoint(press.pixels, 0)},
            (press.releasedAfterMs - 50) / 2);
        const double dx = walk->MainPoints()[0]->GetPoint().x - first.x;
        if (press.moves) {
            EXPECT_NEAR(dx, PixelsToDesign(press.pixels), 2.0);
            EXPECT_EQ(Document().GetUndoCount(), steps + 1);
            Trigger(CommandId::EditUndo);
            walk = Document().GetDesign(0)->GetChild(0);
            Document().ClearSelection();
            ScriptedDrag({250, 250}, {}, 30);
            ASSERT_EQ(Document().Selection().size(), 1u);
        } else {
            EXPECT_EQ(dx, 0.0);
            EXPECT_EQ(Document().GetUndoCount(), steps);
        }
        // A press on the selection that does not move it switches the tracker; back to moving and scaling.
        view->ResetTracker(CRectTrackerExt::ModeMoveScale);
    }

    // Each press is timed from its own start, not from that of the drag before it: a long move, then a press
    // 80 ms long over 200 pixels, which is a click.
    CPoint2D before = walk->MainPoints()[0]->GetPoint();
    ScriptedDrag(inside, {inside + QPoint(30, 0), inside + QPoint(60, 0)}, 150);
    ASSERT_NEAR(walk->MainPoints()[0]->GetPoint().x - before.x, PixelsToDesign(60), 2.0);
    const QPoint moved = inside + QPoint(60, 0);
    before = walk->MainPoints()[0]->GetPoint();
    const int steps = Document().GetUndoCount();
    ScriptedDrag(moved, {moved + QPoint(100, 0), moved + QPoint(200, 0)}, 15, {}, 5000);
    EXPECT_EQ(walk->MainPoints()[0]->GetPoint().x, before.x) << "a short press after a long drag moved the walk";
    EXPECT_EQ(Document().GetUndoCount(), steps);
    view->ResetTracker(CRectTrackerExt::ModeMoveScale);
    Trigger(CommandId::EditUndo);
    walk = Document().GetDesign(0)->GetChild(0);
    Document().ClearSelection();
    ScriptedDrag({250, 250}, {}, 30);
    ASSERT_EQ(Document().Selection().size(), 1u);

    // The bottom right handle pulled 100 pixels right and 20 down: with Shift the smaller growth holds for both.
    CRect2D start;
    walk->GetBoundingRect(start, 0);
    const TrackerRect frame = view->Tracker().m_rect;
    const QPoint handle(frame.right, frame.bottom);
    ScriptedDrag(handle, {handle + QPoint(50, 10), handle + QPoint(100, 20)}, 150, Qt::ShiftModifier);
    CRect2D scaled;
    walk->GetBoundingRect(scaled, 0);
    const double sx = scaled.Width() / start.Width();
    const double sy = scaled.Height() / start.Height();
    EXPECT_GT(sx, 1.05);
    EXPECT_NEAR(sx, sy, 0.02);
    EXPECT_NEAR(sy, (frame.Height() + 20.0) / frame.Height(), 0.03);
    Screenshot("timing-proportional.png");
}

/// 200 objects of 1000 stitches each, zigzags in rows over the project.
void AddLargeDesign(COru4Doc& document)
{
    CDesign* large = document.InsertDesign(false);
    for (int o = 0; o < 200; ++o) {
        auto object = std::make_unique<CExpStitch>();
        const double row = -900.0 + (o % 40) * 45.0;
        const double left = -1000.0 + (o / 40) * 400.0;
        for (int i = 0; i < 1000; ++i)
            object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(left + i * 0.38, row + (i % 2) * 40.0));
        large->AddChild(std::move(object));
    }
}

TEST_F(DesignViewProgram, ALargeDesignDrawsInIdleChunksWhileTheWindowAnswersInput)
{
    AddLargeDesign(Document());
    ASSERT_EQ(Document().GetDesign(Document().GetDesignCount() - 1)->GetStitchCount(), 200000);
    Trigger(CommandId::ViewFitWindow);
    view->DrawAll();
    int steps = 0;
    view->SetStepObserver([&](long long) { ++steps; });

    // A redraw from the menu; the mouse moves over the window while it draws.
    Hover({100, 100});
    const std::string readout = app.MainFrame()->ZoomBar()->FieldText(CDynamicStatusBar::kCursorKey);
    Trigger(CommandId::ViewRedraw);
    ASSERT_TRUE(view->HasDrawingWork());
    const QPoint at(420, 300);
    QApplication::postEvent(view->viewport(),
        new QMouseEvent(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier));
    QTest::qWait(1);
    EXPECT_TRUE(view->HasDrawingWork()) << "the move was answered before the design was drawn";
    EXPECT_NE(app.MainFrame()->ZoomBar()->FieldText(CDynamicStatusBar::kCursorKey), readout)
        << "the cursor readout follows the move";
    // Idle time finishes the picture, step by step.
    for (int wait = 0; view->HasDrawingWork() && wait < 600; ++wait)
        QTest::qWait(10);
    EXPECT_FALSE(view->HasDrawingWork());
    EXPECT_GE(steps, 200000 / COru4View::kIdleBudget / 2);
    Screenshot("large-design.png");
}

TEST_F(DesignViewProgram, TheEditWarningCanBeTurnedOffFromItsOwnBox)
{
    DigitizeWalk({{200, 300}, {300, 200}, {400, 300}, {500, 200}});
    COutlines* walk = Document().GetDesign(0)->GetChild(0);
    ScriptedDrag({250, 250}, {}, 30);
    ASSERT_EQ(Document().Selection().size(), 1u);
    // The walk's stitches were edited by hand: scaling it gives them up, which the program asks about first, in
    // its own window.
    walk->SetEditingStitches(1);
    SetCurrentPrompts(app.MainFrame());
    int asked = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++asked;
        EXPECT_EQ(box->windowTitle(), "Warning");
        ASSERT_NE(box->checkBox(), nullptr);
        EXPECT_EQ(box->checkBox()->text(), "Don't show me this message again");
        box->checkBox()->setChecked(true);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    answerer.start(50);
    const auto scaleBy = [this](int pixels) {
        view->ResetTracker(CRectTrackerExt::ModeMoveScale);
        const TrackerRect frame = view->Tracker().m_rect;
        const QPoint handle(frame.right, frame.bottom);
        ScriptedDrag(handle, {handle + QPoint(pixels / 2, pixels / 4), handle + QPoint(pixels, pixels / 2)}, 150,
            Qt::ShiftModifier);
    };
    CRect2D before;
    walk->GetBoundingRect(before, 0);
    scaleBy(60);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(app.AppHost().Profile().GetInt("Settings", "ShowEditWarning", 0), 1);
    CRect2D scaled;
    walk = Document().GetDesign(0)->GetChild(0);
    walk->GetBoundingRect(scaled, 0);
    EXPECT_GT(scaled.Width(), before.Width() + 10) << "Yes lets the change go on";

    // Turned off, the question is not asked again.
    walk->SetEditingStitches(1);
    scaleBy(40);
    EXPECT_EQ(asked, 1);
    SetCurrentPrompts(&prompts);
}

TEST_F(DesignViewProgram, AltTurnsTheSegmentBeingDigitizedToTheNearestFifteenDegreesForEveryKind)
{
    // From the first click, the second lies 50 degrees up from the horizontal, 200 pixels away; with Alt held it
    // goes to 45 degrees, its length kept.
    const QPoint first(300, 500);
    const double rise = 50.0 * M_PI / 180.0;
    const QPoint second
        = first + QPoint(int(std::lround(200 * std::cos(rise))), -int(std::lround(200 * std::sin(rise))));
    const CPoint2D from = Design(first);
    const CPoint2D to = Design(second);
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const CPoint2D expected(from.x + length * std::cos(M_PI / 4), from.y + length * std::sin(M_PI / 4));
    for (const CommandId kind : {CommandId::InsertWalk, CommandId::InsertColumn1, CommandId::InsertColumn2,
             CommandId::InsertComplexFill, CommandId::InsertManual, CommandId::InsertSinglelineCentre,
             CommandId::InsertVectorLine, CommandId::InsertVectorFill}) {
        SCOPED_TRACE(static_cast<int>(kind));
        if (!Command(kind)->isVisible() || !Command(kind)->isEnabled())
            continue;
        Trigger(kind);
        Click(first);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, second);
        COutlines* object = view->ObjectBeingDigitized();
        ASSERT_NE(object, nullptr);
        const DigitizePoint* fixed = object->GetLastFixedPoint(nullptr);
        ASSERT_NE(fixed, nullptr);
        EXPECT_NEAR(fixed->GetPoint().x, expected.x, 1.0);
        EXPECT_NEAR(fixed->GetPoint().y, expected.y, 1.0);
        Key(Qt::Key_Escape);
        ASSERT_EQ(view->ObjectBeingDigitized(), nullptr);
    }
}

TEST_F(DesignViewProgram, ADoubleClickWhileDigitizingPlacesOnePointAsAClickDoes)
{
    // Through the window system, as a hand makes it: press, release, press, double click, release.
    const auto doubleClick = [this](QPoint at) {
        QWindow* window = view->window()->windowHandle();
        QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(view->viewport()->mapToGlobal(at)));
    };
    const QPoint first(200, 300);
    const QPoint second(550, 330);
    DigitizeWalk({first, second});
    Trigger(CommandId::InsertWalk);
    doubleClick(first + QPoint(0, 100));
    doubleClick(second + QPoint(0, 100));
    Key(Qt::Key_Return);
    ASSERT_EQ(Document().GetDesignCount(), 1);
    const std::vector<ObjectState> states = States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].points, states[0].points);
    EXPECT_EQ(states[1].stitches, states[0].stitches);
    // The second walk lies 100 pixels lower (design y grows upwards), to within the one unit points round to.
    const double down = PixelsToDesign(100);
    EXPECT_NEAR(states[1].bounds.left, states[0].bounds.left, 1.0);
    EXPECT_NEAR(states[1].bounds.right, states[0].bounds.right, 1.0);
    EXPECT_NEAR(states[1].bounds.top, states[0].bounds.top - down, 1.0);
    EXPECT_NEAR(states[1].bounds.bottom, states[0].bounds.bottom - down, 1.0);
    Screenshot("view-double-click-digitizing.png");
}

} // namespace
} // namespace corvantia
