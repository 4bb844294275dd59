#include "DesignProgram.h"

#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>

namespace corvantia {
namespace {

std::vector<CPoint2D> StitchPositions(const COutlines& object)
{
    std::vector<CPoint2D> positions;
    for (const auto& stitch : object.Stitches())
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// The program with a walk clicked out across the window, then edited from the Object menu.
class ViewObjectCommandsProgram : public NewDesignProgram {
protected:
    static constexpr QPoint kWalkPoints[] = {{150, 400}, {300, 250}, {450, 400}, {600, 250}, {750, 400}};

    void DigitizeWalk()
    {
        Command(CommandId::InsertWalk)->trigger();
        for (const QPoint at : kWalkPoints)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
        Command(CommandId::EditMode)->trigger();
    }
    std::vector<CWalk*> Walks()
    {
        std::vector<CWalk*> walks;
        for (const auto& each : design->Document().Designs())
            for (const auto& child : each->Children())
                if (auto* walk = dynamic_cast<CWalk*>(child.get()))
                    walks.push_back(walk);
        return walks;
    }
    /// The window as the user sees it: the design with the selection's frame, points and marks over it.
    QImage Seen(const char* screenshot)
    {
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / screenshot).string()));
        return view->viewport()->grab().toImage();
    }
    QAction* ObjectMenuItem(CommandId id)
    {
        for (QAction* menu : app.MainFrame()->menuBar()->actions())
            if (menu->menu() && menu->text() == "&Object")
                for (QAction* item : menu->menu()->actions())
                    if (item == Command(id))
                        return item;
        return nullptr;
    }
    /// A click in edit mode: the view follows the press until the release, which comes from a timer.
    void Pick(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = view->viewport();
        QTimer::singleShot(
            60, target, [target, at, modifiers] { QTest::mouseRelease(target, Qt::LeftButton, modifiers, at); });
        QTest::mousePress(target, Qt::LeftButton, modifiers, at);
        QTest::qWait(120);
    }
    /// Lets the frame bring its commands' states up to date, as it does between the user's actions.
    void UpdateCommands()
    {
        QTest::qWait(50);
        QApplication::processEvents();
    }
};

int CountPixels(const QImage& picture, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu) ? 1 : 0;
    return count;
}

TEST_F(ViewObjectCommandsProgram, SplitElementCutsAWalkAtItsSelectedPointAsOneUndoStep)
{
    DigitizeWalk();
    ASSERT_EQ(Walks().size(), 1U);
    QAction* split = ObjectMenuItem(CommandId::SplitElement);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->isVisible());
    Pick(kWalkPoints[1] + QPoint(40, 40));
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    UpdateCommands();
    EXPECT_FALSE(split->isEnabled()) << "no point chosen yet";

    // Ctrl and a click choose the middle point; Split Element cuts the walk there into two that share it.
    Pick(kWalkPoints[2], Qt::ControlModifier);
    UpdateCommands();
    ASSERT_TRUE(split->isEnabled());
    Seen("split-1-point-chosen.png");
    const int undoSteps = design->Document().GetUndoCount();
    split->trigger();
    std::vector<CWalk*> walks = Walks();
    ASSERT_EQ(walks.size(), 2U);
    EXPECT_EQ(walks[0]->MainPoints().size(), 3U);
    EXPECT_EQ(walks[1]->MainPoints().size(), 3U);
    EXPECT_EQ(walks[0]->MainPoints().back()->GetPoint(), walks[1]->MainPoints().front()->GetPoint());
    EXPECT_FALSE(walks[1]->Stitches().empty());
    EXPECT_EQ(design->Document().GetUndoCount(), undoSteps + 1);
    EXPECT_TRUE(prompts.messages.empty());
    Seen("split-2-two-walks.png");

    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Walks().size(), 1U);
    EXPECT_EQ(Walks()[0]->MainPoints().size(), 5U);

    // An end point cannot take the cut: the user is told, and nothing is recorded.
    Pick(kWalkPoints[1] + QPoint(40, 40));
    Pick(kWalkPoints[4], Qt::ControlModifier);
    UpdateCommands();
    const int before = design->Document().GetUndoCount();
    split->trigger();
    EXPECT_EQ(Walks().size(), 1U);
    EXPECT_EQ(design->Document().GetUndoCount(), before);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages.front().rfind("Cannot split at selected point(s).", 0), 0U);
}

TEST_F(ViewObjectCommandsProgram, AHiddenObjectShowsNothingWhileItStaysSelected)
{
    DigitizeWalk();
    Pick(kWalkPoints[1] + QPoint(40, 40));
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    const QRgb background = Seen("hidden-1-selected.png").pixel(5, 5);
    // The selected walk shows its blue outline with its points.
    EXPECT_GT(CountPixels(Seen("hidden-1-selected.png"), qRgb(0, 0, 255)), 100);

    Walks()[0]->m_bHidden = 1;
    design->Document().UpdateViews(nullptr, HintVisibilityChanged);
    const QImage hidden = Seen("hidden-2-hidden.png");
    EXPECT_EQ(CountPixels(hidden, background), hidden.width() * hidden.height());
    EXPECT_EQ(design->Document().Selection().size(), 1U);
}

TEST_F(ViewObjectCommandsProgram, ColumnStitchTypesSetTheDefaultsWhileInputAndTheSelectedColumnAfterwards)
{
    // While columns are input, the commands choose the stitch of the next column.
    Command(CommandId::InsertColumn1)->trigger();
    UpdateCommands();
    QAction* zigzag = Command(CommandId::ZigzagStitch);
    ASSERT_TRUE(zigzag->isVisible());
    ASSERT_TRUE(zigzag->isEnabled());
    EXPECT_TRUE(Command(CommandId::SatinStitch)->isChecked());
    zigzag->trigger();
    EXPECT_EQ(design->Document().GetPrjDefaults().StitchParams.m_nStitchKind, ColumnKind::kZigzag);
    for (const QPoint at :
        {QPoint(150, 360), QPoint(150, 240), QPoint(400, 380), QPoint(400, 260), QPoint(650, 360), QPoint(650, 240)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(design->Document().GetDesign(0)->GetChildCount(), 1);
    COutlines* column = design->Document().GetDesign(0)->GetChild(0);
    EXPECT_EQ(column->StitchParam().m_nStitchKind, ColumnKind::kZigzag);

    // In edit mode they apply to the one selected column, as one undo step.
    Command(CommandId::EditMode)->trigger();
    Pick({400, 320});
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    UpdateCommands();
    EXPECT_TRUE(zigzag->isChecked());
    const std::vector<CPoint2D> zigzagStitches = StitchPositions(*column);
    Seen("column-type-1-zigzag.png");
    const int undoSteps = design->Document().GetUndoCount();
    Command(CommandId::SatinStitch)->trigger();
    column = design->Document().GetDesign(0)->GetChild(0);
    EXPECT_EQ(column->StitchParam().m_nStitchKind, ColumnKind::kSatin);
    EXPECT_NE(StitchPositions(*column), zigzagStitches);
    EXPECT_EQ(design->Document().GetUndoCount(), undoSteps + 1);
    UpdateCommands();
    EXPECT_TRUE(Command(CommandId::SatinStitch)->isChecked());
    EXPECT_FALSE(zigzag->isChecked());
    Seen("column-type-2-satin.png");
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(design->Document().GetDesign(0)->GetChild(0)->StitchParam().m_nStitchKind, ColumnKind::kZigzag);

    // Without a column selected they do not apply.
    Pick({400, 600});
    UpdateCommands();
    EXPECT_TRUE(design->Document().Selection().empty());
    EXPECT_FALSE(zigzag->isEnabled());
}

} // namespace
} // namespace corvantia
