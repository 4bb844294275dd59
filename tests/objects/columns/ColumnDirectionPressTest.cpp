#include "objects/ScriptedEditView.h"

#include "objects/columns/Column.h"
#include "objects/editing/OutlineEdit.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvantia {
namespace {

/// Rails along y 0 and y 600 through the given x positions, with direction lines switched on as direction
/// editing leaves them.
template <typename Column>
std::unique_ptr<Column> RailsThrough(const std::vector<double>& first, const std::vector<double>& second)
{
    auto column = std::make_unique<Column>(nullptr);
    for (const double x : first)
        column->m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
    for (const double x : second)
        column->m_rail2Points.Append(CPoint2D(x, 600), PointKind::Corner);
    column->CalcWireframeAt({}, 4);
    column->InitDirectionPoints();
    column->CalcWireframeAt({}, 4);
    return column;
}

struct Press {
    EditContext& Context(int mode)
    {
        context.editMode = mode;
        return context;
    }
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
};

TEST(ColumnDirectionPress, APressOnARailInDirectionEditingLaysALineAndLeavesTheRails)
{
    struct Case {
        std::string name;
        std::unique_ptr<CColumn> column;
        CPoint2D press;
        int inserted;
        /// Where the new line meets the second rail, when one is made.
        double secondEnd;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"point pairs, first rail", RailsThrough<CColumn1>({0, 1600, 3200}, {0, 1600, 3200}), {800, 0}, 1, 800});
    cases.push_back(
        {"point pairs, second rail", RailsThrough<CColumn1>({0, 1600, 3200}, {0, 1600, 3200}), {2400, 600}, 1, 2400});
    // Between the lines already there (here none) the new line lies at the same share of both rails.
    cases.push_back({"two rails", RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000}), {1600, 0}, 1, 2000});
    cases.push_back({"too near a digitised point", RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000}), {0.5, 0}, 0, 0});
    cases.push_back({"away from the rails", RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000}), {1600, 300}, 0, 0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumn& column = *c.column;
        const std::size_t lines = column.m_directionPoints.size();
        const std::size_t rail1 = column.m_rail1Points.size();
        const std::size_t rail2 = column.m_rail2Points.size();
        Press press;
        DigitizePoint* point = nullptr;
        EXPECT_EQ(column.PointEditor()->InsertPointAt(
                      press.Context(EditMode::kStitchDirection), c.press, PointKind::Corner, &point),
            c.inserted);
        EXPECT_EQ(point, nullptr) << "no rail point is made";
        EXPECT_EQ(column.m_rail1Points.size(), rail1);
        EXPECT_EQ(column.m_rail2Points.size(), rail2);
        ASSERT_EQ(column.m_directionPoints.size(), lines + c.inserted);
        if (!c.inserted)
            continue;
        column.CalcWireframeAt({}, 4);
        bool found = false;
        for (std::size_t h = 0; h + 1 < column.DirectionHandles().size(); h += 2)
            found = found
                || (column.DirectionHandles()[h]->GetPoint().Distance(c.press) < 1e-6
                       || column.DirectionHandles()[h + 1]->GetPoint().Distance(c.press) < 1e-6)
                    && (column.DirectionHandles()[h + 1]->GetPoint().Distance(CPoint2D(c.secondEnd, 600)) < 1e-6);
        EXPECT_TRUE(found) << "a line from the press to x " << c.secondEnd << " on the second rail";
    }
}

TEST(ColumnDirectionPress, APressThroughTheObjectIsOneWireframeChangeAndSewsTheColumnAgain)
{
    auto column = RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000});
    column->Stitches().clear();
    ASSERT_TRUE(column->Stitches().empty());
    Press press;
    press.view.script.Add({InputEventKind::LeftUp, 1600, 0});
    std::vector<DigitizePoint*>& selection = press.selection;
    selection.push_back(column->m_rail1Points[0]);
    EXPECT_EQ(column->HitTestHandles(press.Context(EditMode::kStitchDirection), {1600, 0}, PointKind::Corner, 0, 0),
        EditResult::kWireframeChange);
    EXPECT_EQ(column->m_directionPoints.size(), 1u);
    EXPECT_EQ(column->DirectionHandles().size(), 2u);
    EXPECT_TRUE(selection.empty());
    EXPECT_FALSE(column->Stitches().empty()) << "the column is sewn again along its lines";
}

TEST(ColumnDirectionPress, APressThatLaysNoLineEndsWithItsReleaseAndReadsNothingAfterIt)
{
    // A press on the first rail that the column refuses: a two-rail column whose direction lines are not switched
    // on yet, as it is when its input leads on into its directions. The press's release ends the segment drag;
    // what follows it is for the next press, which here would lay a line across both rails.
    auto column = std::make_unique<CColumn2>(nullptr);
    for (const double x : {0.0, 3200.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 600), PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    ASSERT_FALSE(column->HasDirectionPoints());
    Press press;
    ScriptedInputSource& script = press.view.script;
    script.Add({InputEventKind::LeftUp, 1600, 0, 0, 0, 100});
    script.Add({InputEventKind::MouseMove, 1700, -900, 0, 0, 400});
    script.Add({InputEventKind::LeftDown, 1700, -900, 0, 0, 500});
    script.Add({InputEventKind::LeftUp, 1700, -900, 0, 0, 600});
    EXPECT_EQ(column->HitTestHandles(press.Context(EditMode::kStitchDirection), {1600, 0}, PointKind::Corner, 0, 0),
        EditResult::kSubSelectionChanged);
    EXPECT_TRUE(column->m_directionPoints.empty()) << "no line is laid";
    EXPECT_FALSE(column->HasDirectionPoints()) << "the column is left as it was";
    EXPECT_EQ(column->m_rail1Points.size(), 2u);
    int left = 0;
    while (!script.Empty()) {
        script.NextEvent();
        ++left;
    }
    EXPECT_EQ(left, 3) << "the events after the release are left unread";
}

TEST(ColumnDirectionPress, APointPutIntoARailKeepsTheLinesWhereTheyWere)
{
    // A line across the middle of the second section, then a point into the first section's first rail (and its
    // partner into the second rail for point pairs). The line stays where it lay; point pairs get a line at
    // the new pair as at every inner pair.
    struct Case {
        std::string name;
        std::unique_ptr<CColumn> column;
        std::size_t lines;
    };
    std::vector<Case> cases;
    cases.push_back({"point pairs", RailsThrough<CColumn1>({0, 1600, 3200}, {0, 1600, 3200}), 3});
    cases.push_back({"two rails", RailsThrough<CColumn2>({0, 1600, 3200}, {0, 1600, 3200}), 1});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumn& column = *c.column;
        ASSERT_TRUE(column.AddDirectionPointAt(100, {2400, 0}));
        column.CalcWireframeAt({}, 4);
        Press press;
        ASSERT_NE(column.PointEditor()->InsertPointAt(
                      press.Context(EditMode::kWireframe), {800, 0}, PointKind::Corner, nullptr),
            0);
        column.CalcWireframeAt({}, 4);
        ASSERT_EQ(column.m_directionPoints.size(), c.lines);
        ASSERT_EQ(column.DirectionHandles().size(), 2 * c.lines);
        std::vector<double> firstEnds;
        for (std::size_t h = 0; h < column.DirectionHandles().size(); h += 2)
            firstEnds.push_back(column.DirectionHandles()[h]->GetPoint().x);
        EXPECT_NEAR(firstEnds.back(), 2400, 1e-6) << "the line across the second section";
        if (c.lines == 3) {
            EXPECT_NEAR(firstEnds[0], 800, 1e-6) << "the new pair's line";
            EXPECT_NEAR(firstEnds[1], 1600, 1e-6) << "the old middle pair's line";
        }
        EXPECT_NEAR(column.DirectionHandles().back()->GetPoint().x, 2400, 1e-6);
    }
}

TEST(ColumnDirectionPress, AnEndOfALineDraggedAlongItsRailStopsWhereItIsReleased)
{
    // Point pairs at 0, 1600 and 3200 with their own line at the middle pair and one added at 800; the added
    // line's second-rail end is dragged from 800 to 1200, short of the middle pair's line.
    auto column = RailsThrough<CColumn1>({0, 1600, 3200}, {0, 1600, 3200});
    ASSERT_TRUE(column->AddDirectionPointAt(100, {800, 0}));
    column->CalcWireframeAt({}, 4);
    ASSERT_EQ(column->DirectionHandles().size(), 4u);
    const CPoint2D end = column->DirectionHandles()[1]->GetPoint();
    ASSERT_NEAR(end.Distance({800, 600}), 0.0, 1e-6);

    Press press;
    for (const double x : {900.0, 1100.0, 1200.0})
        press.view.script.Add({InputEventKind::MouseMove, x, -600, 0, 0, 400});
    press.view.script.Add({InputEventKind::LeftUp, 1200, -600, 0, 0, 500});
    EXPECT_EQ(column->PointEditor()->OnButtonDown(
                  press.Context(EditMode::kStitchDirection), end, PointKind::Corner, nullptr, nullptr),
        EditResult::kWireframeChange);
    ASSERT_EQ(column->DirectionHandles().size(), 4u);
    EXPECT_NEAR(column->DirectionHandles()[0]->GetPoint().Distance({800, 0}), 0.0, 1e-6);
    EXPECT_NEAR(column->DirectionHandles()[1]->GetPoint().Distance({1200, 600}), 0.0, 1e-6)
        << "released at " << column->DirectionHandles()[1]->GetPoint().x;
    EXPECT_NEAR(column->DirectionHandles()[3]->GetPoint().Distance({1600, 600}), 0.0, 1e-6);
}

} // namespace
} // namespace corvantia
