/*
 * Checks how the parameter groups of a CStyleDefaults, sub-styles kept under dotted names such as
 * "Fill.Satin", reach another style, a property manager or the style's own record. ApplyGroup lays
 * the groups over a target from the general to the special, GetGroupManager builds and caches a
 * manager from the same layering, and ExchangeProperties carries a page's edits back into the
 * record or group. DBL_MAX marks a value that a group does not hold, so the layer below shows
 * through. The numbers differ from record to record, so a result tells which layer supplied it.
 */
#include "properties/store/PropManagerBase.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace corvantia {
namespace {

/// A design style with the groups "General", "Fill" and "Fill.Satin", each holding telling values.
struct GroupedStyle {
    // The source's own values (9, 66 and 11) match none in the groups, so finding one of them in a
    // target means that the source's own record was applied.
    GroupedStyle()
    {
        source.Params.MainFill.Density = 9.0;
        source.Params.MainFill.StitchAngle = 66.0;
        source.GetTieParams()->AutoTrimLength = 11.0;
        general = source.CreateGroupStyle("General");
        general->GetTieParams()->AutoTrimLength = 77.0;
        fill = source.CreateGroupStyle("Fill");
        // DBL_MAX means "not held", so laying Fill over General leaves the 77 in place instead of
        // overwriting it.
        fill->GetTieParams()->AutoTrimLength = DBL_MAX; // only "General" holds the ties
        fill->Params.MainFill.StitchAngle = 33.0;
        fill->Params.MainFill.Density = 3.0;
        // Satin sets the density alone; its angle stays unheld, which lets the 33 of Fill show
        // through in a walk down to Fill.Satin.
        satin = source.CreateGroupStyle("Fill.Satin");
        satin->Params.MainFill.Density = 4.5;
    }
    CStyleDefaults source;
    // Set from CreateGroupStyle and not owned here. The groups live in the SubStyles of `source`,
    // so a copy of this struct would still point into the original.
    CStyleDefaults* general;
    CStyleDefaults* fill;
    CStyleDefaults* satin;
};

TEST(ParameterGroups, ApplyingAGroupWalksGeneralThenEveryPrefix)
{
    GroupedStyle grouped;
    CStyleDefaults target;
    // Starts at 1 so that the final 0 must have been written by the call.
    target.Params.MainFill.StitchType = 1;
    target.ApplyGroup(grouped.source, "Fill.Satin", false, true);
    EXPECT_EQ(target.GetTieParams()->AutoTrimLength, 77.0) << "from General";
    EXPECT_EQ(target.Params.MainFill.StitchAngle, 33.0) << "from Fill, not the source's own 66";
    EXPECT_EQ(target.Params.MainFill.Density, 4.5) << "Fill.Satin refines Fill";
    EXPECT_EQ(target.Params.MainFill.StitchType, 0);
}

// With no sub-styles to walk, the same call falls back on the source's own record, limited to the
// part a fill group covers: density 9 arrives, walk length 55 does not.
TEST(ParameterGroups, WithoutGroupsTheSourcesOwnValuesAreCopied)
{
    CStyleDefaults source;
    source.Params.MainFill.Density = 9.0;
    source.Params.StitchLine.StLength = 55.0;
    CStyleDefaults target;
    target.Params.MainFill.StitchType = 1;
    target.ApplyGroup(source, "Fill.Satin", false, true);
    EXPECT_EQ(target.Params.MainFill.Density, 9.0);
    EXPECT_EQ(target.Params.MainFill.StitchType, 0);
    EXPECT_EQ(target.Params.StitchLine.StLength, CStyleDefaults().Params.StitchLine.StLength)
        << "the walk is not part of a fill group";
}

// With the last argument false, the source's own record is laid on top after the groups, so 25
// beats the 80 of Walk.Jump and 12 beats the 77 of General.
TEST(ParameterGroups, TheExactGroupIsFollowedByTheSourcesOwnValues)
{
    CStyleDefaults source;
    source.CreateGroupStyle("General")->GetTieParams()->AutoTrimLength = 77.0;
    source.CreateGroupStyle("Walk.Jump")->Params.StitchLine.StLength = 80.0;
    source.Params.StitchLine.StLength = 25.0;
    source.GetTieParams()->AutoTrimLength = 12.0;
    CStyleDefaults target;
    target.ApplyGroup(source, "Walk.Jump", false, false);
    EXPECT_EQ(target.Params.StitchLine.StLength, 25.0) << "the source's own walk comes last";
    EXPECT_EQ(target.Params.StitchLine.Type, 107);
    EXPECT_EQ(target.GetTieParams()->AutoTrimLength, 12.0) << "the ties are part of every group";

    // Both calls end with length 25, so the type is what tells them apart: 107 when the third
    // argument is false, 104 when it is true.
    CStyleDefaults noParents;
    noParents.ApplyGroup(source, "Walk.Jump", true, false);
    EXPECT_EQ(noParents.Params.StitchLine.StLength, 25.0);
    EXPECT_EQ(noParents.Params.StitchLine.Type, 104) << "only the group walk sets a type";
}

// "ApplyPrjDefaults" is not looked up as a group; it makes the call copy all the source's groups
// into the target, here three, while the target's own density 2 is left alone.
TEST(ParameterGroups, ApplyingEveryGroupCreatesThemAndLeavesTheRecord)
{
    GroupedStyle grouped;
    CStyleDefaults target;
    target.Params.MainFill.Density = 2.0;
    target.ApplyGroup(grouped.source, "ApplyPrjDefaults", false, true);
    // Stops the test on a wrong count, since at() below would throw for a missing group.
    ASSERT_EQ(target.SubStyles.size(), 3u);
    EXPECT_EQ(target.SubStyles.at("Fill.Satin")->Params.MainFill.Density, 4.5);
    EXPECT_EQ(target.SubStyles.at("Fill")->Params.MainFill.StitchAngle, 33.0);
    EXPECT_EQ(target.SubStyles.at("General")->GetTieParams()->AutoTrimLength, 77.0);
    EXPECT_EQ(target.Params.MainFill.Density, 2.0);
}

TEST(ParameterGroups, GroupManagersAreCachedPerGroupAndTypeUntilAnEdit)
{
    GroupedStyle grouped;
    // The cache key is the group name followed by the type number, so type 0 gives "Fill0" and
    // type 1 "Fill1". Type 0 picks up 4.5 from Fill.Satin; type 1 finds no group of its own here
    // and stays at Fill's 3.
    CPropManagerBase* satin = grouped.source.GetGroupManager("Fill", 0);
    CPropManagerBase* fill = grouped.source.GetGroupManager("Fill", 1);
    EXPECT_NE(satin, fill);
    EXPECT_EQ(grouped.source.GetGroupManager("Fill", 0), satin);
    EXPECT_EQ(grouped.source.FindGroupManager("Fill0"), satin);
    EXPECT_EQ(grouped.source.FindGroupManager("Fill1"), fill);
    EXPECT_EQ(satin->GetDouble("fill.Density"), 4.5) << "the satin group refines the fill group";
    EXPECT_EQ(fill->GetDouble("fill.Density"), 3.0);
    EXPECT_FALSE(satin->IsDefining());
    EXPECT_EQ(satin->KeyFilterMode(), kKeyFilterAll);

    // An empty group name yields no manager. "Walk" gets one although the source has no such
    // group, and it is cached as "Walk105".
    EXPECT_EQ(grouped.source.GetGroupManagerFor("", 0), nullptr);
    EXPECT_EQ(grouped.source.GetGroupManagerFor("Walk", 105)->GroupTitle(), "Walk");
    EXPECT_NE(grouped.source.FindGroupManager("Walk105"), nullptr);

    // The manager starts out defining, so exchanging a value registers it. The section has to be
    // set first because it becomes the prefix: the keys end up as "lock.AutoTrimLength" and
    // "lock.AutoTieLength".
    CPropManager edit;
    edit.BeginGroup("Tie In And Tie Off", false);
    edit.SetSection("lock.");
    double trim = 40.0, tie = 9.0;
    edit.ExchangeDouble("AutoTrimLength", &trim);
    edit.ExchangeDouble("AutoTieLength", &tie);
    // Both values are in the manager, but the key passed here limits what is taken over. The call
    // also empties the cache, so `satin` and `fill` must not be dereferenced after it.
    grouped.source.ApplyEditedKey(edit, "lock.AutoTrimLength", nullptr, nullptr, false);
    EXPECT_EQ(grouped.source.FindGroupManager("Fill0"), nullptr) << "an edit releases every cached manager";
    EXPECT_EQ(grouped.source.GetTieParams()->AutoTrimLength, 40.0);
    EXPECT_NE(grouped.source.GetTieParams()->AutoTieLength, 9.0) << "only the edited key is applied";
    EXPECT_TRUE(edit.IsDefining());
    EXPECT_TRUE(edit.EditedKey().empty());
}

// The return value tells whether the type changed: 0 for the type already in force, 1 for a new
// one, with or without a group to load. Type 1 maps to Fill.Fill, whose density 2.6 then replaces
// the 4.
TEST(ParameterGroups, SettingTheFillTypeLoadsItsGroup)
{
    CStyleDefaults style;
    style.Params.MainFill.StitchType = 0;
    style.Params.MainFill.Density = 4.0;
    EXPECT_EQ(style.SetFillStitchType(0), 0);
    EXPECT_EQ(style.SetFillStitchType(2), 1) << "no group of the type: only the type changes";
    EXPECT_EQ(style.Params.MainFill.StitchType, 2);
    EXPECT_EQ(style.Params.MainFill.Density, 4.0);

    style.CreateGroupStyle("Fill.Fill")->Params.MainFill.Density = 2.6;
    EXPECT_EQ(style.SetFillStitchType(1), 1);
    EXPECT_EQ(style.Params.MainFill.StitchType, 1);
    EXPECT_EQ(style.Params.MainFill.Density, 2.6);
}

// The fabric's first automatic fill, of type 0, supplies Fill.Column and Fill.Satin with 4.4; the
// second, of type 1, supplies Fill.ComplexFill and Fill.Fill with 2.2.
TEST(ParameterGroups, AFabricStyleBecomesTheFourFillGroups)
{
    CStyleDefaults style;
    for (const char* name : {"General", "Fill", "Fill.Column", "Fill.ComplexFill"})
        style.CreateGroupStyle(name);
    // A type group takes only the values it holds; the rest goes on to its parent.
    style.CreateGroupStyle("Fill.Satin")->Params.MainFill.Density = 4.0;
    style.CreateGroupStyle("Fill.Fill")->Params.MainFill.Density = 1.0;
    style.Params.MainFill.StitchType = 1;

    CStyleDefaults fabric;
    fabric.Params.AutoFill1.StitchType = 0;
    fabric.Params.AutoFill1.Density = 4.4;
    fabric.Params.AutoFill2.StitchType = 1;
    fabric.Params.AutoFill2.Density = 2.2;
    fabric.Params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
    style.DeriveFillSubStyles(fabric);

    EXPECT_EQ(style.SubStyles.at("Fill.Column")->Params.MainFill.Density, 4.4);
    EXPECT_EQ(style.SubStyles.at("Fill.Satin")->Params.MainFill.Density, 4.4);
    EXPECT_EQ(style.SubStyles.at("Fill.ComplexFill")->Params.MainFill.Density, 2.2);
    EXPECT_EQ(style.SubStyles.at("Fill.Fill")->Params.MainFill.Density, 2.2);
    // Satin held no angle before, so none is written to it. The angle goes to Fill, where that of
    // the second fill is the one found in the end.
    EXPECT_EQ(style.SubStyles.at("Fill.Satin")->Params.MainFill.StitchAngle, DBL_MAX);
    EXPECT_EQ(style.SubStyles.at("Fill")->Params.MainFill.StitchAngle, fabric.Params.AutoFill2.StitchAngle);
    EXPECT_EQ(style.Params.MainFill.StitchType, 1);
    EXPECT_EQ(fabric.Params.AutoStitchType, 0);
    EXPECT_EQ(fabric.Params.AutoUnderlay, 1);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// `Filled` follows the edited type: type 1 turns it on and loads the stitch length 33 from
// Fill.Fill, while the partition count 3 is not replaced by the group's 5.
TEST(ParameterGroups, ASplitOutlineSwitchedToFillTakesTheFillGroupsStitchLines)
{
    CStyleDefaults style;
    CStyleDefaults* fill = style.CreateGroupStyle("Fill.Fill");
    fill->Params.MainFill.StLength = 33.0;
    fill->Params.MainFill.NumPartLine = 5;
    // A reference into the style's own record, so the checks below see what the exchange writes.
    CStyleStitchLineParams& split = *style.GetStitchLineParams();
    split.OutlineType = 1;
    split.Filled = 0;
    split.StitchLine.StLength = 50.0;
    split.StitchLine.NumPartLine = 3;

    CPropManager edit;
    edit.SetSection("split.");
    int type = 1;
    edit.ExchangeInt("OutlineType", &type);
    // The value has to be registered while the manager is still defining; with that switched off,
    // the next exchange reads from the manager into the style.
    edit.SetDefining(false);
    edit.SetEditedKey("split.OutlineType", "Outline Type");
    style.ExchangeProperties(edit, CStyleDefaults::kKeepDirection, "SplitOutline", 0, nullptr);
    EXPECT_EQ(split.Filled, 1);
    EXPECT_EQ(split.StitchLine.StLength, 33.0);
    EXPECT_EQ(split.StitchLine.NumPartLine, 3) << "the outline keeps its partition lines";

    // Without a group of the new type only the type changes.
    edit.SetInt("split.OutlineType", 6);
    style.ExchangeProperties(edit, CStyleDefaults::kKeepDirection, "SplitOutline", 0, nullptr);
    EXPECT_EQ(split.Filled, 0);
    EXPECT_EQ(split.OutlineType, 6);
    EXPECT_EQ(split.StitchLine.StLength, 33.0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// StyleGroups names the wanted group, and in group mode 1 the exchange works on that group's
// sub-style instead of the style's own record. The own density 9 would give away a page that
// passed the group by.
TEST(ParameterGroups, AWantedGroupIsShownAndStoredThroughItsGroupRecord)
{
    CStyleDefaults style;
    style.Params.MainFill.Density = 9.0;
    style.CreateGroupStyle("Fill.Satin")->Params.MainFill.Density = 4.5;
    style.StyleGroups.emplace("Fill.Satin", "Satin");

    CPropManager page;
    page.SetGroupMode(1);
    style.ExchangeProperties(page, CStyleDefaults::kDefine, "", 0, nullptr);
    EXPECT_EQ(page.GetDouble("fill.Density"), 4.5) << "the page shows the group's value";

    CPropManager edit;
    edit.SetGroupMode(1);
    edit.SetSection("fill.");
    double density = 5.0;
    edit.ExchangeDouble("Density", &density);
    // Switching defining off turns the exchange round, so the 5 flows from the page into
    // Fill.Satin.
    edit.SetDefining(false);
    edit.SetKeyFilterMode(2);
    style.ExchangeProperties(edit, CStyleDefaults::kKeepDirection, "", 0, nullptr);
    EXPECT_EQ(style.SubStyles.at("Fill.Satin")->Params.MainFill.Density, 5.0) << "the edit goes into the group";
    EXPECT_EQ(edit.GroupMode(), 1);
}

} // namespace
} // namespace corvantia
