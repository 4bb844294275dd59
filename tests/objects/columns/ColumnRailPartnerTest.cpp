#include "objects/ScriptedEditView.h"

#include "objects/columns/Column.h"
#include "objects/editing/OutlineEdit.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia {
namespace {

/// A point-pair column of three pairs: the first rail along y 0 through x 0, 1600 and 3200, the second along
/// y 600 through x 0, `secondMiddle` and 3200.
void MakeThreePairs(CColumn1& column, double secondMiddle, bool directionLines)
{
    for (const double x : {0.0, 1600.0, 3200.0})
        column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
    for (const double x : {0.0, secondMiddle, 3200.0})
        column.m_rail2Points.Append(CPoint2D(x, 600), PointKind::Corner);
    if (directionLines)
        column.InitDirectionPoints();
    column.CalcWireframeAt({}, 4);
}

TEST(ColumnRailPartner, ThePartnerLiesAtTheSameShareOfTheOtherRailsSegment)
{
    struct Case {
        const char* name;
        bool directionLines;
        double secondMiddle;
        CPoint2D press;
        CPoint2D inserted;
        CPoint2D partner;
    };
    // The point goes in after the digitised point that starts the pressed segment, and its partner at the same
    // share of the matching segment by path length, whether or not the column carries direction lines, whose
    // vertices share the computed rails with the digitised points.
    const Case cases[] = {
        {"middle of the first rail's segment", false, 1600, {800, 0}, {800, 0}, {800, 600}},
        {"middle, with direction lines", true, 1600, {800, 0}, {800, 0}, {800, 600}},
        {"a quarter, with direction lines", true, 1600, {400, 0}, {400, 0}, {400, 600}},
        {"a quarter of a shorter segment", true, 800, {400, 0}, {400, 0}, {200, 600}},
        {"second rail, into its last segment", true, 800, {2000, 600}, {2000, 600}, {2400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumn1 column(nullptr);
        MakeThreePairs(column, c.secondMiddle, c.directionLines);
        testing::ScriptedEditView view;
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        context.editMode = EditMode::kWireframe;
        DigitizePoint* point = nullptr;
        ASSERT_EQ(column.PointEditor()->InsertPointAt(context, c.press, PointKind::Corner, &point), 2);
        ASSERT_EQ(column.m_rail1Points.size(), 4u);
        ASSERT_EQ(column.m_rail2Points.size(), 4u);
        const bool onFirst = c.press.y == 0;
        const std::size_t at = onFirst ? 1 : 2;
        const DigitizePointList& receiving = onFirst ? column.m_rail1Points : column.m_rail2Points;
        const DigitizePointList& other = onFirst ? column.m_rail2Points : column.m_rail1Points;
        EXPECT_EQ(receiving[at], point);
        EXPECT_NEAR(point->GetPoint().Distance(c.inserted), 0.0, 1e-6);
        EXPECT_NEAR(other[at]->GetPoint().Distance(c.partner), 0.0, 1e-6)
            << "partner at " << other[at]->GetPoint().x << ", " << other[at]->GetPoint().y;
        EXPECT_EQ(column.RailsPairUp(), 1);
    }
}

} // namespace
} // namespace corvantia
