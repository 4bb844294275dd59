/*
 * Tests how a picture placed in a design answers the mouse and the menus, driving the running
 * program's window. The fixture makes a new design with one checkerboard picture and switches to
 * edit mode before each test. Drags mix a Qt press with scripted moves and a scripted release,
 * while menus are inspected by a timer that fires while they are open. Results are read back from
 * the document as bounds, selection and undo count, so each test first notes the state it compares
 * with. The fixture's picture pointer must be fetched again once undo has run.
 */
#include "app/DesignProgram.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/input/InputSource.h"

#include <QMenu>

#include <cstdlib>
#include <functional>

namespace corvantia::testing {
namespace {

// Does nothing unless the environment variable names a folder, so an ordinary run writes no
// images. The result of the save is not checked, so a folder that cannot be written to does not
// fail a test.
void Screenshot(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

/// A script for the view's drag loops that lets the test look at the view just before the button goes up.
class WatchedScript final : public ScriptedInputSource {
public:
    InputEvent NextEvent() override
    {
        // The release is taken from the script first but handed on only after the hook has run, so
        // the hook sees the drag with its last move done and the button still down.
        InputEvent event = ScriptedInputSource::NextEvent();
        if (event.kind == InputEventKind::LeftUp && beforeRelease)
            beforeRelease();
        return event;
    }
    // May stay empty: NextEvent tests it first, because calling an empty std::function throws.
    std::function<void()> beforeRelease;
};

class ViewPicturesProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before the document and view are used.
        ASSERT_FALSE(HasFailure());
        corvantia::Picture pixels(300, 200);
        // Squares of 30 pixels: at (0, 0) the sum is 0 and even, at (30, 0) it is 1 and odd, so
        // neighbours differ. The picture is ten squares wide, and its seventh row is cut to 20
        // pixels.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                pixels.SetPixel(x, y, (x / 30 + y / 30) % 2 ? 0xFF2060D0 : 0xFFF0C040);
        auto photo = std::make_unique<CImage>();
        photo->SetBitmap(std::move(pixels));
        photo->Show(true);
        // Kept inside the design, so that undo steps carry the picture itself.
        photo->SetStoredInternally(true);
        picture = Doc().AddPicture(std::move(photo));
        Command(CommandId::EditMode)->trigger();
        view->Redraw();
        view->DrawAll();
    }
    CRect2D Bounds() const
    {
        CRect2D bounds;
        picture->GetBoundRect(bounds);
        return bounds;
    }
    QRect DeviceBounds() const { return view->DeviceRectOf(Bounds()); }
    double PixelsToDesign(int pixels) const
    {
        // Taking the difference of two converted points cancels the view's offset and leaves only
        // the scale.
        return view->DesignFromDevice(pixels, 0).x - view->DesignFromDevice(0, 0).x;
    }
    /// A left drag read from a script: the press at `from`, a move each 150 ms, the release 50 ms after the last.
    void Drag(QPoint from, std::initializer_list<QPoint> through, std::function<void()> beforeRelease = {})
    {
        WatchedScript script;
        unsigned time = 0;
        for (const QPoint at : through)
            script.Add({InputEventKind::MouseMove, double(at.x()), double(at.y()), 0, 0, time += 150});
        // The list must hold at least one point, as its last one also gives the place of the
        // release. With two points the moves come at 150 and 300 ms and the release at 350 ms.
        const QPoint last = *(through.end() - 1);
        script.Add({InputEventKind::LeftUp, double(last.x()), double(last.y()), 0, 0, time + 50});
        script.beforeRelease = std::move(beforeRelease);
        view->SetInputSource(&script);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // Gives the Qt press its matching release, since the scripted one is no Qt event. The
        // source is then reset because the script is a local that ends with this call.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, last);
        view->SetInputSource(nullptr);
    }
    /// Right-clicks at the point and notes the entries of the context menu that shows, then closes it.
    QStringList RightClickMenu(QPoint at, const char* screenshot = nullptr)
    {
        QStringList entries;
        QTimer look;
        look.setSingleShot(true);
        // Set up before the click, which may not return while the menu is open. If no menu shows,
        // the list stays empty.
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (QMenu* menu = view->ShownContextMenu()) {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        entries << action->text();
                if (screenshot)
                    Screenshot(*menu, screenshot);
                menu->close();
            }
        });
        look.start(100);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
        return entries;
    }

    // Not owned here. Undo may replace the object in the document, so a test that goes on using it
    // after an undo reads it from the document again.
    CImage* picture = nullptr;
};

TEST_F(ViewPicturesProgram, ASelectedPictureIsMovedAndScaledThroughItsFrameAndEachIsOneUndoStep)
{
    Doc().SelectPicture(picture);
    const CRect2D start = Bounds();
    const QRect frame = DeviceBounds();
    // Steps are counted from here, so whatever the fixture recorded does not matter.
    const int steps = Doc().GetUndoCount();

    // Dragged from inside by 120 pixels to the right, it moves with the mouse.
    const QPoint inside = frame.center();
    Drag(inside, {inside + QPoint(60, 0), inside + QPoint(120, 0)});
    EXPECT_NEAR(Bounds().left - start.left, PixelsToDesign(120), 2.0);
    EXPECT_NEAR(Bounds().Width(), start.Width(), 1.0);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);

    // Its bottom right handle pulled out by 100 pixels scales it; the view is looked at before the release.
    view->DrawAll();
    const QRect moved = DeviceBounds();
    // QRect::right() and bottom() give the last pixel inside: a left of 100 and a width of 50 give
    // 149. Adding one reaches the true corner at 150, where the handle is.
    const QPoint handle(moved.right() + 1, moved.bottom() + 1);
    Drag(handle, {handle + QPoint(50, 50), handle + QPoint(100, 100)}, [this] {
        view->viewport()->repaint();
        Screenshot(*app.MainFrame(), "picture-scaling");
    });
    EXPECT_NEAR(Bounds().Width(), start.Width() + PixelsToDesign(100), 0.02 * Bounds().Width());
    EXPECT_EQ(Doc().GetUndoCount(), steps + 2);
    view->DrawAll();
    Screenshot(*app.MainFrame(), "picture-scaled");

    Command(CommandId::EditUndo)->trigger();
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Doc().Pictures().size(), 1u);
    picture = Doc().Pictures().front().get();
    // The image may not be there directly after the undo, so events are handled until it is, or
    // until the wait times out.
    QTest::qWaitFor([this] { return picture->HasImage(); });
    EXPECT_NEAR(Bounds().left, start.left, 0.5);
    EXPECT_NEAR(Bounds().Width(), start.Width(), 0.5);
}

TEST_F(ViewPicturesProgram, APressBesideTheSelectedPictureLetsItGo)
{
    Doc().SelectPicture(picture);
    const CRect2D before = Bounds();
    // Far enough past the corner to miss both the frame and its handles.
    Click(DeviceBounds().bottomRight() + QPoint(80, 80));
    EXPECT_TRUE(Doc().SelectedPictures().empty());
    EXPECT_EQ(Bounds().left, before.left);
}

TEST_F(ViewPicturesProgram, TheRightButtonOpensTheMenuOfWhatItPresses)
{
    // The view's own menu over the bare fabric, the picture's over the selected picture, the selection's over
    // a selected walk.
    const QStringList bare = RightClickMenu(DeviceBounds().bottomRight() + QPoint(100, 100), "context-menu-view");
    EXPECT_TRUE(bare.contains(Command(CommandId::ViewZoomIn)->text())) << bare.join(", ").toStdString();

    Doc().SelectPicture(picture);
    const QStringList onPicture = RightClickMenu(DeviceBounds().center(), "context-menu-picture");
    EXPECT_FALSE(onPicture.isEmpty());
    // Zoom In was found in the bare view's menu above, so its absence shows that a different menu
    // opened.
    EXPECT_FALSE(onPicture.contains(Command(CommandId::ViewZoomIn)->text()));
    Doc().SelectPicture(nullptr);

    Command(CommandId::InsertWalk)->trigger();
    for (const QPoint at : {QPoint(200, 500), QPoint(400, 560), QPoint(600, 500)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    Command(CommandId::EditMode)->trigger();
    Doc().Selection() = {Doc().GetDesign(0)->GetChild(0)};
    // The selection was assigned directly, so the views are told of it here.
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    // Inside the walk's frame, away from its line and points.
    const QStringList onWalk = RightClickMenu({400, 510}, "context-menu-selection");
    for (const CommandId id : {CommandId::EditCut, CommandId::EditCopy, CommandId::EditProperties})
        EXPECT_TRUE(onWalk.contains(Command(id)->text())) << onWalk.join(", ").toStdString();
    EXPECT_EQ(Doc().Selection().size(), 1u) << "the menu leaves the selection as it was";
}

TEST_F(ViewPicturesProgram, DeleteOnThePicturesMenuTakesItOutAsOneUndoStep)
{
    Doc().SelectPicture(picture);
    const int steps = Doc().GetUndoCount();
    bool deleted = false;
    // The menu holds the same action object as the program's Delete command, so finding and
    // triggering that object tests the menu entry itself. The flag records that this branch was
    // reached, as otherwise a missing menu would go unnoticed here.
    QTimer::singleShot(100, [&] {
        if (QMenu* menu = view->ShownContextMenu()) {
            QAction* remove = Command(CommandId::EditDelete);
            if (menu->actions().contains(remove) && remove->isEnabled()) {
                remove->trigger();
                deleted = true;
            }
            menu->close();
        }
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, DeviceBounds().center());
    ASSERT_TRUE(deleted) << "Delete is offered for the selected picture";
    EXPECT_TRUE(Doc().Pictures().empty());
    EXPECT_TRUE(Doc().SelectedPictures().empty());
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_FALSE(Command(CommandId::EditDelete)->isEnabled());

    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Doc().Pictures().size(), 1u);
    Command(CommandId::EditRedo)->trigger();
    EXPECT_TRUE(Doc().Pictures().empty());
}

} // namespace
} // namespace corvantia::testing
