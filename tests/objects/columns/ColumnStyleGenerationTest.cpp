#include "ColumnOutline.h"

#include "fillengine/params/CustDensParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnUnrolling.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

/// A straight point-pair column along x, `length` long and `width` wide, with a pair every 100 units.
std::unique_ptr<CColumn1> Straight(double length, double width, int kind = ColumnKind::kSatin)
{
    RegisterFillClasses();
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x = 0.0; x <= length + 1e-9; x += 100.0) {
        column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, width), PointKind::Corner);
    }
    column->m_stitchParam.m_nStitchKind = kind;
    column->CalcWireframeAt({}, 4);
    return column;
}

/// How far the stitches' lines stray outside the column, sampled along every stitch.
double FarthestOutside(const CColumn& column, const StitchArray& stitches)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < stitches.size(); ++i) {
        const CPoint2D to = stitches[i].GetPoint2D();
        const CPoint2D from = i > 0 ? stitches[i - 1].GetPoint2D() : to;
        for (double t : {0.0, 0.25, 0.5, 0.75})
            worst = std::max(worst, testing::OutsideColumn(column, from + (to - from) * t));
    }
    return worst;
}

double ThreadLength(const StitchArray& stitches)
{
    double length = 0.0;
    for (std::size_t i = 1; i < stitches.size(); ++i)
        length += PointDistance(stitches[i - 1].GetPoint2D(), stitches[i].GetPoint2D());
    return length;
}

/// Asks for a primary underlay of the fill kind, in the column's values and in its style record; without pull
/// compensation, so that its rows end on the inset outline.
void AskForFillUnderlay(CColumn& column, double margin, double angle)
{
    CStitchParam& p = column.m_stitchParam;
    p.m_dXPullComp = p.m_dYPullComp = 100.0;
    p.m_dXPullOffset = p.m_dYPullOffset = 0.0;
    p.m_nUnderlay1Type = UnderlayType::kFill;
    p.m_nUnderlay2Type = UnderlayType::kNone;
    p.m_underlay1[CStitchParam::kUnderlayBorderMargin] = margin;
    p.m_underlay1[CStitchParam::kUnderlayAngle] = angle;
    p.m_underlay1[CStitchParam::kUnderlaySpacing] = 20.0;
    p.m_underlay1[CStitchParam::kUnderlayStitchLength] = 30.0;
    column.GetParamsRecord(column.Style(), column.ObjectType(), 1, 0);
}

TEST(ColumnUnrolling, MatchedSectionsShareTheStripByTheirLongerRail)
{
    // The first rail's sections are 100 and 100 long, the second's 50 and 150: the strip's sections are 100 and
    // 150, and a place in a section lies at the same share of that section on both rails.
    DigitizePtArray rail1{{{0, 0}, PointKind::Corner}, {{100, 0}, PointKind::Corner}, {{200, 0}, PointKind::Corner}};
    DigitizePtArray rail2{{{0, 40}, PointKind::Corner}, {{50, 40}, PointKind::Corner}, {{200, 40}, PointKind::Corner}};
    const ColumnUnrolling matched(rail1, rail2, true);
    ASSERT_EQ(matched.SectionCount(), 2);
    EXPECT_DOUBLE_EQ(matched.Length(), 250.0);
    const ColumnRung inFirst = matched.RungAtShare(50.0 / 250.0);
    EXPECT_NEAR(inFirst.first.x, 50.0, 1e-9);
    EXPECT_NEAR(inFirst.second.x, 25.0, 1e-9);
    const ColumnRung inSecond = matched.RungAtShare(175.0 / 250.0);
    EXPECT_NEAR(inSecond.first.x, 150.0, 1e-9);
    EXPECT_NEAR(inSecond.second.x, 125.0, 1e-9);

    // Unmatched rails map by their whole lengths.
    const ColumnUnrolling whole(rail1, rail2, false);
    EXPECT_EQ(whole.SectionCount(), 1);
    const ColumnRung half = whole.RungAtShare(0.5);
    EXPECT_NEAR(half.first.x, 100.0, 1e-9);
    EXPECT_NEAR(half.second.x, 100.0, 1e-9);
    // Past either end the rung is the end rung; outside the strip there is no rung by distance.
    EXPECT_NEAR(whole.RungAtShare(1.5).first.x, 200.0, 1e-9);
    EXPECT_FALSE(whole.RungAtDistance(-1.0).has_value());
    EXPECT_FALSE(whole.RungAtDistance(201.0).has_value());
}

TEST(ColumnEdgeFill, FillsTheColumnBetweenItsRailsWithoutTheGenerator)
{
    struct Case {
        const char* name;
        std::unique_ptr<CColumn> column;
    };
    std::vector<Case> cases;
    cases.push_back({"straight", Straight(400, 60, ColumnKind::kEdgeFill)});
    // A bend whose rails differ in length: the fill follows the bend, its long underlay stitches too.
    auto bend = std::make_unique<CColumn1>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300)})
        bend->m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 60), CPoint2D(240, 60), CPoint2D(240, 300)})
        bend->m_rail2Points.Append(p, PointKind::Corner);
    bend->m_stitchParam.m_nStitchKind = 7;
    bend->CalcWireframeAt({}, 4);
    cases.push_back({"bend, custom edge fill", std::move(bend)});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumn& column = *c.column;
        column.m_stitchParam.m_nUnderlay1Type = UnderlayType::kZigzag;
        column.GenerateStitches(1);
        ASSERT_GT(column.GetStitchCount(), 100);
        EXPECT_LE(FarthestOutside(column, column.Stitches()), 1.0);
        // The fill reaches both ends and both rails.
        CRect2D reach(1e9, -1e9, 1e9, -1e9);
        for (const CExpandedPoint& s : column.Stitches()) {
            const CPoint2D p = s.GetPoint2D();
            reach = CRect2D(std::min(reach.left, p.x), std::max(reach.right, p.x), std::min(reach.top, p.y),
                std::max(reach.bottom, p.y));
        }
        EXPECT_LT(reach.left, 10.0);
        EXPECT_LT(reach.top, 10.0);
        EXPECT_GT(reach.right, 290.0);
        EXPECT_GT(reach.bottom, 55.0);
        // The kind stays an edge fill kind for the next generation.
        EXPECT_TRUE(
            column.m_stitchParam.m_nStitchKind == ColumnKind::kEdgeFill || column.m_stitchParam.m_nStitchKind == 7);
    }
}

TEST(ColumnEdgeFill, StartsAtTheEntryAndEndsAtTheExitEitherWayRound)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        auto column = Straight(400, 60, ColumnKind::kEdgeFill);
        const CPoint2D start(0, 30);
        const CPoint2D end(400, 30);
        column->SetEntryPoint(reversed ? end : start);
        column->SetExitPoint(reversed ? start : end);
        column->GenerateStitches(1);
        ASSERT_GT(column->GetStitchCount(), 10);
        EXPECT_LT(column->Stitches().front().GetPoint2D().Distance(column->m_EntryPoint.GetPoint()), 40.0);
        EXPECT_LT(column->Stitches().back().GetPoint2D().Distance(column->m_ExitPoint.GetPoint()), 40.0);
    }
}

TEST(ColumnEdgeFill, ARingIsFilledAllRound)
{
    RegisterFillClasses();
    CColumn1 ring(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300), CPoint2D(0, 300)}) {
        ring.m_rail1Points.Append(p, PointKind::Corner);
        ring.m_rail2Points.Append(CPoint2D(p.x == 0 ? 60 : 240, p.y == 0 ? 60 : 240), PointKind::Corner);
    }
    ring.FinishOutline(0);
    ring.m_stitchParam.m_nStitchKind = ColumnKind::kEdgeFill;
    ring.GenerateStitches(1);
    ASSERT_GT(ring.GetStitchCount(), 100);
    // The rows of a ring climb half a spacing over its length so that its end meets its start; near the inner
    // corners that takes them a little past the inner rail.
    EXPECT_LE(FarthestOutside(ring, ring.Stitches()), 4.0);
    // Every side of the ring gets stitches.
    int sides[4] = {0, 0, 0, 0};
    for (const CExpandedPoint& s : ring.Stitches()) {
        const CPoint2D p = s.GetPoint2D();
        sides[0] += p.y < 60 ? 1 : 0;
        sides[1] += p.x > 240 ? 1 : 0;
        sides[2] += p.y > 240 ? 1 : 0;
        sides[3] += p.x < 60 ? 1 : 0;
    }
    for (int count : sides)
        EXPECT_GT(count, 20);
    // The ring takes not much more thread than a straight column as long as its rails' mean (the rows spread at
    // its corners): its rows are not travelled back over the fill, which would take twice the thread.
    const auto straight = Straight(1000.0, 60.0, ColumnKind::kEdgeFill);
    straight->GenerateStitches(1);
    EXPECT_LT(ThreadLength(ring.Stitches()), 1.6 * ThreadLength(straight->Stitches()));
}

TEST(ColumnFillUnderlay, GoesFirstInsideTheMarginAndReturnsToTheEntry)
{
    auto column = Straight(400, 80);
    AskForFillUnderlay(*column, 10.0, 45.0);
    column->GenerateStitches(1);
    // The generator laid no underlay of its own, and the column asks for the fill underlay again next time.
    EXPECT_EQ(column->m_stitchParam.m_nUnderlay1Type, UnderlayType::kFill);
    auto satinOnly = Straight(400, 80);
    satinOnly->m_stitchParam.m_nUnderlay1Type = UnderlayType::kNone;
    satinOnly->m_stitchParam.m_nUnderlay2Type = UnderlayType::kNone;
    satinOnly->GenerateStitches(1);
    const std::size_t underlayCount = column->Stitches().size() - satinOnly->Stitches().size();
    ASSERT_GT(underlayCount, 50u);
    const StitchArray underlay(column->Stitches().begin(), column->Stitches().begin() + underlayCount);
    // Inside the margin, give or take the fill's corner allowance at the row ends.
    for (const CExpandedPoint& s : underlay) {
        const CPoint2D p = s.GetPoint2D();
        EXPECT_TRUE(p.x > 7.0 && p.x < 393.0 && p.y > 7.0 && p.y < 73.0) << p.x << " " << p.y;
    }
    const CPoint2D entry = column->m_EntryPoint.GetPoint();
    EXPECT_LT(underlay.front().GetPoint2D().Distance(entry), 25.0);
    EXPECT_LT(underlay.back().GetPoint2D().Distance(entry), 25.0);
    // The satin that follows is the satin of a column without underlay.
    EXPECT_EQ(column->Stitches().back().GetPoint2D(), satinOnly->Stitches().back().GetPoint2D());
}

TEST(ColumnFillUnderlay, ANarrowColumnIsInsetNoFurtherThanItsCentre)
{
    auto column = Straight(300, 16);
    AskForFillUnderlay(*column, 10.0, 45.0);
    column->SetEntryPoint({0, 8});
    column->GenerateFillUnderlay(nullptr);
    ASSERT_FALSE(column->Stitches().empty());
    // Each side moves in by half the width less one: a band two units wide along the centre line, which the
    // fill's rows overshoot by their corner allowance at most.
    for (const CExpandedPoint& s : column->Stitches())
        EXPECT_NEAR(s.GetPoint2D().y, 8.0, 4.0);
}

TEST(ColumnFillUnderlay, TheAngleTurnsTheRowsAndAnEndPointEndsThem)
{
    struct Case {
        double angle;
        bool alongTheColumn;
    };
    for (const Case& c : {Case{90.0, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.angle);
        auto column = Straight(400, 100);
        AskForFillUnderlay(*column, 5.0, c.angle);
        column->SetEntryPoint({0, 50});
        const CPoint2D end(400, 50);
        column->GenerateFillUnderlay(&end);
        ASSERT_GT(column->GetStitchCount(), 20);
        double along = 0.0;
        double across = 0.0;
        for (std::size_t i = 1; i < column->Stitches().size(); ++i) {
            const CPoint2D d = column->Stitches()[i].GetPoint2D() - column->Stitches()[i - 1].GetPoint2D();
            along += std::abs(d.x);
            across += std::abs(d.y);
        }
        EXPECT_EQ(along > across, c.alongTheColumn) << along << " " << across;
        EXPECT_LT(column->Stitches().back().GetPoint2D().Distance(end), 25.0);
    }
}

TEST(ColumnFillUnderlay, BothLayersOfTheFillKindFollowEachOther)
{
    auto primary = Straight(300, 80);
    AskForFillUnderlay(*primary, 10.0, 45.0);
    primary->SetEntryPoint({0, 0});
    primary->GenerateFillUnderlay(nullptr);
    auto both = Straight(300, 80);
    AskForFillUnderlay(*both, 10.0, 45.0);
    CStitchParam& p = both->m_stitchParam;
    p.m_nUnderlay2Type = UnderlayType::kFill;
    p.m_underlay2 = p.m_underlay1;
    p.m_underlay2[CStitchParam::kUnderlayAngle] = 135.0;
    both->GenerateStitches(1);
    ASSERT_GT(both->Stitches().size(), 2 * primary->Stitches().size() - 10);
    for (std::size_t i = 0; i < primary->Stitches().size(); ++i)
        ASSERT_EQ(both->Stitches()[i].GetPoint2D(), primary->Stitches()[i].GetPoint2D()) << i;
    // An empty rail changes nothing.
    CColumn1 empty(nullptr);
    empty.m_stitches.emplace_back(1, CPoint2D(5, 5), 0);
    empty.GenerateFillUnderlay(nullptr);
    EXPECT_EQ(empty.GetStitchCount(), 1);
}

TEST(ColumnStyleGeneration, UnderlaysAreChosenByTheColumnsWidth)
{
    struct Case {
        double width;
        double firstThreshold;
        int expectedType;
    };
    // Each width band's preset pair has its own primary type; a width on a threshold takes the higher band.
    const int bandTypes[]
        = {UnderlayType::kZigzag, UnderlayType::kCentreWalk, UnderlayType::kEdgeWalk, UnderlayType::kDoubleZigzag};
    for (const Case& c : {Case{10.0, 0.0, bandTypes[0]}, Case{20.0, 0.0, bandTypes[1]}, Case{49.0, 0.0, bandTypes[1]},
             Case{50.0, 0.0, bandTypes[2]}, Case{120.0, 0.0, bandTypes[3]}, Case{10.0, 15.0, UnderlayType::kNone}}) {
        SCOPED_TRACE(c.width);
        auto column = Straight(300, c.width);
        CSGStitchParams& style = column->Style().Params;
        style.AutoUnderlay = 1;
        style.WidthVal[0] = c.firstThreshold;
        for (int band = 0; band < CSGStitchParams::kWidthBands; ++band) {
            style.AutoPrimaryUnderlays[static_cast<std::size_t>(band)].Type = bandTypes[band];
            style.AutoSecondaryUnderlays[static_cast<std::size_t>(band)].Type = UnderlayType::kNone;
        }
        column->GenerateStitches(1);
        EXPECT_EQ(column->m_stitchParam.m_nUnderlay1Type, c.expectedType);
        EXPECT_EQ(column->Style().Params.PrimaryUnderlay.Type, c.expectedType);
        EXPECT_NEAR(column->Style().Params.MainFill.MedianWidth, c.width, 0.5);
    }
}

TEST(ColumnStyleGeneration, TheFillIsChosenByWidthAndCustomKindsSurvive)
{
    for (double width : {40.0, 80.0}) {
        SCOPED_TRACE(width);
        auto column = Straight(300, width);
        CSGStitchParams& style = column->Style().Params;
        style.AutoStitchType = 1;
        style.AutoStitchTypeThreshold = 60.0;
        style.AutoFill1.StitchType = CSGFillParams::kSatin;
        style.AutoFill1.Density = 3.0;
        style.AutoFill2.StitchType = CSGFillParams::kSatin;
        style.AutoFill2.Density = 6.0;
        column->GenerateStitches(1);
        EXPECT_DOUBLE_EQ(column->m_stitchParam.m_dDensity, width < 60.0 ? 3.0 : 6.0);
    }
    // A custom edge fill has no stitch type of its own in the style; choosing underlays by width keeps it.
    auto custom = Straight(300, 40, 7);
    custom->Style().Params.AutoUnderlay = 1;
    custom->GenerateStitches(1);
    EXPECT_EQ(custom->m_stitchParam.m_nStitchKind, 7);
}

TEST(ColumnStyleGeneration, ACustomDensitySpacesTheRungsAlongTheColumn)
{
    const auto rungsIn = [](const CColumn& column, double from, double to) {
        int count = 0;
        for (const CExpandedPoint& s : column.Stitches())
            count += s.GetPoint2D().x >= from && s.GetPoint2D().x < to ? 1 : 0;
        return count;
    };
    // Satin alone, without the underlay the defaults give.
    const auto satin = [] {
        auto column = Straight(600, 40);
        column->m_stitchParam.m_nUnderlay1Type = UnderlayType::kNone;
        column->m_stitchParam.m_nUnderlay2Type = UnderlayType::kNone;
        return column;
    };
    auto even = satin();
    even->GenerateStitches(1);
    auto graded = satin();
    CStyleEffectsParams& effects = *graded->Style().GetEffectsParams();
    effects.CustDens = std::make_unique<CSGCustDensParams>();
    effects.CustDens->CustomDensity = 1;
    effects.CustDens->CustomDensityType = CSGCustDensParams::kLinear;
    effects.CustDens->CustomDensityMin = 3.0;
    effects.CustDens->CustomDensityMax = 30.0;
    const int flags = graded->m_stitchParam.m_nFlags;
    graded->GenerateStitches(1);
    const int start = rungsIn(*graded, 0, 150);
    const int end = rungsIn(*graded, 450, 600);
    EXPECT_NEAR(rungsIn(*even, 0, 150), rungsIn(*even, 450, 600), 3);
    EXPECT_GT(start, 2 * end) << start << " " << end << " even " << rungsIn(*even, 0, 150);

    // The profile was lent for the generation only.
    EXPECT_EQ(graded->m_stitchParam.m_nFlags, flags);
    EXPECT_EQ(graded->m_stitchParam.m_pEffectCurve, nullptr);
}

TEST(ColumnStyleGeneration, AStitchEffectMovesTheStitchesAndLeavesTheRails)
{
    const auto line = [](const CPoint2D& a, const CPoint2D& b) {
        auto points = std::make_unique<CDirectionPoints>();
        points->MainPoints().Append(a, PointKind::Corner);
        points->MainPoints().Append(b, PointKind::Corner);
        points->CalcWireframeAt({}, 4);
        return points;
    };
    auto plain = Straight(400, 100);
    plain->GenerateStitches(1);
    auto bent = Straight(400, 100);
    const DigitizePtArray rail1 = bent->m_outlinePts1;
    bent->m_auxList.push_back(line({0, 0}, {400, 0}));
    bent->m_auxList.push_back(line({150, 100}, {250, 100}));
    bent->Style().GetEffectsParams()->DistortionEffect = 2;
    bent->GenerateStitches(1);
    ASSERT_GT(bent->GetStitchCount(), 50);
    EXPECT_EQ(bent->m_outlinePts1.size(), rail1.size());
    for (std::size_t i = 0; i < rail1.size(); ++i)
        EXPECT_EQ(bent->m_outlinePts1[i].GetPoint(), rail1[i].GetPoint());
    EXPECT_LE(FarthestOutside(*bent, bent->Stitches()), 2.0);
    // The rungs keep their ends on the rails, but the effect moves them along the column.
    double moved = 0.0;
    const std::size_t common = std::min(bent->Stitches().size(), plain->Stitches().size());
    for (std::size_t i = 0; i < common; ++i)
        moved = std::max(moved, bent->Stitches()[i].GetPoint2D().Distance(plain->Stitches()[i].GetPoint2D()));
    EXPECT_GT(moved, 20.0);
}

TEST(ColumnStyleGeneration, TheExtraColoursFollowTheEffects)
{
    constexpr int kOwnColour = 0x00FF00;
    const auto coloured = [](bool effects, bool multiColour, std::size_t extraColours) {
        auto column = Straight(300, 40);
        column->m_colorInfo.m_nColor = kOwnColour;
        column->m_extraColors.resize(extraColours);
        for (CColorInfo& color : column->m_extraColors)
            color.m_nColor = 0xFF0000;
        if (effects) {
            column->m_pEffects = std::make_unique<CSpecialEffects>();
            column->m_pEffects->TakeCurveFromPlane({DigitizePt({0, 0}, 0), DigitizePt({100, 100}, 0)});
        }
        if (multiColour)
            column->m_stitchParam.m_nFlags |= StitchFlag::kTwoColourBlend;
        column->GenerateStitches(1);
        return column;
    };
    EXPECT_TRUE(coloured(false, true, 2)->m_extraColors.empty()) << "no effects, no extra colours";
    const auto started = coloured(true, true, 0);
    ASSERT_EQ(started->m_extraColors.size(), 1u);
    EXPECT_EQ(started->m_extraColors[0].m_nColor, kOwnColour);
    // A list the user filled is kept, and generating again does not grow it.
    const auto kept = coloured(true, true, 1);
    kept->GenerateStitches(1);
    ASSERT_EQ(kept->m_extraColors.size(), 1u);
    EXPECT_EQ(kept->m_extraColors[0].m_nColor, 0xFF0000);
    EXPECT_TRUE(coloured(true, false, 0)->m_extraColors.empty()) << "one colour without the multi-colour flag";
}

TEST(ColumnStyleGeneration, LetteringOfTheHandlesGoesUnlessTheOutputIsKept)
{
    for (int reason : {1, 10}) {
        SCOPED_TRACE(reason);
        auto column = Straight(300, 40);
        column->m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
        column->m_pRootFillOutline->m_EmbeddedObjects.push_back(Straight(100, 20));
        column->GenerateStitches(reason);
        ASSERT_NE(column->m_pRootFillOutline, nullptr);
        EXPECT_EQ(column->m_pRootFillOutline->m_EmbeddedObjects.size(), reason == 10 ? 1u : 0u);
    }
}

} // namespace
} // namespace corvantia
