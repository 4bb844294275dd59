/*
 * Runs the on-screen ruler inside the real program: its angles, its readouts, what a left or a
 * right release does, and the scrolling beyond the window's edge. The fixture digitizes a walk and
 * then gives the view a scripted input source. A button press in the view starts a measurement
 * that takes its further mouse events from that script and returns after the release. Moves and
 * release are therefore queued first and the press is sent last. A right release also opens a
 * dialog, so a timer that answers it must be set before the press.
 */
#include "DesignProgram.h"

#include "app/bars/DynamicScaleBar.h"
#include "app/dialogs/ProductDimensionDlg.h"
#include "app/view/OnScreenRuler.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/input/InputSource.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>

#include <cmath>
#include <filesystem>
#include <functional>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

// The angle is measured from straight up and kept between 0 and 360, not signed: up is 0, right
// 90, down 180 and left 270.
TEST(OnScreenRuler, AnglesRunClockwiseFromStraightUp)
{
    struct Case {
        double dx;
        double dy;
        double angle;
    };
    // Design y grows upwards, so (100, 100) points up and to the right and gives 45, while (-100,
    // 100) gives 360 - 45 = 315. A line of no length has no direction and must give 0.
    for (const Case& c : {Case{0, 100, 0}, Case{100, 0, 90}, Case{0, -100, 180}, Case{-100, 0, 270}, Case{100, 100, 45},
             Case{-100, 100, 315}, Case{0, 0, 0}})
        EXPECT_NEAR(CRuler::AngleOf(c.dx, c.dy), c.angle, 1e-9) << c.dx << ", " << c.dy;
}

/// Plays a script and calls back before it hands out each button release, while the measurement still runs.
class WatchedInput : public ScriptedInputSource {
public:
    // The event is taken from the script first and returned last. The callback in between sees the
    // ruler still active, because the measurement has not yet learned of the release.
    InputEvent NextEvent() override
    {
        InputEvent event = ScriptedInputSource::NextEvent();
        if (beforeRelease && (event.kind == InputEventKind::LeftUp || event.kind == InputEventKind::RightUp))
            beforeRelease();
        return event;
    }
    // May be empty, in which case releases pass through without a call; a test can clear it
    // between two measurements.
    std::function<void()> beforeRelease;
};

/// The program with a walk, measured with the on-screen ruler through a script of mouse events.
class OnScreenRulerProgram : public NewDesignProgram {
protected:
    // The script is installed last, after the walk has been digitized with ordinary clicks, and is
    // still empty then; each test adds the events it needs.
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        Command(CommandId::InsertWalk)->trigger();
        for (const QPoint at : {QPoint(200, 450), QPoint(400, 250), QPoint(600, 450)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
        Command(CommandId::EditMode)->trigger();
        ASSERT_EQ(Objects().size(), 1U);
        view->SetInputSource(&script);
    }
    // The view holds a pointer to a member of this fixture, so it has to let go of it before the
    // fixture is destroyed.
    void TearDown() override { view->SetInputSource(nullptr); }

    // Collects the direct children of all designs in document order. The pointers are borrowed
    // from the designs, so the tests ask again after a measurement that may change the objects.
    std::vector<COutlines*> Objects()
    {
        std::vector<COutlines*> objects;
        for (const auto& each : design->Document().Designs())
            for (const auto& child : each->Children())
                objects.push_back(child.get());
        return objects;
    }
    // Rounds to whole pixels, so a point sent through the mouse can come back up to half a pixel
    // away from the one asked for. Checks on measured geometry need a tolerance for this.
    QPoint Device(const CPoint2D& point)
    {
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(point, x, y);
        return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    /// Presses a button at a design point, moves to the other and lets the button go there.
    void Measure(Qt::MouseButton button, const CPoint2D& from, const CPoint2D& to)
    {
        // The move and the release share one end point, and both must be in the script before the
        // press below: the whole measurement runs inside that press.
        const QPoint end = Device(to);
        script.Add({InputEventKind::MouseMove, double(end.x()), double(end.y())});
        script.Add({button == Qt::LeftButton ? InputEventKind::LeftUp : InputEventKind::RightUp, double(end.x()),
            double(end.y())});
        QTest::mousePress(view->viewport(), button, {}, Device(from));
    }
    /// Answers the "Ruler Dimension" dialog when it opens: a true dimension, or a repeat when dimension is 0.
    void AnswerDimension(double dimensionPoints, int repeat)
    {
        // Only sets the timer, so it has to be called before Measure, whose press opens the dialog
        // and waits in it. The values are captured by copy because this method has returned by the
        // time the timer fires.
        QTimer::singleShot(100, [dimensionPoints, repeat] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CProductDimensionDlg*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                EXPECT_TRUE(dialog->RepeatChoice().isChecked()) << "the repeat comes first";
                // A repeat above 0 wins and the dimension is then ignored, so callers pass 0 for
                // the one they don't use.
                if (repeat > 0) {
                    dialog->Repeat().setValue(repeat);
                } else {
                    dialog->TrueDimensionChoice().click();
                    // The field takes text in the unit shown to the user, not in points. Three
                    // decimals keep the rounding small against the tolerances of the tests.
                    const double shown
                        = CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, dimensionPoints, nullptr, false);
                    dialog->TrueDimension().setText(QString::number(shown, 'f', 3));
                }
                dialog->accept();
            }
        });
    }
    // The bounds are returned by value, so they can be kept from before a measurement and compared
    // with those after it.
    CRect2D Bounds(COutlines& object)
    {
        CRect2D rect;
        object.GetBoundingRect(rect, 0);
        return rect;
    }

    WatchedInput script;
};

// Uses a ruler made directly on the view and moves its end by hand, so neither the script nor a
// mouse press takes part.
TEST_F(OnScreenRulerProgram, TheReadoutsFollowTheLineAndTheInfoWindowKeepsAwayFromIt)
{
    CRuler ruler(*view, view->GetZoomPercent());
    struct Case {
        CPoint2D end;
        const char* angle;
        // Whether the info window is expected to the right of the cursor and below it, in screen
        // coordinates where y grows downwards.
        bool right;
        bool below;
    };
    // From the design origin: straight up, to the right and down, to the left.
    for (const Case& c : {Case{{0, 400}, "Angle:   0 deg.", true, false},
             Case{{300, -300}, "Angle: 135 deg.", true, true}, Case{{-400, 0}, "Angle: 270 deg.", false, true}}) {
        ruler.MoveEnd(c.end);
        EXPECT_EQ(ruler.InfoWindow().AngleText(), c.angle);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // text begins with the label.
        EXPECT_EQ(ruler.InfoWindow().LengthText().rfind("Length: ", 0), 0U);
        EXPECT_TRUE(ruler.InfoWindow().isVisible());
        // The window's geometry is in screen coordinates, so the cursor's viewport pixel has to be
        // mapped to the screen before the two are compared.
        const QPoint cursor = view->viewport()->mapToGlobal(Device(c.end));
        const QRect window = ruler.InfoWindow().geometry();
        EXPECT_EQ(window.left() > cursor.x(), c.right) << c.angle;
        EXPECT_EQ(window.top() > cursor.y(), c.below) << c.angle;
    }
    // The ruler still stands at the last case, (-400, 0), on which the texts below depend. 400
    // design units read as 4.00 cm or 40.0 mm, and the length has no sign although X does.
    EXPECT_GT(ruler.Length(), 0.0);
    // The ruler's unit (cm) differs from the cursor's (mm): the status line gives both.
    EXPECT_EQ(app.MainFrame()->StatusPaneText(1),
        "X: -4.00 cm (-40.0 mm)  Y: 0.00 cm (0.0 mm)  Length: 4.00 cm (40.0 mm)  Angle: 270.0 deg.");
    EXPECT_EQ(ruler.InfoWindow().LengthText(), "Length: 4.00 cm (40.0 mm)");
}

TEST_F(OnScreenRulerProgram, ALeftReleaseEndsAMeasurementAndChangesNothing)
{
    // Looks for the command in the View menu itself instead of triggering it directly, so the test
    // also fails if the menu lacks it.
    QAction* ruler = nullptr;
    for (QAction* menu : app.MainFrame()->menuBar()->actions())
        if (menu->menu() && menu->text() == "&View")
            for (QAction* item : menu->menu()->actions())
                if (item == Command(CommandId::ViewRuler))
                    ruler = item;
    ASSERT_NE(ruler, nullptr);
    ruler->trigger();
    EXPECT_TRUE(view->IsOnScreenRulerShown());
    EXPECT_EQ(app.MainFrame()->StatusPaneText(1), "X: 0  Y: 0  Length: 0  Angle:  0.0 deg.");

    const CRect2D before = Bounds(*Objects()[0]);
    const int undoSteps = design->Document().GetUndoCount();
    bool infoShown = false;
    // The ruler exists only while a measurement runs, so its info window can be checked and
    // pictured only from this callback. The result is carried out in a flag that starts as false.
    script.beforeRelease = [this, &infoShown] {
        view->DrawAll();
        view->viewport()->repaint();
        app.MainFrame()->grab().save(
            QString::fromStdString((fs::temp_directory_path() / "ruler-0-measuring.png").string()));
        infoShown = view->ActiveRuler() && view->ActiveRuler()->InfoWindow().isVisible();
        if (infoShown)
            view->ActiveRuler()->InfoWindow().grab().save(
                QString::fromStdString((fs::temp_directory_path() / "ruler-0-info.png").string()));
    };
    // Device y grows downwards, so going from 500 to 300 at the same x is straight up in the
    // design, an angle of 0.
    Measure(Qt::LeftButton, view->DesignFromDevice(300, 500), view->DesignFromDevice(300, 300));
    EXPECT_TRUE(infoShown);
    EXPECT_EQ(view->ActiveRuler(), nullptr);
    EXPECT_TRUE(view->IsOnScreenRulerShown()) << "the ruler stays on for the next measurement";
    EXPECT_EQ(Bounds(*Objects()[0]).left, before.left);
    // An unchanged undo count shows that measuring leaves nothing behind for the user to undo.
    EXPECT_EQ(design->Document().GetUndoCount(), undoSteps);
    EXPECT_NE(app.MainFrame()->StatusPaneText(1).indexOf("Angle:  0.0 deg."), -1);

    // A zoom command ends the ruler.
    Command(CommandId::ViewZoomIn)->trigger();
    EXPECT_FALSE(view->IsOnScreenRulerShown());
}

// The delay is 800 divided by the speed in whole numbers: 7 gives 114, 1 gives 800 and 100 gives
// 8. Zero and negative speeds cannot divide and give 40, the same as a speed of 20.
TEST(AutoScroll, TheSpeedSettingGivesTheDelayBetweenSteps)
{
    for (const auto& [speed, delay] : {std::pair{7, 114}, {1, 800}, {0, 40}, {-3, 40}, {100, 8}})
        EXPECT_EQ(COru4View::AutoScrollDelay(speed), delay) << speed;
}

TEST_F(OnScreenRulerProgram, BeyondTheWindowsEdgeTheViewScrollsUntilThePointerComesBack)
{
    // Speed 100 means a delay of 8 between steps, which keeps the test short.
    CurrentHost().Profile().WriteInt("Options", "AutoScrollSpeed", 100);
    // Zooming in makes the design area wider than the window; without that there would be nothing
    // to scroll and the assertion below would stop the test.
    for (int step = 0; step < 3; ++step)
        Command(CommandId::ViewZoomIn)->trigger();
    Command(CommandId::ViewRuler)->trigger();
    QScrollBar& across = *view->horizontalScrollBar();
    QScrollBar& down = *view->verticalScrollBar();
    ASSERT_TRUE(across.isEnabled());
    across.setValue(0);
    const int startY = down.value();
    const double width = view->viewport()->width();

    // Moved past the right edge, the pointer comes back inside while the view takes its first step.
    script.Add({InputEventKind::MouseMove, width + 30, 300});
    // This event is already waiting when the first step is taken, so exactly one step is expected.
    script.Add({InputEventKind::MouseMove, width - 100, 300});
    script.beforeRelease = [this] {
        view->DrawAll();
        view->viewport()->repaint();
        app.MainFrame()->grab().save(
            QString::fromStdString((fs::temp_directory_path() / "ruler-autoscroll.png").string()));
    };
    script.Add({InputEventKind::LeftUp, width - 100, 300});
    const CPoint2D start = view->DesignFromDevice(300, 300);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(300, 300));
    // One step is three single steps of the scroll bar, but no more than a page.
    EXPECT_EQ(across.value(), std::min(3 * across.singleStep(), across.pageStep()));
    EXPECT_EQ(down.value(), startY);
    // The design width of one pixel, taken from two neighbouring pixels. The design point under a
    // fixed pixel must have moved by the scrolled pixels times this width.
    const double unitsPerPixel = view->DesignFromDevice(301, 300).x - view->DesignFromDevice(300, 300).x;
    EXPECT_NEAR(view->DesignFromDevice(300, 300).x - start.x, across.value() * unitsPerPixel, 1e-6);

    // At the end of the scroll range the drag goes on instead of waiting for the pointer.
    across.setValue(across.maximum());
    script.Add({InputEventKind::MouseMove, width + 30, 300});
    script.Add({InputEventKind::LeftUp, width + 30, 300});
    script.beforeRelease = nullptr;
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(across.value(), across.maximum());
    double x = 300;
    double y = 300;
    EXPECT_FALSE(view->AutoScroll(x, y, true)) << "inside the window nothing scrolls";
    // The view stands at its right end, so there is room to scroll left and a pointer beyond the
    // left edge does so.
    x = -5;
    EXPECT_TRUE(view->AutoScroll(x, y, true));
}

TEST_F(OnScreenRulerProgram, ARightReleaseRescalesTheDesignToTheTrueDimension)
{
    Command(CommandId::ViewRuler)->trigger();
    COutlines& walk = *Objects()[0];
    const CRect2D before = Bounds(walk);
    const CPoint2D start = view->DesignFromDevice(250, 550);
    const CPoint2D end = view->DesignFromDevice(550, 550);
    // Rounds both differences to whole units and cuts the length to a whole number: a level line
    // of 300.4 gives 300. Answering with twice this value then asks for a scale of 2.
    const double measured
        = std::trunc(std::hypot(std::floor(end.x - start.x + 0.5), std::floor(end.y - start.y + 0.5)));
    AnswerDimension(2 * measured, 0);
    Measure(Qt::RightButton, start, end);
    // The tolerance is 2 percent of the old edge plus 2 units, for the rounding to pixels, to
    // whole units and in the dialog's text.
    const CRect2D after = Bounds(*Objects()[0]);
    // Doubled about the design origin; the grid origin stays.
    EXPECT_NEAR(after.left, 2 * before.left, std::abs(before.left) * 0.02 + 2);
    EXPECT_NEAR(after.right, 2 * before.right, std::abs(before.right) * 0.02 + 2);
    EXPECT_NEAR(after.top, 2 * before.top, std::abs(before.top) * 0.02 + 2);
    EXPECT_EQ(design->Document().GetPrjDefaults().Grid.m_ptGridOriginX, 0);
    EXPECT_TRUE(design->Document().IsModified());
    view->DrawAll();
    QTest::qWait(20);
    app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / "ruler-1-doubled.png").string()));
}

TEST_F(OnScreenRulerProgram, ASchiffliRepeatLevelsTheMeasuredLineAndGivesItTheRepeatLength)
{
    Command(CommandId::ViewRuler)->trigger();
    // These are the pixels at which the fixture clicked the walk's first two points, so the
    // measured line lies on its first segment, rising at 45 degrees.
    const CPoint2D start = view->DesignFromDevice(200, 450);
    const CPoint2D end = view->DesignFromDevice(400, 250);
    AnswerDimension(0, 4);
    Measure(Qt::RightButton, start, end);
    // The walk's first segment was measured: it now runs level from the same start, 4 x 271 points long.
    COutlines& walk = *Objects()[0];
    const CPoint2D first = walk.MainPoints()[0]->GetPoint();
    const CPoint2D second = walk.MainPoints()[1]->GetPoint();
    // A level segment has equal y at both ends. The x difference is checked with its sign, so the
    // segment must also still run to the right.
    EXPECT_NEAR(second.y - first.y, 0.0, 6.0);
    EXPECT_NEAR(second.x - first.x, 4 * CProductDimensionDlg::kPointsPerNeedle, 12.0);
    const COru4Grid& grid = design->Document().GetPrjDefaults().Grid;
    // Unlike rescaling to a true dimension, a repeat moves the grid origin to the start of the
    // measured line, rounded to the nearest whole unit.
    EXPECT_EQ(grid.m_ptGridOriginX, static_cast<int>(std::floor(start.x + 0.5)));
    EXPECT_EQ(grid.m_ptGridOriginY, static_cast<int>(std::floor(start.y + 0.5)));
    EXPECT_EQ(grid.m_nPlaceOriginAt, COru4Grid::kFirstStitch);
    // The colour pattern takes the repeat that was entered in the dialog, 4.
    EXPECT_EQ(design->Document().GetPrjDefaults().GetColorPatternLength(), 4);
}

} // namespace
} // namespace corvantia
