/*
 * Exercises CStyleDefaults in memory, together with the conversion of colours to text and their
 * exchange with a property store. Each test builds its own objects and shares no state with the
 * others. A getter creates a missing sub-record, so a test that cares about absence has to ask the
 * matching Has method first. Assignment between styles is a merge with exceptions, and its test
 * runs it twice on the same target to show both outcomes.
 */
#include "styles/StyleDefaults.h"
#include "colors/NeedlePattern.h"
#include "generator/params/CrossStitchParams.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/ScaleParams.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(StyleDefaults, SubRecordsAppearOnFirstUse)
{
    CStyleDefaults style;
    EXPECT_FALSE(style.HasTieParams());
    CStyleLockParams* lock = style.GetTieParams();
    // The second call must return the same record, or values written through the first pointer
    // would be lost.
    EXPECT_EQ(style.GetTieParams(), lock);
    EXPECT_EQ(lock->WhenToLock, 1);
    EXPECT_EQ(lock->TieInParams.Width, 4.0);
    EXPECT_TRUE(style.GetWalkSequinParams()->IsSequin());
    EXPECT_FALSE(style.GetWalkDecorativeParams()->IsSequin());

    // Setters ignore null and copy into the slot.
    style.SetCapMiterParams(nullptr);
    EXPECT_FALSE(style.HasCapMiterParams());
    CStyleCapMiterParams corners;
    corners.Width = 12.0;
    style.SetCapMiterParams(&corners);
    EXPECT_EQ(style.GetCapMiterParams()->Width, 12.0);
}

// Sub-records the source has overwrite the target's, and those it lacks stay. Thickness remains 3
// after the first assignment, when the source has no cross stitch record, and becomes 1 after the
// second.
TEST(StyleDefaults, CopyKeepsSubRecordsAndSubStylesTheSourceLacks)
{
    CStyleDefaults target;
    target.GetWalkDecorativeParams()->m_nAutoAdjust = 1;
    target.GetScaleParams()->WidthPercent = 50.0;
    target.GetCrossStitchParams()->Thickness = 3;
    target.SubStyles.emplace("Fill.Satin", std::make_unique<CStyleDefaults>());
    target.GroupSelection.emplace("Project", "Project");

    CStyleDefaults source;
    source.Params.MainFill.StitchType = 0;
    source.GetViewParams()->ShowStitches = 0;
    source.GetScaleParams()->WidthPercent = 80.0;
    source.GetWorkspaceParams()->Grid.m_dSpaceX = 75.0;
    target = source;
    EXPECT_EQ(target.GetWalkDecorativeParams()->m_nAutoAdjust, 1);
    EXPECT_EQ(target.GetCrossStitchParams()->Thickness, 3);
    EXPECT_EQ(target.GetWorkspaceParams()->Grid.m_dSpaceX, 75.0) << "the workspace copies its grid";
    EXPECT_EQ(target.GetViewParams()->ShowStitches, 0);
    EXPECT_EQ(target.GetScaleParams()->WidthPercent, 50.0) << "the scale record is never copied";
    // An empty set of sub-styles in the source leaves the target's set alone, but the group
    // selection does not follow that rule and is cleared.
    EXPECT_EQ(target.SubStyles.count("Fill.Satin"), 1u);
    EXPECT_TRUE(target.GroupSelection.empty());

    auto walk = std::make_unique<CStyleDefaults>();
    walk->Params.StitchLine.Type = 105;
    source.SubStyles.emplace("Walk.Bean", std::move(walk));
    source.GetCrossStitchParams()->Thickness = 1;
    target = source;
    EXPECT_EQ(target.GetCrossStitchParams()->Thickness, 1);
    // A source that has sub-styles replaces the whole set, so "Fill.Satin" is gone and one entry
    // is left.
    ASSERT_EQ(target.SubStyles.size(), 1u);
    // The sub-style must be a separate object, so that later edits to one style do not show in the
    // other.
    EXPECT_NE(target.SubStyles.at("Walk.Bean").get(), source.SubStyles.at("Walk.Bean").get());
    EXPECT_EQ(target.SubStyles.at("Walk.Bean")->GetWalkTypeGroupName(), "Walk.Bean");
}

TEST(StyleDefaults, GroupNamesOfStitchTypes)
{
    CStyleDefaults style;
    // Types 20 and 7 belong to no fill group and must give an empty string, even though the same
    // style object gave a name just before.
    const std::pair<int, const char*> fills[]
        = {{0, "Fill.Satin"}, {1, "Fill.Fill"}, {5, "Fill.Tackle"}, {108, "Fill.Sequin"}, {20, ""}, {7, ""}};
    for (auto [type, name] : fills) {
        style.Params.MainFill.StitchType = type;
        EXPECT_EQ(style.GetFillTypeGroupName(), name) << type;
    }
    style.Params.StitchLine.Type = 107;
    EXPECT_EQ(style.GetWalkTypeGroupName(), "Walk.Jump");
    style.Params.StitchLine.Type = 3;
    EXPECT_EQ(style.GetWalkTypeGroupName(), "");
}

TEST(StyleDefaults, ColourValuesAsText)
{
    // The text lists the bytes from the lowest up: 0xFF8000 holds 00, then 80, then FF, which
    // gives "#0080ff".
    EXPECT_EQ(ColorValueToText(0xFF8000), "#0080ff");
    EXPECT_EQ(ColorValueToText(-1), "*UNKNOWN*");
    EXPECT_EQ(ColorValueToText(0x7FFFFFFF), "*NULL*");
    const std::pair<const char*, std::int32_t> texts[] = {{"#0080ff", 0xFF8000}, {"12", 12}, {"*NULL*", 0x7FFFFFFF},
        {"*UNKNOWN*", -1}, {"red", 99}, {"", 99}, {"#12", 99}};
    for (auto [text, expected] : texts) {
        // The 99 marks an untouched value. Text that is not a colour, including a "#" form with
        // too few digits, must leave it as it was.
        std::int32_t value = 99;
        ColorValueFromText(text, value);
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(StyleDefaults, AColoursNeedlesFollowItsRepeatWithinWhatAPatternHolds)
{
    CColorInfo shown;
    const CNeedlePattern empty;
    shown.SetNeedlePattern(&empty);
    shown.GetNeedlePattern()->SetLength(3);
    // Needles count from 0 but their keys count from 1, so needle 1 is stored under "Needle2".
    // With a length of 3 the last key is "Needle3".
    shown.GetNeedlePattern()->SetNeedle(1, 7);
    CPropManager store;
    store.BeginObject();
    ExchangeColorInfo(store, shown, "color.");
    EXPECT_EQ(store.GetInt("color.shuttle.repeat"), 3);
    EXPECT_EQ(store.GetInt("color.Needle2"), 7);
    EXPECT_FALSE(store.HasKey("color.Needle4"));

    // A damaged file may hold any repeat; the needles stop where the pattern does.
    CPropManager damaged;
    damaged.BeginObject();
    damaged.DefineInt("color.shuttle.repeat", 2000000000, 0);
    damaged.DefineInt("color.Needle2", 7, 0);
    // The keys are defined first; with defining off, the same exchange call runs the other way and
    // fills the colour from the store.
    damaged.SetDefining(false);
    damaged.SetKeyFilterMode(2);
    CColorInfo applied;
    ExchangeColorInfo(damaged, applied, "color.");
    ASSERT_NE(applied.GetNeedlePattern(), nullptr);
    // The repeat of 2000000000 is cut to 65535, and the needle values inside that range still
    // arrive.
    EXPECT_EQ(applied.GetNeedlePattern()->GetLength(), 0xFFFF);
    EXPECT_EQ(applied.GetNeedlePattern()->GetNeedle(1), 7);
}

} // namespace
} // namespace corvantia
