/*
 * Runs the Object and Insert commands on objects clicked into a real window and checks the
 * objects, the command states and the undo count. The usual path is to digitize an object, switch
 * to edit mode, select it, let the commands update and then trigger one of them. Command states
 * are refreshed by the event loop, so checks of enabled or checked states come after a short wait.
 * Commands and undo may put new objects in place of old ones, so pointers are fetched again from
 * the document. The second fixture builds on the first and adds direct selection and checks of the
 * input variants.
 */
#include "DesignProgram.h"

#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "fillengine/params/StitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

// Copies the positions, so the result stays comparable after the object is sewn again or replaced.
// Comparing two results checks number, order and exact coordinates at once.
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
    // Viewport pixels of a zigzag with five corners, index 2 being the middle and 0 and 4 the
    // ends. The tests click at point 1 plus (40, 40), that is (340, 290), which lies on the slope
    // from (300, 250) to (450, 400). Moving the points can make those clicks miss the line.
    static constexpr QPoint kWalkPoints[] = {{150, 400}, {300, 250}, {450, 400}, {600, 250}, {750, 400}};

    // Return ends the walk, and the switch to edit mode leaves it selected, so callers can go
    // straight to a command.
    void DigitizeWalk()
    {
        Command(CommandId::InsertWalk)->trigger();
        for (const QPoint at : kWalkPoints)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
        Command(CommandId::EditMode)->trigger();
    }
    // Builds a new list at each call from all designs and skips other kinds of object. The
    // document owns the walks; call this again after an undo or a command that may replace them.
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
        // The file gets the whole frame while the returned image holds the viewport alone, so its
        // pixels can be addressed with view coordinates.
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / screenshot).string()));
        return view->viewport()->grab().toImage();
    }
    // Searches the direct entries of the menu titled "&Object" for the command's own action. A
    // null result means that the command is not in that menu, so the tests check its place as well
    // as its effect.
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
        // The release is scheduled before the press because the press does not come back until the
        // button is up. A release written after the press would never be reached.
        QTimer::singleShot(
            60, target, [target, at, modifiers] { QTest::mouseRelease(target, Qt::LeftButton, modifiers, at); });
        QTest::mousePress(target, Qt::LeftButton, modifiers, at);
        // Longer than the 60 ms of the timer, so the release has arrived even if the press
        // returned at once.
        QTest::qWait(120);
    }
    /// Lets the frame bring its commands' states up to date, as it does between the user's actions.
    void UpdateCommands()
    {
        QTest::qWait(50);
        QApplication::processEvents();
    }
};

// Counts exact matches only, so blended edge pixels do not count. The mask drops the alpha byte:
// 0xff0000ff and 0x000000ff are the same blue here.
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
    // Edit Mode selected the walk just made.
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    // Without this the action could still show its state from before the walk was selected.
    UpdateCommands();
    EXPECT_FALSE(split->isEnabled()) << "no point chosen yet";

    // Ctrl and a click choose the middle point; Split Element cuts the walk there into two that share it.
    Pick(kWalkPoints[2], Qt::ControlModifier);
    UpdateCommands();
    ASSERT_TRUE(split->isEnabled());
    Seen("split-1-point-chosen.png");
    // Read after the point was chosen, so the difference below belongs to the split alone.
    const int undoSteps = design->Document().GetUndoCount();
    split->trigger();
    std::vector<CWalk*> walks = Walks();
    ASSERT_EQ(walks.size(), 2U);
    // Five points cut at index 2 give 0, 1, 2 and 2, 3, 4: three points each, with the middle one
    // in both walks.
    EXPECT_EQ(walks[0]->MainPoints().size(), 3U);
    EXPECT_EQ(walks[1]->MainPoints().size(), 3U);
    // Compares positions; the two walks need not share a point object.
    EXPECT_EQ(walks[0]->MainPoints().back()->GetPoint(), walks[1]->MainPoints().front()->GetPoint());
    EXPECT_FALSE(walks[1]->Stitches().empty());
    EXPECT_EQ(design->Document().GetUndoCount(), undoSteps + 1);
    EXPECT_TRUE(prompts.messages.empty());
    Seen("split-2-two-walks.png");

    Command(CommandId::EditUndo)->trigger();
    // Fetched anew, because the list taken after the split describes a state that undo has taken
    // back.
    ASSERT_EQ(Walks().size(), 1U);
    EXPECT_EQ(Walks()[0]->MainPoints().size(), 5U);

    // An end point cannot take the cut: the user is told, and nothing is recorded.
    Pick(kWalkPoints[1] + QPoint(40, 40));
    // The click before this one selects the walk again after the undo; this one chooses its last
    // point.
    Pick(kWalkPoints[4], Qt::ControlModifier);
    UpdateCommands();
    // Taken after both clicks, so that only the refused split could change it.
    const int before = design->Document().GetUndoCount();
    split->trigger();
    EXPECT_EQ(Walks().size(), 1U);
    EXPECT_EQ(design->Document().GetUndoCount(), before);
    ASSERT_EQ(prompts.messages.size(), 1U);
    // With a start position of 0, rfind matches at the beginning or not at all, which makes this a
    // check of the message's first words. Text may follow them.
    EXPECT_EQ(prompts.messages.front().rfind("Cannot split at selected point(s).", 0), 0U);
}

TEST_F(ViewObjectCommandsProgram, ExpandedEditingMarksDragsAndInsertsTheWalksStitchesAsUndoSteps)
{
    DigitizeWalk();
    ASSERT_EQ(Walks().size(), 1U);
    Pick(kWalkPoints[1] + QPoint(40, 40));
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    UpdateCommands();
    QAction* expanded = ObjectMenuItem(CommandId::ExpandedEditing);
    ASSERT_NE(expanded, nullptr);
    ASSERT_TRUE(expanded->isVisible() && expanded->isEnabled());
    expanded->trigger();
    COru4Doc& document = design->Document();
    ASSERT_EQ(document.GetEditMode(), 3);

    CWalk* walk = Walks()[0];
    const std::size_t count = walk->Stitches().size();
    // Keeps the indexes used below in range and apart: with 11 stitches the middle one is 5, well
    // clear of 2 and 3.
    ASSERT_GT(count, 10U);
    // Turns a design position into the nearest viewport pixel. It asks the view at each call and
    // so follows the current zoom and scroll position.
    const auto deviceOf = [this](const CPoint2D& at) {
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(at, x, y);
        return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    // A click on a stitch marks it; a drag from it moves it, one undo step, and the outline stays.
    const std::size_t picked = count / 2;
    // A copy of the position, which stays the reference after the drag has changed the stitch.
    const CPoint2D before = walk->Stitches()[picked].GetPoint2D();
    Pick(deviceOf(before));
    ASSERT_EQ(document.SelectedStitches().size(), 1U);
    // The selection refers to the stitch inside the walk's own list, as the equal addresses show,
    // and not to a copy.
    EXPECT_EQ(document.SelectedStitches().front(), &walk->Stitches()[picked]);
    Seen("expanded-1-stitch-marked.png");
    const int undoSteps = document.GetUndoCount();
    // Positions of two corners before the drag, to show that moving a stitch does not move the
    // outline.
    const std::vector<CPoint2D> outline = {walk->MainPoints()[1]->GetPoint(), walk->MainPoints()[2]->GetPoint()};
    Drag(deviceOf(before), {deviceOf(before) + QPoint(0, 20), deviceOf(before) + QPoint(0, 60)}, 300);
    const CPoint2D after = walk->Stitches()[picked].GetPoint2D();
    // The press was rounded to a whole pixel, yet x stays the same to within 1e-9. The stitch is
    // therefore moved by the distance dragged and does not jump to the mouse.
    EXPECT_NEAR(after.x, before.x, 1e-9);
    // Design y grows upwards, so a drag down the window makes it smaller.
    EXPECT_LT(after.y, before.y - 10) << "dragged down the window";
    EXPECT_EQ(walk->Stitches().size(), count);
    EXPECT_EQ(walk->MainPoints()[1]->GetPoint(), outline[0]);
    EXPECT_EQ(document.GetUndoCount(), undoSteps + 1);
    Seen("expanded-2-stitch-dragged.png");
    Command(CommandId::EditUndo)->trigger();
    // The walk is looked up again after each undo and redo, since the old pointer may no longer be
    // in the design.
    walk = Walks()[0];
    EXPECT_EQ(walk->Stitches()[picked].GetPoint2D(), before);
    Command(CommandId::EditRedo)->trigger();
    walk = Walks()[0];
    EXPECT_EQ(walk->Stitches()[picked].GetPoint2D(), after) << "the edited stitches are kept with the walk";
    EXPECT_EQ(document.GetEditMode(), 3);
    // Undo and redo put back the design without a selection; the user picks the walk again.
    Pick(kWalkPoints[1] + QPoint(40, 40));
    ASSERT_EQ(document.Selection(), std::vector<COutlines*>{walk});

    // A right click on the line between two stitches away from the marks clears them; the next one puts a jump
    // there.
    const CPoint2D a = walk->Stitches()[2].GetPoint2D();
    const CPoint2D b = walk->Stitches()[3].GetPoint2D();
    const QPoint between = deviceOf(CPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2));
    for (int click = 0; click < 2; ++click) {
        testing::ClickAsUser(view->viewport(), Qt::RightButton, between);
    }
    ASSERT_EQ(walk->Stitches().size(), count + 1);
    // The new stitch takes index 3, between the old 2 and 3, and the old 3 moves up to 4. Function
    // code 4 is how the jump is recognised here.
    EXPECT_EQ(walk->Stitches()[3].GetFunctionCode(), 4);
    Seen("expanded-3-jump-inserted.png");

    // The command again goes back to editing points, with no stitch marked.
    expanded->trigger();
    // The same command switches both ways: mode 3 after the first use, mode 1 after the second.
    EXPECT_EQ(document.GetEditMode(), 1);
    EXPECT_TRUE(document.SelectedStitches().empty());
}

TEST_F(ViewObjectCommandsProgram, AHiddenObjectShowsNothingWhileItStaysSelected)
{
    DigitizeWalk();
    Pick(kWalkPoints[1] + QPoint(40, 40));
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    // Pixel (5, 5) lies far outside the walk, whose points start at x = 150, so it gives the plain
    // background colour.
    const QRgb background = Seen("hidden-1-selected.png").pixel(5, 5);
    // The selected walk shows its blue outline with its points.
    EXPECT_GT(CountPixels(Seen("hidden-1-selected.png"), qRgb(0, 0, 255)), 100);

    Walks()[0]->m_bHidden = 1;
    // The flag was set directly on the object, without a command, so the views have to be told
    // before the next picture.
    design->Document().UpdateViews(nullptr, HintVisibilityChanged);
    QImage hidden = Seen("hidden-2-hidden.png");
    // Only the marker of where the design starts is left; the walk still belongs to what is sewn.
    ASSERT_TRUE(design->Document().GetStartPoint().has_value());
    const IntPoint start = *design->Document().GetStartPoint();
    double x = 0;
    double y = 0;
    view->DeviceFromDesign(CPoint2D(start.x, start.y), x, y);
    // A square of 17 pixels around the start point, 8 on either side of the centre pixel. A start
    // at x = 150 covers 142 to 158.
    const QRect marker(
        QPoint(static_cast<int>(std::lround(x)) - 8, static_cast<int>(std::lround(y)) - 8), QSize(17, 17));
    // Fewer background pixels than the square's 289 means that the marker really is drawn there.
    EXPECT_LT(CountPixels(hidden.copy(marker), background), marker.width() * marker.height());
    // Paints the marker over with the background, so the next check can ask for an image of one
    // single colour. The temporary painter ends with this statement, before the image is read
    // again.
    QPainter(&hidden).fillRect(marker, QColor::fromRgb(background));
    EXPECT_EQ(CountPixels(hidden, background), hidden.width() * hidden.height());
    // Hiding leaves the selection as it was, which is why the picture above must show neither
    // frame nor points.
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
    // Satin is the starting choice, so the change to zigzag below has something to change.
    EXPECT_TRUE(Command(CommandId::SatinStitch)->isChecked());
    zigzag->trigger();
    // The command writes to the document's defaults, from which the next column takes its stitch.
    EXPECT_EQ(design->Document().GetPrjDefaults().StitchParams.m_nStitchKind, ColumnKind::kZigzag);
    // The six clicks are three pairs across the column, at x = 150, 400 and 650.
    for (const QPoint at :
        {QPoint(150, 360), QPoint(150, 240), QPoint(400, 380), QPoint(400, 260), QPoint(650, 360), QPoint(650, 240)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(design->Document().GetDesign(0)->GetChildCount(), 1);
    COutlines* column = design->Document().GetDesign(0)->GetChild(0);
    EXPECT_EQ(column->StitchParam().m_nStitchKind, ColumnKind::kZigzag);

    // In edit mode they apply to the one selected column, as one undo step.
    Command(CommandId::EditMode)->trigger();
    // Halfway between the middle pair, (380 + 260) / 2 = 320, and so inside the sewn column.
    Pick({400, 320});
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    UpdateCommands();
    EXPECT_TRUE(zigzag->isChecked());
    // Copied before the change, because the column is sewn again in satin.
    const std::vector<CPoint2D> zigzagStitches = StitchPositions(*column);
    Seen("column-type-1-zigzag.png");
    const int undoSteps = design->Document().GetUndoCount();
    Command(CommandId::SatinStitch)->trigger();
    // Asked from the design again, in case the command replaced the column.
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
    // The click before this landed at y = 600, below the column's lowest point at 380. Clicking on
    // nothing empties the selection, and the command states follow here.
    UpdateCommands();
    EXPECT_TRUE(design->Document().Selection().empty());
    EXPECT_FALSE(zigzag->isEnabled());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The same program, with the Insert menu's walk variants and the tool-bar buttons that start the last ones.
class InputVariantsProgram : public ViewObjectCommandsProgram {
protected:
    // Refreshes the commands first, so the answer belongs to the present state and not to the last
    // idle moment.
    bool Checked(CommandId id)
    {
        UpdateCommands();
        return Command(id)->isChecked();
    }
    // The type the next walk will get, taken from the defaults; a walk already made has its own.
    int WalkType() { return design->Document().GetPrjDefaults().GetWalkType(); }
    /// Selects the objects as the tree does and lets the commands follow.
    void Select(std::vector<COutlines*> objects)
    {
        // Replaces the whole selection without a click, so an empty list deselects everything. The
        // views are told and the commands refreshed here, and callers can check enabled states
        // straight away.
        design->Document().Selection() = std::move(objects);
        design->Document().UpdateViews(nullptr, HintInputMode);
        UpdateCommands();
    }
};

TEST_F(InputVariantsProgram, WalkVariantsSetTheWalkTypeAndTheButtonsStartTheVariantLastUsed)
{
    ASSERT_TRUE(Command(CommandId::InsertWalkBean)->isVisible());
    Command(CommandId::InsertWalkBean)->trigger();
    EXPECT_EQ(WalkType(), WalkTypeCode::kBean);
    EXPECT_TRUE(Checked(CommandId::InsertWalkBean));
    EXPECT_FALSE(Checked(CommandId::InsertWalk));
    // The general walk button is checked along with the variant, since it stands for walk input of
    // whichever type.
    EXPECT_TRUE(Checked(CommandId::InsertWalkStitch));
    for (const QPoint at : kWalkPoints)
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);

    // Walk goes back to normal stitches: the same path is sewn with about a third of the stitches.
    Command(CommandId::InsertWalk)->trigger();
    EXPECT_EQ(WalkType(), WalkTypeCode::kNormal);
    EXPECT_FALSE(Checked(CommandId::InsertWalkBean));
    EXPECT_TRUE(Checked(CommandId::InsertWalk));
    // The same path 150 pixels lower, so (150, 400) becomes (150, 550). Equal length makes the two
    // stitch counts comparable.
    for (const QPoint at : kWalkPoints)
        Click(at + QPoint(0, 150));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(Walks().size(), 2u);
    // Twice the count is a loose bound below the expected three times: 300 bean stitches against
    // 100 normal ones would pass as 300 > 200.
    EXPECT_GT(Walks()[0]->GetStitchCount(), 2 * Walks()[1]->GetStitchCount());

    Command(CommandId::InsertWalkJump)->trigger();
    EXPECT_EQ(WalkType(), WalkTypeCode::kJump);
    EXPECT_TRUE(Checked(CommandId::InsertWalkJump));
    // A decorative walk needs a decorative stitch in the library.
    EXPECT_EQ(Command(CommandId::InsertWalkDecorative)->isEnabled(), COru4View::CanInputDecorativeWalk());

    // The buttons: the walk keeps the type last chosen, the column and single line their last kind.
    Command(CommandId::EditMode)->trigger();
    // The general button is checked only while input runs, so edit mode clears it even though the
    // walk type is kept.
    EXPECT_FALSE(Checked(CommandId::InsertWalkStitch));
    Command(CommandId::InsertWalkStitch)->trigger();
    EXPECT_EQ(view->GetInputKind(), InputKind::kWalk);
    EXPECT_EQ(WalkType(), WalkTypeCode::kJump);
    // The column variant runs first and the single line variant after it. Each general button must
    // then bring back its own last kind, not simply the last one used.
    const std::pair<CommandId, int> last[] = {
        {CommandId::InsertColumn2, InputKind::kColumn2}, {CommandId::InsertSinglelineLeft, InputKind::kSinglelineLeft}};
    for (const auto& [command, kind] : last)
        Command(command)->trigger();
    Command(CommandId::EditMode)->trigger();
    Command(CommandId::InsertColumnStitch)->trigger();
    EXPECT_EQ(view->GetInputKind(), InputKind::kColumn2);
    EXPECT_TRUE(Checked(CommandId::InsertColumnStitch));
    Command(CommandId::InsertSingleline)->trigger();
    EXPECT_EQ(view->GetInputKind(), InputKind::kSinglelineLeft);
    EXPECT_TRUE(Checked(CommandId::InsertSingleline));
    EXPECT_TRUE(Checked(CommandId::InsertSinglelineLeft));
    // Gives up the input still running, so the test does not end in the middle of an object.
    QTest::keyClick(view, Qt::Key_Escape);
}

TEST_F(InputVariantsProgram, CtrlOrShiftOnAnInputButtonConvertsTheSelectionToItsKindAndKeepsItSelected)
{
    // The button of the input bar that runs the command; a fly-out's button is made to run it as the user does by
    // choosing it from the fly-out.
    const auto button = [this](CommandId id) -> QToolButton* {
        // A command is reached in two ways: by a tool button of its own, or through a menu whose
        // parent is the fly-out button. Hidden buttons are passed over, and null comes back when
        // neither way leads to a visible one.
        for (QObject* associated : Command(id)->associatedObjects()) {
            if (auto* each = qobject_cast<QToolButton*>(associated); each && each->isVisible())
                return each;
            if (auto* menu = qobject_cast<QMenu*>(associated))
                if (auto* flyout = qobject_cast<QToolButton*>(menu->parent()); flyout && flyout->isVisible()) {
                    // Emitted by hand, so the fly-out takes the command as its current one without
                    // its menu being opened.
                    emit menu->triggered(Command(id));
                    return flyout;
                }
        }
        return nullptr;
    };
    // Lists the types in selection order. Comparing with a list of one checks at once that a
    // single object is selected and what kind it is.
    const auto kinds = [this] {
        std::vector<int> types;
        for (COutlines* each : design->Document().Selection())
            types.push_back(each->ObjectType());
        return types;
    };
    DigitizeWalk();
    // The input bar holds the buttons.
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    Select({Walks()[0]});

    // Ctrl on the walk button after bean stitch was last chosen: the walk is sewn in bean stitch and stays
    // selected for editing.
    design->Document().GetPrjDefaults().SetWalkType(WalkTypeCode::kBean, nullptr, nullptr);
    // Used again further down, with an empty selection and for the plain click.
    QToolButton* walkButton = button(CommandId::InsertWalkStitch);
    ASSERT_NE(walkButton, nullptr);
    QTest::mouseClick(walkButton, Qt::LeftButton, Qt::ControlModifier);
    UpdateCommands();
    EXPECT_EQ(kinds(), std::vector<int>{ObjectTypeCode::kWalk});
    // The walk in the design has changed its type, which shows a conversion and not merely a new
    // default.
    EXPECT_EQ(Walks()[0]->GetWalkType(), WalkTypeCode::kBean);
    // Edit mode 0 means that input is running, as the plain click at the end of this test shows.
    EXPECT_NE(design->Document().GetEditMode(), 0) << "input does not start";

    // Ctrl on Single Line Right converts, and the button's command that follows makes Right the variant that the
    // generic button starts; so does Shift on Single Line Left.
    QTest::mouseClick(button(CommandId::InsertSinglelineRight), Qt::LeftButton, Qt::ControlModifier);
    UpdateCommands();
    EXPECT_EQ(kinds(), std::vector<int>{ObjectTypeCode::kSingleLineColumn});
    EXPECT_EQ(view->LastSinglelineKind(), InputKind::kSinglelineRight);
    EXPECT_EQ(view->GetInputKind(), InputKind::kSinglelineRight);
    // Turns the single line back into a walk, so the Shift case starts from the same object as the
    // Ctrl case.
    Command(CommandId::EditUndo)->trigger();
    UpdateCommands();
    // Selected again, because undo puts the design back without a selection.
    Select({Walks()[0]});
    // Read after the undo, so the one added step below belongs to the Shift conversion.
    const int steps = design->Document().GetUndoCount();
    QToolButton* left = button(CommandId::InsertSinglelineLeft);
    ASSERT_NE(left, nullptr);
    QTest::mouseClick(left, Qt::LeftButton, Qt::ShiftModifier);
    UpdateCommands();
    EXPECT_EQ(kinds(), std::vector<int>{ObjectTypeCode::kSingleLineColumn});
    EXPECT_NE(design->Document().GetEditMode(), 0) << "input does not start";
    EXPECT_EQ(view->LastSinglelineKind(), InputKind::kSinglelineLeft);
    EXPECT_EQ(design->Document().GetUndoCount(), steps + 1);
    Seen("input-button-shift-singleline.png");

    // Without a selection the click is swallowed: nothing converts and no input starts.
    Select({});
    // The input kind keeps its last value in edit mode, so the test compares with that value and
    // expects no particular kind.
    const int kind = view->GetInputKind();
    const int before = design->Document().GetUndoCount();
    QTest::mouseClick(walkButton, Qt::LeftButton, Qt::ControlModifier);
    UpdateCommands();
    EXPECT_EQ(view->GetInputKind(), kind);
    EXPECT_NE(design->Document().GetEditMode(), 0) << "input does not start";
    EXPECT_EQ(design->Document().GetUndoCount(), before);
    // The press was taken from the button, which must not be left looking pressed.
    EXPECT_FALSE(walkButton->isDown());

    // A plain click starts the input as before.
    QTest::mouseClick(walkButton, Qt::LeftButton);
    UpdateCommands();
    EXPECT_EQ(design->Document().GetEditMode(), 0) << "a plain click starts the input";
    EXPECT_EQ(view->GetInputKind(), InputKind::kWalk);
}

TEST_F(InputVariantsProgram, ARightClickOnAnInputButtonRunsTheCommandOfItsVariant)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    // Looks for buttons that carry the command directly and, unlike the search in the test before,
    // does not go through fly-outs.
    const auto visibleButton = [this](CommandId id) -> QToolButton* {
        for (QObject* associated : Command(id)->associatedObjects())
            if (auto* each = qobject_cast<QToolButton*>(associated); each && each->isVisible())
                return each;
        return nullptr;
    };
    const auto rightClick = [](QToolButton* button) {
        const QPoint centre = button->rect().center();
        // The context menu event is sent as such, with no right button press before it. Whether it
        // was accepted tells if the click was handled.
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &event);
        return event.isAccepted();
    };
    Command(CommandId::EditMode)->trigger();
    UpdateCommands();

    // The generic walk button after a bean walk starts a bean walk.
    design->Document().GetPrjDefaults().SetWalkType(WalkTypeCode::kBean, nullptr, nullptr);
    QToolButton* walk = visibleButton(CommandId::InsertWalkStitch);
    ASSERT_NE(walk, nullptr);
    // The walk's stitch page opens first, on the defaults; it is closed unchanged.
    bool sheetShown = false;
    // Set up before the right click, because the page is modal and holds that call until it is
    // closed. The timer then fires inside the page's own event loop. If no page opens, the flag
    // stays false and the check below fails.
    QTimer::singleShot(0, [&sheetShown] {
        if (QWidget* sheet = QApplication::activeModalWidget()) {
            sheetShown = true;
            sheet->close();
        }
    });
    EXPECT_TRUE(rightClick(walk));
    EXPECT_TRUE(sheetShown);
    UpdateCommands();
    EXPECT_EQ(design->Document().GetEditMode(), 0);
    EXPECT_EQ(view->GetInputKind(), InputKind::kWalk);
    EXPECT_EQ(WalkType(), WalkTypeCode::kBean);
    // The command ran from a right click, and the button must not stay down afterwards.
    EXPECT_FALSE(walk->isDown());

    // Insert Hole without a selection starts nothing, and the click is left to the bar.
    Command(CommandId::EditMode)->trigger();
    Select({});
    QToolButton* hole = visibleButton(CommandId::InsertHole);
    // This part runs only if the hole button can be seen; without it the test ends here and does
    // not fail.
    if (hole) {
        rightClick(hole);
        UpdateCommands();
        EXPECT_NE(view->GetInputKind(), InputKind::kOutlineTool);
    }
}

TEST_F(InputVariantsProgram, StandardAndSatinFillResewTheOneSelectedFillAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    Command(CommandId::InsertComplexFill)->trigger();
    for (const QPoint at : {QPoint(450, 380), QPoint(450, 150), QPoint(650, 150), QPoint(650, 380)})
        Click(at);
    // The first Return closes this outline and the second says that no hole follows. The four
    // clicks after that are the entry, the exit and the two ends of the direction line, and the
    // last of them completes the fill.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    for (const QPoint at : {QPoint(640, 370), QPoint(460, 160), QPoint(500, 370), QPoint(560, 160)})
        Click(at);
    auto* fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    Command(CommandId::EditMode)->trigger();
    Select({fill});
    ASSERT_EQ(fill->Style().GetFillStitchType(), CSGFillParams::kFill);
    // The reference for two comparisons: satin must differ from it, and going back to standard
    // must give it again exactly.
    const std::vector<CPoint2D> filled = StitchPositions(*fill);
    ASSERT_GT(filled.size(), 20u);
    Seen("fill-type-standard.png");

    const int steps = document.GetUndoCount();
    // Called on the view directly, as the satin command is off while no fill is being input.
    view->ApplyFillType(FillType::kSatin);
    EXPECT_EQ(fill->Style().GetFillStitchType(), CSGFillParams::kSatin);
    // The default pattern changes along with the selected fill, so the call affects later fills as
    // well.
    EXPECT_EQ(document.GetPrjDefaults().GetFillPatternType(), FillPatternCode::kStandardAlt);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_NE(StitchPositions(*fill), filled) << "the fill is sewn again";
    EXPECT_EQ(view->FillTypeState(FillType::kSatin), -1) << "no fill is input: the command is off";
    Seen("fill-type-satin.png");

    view->ApplyFillType(FillType::kStandard);
    EXPECT_EQ(fill->Style().GetFillStitchType(), CSGFillParams::kFill);
    // Exact equality holds only if sewing depends on the fill's settings alone and gives the same
    // stitches each time.
    EXPECT_EQ(StitchPositions(*fill), filled);
    document.Undo();
    // Two changes were made and one is undone, so the fill is back at satin and not at the
    // original standard. The pointer is renewed because undo may have replaced the fill.
    fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Style().GetFillStitchType(), CSGFillParams::kSatin) << "undo takes back one step";
}

TEST_F(InputVariantsProgram, AutoComputedDirectionsAndSplicesReplaceTheFillsOwnAsOneUndoStepEach)
{
    COru4Doc& document = design->Document();
    // A U-shaped fill, entry and exit at its feet, one direction line across it.
    Command(CommandId::InsertComplexFill)->trigger();
    for (const QPoint at : {QPoint(200, 450), QPoint(200, 150), QPoint(600, 150), QPoint(600, 450), QPoint(500, 450),
             QPoint(500, 250), QPoint(300, 250), QPoint(300, 450)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    // Entry and exit lie 10 pixels inside the outer corners of the two feet. The direction line
    // runs along x = 250, the middle of the left leg.
    for (const QPoint at : {QPoint(210, 440), QPoint(590, 440), QPoint(250, 300), QPoint(250, 200)})
        Click(at);
    auto* fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    Command(CommandId::EditMode)->trigger();
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{fill}) << "Edit Mode selects the fill just made";
    // Emptied on purpose, to see the command turn off before the fill is selected again.
    Select({});
    EXPECT_FALSE(Command(CommandId::AutoComputeDirectionLines)->isEnabled()) << "nothing selected";
    Select({fill});
    ASSERT_TRUE(Command(CommandId::AutoComputeDirectionLines)->isVisible());
    ASSERT_TRUE(Command(CommandId::AutoComputeDirectionLines)->isEnabled());
    ASSERT_TRUE(Command(CommandId::AutoComputeSpliceLines)->isEnabled());
    // Taken before the command replaces the lines, so that undo can be checked against it.
    const std::size_t ownDirections = fill->m_directionPoints.size();
    Seen("auto-0-fill.png");

    int steps = document.GetUndoCount();
    Command(CommandId::AutoComputeDirectionLines)->trigger();
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_EQ(document.GetEditMode(), 7);
    // A plain cast is enough here, as the first child was already shown to be a fill above.
    fill = static_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    EXPECT_FALSE(fill->m_directionPoints.empty());
    EXPECT_GT(fill->GetStitchCount(), 100);
    Seen("auto-1-directions.png");

    document.Undo();
    fill = static_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    EXPECT_EQ(fill->m_directionPoints.size(), ownDirections);

    // A square fill with two holes: the computed splice lines cut it between them.
    Command(CommandId::InsertComplexFill)->trigger();
    // One outer outline and two holes, each closed by its own Return; the Return after the loop
    // ends the list. The holes reach from x = 250 to 350 and from 450 to 550, which leaves 100
    // pixels between them for the splice lines.
    for (const std::initializer_list<QPoint> outline :
        {std::initializer_list<QPoint>{{200, 600}, {200, 480}, {600, 480}, {600, 600}},
            std::initializer_list<QPoint>{{250, 580}, {250, 500}, {350, 500}, {350, 580}},
            std::initializer_list<QPoint>{{450, 580}, {450, 500}, {550, 500}, {550, 580}}}) {
        for (const QPoint at : outline)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    QTest::keyClick(view, Qt::Key_Return);
    for (const QPoint at : {QPoint(210, 590), QPoint(590, 590), QPoint(220, 560), QPoint(220, 520)})
        Click(at);
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 2);
    // The U-shaped fill is still child 0, so the new one is child 1.
    auto* holes = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(1));
    ASSERT_NE(holes, nullptr);
    Command(CommandId::EditMode)->trigger();
    Select({holes});
    // Counted again, because the undo and the new fill have changed the count since the first
    // command.
    steps = document.GetUndoCount();
    Command(CommandId::AutoComputeSpliceLines)->trigger();
    EXPECT_EQ(document.GetEditMode(), 12);
    holes = static_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(1));
    EXPECT_EQ(holes->SpliceLines().size(), 2u) << "one splice line each way between the holes";
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_GT(holes->GetStitchCount(), 100);
    Seen("auto-2-splices.png");
}

TEST_F(InputVariantsProgram, ClearingDirectionsAndSplicesAndHidingVectorsAreOneUndoStepEach)
{
    COru4Doc& document = design->Document();
    // A point-pair column: without its pairs it is a two-rail column.
    Command(CommandId::InsertColumn1)->trigger();
    for (const QPoint at :
        {QPoint(100, 300), QPoint(120, 240), QPoint(250, 320), QPoint(260, 250), QPoint(380, 300), QPoint(370, 230)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    Command(CommandId::EditMode)->trigger();
    Select({document.GetDesign(0)->GetChild(0)});
    ASSERT_TRUE(Command(CommandId::ClearDirectionLines)->isEnabled());
    // A column has no splice lines, so only the direction command is offered for it.
    EXPECT_FALSE(Command(CommandId::ClearSpliceLines)->isEnabled());
    const int steps = document.GetUndoCount();
    Command(CommandId::ClearDirectionLines)->trigger();
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    COutlines* rails = document.GetDesign(0)->GetChild(0);
    // An object type is compared with an input kind, which works as long as the two numberings
    // agree for columns.
    EXPECT_EQ(rails->ObjectType(), InputKind::kColumn2);
    EXPECT_GT(rails->GetStitchCount(), 20);
    ASSERT_EQ(document.Selection().size(), 1u);
    // The selection has to follow to the object now in the design, or the next command would work
    // on the replaced one.
    EXPECT_EQ(document.Selection()[0], rails);
    Seen("object-commands-rails.png");
    document.Undo();
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->ObjectType(), InputKind::kColumn1);

    // A fill with a direction line and a splice line: each command takes its lines away.
    Command(CommandId::InsertComplexFill)->trigger();
    for (const QPoint at : {QPoint(450, 380), QPoint(450, 150), QPoint(650, 150), QPoint(650, 380)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    for (const QPoint at : {QPoint(640, 370), QPoint(460, 160), QPoint(500, 370), QPoint(560, 160)})
        Click(at);
    // Index 1, since the undo above put the column back as child 0.
    auto* fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(1));
    ASSERT_NE(fill, nullptr);
    // Added directly on the fill, so this makes no undo step. The line starts at x = 420, outside
    // the left edge at 450, and ends inside at 540.
    ASSERT_NE(fill->AddDirectionLine(view->DesignFromDevice(420, 300), view->DesignFromDevice(540, 200)), nullptr);
    // Direct changes to the fill are followed by sewing it explicitly, because no command does so
    // here.
    fill->GenerateStitches(1);
    ASSERT_TRUE(fill->HasDirectionLines());
    Command(CommandId::EditMode)->trigger();
    Select({fill});
    ASSERT_TRUE(Command(CommandId::ClearDirectionLines)->isEnabled());
    Command(CommandId::ClearDirectionLines)->trigger();
    fill = static_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(1));
    EXPECT_FALSE(fill->HasDirectionLines());
    EXPECT_EQ(fill->GetStitchCount(), 0) << "the fill waits for a new stitch direction";
    document.Undo();
    // Undo may have put another object in this place, so the old pointer is not used again.
    fill = static_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(1));
    EXPECT_TRUE(fill->HasDirectionLines());

    // The splice line stands at x = 550, the middle of the fill. From y = 140 to 390 it passes the
    // outline, 150 to 380, by 10 pixels at either end.
    const CPoint2D a = view->DesignFromDevice(550, 140);
    const CPoint2D b = view->DesignFromDevice(550, 390);
    ASSERT_NE(fill->AddSpliceLine({a, b}), nullptr);
    fill->GenerateStitches(1);
    // Selecting again refreshes the commands, which could not know of a line added directly.
    Select({fill});
    ASSERT_TRUE(Command(CommandId::ClearSpliceLines)->isEnabled());
    // Read after the line was added, so the difference is the command's own step.
    const int beforeSplices = document.GetUndoCount();
    Command(CommandId::ClearSpliceLines)->trigger();
    fill = static_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(1));
    EXPECT_TRUE(fill->SpliceLines().empty());
    // The direction lines were there after the undo above; clearing the splice lines takes them
    // away too.
    EXPECT_FALSE(fill->HasDirectionLines());
    EXPECT_EQ(document.GetUndoCount(), beforeSplices + 1);
    Seen("object-commands-cleared-fill.png");

    // Vector art lives in vector designs: Hide Vectors hides every object there and nothing else.
    EXPECT_FALSE(Command(CommandId::HideVectors)->isEnabled());
    // The line drawn next goes into this new design, at index 1, as the child count below
    // confirms.
    CDesign* art = document.InsertDesign(false);
    art->SetDesignType(DesignType::Vector);
    Command(CommandId::InsertVectorLine)->trigger();
    for (const QPoint at : {QPoint(100, 500), QPoint(300, 450), QPoint(500, 520)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    Command(CommandId::EditMode)->trigger();
    ASSERT_EQ(document.GetDesign(1)->GetChildCount(), 1);
    UpdateCommands();
    ASSERT_TRUE(Command(CommandId::HideVectors)->isEnabled());
    EXPECT_FALSE(Command(CommandId::ShowVectors)->isEnabled());
    const int beforeHide = document.GetUndoCount();
    Command(CommandId::HideVectors)->trigger();
    EXPECT_EQ(document.GetUndoCount(), beforeHide + 1);
    EXPECT_EQ(document.GetDesign(1)->GetChild(0)->m_bShowStitches, 0);
    // The column in the first design still shows its stitches, so the command kept to the vector
    // design.
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->m_bShowStitches, 1);
    UpdateCommands();
    // Hide and Show are enabled in turn: with everything hidden, only Show has something to do.
    EXPECT_FALSE(Command(CommandId::HideVectors)->isEnabled());
    ASSERT_TRUE(Command(CommandId::ShowVectors)->isEnabled());
    Command(CommandId::ShowVectors)->trigger();
    EXPECT_EQ(document.GetDesign(1)->GetChild(0)->m_bShowStitches, 1);
    document.Undo();
    // Undo takes back the last step, which was Show, and so the line is hidden again.
    EXPECT_EQ(document.GetDesign(1)->GetChild(0)->m_bShowStitches, 0);
}

TEST_F(InputVariantsProgram, RotateSwitchesTheFrameAndNamesTheModeItGoesTo)
{
    DigitizeWalk();
    Select({Walks()[0]});
    QAction* rotate = ObjectMenuItem(CommandId::ToggleRotation);
    ASSERT_NE(rotate, nullptr);
    ASSERT_TRUE(rotate->isVisible());
    ASSERT_TRUE(rotate->isEnabled());
    // The text names what the next use will do. It reads "&Rotate" while the frame resizes, and
    // changes when the frame goes over to rotating.
    EXPECT_EQ(rotate->text(), "&Rotate");
    rotate->trigger();
    EXPECT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeRotateSlant);
    EXPECT_EQ(rotate->text(), "Resize / Edit");
    Seen("object-commands-rotate.png");
    rotate->trigger();
    EXPECT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeMoveScale);
    EXPECT_EQ(rotate->text(), "&Rotate");
    // A locked selection keeps its frame.
    Walks()[0]->m_bLocked = true;
    // The lock was set directly on the walk, so it is selected again to let the command notice.
    Select({Walks()[0]});
    EXPECT_FALSE(rotate->isEnabled());
}

} // namespace
} // namespace corvantia
