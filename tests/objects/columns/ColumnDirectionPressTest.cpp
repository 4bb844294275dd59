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

/// Whether one of the column's lines joins the two points, in either order.
bool HasLineBetween(const CColumn& column, const CPoint2D& a, const CPoint2D& b)
{
    const auto& handles = column.DirectionHandles();
    for (std::size_t h = 0; h + 1 < handles.size(); h += 2) {
        const CPoint2D first = handles[h]->GetPoint();
        const CPoint2D second = handles[h + 1]->GetPoint();
        if ((first.Distance(a) < 1e-6 && second.Distance(b) < 1e-6)
            || (first.Distance(b) < 1e-6 && second.Distance(a) < 1e-6))
            return true;
    }
    return false;
}

TEST(ColumnDirectionPress, APressOnARailInDirectionEditingLaysALineAndLeavesTheRails)
{
    struct Case {
        std::string name;
        std::unique_ptr<CColumn> column;
        CPoint2D press;
        int inserted;
        /// Where the new line meets the other rail, when one is made.
        CPoint2D otherEnd;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"point pairs, first rail", RailsThrough<CColumn1>({0, 1600, 3200}, {0, 1600, 3200}), {800, 0}, 1, {800, 600}});
    cases.push_back({"point pairs, second rail", RailsThrough<CColumn1>({0, 1600, 3200}, {0, 1600, 3200}), {2400, 600},
        1, {2400, 0}});
    // Between the lines already there (here none) the new line lies at the same share of both rails, wherever
    // the rails' digitised points lie.
    cases.push_back({"two rails of equal points, second rail", RailsThrough<CColumn2>({0, 1600, 3200}, {0, 1600, 3200}),
        {2400, 600}, 1, {2400, 0}});
    cases.push_back({"more points on the second rail, first rail", RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000}),
        {1600, 0}, 1, {2000, 600}});
    cases.push_back({"more points on the second rail, second rail", RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000}),
        {2400, 600}, 1, {1920, 0}});
    cases.push_back({"more points on the first rail, first rail", RailsThrough<CColumn2>({0, 800, 4000}, {0, 3200}),
        {2400, 0}, 1, {1920, 600}});
    cases.push_back({"more points on the first rail, second rail", RailsThrough<CColumn2>({0, 800, 4000}, {0, 3200}),
        {2400, 600}, 1, {3000, 0}});
    cases.push_back({"too near a digitised point", RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000}), {0.5, 0}, 0, {}});
    cases.push_back({"away from the rails", RailsThrough<CColumn2>({0, 3200}, {0, 800, 4000}), {1600, 300}, 0, {}});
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
        EXPECT_TRUE(HasLineBetween(column, c.press, c.otherEnd))
            << "a line from the press to " << c.otherEnd.x << ", " << c.otherEnd.y;
    }
}

TEST(ColumnDirectionPress, ALineDrawnFromARailAcrossATwoRailColumnLiesWhereItWasDrawn)
{
    // Lines drawn straight across the column at x 2400, from beyond one rail to beyond the other, on columns
    // whose direction lines are not switched on yet, or beside a line already laid at x 400.
    struct Case {
        std::string name;
        std::vector<double> first;
        std::vector<double> second;
        bool lineBefore;
        bool fromFirstRail;
    };
    const Case cases[] = {
        {"equal points, from the first rail", {0, 1600, 3200}, {0, 1600, 3200}, false, true},
        {"equal points, from the second rail", {0, 1600, 3200}, {0, 1600, 3200}, false, false},
        {"more points on the second rail, from the first rail", {0, 3200}, {0, 800, 4000}, false, true},
        {"more points on the second rail, from the second rail", {0, 3200}, {0, 800, 4000}, false, false},
        {"more points on the first rail, from the first rail", {0, 800, 4000}, {0, 3200}, false, true},
        {"more points on the first rail, from the second rail", {0, 800, 4000}, {0, 3200}, false, false},
        {"beside a line, from the first rail", {0, 1000, 2000, 3000}, {0, 1000, 2000, 3000}, true, true},
        {"beside a line, from the second rail", {0, 1000, 2000, 3000}, {0, 1000, 2000, 3000}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto column = std::make_unique<CColumn2>(nullptr);
        for (const double x : c.first)
            column->m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        for (const double x : c.second)
            column->m_rail2Points.Append(CPoint2D(x, 600), PointKind::Corner);
        column->CalcWireframeAt({}, 4);
        if (c.lineBefore) {
            ASSERT_TRUE(column->InsertDirectionLineAt({400, -100}, {400, 700}));
            column->CalcWireframeAt({}, 4);
        }
        const std::size_t lines = column->m_directionPoints.size();
        column->Stitches().clear();

        const double from = c.fromFirstRail ? -100 : 700;
        const double to = c.fromFirstRail ? 700 : -100;
        Press press;
        press.view.script.Add({InputEventKind::MouseMove, 2400, -(from + to) / 2, 0, 0, 100});
        press.view.script.Add({InputEventKind::LeftUp, 2400, -to, 0, 0, 200});
        EXPECT_EQ(
            column->HitTestHandles(press.Context(EditMode::kStitchDirection), {2400, from}, PointKind::Corner, 0, 0),
            EditResult::kWireframeChange);
        ASSERT_EQ(column->m_directionPoints.size(), lines + 1);
        ASSERT_EQ(column->DirectionHandles().size(), 2 * (lines + 1));
        EXPECT_TRUE(HasLineBetween(*column, {2400, 0}, {2400, 600}));
        if (c.lineBefore)
            EXPECT_TRUE(HasLineBetween(*column, {400, 0}, {400, 600})) << "the line laid before stays";
        EXPECT_FALSE(column->Stitches().empty()) << "the column is sewn along its lines";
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
