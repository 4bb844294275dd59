/*
 * Pins down the default values of the stitch parameter records and the rules their getters, copies
 * and shared settings follow. Defaults are compared through tables of value pairs, and the type
 * queries run through a table of cases that set four fields and expect seven answers. The
 * remaining tests change a few fields of a fresh record and read back what a getter, an assignment
 * or ApplyAdvancedParams makes of them. Each test builds its own records, so no state passes
 * between tests.
 */
#include "fillengine/params/StitchParams.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

namespace corvantia {
namespace {

TEST(StitchParams, RecordsStartAtTheirDefaults)
{
    const CSGFillParams f;
    const std::array<std::uint8_t, 8> sequence = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(f.PartitionSequence, sequence);
    const std::array<double, 12> table = {6.0, 5.0, 4.5, 4.0, 3.8, 3.6, 3.4, 3.2, 3.0, 3.0, 3.0, 100.0};
    EXPECT_EQ(f.AutoDensityTable, table);
    // Each pair holds the field as read and the value expected of it. Integers of this size
    // convert to double without loss, so one table serves both kinds of field and exact comparison
    // is right.
    const std::pair<double, double> fill[] = {
        {f.Type, 104},
        {f.NumPartLine, 4},
        {f.PartLineAngle, 90.0},
        {f.MinLineStitchLength, 8.0},
        {f.RandomFill, 0},
        {f.LineValueA, 0.0},
        {f.RandomFillType, 0},
        {f.RandomFillFactor, 0.0},
        {f.StLength, 60.0},
        {f.BeanThickness, 3},
        {f.Retrace, 0},
        {f.RetraceOffset, 0.0},
        {f.CurveCompensation, 0},
        {f.LineOptionA, 0},
        {f.SatinValue, 0.0},
        {f.RandomEdge, 0},
        {f.RandomEdgeWidth, 0.0},
        {f.RandomEdgeType, 3},
        {f.LineOptionB, 0},
        {f.LineOptionC, 0},
        {f.SingleDirectionObject, 0},
        {f.StitchAngle, 90.0},
        {f.DecorativeStitchMode, 1},
        {f.StitchType, 1},
        {f.FillOptionA, 0},
        {f.Density, 4.0},
        {f.AllowInteriorEntryExit, 1},
        {f.Trapunto, 0},
        {f.TraceTrapuntoBorder, 0},
        {f.NumOverlapLines, 0},
        {f.AutoStitchDirection, 0},
        {f.SpliceOverlap, 2.0},
        {f.FillOptionB, 1},
        {f.ShortStitch, 0},
        {f.ShortStitchScale, 150.0},
        {f.ShortStitchThreshold, 66.0},
        {f.ShortStitchWidthThreshold, 20.0},
        {f.AutoDensity, 0},
        {f.TravelLength, 25.0},
        {f.FillOptionC, 0},
        {f.MedianWidth, 0.0},
    };
    // The pairs carry no field names, so a failure gives the zero-based place in the table: fill
    // field 25 is Density. Inserting a row shifts the numbers after it.
    for (std::size_t i = 0; i < std::size(fill); ++i)
        EXPECT_EQ(fill[i].first, fill[i].second) << "fill field " << i;

    const CSGUnderlayParams u;
    const CSGPullCompParams pull;
    const CSGFilterParams filter;
    const CSGStitchParams set;
    // Nested records of CSGStitchParams are listed beside the plain ones because they can start
    // from values of their own: AutoFill1.StLength is 50 where a plain CSGFillParams has 60.
    const std::pair<double, double> others[] = {
        {u.Type, -1},
        {u.WidthType, 0},
        {u.WidthTypeEdgeWalk, 1},
        {u.WidthPct, 60.0},
        {u.BorderMargin, 10.0},
        {u.StLength, 20.0},
        {u.Density, 20.0},
        {u.Angle, 90.0},
        {u.UnderlayOption, 0},
        {pull.XPullComp, 100.0},
        {pull.YPullComp, 100.0},
        {pull.XPullOffset, 0.0},
        {pull.YPullOffset, 0.0},
        {pull.MaxPullComp, 0.0},
        {pull.LockXYPullComp, 1},
        {pull.MinColWidth, 0.0},
        {pull.MaxColWidth, 0.0},
        {pull.SmallColumnPullComp, 0},
        {pull.SmallColumnWidth, 20.0},
        {pull.SmallColumnPullScale, 110.0},
        {filter.MinStitchLength, 0.0},
        {filter.MaxStitchLength, 0.0},
        {set.AutoStitchType, 0},
        {set.AutoStitchTypeThreshold, 60.0},
        {set.AutoUnderlay, 0},
        {set.WidthVal[0], 0.0},
        {set.WidthVal[1], 20.0},
        {set.WidthVal[2], 50.0},
        {set.WidthVal[3], 90.0},
        {set.AutoFill1.StLength, 50.0},
        {set.AutoFill1.Density, 3.5},
        {set.AutoFill1.ShortStitch, 1},
        {set.AutoFill2.StitchType, 1},
        {set.AutoFill2.SatinValue, 20.0},
        {set.AutoFill2.StLength, 40.0},
        {set.AutoFill2.ShortStitch, 0},
        {set.AutoPrimaryUnderlays[0].Type, 1},
        {set.AutoPrimaryUnderlays[1].Type, 2},
        {set.AutoPrimaryUnderlays[2].Type, 0},
        {set.AutoPrimaryUnderlays[3].Type, 4},
        {set.AutoPrimaryUnderlays[3].StLength, 28.0},
        {set.AutoSecondaryUnderlays[1].Type, -1},
        {set.AutoSecondaryUnderlays[2].Type, 2},
        {set.AutoSecondaryUnderlays[2].StLength, 25.0},
        {set.AutoSecondaryUnderlays[3].Type, 2},
    };
    for (std::size_t i = 0; i < std::size(others); ++i)
        EXPECT_EQ(others[i].first, others[i].second) << "other field " << i;
}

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
    // This value and the next two depart from a plain underlay record: margin 8 against 10, edge
    // walk width type 0 against 1, density 30 against 20.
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
    // The target gets 3 so that the outcomes can be told apart: 7 would mean the field was copied,
    // 0 that it was reset, and 3 that assignment left it alone.
    assigned.FillOptionC = 3;
    assigned = source;
    EXPECT_EQ(assigned.FillOptionC, 3);
    EXPECT_EQ(assigned.Density, 2.5);
    // A copy-constructed record has no earlier value to keep, so FillOptionC ends at its default 0
    // and not at the source's 7.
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
        // Expected answers, in the order the loop checks them. The reported number need not be
        // unique: kTackle and kZigZag both give 2.
        int reported, eStitch, edge, sequin, decorative, isTrapunto, traceBorder;
    };
    // Some answers depend on more than the type. A decorative fill counts as edge fill with mode 4
    // but not with mode 1, while kEdgeFill does so even with mode 1. Satin and zigzag answer no to
    // IsTrapunto although the field is set, and the second decorative row shows that TraceBorder
    // does not need Trapunto.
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
    // The two width types get different values so that the result shows which field was read: the
    // edge walk type switches GetWidthType from 0 to 1.
    underlay.WidthTypeEdgeWalk = 1;
    EXPECT_EQ(underlay.GetWidthType(), 0);
    underlay.Type = CSGUnderlayParams::kEdgeWalk;
    EXPECT_EQ(underlay.GetWidthType(), 1);

    CSGPullCompParams pull;
    pull.XPullComp = 120.0;
    pull.YPullComp = 80.0;
    pull.XPullOffset = 3.0;
    pull.YPullOffset = 9.0;
    // Slots 1 and 3 receive the Y scale and the Y offset. The lock is on by default, so the first
    // call puts the X values 120 and 3 there; with it off, the second call gives Y's own 80 and 9.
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
    // Entries 9 and 10 lie on either side of a limit: entry 9 is carried to the automatic fills,
    // while entry 10 keeps its default 3.0 there.
    params.MainFill.AutoDensityTable[9] = 9.5;
    params.MainFill.AutoDensityTable[10] = 8.5;
    params.MainFill.StitchType = CSGFillParams::kZigZag;
    // These values differ from the defaults of both automatic fills, so the inequality checks
    // below would fail if the main fill's density, length or type were carried over.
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
