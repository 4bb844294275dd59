#include "fillengine/params/StitchParams.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(StitchParams, AutomaticFillsAndBandsStartAtTheirOwnDefaults)
{
    const CSGStitchParams params;
    EXPECT_EQ(params.ParamsHeader, 2);
    EXPECT_EQ(params.AutoFill1.StitchType, CSGFillParams::kSatin);
    EXPECT_EQ(params.AutoFill1.RandomFill, 1);
    EXPECT_EQ(params.AutoFill1.SatinValue, 60.0);
    EXPECT_EQ(params.AutoFill1.AutoDensity, 1);
    EXPECT_EQ(params.AutoFill2.PartLineAngle, 45.0);
    EXPECT_EQ(params.AutoFill2.Density, 3.8);
    EXPECT_EQ(params.MainFill.StitchType, CSGFillParams::kFill);
    EXPECT_EQ(params.MainFill.StLength, 60.0);
    EXPECT_EQ(params.SecondaryUnderlay.Angle, 45.0);
    EXPECT_EQ(params.PrimaryUnderlay.Angle, 90.0);
    EXPECT_EQ(params.AutoPrimaryUnderlays[1].BorderMargin, 8.0);
    EXPECT_EQ(params.AutoPrimaryUnderlays[2].WidthTypeEdgeWalk, 0);
    EXPECT_EQ(params.AutoPrimaryUnderlays[3].Density, 30.0);
    EXPECT_EQ(params.AutoSecondaryUnderlays[0].Type, CSGUnderlayParams::kNone);
    EXPECT_EQ(params.AutoSecondaryUnderlays[3].StLength, 25.0);
}

TEST(StitchParams, FillOptionCStaysWithTheTarget)
{
    CSGFillParams source;
    source.FillOptionC = 7;
    source.Density = 2.5;
    CSGFillParams assigned;
    assigned.FillOptionC = 3;
    assigned = source;
    EXPECT_EQ(assigned.FillOptionC, 3);
    EXPECT_EQ(assigned.Density, 2.5);
    const CSGFillParams copied(source);
    EXPECT_EQ(copied.FillOptionC, 0);
    EXPECT_EQ(copied.Density, 2.5);
}

TEST(StitchParams, TypeQueries)
{
    struct Case {
        int type;
        int decorativeMode;
        int trapunto;
        int trace;
        int reported, eStitch, edge, sequin, decorative, isTrapunto, traceBorder;
    };
    const Case cases[] = {
        {CSGFillParams::kTackle, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0},
        {CSGFillParams::kDecorative, 4, 0, 0, 106, 0, 1, 0, 1, 0, 0},
        {CSGFillParams::kSequin, 3, 0, 0, 108, 1, 0, 1, 1, 0, 0},
        {CSGFillParams::kSatin, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {CSGFillParams::kZigZag, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0},
        {CSGFillParams::kFill, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1},
        {CSGFillParams::kDecorative, 1, 0, 1, 106, 0, 0, 0, 1, 0, 1},
        {CSGFillParams::kEdgeFill, 1, 0, 0, 4, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CSGFillParams fill;
        fill.StitchType = c.type;
        fill.DecorativeStitchMode = c.decorativeMode;
        fill.Trapunto = c.trapunto;
        fill.TraceTrapuntoBorder = c.trace;
        EXPECT_EQ(fill.GetStitchType(), c.reported);
        EXPECT_EQ(fill.IsEStitch(), c.eStitch);
        EXPECT_EQ(fill.IsEdgeFill(), c.edge);
        EXPECT_EQ(fill.IsSequin(), c.sequin);
        EXPECT_EQ(fill.IsDecorative(), c.decorative);
        EXPECT_EQ(fill.IsTrapunto(), c.isTrapunto);
        EXPECT_EQ(fill.TraceBorder(), c.traceBorder);
    }
}

TEST(StitchParams, EdgeWalkAndLockedPullCompensationUseTheirOwnValues)
{
    CSGUnderlayParams underlay;
    underlay.WidthType = 0;
    underlay.WidthTypeEdgeWalk = 1;
    EXPECT_EQ(underlay.GetWidthType(), 0);
    underlay.Type = CSGUnderlayParams::kEdgeWalk;
    EXPECT_EQ(underlay.GetWidthType(), 1);

    CSGPullCompParams pull;
    pull.XPullComp = 120.0;
    pull.YPullComp = 80.0;
    pull.XPullOffset = 3.0;
    pull.YPullOffset = 9.0;
    double v[7];
    pull.GetPullCompParams(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    EXPECT_EQ(v[1], 120.0);
    EXPECT_EQ(v[3], 3.0);
    pull.LockXYPullComp = 0;
    pull.GetPullCompParams(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    EXPECT_EQ(v[1], 80.0);
    EXPECT_EQ(v[3], 9.0);
}

TEST(StitchParams, AdvancedSettingsFollowTheMainFillOnly)
{
    CSGStitchParams params;
    params.MainFill.TravelLength = 31.0;
    params.MainFill.RandomEdgeType = 1;
    params.MainFill.AutoDensityTable[9] = 9.5;
    params.MainFill.AutoDensityTable[10] = 8.5;
    params.MainFill.StitchType = CSGFillParams::kZigZag;
    params.MainFill.Density = 1.5;
    params.MainFill.StLength = 11.0;
    const CSGFillParams before = params.MainFill;
    params.ApplyAdvancedParams(nullptr);
    for (const CSGFillParams* fill : {&params.AutoFill1, &params.AutoFill2}) {
        EXPECT_EQ(fill->TravelLength, 31.0);
        EXPECT_EQ(fill->RandomEdgeType, 1);
        EXPECT_EQ(fill->AutoDensityTable[9], 9.5);
        EXPECT_EQ(fill->AutoDensityTable[10], 3.0);
        EXPECT_NE(fill->Density, 1.5);
        EXPECT_NE(fill->StLength, 11.0);
        EXPECT_NE(fill->StitchType, CSGFillParams::kZigZag);
    }
    EXPECT_EQ(params.MainFill.Density, before.Density);
}

} // namespace
} // namespace corvantia
