#include "objects/ScriptedEditView.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/editing/OutlineEdit.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace corvantia {
namespace {

/// A two-rail column with direction lines switched on; its wireframe computation lays them into the rails.
class AppliedColumn : public CColumn2 {
public:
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
    struct Case {
        int zoom;
        CPoint2D click;
        bool added;
    };
    for (const Case& c :
        {Case{100, {50, 1}, true}, Case{100, {50, 9}, true}, Case{100, {50, 20}, false}, Case{100, {0.5, 0}, false},
            Case{100, {2, 0}, true}, Case{1000, {50, 3}, false}, Case{1000, {50, 1.5}, true}}) {
        AppliedColumn column({{0, 0}, {100, 0}}, {{0, 40}, {100, 40}});
        EXPECT_EQ(column.AddDirectionPointAt(c.zoom, c.click), c.added) << c.click.x << "," << c.click.y;
        if (!c.added)
            continue;
        ASSERT_EQ(column.m_directionPoints.size(), 1u);
        EXPECT_NEAR(column.m_directionPoints[0].first.fraction, c.click.x / 100.0, 1e-9);
        EXPECT_NEAR(column.m_directionPoints[0].second.fraction, c.click.x / 100.0, 1e-9);
    }
}

TEST(ColumnDirectionPointsTest, DrawnLinesAddOneLinePerPairOfCrossingsAndRemoveLinesTheyCross)
{
    // A U-shaped column: a line across both legs meets each rail twice.
    AppliedColumn u({{0, 200}, {0, 0}, {200, 0}, {200, 200}}, {{40, 200}, {40, 40}, {160, 40}, {160, 200}});
    EXPECT_TRUE(u.InsertDirectionLineAt({-10, 100}, {210, 100}));
    EXPECT_EQ(u.m_directionPoints.size(), 2u);

    AppliedColumn straight({{0, 0}, {100, 0}}, {{0, 40}, {100, 40}});
    EXPECT_TRUE(straight.InsertDirectionLineAt({30, -10}, {30, 50}));
    ASSERT_EQ(straight.m_directionPoints.size(), 1u);
    EXPECT_TRUE(straight.InsertDirectionLineAt({20, -10}, {60, 50}));
    ASSERT_EQ(straight.m_directionPoints.size(), 1u);
    EXPECT_NEAR(straight.m_directionPoints[0].first.fraction, 80.0 / 300.0, 1e-9);
    EXPECT_FALSE(straight.InsertDirectionLineAt({-10, 20}, {-5, 20}));
}

TEST(ColumnDirectionPointsTest, DeletingAPointKeepsTheLinesInPlace)
{
    AppliedColumn column({{0, 0}, {100, 0}, {300, 0}}, {{0, 40}, {100, 40}, {300, 40}});
    ASSERT_TRUE(column.InsertDirectionLineAt({150, -10}, {150, 50}));
    ASSERT_EQ(column.m_directionPoints[0].first.segment, 1);
    column.AdjustDirectionPoints(1, false, 0);
    column.m_rail1Points.Remove(column.m_rail1Points[1]);
    column.m_rail2Points.Remove(column.m_rail2Points[1]);
    column.CalcWireframeAt({}, 4);
    ASSERT_EQ(column.m_directionPoints.size(), 1u);
    EXPECT_EQ(column.m_directionPoints[0].first.segment, 0);
    EXPECT_NEAR(column.m_directionPoints[0].first.fraction, 0.5, 1e-9);
    // The line's ends sit at x = 150 on both rails.
    ASSERT_EQ(column.DirectionHandles().size(), 2u);
    EXPECT_NEAR(column.DirectionHandles()[0]->GetX(), 150.0, 1e-9);

    // Deleting the first point removes the lines of the first section.
    AppliedColumn first({{0, 0}, {100, 0}, {300, 0}}, {{0, 40}, {100, 40}, {300, 40}});
    ASSERT_TRUE(first.InsertDirectionLineAt({50, -10}, {50, 50}));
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
    ASSERT_EQ(line.m_directionPoints.size(), 2u);
    ASSERT_EQ(line.DirectionHandles().size(), 4u);
    const CPoint2D next = line.DirectionHandles()[2]->GetPoint();
    DigitizePoint* handle = line.DirectionHandles()[0].get();
    line.OffsetPoint(handle, 500, 0);
    line.CalcWireframeAt({}, 4);
    ASSERT_EQ(line.DirectionHandles().size(), 4u);
    EXPECT_NEAR(line.DirectionHandles()[0]->GetX(), next.x, 1e-6);
}

TEST(ColumnDirectionPointsTest, DirectionEditingPicksALinesEndAndDeleteRemovesTheLine)
{
    AppliedColumn column({{0, 0}, {100, 0}, {300, 0}}, {{0, 40}, {100, 40}, {300, 40}});
    ASSERT_TRUE(column.InsertDirectionLineAt({150, -10}, {150, 50}));
    ASSERT_TRUE(column.InsertDirectionLineAt({250, -10}, {200, 50}));
    column.CalcWireframeAt({}, 4);
    column.GenerateStitches(1);
    ASSERT_EQ(column.m_directionPoints.size(), 2u);
    std::vector<DigitizePoint*> ends;
    column.GetRailLists(ends);
    ASSERT_EQ(ends.size(), 4u);
    const std::size_t railVertices = column.OutlinePoints(1).size();

    // In direction editing a press on the second line's end on the second rail selects that end.
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    context.editMode = EditMode::kStitchDirection;
    ASSERT_NE(column.PointEditor(), nullptr);
    EXPECT_EQ(column.EditEndAt(context, ends[3]->GetPoint(), COutlineEdit::Toggle, 0), EditResult::kSelected);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0], ends[3]);

    const std::size_t stitchesBefore = column.m_stitches.size();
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

} // namespace
} // namespace corvantia
