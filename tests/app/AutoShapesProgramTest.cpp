/*
 * Draws ready-made shapes in a new design window by sending mouse and key events to the view, and
 * compares the objects that result with the points used. A test first starts an input method, then
 * chooses the shape command, and then lets Place play the gesture; Objects and Bounds read the
 * outcome from the document. The view itself turns the device points into design coordinates, so
 * the expected boxes follow its current zoom and position.
 */
#include "DesignProgram.h"

#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// The program with a new design window in which shapes are placed with the mouse, as a user places them.
class AutoShapesProgram : public NewDesignProgram {
protected:
    /// Presses at `from`; the events after it come from timers while the view follows the placement.
    void Place(QPoint from, std::vector<std::function<void(QWidget*)>> steps)
    {
        QWidget* target = view->viewport();
        int time = 0;
        for (auto& step : steps) {
            // The time grows before its first use, so three steps are due after 120, 240 and 360
            // ms and none coincides with the press.
            time += kStepMs;
            // The step is copied into the timer's function, which may run when the loop variable
            // is long gone. With the viewport as context, a step still waiting is dropped if that
            // widget is destroyed.
            QTimer::singleShot(time, target, [target, step] { step(target); });
        }
        // All steps are queued by now; queued after the press, they would come too late if the
        // view holds on to control until the gesture ends.
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::qWait(kStepMs);
    }
    // This and the three functions below only build a step and send nothing; Place passes in the
    // viewport when the step is due.
    static std::function<void(QWidget*)> Move(QPoint at)
    {
        return [at](QWidget* w) { QTest::mouseMove(w, at); };
    }
    static std::function<void(QWidget*)> Release(QPoint at)
    {
        return [at](QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton, {}, at); };
    }
    static std::function<void(QWidget*)> Press(QPoint at)
    {
        return [at](QWidget* w) { QTest::mousePress(w, Qt::LeftButton, {}, at); };
    }
    static std::function<void(QWidget*)> Key(Qt::Key key)
    {
        return [key](QWidget* w) { QTest::keyClick(w, key); };
    }
    // The pointers are borrowed from the document, so the tests take a new list after each
    // placement, undo or redo.
    std::vector<COutlines*> Objects()
    {
        std::vector<COutlines*> objects;
        for (const auto& each : design->Document().Designs())
            for (const auto& child : each->Children())
                objects.push_back(child.get());
        return objects;
    }
    static CRect2D Bounds(COutlines& object)
    {
        CRect2D r;
        object.GetBoundingRect(r, 0);
        // The sides are sorted: a box stored with left 50 and right 10 comes back as 10 and 50.
        // Callers can subtract left from right, or top from bottom, without a sign check.
        return {
            std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom)};
    }
    void Screenshot(const std::string& name)
    {
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }

    static constexpr int kStepMs = 120;
};

struct DraggedShape {
    CommandId command;
    int inputKind;
    const char* picture;
};

TEST_F(AutoShapesProgram, ADraggedShapeFillsTheBoxFromThePressToTheRelease)
{
    const DraggedShape shapes[] = {
        {CommandId::ShapeRectangle, InputKind::kWalk, "shape-rectangle-walk.png"},
        {CommandId::ShapeSquare, InputKind::kVectorFill, "shape-square-vector.png"},
        {CommandId::ShapeEllipse, InputKind::kSinglelineCentre, "shape-ellipse-singleline.png"},
        {CommandId::ShapeStar, InputKind::kWalk, "shape-star-walk.png"},
    };
    const QPoint from(200, 150);
    const QPoint to(420, 330);
    for (const DraggedShape& shape : shapes) {
        SCOPED_TRACE(shape.picture);
        // Mode and method are set anew on each turn, because a placed shape can end the input
        // method, as the fill tests below show.
        design->Document().EnterInputMode();
        view->StartInputMethod(shape.inputKind);
        QAction* command = Command(shape.command);
        ASSERT_TRUE(command->isVisible());
        command->trigger();
        ASSERT_TRUE(command->isChecked());
        const std::size_t before = Objects().size();
        Place(from, {Move({300, 240}), Move(to), Release(to)});
        const std::vector<COutlines*> objects = Objects();
        ASSERT_EQ(objects.size(), before + 1);
        COutlines* placed = objects.back();
        // The type of the object follows from the input method, not from the shape that was
        // chosen.
        EXPECT_EQ(placed->ObjectType(), InputObjectType(shape.inputKind));
        // Vector art is drawn, not sewn.
        if (shape.inputKind != InputKind::kVectorFill)
            EXPECT_GT(placed->GetStitchCount(), 0);
        const CPoint2D a = view->DesignFromDevice(from.x(), from.y());
        const CPoint2D b = view->DesignFromDevice(to.x(), to.y());
        const CRect2D bounds = Bounds(*placed);
        // A single line's satin reaches half its width beyond the outline.
        const double slack = shape.inputKind == InputKind::kSinglelineCentre ? 30 : 3;
        // The same box is expected of all four shapes, also of the square: dragged over 220 by 180
        // pixels, it fills both lengths.
        EXPECT_NEAR(bounds.left, std::min(a.x, b.x), slack);
        EXPECT_NEAR(bounds.right, std::max(a.x, b.x), slack);
        EXPECT_NEAR(bounds.top, std::min(a.y, b.y), slack);
        EXPECT_NEAR(bounds.bottom, std::max(a.y, b.y), slack);
        Screenshot(shape.picture);
        // The next shape goes beside this one.
        Command(CommandId::EditUndo)->trigger();
        EXPECT_EQ(Objects().size(), before) << "one undo step takes the shape away";
        Command(CommandId::EditRedo)->trigger();
        // The redone shape stays in the design, so the next turn starts with a count one higher.
        ASSERT_EQ(Objects().size(), before + 1);
        command->trigger();
        EXPECT_FALSE(command->isChecked()) << "choosing the shape again returns to point-by-point input";
    }
}

TEST_F(AutoShapesProgram, ACircleIsDrawnAcrossTwoClicksAndEscapeLeavesTheDesignAsItWas)
{
    view->StartInputMethod(InputKind::kWalk);
    Command(CommandId::ShapeCircle)->trigger();
    // Escape after the first click places nothing.
    Place({300, 300}, {Move({400, 300}), Key(Qt::Key_Escape)});
    EXPECT_TRUE(Objects().empty());

    // The press and the release far from it give the diameter; the third point gives the width.
    const QPoint first(300, 300);
    const QPoint second(500, 300);
    const QPoint third(400, 400);
    // Press and first release are 200 pixels apart and give the diameter. The second click lies
    // 100 pixels from the middle of that line, which is just the radius, so the width equals the
    // diameter and the result is a true circle.
    Place(first, {Move(second), Release(second), Move(third), Press(third), Release(third)});
    ASSERT_EQ(Objects().size(), 1u);
    const CRect2D bounds = Bounds(*Objects()[0]);
    const CPoint2D a = view->DesignFromDevice(first.x(), first.y());
    const CPoint2D b = view->DesignFromDevice(second.x(), second.y());
    const double diameter = a.Distance(b);
    EXPECT_NEAR(bounds.right - bounds.left, diameter, 3);
    EXPECT_NEAR(bounds.bottom - bounds.top, diameter, 3);
    EXPECT_NEAR((bounds.left + bounds.right) / 2, (a.x + b.x) / 2, 2);
    // Both ends of the diameter have the same height on the screen, so the y of one of them is
    // already that of the centre.
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2, a.y, 2);
    Screenshot("shape-circle-walk.png");
}

TEST_F(AutoShapesProgram, AFillShapeLeavesInputForEditingWithItsEntryAndExitInsideTheBox)
{
    view->StartInputMethod(InputKind::kComplexFill);
    Command(CommandId::ShapeEllipse)->trigger();
    const QPoint from(200, 150);
    const QPoint to(500, 400);
    Place(from, {Move(to), Release(to)});
    ASSERT_EQ(Objects().size(), 1u);
    COutlines* fill = Objects()[0];
    EXPECT_EQ(fill->ObjectType(), ObjectTypeCode::kOutlineGroup);
    EXPECT_GT(fill->GetStitchCount(), 100);
    // Unlike the dragged shapes that stay in input, a complex fill ends in edit mode 1, with no
    // input method running and nothing selected.
    EXPECT_EQ(design->Document().GetEditMode(), 1);
    EXPECT_EQ(view->GetInputKind(), InputKind::kNone);
    EXPECT_TRUE(design->Document().Selection().empty());
    Screenshot("shape-ellipse-fill.png");
}

TEST_F(AutoShapesProgram, ASimpleFillShapeOnlyLetsTheFillToolGo)
{
    // The tool is started by its command instead of directly on the view, because the last check
    // is about that command's checked state.
    Command(CommandId::InsertSimpleFill)->trigger();
    Command(CommandId::ShapeEllipse)->trigger();
    const QPoint to(500, 400);
    Place(QPoint(200, 150), {Move(to), Release(to)});
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_GT(Objects()[0]->GetStitchCount(), 100);
    EXPECT_EQ(design->Document().GetEditMode(), 0) << "a simple fill stays in input";
    // The input method ends here as it does for the complex fill, but the edit mode remains 0
    // where that one reached 1.
    EXPECT_EQ(view->GetInputKind(), InputKind::kNone);
    EXPECT_FALSE(Command(CommandId::InsertSimpleFill)->isChecked());
}

} // namespace
} // namespace corvantia
