/*
 * Plays scripted mouse and key input into COutlineGroup::HitTestObject and checks what each kind
 * of digitising adds to a fill. A test queues the events on the ClickView first and then calls
 * Click, which sets the element kind and the press position and hands the press to the group; the
 * queued events supply the rest of the gesture. Input that is cancelled or misses must leave the
 * group as it was, including any anchor points inserted on the way. The last test calls a single
 * CCmplxFill directly, without the fixture.
 */
#include "../ScriptedEditView.h"

#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

// These six are element kinds, which the group reads through the view's GetElementKind.
constexpr int kStitchDirection = 1;
constexpr int kPointPair = 2;
constexpr int kSpliceDrag = 3;
constexpr int kDirectionLine = 7;
constexpr int kSpliceLine = 8;
constexpr int kNewOutline = 0;
// Mouse actions for HitTestObject. They share the numbers 2 and 3 with kinds above but travel in a
// separate argument.
constexpr int kLeftAction = 2;
constexpr int kRightAction = 3;

// Copies the coordinates, so a list taken before an edit can still be compared after the fill is
// restitched.
std::vector<CPoint2D> Positions(const StitchArray& stitches)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Both stitch lists are the same vector, which stays empty in these tests. The defaults are public
// so that a test can choose the kind of a new outline.
class DigitizingDocument final : public COru4DocInterface {
public:
    int GetEditingMode() const override { return 1; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return stitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return stitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }
    const CPrjDefaults* GetProjectDefaults() const override { return &defaults; }

    CPrjDefaults defaults;
    std::vector<CExpandedPoint*> stitches;
};

/// The view's side: what it digitises and the document it shows.
class DigitizingView final : public COru4ViewInterface {
public:
    void ShowSizeStatus(const std::string&, int) override { }
    int GetInputMode() const override { return 0; }
    COru4DocInterface* GetDocument() const override { return document; }
    int GetElementKind() const override { return kind; }

    int kind = 0;
    // Not owned, and null in the case that digitises an outline without a document.
    COru4DocInterface* document = nullptr;
};

/// One design unit per pixel with y upward; the mouse plays a script.
class ClickView : public testing::ScriptedEditView {
public:
    /// A rubber band dragged from the press to the position and released there.
    void DragTo(const CPoint2D& end, unsigned modifiers = 0)
    {
        // The press is not queued, because it is the click passed to HitTestObject; the script
        // holds only what follows it.
        Add(InputEventKind::MouseMove, end, modifiers);
        Add(InputEventKind::LeftUp, end, modifiers);
    }
    /// A line digitised from the press through the points, finished with Enter.
    void DigitizeThrough(const Points& points)
    {
        // The release of the opening press comes first, then a press and release for each point,
        // then Enter. Two points therefore make six events.
        Add(InputEventKind::LeftUp, start, 0);
        for (const CPoint2D& p : points) {
            Add(InputEventKind::LeftDown, p, 0);
            Add(InputEventKind::LeftUp, p, 0);
        }
        Key(InputKey::kReturn);
    }
    void Key(int key)
    {
        // Each event is stamped 50 later than the one before, which keeps the script in time order
        // across several gestures.
        time += 50;
        script.Add({InputEventKind::KeyDown, 0, 0, key, 0, time});
    }

    // Where the opening press happens; DigitizeThrough reads it at the moment it queues the first
    // release.
    CPoint2D start;

private:
    void Add(InputEventKind kind, const CPoint2D& p, unsigned modifiers)
    {
        double x = 0;
        double y = 0;
        // The script carries device coordinates, whereas the tests state positions in design
        // units.
        DeviceFromDesign(p, x, y);
        time += 50;
        script.Add({kind, x, y, 0, modifiers, time});
    }
    unsigned time = 0;
};

/// A fill of 400 x 300 with a hole of 100 x 100 in the middle.
struct DigitizeClickFixture : ::testing::Test {
    DigitizeClickFixture()
    {
        RegisterFillClasses();
        RegisterEditTexts();
        group.AddFillOutline(Rectangle(0, 0, 400, 300));
        group.AddFillOutline(Rectangle(150, 100, 250, 200));
        group.CalcWireframeAt({}, 4);
        group.GenerateStitches(1);
        viewInterface.document = &document;
    }

    // The script has to be queued before this call. The modifiers given here describe the press
    // and are separate from those on the queued events, so a Shift drag passes them in both
    // places.
    int Click(int kind, const CPoint2D& at, int action = kLeftAction, unsigned modifiers = 0)
    {
        viewInterface.kind = kind;
        view.start = at;
        EditContext context{view, selection};
        context.modifiers = modifiers;
        return group.HitTestObject(context, &viewInterface, at, action, 0);
    }

    // Counts the points of the top-level outlines only. Splice lines are not included, so a change
    // in the total reveals anchors inserted into the outlines or taken back.
    std::size_t OutlinePointCount() const
    {
        std::size_t count = 0;
        for (const auto& child : group.Children())
            count += child->MainPoints().size();
        return count;
    }

    COutlineGroup group{nullptr};
    ClickView view;
    DigitizingView viewInterface;
    DigitizingDocument document;
    std::vector<DigitizePoint*> selection;
};

using OutlineGroupDigitizeClick = DigitizeClickFixture;

TEST_F(OutlineGroupDigitizeClick, ADraggedStitchDirectionLaysRecordsAcrossTheRunsOrAlongTheOutlineWithShift)
{
    // Once the group has a record, a line across the hole meets two runs of the fill and lays one record on each;
    // with Shift it lies along the nearest outline.
    view.DragTo({50, 350});
    EXPECT_EQ(Click(kStitchDirection, {50, -50}), 1);
    ASSERT_EQ(group.DirectionEndPositions().size(), 1u);
    // At y 150 the line crosses the fill from x 0 to 150 and from 250 to 400, on either side of
    // the hole. That adds two records to the one laid at x 50, where the line passes beside the
    // hole.
    view.DragTo({450, 150});
    EXPECT_EQ(Click(kStitchDirection, {-50, 150}), 1);
    EXPECT_EQ(group.DirectionEndPositions().size(), 3u);

    group.ClearDirectionRecords();
    view.DragTo({450, 150}, kModifierShift);
    EXPECT_EQ(Click(kStitchDirection, {-50, 150}, kLeftAction, kModifierShift), 1);
    EXPECT_EQ(group.DirectionEndPositions().size(), 1u);

    // A cancelled drag adds nothing but still answers a click on the group.
    const auto kept = group.m_directionPoints;
    view.Key(InputKey::kEscape);
    EXPECT_EQ(Click(kStitchDirection, {-50, 150}), 1);
    EXPECT_EQ(group.m_directionPoints, kept);
}

TEST_F(OutlineGroupDigitizeClick, APointPairJoinsTwoOutlinePointsAndAMissedEndAddsNone)
{
    view.DragTo({150, 100});
    EXPECT_EQ(Click(kPointPair, {0, 0}), 1);
    // A pair is stored as two consecutive entries, so a size of 2 means one pair.
    ASSERT_EQ(group.m_PointPairs.size(), 2u);
    EXPECT_EQ(group.m_PointPairs[0], group.Children()[0]->MainPoints()[0]);
    EXPECT_EQ(group.m_PointPairs[1], group.Children()[1]->MainPoints()[0]);
    EXPECT_EQ(group.m_PointPairs[0]->GetType(), 9);
    EXPECT_EQ(group.m_PointPairs[1]->GetType(), 9);

    // The drag starts on the corner at (400, 0) but ends inside the fill, away from both outlines.
    // The list must not keep the one end that was found.
    view.DragTo({75, 50});
    EXPECT_EQ(Click(kPointPair, {400, 0}), 1);
    EXPECT_EQ(group.m_PointPairs.size(), 2u);
}

TEST_F(OutlineGroupDigitizeClick, SpliceLinesAreAnchoredAtBothEndsOrLeaveTheGroupAsItWas)
{
    // Dragged: anchors are found on the outlines at both ends.
    view.DragTo({150, 150});
    // Both ends fall in the middle of a side, so each needs a new point and the total rises from 8
    // to 10.
    EXPECT_EQ(Click(kSpliceDrag, {0, 150}), 1);
    ASSERT_EQ(group.SpliceLines().size(), 1u);
    const std::size_t withFirst = OutlinePointCount();
    EXPECT_EQ(withFirst, 10u); // both ends became outline corners

    // Digitised: the line's ends take the anchors' positions and links.
    view.DigitizeThrough({{300, 250}, {400, 250}});
    EXPECT_EQ(Click(kSpliceLine, {250, 200}), 1);
    ASSERT_EQ(group.SpliceLines().size(), 2u);
    const DigitizePointList& ends = group.SpliceLines().back()->MainPoints();
    ASSERT_GE(ends.size(), 2u);
    EXPECT_EQ(ends.back()->GetPoint(), CPoint2D(400, 250));
    EXPECT_NE(ends.front()->GetData(), 0u);
    // The line starts on the hole's existing corner (250, 200) and ends in the middle of the right
    // side, so only its end adds a point.
    EXPECT_EQ(OutlinePointCount(), withFirst + 1);

    // A last point on no outline: the line goes and the anchor inserted for its first point is taken back.
    view.DigitizeThrough({{75, 50}});
    EXPECT_EQ(Click(kSpliceLine, {0, 50}), 0);
    EXPECT_EQ(group.SpliceLines().size(), 2u);
    EXPECT_EQ(OutlinePointCount(), withFirst + 1);
}

TEST_F(OutlineGroupDigitizeClick, ADigitisedDirectionLineGetsItsEndKindsAndRestitchesTheFill)
{
    const std::vector<CPoint2D> before = Positions(group.Stitches());
    view.DigitizeThrough({{200, 250}, {380, 280}});
    EXPECT_EQ(Click(kDirectionLine, {20, 20}), 1);
    ASSERT_EQ(group.DirectionList().size(), 1u);
    const auto& line = static_cast<const CVectorLine&>(*group.DirectionList().front());
    // The press at (20, 20) and the two digitised points.
    ASSERT_EQ(line.MainPoints().size(), 3u);
    EXPECT_EQ(line.MainPoints().front()->GetType(), PointKind::DirectionStart);
    EXPECT_EQ(line.MainPoints().back()->GetType(), PointKind::DirectionEnd);
    EXPECT_NE(Positions(group.Stitches()), before);

    // Cancelled input and the right button add nothing.
    view.Key(InputKey::kEscape);
    EXPECT_EQ(Click(kDirectionLine, {20, 20}), 0);
    EXPECT_EQ(Click(kDirectionLine, {20, 20}, kRightAction), 0);
    EXPECT_EQ(group.DirectionList().size(), 1u);
}

TEST_F(OutlineGroupDigitizeClick, ANewOutlineTakesTheDefaultsKindAndGoesUnderTheOneSelectedOutline)
{
    struct Case {
        int outlineType;
        bool withDocument;
        bool selectOuter;
        int expectedType;
    };
    const Case cases[] = {
        {OutlineType::kFill, false, false, OutlineType::kHole}, // without a document a hole
        {OutlineType::kSplit, true, false, OutlineType::kSplit},
        {OutlineType::kHole, true, true, OutlineType::kHole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outlineType);
        // A new group for each case, because the new outline and the selection would otherwise
        // carry over into the next one.
        COutlineGroup fresh{nullptr};
        fresh.AddFillOutline(Rectangle(0, 0, 400, 300));
        fresh.CalcWireframeAt({}, 4);
        document.defaults.FillOutlineParams.m_nOutlineType = c.outlineType;
        // Without a document the defaults cannot be reached, so the kind set on the line above has
        // no effect in the first case.
        viewInterface.document = c.withDocument ? &document : nullptr;
        auto* outer = static_cast<CCmplxFillOutline*>(fresh.Children()[0].get());
        if (c.selectOuter)
            fresh.SelectSubOutline(outer);
        viewInterface.kind = kNewOutline;
        // Set before the script is built, since its first release is queued at this position.
        view.start = {50, 50};
        view.DigitizeThrough({{100, 50}, {100, 100}, {50, 100}});
        EditContext context{view, selection};
        EXPECT_NE(fresh.HitTestObject(context, &viewInterface, {50, 50}, kLeftAction, 0), 0);
        CCmplxFillOutline* added = nullptr;
        if (c.selectOuter) {
            // With the outer outline selected the new one goes beneath it, so the group still has
            // a single child.
            ASSERT_EQ(fresh.Children().size(), 1u);
            ASSERT_FALSE(outer->ChildOutlines().empty());
            added = outer->ChildOutlines().back().get();
        } else {
            ASSERT_EQ(fresh.Children().size(), 2u);
            added = static_cast<CCmplxFillOutline*>(fresh.Children()[1].get());
        }
        EXPECT_EQ(added->GetOutlineKind(), c.expectedType);
        EXPECT_GE(added->MainPoints().size(), 4u);
    }
}

TEST(ComplexFillClick, TheSelectionTestAnswersOnlyWhenTheCallerAsksForIt)
{
    CCmplxFill fill;
    for (const CPoint2D& p : Rectangle(0, 0, 100, 100))
        fill.MainPoints().Append(p, PointKind::Corner);
    fill.CalcWireframeAt({}, 4);
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    // The final argument is what asks for the selection test: with 0 the answer is 0 even for a
    // point in the middle of the fill, and with 1 it is whatever HitTestPoint returns.
    EXPECT_EQ(fill.HitTestObject(context, nullptr, {50, 50}, kLeftAction, 0), 0);
    EXPECT_EQ(fill.HitTestObject(context, nullptr, {50, 50}, kLeftAction, 1), fill.HitTestPoint({50, 50}));
}

} // namespace
} // namespace corvantia
