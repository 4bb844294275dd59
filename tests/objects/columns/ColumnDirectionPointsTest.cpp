/*
 * Exercises the direction lines that run from one rail of a column to the other, in the test
 * shells below and in single-line and point-pair columns. Lines get in by a click, by a drawn
 * line, or by a scripted drag in an edit view; the wireframe calculation then turns the records
 * into handles, two per line, and lays them into the rails. The tests therefore change points or
 * records first, recompute the wireframe next, and read handles or stitches last. Coordinates are
 * small design units, so expected crossings can be worked out by hand.
 */
#include "objects/ScriptedEditView.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/input/InputSource.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

/// A two-rail column with direction lines switched on; its wireframe computation lays them into the rails.
class AppliedColumn : public CColumn2 {
public:
    // The rails must be filled before the wireframe is computed from them.
    // ClearDirectionPoints(false) leaves the column with an empty list of lines but with its
    // direction state on, which is what sets this shell apart from a column that has never had
    // lines.
    AppliedColumn(std::initializer_list<CPoint2D> first, std::initializer_list<CPoint2D> second) : CColumn2(nullptr)
    {
        for (const CPoint2D& p : first)
            m_rail1Points.Append(p, PointKind::Corner);
        for (const CPoint2D& p : second)
            m_rail2Points.Append(p, PointKind::Corner);
        ClearDirectionPoints(false);
        CalcWireframeAt({}, 4);
    }
};

TEST(ColumnDirectionPointsTest, AClickAddsALineWithinTheToleranceAwayFromDigitisedPoints)
{
    // Expected outcome of one click on a column whose rails run along y 0 and y 40, each a single
    // segment 100 long.
    struct Case {
        int zoom;
        CPoint2D click;
        bool added;
    };
    // At zoom 100 a click 9 units from the rail still counts and one 20 units away does not. At
    // zoom 1000 the reach in design units shrinks, so 3 units is too far and 1.5 is accepted. On
    // the rail itself, x 0.5 is refused as too near the digitised point at 0, while x 2 is far
    // enough.
    for (const Case& c :
        {Case{100, {50, 1}, true}, Case{100, {50, 9}, true}, Case{100, {50, 20}, false}, Case{100, {0.5, 0}, false},
            Case{100, {2, 0}, true}, Case{1000, {50, 3}, false}, Case{1000, {50, 1.5}, true}}) {
        AppliedColumn column({{0, 0}, {100, 0}}, {{0, 40}, {100, 40}});
        EXPECT_EQ(column.AddDirectionPointAt(c.zoom, c.click), c.added) << c.click.x << "," << c.click.y;
        if (!c.added)
            continue;
        ASSERT_EQ(column.m_directionPoints.size(), 1u);
        // With one segment of length 100 the fraction is simply x / 100, so a click at x 50 gives
        // 0.5 on both rails.
        EXPECT_NEAR(column.m_directionPoints[0].first.fraction, c.click.x / 100.0, 1e-9);
        EXPECT_NEAR(column.m_directionPoints[0].second.fraction, c.click.x / 100.0, 1e-9);
    }
}

TEST(ColumnDirectionPointsTest, DrawnLinesAddOneLinePerPairOfCrossingsAndRemoveLinesTheyCross)
{
    // A U-shaped column: a line across both legs meets each rail twice.
    AppliedColumn u({{0, 200}, {0, 0}, {200, 0}, {200, 200}}, {{40, 200}, {40, 40}, {160, 40}, {160, 200}});
    // At y 100 the line meets the first rail at x 0 and 200 and the second at x 40 and 160, which
    // makes two pairs and so two records.
    EXPECT_TRUE(u.InsertDirectionLineAt({-10, 100}, {210, 100}));
    EXPECT_EQ(u.m_directionPoints.size(), 2u);

    AppliedColumn straight({{0, 0}, {100, 0}}, {{0, 40}, {100, 40}});
    EXPECT_TRUE(straight.InsertDirectionLineAt({30, -10}, {30, 50}));
    ASSERT_EQ(straight.m_directionPoints.size(), 1u);
    // The new line meets the rails at x 26.67 and 53.33. The line already there stands at x 30 on
    // both, so the two cross inside the column and the older one goes, leaving the count at one.
    EXPECT_TRUE(straight.InsertDirectionLineAt({20, -10}, {60, 50}));
    ASSERT_EQ(straight.m_directionPoints.size(), 1u);
    // The crossing at y 0 lies a sixth of the way from (20, -10) to (60, 50): 20 + 40 / 6 = 26.67,
    // which is 80 / 300 of the segment.
    EXPECT_NEAR(straight.m_directionPoints[0].first.fraction, 80.0 / 300.0, 1e-9);
    // This short line ends left of the column and meets neither rail, so nothing is added and the
    // call returns false.
    EXPECT_FALSE(straight.InsertDirectionLineAt({-10, 20}, {-5, 20}));
}

TEST(ColumnDirectionPointsTest, DeletingAPointKeepsTheLinesInPlace)
{
    AppliedColumn column({{0, 0}, {100, 0}, {300, 0}}, {{0, 40}, {100, 40}, {300, 40}});
    ASSERT_TRUE(column.InsertDirectionLineAt({150, -10}, {150, 50}));
    ASSERT_EQ(column.m_directionPoints[0].first.segment, 1);
    // Runs while vertex 1 is still in both rails, so the lengths of the two segments about to
    // merge can still be measured. Removing the vertices first would leave the record pointing at
    // segment 1, which no longer exists.
    column.AdjustDirectionPoints(1, false, 0);
    column.m_rail1Points.Remove(column.m_rail1Points[1]);
    column.m_rail2Points.Remove(column.m_rail2Points[1]);
    column.CalcWireframeAt({}, 4);
    ASSERT_EQ(column.m_directionPoints.size(), 1u);
    EXPECT_EQ(column.m_directionPoints[0].first.segment, 0);
    // The line was a quarter of the way along the 200 long second segment. In the merged segment
    // that is (100 + 50) / 300 = 0.5.
    EXPECT_NEAR(column.m_directionPoints[0].first.fraction, 0.5, 1e-9);
    // The line's ends sit at x = 150 on both rails.
    ASSERT_EQ(column.DirectionHandles().size(), 2u);
    EXPECT_NEAR(column.DirectionHandles()[0]->GetX(), 150.0, 1e-9);

    // Deleting the first point removes the lines of the first section.
    AppliedColumn first({{0, 0}, {100, 0}, {300, 0}}, {{0, 40}, {100, 40}, {300, 40}});
    ASSERT_TRUE(first.InsertDirectionLineAt({50, -10}, {50, 50}));
    // The adjustment alone drops the record; no vertex has been removed and no wireframe computed
    // at this point.
    first.AdjustDirectionPoints(0, false, 0);
    EXPECT_TRUE(first.m_directionPoints.empty());
}

TEST(ColumnDirectionPointsTest, DraggingAnEndStopsAtTheNextLine)
{
    RegisterDesignCoreClasses();
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0})
        line.m_mainPoints.Append(CPoint2D(x, 0), PointKind::Corner);
    const CPoint2D w1(0, 0);
    const CPoint2D w2(0, 20);
    line.SetWidthPoint(&w1, WidthPointKind::kFirst);
    line.SetWidthPoint(&w2, WidthPointKind::kSecond);
    line.CalcWireframeAt({}, 4);
    // No line was inserted here: the wireframe calculation itself produced two records for the
    // four main points.
    ASSERT_EQ(line.m_directionPoints.size(), 2u);
    ASSERT_EQ(line.DirectionHandles().size(), 4u);
    // Copied by value, because the handles are read afresh after the wireframe is recomputed.
    // Index 2 is the first end of the second line, the neighbour of the end being dragged.
    const CPoint2D next = line.DirectionHandles()[2]->GetPoint();
    DigitizePoint* handle = line.DirectionHandles()[0].get();
    // A shift of 500 would carry the end past its neighbour and off the 300 long line, so the
    // limit has to take effect.
    line.OffsetPoint(handle, 500, 0);
    line.CalcWireframeAt({}, 4);
    ASSERT_EQ(line.DirectionHandles().size(), 4u);
    EXPECT_NEAR(line.DirectionHandles()[0]->GetX(), next.x, 1e-6);
}

TEST(ColumnDirectionPointsTest, DirectionEditingPicksALinesEndAndDeleteRemovesTheLine)
{
    AppliedColumn column({{0, 0}, {100, 0}, {300, 0}}, {{0, 40}, {100, 40}, {300, 40}});
    ASSERT_TRUE(column.InsertDirectionLineAt({150, -10}, {150, 50}));
    // This line meets the rails at x 241.67 and 208.33, clear of the one at x 150, so both stay.
    ASSERT_TRUE(column.InsertDirectionLineAt({250, -10}, {200, 50}));
    column.CalcWireframeAt({}, 4);
    // Gives the stitch count that the deletion below is compared with.
    column.GenerateStitches(1);
    ASSERT_EQ(column.m_directionPoints.size(), 2u);
    std::vector<DigitizePoint*> ends;
    column.GetRailLists(ends);
    ASSERT_EQ(ends.size(), 4u);
    // Counted while both lines still have their vertices in the rail.
    const std::size_t railVertices = column.OutlinePoints(1).size();

    // In direction editing a press on the second line's end on the second rail selects that end.
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    // The context works on this same vector, so a press handled through it shows up in the
    // selection here.
    EditContext context{view, selection};
    context.editMode = EditMode::kStitchDirection;
    ASSERT_NE(column.PointEditor(), nullptr);
    EXPECT_EQ(column.EditEndAt(context, ends[3]->GetPoint(), COutlineEdit::Toggle, 0), EditResult::kSelected);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0], ends[3]);

    const std::size_t stitchesBefore = column.m_stitches.size();
    // One selected end is enough to remove its whole line. The end also leaves the selection, so
    // no pointer to a removed handle stays behind.
    EXPECT_EQ(column.DeleteSelectedInAttached(selection), 1);
    EXPECT_TRUE(selection.empty());
    ASSERT_EQ(column.m_directionPoints.size(), 1u);
    ASSERT_EQ(column.DirectionHandles().size(), 2u);
    EXPECT_NEAR(column.DirectionHandles()[0]->GetX(), 150.0, 1e-9);
    // The rails no longer carry the vertex of the line that went, and the stitches were made again.
    EXPECT_LT(column.OutlinePoints(1).size(), railVertices);
    EXPECT_NE(column.m_stitches.size(), stitchesBefore);

    // A selection without a line's end leaves the lines alone.
    std::vector<DigitizePoint*> railPoint{column.m_rail1Points[1]};
    EXPECT_EQ(column.DeleteSelectedInAttached(railPoint), 0);
    EXPECT_EQ(column.m_directionPoints.size(), 1u);
}

/// A new two-rail column with no direction lines yet, sewn.
class SewnColumn : public CColumn2 {
public:
    // Leaves the direction state untouched, so HasDirectionPoints() is zero until a line is drawn.
    // The wireframe comes before the stitches, which are made from it.
    SewnColumn() : CColumn2(nullptr)
    {
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0)})
            m_rail1Points.Append(p, PointKind::Corner);
        for (const CPoint2D& p : {CPoint2D(0, 40), CPoint2D(300, 40)})
            m_rail2Points.Append(p, PointKind::Corner);
        CalcWireframeAt({}, 4);
        GenerateStitches(1);
    }
};

TEST(ColumnDirectionPointsTest, APressInDirectionEditingDrawsALineThatBecomesADirectionLine)
{
    // The script's device pixels are design units with y turned over (zoom 100); the rails lie at y 0 and 40.
    struct Case {
        std::string name;
        int editMode;
        int button;
        bool linesOn;
        CPoint2D press;
        std::vector<InputEvent> events;
        int result;
        std::size_t lines;
    };
    const CPoint2D below(150, -20);
    const InputEvent moveTo{InputEventKind::MouseMove, 130, -40};
    const InputEvent releaseAbove{InputEventKind::LeftUp, 120, -60};
    // In design units this is (140, 20), between the rails, so the drag from (150, -20) crosses
    // only the rail at y 0.
    const InputEvent releaseInside{InputEventKind::LeftUp, 140, -20};
    const InputEvent escape{InputEventKind::KeyDown, 120, -60, InputKey::kEscape};
    constexpr int kDirections = EditMode::kStitchDirection;
    const std::vector<Case> cases = {
        {"dragged across both rails", kDirections, 2, false, below, {moveTo, releaseAbove},
            EditResult::kWireframeChange, 1},
        {"across a column whose lines were on", kDirections, 2, true, below, {moveTo, releaseAbove},
            EditResult::kWireframeChange, 1},
        {"across one rail only", kDirections, 2, false, below, {releaseInside}, EditResult::kSubSelectionChanged, 0},
        {"cancelled", kDirections, 2, false, below, {moveTo, escape}, EditResult::kSubSelectionChanged, 0},
        {"in wireframe editing", EditMode::kWireframe, 2, false, below, {moveTo, releaseAbove}, EditResult::kNothing,
            0},
        {"with the right button", kDirections, 3, false, below, {moveTo, releaseAbove}, EditResult::kNothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SewnColumn column;
        // Switches the direction state on with no lines in it, so the drag starts from an empty
        // list instead of from a column without direction state.
        if (c.linesOn) {
            column.ClearDirectionPoints(false);
            column.CalcWireframeAt({}, 4);
        }
        // Taken after the set-up above, so a later difference can come only from the press.
        const StitchArray before = column.m_stitches;
        testing::ScriptedEditView view;
        // The script is filled beforehand because the press handler follows the drag to its end
        // before it returns.
        for (const InputEvent& event : c.events)
            view.script.Add(event);
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        context.editMode = c.editMode;
        EXPECT_EQ(column.HitTestHandles(context, c.press, c.button, 0, 0), c.result);
        EXPECT_EQ(column.m_directionPoints.size(), c.lines);
        EXPECT_EQ(column.DirectionHandles().size(), 2 * c.lines);
        // A drag that adds no line must leave both the stitches and the direction state as they
        // were, whichever state the column began in.
        if (c.result != EditResult::kWireframeChange) {
            EXPECT_EQ(column.m_stitches.size(), before.size()) << "the column is not sewn again";
            EXPECT_EQ(column.HasDirectionPoints() != 0, c.linesOn) << "the column keeps its direction state";
            continue;
        }
        EXPECT_TRUE(column.HasDirectionPoints());
        EXPECT_NE(column.m_stitches.size(), before.size()) << "the column is sewn again along its line";
    }
}

TEST(ColumnDirectionPointsTest, ADrawnLineSetsTheStitchAngleWhereItCrossesTheColumn)
{
    SewnColumn column;
    testing::ScriptedEditView view;
    // An intermediate position off the final line. If it were used as the end, the first crossing
    // would be at x 146; the expected 142.5 shows that the release point decides.
    view.script.Add({InputEventKind::MouseMove, 140, -30});
    view.script.Add({InputEventKind::LeftUp, 120, -60});
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    context.editMode = EditMode::kStitchDirection;
    // The line from (150, -20) to (120, 60) meets the first rail at x = 142.5 and the second at x = 127.5.
    ASSERT_EQ(column.HitTestHandles(context, {150, -20}, 2, 0, 0), EditResult::kWireframeChange);
    ASSERT_EQ(column.DirectionHandles().size(), 2u);
    EXPECT_NEAR(column.DirectionHandles()[0]->GetX(), 142.5, 1e-6);
    EXPECT_NEAR(column.DirectionHandles()[1]->GetX(), 127.5, 1e-6);
    // The stitch across the column nearest to the line leans with it, 15 units over the column's 40 (a stitch
    // of the zigzag may lean one spacing more).
    double nearest = 1e9;
    double lean = 0.0;
    const StitchArray& stitches = column.m_stitches;
    // Each pair of neighbouring stitch points is ordered by y and kept only if it spans the full
    // 40 units between the rails, give or take 1. Among those, the one whose lower end is closest
    // to x 142.5 wins.
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        CPoint2D low = stitches[i - 1].GetPoint2D();
        CPoint2D high = stitches[i].GetPoint2D();
        if (low.y > high.y)
            std::swap(low, high);
        if (std::abs(high.y - low.y - 40.0) > 1.0 || std::abs(low.x - 142.5) >= nearest)
            continue;
        nearest = std::abs(low.x - 142.5);
        lean = low.x - high.x;
    }
    // Also fails when no stitch qualified, since nearest then still holds its starting value of
    // 1e9.
    EXPECT_LT(nearest, 5.0);
    EXPECT_NEAR(lean, 15.0, 5.0);
}

TEST(ColumnDirectionPointsTest, ALineDrawnAcrossASingleLineAddsADirectionLineBetweenItsRails)
{
    RegisterDesignCoreClasses();
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0})
        line.m_mainPoints.Append(CPoint2D(x, 0), PointKind::Corner);
    const CPoint2D w1(0, 0);
    const CPoint2D w2(0, 20);
    line.SetWidthPoint(&w1, WidthPointKind::kFirst);
    line.SetWidthPoint(&w2, WidthPointKind::kSecond);
    line.CalcWireframeAt({}, 4);
    line.GenerateStitches(1);
    // The wireframe calculation may already have made lines, so the test counts from here and not
    // from zero.
    const std::size_t lines = line.m_directionPoints.size();

    testing::ScriptedEditView view;
    view.script.Add({InputEventKind::LeftUp, 160, -40});
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    context.editMode = EditMode::kStitchDirection;
    // The drag runs from (140, -40) to (160, 40) and passes the main line at x 150, midway between
    // two of its points, so the new line joins the existing ones without replacing any.
    EXPECT_EQ(line.HitTestHandles(context, {140, -40}, 2, 0, 0), EditResult::kWireframeChange);
    EXPECT_EQ(line.m_directionPoints.size(), lines + 1);
    EXPECT_EQ(line.DirectionHandles().size(), 2 * (lines + 1));
}

TEST(ColumnDirectionPointsTest, ALineDrawnAcrossAPointPairColumnKeepsThePairsItDoesNotCross)
{
    // Pairs at x 0, 100, 200 and 300 across rails at y 0 and 40, their lines not yet made into records.
    struct Case {
        std::string name;
        CPoint2D press;
        CPoint2D release;
        std::vector<double> firstRailEnds;
    };
    // The inner pairs at 100 and 200 turn into lines, the end pairs at 0 and 300 do not. In the
    // second case the drawn line meets the rails at x 107.5 and 92.5, on either side of the pair
    // at 100, and so takes its place.
    const std::vector<Case> cases = {
        {"between two pairs", {250, -20}, {250, 60}, {100, 200, 250}},
        {"across the pair at 100", {115, -20}, {85, 60}, {107.5, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumn1 column(nullptr);
        for (double x : {0.0, 100.0, 200.0, 300.0}) {
            column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
            column.m_rail2Points.Append(CPoint2D(x, 40), PointKind::Corner);
        }
        column.CalcWireframeAt({}, 4);
        column.GenerateStitches(1);
        ASSERT_FALSE(column.HasDirectionPoints());

        testing::ScriptedEditView view;
        // The release is stored in design units and needs its y turned over for the script: (85,
        // 60) becomes (85, -60).
        view.script.Add({InputEventKind::LeftUp, std::trunc(c.release.x), std::trunc(-c.release.y)});
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        context.editMode = EditMode::kStitchDirection;
        ASSERT_EQ(column.HitTestHandles(context, c.press, 2, 0, 0), EditResult::kWireframeChange);

        // Handles alternate between the rails, so line i has its first-rail end at 2 * i and its
        // second-rail end at 2 * i + 1. In the second case the order check below compares ends[1]
        // at 92.5 with ends[3] at 200.
        const auto& ends = column.DirectionHandles();
        ASSERT_EQ(ends.size(), 2 * c.firstRailEnds.size());
        for (std::size_t i = 0; i < c.firstRailEnds.size(); ++i)
            EXPECT_NEAR(ends[2 * i]->GetX(), c.firstRailEnds[i], 1e-6) << "line " << i;
        // No two lines cross: their ends on the second rail come in the order of those on the first.
        for (std::size_t i = 2; i + 1 < ends.size(); i += 2)
            EXPECT_LT(ends[i - 1]->GetX(), ends[i + 1]->GetX()) << "line " << i / 2;
    }
}

} // namespace
} // namespace corvantia
