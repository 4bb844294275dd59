/*
 * Moves the mouse over a square fill and checks which pointer the view chooses while a tool is
 * active, during plain editing, on the rotating frame and while digitizing. SetUp makes sure that
 * the fill is the one selected object, because the outline tools are enabled by it. CursorAt then
 * sends the mouse moves and reads back the view's choice. Most tools are switched on and off by
 * the same command, so a test that goes on to another tool triggers the command twice.
 */
#include "DesignProgram.h"

#include "app/view/ViewCursors.h"
#include "document/UpdateHints.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <cstdlib>

namespace corvantia {
namespace {

/// The program with a square fill, selected for editing.
class ViewCursorsProgram : public testing::NewDesignProgram {
protected:
    void SetUp() override
    {
        // The base class has to go first, as it sets up the program, view and document used below.
        NewDesignProgram::SetUp();
        DigitizeFill();
        // Edit Mode selects the fill just digitized.
        Command(CommandId::EditMode)->trigger();
        // The click that follows is needed only if Edit Mode did not leave exactly one object
        // selected.
        if (Doc().Selection().size() == 1)
            return;
        // The view follows the button inside the press, so the release comes from a timer.
        QWidget* canvas = view->viewport();
        // The timer is started before the press, because the press does not return until the
        // button is released. Passing the canvas as context drops the callback if the canvas is
        // gone by then.
        QTimer::singleShot(60, canvas, [canvas] { QTest::mouseRelease(canvas, Qt::LeftButton, {}, kInsideFill); });
        QTest::mousePress(canvas, Qt::LeftButton, {}, kInsideFill);
        // Waits longer than the timer's 60 ms, so the release has arrived even if the press
        // returned at once.
        QTest::qWait(120);
        ASSERT_EQ(Doc().Selection().size(), 1u);
    }
    /// The pointer the view chooses with the mouse moved to a device point.
    ViewCursor CursorAt(QPoint at)
    {
        // The first move, one pixel off, makes the second a real change of position even when the
        // mouse is already at the point. For (730, 270) it goes to (731, 271) and back.
        QTest::mouseMove(view->viewport(), at + QPoint(1, 1));
        QTest::mouseMove(view->viewport(), at);

        return view->ShownCursor();
    }
    QString Prompt()
    {
        // The message pane is found by its object name; without one the prompt reads as empty.
        const auto* pane = app.MainFrame()->statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane1"));
        return pane ? pane->text() : QString();
    }

    static constexpr QPoint kInsideFill{730, 270};
    static constexpr QPoint kBesideFill{200, 600};
};

TEST_F(ViewCursorsProgram, EachOutlineToolHasItsPointerAndPrompt)
{
    struct Tool {
        CommandId command;
        ViewCursor cursor;
        const char* prompt;
    };
    for (const Tool& tool : {Tool{CommandId::InsertIsland, ViewCursor::OutlineInsertion, ""},
             Tool{CommandId::CurvedDirection, ViewCursor::DirectionLine, "Input first CF direction point"},
             Tool{CommandId::CurvedSplice, ViewCursor::SpliceLine, ""},
             Tool{CommandId::InsertEntryExit, ViewCursor::EntryExitPoint, "Input entry point"}}) {
        SCOPED_TRACE(static_cast<int>(tool.command));
        // These tools work on a selected fill, so a disabled command here points to the selection
        // made in SetUp.
        ASSERT_TRUE(Command(tool.command)->isEnabled());
        Command(tool.command)->trigger();
        EXPECT_EQ(CursorAt(kInsideFill), tool.cursor);
        EXPECT_EQ(CursorAt(kBesideFill), tool.cursor) << "the tool's pointer shows wherever the pointer is";
        EXPECT_EQ(Prompt(), tool.prompt);
        // The second trigger switches the tool off, so the next one starts from plain editing.
        Command(tool.command)->trigger();
    }
}

TEST_F(ViewCursorsProgram, EditingShowsWhatAPressWouldTakeAndTheOneShotToolsTheirOwn)
{
    EXPECT_EQ(CursorAt(kInsideFill), ViewCursor::Element) << "inside the selection's frame a press moves it";
    EXPECT_EQ(CursorAt(QPoint(560, 420)), ViewCursor::Point) << "over an outline point a press drags it";
    EXPECT_EQ(CursorAt(kBesideFill), ViewCursor::Arrow);

    Command(CommandId::NormalDirection)->trigger();
    EXPECT_EQ(CursorAt(kBesideFill), ViewCursor::DirectionLine);
    Command(CommandId::NormalDirection)->trigger();

    Command(CommandId::ViewRuler)->trigger();
    EXPECT_EQ(CursorAt(kInsideFill), ViewCursor::Ruler);
    Command(CommandId::ViewRuler)->trigger();
    Command(CommandId::ViewGraphicalZoomIn)->trigger();
    // Graphical zoom comes last and is left switched on, as no later check depends on it.
    EXPECT_EQ(CursorAt(kInsideFill), ViewCursor::GraphicalZoom);
}

TEST_F(ViewCursorsProgram, TheRotatingFrameShowsItsCentreAndItsTurningCorners)
{
    Command(CommandId::ToggleRotation)->trigger();
    // The point that gives the moving pointer in plain editing now gives the centre of rotation,
    // whose mark takes precedence there.
    EXPECT_EQ(CursorAt(kInsideFill), ViewCursor::RotationCentre);
    const CRectTrackerExt& tracker = view->Tracker();
    for (const auto& [corner, cursor] : {std::pair{CRectTrackerExt::HitTopLeft, ViewCursor::RotateTopLeft},
             std::pair{CRectTrackerExt::HitBottomLeft, ViewCursor::RotateBottomLeft}}) {
        // The handle's place is asked of the tracker, so the test does not depend on the fill's
        // exact size on screen. The mouse goes to its middle: a handle from 10 to 16 is met at 13.
        const TrackerRect handle = tracker.GetHandleRect(corner, tracker.m_rect.Normalized());
        EXPECT_EQ(CursorAt(QPoint((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2)), cursor);
    }
}

TEST_F(ViewCursorsProgram, DigitizingShowsTheCursorOfThePreferences)
{
    SettingsProfile& profile = CurrentHost().Profile();
    for (const auto& [style, cursor] : {std::pair{0, ViewCursor::SmallCrosshair},
             std::pair{3, ViewCursor::LargeEyeCrosshair}, std::pair{4, ViewCursor::Arrow}}) {
        SCOPED_TRACE(style);
        profile.WriteInt("Options", "Digitizing_Cursor", style);
        // Input takes the preferences up again as it starts.
        Command(CommandId::EditMode)->trigger();
        // Going through Edit Mode first ends the input of the previous round, so this starts a new
        // one that reads the style just written.
        Command(CommandId::InsertWalk)->trigger();
        EXPECT_EQ(CursorAt(kBesideFill), cursor);
    }

    // A sheet of every pointer, to be looked at.
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR")) {
        constexpr int kCell = 40;
        // Relies on LargeEyeCrosshair being the last pointer and on the values running from 0
        // without gaps.
        constexpr int kCount = static_cast<int>(ViewCursor::LargeEyeCrosshair) + 1;
        // Eight pointers to a row, with the number of rows rounded up: 16 pointers need 2 rows and
        // 17 need 3.
        QImage sheet(kCell * 8, kCell * ((kCount + 7) / 8), QImage::Format_ARGB32);
        sheet.fill(QColor(0x9c, 0xc3, 0xea));
        QPainter painter(&sheet);
        for (int i = 0; i < kCount; ++i) {
            const QPixmap picture = CursorOf(static_cast<ViewCursor>(i)).pixmap();
            // Pointer 10, for example, falls in column 2 of row 1 and is drawn at (84, 44).
            painter.drawPixmap((i % 8) * kCell + 4, (i / 8) * kCell + 4, picture);
        }
        // The painter has to finish with the sheet before the image is scaled and saved.
        painter.end();
        sheet.scaled(sheet.size() * 2).save(QString("%1/view-cursors.png").arg(folder));
    }
}

TEST_F(ViewCursorsProgram, TheViewsCommandsFollowASelectionThatTheDocumentChanges)
{
    // Kept because the loop empties the selection first and then has to put the same fill back.
    COutlines* fill = Doc().Selection().front();
    const CommandId fillTools[] = {CommandId::NormalDirection, CommandId::ModifyEndPoints, CommandId::CurvedSplice};
    // The object tree, for one, changes the selection and tells the document's views.
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        Doc().Selection() = selected ? std::vector<COutlines*>{fill} : std::vector<COutlines*>{};
        // Writing to the selection tells nobody; this call is what makes the view look at it again
        // and update its commands.
        Doc().UpdateViews(nullptr, HintDesignChanged);
        QTest::qWait(20);
        for (const CommandId id : fillTools)
            EXPECT_EQ(Command(id)->isEnabled(), selected) << static_cast<int>(id);
    }
}

} // namespace
} // namespace corvantia
