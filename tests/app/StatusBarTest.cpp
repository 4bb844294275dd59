/*
 * Runs the whole program with one design window and checks the zoom box, the cursor and segment
 * fields and the message panes against what the view itself reports. Program starts the
 * application, gives access to the active view and bar, and closes everything again when a test
 * ends. Input goes in as mouse and key events, zoom box entries or menu commands, and the expected
 * texts are worked out from the view's own conversion between device and design coordinates. Tests
 * check that the start succeeded before they use the view, since View() dereferences the active
 * document.
 */
#include "AppTesting.h"

#include "app/bars/DynamicStatusBar.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// The program with its empty start design, the design window maximised.
struct Program {
    Program()
    {
        // The members already exist when this body runs, so the application object is set up after
        // app is constructed but before InitInstance() is called.
        testing::TestApplication();
        started = app.InitInstance({"Corvantia"});
        SetCurrentPrompts(&prompts);
        app.MainFrame()->resize(1000, 760);
        app.MainFrame()->show();
        // Active() is null when no document is open, since the cast keeps a null pointer null, and
        // then there is no window to maximise.
        if (Active()) {
            Active()->Window()->showMaximized();
            QTest::qWait(50);
        }
    }
    ~Program()
    {
        // The modified flags are cleared before the frame closes, so that no document counts as
        // changed by then. The prompt recorder stays installed until the application has exited,
        // which catches messages raised on the way out.
        for (CShellDocument* document : app.Documents().Documents())
            static_cast<CDesignDocument*>(document)->Document().SetModifiedFlag(false);
        if (app.MainFrame())
            app.MainFrame()->close();
        app.ExitInstance(0);
        SetCurrentPrompts(nullptr);
    }
    CDesignDocument* Active() { return static_cast<CDesignDocument*>(app.Documents().ActiveDocument()); }
    COru4View& View() { return *Active()->View(); }
    CDynamicStatusBar& Bar() { return *app.MainFrame()->ZoomBar(); }
    QComboBox& ZoomBox() { return *Bar().findChild<QComboBox*>(); }
    /// Types a percentage into the zoom box and presses Enter.
    void TypeZoom(const QString& text)
    {
        QLineEdit* edit = ZoomBox().lineEdit();
        // Selecting the old text makes the typed keys replace it; otherwise 250 would be mixed
        // with the percentage already there.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    /// Opens the zoom list and chooses an item by its name.
    void ChooseZoom(const QString& name)
    {
        QComboBox& box = ZoomBox();
        box.showPopup();
        box.hidePopup();
        const int index = box.findText(name);
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // with the zoom unchanged.
        ASSERT_GE(index, 0) << name.toStdString();
        box.setCurrentIndex(index);
        // QComboBox emits activated only for a choice made by the user, so after setting the index
        // from code the signal has to be sent by hand.
        emit box.activated(index);
    }
    /// A mouse move over the design without a button held.
    static void Hover(COru4View& view, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        // sendEvent() delivers the move before it returns, so a test can read the status fields
        // straight after hovering. The position is in viewport pixels.
        QApplication::sendEvent(view.viewport(), &move);
    }
    void Screenshot(const char* name)
    {
        QTest::qWait(50);
        View().DrawAll();
        app.MainFrame()->grab().save(QString::fromStdString((fs::path(::testing::TempDir()) / name).string()));
    }

    // Members are destroyed in reverse order, so the application goes first, while the recorder
    // and the home it was run with still exist.
    testing::TestHome home;
    RecordingPrompts prompts;
    COru4App app;
    bool started = false;
};

TEST(StatusBar, OpeningADesignShowsItsZoomAndClearsThePosition)
{
    Program program;
    ASSERT_TRUE(program.started);
    ASSERT_NE(program.Active(), nullptr);
    EXPECT_EQ(program.ZoomBox().currentText().toInt(), program.View().GetZoomPercent());
    EXPECT_EQ(program.Bar().FieldText(CDynamicStatusBar::kCursorKey), "X: 0\r\nY: 0");
    EXPECT_EQ(program.Bar().FieldText(CDynamicStatusBar::kSegmentKey), "L: \r\nA:");
}

TEST(StatusBar, TheCursorPositionFollowsTheMouseAndASegmentShowsWhileDigitizing)
{
    Program program;
    ASSERT_TRUE(program.started);
    COru4View& view = program.View();
    CMeasurements& units = program.app.MainFrame()->Units();
    units.m_units[PV_CURSOR] = PU_POINTS;

    Program::Hover(view, {300, 200});
    const CPoint2D at = view.DesignFromDevice(300, 200);
    // In points the expected coordinates are whole numbers, cut towards zero by the int
    // conversion.
    const std::string expected = "X: " + std::to_string(int(at.x)) + "\r\nY: " + std::to_string(int(at.y));
    EXPECT_EQ(program.Bar().FieldText(CDynamicStatusBar::kCursorKey), expected);
    EXPECT_EQ(program.Bar().FieldText(CDynamicStatusBar::kSegmentKey), "L: \r\nA:");

    // Digitizing a walk: the segment from the last point, straight to the right, points east.
    program.app.MainFrame()->Actions().Action(CommandId::InsertWalk)->trigger();
    // The click sets the first point at the same height as the later hover position, 100 pixels to
    // its left, so the segment is level and reads 90 degrees: angles count from north, clockwise
    // to the east.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, {200, 200});
    Program::Hover(view, {300, 200});
    const CPoint2D from = view.DesignFromDevice(200, 200);
    const std::string segment = program.Bar().FieldText(CDynamicStatusBar::kSegmentKey);
    EXPECT_EQ(segment.substr(segment.find("\r\n")), "\r\nA:  90°") << segment;
    // The first three characters are the label, and stod() stops at the line break after the
    // number. The tolerance of 1 allows for the whole number shown.
    EXPECT_NEAR(std::stod(segment.substr(3)), at.x - from.x, 1.0) << segment;
    program.Screenshot("statusbar-digitizing.png");
    QTest::keyClick(&view, Qt::Key_Escape);
}

TEST(StatusBar, TheMessageBarHasAPaneForTheCursorReadoutAndOneForThePrompts)
{
    Program program;
    ASSERT_TRUE(program.started);
    CMainFrame& frame = *program.app.MainFrame();
    auto* first = frame.statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane0"));
    auto* second = frame.statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane1"));
    ASSERT_TRUE(first && second);
    frame.Actions().Action(CommandId::ViewStatusBar)->trigger();
    ASSERT_TRUE(frame.statusBar()->isVisible());
    // Gives the layout time to settle before the pane widths are read.
    QTest::qWait(20);
    std::string far;
    // A large negative coordinate stands for the widest text, and is converted in the current
    // cursor unit so that the expected width follows that unit.
    frame.Units().FromPoints(PV_CURSOR, -32000.0, &far, true);
    const QString cursor = QString::fromStdString("Cursor X:" + far + " Y:" + far);
    // The first pane is twice as wide as the widest cursor text, and the second takes the rest of the bar.
    EXPECT_EQ(first->width(), 2 * first->fontMetrics().horizontalAdvance(cursor));
    EXPECT_GT(second->width(), first->width());
    // With this text switched on the first pane also has to hold a length and an angle, so its
    // minimum width is twice that of the longer sample.
    program.View().SetMessageBarText(true);
    const QString withLength = cursor + QString::fromStdString(" L: " + far + " A: 299.9 deg");
    EXPECT_EQ(first->minimumWidth(), 2 * first->fontMetrics().horizontalAdvance(withLength));

    // Prompts go to the second pane; a pane the bar does not have shows nowhere in it.
    program.View().ShowSizeStatus("Input first point of element", 1);
    EXPECT_EQ(frame.StatusPaneText(1), "Input first point of element");
    // Panes count from 0 and the bar has two, so index 2 must leave the text of pane 1 and the
    // empty pane 0 as they were.
    program.View().ShowSizeStatus("elsewhere", 2);
    EXPECT_EQ(frame.StatusPaneText(1), "Input first point of element");
    EXPECT_TRUE(frame.StatusPaneText(0).isEmpty());
    program.Screenshot("statusbar-panes.png");
}

TEST(StatusBar, InInputModeTheSegmentRunsFromTheLastStitchOfTheCurrentObject)
{
    Program program;
    ASSERT_TRUE(program.started);
    COru4View& view = program.View();
    program.app.MainFrame()->Units().m_units[PV_CURSOR] = PU_POINTS;
    program.app.MainFrame()->Actions().Action(CommandId::InsertWalk)->trigger();
    for (const QPoint at : {QPoint(200, 300), QPoint(300, 300)})
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    // Return finishes the walk, which leaves the document in edit mode 0 with a stitched object
    // whose last stitch can serve as the start of a segment.
    QTest::keyClick(&view, Qt::Key_Return);
    COru4Doc& document = program.Active()->Document();
    ASSERT_EQ(document.GetEditMode(), 0);
    ASSERT_FALSE(document.Designs().empty());
    COutlines* walk = document.GetDesign(0)->GetChild(0);
    ASSERT_NE(walk, nullptr);
    ASSERT_GT(walk->GetStitchCount(), 0);
    const IntPoint last = walk->GetLastStitchPoint();
    const auto segmentAt = [&](QPoint at) {
        Program::Hover(view, at);
        return program.Bar().FieldText(CDynamicStatusBar::kSegmentKey);
    };
    document.SetCurrentObject(walk);
    // The walk is both current and selected here. Clearing the selection afterwards leaves it
    // current, and only that second state gives a segment.
    document.Selection() = {walk};
    EXPECT_EQ(segmentAt({400, 300}), "L: \r\nA:") << "a selected current object gives no segment";
    document.Selection().clear();

    // To the right of the last stitch reads 90 degrees, and the length is the distance to it.
    double x = 0;
    double y = 0;
    view.DeviceFromDesign(CPoint2D(last.x, last.y), x, y);
    // The cursor is put 100 pixels to the right of the last stitch. Rounding to whole pixels moves
    // it at most half a pixel up or down, about 0.3 degrees over that distance, little enough for
    // the angle to read 90.
    const QPoint beside(static_cast<int>(std::lround(x)) + 100, static_cast<int>(std::lround(y)));
    const std::string segment = segmentAt(beside);
    EXPECT_EQ(segment.substr(segment.find("\r\n")), "\r\nA:  90°") << segment;
    // The expected length is taken from the rounded pixel converted back to design coordinates,
    // not from the exact stitch position plus 100 pixels.
    const CPoint2D cursor = view.DesignFromDevice(beside.x(), beside.y());
    EXPECT_NEAR(std::stod(segment.substr(3)), std::hypot(cursor.x - last.x, cursor.y - last.y), 1.0) << segment;

    // In an edit mode the readout is blank.
    program.app.MainFrame()->Actions().Action(CommandId::EditMode)->trigger();
    EXPECT_EQ(segmentAt(beside), "L: \r\nA:");
}

TEST(StatusBar, PositionsAndLengthsShowInTheCursorUnit)
{
    Program program;
    ASSERT_TRUE(program.started);
    CMeasurements& units = program.app.MainFrame()->Units();
    units.m_units[PV_CURSOR] = PU_INCHES;
    CDynamicStatusBar& bar = program.Bar();

    // At 254 points to the inch, 254 gives 1, -508 gives -2 and a length of 127 gives 0.5.
    bar.ShowPosition(254, -508, 127, 45);
    EXPECT_EQ(bar.FieldText(CDynamicStatusBar::kCursorKey), "X: 1\r\nY: -2");
    EXPECT_EQ(bar.FieldText(CDynamicStatusBar::kSegmentKey), "L: 0.5\r\nA:  45°");
    // A length of DBL_MAX, an angle of INT_MAX or a negative length each blanks both lines, even
    // when the other value is usable.
    for (const auto& [length, angle] : {std::pair{DBL_MAX, 45}, std::pair{127.0, INT_MAX}, std::pair{-1.0, 0}}) {
        bar.ShowPosition(0, 0, length, angle);
        EXPECT_EQ(bar.FieldText(CDynamicStatusBar::kSegmentKey), "L: \r\nA:") << length << " " << angle;
    }
}

TEST(StatusBar, TypedPercentagesZoomWithinTheRangeAndOthersAreIgnored)
{
    Program program;
    ASSERT_TRUE(program.started);
    COru4View& view = program.View();
    struct Case {
        const char* typed;
        int zoom;
    };
    program.TypeZoom("250");
    ASSERT_EQ(view.GetZoomPercent(), 250);
    // The cases build on each other, as each starts from the zoom the one before it left. 7 and
    // 5001 lie just outside the range and keep 250, 8 and 5000 are its accepted ends, and abc
    // keeps 5000.
    for (const Case& c : {Case{"7", 250}, Case{"5001", 250}, Case{"8", 8}, Case{"5000", 5000}, Case{"abc", 5000}}) {
        program.TypeZoom(c.typed);
        EXPECT_EQ(view.GetZoomPercent(), c.zoom) << c.typed;
        // An entry that is ignored gives way to the zoom the view keeps, so the box never shows a zoom not shown.
        EXPECT_EQ(program.ZoomBox().currentText().toInt(), c.zoom) << c.typed;
    }
    program.TypeZoom("400");
    EXPECT_EQ(view.GetZoomPercent(), 400);
    EXPECT_EQ(program.ZoomBox().currentText(), "400");
    // Zooming from elsewhere shows the new percentage.
    view.SetZoom(150);
    EXPECT_EQ(program.ZoomBox().currentText(), "150");
}

TEST(StatusBar, TheFitItemsFitTheDesignOrTheSelectionAndShowThePercentage)
{
    Program program;
    ASSERT_TRUE(program.started);
    COru4View& view = program.View();
    QWidget* canvas = view.viewport();
    program.app.MainFrame()->Actions().Action(CommandId::InsertWalk)->trigger();
    for (const QPoint at : {QPoint(300, 300), QPoint(360, 260), QPoint(420, 300)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(program.Active()->Document().GetDesign(0)->GetChildCount(), 1);

    // Starting well below the fitted zoom means a fit that did nothing could not pass the
    // comparison that follows.
    program.TypeZoom("20");
    ASSERT_EQ(view.GetZoomPercent(), 20);
    program.ChooseZoom("FitDesign");
    const int fitted = view.GetZoomPercent();
    EXPECT_GT(fitted, 20);
    EXPECT_EQ(program.ZoomBox().currentText().toInt(), fitted);
    program.Screenshot("statusbar-fit-design.png");

    // Nothing selected: the view keeps its zoom.
    program.TypeZoom("30");
    program.ChooseZoom("FitSelection");
    EXPECT_EQ(view.GetZoomPercent(), 30);
    // The walk is the only object, so both fits frame the same thing and differ only by their
    // margins; the result has to lie between 30 and the design's fit.
    program.Active()->Document().SelectAll();
    program.ChooseZoom("FitSelection");
    EXPECT_GT(view.GetZoomPercent(), 30);
    EXPECT_LT(view.GetZoomPercent(), fitted) << "a wider margin than the design's fit";
    EXPECT_EQ(program.ZoomBox().currentText().toInt(), view.GetZoomPercent());
}

} // namespace
} // namespace corvantia
