/*
 * Tests the project defaults in memory: their factory values, assignment, the choice of walk and
 * fill patterns, and the exchange with the embedded default style. A pattern counts as known if
 * the installed ICustomLibrary contains it, so tests that need one use a fixture with a
 * FakeLibrary, while the others run with none. Types that lose their pattern fall back to the
 * plain ones, 104 for walks and 207 for fills. SyncStyle(true) carries values to the style and
 * SyncStyle(false) brings them back, with the style edited between the two calls.
 */
#include "styles/PrjDefaults.h"
#include "fillengine/params/CustDensParams.h"
#include "styles/CustomLibrary.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvantia {
namespace {

// One line of the factory table: the member's source text for the failure message, a reader that
// turns it into a double, and the value a new set must hold.
struct FactoryRow {
    const char* member;
    std::function<double(const CPrjDefaults&)> read;
    double expected;
};

// The argument is used twice, as text through # and as code after `d.`, so nested members and
// array elements such as ApplParams2.m_underlay1[...] work too. The argument must not contain a
// bare comma, which would split it in two.
#define ROW(member, value)                                                                                             \
    FactoryRow                                                                                                         \
    {                                                                                                                  \
#member, [](const CPrjDefaults& d) { return double(d.member); }, value                                         \
    }

// Flags, counts and colours share the table with real numbers because a double holds 32-bit
// integers exactly; 0xFF8000, for example, is compared without loss. A changed factory value has
// to be changed here too.
const FactoryRow kFactoryTable[] = {
    ROW(VectorOptions.MinHoleArea, 12.0),
    ROW(VectorOptions.MinObjectArea, 50.0),
    ROW(VectorOptions.SatinStitchTypeWidth, 60.0),
    ROW(VectorOptions.SingleLineWidth, 5.0),
    ROW(VectorOptions.TravelWalkThreshold, 20.0),
    ROW(VectorOptions.GenerateTravelWalks, 1),
    ROW(VectorOptions.MinSingleLineWidth, 10.0),
    ROW(ShowTieInsAndTieOffs, 1),
    ROW(ProjectWidth, 12700),
    ROW(ProjectHeight, 12700),
    ROW(ShowWireframeLines, 0),
    ROW(ShowWireframePoints, 0),
    ROW(ShowExpandedPoints, 0),
    ROW(ShowStitches, 1),
    ROW(ShowIn3D, 0),
    ROW(ShowConnectors, 0),
    ROW(ShowExitPoints, 0),
    ROW(ReturnToOrigin, 1),
    ROW(LetterFlag, 1),
    ROW(LockFlags, 0),
    ROW(WhenToLock, 1),
    ROW(AutoTieLength, 64),
    ROW(AutoTrimLength, 64),
    ROW(NeedleWrap, 4),
    ROW(TieInParams.Style, 0),
    ROW(TieInParams.Width, 6.0),
    ROW(TieInParams.NumStitches, 0),
    ROW(TieOffParams.Style, 0),
    ROW(TieOffParams.Width, 6.0),
    ROW(TieOffParams.NumStitches, 0),
    ROW(ConnectorStLength, 45),
    ROW(StitchParams.m_nValue7, 127),
    ROW(FunctionWidth, 50.0),
    ROW(FillEffectsOn, 0),
    ROW(HoopID, 0),
    ROW(MachineID, -1),
    ROW(StyleHasChanged, 0),
    ROW(FillDensity, 3.8),
    ROW(FillStitchLength, 40.0),
    ROW(FillNumPartitions, 4),
    ROW(Underlay1Type, -1),
    ROW(Underlay2Type, -1),
    ROW(Underlay1BorderMargin, 15.0),
    ROW(Underlay2BorderMargin, 15.0),
    ROW(Underlay1StitchLength, 24.0),
    ROW(Underlay2StitchLength, 24.0),
    ROW(Underlay1Density, 40.0),
    ROW(Underlay2Density, 40.0),
    ROW(Underlay1Angle, 90.0),
    ROW(Underlay2Angle, 45.0),
    ROW(CustomPatternValue2, 0.0),
    ROW(CustomPatternValue1, 0.0),
    ROW(FillStitchLengthPercent, 100.0),
    ROW(FillOffset, 0.0),
    ROW(FillFlag1, 0),
    ROW(DecorativeFillValue1, 100.0),
    ROW(DecorativeFillValue2, 100.0),
    ROW(DecorativeFillDensity, 80.0),
    ROW(CustomPatternDensity, 4.0),
    ROW(DecorativeFillStitchLength, 100.0),
    ROW(FillSelection, -1),
    ROW(DecorativeFillFlag, 1),
    ROW(AccordionValue, 0),
    ROW(FillAngle, 90.0),
    ROW(AutoSplitLength, 70.0),
    ROW(AutoSplit, 0),
    ROW(ColumnOption1, 0),
    ROW(ColumnOption2, 0),
    ROW(ColumnOption3, 20.0),
    ROW(ColumnStitchLength, 38.0),
    ROW(SinglelineWidth, 20),
    ROW(ColumnType2Density, 30.0),
    ROW(ColumnType3Density, 30.0),
    ROW(ColumnType5Density, 17.0),
    ROW(CapFlags, 0),
    ROW(MiterFlags, 0),
    ROW(MiterAngle, 75.0),
    ROW(MiterOverlap, 20),
    ROW(CapAngle, 45.0),
    ROW(CapOverlap, 3),
    ROW(MaxCapStitchLength, 127),
    ROW(SinglelineRatio, 0.5),
    ROW(SinglelineMode, 0),
    ROW(ColumnMinStitchLength, 4.0),
    ROW(LoadedSchema, 10000),
    ROW(DecorativeWalkWidth, 100.0),
    ROW(DecorativeWalkHeight, 100.0),
    ROW(DecorativeWalkStitchLength, 60.0),
    ROW(BeanThickness, 3),
    ROW(VectorLineColor, 0xFF8000),
    ROW(VectorFillColor, 0xFF8000),
    ROW(VectorPenWidth, 1.0),
    ROW(FrameValue1, 0),
    ROW(FrameValue2, 1),
    ROW(FrameValue3, 1),
    ROW(FrameValue4, 5.0),
    ROW(FrameValue5, 1),
    ROW(FrameValue6, 1),
    ROW(ApplBrushColor, 0x00FF00),
    ROW(ApplPenColor, 0x00FF00),
    ROW(ApplBackgroundType, 2),
    ROW(ApplWalkStitchOffset, -15.0),
    ROW(ApplTackdownType, 1),
    ROW(ApplColumnPercentage, 80),
    ROW(ApplColumnWidth, 30),
    ROW(ApplCoverOffsetPercent, 80),
    ROW(ApplCoverColumnWidth, 40),
    ROW(ApplColorChangeAfterOutline, 1),
    ROW(ApplEnableTackdown, 1),
    ROW(ApplColorChangeAfterTackdown, 0),
    ROW(ApplEnableCoverStitch, 1),
    ROW(ApplParams1.m_nStitchKind, 104),
    ROW(ApplParams1.m_dStitchLength, 30.0),
    ROW(ApplParams1.m_dDensity, 3.0),
    ROW(ApplParams1.m_nValue7, 127),
    ROW(ApplParams2.m_nStitchKind, 3),
    ROW(ApplParams2.m_dStitchLength, 38.0),
    ROW(ApplParams2.m_dDensity, 30.0),
    ROW(ApplParams2.m_nNumPartLines, 0),
    ROW(ApplParams2.m_dPartLineAngle, 90.0),
    ROW(ApplParams2.m_nUnderlay1Type, -1),
    ROW(ApplParams2.m_underlay1[CStitchParam::kUnderlayBorderMargin], 80.0),
    ROW(ApplParams2.m_underlay1[CStitchParam::kUnderlayStitchLength], 30.0),
    ROW(ApplParams2.m_underlay1[CStitchParam::kUnderlaySpacing], 10.1),
    ROW(ApplParams2.m_nUnderlay2Type, -1),
    ROW(ApplParams3.m_nStitchKind, 0),
    ROW(ApplParams3.m_dDensity, 4.2),
    ROW(ApplParams3.m_dStitchLength, 38.0),
    ROW(FillPatternType, 207),
    ROW(ExtraSwitch, 1),
    ROW(DrawSwitch, 1),
    ROW(ManualWalkType, 104),
    ROW(WalkType, 104),
    ROW(SkipBlockSize, 0),
};

#undef ROW

// Goes through the table with a tolerance for rounding and names the member on failure, so one
// wrong value does not hide the rest. Strings, arrays and pointers do not convert to a double and
// are checked separately.
TEST(PrjDefaults, NewSetHoldsTheFactoryValues)
{
    const CPrjDefaults defaults;
    for (const FactoryRow& row : kFactoryTable)
        EXPECT_DOUBLE_EQ(row.read(defaults), row.expected) << row.member;
    EXPECT_EQ(defaults.Name, "Default");
    EXPECT_TRUE(defaults.ApplGraphicsPath.empty());
    EXPECT_EQ(defaults.FillPartitionSequence, (std::array<std::uint8_t, 8>{0, 1, 2, 3, 9, 9, 9, 9}));
    EXPECT_EQ(defaults.GetWalkType(), 104);
    // A new set owns none of the five optional records; code that uses one has to test it first.
    EXPECT_FALSE(defaults.DecorativeParams || defaults.WalkPatternId || defaults.WalkSequinId || defaults.FillPatternId
        || defaults.FillSequinId);
    EXPECT_EQ(defaults.GetColorPatternLength(), 0);
    EXPECT_TRUE(defaults.ActiveColors.empty());
}

/// A library holding the ids it is given, in both lists.
class FakeLibrary final : public ICustomLibrary {
public:
    // Public, so that a test can change what the library knows between two calls.
    std::vector<CCustomID> patterns;
    std::vector<CCustomID> sequins;
    // Unlike the factory walk length of 60, so a test can see that the length came from the
    // library entry.
    double firstLength = 33.0;

    // Anything other than the pattern list is looked up among the sequins. Ids are compared by
    // value, so a copy of a listed id is found as well.
    bool Contains(ListKind list, const CCustomID& id) const override
    {
        const auto& ids = list == kPatternList ? patterns : sequins;
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // With an empty list it returns false and leaves `out` untouched, so the caller must check the
    // result before using the entry.
    bool FirstEntry(ListKind list, Entry& out) const override
    {
        const auto& ids = list == kPatternList ? patterns : sequins;
        if (ids.empty())
            return false;
        // Points into the vector, so the entry is valid only until the list is changed or the
        // library is destroyed.
        out.id = &ids.front();
        out.stitchLength = firstLength;
        // Differs from the factory density of 4, which shows whether the entry was used.
        out.density = 5.5;
        return true;
    }
    void SetSequinSelection(int) override { }
};

CCustomID MakeId(const char* name, int value)
{
    CCustomID id;
    id.m_strName = name;
    id.m_nValues[0] = value;
    return id;
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F under one suite name. The
// global pointer is cleared after each test, as the library is destroyed with the fixture and the
// plain tests expect none.
class PrjDefaultsWithLibrary : public ::testing::Test {
protected:
    void SetUp() override { SetCustomLibrary(&library); }
    void TearDown() override { SetCustomLibrary(nullptr); }
    FakeLibrary library;
};

// Assignment is not a plain copy of all members: some are taken over, some stay with the target,
// and nested records follow their own copy rules. The source values differ from the factory ones,
// so a member that stayed behind can be told from one that was copied.
TEST(PrjDefaults, AssignmentCopiesWhatTheSetSharesAndKeepsTheRest)
{
    CPrjDefaults source;
    source.ProjectWidth = 5000;
    source.FillDensity = 2.5;
    source.Name = "Denim";
    source.NeedleWrap = 9;
    source.VectorOptions.MinHoleArea = 1.0;
    source.SinglelineMode = 3;
    source.TieInParams.Style = 2;
    // The tie-in record is copied in part: the target takes the style 2 but keeps its own custom
    // name.
    source.TieInParams.m_strCustomName = "knot";
    source.StitchParams.m_dStitchLength = 31.0;
    source.DefaultStyle.Params.MainFill.Density = 7.0;
    source.DefaultStyle.GetTieParams()->AutoTie = 1;
    // Owned through a unique_ptr, so assignment has to make a second record; sharing the pointer
    // would destroy it twice.
    source.DecorativeParams = std::make_unique<CDecorativeParams>();
    source.DecorativeParams->m_nAutoAdjust = 1;
    source.CrossStitchParams.XGridDimensions = 25.0;
    // The grid size 25 is carried over, but the stitching mode ends as 3 in the target and not as
    // this 1.
    source.CrossStitchParams.StitchingMode = 1;

    CPrjDefaults target;
    target.TieInParams.m_strCustomName = "own";
    target = source;
    EXPECT_EQ(target.ProjectWidth, 5000);
    EXPECT_EQ(target.FillDensity, 2.5);
    EXPECT_EQ(target.TieInParams.Style, 2);
    EXPECT_EQ(target.TieInParams.m_strCustomName, "own");
    EXPECT_EQ(target.StitchParams.m_dStitchLength, 31.0);
    EXPECT_EQ(target.DefaultStyle.Params.MainFill.Density, 7.0);
    EXPECT_EQ(target.DefaultStyle.GetTieParams()->AutoTie, 1);
    ASSERT_TRUE(target.DecorativeParams);
    EXPECT_NE(target.DecorativeParams.get(), source.DecorativeParams.get());
    EXPECT_EQ(target.DecorativeParams->m_nAutoAdjust, 1);
    EXPECT_EQ(target.CrossStitchParams.XGridDimensions, 25.0);
    EXPECT_EQ(target.CrossStitchParams.StitchingMode, 3) << "the record's own copy rule holds";
    // Members a set keeps as its own.
    EXPECT_EQ(target.Name, "Default");
    EXPECT_EQ(target.NeedleWrap, 4);
    EXPECT_EQ(target.VectorOptions.MinHoleArea, 12.0);
    EXPECT_EQ(target.SinglelineMode, 0);

    // Assigning a set to itself must leave its values as they are.
    target = target;
    EXPECT_EQ(target.ProjectWidth, 5000);
}

TEST(PrjDefaults, UnknownWalkPatternsFallBackToTheNormalWalk)
{
    CPrjDefaults source;
    const CCustomID pattern = MakeId("rope", 1);
    // SetWalkType accepts a decorative walk without a pattern and reports success. Validate is
    // what turns it back to 104, so the type alone does not prove that a pattern is there.
    EXPECT_TRUE(source.SetWalkType(106, nullptr, nullptr));
    EXPECT_EQ(source.WalkType, 106);
    source.Validate();
    EXPECT_EQ(source.WalkType, 104);

    // Without a library no pattern is known, so a decorative walk cannot be kept.
    EXPECT_TRUE(source.SetWalkType(106, &pattern, nullptr));
    ASSERT_TRUE(source.WalkPatternId);
    // The source keeps its unchecked pattern, but assignment validates the target, which ends with
    // walk type 104 and no pattern id.
    CPrjDefaults copy;
    copy = source;
    EXPECT_EQ(copy.WalkType, 104);
    EXPECT_FALSE(copy.WalkPatternId);
}

TEST_F(PrjDefaultsWithLibrary, KnownWalkPatternsSurviveAssignment)
{
    const CCustomID pattern = MakeId("rope", 1);
    const CCustomID sequin = MakeId("disc", 2);
    // Listing the pattern is the one difference that matters from the case without a library: now
    // the copy keeps both type 106 and the id.
    library.patterns = {pattern};
    CPrjDefaults source;
    EXPECT_TRUE(source.SetWalkType(106, &pattern, nullptr));
    CPrjDefaults copy;
    copy = source;
    EXPECT_EQ(copy.WalkType, 106);
    ASSERT_TRUE(copy.WalkPatternId);
    EXPECT_EQ(*copy.WalkPatternId, pattern);

    // A sequin walk with only a pattern id leaves the sequin ids alone.
    CPrjDefaults sequinWalk;
    EXPECT_TRUE(sequinWalk.SetWalkType(108, &pattern, nullptr));
    EXPECT_EQ(sequinWalk.WalkType, 108);
    EXPECT_FALSE(sequinWalk.DecorativeParams);
    library.sequins = {pattern, sequin};
    // With both ids given, the walk stores the sequin and creates the decorative parameters, whose
    // first pattern id is the sequin and not the pattern.
    EXPECT_TRUE(sequinWalk.SetWalkType(108, &pattern, &sequin));
    ASSERT_TRUE(sequinWalk.WalkSequinId);
    EXPECT_EQ(*sequinWalk.DecorativeParams->m_pPatternId1, sequin);
}

// With an empty library the call returns false and the walk stays at 104. With one pattern it
// switches to 106 and takes over the entry's id and its length, 33 in place of the factory 60.
TEST_F(PrjDefaultsWithLibrary, EnsureDecorativeWalkTakesTheFirstPattern)
{
    CPrjDefaults defaults;
    EXPECT_FALSE(defaults.EnsureDecorativeWalk());
    EXPECT_EQ(defaults.WalkType, 104);
    library.patterns = {MakeId("wave", 7)};
    EXPECT_TRUE(defaults.EnsureDecorativeWalk());
    EXPECT_EQ(defaults.WalkType, 106);
    EXPECT_EQ(defaults.DecorativeWalkStitchLength, 33.0);
    EXPECT_EQ(defaults.WalkPatternId->m_strName, "wave");
}

TEST_F(PrjDefaultsWithLibrary, FillPatternTypesNeedTheirPatterns)
{
    CPrjDefaults defaults;
    // Written directly, past the setter, to get a type whose pattern is missing. The getter
    // answers 207 but does not repair the stored 209.
    defaults.FillPatternType = 209;
    EXPECT_EQ(defaults.GetFillPatternType(), 207);
    EXPECT_EQ(defaults.FillPatternType, 209);

    FillPatternRequest request;
    request.type = 208;
    // A refused request is not without effect: it returns false and also puts the stored type back
    // to 207.
    EXPECT_FALSE(defaults.SetFillPatternType(request));
    EXPECT_EQ(defaults.FillPatternType, 207);

    // Type 208 looks in the sequin list, so one entry there is enough for the same request to
    // succeed; the density 5.5 comes from that entry.
    library.sequins = {MakeId("grid", 3)};
    EXPECT_TRUE(defaults.SetFillPatternType(request));
    EXPECT_EQ(defaults.FillPatternType, 208);
    EXPECT_EQ(defaults.CustomPatternDensity, 5.5);
    // The getter fills this optional argument with an id that the caller then owns.
    std::unique_ptr<CCustomID> handed;
    EXPECT_EQ(defaults.GetFillPatternType(&handed), 208);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->m_strName, "grid");

    // A column asking for a pattern fill changes its stitch type, not the fill pattern type.
    request.mode = FillPatternRequest::kColumnEditor;
    request.type = 207;
    // In this mode the request for 207 sets the stitch kind to 6, and the fill pattern type keeps
    // the 208 of the step before.
    EXPECT_TRUE(defaults.SetFillPatternType(request));
    EXPECT_EQ(defaults.FillPatternType, 208);
    EXPECT_EQ(defaults.StitchParams.m_nStitchKind, 6);
}

// The first call has to fill the style before anything is read back. The width returns as 3000
// because the style was given it first, while the connector length takes the 77 set in between.
TEST(PrjDefaults, StyleFollowsTheProjectValuesBothWays)
{
    CPrjDefaults defaults;
    defaults.ProjectWidth = 3000;
    defaults.FunctionWidth = 12.0;
    defaults.SyncStyle(true);
    EXPECT_EQ(defaults.DefaultStyle.GetWorkspaceParams()->WorkspaceWidth, 3000);
    EXPECT_EQ(defaults.DefaultStyle.GetTextValueParams()->Width, 12.0);
    defaults.DefaultStyle.GetWorkspaceParams()->ConnectorStLength = 77;
    defaults.SyncStyle(false);
    EXPECT_EQ(defaults.ConnectorStLength, 77);
    EXPECT_EQ(defaults.ProjectWidth, 3000);

    defaults.SetColorPatternLength(3);
    EXPECT_EQ(defaults.GetColorPatternLength(), 3);
}

TEST(PrjDefaults, TheStyleShowsTheTiesLockViewAndEffectsThatNewObjectsTakeAndEditsComeBack)
{
    CPrjDefaults defaults;
    // The style has a plain on/off value where the defaults have several flags: a tie-in after a
    // trim shows as tie-in and tie-off both on, and automatic ties, not set here, show as off.
    defaults.LockFlags = LockFlag::TieInAfterTrim | LockFlag::AutoTrim;
    defaults.AutoTieLength = 33;
    defaults.TieOffParams.Style = 3;
    defaults.ShowConnectors = 0;
    // Shows in the style as random edge on with type 2; the width comes from the separate edge
    // width of 40.
    defaults.Effects.m_nFlags = 0x02;
    defaults.Effects.SetEdgeWidth(40.0);
    defaults.SyncStyle(true);
    CStyleDefaults& style = defaults.DefaultStyle;
    const CStyleLockParams& lock = *style.GetTieParams();
    EXPECT_EQ(lock.TieIn, 1);
    EXPECT_EQ(lock.TieOff, 1) << "a tie after a trim is a tie-off too";
    EXPECT_EQ(lock.AutoTrim, 1);
    EXPECT_EQ(lock.AutoTie, 0);
    EXPECT_EQ(lock.AutoTieLength, 33.0);
    EXPECT_EQ(lock.TieOffParams.Style, 3);
    EXPECT_EQ(style.GetViewParams()->ShowConnectors, 0);
    EXPECT_EQ(style.Params.MainFill.RandomEdge, 1);
    EXPECT_EQ(style.Params.MainFill.RandomEdgeType, 2);
    EXPECT_EQ(style.Params.MainFill.RandomEdgeWidth, 40.0);
    // Remembered now because the defaults take over this same profile once custom density is
    // switched on below.
    const int profile = style.GetEffectsParams()->CustDens->CustomDensityType;
    EXPECT_NE(profile, 0) << "defaults without a density profile leave the style its own";

    // Keeps the state from before the first read-back. The style shows a mere tie-in where the
    // defaults have the finer "after trim" flag, so reading back without an edit must not reduce
    // one to the other.
    const CPrjDefaults shown = defaults;
    defaults.SyncStyle(false);
    EXPECT_EQ(defaults.LockFlags, shown.LockFlags) << "showing the defaults changes none of them";
    EXPECT_EQ(defaults.Effects.m_nFlags, shown.Effects.m_nFlags);

    // A reference into the default style, so these assignments stand for edits by the user and
    // take effect in the defaults with the next SyncStyle(false).
    CStyleLockParams& edited = *style.GetTieParams();
    edited.TieIn = 0;
    edited.AutoTie = 1;
    edited.AutoTrimLength = 80.0;
    edited.TieInParams.Width = 9.0;
    style.GetViewParams()->ShowStitches = 0;
    style.Params.MainFill.RandomEdge = 0;
    style.GetEffectsParams()->CustDens->CustomDensity = 1;
    defaults.SyncStyle(false);
    EXPECT_EQ(defaults.LockFlags & LockFlag::AnyTieIn, 0u);
    // Compares the whole tie-off group, so the plain flag must be the only one left in it; the
    // combined tie-in flag is gone, and the tie-off lives on by itself.
    EXPECT_EQ(defaults.LockFlags & LockFlag::AnyTieOff, static_cast<std::uint32_t>(LockFlag::TieOff))
        << "the tie-off stays when the tie-in goes";
    EXPECT_NE(defaults.LockFlags & LockFlag::AutoTie, 0u);
    // The style holds lengths as doubles, the defaults this one as an integer, so 80.0 comes back
    // as 80.
    EXPECT_EQ(defaults.AutoTrimLength, 80);
    EXPECT_EQ(defaults.TieInParams.Width, 9.0);
    EXPECT_EQ(defaults.ShowStitches, 0);
    // Switching the random edge off clears all its side flags, including the 0x02 set at the
    // start.
    EXPECT_EQ(defaults.Effects.m_nFlags & CSpecialEffects::kRandomEdgeSides, 0u);
    EXPECT_NE(defaults.Effects.m_nFlags & CSpecialEffects::kCustomDensityOn, 0u);
    // The defaults had no profile of their own, so turning the density on brings the style's
    // profile over along with the flag.
    EXPECT_EQ(defaults.Effects.GetCustomDensityType(), profile);
}

} // namespace
} // namespace corvantia
