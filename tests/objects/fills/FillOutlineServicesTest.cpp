/*
 * Exercises what an object does with its tree of fill outlines: taking outlines in, selecting,
 * changing, grouping, replacing, deleting, copying and exporting them. Each outline is owned by
 * its parent, and the tests keep raw pointers that hold only until an operation removes the
 * outline. A walk gathers its outlines under a root of kind kParent, whereas a complex fill makes
 * its first outline the root. Most operations read m_SubSelection for their targets and then clear
 * it or point it at what replaced them, so a test selects first and acts afterwards.
 */
#include "objects/core/ObjectBaseClasses.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/OutlinePath.h"
#include "platform/graphics/RecordingSurface.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// A closed outline of the kind over the rectangle, with its curve points worked out.
std::unique_ptr<CCmplxFillOutline> Outline(int kind, double x0, double y0, double x1, double y1)
{
    auto outline = std::make_unique<CCmplxFillOutline>(kind);
    for (const CPoint2D& p : {CPoint2D{x0, y0}, CPoint2D{x1, y0}, CPoint2D{x1, y1}, CPoint2D{x0, y1}})
        outline->MainPoints().Append(p, PointKind::Corner);
    // Closed before the wireframe is worked out, so that the curve points are those of the closed
    // shape.
    outline->m_bClosed = 1;
    outline->CalcWireframeAt({}, 4);
    return outline;
}

CCmplxFillOutline* Attach(COutlines& object, std::unique_ptr<CCmplxFillOutline> outline)
{
    // The address is taken first, because an accepted outline moves into the object and leaves the
    // unique_ptr empty. A refused one stays in the parameter and is destroyed on return, hence the
    // null answer.
    CCmplxFillOutline* raw = outline.get();
    return object.PrepareFillOutline(outline) ? raw : nullptr;
}

CRect2D Bounds(CCmplxFillOutline& outline)
{
    // Worked out again so that the bounds follow points that were moved or scaled since the last
    // time.
    outline.CalcWireframeAt({}, 4);
    CRect2D r;
    outline.GetBoundingRect(r, 0);
    return r;
}

TEST(FillOutline, AFurtherContourHandedToAnOutlineBecomesAHoleInsideIt)
{
    using Contour = std::vector<CPoint2D>;
    const std::vector<Contour> contours = {
        {{0, 0}, {300, 0}, {300, 300}, {0, 300}}, {{100, 100}, {200, 100}, {200, 200}}, {{20, 20}, {60, 20}, {60, 60}}};
    // Points go in one by one. A point of kind OutlineStart opens a contour: the first fills the
    // empty outline itself, and each later one begins a child of kind kHole that receives the
    // points up to the next start.
    CCmplxFillOutline outline(OutlineType::kFill);
    for (const Contour& contour : contours)
        for (std::size_t i = 0; i < contour.size(); ++i)
            outline.AddManualPoint(DigitizePoint(contour[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));

    EXPECT_EQ(outline.MainPoints().size(), contours[0].size()) << "the first contour is the outline's own";
    ASSERT_EQ(outline.ChildOutlines().size(), 2u) << "each further contour begins a hole of its own";
    for (std::size_t k = 0; k < 2; ++k) {
        const CCmplxFillOutline& hole = *outline.ChildOutlines()[k];
        EXPECT_EQ(hole.GetOutlineKind(), OutlineType::kHole);
        EXPECT_EQ(hole.GetParentOutline(), &outline);
        std::vector<CPoint2D> points;
        for (const DigitizePoint* point : hole.MainPoints())
            points.push_back(point->GetPoint());
        EXPECT_EQ(points, contours[k + 1]);
    }
    // A hole taken away no longer takes the points that follow.
    outline.DeleteChildOutline(outline.ChildOutlines().back().get());
    outline.AddManualPoint(DigitizePoint(CPoint2D(0, 150), PointKind::Corner));
    EXPECT_EQ(outline.MainPoints().size(), contours[0].size() + 1);
}

TEST(FillOutlineServicesTest, AWalkKeepsSplitsUnderAGroupAndAComplexFillTakesItsFirstOutlineAsRoot)
{
    RegisterFillTexts();
    CWalk walk;
    // The walk has no root yet, so taking in the split also creates the group above it, and the
    // split keeps its kind.
    CCmplxFillOutline* split = Attach(walk, Outline(OutlineType::kSplit, 0, 0, 100, 100));
    ASSERT_NE(split, nullptr);
    CCmplxFillOutline* root = walk.GetRootFillOutline();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetOutlineKind(), OutlineType::kParent);
    EXPECT_EQ(root->GetTreeTitle(nullptr), "Group");
    EXPECT_EQ(split->GetParentOutline(), root);
    EXPECT_EQ(split->GetOutlineKind(), OutlineType::kSplit);

    COutlines fill(ObjectTypeCode::kComplexFill);
    auto shortSplit = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
    shortSplit->MainPoints().Append({0, 0}, PointKind::Corner);
    shortSplit->MainPoints().Append({10, 0}, PointKind::Corner);
    // Two points enclose no area, so the outline is refused: the answer is 0, the caller still
    // owns it and the fill gets no root.
    EXPECT_EQ(fill.PrepareFillOutline(shortSplit), 0);
    EXPECT_NE(shortSplit, nullptr);
    EXPECT_EQ(fill.GetRootFillOutline(), nullptr);
    // Offered as a hole, but as the first outline of a complex fill it becomes the root and its
    // kind changes to kFill. The next hole keeps its kind and goes under it.
    CCmplxFillOutline* first = Attach(fill, Outline(OutlineType::kHole, 0, 0, 100, 100));
    ASSERT_EQ(fill.GetRootFillOutline(), first);
    EXPECT_EQ(first->GetOutlineKind(), OutlineType::kFill);
    CCmplxFillOutline* hole = Attach(fill, Outline(OutlineType::kHole, 20, 20, 40, 40));
    EXPECT_EQ(hole->GetParentOutline(), first);
}

TEST(FillOutlineServicesTest, CreatedOutlinesGoUnderTheSelectedOutline)
{
    CWalk walk;
    // On an empty walk the created outline is the root and the current outline at once.
    walk.CreateFillOutline();
    CCmplxFillOutline* root = walk.GetRootFillOutline();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(walk.GetCurrentFillOutline(), root);
    CCmplxFillOutline* fill = Attach(walk, Outline(OutlineType::kFill, 0, 0, 50, 50));
    walk.SelectSubOutline(fill);
    // With a fill selected, the new outline goes under that fill instead of the root, and so it is
    // a hole.
    walk.CreateFillOutline();
    CCmplxFillOutline* hole = walk.GetCurrentFillOutline();
    EXPECT_EQ(hole->GetParentOutline(), fill);
    EXPECT_EQ(hole->GetOutlineKind(), OutlineType::kHole);
    EXPECT_EQ(hole->GetFillOutlineKind(), CVectorObject::kStageHoleOrEntry);
}

TEST(FillOutlineServicesTest, AChildOfAGroupOfSplitsSelectsItsGroupOnce)
{
    CWalk walk;
    // A group is accepted without points of its own, unlike the two-point split refused above.
    CCmplxFillOutline* group = Attach(walk, std::make_unique<CCmplxFillOutline>(OutlineType::kParent));
    CCmplxFillOutline* child = group->AddChildOutline(Outline(OutlineType::kSplit, 0, 0, 10, 10));
    walk.SelectSubOutline(child);
    // A second call for the child and one for the group itself all lead to the same entry, which
    // is stored once. A duplicate would make later operations visit the group twice.
    walk.SelectSubOutline(child);
    walk.SelectSubOutline(group);
    ASSERT_EQ(walk.m_SubSelection.size(), 1u);
    EXPECT_EQ(walk.m_SubSelection.front(), group);
    // Directly under the root, an outline is selected itself.
    walk.m_SubSelection.clear();
    walk.SelectSubOutline(group);
    EXPECT_EQ(walk.m_SubSelection, (std::vector<COutlines*>{group}));
}

TEST(FillOutlineServicesTest, PropertiesOfTheSubSelectionMergeAndSetOnlyWhatIsAsked)
{
    CWalk walk;
    CCmplxFillOutline* a = Attach(walk, Outline(OutlineType::kSplit, 0, 0, 10, 10));
    CCmplxFillOutline* b = Attach(walk, Outline(OutlineType::kSplit, 20, 0, 30, 10));
    // Only b is tiled, so the two outlines agree in kind and stitch but differ in split type.
    b->m_Params.m_bTiled = SplitKind::kTiled;
    walk.SelectSubOutline(a);
    walk.SelectSubOutline(b);
    int kind = 0, stitch = 0, split = 0;
    walk.GetSelectedOutlineProperties(&kind, &stitch, &split);
    EXPECT_EQ(kind, OutlineType::kSplit);
    EXPECT_EQ(stitch, a->m_Params.m_nFillKind);
    // 2 stands for a mixed answer: a has no split type and b is tiled.
    EXPECT_EQ(split, 2);

    // Values that came from the merge can be handed straight back: -1 leaves kind and stitch
    // alone, and 2 leaves each outline its own split type.
    walk.SetSelectedOutlineProperties(-1, -1, 2);
    EXPECT_EQ(a->GetOutlineKind(), OutlineType::kSplit);
    EXPECT_EQ(a->m_Params.m_bTiled, SplitKind::kNone);
    EXPECT_EQ(b->m_Params.m_bTiled, SplitKind::kTiled);

    // A group of splits is never a kind to choose: it is set as a split.
    walk.SetSelectedOutlineProperties(OutlineType::kParent, 210, 2);
    EXPECT_EQ(a->GetOutlineKind(), OutlineType::kSplit);
    EXPECT_EQ(b->m_Params.m_nFillKind, 210);

    CWalk empty;
    empty.GetSelectedOutlineProperties(&kind, &stitch, &split);
    // With nothing selected the outputs are overwritten with -2, which sets this case apart from a
    // mixed selection.
    EXPECT_EQ(kind, -2);
    EXPECT_EQ(split, -2);
}

TEST(FillOutlineServicesTest, DeletingTheSubSelectionRemovesOutlinesAndAnEmptyGroupRoot)
{
    CWalk walk;
    CCmplxFillOutline* fill = Attach(walk, Outline(OutlineType::kFill, 0, 0, 100, 100));
    fill->AddChildOutline(Outline(OutlineType::kHole, 10, 10, 20, 20));
    CCmplxFillOutline* other = Attach(walk, Outline(OutlineType::kSplit, 200, 0, 300, 100));
    // Nothing is selected yet, so the answer is 0 and the tree stays as it is.
    EXPECT_EQ(walk.DeleteSelectedSubOutlines(), 0);

    walk.SelectSubOutline(fill);
    RecordingSurface surface;
    // While an outline is selected, the list names that outline alone. The deletion has to reset
    // the list, or it would keep a pointer to a destroyed outline.
    ASSERT_EQ(walk.GetInvalidateRect(surface, 100, 0), 1);
    EXPECT_EQ(walk.GetInvalidateList(), (std::vector<COutlines*>{fill}));
    EXPECT_EQ(walk.DeleteSelectedSubOutlines(), 1);
    // The view invalidates the object itself, not the outline that has gone.
    EXPECT_EQ(walk.GetInvalidateList(), (std::vector<COutlines*>{&walk}));
    CCmplxFillOutline* root = walk.GetRootFillOutline();
    ASSERT_NE(root, nullptr);
    // The hole of the removed outline stays, now under the root.
    ASSERT_EQ(root->ChildOutlines().size(), 2u);
    // The root held the fill and this split. The fill goes, and its hole is added behind the
    // split, so the count is 2 again.
    EXPECT_EQ(root->ChildOutlines()[0].get(), other);
    EXPECT_EQ(root->ChildOutlines()[1]->GetOutlineKind(), OutlineType::kHole);
    EXPECT_TRUE(walk.m_SubSelection.empty());
    // The current outline is reset along with the selection, so neither refers to what was
    // deleted.
    EXPECT_EQ(walk.GetCurrentFillOutline(), nullptr);

    walk.SelectSubOutline(other);
    walk.SelectSubOutline(root->ChildOutlines()[1].get());
    // Two outlines go and the answer is still 1: it tells that outlines were deleted, not how
    // many.
    EXPECT_EQ(walk.DeleteSelectedSubOutlines(), 1);
    // A group root left without children is removed too, so the root pointer taken above is no
    // longer valid.
    EXPECT_EQ(walk.GetRootFillOutline(), nullptr);
}

/// Embedded lettering whose letters are all selected; deleting its points takes them away.
class SelectedLettering : public COutlines {
public:
    int IsLetteringObject() const override { return 1; }
    // The count is that of the selected letters, so it falls to 0 as soon as DeleteSelectedPoints
    // has run.
    int GetLetterCount() const override { return static_cast<int>(m_selected.size()); }
    void CollectSelectedLetters(OutlineList& letters) override
    {
        letters.insert(letters.end(), m_selected.begin(), m_selected.end());
    }
    int DeleteSelectedPoints(int) override
    {
        m_selected.clear();
        return 1;
    }
    void GenerateStitches(int) override { ++*m_generated; }
    OutlineList m_selected;
    // Points to a counter of the test, which outlives the lettering. It must be set before
    // GenerateStitches runs, as that writes through it unchecked.
    int* m_generated = nullptr;
};

TEST(FillOutlineServicesTest, DeletingOnlyLettersAnswers30AndLaysTheEmbeddedObjectsAgain)
{
    CWalk walk;
    CCmplxFillOutline* fill = Attach(walk, Outline(OutlineType::kFill, 0, 0, 100, 100));
    ASSERT_NE(fill, nullptr);
    COutlines letter;
    int generated = 0;
    auto emptied = std::make_unique<SelectedLettering>();
    emptied->m_selected = {&letter};
    emptied->m_generated = &generated;
    // This one has no letters selected and also counts 0, yet it stays: a lettering goes only when
    // the deletion itself emptied it.
    auto kept = std::make_unique<SelectedLettering>();
    kept->m_generated = &generated;
    CCmplxFillOutline* root = walk.GetRootFillOutline();
    root->m_EmbeddedObjects.push_back(std::move(emptied));
    root->m_EmbeddedObjects.push_back(std::move(kept));
    // The selection holds a letter and no outline, which is the case that answers 30 instead of 1.
    walk.m_SubSelection = {&letter};

    EXPECT_EQ(walk.DeleteSelectedSubOutlines(), 30);
    // The lettering that lost every letter is gone; the other one is laid again.
    ASSERT_EQ(root->m_EmbeddedObjects.size(), 1u);
    // One counter serves both letterings, so 1 means that the emptied one was not laid before it
    // was removed.
    EXPECT_EQ(generated, 1);
    EXPECT_TRUE(walk.m_SubSelection.empty());
}

TEST(FillOutlineServicesTest, DeletingAGroupAlsoTakesItsSelectedDescendants)
{
    CWalk walk;
    CCmplxFillOutline* group = Attach(walk, std::make_unique<CCmplxFillOutline>(OutlineType::kParent));
    CCmplxFillOutline* child = group->AddChildOutline(Outline(OutlineType::kSplit, 0, 0, 10, 10));
    CCmplxFillOutline* grandchild = child->AddChildOutline(Outline(OutlineType::kHole, 2, 2, 4, 4));
    // The grandchild is selected along with the group above it, so the deletion meets it both as
    // an entry of the selection and as part of a tree that is going.
    walk.m_SubSelection = {group, grandchild};
    EXPECT_EQ(walk.DeleteSelectedSubOutlines(), 1);
    // The child was not selected but goes with its group; it is not handed up to the root as the
    // hole of a deleted fill is. That leaves the root empty, and it goes as well.
    EXPECT_EQ(walk.GetRootFillOutline(), nullptr);
}

TEST(FillOutlineServicesTest, ReplacingAnOutlineScalesTheNewShapeIntoItsPlace)
{
    CWalk walk;
    CCmplxFillOutline* old = Attach(walk, Outline(OutlineType::kSplit, 0, 0, 100, 50));
    walk.SelectSubOutline(old);
    std::vector<std::unique_ptr<COutlines>> shapes;
    shapes.push_back(Outline(OutlineType::kSplit, 300, 300, 320, 320));
    // The address is noted before the replacement takes ownership, to show later that the very
    // same object was placed and not a copy.
    COutlines* shape = shapes.front().get();
    walk.ReplaceSelectedOutlines(shapes);
    EXPECT_TRUE(shapes.empty());
    CCmplxFillOutline* root = walk.GetRootFillOutline();
    ASSERT_EQ(root->ChildOutlines().size(), 1u);
    CCmplxFillOutline* placed = root->ChildOutlines().front().get();
    EXPECT_EQ(placed, shape);
    // The selection passes to the new outline, since the old one has been removed from the tree.
    EXPECT_EQ(walk.m_SubSelection, (std::vector<COutlines*>{placed}));
    const CRect2D r = Bounds(*placed);
    // 20 x 20 scaled by the smaller ratio 50 / 20, centred on the old outline's centre (50, 25).
    EXPECT_NEAR(r.right - r.left, 50, 1e-9);
    // The ratios are 100 / 20 = 5 and 50 / 20 = 2.5. The smaller one keeps the shape within the
    // old height, and half of its new width of 50 to the left of the centre is 50 - 25 = 25.
    EXPECT_NEAR(r.left, 25, 1e-9);
    EXPECT_NEAR((r.top + r.bottom) / 2, 25, 1e-9);
}

TEST(FillOutlineServicesTest, TilingSeveralOutlinesMakesOneGroupOfSplits)
{
    CWalk walk;
    CCmplxFillOutline* a = Attach(walk, Outline(OutlineType::kSplit, 0, 0, 10, 10));
    CCmplxFillOutline* b = Attach(walk, Outline(OutlineType::kSplit, 20, 0, 30, 10));
    walk.m_SubSelection = {a, b};
    // A single group takes the place of both outlines under the root, and they move into it as the
    // same objects.
    walk.SetSplitTypeOfSelection(SplitKind::kTiled);
    CCmplxFillOutline* root = walk.GetRootFillOutline();
    ASSERT_EQ(root->ChildOutlines().size(), 1u);
    CCmplxFillOutline* group = root->ChildOutlines().front().get();
    EXPECT_EQ(group->GetOutlineKind(), OutlineType::kParent);
    EXPECT_EQ(group->GetSplitKind(), SplitKind::kTiled);
    ASSERT_EQ(group->ChildOutlines().size(), 2u);
    EXPECT_EQ(a->GetParentOutline(), group);
    // The split type now sits on the group alone, so the members lose theirs and one frame serves
    // them all.
    EXPECT_EQ(a->GetSplitKind(), SplitKind::kNone);
    EXPECT_EQ(walk.m_SubSelection, (std::vector<COutlines*>{group}));
}

TEST(FillOutlineServicesTest, FinishedOutlinesOfOtherObjectsBecomeSplitsWhenHolesAreAsked)
{
    CWalk walk;
    walk.CreateFillOutline();
    CPrjDefaults defaults;
    defaults.FillOutlineParams.m_nOutlineType = OutlineType::kHole;
    defaults.FillOutlineParams.m_bTiled = SplitKind::kTiled;
    static_cast<COutlines&>(walk).DrawFillOutline(0, &defaults, 0);
    // A walk's outline lies in no fill that it could be a hole of, so the hole asked for becomes a
    // split, while the tile type is taken over unchanged.
    EXPECT_EQ(walk.GetCurrentFillOutline()->GetOutlineKind(), OutlineType::kSplit);
    EXPECT_EQ(walk.GetCurrentFillOutline()->GetSplitKind(), SplitKind::kTiled);

    COutlines fill(ObjectTypeCode::kComplexFill);
    fill.CreateFillOutline();
    fill.DrawFillOutline(0, &defaults, 0);
    // The first outline of a complex fill is its root and ends as a fill, whatever kind the
    // defaults ask for.
    EXPECT_EQ(fill.GetCurrentFillOutline()->GetOutlineKind(), OutlineType::kFill);
}

TEST(FillOutlineServicesTest, CopiesKeepTheFillOutlineTree)
{
    // The classes of the walk and of its outlines are registered before Clone is called.
    RegisterObjectBaseClasses();
    RegisterRunClasses();
    RegisterFillClasses();
    CWalk walk;
    CCmplxFillOutline* split = Attach(walk, Outline(OutlineType::kSplit, 0, 0, 100, 100));
    split->AddChildOutline(Outline(OutlineType::kHole, 10, 10, 30, 30));
    Attach(walk, Outline(OutlineType::kFill, 200, 0, 300, 100));
    const std::unique_ptr<COutlines> copy = walk.Clone();
    ASSERT_NE(copy, nullptr);
    const CCmplxFillOutline* root = copy->GetRootFillOutline();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetOutlineKind(), OutlineType::kParent);
    ASSERT_EQ(root->ChildOutlines().size(), 2u);
    const CCmplxFillOutline& first = *root->ChildOutlines()[0];
    EXPECT_EQ(first.GetOutlineKind(), OutlineType::kSplit);
    EXPECT_EQ(first.MainPoints().size(), 4u);
    ASSERT_EQ(first.ChildOutlines().size(), 1u);
    // The link must lead to the copied parent. One that still led into the source tree would
    // dangle once the source is destroyed.
    EXPECT_EQ(first.ChildOutlines()[0]->GetParentOutline(), &first);
    EXPECT_EQ(root->ChildOutlines()[1]->GetOutlineKind(), OutlineType::kFill);
}

TEST(FillOutlineServicesTest, AnOutlineWritesItselfAndThenItsHolesAsPathsInTheExportColour)
{
    auto outline = Outline(OutlineType::kFill, 0, 0, 400, 300);
    outline->AddChildOutline(Outline(OutlineType::kHole, 100, 100, 200, 200));
    std::vector<CPoint2D> starts;
    std::vector<int> colours;
    // No pen width goes out ahead of the outline: the width is 0.
    bool widthFirst = false;
    OutlinePathTarget target;
    // The code decides what values points to, so each cast is made only after its code has been
    // matched: a point for kMoveTo, an int for kColor. A line width counts only while no path has
    // started.
    target.elements = [&](int code, const void* values) {
        if (code == PathElement::kMoveTo)
            starts.push_back(*static_cast<const CPoint2D*>(values));
        else if (code == PathElement::kColor)
            colours.push_back(*static_cast<const int*>(values));
        else if (code == PathElement::kLineWidth && starts.empty())
            widthFirst = true;
    };
    EXPECT_EQ(outline->ConvertToVectorObjects(target), 0);
    // One path for the outline and one for its hole, in that order, each starting at its first
    // corner.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], CPoint2D(0, 0));
    EXPECT_EQ(starts[1], CPoint2D(100, 100));
    // Without this check the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(colours.empty());
    for (int colour : colours)
        EXPECT_EQ(colour, 0x010000);
    EXPECT_FALSE(widthFirst);
}

} // namespace
} // namespace corvantia
