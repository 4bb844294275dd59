/*
 * Feeds hand-made corner outlines to the smoothing code and checks which anchors remain, how far
 * the fitted curves stray and which kind each anchor gets. The lower-level tests call the fit, the
 * size factor and the classifier directly; the later ones go through an object's own level or
 * through a whole selection. Polyline builds the input and Positions reduces a result to its
 * anchors, so expectations can be written as plain coordinates. The fixture registers the design
 * classes before each test.
 */
#include "objects/vectors/CurveSmoothing.h"

#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/CurvePoints.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

DigitizePtArray Polyline(std::initializer_list<CPoint2D> points)
{
    DigitizePtArray array;
    for (const CPoint2D& p : points)
        array.emplace_back(p, PointKind::Corner);
    return array;
}

std::vector<CPoint2D> Positions(const DigitizePointList& list)
{
    // Handles are left out because a fitted curve adds them beside its anchors; counting them
    // would make a well reduced outline look longer than it is.
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* p : list)
        if (p->GetType() != PointKind::BezierHandle)
            positions.push_back(p->GetPoint());
    return positions;
}

class CurveSmoothingTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }
};

TEST_F(CurveSmoothingTest, AtLevelZeroOnlyPointsExactlyOnTheChordGo)
{
    // The points are the input and kept is the exact list of anchors expected, in order, so a
    // moved anchor fails as surely as a missing one.
    struct Case {
        const char* name;
        DigitizePtArray points;
        std::vector<CPoint2D> kept;
    };
    // In the second case (10, 0) stays along with the peak: the chord from (0, 0) to (20, 5) is at
    // height 2.5 there, so the point is not on it.
    const Case cases[] = {
        {"a straight run collapses to its ends", Polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), {{0, 0}, {30, 0}}},
        {"a point off the line stays", Polyline({{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 0}}),
            {{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 0}}},
        // Below level 30 no span reaches 50 units, so a long straight edge keeps its points.
        {"a long edge keeps its points", Polyline({{0, 0}, {60, 0}, {120, 0}, {180, 0}}),
            {{0, 0}, {60, 0}, {120, 0}, {180, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorLine line;
        // The table is const and shared by the loop, so the fit works on a copy of the case's
        // points.
        DigitizePtArray points = c.points;
        FitSmoothOutline(points, line, 0, 1.0);
        EXPECT_EQ(Positions(line.MainPoints()), c.kept);
    }
}

TEST_F(CurveSmoothingTest, StrongLevelsLetOnlyTheDeviationLimitASpan)
{
    // The points lie on one line, 60 units apart and 180 in total. Nothing deviates, so only a
    // limit on span length can keep the inner ones: at 79 more than the two ends remain, at 80
    // just the ends.
    DigitizePtArray long79 = Polyline({{0, 0}, {60, 0}, {120, 0}, {180, 0}});
    CVectorLine below;
    FitSmoothOutline(long79, below, 79, 1.0);
    EXPECT_GT(Positions(below.MainPoints()).size(), 2u);

    DigitizePtArray long80 = Polyline({{0, 0}, {60, 0}, {120, 0}, {180, 0}});
    CVectorLine strong;
    FitSmoothOutline(long80, strong, 80, 1.0);
    EXPECT_EQ(Positions(strong.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {180, 0}}));
}

TEST_F(CurveSmoothingTest, BigFillsSmoothedStronglyScaleTheirThresholds)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    // The list is appended as four corners of a 3000 by 1000 rectangle; the first is then turned
    // into the outline start before the curves are rebuilt from it.
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(3000, 0), CPoint2D(3000, 1000), CPoint2D(0, 1000)})
        fill->MainPoints().Append(p, PointKind::Corner);
    fill->MainPoints().front()->SetType(PointKind::OutlineStart);
    fill->m_nDigitizingStage = 0;
    fill->RebuildCurves();
    // The same fill is measured on both sides of the boundary: level 60 still gives factor 1, and
    // 61 is the first level here to give 2.
    EXPECT_DOUBLE_EQ(SmoothingSizeFactor(*fill, 61), 2.0);
    EXPECT_DOUBLE_EQ(SmoothingSizeFactor(*fill, 60), 1.0);
}

TEST_F(CurveSmoothingTest, ALevelRefitsFromTheOriginalPointsAndTheSameLevelDoesNothing)
{
    // A dense circle, as traced artwork arrives.
    CVectorLine line;
    constexpr int kSteps = 72;
    for (int i = 0; i <= kSteps; ++i) {
        // Steps are 5 degrees apart. The loop includes i = 72, which lands on the first point
        // again apart from rounding, so the circle is closed and has 73 points.
        const double a = 2.0 * std::numbers::pi * i / kSteps;
        line.MainPoints().Append(CPoint2D(500 + 300 * std::cos(a), 500 + 300 * std::sin(a)), PointKind::Corner);
    }
    line.CalcWireframeAt({}, 4);
    line.SetSmoothingLevel(70);
    EXPECT_EQ(line.m_nCurveSmoothing, 70);
    EXPECT_EQ(line.OriginalPoints().size(), kSteps + 1u);
    // Kept as the reference for the repeats below. At most 37 of the 73 anchors may remain, which
    // proves that the level really thinned the outline.
    const std::vector<CPoint2D> at70 = Positions(line.MainPoints());
    EXPECT_LE(at70.size(), kSteps / 2 + 1u);
    // The fitted curves stay on the circle.
    for (const DigitizePt& p : line.CurvePoints())
        EXPECT_NEAR(p.GetPoint().Distance(CPoint2D(500, 500)), 300.0, 6.0);

    line.SetSmoothingLevel(70);
    EXPECT_EQ(Positions(line.MainPoints()), at70);
    // The detour through level 10 shows where a refit starts. Fitting the level 10 result again
    // could give other anchors than the first fit at 70; equal anchors and an unchanged count of
    // 73 originals show that the originals are the source.
    line.SetSmoothingLevel(10);
    line.SetSmoothingLevel(70);
    EXPECT_EQ(Positions(line.MainPoints()), at70);
    EXPECT_EQ(line.OriginalPoints().size(), kSteps + 1u);
}

TEST_F(CurveSmoothingTest, TheSelectionTakesTheLevelWithinItsRangeDownIntoDesignsAndGroups)
{
    RegisterFillClasses();
    const auto line = [] {
        auto made = std::make_unique<CVectorLine>();
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 5), CPoint2D(200, 0), CPoint2D(300, 5)})
            made->MainPoints().Append(p, PointKind::Corner);
        made->CalcWireframeAt({}, 4);
        return made;
    };
    // The loose line and the group are owned by this test, while the design takes over the line it
    // is given. The selection gets plain pointers, so the owners must outlive both calls.
    auto loose = line();
    CDesign design;
    design.AddChild(line());
    COutlineGroup group(nullptr);
    group.AddFillOutline({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
    group.CalcWireframeAt({}, 4);
    // An assertion, since the code below takes the front child, which an empty group does not
    // have.
    ASSERT_EQ(group.Children().size(), 1u);

    EXPECT_EQ(ApplyCurveSmoothingToSelection({loose.get(), &design, &group}, 150), 0);
    EXPECT_EQ(loose->m_nCurveSmoothing, 100) << "levels above the range are taken as its top";
    EXPECT_EQ(dynamic_cast<CVectorObject&>(*design.Children().front()).m_nCurveSmoothing, 100);
    EXPECT_EQ(dynamic_cast<CVectorObject&>(*group.Children().front()).m_nCurveSmoothing, 100);
    EXPECT_EQ(group.m_nVectorSmoothing, 100) << "the group keeps the level as its own";
    // The line stands at 100 from the call above, so reading 0 here proves that -5 was raised to
    // the bottom of the range and applied, not ignored.
    ApplyCurveSmoothingToSelection({loose.get()}, -5);
    EXPECT_EQ(loose->m_nCurveSmoothing, 0);
}

TEST_F(CurveSmoothingTest, AnchorsAreSmoothOrCuspByTheirHandles)
{
    // The angle is how far the outgoing handle turns away from the straight continuation of the
    // incoming one.
    struct Case {
        double degrees;
        bool bothHandles;
        int kind;
    };
    for (const Case& c : {Case{5.0, true, PointKind::SmoothBezier}, Case{8.0, true, PointKind::CuspBezier},
             Case{8.0, false, PointKind::Corner}}) {
        SCOPED_TRACE(c.degrees);
        CVectorLine line;
        DigitizePoint* node = line.MainPoints().Append(CPoint2D(0, 0), PointKind::Corner);
        // The incoming handle points to (-10, 0), so 0 degrees would put the outgoing one exactly
        // opposite. At 5 degrees it sits near (9.96, 0.87), still smooth; at 8 degrees the bend
        // makes a cusp.
        const double a = c.degrees * std::numbers::pi / 180.0;
        auto in = std::make_unique<DigitizePoint>(CPoint2D(-10, 0), PointKind::BezierHandle);
        auto out
            = std::make_unique<DigitizePoint>(CPoint2D(10 * std::cos(a), 10 * std::sin(a)), PointKind::BezierHandle);
        // Without the second handle the same 8 degree node is expected to remain a corner. The
        // node itself stays owned by the line, which is why its kind can be read after
        // classifying.
        line.AttachHandles(node, std::move(in), c.bothHandles ? std::move(out) : nullptr);
        ClassifyCurvePoints(line.MainPoints(), &line);
        EXPECT_EQ(node->GetType(), c.kind);
    }
}

} // namespace
} // namespace corvantia
