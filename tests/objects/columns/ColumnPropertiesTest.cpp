/*
 * Checks how column properties and column defaults travel through a CPropManager. A store is used
 * twice: a fresh one collects the values of a source, then SetDefining(false) and a key filter
 * turn it round, and the same exchange call writes them into a target. The first tests do this
 * with columns and single lines, the later ones with project defaults, where CarryColumnDefaults
 * wraps the two passes.
 */
#include "objects/columns/ColumnProperties.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "properties/store/PropManagerBase.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::unique_ptr<CSingleline> LineAlongX(std::uint32_t position, double width)
{
    RegisterDesignCoreClasses();
    auto line = std::make_unique<CSingleline>(position, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0)})
        line->m_mainPoints.Append(p, PointKind::Corner);
    const CPoint2D first(0, 0);
    const CPoint2D second(0, width);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    line->CalcWireframeAt({}, 4);
    line->GenerateStitches(1);
    return line;
}

// Source and target start with different positions and widths, so a match afterwards can only come
// from the store.
TEST(ColumnProperties, ASingleLinesPositionAndWidthTravelAndRenameIt)
{
    auto source = LineAlongX(SinglelinePosition::kLeft, 30.0);
    // The width points were dragged apart after the width was last set: the sheet shows their distance.
    source->m_pWidthPoint2->SetPoint({0, 45});
    source->m_stitchParam.m_dDensity = 3.0;
    source->m_nCornerFlags = CornerFlag::kMiterType2 | CornerFlag::kSmooth;
    source->m_fCornerAngleA = 100.0f;
    source->m_nCornerMaxSpan = 90;
    CPropManager store;
    // The collecting pass also refreshes the source: its width goes from 30 to 45, the distance
    // between (0, 0) and (0, 45).
    ApplySinglelineProperties(store, source.get(), nullptr);
    EXPECT_DOUBLE_EQ(source->m_fWidth, 45.0);

    auto target = LineAlongX(SinglelinePosition::kCentre, 20.0);
    // Kept to show that the target is stitched again. With no option flags set, applying the
    // values regenerates at once.
    const StitchArray before = target->Stitches();
    // From here the store gives its values out instead of collecting them. Without this switch the
    // second call would not change the target.
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplySinglelineProperties(store, target.get(), nullptr);
    EXPECT_EQ(target->m_nPosition, SinglelinePosition::kLeft);
    EXPECT_DOUBLE_EQ(target->m_fWidth, 45.0);
    EXPECT_DOUBLE_EQ(target->m_stitchParam.m_dDensity, 3.0);
    EXPECT_EQ(target->GetName(), "Single Line Left");
    // The corners page's values travel too.
    EXPECT_EQ(target->m_nCornerFlags, CornerFlag::kMiterType2 | CornerFlag::kSmooth);
    EXPECT_FLOAT_EQ(target->m_fCornerAngleA, 100.0f);
    EXPECT_EQ(target->m_nCornerMaxSpan, 90);
    EXPECT_NE(target->Stitches().size(), before.size());
}

TEST(ColumnProperties, AColumnsFillValuesTravelAndADeferredApplyOnlyMarksIt)
{
    RegisterDesignCoreClasses();
    // The source needs no rails, because only its parameters are read.
    CColumn1 source(nullptr);
    source.m_stitchParam.m_dDensity = 6.5;
    source.m_stitchParam.m_nUnderlay1Type = 2;
    CPropManager store;
    ApplyColumnProperties(store, &source, nullptr);

    CColumn1 target(nullptr);
    for (double x : {0.0, 200.0}) {
        target.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        target.m_rail2Points.Append(CPoint2D(x, 40), PointKind::Corner);
    }
    target.CalcWireframeAt({}, 4);
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    // This option is what sets the test apart from the one above: values are written, but the
    // target keeps its empty stitch array and is marked for regeneration at level 1.
    store.SetOptionFlags(2);
    ApplyColumnProperties(store, &target, nullptr);
    EXPECT_DOUBLE_EQ(target.m_stitchParam.m_dDensity, 6.5);
    EXPECT_EQ(target.m_stitchParam.m_nUnderlay1Type, 2);
    EXPECT_TRUE(target.Stitches().empty());
    EXPECT_EQ(target.GetRegenerationLevel(), 1) << "regeneration deferred";
}

/// Shows the column defaults of `from` and stores what they show into `to`, as the bar does. The two carry the
/// same changed mark, or the shown style name would differ and load a style file.
void CarryColumnDefaults(CPrjDefaults& from, CPrjDefaults& to)
{
    from.StyleHasChanged = to.StyleHasChanged;
    CPropManager store;
    // The type code must be set before the exchange, since it makes the store deal in the column
    // defaults and not those of the fills.
    store.SetObjectTypeCode(ObjectTypeCode::kColumnMatched);
    from.ExchangeProperties(store, false);
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    to.ExchangeProperties(store, false);
}

TEST(ColumnDefaults, TheColumnKindsDefaultsAreTheProjectsColumnValuesAndTheStyleKeepsTheFills)
{
    RegisterDesignCoreClasses();
    CPrjDefaults defaults;
    // A reference into defaults, so the checks on fill further down see whatever the exchanges
    // write to the style.
    CSGFillParams& fill = defaults.DefaultStyle.Params.MainFill;
    fill.StitchType = CSGFillParams::kFill;
    fill.Density = 6.0;
    // The project's columns have kind 0 and density 4 while the style has a fill with density 6.
    // Different values on each side reveal which one was read or overwritten.
    defaults.StitchParams.m_nStitchKind = 0;
    defaults.StitchParams.m_dDensity = 4.0;

    CPropManager shown;
    shown.SetObjectTypeCode(ObjectTypeCode::kColumnMatched);
    defaults.ExchangeProperties(shown, false);
    EXPECT_DOUBLE_EQ(shown.GetDouble("fill.Density"), 4.0) << "the column density is shown";
    EXPECT_DOUBLE_EQ(fill.Density, 6.0) << "showing leaves the style the fills'";

    CPrjDefaults edited = defaults;
    edited.StitchParams.m_dDensity = 9.0;
    edited.StitchParams.m_dXPullComp = edited.StitchParams.m_dYPullComp = 225.0;
    // This value is edited in the style itself, as the project has no separate column member for
    // it. It is expected to reach the style, unlike the density and the pull.
    edited.DefaultStyle.Params.MainFill.ShortStitchScale = 120.0;
    CarryColumnDefaults(edited, defaults);
    EXPECT_DOUBLE_EQ(defaults.StitchParams.m_dDensity, 9.0);
    EXPECT_DOUBLE_EQ(defaults.StitchParams.m_dXPullComp, 225.0);
    EXPECT_EQ(fill.StitchType, CSGFillParams::kFill);
    EXPECT_DOUBLE_EQ(fill.Density, 6.0) << "the fills keep their density";
    EXPECT_DOUBLE_EQ(defaults.DefaultStyle.Params.PullCompensation.XPullComp, 100.0) << "and their pull";
    EXPECT_DOUBLE_EQ(fill.ShortStitchScale, 120.0) << "a value the project keeps no column value for stays shared";

    // A new column combines both sources: density 9 and pull 225 from the project's column values,
    // and the short stitch scale of 120 from the style.
    CColumn1 column(&defaults);
    EXPECT_EQ(column.m_stitchParam.m_nStitchKind, 0);
    EXPECT_DOUBLE_EQ(column.m_stitchParam.m_dDensity, 9.0);
    EXPECT_DOUBLE_EQ(column.m_stitchParam.m_dXPullComp, 225.0);
    EXPECT_EQ(column.m_stitchParam.m_shortStitch.m_nShortStitchScale, 120) << "the style gives the rest";
    CPropManager line;
    line.SetObjectTypeCode(ObjectTypeCode::kSingleLineColumn);
    defaults.ExchangeProperties(line, false);
    EXPECT_DOUBLE_EQ(line.GetDouble("fill.Density"), 9.0) << "single lines share the column values";
    EXPECT_DOUBLE_EQ(CSingleline(SinglelinePosition::kLeft, &defaults).m_stitchParam.m_dDensity, 9.0);

    // A stitch kind with a density of its own keeps it in its own member.
    edited = defaults;
    // For kind 2 the density shown and stored is ColumnType2Density. The 25 goes there, the
    // general column density stays at 9, and a column created afterwards starts with 25.
    edited.StitchParams.m_nStitchKind = 2;
    edited.ColumnType2Density = 25.0;
    CarryColumnDefaults(edited, defaults);
    EXPECT_EQ(defaults.StitchParams.m_nStitchKind, 2);
    EXPECT_DOUBLE_EQ(defaults.ColumnType2Density, 25.0);
    EXPECT_DOUBLE_EQ(defaults.StitchParams.m_dDensity, 9.0);
    EXPECT_DOUBLE_EQ(CColumn1(&defaults).m_stitchParam.m_dDensity, 25.0);
}

// With a group style for each stitch type, the edit must follow the column's kind and not the
// style's own type. Kind 0 leads to Fill.Satin, which goes from 4.5 to 9, while Fill.Fill stays at
// 5.5 although the style's main type is kFill.
TEST(ColumnDefaults, AnEditedColumnValueGoesToTheSubStyleOfTheColumnsStitchType)
{
    RegisterDesignCoreClasses();
    CPrjDefaults defaults;
    defaults.DefaultStyle.Params.MainFill.StitchType = CSGFillParams::kFill;
    defaults.StitchParams.m_nStitchKind = 0;
    defaults.DefaultStyle.CreateGroupStyle("Fill.Satin")->Params.MainFill.Density = 4.5;
    defaults.DefaultStyle.CreateGroupStyle("Fill.Fill")->Params.MainFill.Density = 5.5;

    CPrjDefaults edited = defaults;
    edited.StitchParams.m_dDensity = 9.0;
    CarryColumnDefaults(edited, defaults);
    EXPECT_DOUBLE_EQ(defaults.DefaultStyle.SubStyles.at("Fill.Satin")->Params.MainFill.Density, 9.0);
    EXPECT_DOUBLE_EQ(defaults.DefaultStyle.SubStyles.at("Fill.Fill")->Params.MainFill.Density, 5.5)
        << "the fill type's group is the fills'";
}

} // namespace
} // namespace corvantia
