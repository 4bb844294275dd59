/*
 * Checks the conversion of curved rails into smooth nodes with handles, and the points it adds on
 * both rails. MakeLongArcColumn provides a rail with a long arc, and ExpectSplitArcWithHandles
 * compares the converted column with the rails as they were drawn. Those outlines have to be
 * copied before the conversion, because it replaces the points they were computed from. The
 * conversion is reached in three ways: directly, by a change of digitising mode, and by
 * recomputing the curves.
 */
#include "ColumnOutline.h"

#include "objects/columns/Column.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace corvantia;
using corvantia::testing::DistanceToPolyline;
using corvantia::testing::Outline;

namespace {

constexpr double kRadius = 100.0;

// Angles run anticlockwise from the x axis: 90 gives (0, 100), while -80 and 260 give points near
// (17, -98) and (-17, -98).
CPoint2D OnCircle(double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return {kRadius * std::cos(a), kRadius * std::sin(a)};
}

/// A matched column whose first rail is one arc of 340 degrees (two halves of 170) through a curve point, and
/// whose second rail is three corners.
void MakeLongArcColumn(CColumn1& column)
{
    // From -80 to 90 and from 90 to 260 are 170 degrees each, which leaves a gap of 20 degrees at
    // the bottom of the circle.
    column.m_rail1Points.Append(OnCircle(-80), PointKind::Corner);
    column.m_rail1Points.Append(OnCircle(90), PointKind::Curve);
    column.m_rail1Points.Append(OnCircle(260), PointKind::Corner);
    for (CPoint2D p : {CPoint2D(40, -140), CPoint2D(0, 150), CPoint2D(-40, -140)})
        column.m_rail2Points.Append(p, PointKind::Corner);
    column.CalcWireframeAt({}, 4);
}

/// The rail's arc is split once in each half, on the rail's outline as it was drawn, each new point has a
/// partner on the other rail, and every inner point is a smooth node with the handles of its arc.
void ExpectSplitArcWithHandles(CColumn1& column, const std::vector<CPoint2D>& drawn, const std::vector<CPoint2D>& other)
{
    ASSERT_EQ(column.m_rail1Points.size(), 5u) << "one more arc point in each half of 170 degrees";
    ASSERT_EQ(column.m_rail2Points.size(), 5u) << "each new point has its partner on the other rail";
    // After the split the new points sit at 1 and 3, and the digitised curve point has moved from
    // 1 to 2.
    for (std::size_t i : {1u, 3u}) {
        EXPECT_LT(DistanceToPolyline(drawn, column.m_rail1Points[i]->GetPoint()), 0.5) << i;
        EXPECT_LT(DistanceToPolyline(other, column.m_rail2Points[i]->GetPoint()), 0.5) << i;
    }
    // An exact comparison is possible because the same call produced the point in the first place.
    // The conversion may not move it at all.
    EXPECT_EQ(column.m_rail1Points[2]->GetPoint().Distance(OnCircle(90)), 0.0) << "the digitised point stays";
    for (std::size_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        DigitizePoint* p = column.m_rail1Points[i];
        EXPECT_EQ(p->GetType(), PointKind::SmoothBezier);
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        column.FindAttachedAtPoint(p, &in, &out);
        ASSERT_TRUE(in && out) << "a node of the arc carries both handles";
        const CPoint2D a = p->GetPoint() - in->GetPoint();
        const CPoint2D b = out->GetPoint() - p->GetPoint();
        // The cross product divided by both lengths is the sine of the angle between the handles.
        // It is 0 when they lie on one line, whatever their lengths.
        EXPECT_NEAR((a.x * b.y - a.y * b.x) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y)), 0.0, 1e-6)
            << "the handles of an arc node lie on one tangent";
    }
    EXPECT_EQ(column.m_rail1Points.front()->GetType(), PointKind::Corner);
    EXPECT_EQ(column.m_rail1Points.back()->GetType(), PointKind::Corner);
}

} // namespace

TEST(ColumnRailCurves, ALongArcOnARailIsSplitWithPartnersAndGetsArcHandles)
{
    CColumn1 column(nullptr);
    MakeLongArcColumn(column);
    // Both outlines are taken now, since the conversion below changes the rails.
    const std::vector<CPoint2D> drawn = Outline(column.m_outlinePts1);
    const std::vector<CPoint2D> other = Outline(column.m_outlinePts2);
    EXPECT_TRUE(column.ConvertRailCurves());
    ExpectSplitArcWithHandles(column, drawn, other);
}

TEST(ColumnRailCurves, RailsWithoutCurvePointsAreLeftAsTheyAre)
{
    CColumn1 column(nullptr);
    for (double x : {0.0, 100.0, 200.0}) {
        column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(x, 50), PointKind::Corner);
    }
    column.CalcWireframeAt({}, 4);
    // False reports that nothing was converted. The count and type checks confirm that no point
    // was added or changed.
    EXPECT_FALSE(column.ConvertRailCurves());
    EXPECT_EQ(column.m_rail1Points.size(), 3u);
    EXPECT_EQ(column.m_rail1Points[1]->GetType(), PointKind::Corner);
}

// Each block builds the outline it expects with the middle point as an arc point, since that is
// the shape these two routes convert.
TEST(ColumnRailCurves, TheTransientColumnStateAndRecomputingCurvesConvertTheRails)
{
    {
        // The transient state first makes the single curve point an arc point, and the rails are drawn so.
        CColumn1 asArc(nullptr);
        MakeLongArcColumn(asArc);
        asArc.m_rail1Points[1]->SetType(PointKind::ArcPoint);
        asArc.CalcWireframeAt({}, 4);
        const std::vector<CPoint2D> drawn = Outline(asArc.m_outlinePts1);
        const std::vector<CPoint2D> other = Outline(asArc.m_outlinePts2);
        CColumn1 column(nullptr);
        MakeLongArcColumn(column);
        // Starting in state 3 makes the call below a real change to state 1, the step that
        // converts the rails.
        column.m_nDigitizingState = 3;
        column.SetDigitizingMode(1, 0.0, 0);
        EXPECT_EQ(column.m_nDigitizingState, 1);
        ExpectSplitArcWithHandles(column, drawn, other);
    }
    {
        CColumn1 column(nullptr);
        MakeLongArcColumn(column);
        // Here the arc type is set by hand and the rails are drawn with it, so the column itself
        // supplies the expected outline.
        column.m_rail1Points[1]->SetType(PointKind::ArcPoint);
        column.CalcWireframeAt({}, 4);
        const std::vector<CPoint2D> drawn = Outline(column.m_outlinePts1);
        const std::vector<CPoint2D> other = Outline(column.m_outlinePts2);
        // Assigning the field converts nothing; the work is left to RecalcOutlineCurves.
        column.m_nDigitizingState = 1;
        column.RecalcOutlineCurves();
        ExpectSplitArcWithHandles(column, drawn, other);
        // The circle's centre is (0, 0), so an added point within 1 of the radius shows that the
        // rail was split along a true arc and not along some other curve.
        for (std::size_t i : {1u, 3u})
            EXPECT_NEAR(column.m_rail1Points[i]->GetPoint().Distance({0, 0}), kRadius, 1.0) << "drawn as an arc";
    }
}
