/*
 * Tests hit testing, marking, dragging and inserting of single stitches through the point editor
 * of a walk. StitchEdit builds the walk, a scripted view and a small document, and passes view and
 * document to the editor in an EditContext. The marks live in the document's selected list, which
 * the editor fills and the tests read back by stitch address. Mouse moves and releases are queued
 * in the view before OnButtonDown, because that one call plays the whole gesture.
 */
#include "objects/ScriptedEditView.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/Outlines.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/input/InputSource.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia {
namespace {

using namespace EditResult;

class EditedDocument : public COru4DocInterface {
public:
    int GetEditingMode() const override { return mode; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 0; }

    int mode = EditMode::kStitches;
    std::vector<CExpandedPoint*> current;
    std::vector<CExpandedPoint*> selected;
};

/// A walk of three digitised points with stitches every 100 units along its first side, edited in a view.
struct StitchEdit {
    // Stitch i lies at x = i * 100, so stitch 4 shares (400, 0) with the second digitised point,
    // and the side up to (400, 400) has no stitches.
    StitchEdit()
    {
        for (const CPoint2D& at : {CPoint2D(0, 0), CPoint2D(400, 0), CPoint2D(400, 400)})
            walk.MainPoints().Append(at, PointKind::Corner);
        walk.CalcWireframeAt({}, 4);
        for (int i = 0; i <= 4; ++i)
            walk.Stitches().emplace_back(0, CPoint2D(i * 100.0, 0));
    }
    // Writes the mode into the shared document as well as the context, so the two agree only until
    // the next call. Use each context before making one with another mode.
    EditContext Context(int editMode = EditMode::kStitches)
    {
        document.mode = editMode;
        EditContext context{view, selection};
        context.zoom = view.zoom;
        context.editMode = editMode;
        context.document = &document;
        return context;
    }
    COutlineEdit& Editor() { return *walk.PointEditor(); }
    CExpandedPoint* Stitch(int i) { return &walk.Stitches()[static_cast<std::size_t>(i)]; }
    // Queues the moves 300 time units apart, then a release at the last point and time. Y changes
    // sign on the way: {{100, 40}, {100, 60}} becomes (100, -40) at 300 and (100, -60) at 600,
    // with the release there at 600.
    void Drag(std::initializer_list<CPoint2D> moves)
    {
        unsigned time = 0;
        CPoint2D last;
        for (const CPoint2D& at : moves) {
            view.script.Add({InputEventKind::MouseMove, at.x, -at.y, 0, 0, time += 300});
            last = at;
        }
        view.script.Add({InputEventKind::LeftUp, last.x, -last.y, 0, 0, time});
    }

    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditedDocument document;
    COutlines walk{ObjectTypeCode::kWalk};
};

TEST(StitchEditing, TheHitTestFindsStitchesInExpandedEditingAndPointsOtherwise)
{
    StitchEdit e;
    EditContext context = e.Context();
    DigitizePoint* point = nullptr;
    // Over the stitch at (100, 0): classified as a stitch; the digitised point at (400, 0) is not offered.
    EXPECT_EQ(e.Editor().HitTest(context, {102, 1}, COutlineEdit::Classify, &point, false), kOverStitch);
    EXPECT_TRUE(e.Editor().IsOverStitch());
    EXPECT_EQ(e.Editor().HitTest(context, {400, 0}, COutlineEdit::SelectOnly, &point, false), kSelected);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(e.document.selected, std::vector<CExpandedPoint*>{e.Stitch(4)}) << "the stitch lying on the point";
    // This point is 50 units from the stitches at 200 and 300. The miss must also reset the flag
    // that was set over a stitch.
    EXPECT_EQ(e.Editor().HitTest(context, {250, 0}, COutlineEdit::Classify, &point, false), kNothing);
    EXPECT_FALSE(e.Editor().IsOverStitch());

    // In wireframe editing the same press finds the digitised point; in direction editing a walk offers nothing.
    EditContext wireframe = e.Context(EditMode::kWireframe);
    EXPECT_EQ(e.Editor().HitTest(wireframe, {400, 2}, COutlineEdit::Classify, &point, false), kOverPoint);
    EXPECT_EQ(point, e.walk.MainPoints()[1]);
    EditContext directions = e.Context(EditMode::kStitchDirection);
    EXPECT_EQ(e.Editor().HitTest(directions, {400, 2}, COutlineEdit::Classify, &point, false), kNothing);
}

TEST(StitchEditing, MachineFunctionStitchesAreNeverHitAndTheModesSelectToggleAndTest)
{
    StitchEdit e;
    // The positions tested below are exactly those of these two stitches, so only the function
    // code can explain the miss.
    e.Stitch(1)->SetFunction(1);
    e.Stitch(2)->SetFunction(32);
    EditContext context = e.Context();
    for (const CPoint2D& at : {CPoint2D(100, 0), CPoint2D(200, 0)})
        EXPECT_EQ(e.Editor().HitTestStitches(context, at, COutlineEdit::Classify, nullptr), kNothing);

    CExpandedPoint* found = nullptr;
    EXPECT_EQ(e.Editor().HitTestStitches(context, {300, 0}, COutlineEdit::SelectedOnly, &found), kNothing)
        << "an unmarked stitch is not reported by the selected test";
    // Toggle appends, so the marks stand in the order they were set, 3 before 0, and not in sewing
    // order.
    EXPECT_EQ(e.Editor().HitTestStitches(context, {300, 0}, COutlineEdit::Toggle, &found), kSelected);
    EXPECT_EQ(e.Editor().HitTestStitches(context, {0, 0}, COutlineEdit::Toggle, &found), kSelected);
    EXPECT_EQ(e.document.selected, (std::vector<CExpandedPoint*>{e.Stitch(3), e.Stitch(0)}));
    EXPECT_EQ(e.Editor().HitTestStitches(context, {300, 0}, COutlineEdit::SelectedOnly, &found), kOverStitch);
    EXPECT_EQ(e.Editor().HitTestStitches(context, {300, 0}, COutlineEdit::Toggle, &found), kDeselected);
    EXPECT_EQ(e.document.selected, std::vector<CExpandedPoint*>{e.Stitch(0)});
}

TEST(StitchEditing, APressOnAStitchMarksItAndADragMovesTheMarkedStitchesAsAStitchChange)
{
    StitchEdit e;
    EditContext context = e.Context();
    // A press and release without moving marks the stitch.
    e.view.script.Add({InputEventKind::LeftUp, 100, 0, 0, 0, 10});
    EXPECT_EQ(e.Editor().OnButtonDown(context, {100, 0}, PointKind::Corner, nullptr, nullptr), kSelected);
    EXPECT_EQ(e.document.selected, std::vector<CExpandedPoint*>{e.Stitch(1)});
    EXPECT_EQ(e.Stitch(1)->GetPoint2D(), CPoint2D(100, 0));

    // Stitch 1 is still marked from the press above. The pointer goes from (100, 0) to (100, 60),
    // so the marked stitch moves by (0, 60).
    e.Drag({{100, 40}, {100, 60}});
    EXPECT_EQ(e.Editor().OnButtonDown(context, {100, 0}, PointKind::Corner, nullptr, nullptr), kStitchesChange);
    EXPECT_EQ(e.Stitch(1)->GetPoint2D(), CPoint2D(100, 60));
    EXPECT_EQ(e.Stitch(2)->GetPoint2D(), CPoint2D(200, 0)) << "unmarked stitches stay";
    EXPECT_TRUE(e.Editor().StitchesMoved());
    EXPECT_NE(e.walk.HasArchiveContext(), 0) << "the walk keeps its stitches as edited";
    EXPECT_EQ(e.walk.MainPoints()[1]->GetPoint(), CPoint2D(400, 0)) << "the outline is not touched";
}

TEST(StitchEditing, AClickOnASegmentInsertsAStitchAndAClickBesideTheMarksClearsThem)
{
    StitchEdit e;
    EditContext context = e.Context();
    // The right button puts a jump between the stitches at 200 and 300; the left a plain stitch.
    EXPECT_EQ(e.Editor().OnButtonDown(context, {250, 5}, PointKind::Curve, nullptr, nullptr), kStitchesChange);
    // The click is 5 units off the line, and the new stitch takes the clicked point, not the
    // nearest point on the line. Five stitches become six, and the new one is the only mark.
    ASSERT_EQ(e.walk.Stitches().size(), 6U);
    EXPECT_EQ(e.Stitch(3)->GetPoint2D(), CPoint2D(250, 5));
    EXPECT_EQ(e.Stitch(3)->GetFunctionCode(), 4);
    EXPECT_EQ(e.document.selected, std::vector<CExpandedPoint*>{e.Stitch(3)});
    EXPECT_TRUE(e.Editor().StitchInserted());

    // With a stitch marked, a click on a segment away from it clears the marks and inserts nothing.
    EXPECT_EQ(e.Editor().OnButtonDown(context, {50, 3}, PointKind::Corner, nullptr, nullptr), kDeselected);
    EXPECT_TRUE(e.document.selected.empty());
    EXPECT_EQ(e.walk.Stitches().size(), 6U);
    // The same click, now with no marks left, does insert: between the stitches at 0 and 100,
    // which gives the new one index 1.
    EXPECT_EQ(e.Editor().OnButtonDown(context, {50, 3}, PointKind::Corner, nullptr, nullptr), kStitchesChange);
    EXPECT_EQ(e.Stitch(1)->GetFunctionCode(), 0);
    // Too close to a stitch, or off the line, nothing goes in.
    e.document.selected.clear();
    // (301, 0) is one unit from the stitch at 300. The other two clicks aim at the segment from
    // 300 to 400 and bracket the tolerance at this zoom between 8 and 30 units.
    EXPECT_EQ(e.Editor().InsertStitch(context, {301, 0}, PointKind::Corner, true), 0) << "next to a stitch end";
    EXPECT_EQ(e.Editor().InsertStitch(context, {350, 30}, PointKind::Corner, true), 0) << "beyond the tolerance";
    EXPECT_EQ(e.Editor().InsertStitch(context, {350, 8}, PointKind::Corner, true), 1);
}

TEST(StitchEditing, AnObjectOfStitchesAloneOffersItsStitchesOnlyInExpandedEditing)
{
    StitchEdit e;
    COutlines stitches(ObjectTypeCode::kExpandedStitches);
    stitches.Stitches() = e.walk.Stitches();
    // The digitised point lies on stitch 1, so the miss in wireframe editing shows that the point
    // itself is withheld, not that nothing is there.
    stitches.MainPoints().Append({100, 0}, PointKind::Corner);
    EditContext wireframe = e.Context(EditMode::kWireframe);
    DigitizePoint* point = nullptr;
    EXPECT_EQ(stitches.PointEditor()->HitTest(wireframe, {100, 0}, COutlineEdit::Classify, &point, false), kNothing);
    EditContext expanded = e.Context();
    EXPECT_EQ(stitches.PointEditor()->HitTest(expanded, {100, 0}, COutlineEdit::Classify, &point, false), kOverStitch);
}

} // namespace
} // namespace corvantia
