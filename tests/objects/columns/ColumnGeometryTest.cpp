#include "objects/columns/Column.h"
#include "objects/core/Oru4Interfaces.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::unique_ptr<CColumn1> Straight(double length, double width)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x : {0.0, length}) {
        column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, width), PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    return column;
}

TEST(ColumnGeometry, AreaWidthAndRailPositions)
{
    auto column = Straight(200, 40);
    // First rail forwards along y = 0, second backwards along y = 40: counter-clockwise.
    EXPECT_DOUBLE_EQ(column->GetColumnArea(0), 8000.0);
    column->m_rail1Points.Reverse();
    column->m_rail2Points.Reverse();
    column->CalcWireframeAt({}, 4);
    EXPECT_DOUBLE_EQ(column->GetColumnArea(0), -8000.0);

    // A column widening from 20 to 60: the typical width is the 75th percentile of the samples.
    CColumn1 wedge(nullptr);
    wedge.m_rail1Points.Append({0, 0}, PointKind::Corner);
    wedge.m_rail1Points.Append({100, 0}, PointKind::Corner);
    wedge.m_rail2Points.Append({0, 20}, PointKind::Corner);
    wedge.m_rail2Points.Append({100, 60}, PointKind::Corner);
    wedge.CalcWireframeAt({}, 4);
    int samples = 0;
    const double width = wedge.GetAverageWidth(&samples);
    EXPECT_GT(samples, 50);
    EXPECT_NEAR(width, 50.0, 1.0);

    // Beyond the end (the reversed rail ends at x = 0) the unclamped projection gives a position past 1.
    EXPECT_NEAR(column->DistanceToRail({100, -10}, nullptr, true, true), 0.5, 1e-9);
    EXPECT_NEAR(column->DistanceToRail({100, -10}, nullptr, true, false), 10.0, 1e-9);
    EXPECT_GT(column->DistanceToRail({-50, 0}, nullptr, true, true), 1.0);
    EXPECT_NEAR(column->DistanceToRail({100, 45}, nullptr, false, false), 5.0, 1e-9);
}

TEST(ColumnGeometry, FullRectangleMakesRoomForTheEntryMark)
{
    auto column = Straight(200, 40);
    CRect2D bounds;
    ASSERT_EQ(column->GetBoundingRect(bounds, 0), 1);
    EXPECT_EQ(bounds.left, 0.0);
    EXPECT_EQ(bounds.top, 40.0);
    CRect2D plain;
    column->GetFullBoundingRect(plain);
    column->SetEntryPoint({0, 20});
    CRect2D marked;
    column->GetFullBoundingRect(marked);
    EXPECT_LT(marked.left, plain.left);
    EXPECT_EQ(marked.right, plain.right);
}

TEST(ColumnGeometry, ASequinColumnIsAsLargeAsItsStitches)
{
    for (const int mode : {CDecorativeParams::kSequinMode, 0}) {
        auto column = Straight(200, 40);
        column->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        column->m_pDecorativeParams->Mode = mode;
        // A sequin laid beyond the second rail.
        column->Stitches().push_back(CExpandedPoint(0, CPoint2D(100, 57)));
        column->m_bBoundsValid = 0;
        CRect2D bounds;
        ASSERT_EQ(column->GetBoundingRect(bounds, 0), 1);
        EXPECT_EQ(bounds.top, mode == CDecorativeParams::kSequinMode ? 57.0 : 40.0) << mode;
    }
}

/// A document that only holds the stitch selection.
struct StitchDocument : COru4DocInterface {
    int GetEditingMode() const override { return mode; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 0; }
    int mode = 3;
    std::vector<CExpandedPoint*> current;
    std::vector<CExpandedPoint*> selected;
};

TEST(ColumnGeometry, StitchesAreSelectedByRectangleAndPairsGiveDirectionLines)
{
    auto column = Straight(200, 40);
    column->GenerateStitches(1);
    StitchDocument document;
    EXPECT_EQ(column->HitTestVector(&document, CRect2D(-5, 50, 60, -5)), 45400);
    const std::size_t inside = document.selected.size();
    EXPECT_GT(inside, 5u);
    EXPECT_LT(inside, column->m_stitches.size());
    EXPECT_EQ(column->HitTestVector(&document, CRect2D(500, 600, 600, 500)), 45401);
    document.mode = 0;
    EXPECT_EQ(column->HitTestVector(&document, CRect2D(-5, 50, 60, -5)), 0);

    CColumn1 bent(nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0}) {
        bent.m_rail1Points.Append({x, 0}, PointKind::Corner);
        bent.m_rail2Points.Append({x, 40}, PointKind::Corner);
    }
    bent.CalcWireframeAt({}, 4);
    bent.InitDirectionPoints();
    ASSERT_EQ(bent.m_directionPoints.size(), 2u);
    EXPECT_EQ(bent.m_directionPoints[1].first.segment, 2);
    EXPECT_EQ(bent.HasDirectionPoints(), 1);
    CColumn2 rails(nullptr);
    rails.InitDirectionPoints();
    EXPECT_TRUE(rails.m_directionPoints.empty());
    EXPECT_EQ(rails.HasDirectionPoints(), 1);
}

} // namespace
} // namespace corvantia
