/*
 * Makes a shadow for a digitised fill through the Create Shadow command, whose dialog is answered
 * by a timer. One test checks the shadow's place in the sewing order, its undo and its return from
 * a saved file; the other checks that it moves with its fill and that one undo step covers both.
 * Both set the selection in the document first and then notify the views, since the command works
 * on the selected fill.
 */
#include "DesignProgram.h"

#include "app/dialogs/ShadowDlg.h"
#include "document/UpdateHints.h"
#include "objects/fills/ShadowFill.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include <cstdlib>
#include <filesystem>

namespace corvantia {
namespace {

using ShadowProgram = testing::NewDesignProgram;

void Screenshot(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

/// Answers the shadow dialog when it shows: the angle given, then OK.
class ShadowDialogAnswer {
public:
    // Polling starts on construction, so the object must be made before the command is triggered
    // and stay in scope until the command returns.
    explicit ShadowDialogAnswer(double angle)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, angle] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CShadowDlg*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_timer.stop();
                // Read before anything in the dialog is changed: the type list must be locked and
                // already stand on the fill choice.
                fillOnly = !dialog->StitchTypeList().isEnabled()
                    && dialog->StitchTypeList().currentIndex() == ShadowChoices::kFill;
                dialog->AngleEdit().setValue(angle);
                if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
                    dialog->grab().save(QString("%1/shadow-dialog.png").arg(folder));
                dialog->accept();
                return;
            }
        });
        m_timer.start(50);
    }
    // Also stays false when the dialog never showed, so checking it proves that the answer was
    // given.
    bool fillOnly = false;

private:
    QTimer m_timer;
};

TEST_F(ShadowProgram, AFillGetsAShadowFillSewnFirstThatIsUndoneAndKeptInTheFile)
{
    DigitizeFill();
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    COutlines* fill = Doc().GetDesign(0)->GetChild(0);
    Doc().Selection() = {fill};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    QAction* command = Command(CommandId::CreateShadow);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isVisible());
    ASSERT_TRUE(command->isEnabled());
    {
        ShadowDialogAnswer answer(-45.0);
        command->trigger();
        EXPECT_TRUE(answer.fillOnly) << "a fill alone offers only a shadow fill";
    }
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 2);
    // The shadow is expected at index 0, ahead of the fill, because children are sewn in order and
    // the shadow must lie underneath.
    auto* shadow = dynamic_cast<CShadowFill2*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(shadow, nullptr);
    const std::size_t sewn = shadow->Stitches().size();
    EXPECT_GT(sewn, 0u);
    Command(CommandId::ViewFitWindow)->trigger();
    view->DrawAll();
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "shadow-fill");

    const std::filesystem::path file = home.Path() / "shadowed.ziv";
    // Saved before the undo, so the file keeps the shadow while the open document loses it;
    // finding two objects after reopening therefore proves they came from the file.
    ASSERT_TRUE(design->SaveTo(file));
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    Command(CommandId::FileClose)->trigger();
    QTest::qWait(50);
    ASSERT_NE(app.OpenDocumentFile(file.string()), nullptr);
    CDesignDocument* reopened = Designs().ActiveDesign();
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->Document().GetDesign(0)->GetChildCount(), 2);
    auto* read = dynamic_cast<CShadowFill2*>(reopened->Document().GetDesign(0)->GetChild(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Stitches().size(), sewn);
}

CRect2D BoundsOf(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return rect;
}

TEST_F(ShadowProgram, AShadowFillFollowsItsFillWhenTheFillIsDraggedAndUndoneWithIt)
{
    DigitizeFill();
    COutlines* fill = Doc().GetDesign(0)->GetChild(0);
    Doc().Selection() = {fill};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    {
        ShadowDialogAnswer answer(-45.0);
        Command(CommandId::CreateShadow)->trigger();
    }
    ASSERT_NE(First<CShadowFill2>(), nullptr);
    // Bounds are kept as values and the shadow is looked up afresh after the drag and after the
    // undo, so the test does not depend on the same shadow object surviving.
    const CRect2D shadowBefore = BoundsOf(*First<CShadowFill2>());
    const CRect2D fillBefore = BoundsOf(*fill);
    const std::size_t steps = Doc().UndoSteps().size();

    Command(CommandId::EditMode)->trigger();
    Command(CommandId::ViewFitWindow)->trigger();
    // The selection is set again after the mode change and the view redrawn, so that the tracker's
    // frame surrounds the fill when it is read below.
    Doc().Selection() = {fill};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    view->DrawAll();
    Settle();
    Screenshot(*app.MainFrame(), "shadow-before-drag");
    const TrackerRect frame = view->Tracker().m_rect;
    // The middle of the frame is the point to grab: edges at 100 and 300 give 200. The drag then
    // goes left and up in two moves, ending 120 and 60 pixels away.
    const QPoint from((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    Drag(from, {from + QPoint(-40, -20), from + QPoint(-120, -60)});
    view->DrawAll();
    Settle();
    Screenshot(*app.MainFrame(), "shadow-after-drag");

    EXPECT_EQ(Doc().UndoSteps().size(), steps + 1) << "the move and the shadow are one step";
    // The drag is given in pixels but bounds are in design units, so the real shift is measured on
    // the fill and the shadow is held to it. If the fill's left edge goes from 500 to 300, dx is
    // -200 and the shadow's must shift by -202 to -198.
    const double dx = BoundsOf(*fill).left - fillBefore.left;
    const double dy = BoundsOf(*fill).top - fillBefore.top;
    ASSERT_LT(dx, -50.0) << "the fill was dragged";
    ASSERT_NE(First<CShadowFill2>(), nullptr);
    const CRect2D shadowAfter = BoundsOf(*First<CShadowFill2>());
    EXPECT_NEAR(shadowAfter.left - shadowBefore.left, dx, 2.0);
    EXPECT_NEAR(shadowAfter.top - shadowBefore.top, dy, 2.0);

    Command(CommandId::EditUndo)->trigger();
    ASSERT_NE(First<CShadowFill2>(), nullptr);
    // A single undo must bring the shadow back as well, not just the fill.
    EXPECT_NEAR(BoundsOf(*First<CShadowFill2>()).left, shadowBefore.left, 0.5);
}

} // namespace
} // namespace corvantia
