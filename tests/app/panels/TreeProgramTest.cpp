/*
 * Runs the whole program inside a test and drives its object tree and stitch list with synthetic
 * clicks, drags and keys, then compares the document, the view and both panels. The fixture starts
 * the application and finds its active document and tree frame, while the helpers make walks in
 * known colours and work out where to click. Effects are checked both ways: input on a row has to
 * reach the document, and a selection written straight into the document shows in the panels after
 * a call that carries an update hint. Undo counts taken before and after an action show how many
 * steps it recorded.
 */
#include "app/AppTesting.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/stitches/Oru4Stitches.h"
#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"
#include "app/panels/tree/Oru4TreeFrame.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/Oru4View.h"
#include "artwork/picture/Image.h"
#include "document/DocumentObserver.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia::testing {
namespace {

/// A walk of three points across, at a height, in a colour.
std::unique_ptr<CWalk> MakeWalk(double y, std::int32_t colour)
{
    // The middle point lies 150 above the two ends, so y = 100 gives (-300, 100), (0, 250) and
    // (300, 100). The colour number keeps red in its low byte: 0x0000FF is red and 0xFF0000 blue,
    // the reverse of a QRgb. Colour and stitch length are set before the wireframe and the
    // stitches are made.
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D p : {CPoint2D(-300, y), CPoint2D(0, y + 150), CPoint2D(300, y)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    CColorInfo info;
    info.m_nColor = colour;
    walk->SetColorInfo(&info, 0);
    walk->SetStitchLength(30.0);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

/// How far round a point its marker reaches, and the pixels that filling a marker changes at the least.
constexpr int kMarkerReach = 6;
constexpr int kFilledMarkerPixels = 10;

/// The pixels of a picture in one colour.
int CountPixels(const QImage& picture, QRgb colour)
{
    // The mask drops the top byte on both sides, so the alpha that qRgb sets to 0xFF does not keep
    // equal colours from matching.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu) ? 1 : 0;
    return count;
}

// Gives a spot in viewport coordinates 12 pixels into the label, past the state boxes and the
// row's image, at half the row's height. The row has to be laid out: one inside a folded parent
// has no useful rectangle, so callers expand the tree, and scroll where needed, before they click.
QPoint LabelPoint(COru4Tree& tree, const Oru4TreeViewData& record)
{
    const QRect rect = tree.visualRect(tree.Model().IndexOf(&record));
    return QPoint(rect.left() + COru4Tree::kStateWidth + tree.Images().ImageSize().width() + 12, rect.center().y());
}

// The pointers are borrowed from the design, which goes on owning its children. They serve to
// compare order and number, not to keep the objects alive.
std::vector<const COutlines*> ChildrenOf(const CDesign& design)
{
    std::vector<const COutlines*> children;
    for (const auto& child : design.Children())
        children.push_back(child.get());
    return children;
}

// Fixture that holds one running program for each test. The pointers active and frame are borrowed
// from the program and may stay null when nothing is found, which is why tests assert on them
// before use.
class TreeProgram : public ::testing::Test {
protected:
    TreeProgram()
    {
        // The Qt application has to exist before InitInstance builds windows, and the main window
        // has to be shown before rows have places to click. The dock that holds the tree frame is
        // found by ancestry and shown explicitly, as a row in a closed dock could not be clicked.
        // The closing wait lets the event loop finish the layout.
        TestApplication();
        EXPECT_TRUE(app.InitInstance({"Corvantia"}));
        SetCurrentPrompts(&prompts);
        app.MainFrame()->resize(1300, 860);
        app.MainFrame()->show();
        active = static_cast<CDesignDocument*>(app.Documents().ActiveDocument());
        frame = app.MainFrame()->findChild<COru4TreeFrame*>();
        for (QDockWidget* bar : app.MainFrame()->findChildren<QDockWidget*>())
            if (bar->isAncestorOf(frame))
                bar->show();
        QTest::qWait(50);
    }
    ~TreeProgram() override
    {
        // The changes made by the test are marked as saved first, so that closing the window finds
        // nothing left to save. The prompts stay installed until the program has shut down and are
        // taken out before the member they point to is destroyed.
        if (active)
            active->Document().SetModifiedFlag(false);
        app.MainFrame()->close();
        app.ExitInstance(0);
        SetCurrentPrompts(nullptr);
    }

    /// A design of a red walk, two blue walks and a green one, and a second design of one walk.
    void BuildDesigns()
    {
        // The children are 0 red, 1 and 2 blue, 3 green. The two blue neighbours share one colour
        // block, so four walks make three blocks. Tests reach this design as GetDesignCount() - 2,
        // which holds whatever designs were there before, since the one-walk design is inserted
        // after it.
        COru4Doc& document = active->Document();
        auto first = std::make_unique<CDesign>(0);
        first->AddChild(MakeWalk(0, 0x0000FF));
        first->AddChild(MakeWalk(100, 0xFF0000));
        first->AddChild(MakeWalk(200, 0xFF0000));
        first->AddChild(MakeWalk(300, 0x00FF00));
        document.InsertDesign(false, std::move(first));
        auto second = std::make_unique<CDesign>(0);
        second->AddChild(MakeWalk(-200, 0x00FF00));
        document.InsertDesign(false, std::move(second));
        document.UpdateViews(nullptr, HintAll);
        QTest::qWait(20);
    }

    void Shoot(const char* path)
    {
        // The wait handles pending layout and paint events, and the view is drawn again before the
        // window is grabbed. Tests also lean on this side effect: pixels read from the view after
        // a call here come from a fresh drawing.
        QTest::qWait(50);
        if (COru4View* view = active->View())
            view->DrawAll();
        app.MainFrame()->grab().save(path);
    }

    // The order of declaration matters: home and prompts are constructed before app and destroyed
    // after it, so the program object does not outlive either of them.
    TestHome home;
    RecordingPrompts prompts;
    COru4App app;
    CDesignDocument* active = nullptr;
    COru4TreeFrame* frame = nullptr;
};

TEST_F(TreeProgram, TheTreeListsSelectsReordersAndRenamesInTheRunningProgram)
{
    ASSERT_NE(active, nullptr);
    ASSERT_NE(frame, nullptr);
    COru4Tree& tree = *frame->Tree();
    ASSERT_TRUE(tree.isVisible());
    ASSERT_EQ(tree.Document(), &active->Document());
    BuildDesigns();
    COru4Doc& document = active->Document();
    // This reference serves until the drop. After the drop and again after the undo the design is
    // fetched anew from the document, so those checks do not rest on objects from before the step.
    CDesign& design = *document.GetDesign(document.GetDesignCount() - 2);
    tree.OwnAction(COru4Tree::kExpandAllColors)->trigger();

    // Designs, colour blocks by colour and objects in sewing order.
    Oru4TreeViewData* item = tree.ItemOf(&design);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->children.size(), 3u);
    for (const auto& block : item->children)
        EXPECT_EQ(block->kind, TreeItemKind::ColorBlock);
    EXPECT_EQ(item->children[1]->children.size(), 2u);
    Oru4TreeViewData* second = tree.ItemOf(design.GetChild(1));
    ASSERT_NE(second, nullptr);
    // A result of 0 from rfind with start 0 means that the text begins with the prefix. The labels
    // count from 1, so the child at index 1 reads "2. ".
    EXPECT_EQ(tree.Model().ItemText(*second).rfind("2. ", 0), 0u);
    Shoot("/tmp/tree-listed.png");

    // A click in the tree selects in the document and the view.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, *second));
    ASSERT_EQ(document.Selection().size(), 1u);
    EXPECT_EQ(document.Selection().front(), design.GetChild(1));
    EXPECT_TRUE(second->selected);

    // A selection made elsewhere shows in the tree.
    document.Selection() = {design.GetChild(3)};
    // Writing to the selection vector does not by itself reach the tree; this update makes the
    // rows take over the new selection.
    document.UpdateViews(nullptr, HintDesignChanged);
    EXPECT_FALSE(tree.ItemOf(design.GetChild(1))->selected);
    EXPECT_TRUE(tree.ItemOf(design.GetChild(3))->selected);
    Shoot("/tmp/tree-selected.png");

    // Dragging the last walk onto the first puts it after the first, as one undo step.
    const std::vector<const COutlines*> before = ChildrenOf(design);
    // The step count is taken before the mouse goes down, so whatever the press, the moves and the
    // drop record between them has to add up to one step.
    const int steps = document.GetUndoCount();
    Oru4TreeViewData* last = tree.ItemOf(design.GetChild(3));
    Oru4TreeViewData* first = tree.ItemOf(design.GetChild(0));
    const QPoint from = LabelPoint(tree, *last);
    const QPoint to = LabelPoint(tree, *first);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(tree.viewport(), from + QPoint(0, -8));
    QTest::mouseMove(tree.viewport(), to);
    // The dragged row's picture follows the cursor, keeping the place it was taken at.
    ASSERT_NE(tree.DragImage(), nullptr);
    EXPECT_TRUE(tree.DragImage()->isVisible());
    // The picture moves by as much as the cursor did. If the cursor went from y = 110 to y = 50,
    // the picture has to lie 60 pixels above the row it was taken from, wherever in the row the
    // press fell.
    EXPECT_EQ(tree.DragImage()->y() - tree.visualRect(tree.Model().IndexOf(last)).y(), to.y() - from.y());
    Shoot("/tmp/tree-dragging.png");
    // While the mouse is grabbed the window system hands the release to the grabbing widget, wherever it lies.
    QWidget* grabber = QWidget::mouseGrabber();
    ASSERT_NE(grabber, nullptr);
    // mapFrom turns the viewport position into the grabber's own coordinates. It works only when
    // the grabber is the viewport itself or a widget inside it.
    QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFrom(tree.viewport(), to));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the drop gives the mouse back to the program";
    EXPECT_EQ(tree.DragImage(), nullptr);
    std::vector<const COutlines*> after = ChildrenOf(*document.GetDesign(document.GetDesignCount() - 2));
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    Shoot("/tmp/tree-dropped.png");
    CDesign& moved = *document.GetDesign(document.GetDesignCount() - 2);
    // Red, blue, blue, green has become red, green, blue, blue: the dragged walk went from index 3
    // to index 1, and the red one kept index 0. Colours identify the walks here, so the check does
    // not depend on pointers.
    EXPECT_EQ(moved.GetChild(1)->GetColorInfoCopy().m_nColor, 0x00FF00);
    EXPECT_EQ(moved.GetChild(0)->GetColorInfoCopy().m_nColor, 0x0000FF);
    app.MainFrame()->Actions().Action(CommandId::EditUndo)->trigger();
    CDesign& restored = *document.GetDesign(document.GetDesignCount() - 2);
    EXPECT_EQ(restored.GetChild(3)->GetColorInfoCopy().m_nColor, 0x00FF00);
    // With the order restored the green walk is back in the third colour block, which has row 2.
    // Had the tree kept the dropped order, its block would be at row 1.
    EXPECT_EQ(tree.ItemOf(restored.GetChild(3))->parent->row, 2);

    // A label edit renames the design as one undo step; the same name records nothing.
    Oru4TreeViewData* designItem = tree.ItemOf(&restored);
    const QModelIndex designIndex = tree.Model().IndexOf(designItem);
    const int renameSteps = document.GetUndoCount();
    // Writes back the name the design already has. The count taken just before is also the base
    // for the real rename below, so a step recorded here would upset both checks.
    tree.Model().setData(designIndex, QString::fromStdString(restored.GetName()), Qt::EditRole);
    EXPECT_EQ(document.GetUndoCount(), renameSteps);
    tree.edit(designIndex);
    auto* editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Logo");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20); // the edit is committed from the event loop
    EXPECT_EQ(document.GetDesign(document.GetDesignCount() - 2)->GetName(), "Logo");
    EXPECT_EQ(document.GetUndoCount(), renameSteps + 1);
    Shoot("/tmp/tree-renamed.png");

    // The object's context menu offers the program's commands; the point list shows the walk's points.
    tree.SetCaret(tree.ItemOf(document.GetDesign(document.GetDesignCount() - 2)->GetChild(1)));
    // The caller owns the menu, hence the delete further down. popup returns at once, unlike exec,
    // so the test can wait for the menu to be painted, grab it and close it.
    QMenu* menu = tree.BuildContextMenu();
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            entries << action->text();
    EXPECT_TRUE(entries.contains(app.MainFrame()->Actions().Action(CommandId::EditDelete)->text()));
    menu->popup(tree.viewport()->mapToGlobal(QPoint(60, 60)));
    QTest::qWait(50);
    menu->grab().save("/tmp/tree-menu.png");
    menu->close();
    delete menu;
    // The action flips the point list, so the present state is asked first; triggering it blindly
    // could switch the list off. Once this has run the list is on in either case, and the last
    // trigger of the test turns it off again.
    if (!tree.ShowsPointList())
        tree.OwnAction(COru4Tree::kTogglePointList)->trigger();
    tree.OwnAction(COru4Tree::kExpandAllColors)->trigger();
    Oru4TreeViewData* walkItem = tree.ItemOf(document.GetDesign(document.GetDesignCount() - 2)->GetChild(1));
    tree.expand(tree.Model().IndexOf(walkItem));
    EXPECT_FALSE(walkItem->children.empty());
    Shoot("/tmp/tree-points.png");
    tree.OwnAction(COru4Tree::kTogglePointList)->trigger();
}

TEST_F(TreeProgram, AnAutomaticTrimTakesItsRowBetweenObjectsALongJumpApart)
{
    COru4Doc& document = active->Document();
    // The first walk ends at (300, 0) and the second starts at (-300, 1000), a jump of about 1166
    // units. Both have the same colour, so no colour change comes between them.
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(MakeWalk(0, 0xFF0000));
    made->AddChild(MakeWalk(1000, 0xFF0000));
    CDesign* design = document.InsertDesign(false, std::move(made));
    COutlines* far = design->GetChild(1);
    document.UpdateViews(nullptr, HintAll);
    QTest::qWait(20);
    COru4Tree& tree = *frame->Tree();

    document.Selection() = {far};
    // The flag has to change between the begin and end calls, with the object already in the
    // selection. The trim is not added by the test: it has to appear as a result of ending the
    // action, between the walks, which moves the second walk from index 1 to index 2.
    document.BeginUndoAction(ActionMode::Objects);
    far->m_nLockFlags = LockFlag::AutoTrim;
    document.EndUndoAction(false, 0, HintObjectsChanged);
    QTest::qWait(20);
    ASSERT_EQ(design->GetChildCount(), 3);
    COutlines* trim = design->GetChild(1);
    EXPECT_NE(tree.ItemOf(trim), nullptr) << "the tree is built again with the trim's row";
    Shoot("/tmp/tree-automatic-trim.png");

    document.Selection() = {far};
    document.BeginUndoAction(ActionMode::Objects);
    far->m_nLockFlags = 0;
    document.EndUndoAction(false, 0, HintObjectsChanged);
    QTest::qWait(20);
    EXPECT_EQ(design->GetChildCount(), 2);
    // The trim has left the design by now, so the pointer serves only as an address to look up and
    // must not be dereferenced.
    EXPECT_EQ(tree.ItemOf(trim), nullptr);
}

TEST_F(TreeProgram, PictureRowsSelectPicturesWithCtrlAddingAndAnObjectClickLettingThemGo)
{
    BuildDesigns();
    COru4Doc& document = active->Document();
    // AddPicture takes over each picture and hands back a plain pointer. The document owns them,
    // and the test uses these pointers to find their rows.
    CImage* pictures[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto picture = std::make_unique<CImage>();
        picture->SetTitle(i == 0 ? "Backdrop" : "Logo sketch");
        pictures[i] = document.AddPicture(std::move(picture));
    }
    document.UpdateViews(nullptr, HintAll);
    QTest::qWait(20);
    COru4Tree& tree = *frame->Tree();
    tree.expandAll();
    QTest::qWait(20);
    // The row is looked up on each click, so a rebuilt tree does no harm. A failed ASSERT in here
    // leaves only the lambda, not the test, which then goes on to its next check.
    const auto click = [&](const void* item, Qt::KeyboardModifiers keys = {}) {
        Oru4TreeViewData* row = tree.ItemOf(item);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, keys, LabelPoint(tree, *row));
        QTest::qWait(20);
    };
    COutlines* walk = document.GetDesign(0)->GetChild(1);
    // The picture rows take the places of the design rows that were first: they keep none of their rows.
    for (CImage* picture : pictures)
        EXPECT_TRUE(tree.ItemOf(picture)->children.empty());
    EXPECT_EQ(tree.ItemOf(walk)->parent->kind, TreeItemKind::ColorBlock);

    click(walk);
    ASSERT_EQ(document.Selection(), std::vector<COutlines*>{walk});
    click(pictures[0]);
    EXPECT_TRUE(document.Selection().empty()) << "a picture takes the place of the objects";
    EXPECT_EQ(document.SelectedPictures(), std::vector<CImage*>{pictures[0]});
    EXPECT_EQ(document.GetDesignMode(), COru4Doc::DesignModePictures);
    EXPECT_TRUE(tree.ItemOf(pictures[0])->selected);
    EXPECT_FALSE(tree.ItemOf(walk)->selected);

    click(pictures[1], Qt::ControlModifier);
    // The extra parentheses are needed: without them the preprocessor would split the braced list
    // at its comma and see too many macro arguments. A list of one element has no comma and does
    // without.
    EXPECT_EQ(document.SelectedPictures(), (std::vector<CImage*>{pictures[0], pictures[1]}));
    EXPECT_TRUE(tree.ItemOf(pictures[0])->selected && tree.ItemOf(pictures[1])->selected);
    Shoot("/tmp/tree-selected-pictures.png");
    click(pictures[0], Qt::ControlModifier);
    EXPECT_EQ(document.SelectedPictures(), std::vector<CImage*>{pictures[1]});
    EXPECT_FALSE(tree.ItemOf(pictures[0])->selected);

    // With pictures selected, Toggle Stitches is open but has no stitches to show or hide.
    COru4View* view = active->View();
    ASSERT_NE(view, nullptr);
    QAction* toggle = app.MainFrame()->Actions().Action(CommandId::ToggleStitches);
    EXPECT_TRUE(toggle->isEnabled());
    // The command still records its one step with only pictures selected, yet the loops below must
    // find the stitches of each object still showing.
    const int steps = document.GetUndoCount();
    view->ToggleStitches();
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            EXPECT_EQ(child->m_bShowStitches, 1);

    click(walk);
    EXPECT_TRUE(document.SelectedPictures().empty()) << "clicking an object lets the pictures go";
    EXPECT_FALSE(tree.ItemOf(pictures[1])->selected);
    EXPECT_EQ(document.GetDesignMode(), COru4Doc::DesignModeSelection);
    EXPECT_TRUE(toggle->isEnabled()) << "the command follows a selection made in the tree";
    // No UpdateViews call follows, so clearing the selection has to be enough for the command to
    // read as disabled.
    document.ClearSelection(true);
    EXPECT_FALSE(toggle->isEnabled()) << "the whole project is not toggled";
}

TEST_F(TreeProgram, TheStitchListShowsTheSelectionAndStepsThroughStitches)
{
    ASSERT_NE(frame, nullptr);
    BuildDesigns();
    COru4Doc& document = active->Document();
    frame->ToggleStitchColumn();
    COru4Stitches& list = *frame->Stitches();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.Document(), &document);
    CDesign& design = *document.GetDesign(document.GetDesignCount() - 2);

    // The first walk starts without a colour change row: row 0 is the walk, row 1 its first stitch.
    EXPECT_EQ(list.Model().Rows().CellText(1, 0).rfind("1. (", 0), 0u);
    document.Selection() = {design.GetChild(1)};
    document.UpdateViews(nullptr, HintDesignChanged);
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    // RowToStitch returns true for the row of a stitch and false for the row of an object. As the
    // checks show, place.object is filled in the second case too, which is how an object's own row
    // is recognised.
    StitchRows::Place place;
    EXPECT_FALSE(list.RowToStitch(rows.front().row(), place));
    EXPECT_EQ(place.object, design.GetChild(1));

    // Down steps onto the walk's first stitch, which the document then selects; Alt steps ten rows.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(document.SelectedStitches().size(), 1u);
    EXPECT_EQ(document.SelectedStitches().front(), design.GetChild(1)->GetStitchAndPart(0, nullptr));
    const int row = list.currentIndex().row();
    QTest::keyClick(&list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_GE(list.currentIndex().row(), row + 10);
    ASSERT_EQ(document.SelectedStitches().size(), 1u);
    // Ctrl steps a hundred rows, or to the last stitch when fewer follow.
    const int altRow = list.currentIndex().row();
    const int rowCount = list.Model().rowCount({});
    QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);
    const int ctrlRow = list.currentIndex().row();
    // In a list of 120 rows, a step down from row 36 has to reach min(136, 119) = 119, the last
    // row. The step back up then has to reach max(119 - 100, 0) = 19 or a row above it.
    EXPECT_GE(ctrlRow, std::min(altRow + 100, rowCount - 1));
    QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_LE(list.currentIndex().row(), std::max(ctrlRow - 100, 0));
    ASSERT_EQ(document.SelectedStitches().size(), 1u);
    Shoot("/tmp/stitch-list.png");

    // While the view draws up to the chosen stitch, choosing one repaints the view rather than telling everyone.
    struct HintLog : CDocumentObserver {
        void OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines*) override { hints.push_back(hint); }
        std::vector<int> hints;
    } log;
    // The document is given a pointer to this local object, so the observer has to be removed
    // again before log goes out of scope.
    document.AddObserver(&log);
    QAction* drawToStitch = app.MainFrame()->Actions().Action(CommandId::DrawToStitch);
    ASSERT_NE(drawToStitch, nullptr);
    drawToStitch->setChecked(true);
    // The row above the current one is chosen so that the selection really changes; selecting the
    // same row again would send no signal. It has to be a stitch row as well, which the
    // RowToStitch check below makes sure of.
    const int chosenRow = list.currentIndex().row() - 1;
    list.selectionModel()->select(
        list.Model().index(chosenRow, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(std::count(log.hints.begin(), log.hints.end(), HintStitchesSelected), 0);
    drawToStitch->setChecked(false);
    ASSERT_TRUE(list.RowToStitch(chosenRow, place));
    // Turns the row's object and stitch number into the stitch itself. The pointer is kept because
    // the next step expects this same stitch to move from the selected to the current stitches.
    CExpandedPoint* chosen = place.object->GetStitchAndPart(place.stitch, nullptr);
    ASSERT_EQ(document.SelectedStitches(), std::vector<CExpandedPoint*>{chosen});
    // When no row stays selected the one chosen stitch becomes the current stitch.
    log.hints.clear();
    list.clearSelection();
    EXPECT_TRUE(document.SelectedStitches().empty());
    EXPECT_EQ(document.CurrentStitches(), std::vector<CExpandedPoint*>{chosen});
    EXPECT_NE(std::find(log.hints.begin(), log.hints.end(), HintPointsDeselected), log.hints.end());
    document.RemoveObserver(&log);

    // The row of an object in a selection group selects the whole group.
    document.Selection() = {design.GetChild(1), design.GetChild(2)};
    ASSERT_GT(document.GroupSelection(), 0);
    // The selection is emptied and the list told of it, so that the two objects found at the end
    // can only come from choosing the single row.
    document.ClearSelection();
    document.UpdateViews(nullptr, HintDesignChanged);
    int objectRow = -1;
    // The call has to stand left of the && because it fills place, which the right side reads. The
    // search ends at the first row that is not a stitch and belongs to the third walk.
    for (int r = 0; r < list.Model().rowCount({}) && objectRow < 0; ++r)
        if (list.RowToStitch(r, place) == false && place.object == design.GetChild(2))
            objectRow = r;
    ASSERT_GE(objectRow, 0);
    list.selectionModel()->select(
        list.Model().index(objectRow, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(document.Selection().size(), 2u) << "the walk comes with the rest of its group";
}

TEST_F(TreeProgram, TheFramesGroupButtonsGroupAndUngroupTheTreesSelectionAndPickAGroup)
{
    ASSERT_NE(frame, nullptr);
    BuildDesigns();
    COru4Doc& document = active->Document();
    COru4Tree& tree = *frame->Tree();
    QAction* group = tree.OwnAction(COru4Tree::kGroup);
    QAction* ungroup = tree.OwnAction(COru4Tree::kUngroup);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(ungroup, nullptr);
    auto* toolBar = frame->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->actions().contains(group));
    EXPECT_TRUE(toolBar->actions().contains(ungroup));

    CDesign& design = *document.GetDesign(document.GetDesignCount() - 2);
    document.Selection() = {design.GetChild(0), design.GetChild(1)};
    document.UpdateViews(nullptr, HintDesignChanged);
    ASSERT_TRUE(group->isEnabled());
    EXPECT_FALSE(ungroup->isEnabled()) << "nothing selected is grouped yet";
    const int steps = document.GetUndoCount();
    group->trigger();
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    // GetNameIndex serves as the group number: zero or more for a member of a group, negative for
    // an object in none. Both walks must carry the same number now, and the check at the end
    // expects a negative one after ungrouping.
    const int number = design.GetChild(0)->GetNameIndex();
    ASSERT_GE(number, 0);
    EXPECT_EQ(design.GetChild(1)->GetNameIndex(), number);

    // The arrow's list offers the group; choosing it selects both members.
    document.ClearSelection();
    document.UpdateViews(nullptr, HintDesignChanged);
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(group));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    // The signal is sent by hand so that the list is brought up to date without the menu opening
    // on screen. One group exists, so one entry is expected, for example "#3" for group 3.
    emit button->menu()->aboutToShow();
    const QList<QAction*> picks = button->menu()->actions();
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.front()->text(), QString::asprintf("#%d", number));
    picks.front()->trigger();
    EXPECT_EQ(document.Selection().size(), 2u);

    // The pick has changed the document's selection; the update lets the ungroup command see that
    // grouped objects are selected before its state is read.
    document.UpdateViews(nullptr, HintDesignChanged);
    ASSERT_TRUE(ungroup->isEnabled());
    ungroup->trigger();
    EXPECT_LT(design.GetChild(0)->GetNameIndex(), 0);
}

TEST_F(TreeProgram, PointsLetGoOutsidePointEditingBringTheDocumentsSelectionBack)
{
    ASSERT_NE(frame, nullptr);
    BuildDesigns();
    COru4Doc& document = active->Document();
    COru4Tree& tree = *frame->Tree();
    CDesign* design = document.GetDesign(document.GetDesignCount() - 2);
    COutlines* shown = design->GetChild(0);
    COutlines* chosen = design->GetChild(1);
    document.Selection() = {shown};
    document.UpdateViews(nullptr, HintDesignChanged);
    // The selection changes without the tree hearing of it; then points are let go.
    document.Selection() = {chosen};
    // The same hint is sent twice and only the edit mode differs. In mode 1 the tree must leave
    // the outdated row selected; in mode 0 it must read the document's selection again and move
    // from the first walk to the second.
    document.SetEditMode(1);
    document.UpdateViews(nullptr, HintPointsDeselected, chosen);
    EXPECT_TRUE(tree.ItemOf(shown)->selected) << "while points are edited the tree keeps its rows";
    document.SetEditMode(0);
    document.UpdateViews(nullptr, HintPointsDeselected, chosen);
    EXPECT_FALSE(tree.ItemOf(shown)->selected);
    EXPECT_TRUE(tree.ItemOf(chosen)->selected);
}

TEST_F(TreeProgram, InsertBoreLooksForTheBoreWidthFromWhereTheTreesSelectionPutsTheNextObject)
{
    ASSERT_NE(frame, nullptr);
    COru4Doc& document = active->Document();
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(MakeWalk(0, 0x0000FF));
    // The children come out as 0 walk, 1 walk, 2 bore of width 5, 3 walk, 4 bore of width 9. The
    // walks in between lie at heights 500 and 900.
    for (const int width : {5, 9}) {
        auto bore = std::make_unique<CBorer>(&document.GetPrjDefaults());
        bore->SetWidth(width);
        design->AddChild(MakeWalk(100 * width, 0x0000FF));
        design->AddChild(std::move(bore));
    }
    // Taken before the move. Only the owning pointer changes hands, so the reference still names
    // the design once the document owns it.
    CDesign& placed = *design;
    document.InsertDesign(false, std::move(design));
    document.UpdateViews(nullptr, HintAll);
    QTest::qWait(20);
    // The insertion point was left at the start, before the narrow bore; the user picks the walk after it.
    COutlines* picked = placed.GetChild(3);
    // These two places disagree on purpose. A search from child 0 would meet the bore at index 2
    // first and give width 5, while one from the picked child 3 meets the bore at index 4 and
    // gives 9.
    document.SetCurrentObject(placed.GetChild(0));
    document.Selection() = {picked};
    document.UpdateViews(nullptr, HintSelectionChanged);
    ASSERT_TRUE(frame->Tree()->ItemOf(picked)->selected);

    app.MainFrame()->Actions().Action(CommandId::InsertBore)->trigger();
    EXPECT_EQ(document.GetCurrentObject(), placed.GetChild(4));
    EXPECT_EQ(document.GetPrjDefaults().FunctionWidth, 9.0) << "the wide bore follows the picked walk";
}

TEST_F(TreeProgram, CollapsePointsFoldsEveryObjectButTheOneWhosePointsAreEdited)
{
    ASSERT_NE(frame, nullptr);
    BuildDesigns();
    COru4Doc& document = active->Document();
    COru4Tree& tree = *frame->Tree();
    if (!tree.ShowsPointList())
        tree.OwnAction(COru4Tree::kTogglePointList)->trigger();
    tree.OwnAction(COru4Tree::kExpandAllColors)->trigger();
    CDesign* design = document.GetDesign(document.GetDesignCount() - 2);
    COutlines* edited = design->GetChild(1);
    COutlines* other = design->GetChild(0);
    // The index is worked out afresh on each use rather than stored, so a check always asks about
    // the row the object has at that moment.
    const auto index = [&tree](COutlines* object) { return tree.Model().IndexOf(tree.ItemOf(object)); };
    // Climbs from the object's row through its parents until there is none, so the colour block
    // and the design are opened along with the object.
    const auto expandAll = [&] {
        for (COutlines* object : {edited, other}) {
            for (Oru4TreeViewData* item = tree.ItemOf(object); item; item = item->parent)
                tree.expand(tree.Model().IndexOf(item));
        }
    };
    expandAll();
    ASSERT_TRUE(tree.isExpanded(index(edited)));
    ASSERT_TRUE(tree.isExpanded(index(other)));

    // No UpdateViews call comes between these lines and the trigger, so the command has to go by
    // the document's selection and edit mode as they stand when it runs.
    document.Selection() = {edited};
    document.SetEditMode(1);
    tree.OwnAction(COru4Tree::kCollapsePoints)->trigger();
    EXPECT_TRUE(tree.isExpanded(index(edited))) << "the points being edited stay in sight";
    EXPECT_FALSE(tree.isExpanded(index(other)));

    // Outside point editing every object folds.
    expandAll();
    document.SetEditMode(0);
    tree.OwnAction(COru4Tree::kCollapsePoints)->trigger();
    EXPECT_FALSE(tree.isExpanded(index(edited)));
    EXPECT_FALSE(tree.isExpanded(index(other)));
}

TEST_F(TreeProgram, PointRowsPickPointsInTheViewWithCtrlAndShiftAsItsClicksDo)
{
    ASSERT_NE(frame, nullptr);
    BuildDesigns();
    COru4Doc& document = active->Document();
    COru4Tree& tree = *frame->Tree();
    COru4View* view = active->View();
    ASSERT_NE(view, nullptr);
    if (!tree.ShowsPointList())
        tree.OwnAction(COru4Tree::kTogglePointList)->trigger();
    tree.OwnAction(COru4Tree::kExpandAllColors)->trigger();
    COutlines* walk = document.GetDesign(document.GetDesignCount() - 2)->GetChild(1);
    tree.expand(tree.Model().IndexOf(tree.ItemOf(walk)));
    // Collects the point rows from top to bottom with a stack in place of recursion. Children are
    // pushed last to first, so that of a, b and c it is a that comes off first. The plain pointers
    // are used through the rest of the test, which therefore needs clicks on points to leave the
    // tree's items in place.
    std::vector<Oru4TreeViewData*> rows;
    std::vector<Oru4TreeViewData*> below{tree.ItemOf(walk)};
    while (!below.empty()) {
        Oru4TreeViewData* item = below.back();
        below.pop_back();
        for (auto it = item->children.rbegin(); it != item->children.rend(); ++it)
            below.push_back(it->get());
        if (item->kind == TreeItemKind::Point)
            rows.push_back(item);
    }
    ASSERT_GE(rows.size(), 3u);
    for (Oru4TreeViewData* row : rows)
        tree.scrollTo(tree.Model().IndexOf(row));
    // Scrolling comes first because the click position is taken from the row's rectangle in the
    // viewport, and a long point list may have moved the row out of sight.
    const auto click = [&tree](Oru4TreeViewData* row, Qt::KeyboardModifiers keys) {
        tree.scrollTo(tree.Model().IndexOf(row));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, keys, LabelPoint(tree, *row));
        QTest::qWait(20);
    };

    // The view round the point of a row. A picked point shows a filled marker; the marker is inverted over what
    // lies there (at the walk's end its exit mark), so filling it changes the pixels inside it.
    const auto seenAround = [view](const Oru4TreeViewData& row) {
        view->DrawAll();
        QTest::qWait(20);
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(row.point->GetPoint(), x, y);
        // The square is 2 * 6 + 1 = 13 pixels wide and high, 169 in all, with the point in the
        // middle. The conversion to one fixed format lets two pictures be compared pixel by pixel.
        const QRect area(static_cast<int>(x) - kMarkerReach, static_cast<int>(y) - kMarkerReach, 2 * kMarkerReach + 1,
            2 * kMarkerReach + 1);
        return view->viewport()->grab().toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    };
    // Both pictures have to be of the same size, since only the first one's bounds are used. Each
    // comparison adds 1 for a differing pixel and 0 for an equal one.
    const auto changedPixels = [](const QImage& before, const QImage& after) {
        int changed = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y);
        return changed;
    };

    // A plain click makes the walk the one selected object and picks its point alone.
    click(rows[0], {});
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{walk});
    EXPECT_EQ(view->SelectedPoints(), std::vector<DigitizePoint*>{rows[0]->point});
    // Taken after the first click, when the walk is already selected. The later picture then
    // differs by the picking of this point and not by the walk's selection.
    const QImage unpicked = seenAround(*rows[2]);
    // Ctrl adds a point and takes it away again; Shift picks the rows from the caret's.
    click(rows[2], Qt::ControlModifier);
    EXPECT_GT(changedPixels(unpicked, seenAround(*rows[2])), kFilledMarkerPixels) << "the view marks the picked point";
    EXPECT_EQ(view->SelectedPoints(), (std::vector<DigitizePoint*>{rows[0]->point, rows[2]->point}));
    EXPECT_TRUE(rows[0]->selected && rows[2]->selected && !rows[1]->selected) << "the rows show the view's points";
    click(rows[2], Qt::ControlModifier);
    EXPECT_EQ(view->SelectedPoints(), std::vector<DigitizePoint*>{rows[0]->point});
    // The plain click drops the earlier picks and also puts the caret back on the first row.
    // Without it the caret would still be on the third row, and the Shift click there would not
    // span all three.
    click(rows[0], {});
    click(rows[2], Qt::ShiftModifier);
    EXPECT_EQ(view->SelectedPoints(), (std::vector<DigitizePoint*>{rows[0]->point, rows[1]->point, rows[2]->point}));
    EXPECT_TRUE(rows[1]->selected);
    Shoot("/tmp/tree-picked-points.png");
    tree.OwnAction(COru4Tree::kTogglePointList)->trigger();
}

TEST_F(TreeProgram, AttachedObjectsShowAsRowsWithTheirPointsAndArePickedIntoTheirOwnersSubSelection)
{
    ASSERT_NE(frame, nullptr);
    BuildDesigns();
    COru4Doc& document = active->Document();
    COru4Tree& tree = *frame->Tree();
    COutlines* walk = document.GetDesign(document.GetDesignCount() - 2)->GetChild(1);
    // The objects are attached directly, behind the document's back, so the tree lists them only
    // after the HintAll update below. Height 40 gives "Guide A" and height 60 "Guide B".
    for (const double y : {40.0, 60.0}) {
        walk->m_AttachedObjects.push_back(MakeWalk(y, 0xFF0000));
        walk->m_AttachedObjects.back()->SetName(y < 50.0 ? "Guide A" : "Guide B");
    }
    if (!tree.ShowsPointList())
        tree.OwnAction(COru4Tree::kTogglePointList)->trigger();
    document.UpdateViews(nullptr, HintAll);
    tree.OwnAction(COru4Tree::kExpandAllColors)->trigger();
    tree.expand(tree.Model().IndexOf(tree.ItemOf(walk)));
    QTest::qWait(20);

    std::vector<Oru4TreeViewData*> attached;
    // The walk's own points are listed among the same children, so the rows are filtered by kind.
    // The order kept is that of the attached objects, which makes index 0 "Guide A".
    for (const auto& child : tree.ItemOf(walk)->children)
        if (child->kind == TreeItemKind::SubObject)
            attached.push_back(child.get());
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(tree.Model().data(tree.Model().IndexOf(attached[0]), Qt::DisplayRole).toString(), "Guide A");
    EXPECT_EQ(attached[0]->object, walk->m_AttachedObjects[0].get());
    // An attached object's points are listed below it, its entry and exit after its outline.
    const DigitizePointList& points = walk->m_AttachedObjects[1]->m_mainPoints;
    ASSERT_GE(attached[1]->children.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(attached[1]->children[i]->point, points[i]);

    const auto click = [&tree](Oru4TreeViewData* row, Qt::KeyboardModifiers keys) {
        tree.scrollTo(tree.Model().IndexOf(row));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, keys, LabelPoint(tree, *row));
        QTest::qWait(20);
    };
    click(attached[1], {});
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{walk}) << "the owner becomes the one selected object";
    EXPECT_EQ(walk->m_SubSelection, std::vector<COutlines*>{attached[1]->object});
    EXPECT_TRUE(attached[1]->selected && !attached[0]->selected);
    click(attached[0], Qt::ControlModifier);
    // The sub-selection keeps the order of picking, not of the rows: the second guide was clicked
    // first and stands first. The Shift click further down runs from the first row to the second
    // and so gives the row order.
    EXPECT_EQ(walk->m_SubSelection, (std::vector<COutlines*>{attached[1]->object, attached[0]->object}));
    click(attached[1], Qt::ControlModifier);
    EXPECT_EQ(walk->m_SubSelection, std::vector<COutlines*>{attached[0]->object});
    click(attached[0], {});
    click(attached[1], Qt::ShiftModifier);
    EXPECT_EQ(walk->m_SubSelection, (std::vector<COutlines*>{attached[0]->object, attached[1]->object}));
    EXPECT_TRUE(attached[0]->selected && attached[1]->selected);
    Shoot("/tmp/tree-attached-objects.png");
    tree.OwnAction(COru4Tree::kTogglePointList)->trigger();
}

/// The expanded-stitch object of the document and its stitch count; -1 when there is none.
int ExpandedStitchCount(COru4Doc& document)
{
    // Stops at the first object of this type and counts no others. The object is searched for on
    // every call, so a count after a deletion or an undo does not depend on a pointer from before
    // it. Because 0 is a real count for an object without stitches, a missing object needs a
    // different value.
    for (int d = 0; d < document.GetDesignCount(); ++d)
        for (const auto& child : document.GetDesign(d)->Children())
            if (const auto* stitches = dynamic_cast<const CExpStitch*>(child.get()))
                return static_cast<int>(stitches->m_stitches.size());
    return -1;
}

TEST_F(TreeProgram, DeleteInTheStitchListTakesOutTheSelectedStitchesOfExpandedStitchesAsOneUndoStep)
{
    ASSERT_NE(frame, nullptr);
    COru4Doc& document = active->Document();
    auto design = std::make_unique<CDesign>(0);
    auto made = std::make_unique<CExpStitch>();
    // Makes a zigzag that climbs over four stitches and drops back: stitch 3 lies at (37.5, 60)
    // and stitch 4 at (50, 0). No two stitches share a place.
    for (int i = 0; i < 30; ++i)
        made->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 12.5, (i % 4) * 20.0));
    CExpStitch* stitches = made.get();
    design->AddChild(std::move(made));
    document.InsertDesign(false, std::move(design));
    document.UpdateViews(nullptr, HintAll);
    frame->ToggleStitchColumn();
    COru4Stitches& list = *frame->Stitches();
    document.Selection() = {stitches};
    document.UpdateViews(nullptr, HintDesignChanged);
    QTest::qWait(20);

    list.setFocus();
    // Only the object's own row is selected at this point, so this shows that Delete in the list
    // acts on stitches and does not remove the object.
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(ExpandedStitchCount(document), 30) << "without a selected stitch Delete takes nothing";
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(document.SelectedStitches().size(), 1u);
    const int steps = document.GetUndoCount();
    // The row count is taken after the steps down and right before the deletion, so that the one
    // row missing afterwards can only be that of the deleted stitch.
    const int rows = list.Model().rowCount({});
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(ExpandedStitchCount(document), 29) << "the object stays, without its selected stitch";
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    QTest::qWait(20);
    EXPECT_EQ(list.Model().rowCount({}), rows - 1) << "the list follows";
    document.Undo();
    EXPECT_EQ(ExpandedStitchCount(document), 30);
}

TEST_F(TreeProgram, KeysBoxesAndDoubleClicksInTheTreeAndClicksInTheStitchList)
{
    ASSERT_NE(frame, nullptr);
    BuildDesigns();
    COru4Doc& document = active->Document();
    COru4Tree& tree = *frame->Tree();
    CDesign& design = *document.GetDesign(document.GetDesignCount() - 2);
    tree.OwnAction(COru4Tree::kExpandAllColors)->trigger();

    // Down moves to the next item and selects its object.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, *tree.ItemOf(design.GetChild(1))));
    tree.setFocus();
    QTest::keyClick(tree.viewport(), Qt::Key_Down);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{design.GetChild(2)});

    // The left box hides the blue block's walks; the view draws without them, and the selected one shows
    // neither its outline nor its points.
    Oru4TreeViewData* block = tree.ItemOf(design.GetChild(1))->parent;
    const QRect boxes = tree.StateRect(tree.Model().IndexOf(block));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(boxes.left() + 6, boxes.center().y()));
    // A click on the block's box acts on the walks below it, here the two blue ones, and leaves
    // the red walk of the neighbouring block alone. The third walk stays selected although it is
    // hidden.
    EXPECT_EQ(design.GetChild(1)->m_bHidden, 1);
    EXPECT_EQ(design.GetChild(2)->m_bHidden, 1);
    EXPECT_EQ(design.GetChild(0)->m_bHidden, 0);
    Shoot("/tmp/tree-hidden.png");
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{design.GetChild(2)});
    // qRgb(0, 0, 255) is the same blue that the walks hold as 0xFF0000. The view was drawn again
    // by Shoot just before, so blue left over from an earlier drawing cannot be counted.
    EXPECT_EQ(CountPixels(active->View()->viewport()->grab().toImage(), qRgb(0, 0, 255)), 0);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(boxes.left() + 6, boxes.center().y()));
    EXPECT_EQ(design.GetChild(1)->m_bHidden, 0);

    // A click on a walk's row in the stitch list selects the walk in the document and the tree.
    frame->ToggleStitchColumn();
    COru4Stitches& list = *frame->Stitches();
    // The first loop passes the leading rows that hold no stitch, and the second goes on to the
    // first stitch row of the green walk. In both conditions RowToStitch is called before place is
    // read, because it fills it. If no such row exists, row ends up equal to the row count and the
    // assertion stops the test.
    int row = 0;
    StitchRows::Place place;
    while (row < list.Model().rowCount({}) && !(list.RowToStitch(row, place) || place.object == design.GetChild(3)))
        ++row;
    while (row < list.Model().rowCount({}) && (!list.RowToStitch(row, place) || place.object != design.GetChild(3)))
        ++row;
    ASSERT_LT(row, list.Model().rowCount({}));
    list.scrollTo(list.Model().index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.Model().index(row, 0)).center());
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{design.GetChild(3)});
    EXPECT_EQ(document.SelectedStitches().size(), 1u);
    EXPECT_TRUE(tree.ItemOf(design.GetChild(3))->selected);
    Shoot("/tmp/stitch-clicked.png");
    // The view marks the chosen stitch with grey arrow heads round it.
    COru4View& view = *active->View();
    ASSERT_EQ(view.MarkedStitch(), document.SelectedStitches().front());
    double x = 0;
    double y = 0;
    view.DeviceFromDesign(view.MarkedStitch()->GetPoint2D(), x, y);
    const QImage seen = view.viewport()->grab().toImage();
    EXPECT_GT(CountPixels(seen, qRgb(0xC3, 0xC3, 0xC3)), 400);
    // The stitch's place in the view is the origin here. Since y grows downwards, this pixel lies
    // 40 to the right and 45 above it, and it has to fall inside one of the arrow heads.
    EXPECT_EQ(seen.pixel(static_cast<int>(x) + 40, static_cast<int>(y) - 45) & 0xffffffu, 0xC3C3C3u);
    frame->ToggleStitchColumn();

    // A double click on a label opens the properties of the selection.
    QTest::qWait(20); // the tree takes the whole width again
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, *tree.ItemOf(design.GetChild(3))));
    // The properties window does not block, since the test runs on while it is open. It is found
    // among the top-level windows by its type and has to be visible, so that one merely existing
    // in the background does not pass. It is closed again before the fixture shuts the program
    // down.
    QWidget* sheet = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && dynamic_cast<CObjectPropertiesDlg*>(window))
            sheet = window;
    ASSERT_NE(sheet, nullptr);
    sheet->close();
}

} // namespace
} // namespace corvantia::testing
