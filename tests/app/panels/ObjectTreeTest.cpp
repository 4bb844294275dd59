/*
 * Builds small embroidery designs in memory, shows them in the tree panel and checks that rows,
 * document selection, undo records and drawing options agree. A case first fills the document,
 * then attaches the tree so that its rows are built from what the document holds, and then acts on
 * rows found through ItemOf. The selection lives in the document: a case either writes it there
 * and calls SelectFromDocument to carry it over to the rows, or calls ClickSelect, which changes
 * rows and document together. Drops and merges are checked through the child order, the colours
 * and the undo count, and the designs are then read from the document again.
 */
#include "../../objects/fills/CmplxFillFixture.h"
#include "app/AppTesting.h"
#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"

#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorContours.h"
#include "platform/host/Prompts.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/PointKinds.h"

#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Makes the smallest object the cases need: two stitches, from (x, 0) to (x + 20, 20), and one
// colour in slot 0. The caller owns the result until it hands it to a design.
std::unique_ptr<CExpStitch> Object(std::int32_t colour, double x)
{
    auto object = std::make_unique<CExpStitch>();
    object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(x, 0));
    object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(x + 20, 20));
    CColorInfo info;
    info.m_nColor = colour;
    object->SetColorInfo(&info, 0);
    return object;
}

// Red sits in the lowest byte and blue in the highest, so these values read in the opposite order
// to the usual RRGGBB notation.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

// The order of the members matters: they are built from top to bottom and destroyed from bottom to
// top, so the tree goes before the document it shows, and the document before the prompts it
// points to.
class ObjectTreeTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the prompts made current here already exist.
    ObjectTreeTest()
    {
        RegisterDocumentClasses();
        SetCurrentPrompts(&prompts);
    }
    // Detaches the tree while the document is still alive, and takes back the pointer to the
    // prompts before the member itself is destroyed.
    ~ObjectTreeTest() override
    {
        tree.AttachDocument(true, nullptr);
        SetCurrentPrompts(nullptr);
    }

    // Appends one design with one object per listed colour and returns a reference to it; the
    // document owns it. Objects may still be added or changed through the reference, but after
    // Attach the tree needs a Rebuild to show added ones.
    CDesign& AddDesign(std::initializer_list<std::int32_t> colours)
    {
        auto design = std::make_unique<CDesign>(0);
        double x = 0;
        // The step is applied before the call, so three colours give objects starting at x = 30,
        // 60 and 90. With a width of 20 they do not overlap.
        for (const std::int32_t colour : colours)
            design->AddChild(Object(colour, x += 30));
        return *document.InsertDesign(false, std::move(design));
    }
    // Call it after the designs are in place. Opening the colour blocks gives every case the same
    // starting state, which matters where an open and a closed block behave differently.
    void Attach()
    {
        tree.AttachDocument(false, &document);
        tree.ExpandAllColors();
    }
    // Takes the child pointers in order. Comparing such lists before and after a drop shows both
    // the new order and that the same objects were moved, not copies of them.
    std::vector<const COutlines*> Children(const CDesign& design) const
    {
        std::vector<const COutlines*> children;
        for (const auto& child : design.Children())
            children.push_back(child.get());
        return children;
    }

    TestHome home;
    /// The tree is a widget: the application comes first.
    bool application = (TestApplication(), true);
    RecordingPrompts prompts;
    COru4Doc document{&prompts};
    COru4Tree tree;
};

// Numbers run on through the whole document. The first design uses 1 for red and 2 for its two
// blues; the second opens in the same blue and so stays at 2, and its red becomes 3. Objects count
// on as well: three in the first design make the second design's second object number 5.
TEST_F(ObjectTreeTest, ColourBlocksFollowColoursAcrossDesigns)
{
    AddDesign({kRed, kBlue, kBlue});
    CDesign& second = AddDesign({kBlue, kRed});
    Attach();
    const Oru4TreeViewData* item = tree.ItemOf(&second);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->children.size(), 2u);
    // The second design goes on in the blue where the first ended: its block keeps number 2.
    EXPECT_EQ(item->children[0]->number, 2);
    EXPECT_EQ(item->children[1]->number, 3);
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the text begins with "5. ".
    EXPECT_EQ(tree.Model().ItemText(*tree.ItemOf(second.GetChild(1))).rfind("5. ", 0), 0u);
}

// The second design already stands right after the first, so dropping it there is turned down.
// Dropping it on the root is allowed and means the front of the document.
TEST_F(ObjectTreeTest, DroppingADesignOnTheOneBeforeItIsRefused)
{
    CDesign& first = AddDesign({kRed});
    CDesign& second = AddDesign({kBlue});
    Attach();
    Oru4TreeViewData* target = tree.ItemOf(&first);
    bool before = false;
    // Target and before are passed by reference, and the check may rewrite both. A drop has to use
    // the values it leaves behind, not those it was given.
    EXPECT_FALSE(tree.ValidateDropTarget(target, *tree.ItemOf(&second), before, false));

    // Dropped on the project item the second design goes first, as one undo step.
    target = tree.Model().Root();
    ASSERT_TRUE(tree.ValidateDropTarget(target, *tree.ItemOf(&second), before, false));
    // The root that went in has come out as the first design's item, with before switched from
    // false to true: the drop is now worded as "in front of the first design".
    EXPECT_EQ(target, tree.ItemOf(&first));
    EXPECT_TRUE(before);
    document.Selection() = {&second};
    ASSERT_TRUE(tree.DropItems(*tree.ItemOf(&second), *target, before, false));
    EXPECT_EQ(document.GetDesign(0), &second);
    EXPECT_EQ(document.GetUndoCount(), 1);
}

// The selection is written in the order 4, 0, 2 on purpose. The objects must land in document
// order, 0, 2, 4, whichever one was picked first and whichever one the mouse holds.
TEST_F(ObjectTreeTest, DraggedObjectsGoTogetherInTheirOrder)
{
    CDesign& design = AddDesign({kRed, kRed, kRed, kRed, kRed});
    Attach();
    const std::vector<const COutlines*> was = Children(design);
    document.Selection() = {design.GetChild(4), design.GetChild(0), design.GetChild(2)};
    tree.SelectFromDocument(true);
    Oru4TreeViewData* target = tree.ItemOf(design.GetChild(3));
    // Starts as true so that the answer has to come from the check: the order expected below puts
    // the dragged objects behind the target, not in front of it.
    bool before = true;
    ASSERT_TRUE(tree.ValidateDropTarget(target, *tree.ItemOf(design.GetChild(2)), before, false));
    ASSERT_TRUE(tree.DropItems(*tree.ItemOf(design.GetChild(2)), *target, before, false));
    // Fetched again from the document, so that what follows does not depend on the drop having
    // kept the same design object.
    CDesign& moved = *document.GetDesign(0);
    // Without 0, 2 and 4 the remaining order is 1, 3; the three dragged objects then follow the
    // target 3, which gives 1, 3, 0, 2, 4.
    EXPECT_EQ(Children(moved), (std::vector<const COutlines*>{was[1], was[3], was[0], was[2], was[4]}));
    EXPECT_EQ(document.GetUndoCount(), 1);

    // A drop that changes nothing records nothing.
    document.Selection() = {moved.GetChild(1)};
    tree.SelectFromDocument(true);
    // The object at index 1 is dropped behind the one at index 0, which is where it already
    // stands. The refusal must leave the undo count at 1.
    EXPECT_FALSE(tree.DropItems(*tree.ItemOf(moved.GetChild(1)), *tree.ItemOf(moved.GetChild(0)), false, false));
    EXPECT_EQ(document.GetUndoCount(), 1);

    document.Undo();
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 5);
    EXPECT_EQ(document.GetUndoCount(), 0);
}

// The last argument of DropItems stands for Shift. With it the dragged object takes the colour of
// the place it lands in: red, blue, blue becomes red, red, blue, which leaves two blocks with two
// objects in the red one.
TEST_F(ObjectTreeTest, ShiftAtTheDropRecoloursAndExpandedBlocksStayOpen)
{
    CDesign& design = AddDesign({kRed, kBlue, kBlue});
    Attach();
    document.Selection() = {design.GetChild(2)};
    tree.SelectFromDocument(true);
    ASSERT_TRUE(tree.DropItems(*tree.ItemOf(design.GetChild(2)), *tree.ItemOf(design.GetChild(0)), false, true));
    CDesign& moved = *document.GetDesign(0);
    EXPECT_EQ(moved.GetChild(1)->GetColorInfoCopy().m_nColor, kRed);
    // The recoloured walk joined the red block.
    ASSERT_EQ(tree.ItemOf(&moved)->children.size(), 2u);
    Oru4TreeViewData* red = tree.ItemOf(&moved)->children[0].get();
    EXPECT_EQ(red->children.size(), 2u);

    // Blocks opened with Expand All Colors stay open through a rebuild; Collapse All closes them for good.
    tree.ExpandAllColors();
    tree.Rebuild();
    // The row is looked up again after each Rebuild, because item pointers taken earlier need not
    // survive it. Index 1 is the blue block.
    EXPECT_TRUE(tree.isExpanded(tree.Model().IndexOf(tree.ItemOf(&moved)->children[1].get())));
    tree.CollapseAllColors();
    tree.Rebuild();
    EXPECT_FALSE(tree.isExpanded(tree.Model().IndexOf(tree.ItemOf(&moved)->children[1].get())));
}

// A block has no hidden flag of its own in the document; toggling it sets the flag on each of its
// objects. With one object visible and two hidden, the design's box has to show the mixed state.
TEST_F(ObjectTreeTest, HidingABlockHidesItsObjectsAndMixesTheDesignsBox)
{
    CDesign& design = AddDesign({kRed, kBlue, kBlue});
    Attach();
    Oru4TreeViewData* block = tree.ItemOf(design.GetChild(1))->parent;
    ASSERT_EQ(block->kind, TreeItemKind::ColorBlock);
    tree.ToggleVisibility(*block);
    EXPECT_EQ(design.GetChild(0)->m_bHidden, 0);
    EXPECT_EQ(design.GetChild(1)->m_bHidden, 1);
    EXPECT_EQ(design.GetChild(2)->m_bHidden, 1);
    EXPECT_EQ(TreeState::Column(tree.ItemOf(&design)->state), TreeState::kMixed);
    // Locking goes down from the design to its objects in the same way. The item's state packs two
    // values: Column gives the visibility and Row the lock.
    tree.ToggleLock(*tree.ItemOf(&design));
    EXPECT_EQ(design.GetChild(0)->m_bLocked, 1);
    EXPECT_EQ(TreeState::Row(tree.ItemOf(&design)->state), TreeState::kLocked);
}

// Block and object rows have to agree after every step. The block pointer is kept through all the
// clicks, which relies on selecting not building the rows anew.
TEST_F(ObjectTreeTest, AColourBlockIsSelectedOnlyWhileAllItsObjectsAre)
{
    CDesign& design = AddDesign({kRed, kBlue, kBlue});
    Attach();
    Oru4TreeViewData* block = tree.ItemOf(design.GetChild(1))->parent;
    document.Selection() = {design.GetChild(1)};
    tree.SelectFromDocument(true);
    // One of the two blue objects is selected, which is not enough for the block.
    EXPECT_FALSE(block->selected);
    // A click on the block selects its objects.
    tree.ClickSelect(Qt::NoModifier, block, nullptr);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{design.GetChild(1), design.GetChild(2)}));
    EXPECT_TRUE(block->selected);
    // Ctrl on a selected object takes it out again.
    tree.ClickSelect(Qt::ControlModifier, tree.ItemOf(design.GetChild(2)), nullptr);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{design.GetChild(1)});
    EXPECT_FALSE(block->selected);
    // Shift from the first object to the block selects up to the block's last object.
    tree.ClickSelect(Qt::NoModifier, tree.ItemOf(design.GetChild(0)), nullptr);
    // The third argument is the row a Shift range starts from. The range runs from object 0 to the
    // end of the block, so objects 0, 1 and 2 are selected.
    tree.ClickSelect(Qt::ShiftModifier, block, tree.ItemOf(design.GetChild(0)));
    EXPECT_EQ(document.Selection().size(), 3u);
}

// An applique is a single object that sews in several passes. Its entries come from the colour
// changes between them: two changes make three colours, and each gets a row of its own under the
// object.
TEST_F(ObjectTreeTest, AnAppliqueShowsTheColoursOfItsPassesAsItsEntries)
{
    auto design = std::make_unique<CDesign>(0);
    auto applique = std::make_unique<CApplique>(nullptr);
    const std::vector<CPoint2D> square{{0, 0}, {600, 0}, {600, 600}, {0, 600}};
    std::vector<Contour> contours(1);
    for (const CPoint2D& corner : square)
        contours.front().push_back({corner});
    applique->SetContours(contours);
    applique->m_EnableTackdown = 1;
    applique->m_EnableCoverStitch = 1;
    applique->m_ColorChangeAfterOutline = 1;
    applique->m_ColorChangeAfterTackdown = 1;
    // The flags above are set directly on the object, so the colours are counted again before the
    // tree reads them.
    applique->RecountColors();
    applique->CalcWireframeAt({}, 4);
    // The raw pointer is taken before ownership moves into the design and is used afterwards to
    // find the row.
    COutlines* added = applique.get();
    design->AddChild(std::move(applique));
    document.InsertDesign(false, std::move(design));
    Attach();
    Oru4TreeViewData* item = tree.ItemOf(added);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->children.size(), 3u) << "placement, tackdown and cover colours";
    for (const auto& entry : item->children)
        EXPECT_EQ(entry->kind, TreeItemKind::ColorPart);
}

// Merging recolours all objects of the block with the colour of the block before it. Red, blue,
// blue becomes three reds, so a single block is left, and both recoloured objects share one undo
// record.
TEST_F(ObjectTreeTest, MergingABlockGivesItTheColourBeforeItAsOneUndoStep)
{
    CDesign& design = AddDesign({kRed, kBlue, kBlue});
    Attach();
    Oru4TreeViewData* first = tree.ItemOf(design.GetChild(0))->parent;
    EXPECT_FALSE(tree.MergeColorBlock(*first)); // nothing before the first block
    ASSERT_TRUE(tree.MergeColorBlock(*tree.ItemOf(design.GetChild(1))->parent));
    CDesign& merged = *document.GetDesign(0);
    EXPECT_EQ(merged.GetChild(1)->GetColorInfoCopy().m_nColor, kRed);
    EXPECT_EQ(merged.GetChild(2)->GetColorInfoCopy().m_nColor, kRed);
    EXPECT_EQ(document.GetUndoCount(), 1);
    EXPECT_EQ(tree.ItemOf(&merged)->children.size(), 1u);
}

// An object with more than one colour belongs to no single block, so it hangs directly under the
// design with one row per colour: its own red first, then the added green.
TEST_F(ObjectTreeTest, AnObjectOfSeveralColoursBreaksTheBlockAndShowsItsColourParts)
{
    CDesign& design = AddDesign({kRed, kRed, kBlue});
    CColorInfo green;
    green.m_nColor = 0x00FF00;
    // Done before Attach, so the rows are built with both colours in place.
    design.GetChild(1)->ExtraColors().push_back(green);
    Attach();
    Oru4TreeViewData* item = tree.ItemOf(design.GetChild(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent, tree.ItemOf(&design)); // directly under the design, not in a block
    ASSERT_EQ(item->children.size(), 2u);
    EXPECT_EQ(item->children[0]->kind, TreeItemKind::ColorPart);
    EXPECT_EQ(item->children[1]->colour.m_nColor, 0x00FF00);

    // A colour part selects its object alone with that colour; Ctrl adds the other colour.
    tree.ClickSelect(Qt::NoModifier, item->children[1].get(), nullptr);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{design.GetChild(1)});
    // Clicking a colour part narrows which colours of the object count as used. Slot 0 is the
    // object's own colour and slot 1 the first extra one, in the order of the rows.
    EXPECT_FALSE(design.GetChild(1)->IsColorUsed(0));
    EXPECT_TRUE(design.GetChild(1)->IsColorUsed(1));
    tree.ClickSelect(Qt::ControlModifier, item->children[0].get(), nullptr);
    EXPECT_TRUE(design.GetChild(1)->IsColorUsed(0));
    EXPECT_TRUE(item->children[0]->selected);
}

// Two requests in a row cost one rendering. After the colour is set directly on the object, with
// no call to the tree, the next request must notice the change and render again.
TEST_F(ObjectTreeTest, ThumbnailsAreCachedUntilTheObjectChangesColour)
{
    CDesign& design = AddDesign({kRed});
    Attach();
    Oru4TreeViewData& item = *tree.ItemOf(design.GetChild(0));
    // Taken as a baseline after attaching, since images may have been rendered by then; the checks
    // below count from here.
    const int rendered = tree.Images().RenderCount();
    const QImage first = tree.ItemImage(item);
    tree.ItemImage(item);
    EXPECT_EQ(tree.Images().RenderCount(), rendered + 1);
    CColorInfo blue;
    blue.m_nColor = kBlue;
    design.GetChild(0)->SetColorInfo(&blue, 0);
    EXPECT_NE(tree.ItemImage(item), first);
    EXPECT_EQ(tree.Images().RenderCount(), rendered + 2);
}

// The two size actions exclude each other, and changing the size must leave the tree filled with
// rows whose images have the new size.
TEST_F(ObjectTreeTest, ImageSizesAndADarkBackground)
{
    CDesign& design = AddDesign({kRed, kBlue});
    Attach();
    tree.SetImageSize(COru4Tree::kLargeImages);
    EXPECT_EQ(tree.Images().ImageSize(), QSize(32, 32));
    EXPECT_TRUE(tree.OwnAction(COru4Tree::kLargeImages)->isChecked());
    EXPECT_FALSE(tree.OwnAction(COru4Tree::kSmallImages)->isChecked());
    // The items come back at once.
    ASSERT_NE(tree.ItemOf(design.GetChild(1)), nullptr);
    EXPECT_EQ(tree.ItemImage(*tree.ItemOf(design.GetChild(1))).size(), QSize(32, 32));

    // The two backgrounds differ by one step of blue, 49 against 50, which takes the sum of the
    // channels from 109 to 110. Text is white on the first and black on the second, so the pair
    // pins the switching point.
    tree.SetBackgroundColor(QColor(20, 40, 49));
    EXPECT_EQ(tree.palette().color(QPalette::Text), QColor(Qt::white));
    tree.SetBackgroundColor(QColor(20, 40, 50));
    EXPECT_EQ(tree.palette().color(QPalette::Text), QColor(Qt::black));
}

// Point rows are built late: with the list switched on, the model first only reports that an
// object has children, and the rows are made when it is expanded.
TEST_F(ObjectTreeTest, PointRowsExistOnlyWhileThePointListIsShown)
{
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(10, 20), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(40, -5), PointKind::Curve);
    CWalk* shown = walk.get();
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    Attach();
    // The list may already be on when the case starts, so the state is remembered, brought to off,
    // and put back at the end.
    const bool wasShown = tree.ShowsPointList();
    if (wasShown)
        tree.TogglePointList();
    Oru4TreeViewData* item = tree.ItemOf(shown);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(tree.Model().hasChildren(tree.Model().IndexOf(item)));

    tree.TogglePointList();
    // The row is looked up again after the toggle, because a pointer from before it need not be
    // valid any more.
    item = tree.ItemOf(shown);
    // The expand button shows before the rows are built.
    EXPECT_TRUE(item->children.empty());
    EXPECT_TRUE(tree.Model().hasChildren(tree.Model().IndexOf(item)));
    tree.expand(tree.Model().IndexOf(item));
    // The outline's two points, then its entry and exit.
    ASSERT_EQ(item->children.size(), 4u);
    // The coordinates are those given to Append, without conversion, and a corner point is worded
    // as Straight.
    EXPECT_EQ(tree.Model().ItemText(*item->children[0]), "Straight  x: 10, y: 20");
    EXPECT_EQ(tree.Model().ItemText(*item->children[1]), "Curve  x: 40, y: -5");

    // A point row makes its object the selection.
    tree.ClickSelect(Qt::NoModifier, item->children[1].get(), nullptr);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{shown});
    EXPECT_EQ(tree.Caret(), item->children[1].get());
    if (!wasShown)
        tree.TogglePointList();
}

// The range ends are the last object of the first design and the first object of the second. The
// two objects selected before lie outside this range and must be dropped, since Shift replaces the
// selection and does not add to it.
TEST_F(ObjectTreeTest, ShiftReplacesTheSelectionByARangeThatMayRunOverSeveralDesigns)
{
    CDesign& first = AddDesign({kRed, kBlue});
    CDesign& second = AddDesign({kBlue, kRed});
    Attach();
    tree.ClickSelect(Qt::NoModifier, tree.ItemOf(second.GetChild(1)), nullptr);
    tree.ClickSelect(Qt::ControlModifier, tree.ItemOf(first.GetChild(0)), nullptr);
    ASSERT_EQ(document.Selection().size(), 2u);
    tree.ClickSelect(Qt::ShiftModifier, tree.ItemOf(second.GetChild(0)), tree.ItemOf(first.GetChild(1)));
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{first.GetChild(1), second.GetChild(0)}));
    EXPECT_FALSE(tree.ItemOf(first.GetChild(0))->selected);
    EXPECT_FALSE(tree.ItemOf(&first)->selected) << "the designs between the ends are not selected themselves";
}

// The flag of SelectFromDocument asks for a new caret. With false the caret stays as long as
// something is selected, but an empty selection must clear it all the same.
TEST_F(ObjectTreeTest, WithNothingSelectedNoRowKeepsTheCaret)
{
    CDesign& design = AddDesign({kRed, kBlue});
    Attach();
    tree.ClickSelect(Qt::NoModifier, tree.ItemOf(design.GetChild(1)), nullptr);
    ASSERT_EQ(tree.Caret(), tree.ItemOf(design.GetChild(1)));
    // Reading a still held selection again without a new caret leaves the caret where it was.
    tree.SelectFromDocument(false);
    EXPECT_EQ(tree.Caret(), tree.ItemOf(design.GetChild(1)));
    document.ClearSelection();
    tree.SelectFromDocument(false);
    EXPECT_EQ(tree.Caret(), nullptr);
}

// Clearing the selection does not dissolve the group: a click on one member later brings back the
// other too, while object 1, which lies between them, stays out.
TEST_F(ObjectTreeTest, ASelectionGroupIsSelectedAndLetGoWhole)
{
    CDesign& design = AddDesign({kRed, kRed, kRed});
    Attach();
    document.Selection() = {design.GetChild(0), design.GetChild(2)};
    ASSERT_GE(document.GroupSelection(), 0);
    document.ClearSelection();
    tree.SelectFromDocument(true);

    tree.ClickSelect(Qt::NoModifier, tree.ItemOf(design.GetChild(0)), nullptr);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{design.GetChild(0), design.GetChild(2)}));
    EXPECT_TRUE(tree.ItemOf(design.GetChild(2))->selected);
    EXPECT_FALSE(tree.ItemOf(design.GetChild(1))->selected);

    // The hint names one member, yet the whole group has to leave both the document's selection
    // and the rows.
    document.UpdateViews(nullptr, HintObjectDeselected, design.GetChild(2));
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_FALSE(tree.ItemOf(design.GetChild(0))->selected);
}

// The command needs Ctrl with Return and exactly one selected object, a complex fill. The two near
// misses come first and must leave the undo count at 0, so the final count of 1 belongs to the
// rebuild.
TEST_F(ObjectTreeTest, CtrlEnterRebuildsTheDirectionsOfAComplexFillSelectedAloneAsOneUndoStep)
{
    CDesign& design = AddDesign({kRed});
    design.AddChild(DigitizedFill());
    auto* fill = dynamic_cast<CCmplxFill*>(design.GetChild(1));
    fill->SetDirectionKind(CCmplxFill::kReducedVector);
    Attach();
    // Yields 0 when there is no second guide or it is not radial, so 0 means "not rebuilt". The
    // fill is looked up in the design on every call, so the lambda does not hold on to one
    // particular fill object.
    const auto radialPoints = [&design] {
        const CDirectionPoints* guide = dynamic_cast<CCmplxFill*>(design.GetChild(1))->SecondGuide();
        return guide && guide->IsRadial() ? guide->MainPoints().size() : 0u;
    };

    document.Selection() = {design.GetChild(0), fill};
    QTest::keyClick(&tree, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(radialPoints(), 0u) << "not with another object selected";
    document.Selection() = {fill};
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(radialPoints(), 0u) << "not without Ctrl";
    EXPECT_EQ(document.GetUndoCount(), 0);

    QTest::keyClick(&tree, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(radialPoints(), 2u) << "the centre and a point on the circle";
    EXPECT_EQ(document.GetUndoCount(), 1);
}

// Picked points belong to the view, and the tree reaches them through callbacks. The edit mode
// decides whether they show as selected rows (1) or whether the insertion mark shows instead (0).
TEST_F(ObjectTreeTest, WhilePointsAreEditedTheRowsShowThePickedPointsAndNoInsertionMarkShows)
{
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(10, 20), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(40, -5), PointKind::Curve);
    CWalk* edited = walk.get();
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    std::vector<DigitizePoint*> picked;
    int shownAgain = 0;
    // The first callback hands out the list itself, so the tree can read and also empty it; the
    // second is called when the view should show the points again and merely counts here.
    tree.SetPointSelection([&picked](COru4Doc&) { return &picked; }, [&shownAgain](COru4Doc&) { ++shownAgain; });
    Attach();
    const bool wasShown = tree.ShowsPointList();
    if (!wasShown)
        tree.TogglePointList();
    Oru4TreeViewData* item = tree.ItemOf(edited);
    tree.expand(tree.Model().IndexOf(item));
    ASSERT_GE(item->children.size(), 2u);
    Oru4TreeViewData& firstRow = *item->children[0];
    Oru4TreeViewData& secondRow = *item->children[1];

    document.Selection() = {edited};
    // Rows carry a pointer to their point, and it is this pointer that links a picked point to its
    // row.
    picked = {secondRow.point};
    // Outside point editing the picked points are not shown and the insertion mark follows the selection.
    document.SetEditMode(0);
    tree.SelectFromDocument(true);
    EXPECT_FALSE(secondRow.selected);
    tree.SyncSelection(true);
    tree.ShowInsertionMark();
    EXPECT_NE(tree.InsertionMarkItem(), nullptr);

    document.SetEditMode(1);
    tree.SelectFromDocument(true);
    EXPECT_TRUE(secondRow.selected);
    EXPECT_FALSE(firstRow.selected);
    tree.ShowInsertionMark();
    EXPECT_EQ(tree.InsertionMarkItem(), nullptr);

    // The view picks another point: its row is selected and takes the caret.
    picked = {firstRow.point};
    // The list was changed behind the tree's back, so the hint is what makes it read the picked
    // points again.
    document.UpdateViews(nullptr, HintStitchesSelected, edited);
    EXPECT_TRUE(firstRow.selected);
    EXPECT_FALSE(secondRow.selected);
    EXPECT_EQ(tree.Caret(), &firstRow);

    // Clearing the tree's selection lets the picked points go too.
    tree.ClearTreeSelection();
    EXPECT_TRUE(picked.empty());
    // Checks that the view was told at all, without fixing how often.
    EXPECT_GT(shownAgain, 0);
    if (!wasShown)
        tree.TogglePointList();
}

// Colour parts and point rows share one list of children, so building the point rows again must
// not remove or displace the colour parts. With two colours, indexes 0 and 1 are parts and the
// points start at index 2.
TEST_F(ObjectTreeTest, AnObjectOfSeveralColoursShowsItsPointRowsAfterItsColourParts)
{
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(10, 20), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(40, -5), PointKind::Corner);
    CColorInfo second;
    second.m_nColor = kBlue;
    walk->ExtraColors().push_back(second);
    ASSERT_EQ(walk->GetColorCount(), 2);
    CWalk* added = walk.get();
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    Attach();
    const bool wasShown = tree.ShowsPointList();
    if (!wasShown)
        tree.TogglePointList();
    Oru4TreeViewData* item = tree.ItemOf(added);
    // There are more than the two colour parts even before expanding, unlike the single-coloured
    // walk above, whose children stay empty until then.
    ASSERT_GT(item->children.size(), 2u);
    // Expanding builds the point rows again and keeps the colour parts in front.
    tree.expand(tree.Model().IndexOf(item));
    ASSERT_GT(item->children.size(), 2u);
    // Both directions are checked at once: the first two rows must be colour parts and no later
    // row may be one.
    for (std::size_t i = 0; i < item->children.size(); ++i)
        EXPECT_EQ(item->children[i]->kind == TreeItemKind::ColorPart, i < 2) << i;
    EXPECT_EQ(tree.Model().ItemText(*item->children[2]), "Straight  x: 10, y: 20");
    if (!wasShown)
        tree.TogglePointList();
}

// The outline is first calculated for a walk ending at x = 100. The point at 500 is then added
// without a new calculation, so the bounds can reach 500 only if the click brings the outline up
// to date.
TEST_F(ObjectTreeTest, AClickOnADesignBringsItsOutlineUpToDate)
{
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(100, 0), PointKind::Corner);
    // Gives the walk a finished outline that becomes outdated below; without it the case would
    // merely test a first calculation.
    walk->CalcWireframeAt({}, 4);
    CWalk* moved = walk.get();
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(walk));
    CDesign* added = document.InsertDesign(false, std::move(design));
    Attach();
    moved->m_mainPoints.Append(CPoint2D(500, 0), PointKind::Corner);
    tree.ClickSelect(Qt::NoModifier, tree.ItemOf(added), nullptr);
    CRect2D bounds;
    ASSERT_TRUE(added->GetBoundingRect(bounds, 0));
    EXPECT_NEAR(bounds.right, 500, 1);
}

// The document's current object is the one that new objects are put in front of. "After a block"
// is therefore expressed as the first object behind it: index 2 for the closed red block, which
// holds 0 and 1.
TEST_F(ObjectTreeTest, NewObjectsGoAfterAClosedBlockOrAGroupAndBeforeAnOpenBlock)
{
    CDesign& design = AddDesign({kRed, kRed, kBlue});
    Attach();
    Oru4TreeViewData* red = tree.ItemOf(design.GetChild(0))->parent;
    ASSERT_EQ(red->kind, TreeItemKind::ColorBlock);
    // Open, the block takes new objects before its first object; closed, after its last one.
    EXPECT_TRUE(tree.SetDocumentPosition(*red, 0));
    EXPECT_EQ(document.GetCurrentObject(), design.GetChild(0));
    tree.collapse(tree.Model().IndexOf(red));
    EXPECT_TRUE(tree.SetDocumentPosition(*red, 0));
    EXPECT_EQ(document.GetCurrentObject(), design.GetChild(2));

    // A group takes new objects after itself, not inside.
    auto group = std::make_unique<CDesign>(0);
    group->AddChild(Object(kBlue, 200));
    design.AddChild(std::move(group));
    // Gives the group a successor, since the position after the group is expressed by the object
    // that follows it, index 4.
    design.AddChild(Object(kBlue, 300));
    // The objects were added straight to the design, so the tree has to be told to read it again
    // before the group has a row.
    tree.Rebuild();
    Oru4TreeViewData* groupItem = tree.ItemOf(design.GetChild(3));
    ASSERT_NE(groupItem, nullptr);
    ASSERT_EQ(groupItem->kind, TreeItemKind::Group);
    EXPECT_TRUE(tree.SetDocumentPosition(*groupItem, 0));
    EXPECT_EQ(document.GetCurrentObject(), design.GetChild(4));
}

// Moving the caret adds the new row's object to the selection instead of replacing it: object 0
// stays, object 2 joins, and object 1 between them is not taken along as a range would do.
TEST_F(ObjectTreeTest, ANewCaretIsSelectedWithItsObjectAndTheOthersStaySelected)
{
    CDesign& design = AddDesign({kRed, kRed, kRed});
    Attach();
    document.Selection() = {design.GetChild(0)};
    tree.SelectFromDocument(true);
    tree.SetCaretItem(*tree.ItemOf(design.GetChild(2)));
    EXPECT_EQ(tree.Caret(), tree.ItemOf(design.GetChild(2)));
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{design.GetChild(0), design.GetChild(2)}));
    EXPECT_TRUE(tree.ItemOf(design.GetChild(0))->selected);
    EXPECT_TRUE(tree.ItemOf(design.GetChild(2))->selected);
    EXPECT_FALSE(tree.ItemOf(design.GetChild(1))->selected);
}

} // namespace
} // namespace corvantia::testing
