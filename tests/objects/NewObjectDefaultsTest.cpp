/*
 * Checks that objects built from a CPrjDefaults pick up the values it holds at that moment. A
 * table pairs a default with the place where a new object keeps it, and one test walks the table,
 * building an object before and after the default is changed. The other tests deal with the
 * palette colour, the style record of runs and manual stitches, and the effects of a column. Each
 * test makes its own defaults, so a change made in one does not reach another.
 */
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/Applique.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/RunTexts.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

/// One value that a kind of object takes from the design's defaults: where it lies in the defaults, the value
/// a user changes it to, and where the new object keeps it.
struct DefaultsRow {
    const char* kind;
    const char* value;
    std::function<double(CPrjDefaults&)> inDefaults;
    std::function<void(CPrjDefaults&)> change;
    std::function<double(const CPrjDefaults&)> inNewObject;
};

// Builds a new object on every call, so what is read from it reflects the defaults as they are
// now. The caller owns the object; Row reads one field and lets it go at once.
template <class Object> std::unique_ptr<Object> Made(const CPrjDefaults& defaults)
{
    return std::make_unique<Object>(&defaults);
}

// Turns one table line into a DefaultsRow. The member accessor must return a reference, because
// the same accessor serves to read the default and to assign it. Values of all types pass through
// double, so one comparison serves int, float, flag and double fields alike.
template <class Object, class Member, class Changed, class Field>
DefaultsRow Row(const char* kind, const char* value, Member member, Changed changed, Field field)
{
    using Value = std::remove_reference_t<decltype(member(std::declval<CPrjDefaults&>()))>;
    // The accessors are captured by value, since the finished row stays in a static table long
    // after this call has returned. The changed value is cast to the field's own type, so 12 stays
    // an int for an int field and becomes 12.0 for a double.
    return DefaultsRow{kind, value, [member](CPrjDefaults& d) { return static_cast<double>(member(d)); },
        [member, changed](CPrjDefaults& d) { member(d) = static_cast<Value>(changed); },
        [field](const CPrjDefaults& d) { return static_cast<double>(field(*Made<Object>(d))); }};
}

// Pastes a member path after d, so nested paths such as TieInParams.Style work too. The auto&
// return type matters: without it the lambda would return a copy, and the row could not write to
// the defaults.
#define D(expr)                                                                                                        \
    [](CPrjDefaults & d) -> auto&                                                                                      \
    {                                                                                                                  \
        return d.expr;                                                                                                 \
    }
// Returns a copy, which is enough for reading. The expression may be a field or a call, as with
// GetStitchLength() of the walk.
#define O(Object, expr) [](const Object& o) { return o.expr; }

const std::vector<DefaultsRow>& Rows()
{
    // Built once, on the first call. A new row needs a value that differs from the initial
    // default, or the test stops at it. Similar settings of different kinds may come from
    // different defaults: the stitch length of a column is taken from ColumnStitchLength, that of
    // a walk from DefaultStyle.Params.StitchLine.StLength and that of manual stitches from
    // ConnectorStLength.
    static const std::vector<DefaultsRow> rows = {
        Row<CColumn1>(
            "matched column", "stitch length", D(ColumnStitchLength), 55.0, O(CColumn1, m_stitchParam.m_dStitchLength)),
        Row<CColumn1>(
            "matched column", "density", D(StitchParams.m_dDensity), 2.5, O(CColumn1, m_stitchParam.m_dDensity)),
        Row<CColumn1>("matched column", "minimum stitch", D(ColumnMinStitchLength), 7.0,
            O(CColumn1, m_stitchParam.m_filter.m_dMinStitchLength)),
        Row<CColumn1>("matched column", "miter angle", D(MiterAngle), 60.0f, O(CColumn1, m_fCornerAngleA)),
        Row<CColumn1>("matched column", "miter overlap", D(MiterOverlap), 12, O(CColumn1, m_nCornerCutLength)),
        Row<CColumn1>("matched column", "cap angle", D(CapAngle), 30.0f, O(CColumn1, m_fCornerAngleB)),
        Row<CColumn1>("matched column", "longest cap stitch", D(MaxCapStitchLength), 90, O(CColumn1, m_nCornerMaxSpan)),
        Row<CColumn1>("matched column", "corner treatments", D(MiterFlags), 3, O(CColumn1, m_nCornerFlags)),
        Row<CColumn2>(
            "free column", "stitch length", D(ColumnStitchLength), 48.0, O(CColumn2, m_stitchParam.m_dStitchLength)),
        Row<CColumn2>("free column", "minimum stitch", D(ColumnMinStitchLength), 6.0,
            O(CColumn2, m_stitchParam.m_filter.m_dMinStitchLength)),
        Row<CWalk>(
            "walk", "stitch length", D(DefaultStyle.Params.StitchLine.StLength), 31.0, O(CWalk, GetStitchLength())),
        Row<CWalk>(
            "walk", "walk type", D(DefaultStyle.Params.StitchLine.Type), 105, O(CWalk, m_stitchParam.m_nStitchKind)),
        Row<CWalk>("walk", "retrace", D(DefaultStyle.Params.StitchLine.Retrace), 1, O(CWalk, m_stitchParam.m_nRetrace)),
        Row<CWalk>("walk", "longest stitch", D(StitchParams.m_nValue7), 90, O(CWalk, m_stitchParam.m_nValue7)),
        Row<CWalk>("walk", "pattern width", D(DecorativeWalkWidth), 80.0, O(CWalk, m_patternWidthPercent)),
        Row<CManual>(
            "manual stitches", "stitch length", D(ConnectorStLength), 52, O(CManual, m_stitchParam.m_dStitchLength)),
        Row<CManual>(
            "manual stitches", "longest stitch", D(StitchParams.m_nValue7), 90, O(CManual, m_stitchParam.m_nValue7)),
        Row<CManual>("manual stitches", "walk type", D(ManualWalkType), 1, O(CManual, m_stitchParam.m_nStitchKind)),
        Row<CCmplxFill>("complex fill", "density", D(FillDensity), 4.4, O(CCmplxFill, m_stitchParam.m_dDensity)),
        Row<CCmplxFill>(
            "complex fill", "stitch length", D(FillStitchLength), 35.0, O(CCmplxFill, m_stitchParam.m_dStitchLength)),
        Row<CCmplxFill>("complex fill", "angle", D(FillAngle), 45.0, O(CCmplxFill, m_stitchParam.m_dPartLineAngle)),
        Row<CCmplxFill>("complex fill", "underlay", D(Underlay1Type), 2, O(CCmplxFill, m_stitchParam.m_nUnderlay1Type)),
        Row<CCmplxFill>(
            "complex fill", "split length", D(AutoSplitLength), 60.0, O(CCmplxFill, m_stitchParam.m_dSatinValue2)),
        Row<CApplique>("applique", "column width", D(ApplColumnWidth), 36, O(CApplique, m_ColumnWidth)),
        Row<CApplique>("applique", "walk offset", D(ApplWalkStitchOffset), -20.0, O(CApplique, m_WalkStitchOffset)),
        Row<CApplique>("applique", "background", D(ApplBackgroundType), 0, O(CApplique, m_BackgroundType)),
        Row<CApplique>("applique", "placement stitch", D(ApplParams1.m_dStitchLength), 33.0,
            O(CApplique, m_PlacementParams.m_dStitchLength)),
        Row<COutlineGroup>("outline group", "angle", D(DefaultStyle.Params.MainFill.StitchAngle), 35.0,
            O(COutlineGroup, m_dStitchAngle)),
        Row<CColumn2>("free column", "lock flags", D(LockFlags), 0x16u, O(CColumn2, m_nLockFlags)),
        Row<CColumn2>("free column", "tie length", D(AutoTieLength), 80, O(CColumn2, m_nLockLength)),
        Row<CColumn2>("free column", "trim length", D(AutoTrimLength), 90, O(CColumn2, m_nTrimLength)),
        Row<CColumn2>("free column", "when to tie", D(WhenToLock), 0, O(CColumn2, m_nWhenToTie)),
        Row<CColumn2>("free column", "tie-in type", D(TieInParams.Style), 3, O(CColumn2, m_tieIn.Style)),
        Row<CColumn2>("free column", "tie-in width", D(TieInParams.Width), 6.5, O(CColumn2, m_tieIn.Width)),
        Row<CColumn2>(
            "free column", "tie-off stitches", D(TieOffParams.NumStitches), 3, O(CColumn2, m_tieOff.NumStitches)),
        Row<CColumn2>("free column", "connectors shown", D(ShowConnectors), 1, O(CColumn2, m_bShowConnectors)),
        Row<CColumn2>("free column", "wireframe lines", D(ShowWireframeLines), 1, O(CColumn2, m_bShowWireframeLines)),
        Row<CWalk>("walk", "lock flags", D(LockFlags), 0x16u, O(CWalk, m_nLockFlags)),
        Row<CWalk>("walk", "tie-off stitches", D(TieOffParams.NumStitches), 3, O(CWalk, m_tieOff.NumStitches)),
        Row<CWalk>("walk", "shortest filter stitch", D(StitchParams.m_filter.m_dMinStitchLength), 4.0,
            O(CWalk, m_stitchParam.m_filter.m_dMinStitchLength)),
        Row<CManual>("manual stitches", "tie length", D(AutoTieLength), 80, O(CManual, m_nLockLength)),
        Row<CManual>("manual stitches", "tie-in type", D(TieInParams.Style), 3, O(CManual, m_tieIn.Style)),
        Row<CVectorFill>("vector fill", "exit points shown", D(ShowExitPoints), 1, O(CVectorFill, m_bShowExitPoints)),
        Row<CVectorFill>("vector fill", "longest filter stitch", D(StitchParams.m_filter.m_dMaxStitchLength), 70.0,
            O(CVectorFill, m_stitchParam.m_filter.m_dMaxStitchLength)),
        Row<CVectorFill>("vector fill", "shortest line stitch", D(StitchParams.m_dMinLineStitchLength), 9.0,
            O(CVectorFill, m_stitchParam.m_dMinLineStitchLength)),
        Row<COutlineGroup>("outline group", "travel length", D(StitchParams.m_dTravelLength), 30.0,
            O(COutlineGroup, m_stitchParam.m_dTravelLength)),
    };
    return rows;
}

#undef D
#undef O

TEST(NewObjectDefaults, EveryNewObjectTakesTheDesignsCurrentDefaults)
{
    for (const DefaultsRow& row : Rows()) {
        SCOPED_TRACE(std::string(row.kind) + ": " + row.value);
        // Fresh defaults for each row keep the change made for one row from influencing the next,
        // so rows can stand in any order.
        CPrjDefaults defaults;
        EXPECT_DOUBLE_EQ(row.inNewObject(defaults), row.inDefaults(defaults));
        // Kept before the change so that the row can prove it changes something. If the changed
        // value equalled the initial one, the last check would only repeat the first and would
        // pass even for an object that ignores the change.
        const double before = row.inDefaults(defaults);
        row.change(defaults);
        // This assertion is fatal, so a row that changes nothing ends the test and the rows after
        // it are not tried.
        ASSERT_NE(row.inDefaults(defaults), before) << "a row must change the default";
        EXPECT_DOUBLE_EQ(row.inNewObject(defaults), row.inDefaults(defaults)) << "the next object follows the change";
    }
}

TEST(NewObjectDefaults, EveryNewObjectSewsInThePalettesCurrentColourWithItsPlaceStillOpen)
{
    constexpr int kEntry = 7;
    CPrjDefaults defaults;
    // The objects below are given no colour of their own; this index in the defaults is the one
    // thing that selects it.
    defaults.LogicalPalette.SetCurrentIndex(kEntry);
    CColorInfo current;
    ASSERT_TRUE(defaults.LogicalPalette.GetColorInfo(kEntry, current));
    // Makes sure the chosen entry differs from a default-constructed colour. Otherwise an object
    // that never looked at the palette could pass.
    ASSERT_NE(current.m_nColor, CColorInfo().m_nColor);
    // The list is filled inside a lambda called on the spot because unique_ptr cannot be copied
    // out of a braced initializer list; this way the finished vector can still be const.
    const std::vector<std::pair<const char*, std::unique_ptr<COutlines>>> made = [&] {
        std::vector<std::pair<const char*, std::unique_ptr<COutlines>>> objects;
        objects.emplace_back("walk", Made<CWalk>(defaults));
        objects.emplace_back("matched column", Made<CColumn1>(defaults));
        objects.emplace_back("free column", Made<CColumn2>(defaults));
        // The constructor takes the position before the defaults, so Made, which passes the
        // defaults alone, does not fit here.
        objects.emplace_back("single line", std::make_unique<CSingleline>(SinglelinePosition::kCentre, &defaults));
        objects.emplace_back("manual stitches", Made<CManual>(defaults));
        objects.emplace_back("complex fill", Made<CCmplxFill>(defaults));
        objects.emplace_back("outline group", Made<COutlineGroup>(defaults));
        return objects;
    }();
    for (const auto& [kind, object] : made) {
        SCOPED_TRACE(kind);
        const CColorInfo* colour = object->GetColorInfo(0);
        ASSERT_NE(colour, nullptr);
        EXPECT_TRUE(colour->IsEqual(current));
        // The index is checked apart from the colour: the object has the colour of entry 7 but
        // does not take over 7 as its index.
        EXPECT_EQ(colour->m_nColorIndex, -2) << "the document gives the colour its place in the sequence";
    }
}

// Separates two sources that meet in one object: the style record comes from DefaultStyle, the
// colour from the palette, even though DefaultStyle has a colour too.
TEST(NewObjectDefaults, RunsAndManualStitchesCarryTheDefaultsStyleButSewInThePaletteColour)
{
    constexpr int kEntry = 5;
    CPrjDefaults defaults;
    defaults.LogicalPalette.SetCurrentIndex(kEntry);
    CColorInfo current;
    ASSERT_TRUE(defaults.LogicalPalette.GetColorInfo(kEntry, current));
    CStyleDefaults& style = defaults.DefaultStyle;
    style.FabricStyleName = "Denim";
    style.Params.MainFill.Density = 7.25;
    // Flipping the low 24 bits gives a colour that differs from the palette's whatever the palette
    // holds: 0x102030 would become 0xefdfcf. The colour checks below could not tell the two
    // sources apart if they agreed.
    style.Color.m_nColor = current.m_nColor ^ 0xffffff;
    style.Color.m_nColorIndex = 2;
    style.Params.StitchLine.StLength = 27.0;

    const std::vector<std::pair<const char*, std::unique_ptr<COutlines>>> made = [&] {
        std::vector<std::pair<const char*, std::unique_ptr<COutlines>>> objects;
        objects.emplace_back("walk", Made<CWalk>(defaults));
        objects.emplace_back("manual stitches", Made<CManual>(defaults));
        return objects;
    }();
    for (const auto& [kind, object] : made) {
        SCOPED_TRACE(kind);
        const CStyleDefaults& own = object->Style();
        EXPECT_EQ(own.FabricStyleName, "Denim");
        EXPECT_DOUBLE_EQ(own.Params.MainFill.Density, 7.25) << "groups the object has no values for come along";
        // Compared with the object's own parameter and not with 27, because manual stitches take
        // their length from another default than walks do. Only the walk, first in the list, is
        // held to 27 at the end.
        EXPECT_DOUBLE_EQ(own.Params.StitchLine.StLength, object->StitchParam().m_dStitchLength)
            << "the record holds the object's own values";
        EXPECT_TRUE(object->GetColorInfo(0)->IsEqual(current)) << "the style's colour does not replace the palette's";
        EXPECT_EQ(own.Color.m_nColor, current.m_nColor);
    }
    EXPECT_DOUBLE_EQ(made[0].second->StitchParam().m_dStitchLength, 27.0);
}

TEST(NewObjectDefaults, AJumpRunFromDefaultsKeepsItsRetraceClearedInItsStyleRecord)
{
    // The last check compares the name's text, so the run texts are registered before the run is
    // made.
    RegisterRunTexts();
    CPrjDefaults defaults;
    defaults.DefaultStyle.Params.StitchLine.Type = 107;
    // Set to 1 so that the 0 expected below shows the retrace being cleared for walk type 107. The
    // clearing has to reach both the run's parameter and its style record, or the two would
    // disagree.
    defaults.DefaultStyle.Params.StitchLine.Retrace = 1;
    CWalk jump(&defaults);
    EXPECT_EQ(jump.GetWalkType(), 107);
    EXPECT_EQ(jump.GetRetrace(), 0);
    EXPECT_EQ(jump.Style().Params.StitchLine.Retrace, 0);
    EXPECT_EQ(jump.GetName(), "Walk Jump Stitch");
}

TEST(NewObjectDefaults, AnExistingRunTakenThroughTheDefaultsAgreesWithItsStyleRecord)
{
    RegisterRunTexts();
    CPrjDefaults defaults;
    CWalk run;
    // Set on the run alone, while the defaults keep their own density. It shows which part of the
    // record InitFromDefaults leaves untouched.
    run.Style().Params.MainFill.Density = 6.5;
    defaults.DefaultStyle.Params.StitchLine.StLength = 33.0;
    defaults.DefaultStyle.Params.StitchLine.Type = 105;
    // Unlike construction from defaults, which brings the fill density along, this call renews the
    // stitch line values and leaves the run's other style groups as they were. Type and length
    // must arrive in both the run and its record.
    run.InitFromDefaults(&defaults, false);
    EXPECT_EQ(run.GetWalkType(), 105);
    EXPECT_DOUBLE_EQ(run.GetStitchLength(), 33.0);
    EXPECT_EQ(run.Style().Params.StitchLine.Type, 105);
    EXPECT_DOUBLE_EQ(run.Style().Params.StitchLine.StLength, 33.0);
    EXPECT_DOUBLE_EQ(run.Style().Params.MainFill.Density, 6.5) << "the run's own record stays its own";
    EXPECT_EQ(run.GetName(), "Walk Bean Stitch");
}

TEST(NewObjectDefaults, AColumnTakesTheDefaultEffectsAndWithoutDefaultsStillGetsItsEditor)
{
    CPrjDefaults defaults;
    // Made while the effects are still as a new CPrjDefaults has them. It has to come before the
    // two setters below, which change the same defaults.
    CColumn2 plain(&defaults);
    EXPECT_EQ(plain.m_pEffects, nullptr) << "effects that are off give the object none";

    defaults.Effects.SetCustomDensityType(2);
    defaults.Effects.SetEdgeWidth(12.0);
    CColumn2 effected(&defaults);
    ASSERT_NE(effected.m_pEffects, nullptr);
    EXPECT_EQ(effected.m_pEffects->GetCustomDensityType(), 2);
    // The edge width set on the effects must also arrive in the stitch parameters.
    EXPECT_EQ(effected.StitchParam().m_dEdgeWidth, 12.0);
    // The stitch parameters point at the curve inside this object's own effects and not at the one
    // in the defaults, so the pointer is good only as long as those effects exist.
    EXPECT_EQ(effected.StitchParam().m_pEffectCurve, &effected.m_pEffects->GetCurve());

    // Without defaults the typed constructor still gives the object its point editor.
    CColumn2 bare(static_cast<const CPrjDefaults*>(nullptr));
    EXPECT_NE(bare.PointEditor(), nullptr);
    EXPECT_EQ(bare.m_nLockLength, COutlines::DefaultLockLength);
}

} // namespace
} // namespace corvantia
