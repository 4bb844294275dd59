/*
 * Checks hit testing and dragging on a column that is shown turned and shifted while its points
 * stay in its own space. PlacedColumn holds the column, its placement and a scripted view; Shown
 * converts a stored point to its place on the screen. A test queues the pointer's moves with
 * ScriptDrag first and then calls OnButtonDown, which runs the whole drag from that script and
 * returns the outcome. Presses are given as shown, and stored results go through Shown before they
 * are compared.
 */
#include "objects/ScriptedEditView.h"

#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/editing/OutlineEdit.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace corvantia {
namespace {

/// A point-pair column of three pairs, the first rail along y 0 and the second along y 600 through x 0, 1600 and
/// 3200, shown turned by 30 degrees about its middle and shifted.
struct PlacedColumn {
    PlacedColumn()
    {
        // The turn is about the column's own middle, which therefore moves only by the shift:
        // (1600, 300) is shown at (2100, 100).
        placement.RotateAbout(std::numbers::pi / 6, CPoint2D(1600, 300));
        placement.Translate(500, -200);
        for (const double x : {0.0, 1600.0, 3200.0}) {
            column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
            column.m_rail2Points.Append(CPoint2D(x, 600), PointKind::Corner);
        }
        column.SetTransformation(&placement);
        // The wireframe is computed after the placement is set, so the computed rails are those
        // shown on the screen.
        column.CalcWireframeAt({}, 4);
    }
    CPoint2D Shown(const CPoint2D& own) const { return placement.TransformCopy(own); }
    // The context is built on this object's view and selection, so the PlacedColumn has to stay
    // alive while the context is in use.
    EditContext Context()
    {
        EditContext context{view, selection};
        context.editMode = EditMode::kWireframe;
        return context;
    }
    /// Moves the pointer to `to` in steps after the start delay and releases it there.
    void ScriptDrag(const CPoint2D& from, const CPoint2D& to)
    {
        for (const double f : {0.25, 0.5, 1.0}) {
            const CPoint2D at(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
            // Script events count y downwards, so the design y is negated here and in the release
            // below.
            view.script.Add({InputEventKind::MouseMove, at.x, -at.y, 0, 0, 400});
        }
        view.script.Add({InputEventKind::LeftUp, to.x, -to.y, 0, 0, 500});
    }

    // Declared before the column and so destroyed after it: the address given to SetTransformation
    // stays valid for the column's whole life.
    CAffineTransformation placement;
    CColumn1 column{nullptr};
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
};

TEST(ColumnPlacedEditing, ARailPointIsHitWhereItsMarkIsShown)
{
    PlacedColumn placed;
    EditContext context = placed.Context();
    DigitizePoint* found = nullptr;
    EXPECT_EQ(
        placed.column.PointEditor()->HitTest(context, placed.Shown({1600, 0}), COutlineEdit::Classify, &found, false),
        EditResult::kOverPoint);
    // The hit test must answer the column's own point, not merely one at the same position.
    EXPECT_EQ(found, placed.column.m_rail1Points[1]);
    EXPECT_EQ(placed.column.PointEditor()->HitTest(context, {1600, 0}, COutlineEdit::Classify, &found, false),
        EditResult::kNothing)
        << "where the point is kept nothing is shown";
}

TEST(ColumnPlacedEditing, TheEntryIsHitAndDraggedWhereItsMarkIsShown)
{
    PlacedColumn placed;
    // The entry lies 100 to the left of the rails, which start at x 0, so a hit on it cannot be
    // confused with a rail point.
    placed.column.SetEntryPoint({-100, 300});
    const CPoint2D from = placed.Shown({-100, 300});
    EditContext context = placed.Context();
    EXPECT_EQ(placed.column.PointEditor()->HitTest(context, from, COutlineEdit::Classify, nullptr, false),
        EditResult::kOverEntry);
    // The offset is in shown coordinates, not in the column's turned space.
    const CPoint2D to = from + CPoint2D(-200, 120);
    placed.ScriptDrag(from, to);
    EXPECT_EQ(placed.column.PointEditor()->OnButtonDown(context, from, PointKind::Corner, nullptr, nullptr),
        EditResult::kWireframeChange);
    EXPECT_NEAR(placed.Shown(placed.column.GetEntryPointPtr()->GetPoint()).Distance(to), 0.0, 1e-6);
}

TEST(ColumnPlacedEditing, ADraggedRailPointIsShownWhereItIsReleased)
{
    PlacedColumn placed;
    const CPoint2D from = placed.Shown({1600, 0});
    const CPoint2D to = from + CPoint2D(-150, -200);
    placed.ScriptDrag(from, to);
    EditContext context = placed.Context();
    EXPECT_EQ(placed.column.PointEditor()->OnButtonDown(context, from, PointKind::Corner, nullptr, nullptr),
        EditResult::kWireframeChange);
    EXPECT_NEAR(placed.Shown(placed.column.m_rail1Points[1]->GetPoint()).Distance(to), 0.0, 1e-6);
    // Dragging one point of a pair leaves its partner on the other rail in place.
    EXPECT_NEAR(placed.column.m_rail2Points[1]->GetPoint().Distance({1600, 600}), 0.0, 1e-6);
}

TEST(ColumnPlacedEditing, ADraggedStraightSegmentFollowsThePointerWhereItIsShown)
{
    // A press halfway along the first rail's first segment moves both its ends with the pointer.
    PlacedColumn placed;
    const CPoint2D from = placed.Shown({800, 0});
    const CPoint2D shift(100, -250);
    placed.ScriptDrag(from, from + shift);
    EditContext context = placed.Context();
    EXPECT_EQ(placed.column.PointEditor()->OnButtonDown(context, from, PointKind::Corner, nullptr, nullptr),
        EditResult::kWireframeChange);
    for (const double x : {0.0, 1600.0}) {
        SCOPED_TRACE(x);
        const DigitizePoint* end = placed.column.m_rail1Points[x == 0 ? 0 : 1];
        // Both ends must move by the same shift as seen on the screen, so the shift is added after
        // Shown and not before it.
        EXPECT_NEAR(placed.Shown(end->GetPoint()).Distance(placed.Shown({x, 0}) + shift), 0.0, 1e-6);
    }
}

} // namespace
} // namespace corvantia
