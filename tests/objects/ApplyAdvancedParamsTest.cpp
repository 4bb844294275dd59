/*
 * Applies a named style to a fill and to a walk and checks which parts each one takes over. Both
 * receive the fabric name, but only the fill is marked as changed and due for regeneration.
 */
#include "objects/core/Outlines.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

CStyleDefaults NamedStyle()
{
    CStyleDefaults style;
    style.FabricStyleName = "Denim";
    style.Params.AutoFill1.Density = 3.25;
    style.Params.AutoFill2.Density = 5.5;
    return style;
}

TEST(ApplyAdvancedParams, AFillTakesTheMatchingAutomaticFillAndKeepsItsStitchType)
{
    COutlineGroup group;
    CStyleDefaults& own = group.Style();
    group.GetParamsRecord(own, group.ObjectType(), 1, 0);
    // The type is read before applying, because own refers to the group's live style.
    const int stitchType = own.Params.MainFill.StitchType;
    ASSERT_TRUE(stitchType == 0 || stitchType == 1);

    group.ApplyAdvancedParams(NamedStyle());
    // Type 0 selects AutoFill1 and type 1 AutoFill2. Their densities, 3.25 and 5.5, differ so that
    // a mix-up shows.
    const CSGFillParams& automatic = stitchType == 0 ? own.Params.AutoFill1 : own.Params.AutoFill2;
    EXPECT_EQ(own.Params.MainFill.Density, automatic.Density);
    EXPECT_EQ(own.Params.MainFill.StitchType, stitchType);
    EXPECT_EQ(own.FabricStyleName, "Denim");
    EXPECT_EQ(group.m_bParamsChanged, 1);
    EXPECT_EQ(group.GetRegenerationLevel(), 1);
}

TEST(ApplyAdvancedParams, OtherKindsTakeTheGeneralGroupAloneAndHandEditsWaitForNoRegeneration)
{
    CWalk walk;
    walk.SetEditingStitches(1);
    walk.ApplyAdvancedParams(NamedStyle());
    EXPECT_EQ(walk.Style().FabricStyleName, "Denim");
    EXPECT_EQ(walk.m_bParamsChanged, 0);
    EXPECT_EQ(walk.GetRegenerationLevel(), 0) << "stitches edited by hand are not regenerated";
}

} // namespace
} // namespace corvantia
