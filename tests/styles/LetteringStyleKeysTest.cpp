/*
 * Checks how the lettering values of a style appear as keys in a property store and how edits
 * return from it. The tests cover the change of units, keys that are offered or withheld depending
 * on other settings, the border stitching under its different group names, and the alphabet list.
 * Each test defines a store from a CStyleDefaults, and those that write back then switch a store
 * to applying and exchange it with the style again.
 */
#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "styles/AlphabetMap.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <climits>
#include <numbers>

namespace corvantia {
namespace {

// The reference points into the style's own record, so writing through it changes the style, and
// it must not outlive it.
CLetteringParams& Letters(CStyleDefaults& style)
{
    return style.GetLetteringParams()->LetteringParams;
}

bool Offered(CPropManagerBase& store, const std::string& key)
{
    return store.HasKey(key) && store.GetKeyObjectCount(key) > 0;
}

// The record keeps a fraction and radians, the store shows percent and degrees: 0.8 appears as 80
// and half of pi as 90.
TEST(LetteringStyleKeys, WidthAndBaselineAngleAreShownInTheirOwnUnits)
{
    CStyleDefaults style;
    Letters(style).WidthPercent = 0.8;
    Letters(style).BaselineType = 2;
    Letters(style).BaselineAngle = std::numbers::pi / 2;
    CPropManager store;
    style.ExchangeProperties(store, CStyleDefaults::kDefine, "Lettering", 0, nullptr);
    EXPECT_DOUBLE_EQ(store.GetDouble("lettering.letters.WidthPercent"), 80.0);
    EXPECT_DOUBLE_EQ(store.GetDouble("lettering.baseline.angle"), 90.0);

    // This store holds one key only. Section and key name join to the full name that is marked as
    // edited below, and the shown 120 has to return as 1.2.
    CPropManager edit;
    edit.SetSection("lettering.");
    double shown = 120.0;
    edit.ExchangeDouble("letters.WidthPercent", &shown);
    // The value is defined first and the direction switched afterwards; the other way round the
    // exchange would not put the 120 into the store.
    edit.SetDefining(false);
    edit.SetEditedKey("lettering.letters.WidthPercent", "Letters");
    style.ExchangeProperties(edit, CStyleDefaults::kApply, "Lettering", 0, nullptr);
    EXPECT_DOUBLE_EQ(Letters(style).WidthPercent, 1.2);
    EXPECT_DOUBLE_EQ(Letters(style).BaselineAngle, std::numbers::pi / 2) << "only the edited key changes";
}

TEST(LetteringStyleKeys, EnvelopeAspectsAreMarkedNotWithdrawn)
{
    CStyleDefaults style;
    Letters(style).BaselineType = 5;
    Letters(style).ScaleToFitEnvelope = 0;
    CPropManager store;
    style.ExchangeProperties(store, CStyleDefaults::kDefine, "Lettering", 0, nullptr);
    EXPECT_TRUE(Offered(store, "lettering.baseline.EnvelopeCurrentAspect"));
    EXPECT_TRUE(Offered(store, "lettering.baseline.EnvelopeAspect"));
    EXPECT_FALSE(Offered(store, "lettering.baseline.Radius"));
    EXPECT_FALSE(Offered(store, "lettering.spacing.WordSpace")) << "the default word space is in use";
    EXPECT_FALSE(Offered(store, "lettering.monogram.FirstLetter.Height"));
}

// Ordinary lettering shows border stitching keys only while borders are enabled, the group All
// shows them regardless, and the border group shows them without their prefix.
TEST(LetteringStyleKeys, BorderStitchingFollowsTheBordersAndTheGroup)
{
    struct Case {
        const char* group;
        int enabled;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {"Lettering", 0, "lettering.monogram.ModeEnabled", "autoborders.fill.Density"},
        {"Lettering", 1, "autoborders.fill.Density", "autoborders.walk.StLength"},
        {"All", 0, "autoborders.fill.Density", "autoborders.walk.StLength"},
        {"LSET.Fill.Autoborders", 0, "fill.Density", "autoborders.fill.Density"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        CStyleDefaults style;
        Letters(style).LetterParams.AutoBorders.Enabled = c.enabled;
        style.GetLetteringParams()->BorderParams.MainFill.Density = 4.9;
        CPropManager store;
        style.ExchangeProperties(store, CStyleDefaults::kDefine, c.group, 0, nullptr);
        EXPECT_TRUE(store.HasKey(c.present));
        EXPECT_FALSE(store.HasKey(c.absent));
    }
    // The loop proved that the key exists. This part proves that its value is the border's 4.9 and
    // not the density of the main fill.
    CStyleDefaults style;
    style.GetLetteringParams()->BorderParams.MainFill.Density = 4.9;
    CPropManager store;
    style.ExchangeProperties(store, CStyleDefaults::kDefine, "LSET.Fill.Autoborders", 0, nullptr);
    EXPECT_EQ(store.GetDouble("fill.Density"), 4.9) << "the border fill under the ordinary keys";
}

/// Two alphabets of one kind; only "SCRIPT" is found by name.
class TwoAlphabets final : public AlphabetMap {
public:
    void FillList(CListDef& list, int kind) override
    {
        filledFor = kind;
        list.AddItem("BLOCK", 0);
        list.AddItem("SCRIPT", 0);
    }
    // The outputs are written only when the name is found, so after a failure the caller still has
    // its own values.
    bool Find(const std::string& name, int& kind, const void*& alphabet) override
    {
        if (name != "SCRIPT")
            return false;
        kind = 1;
        alphabet = this;
        return true;
    }
    int filledFor = -1;
};

TEST(LetteringStyleKeys, TheAlphabetIsOfferedWithTheCurrentOneSelected)
{
    TwoAlphabets alphabets;
    // The map is handed over by address and is a local object, so it has to be taken out again
    // before this test returns.
    SetAlphabetMap(&alphabets);
    CStyleDefaults style;
    CAlphabetIdentifier& alphabet = Letters(style).LetterParams.Alphabet;
    // One number carries both the kind, here 3, and the bold flag, so changing one must preserve
    // the other.
    alphabet.AlphabetType = static_cast<std::int32_t>(CAlphabetIdentifier::kBold | 3u);

    CPropManager store;
    style.ExchangeProperties(store, CStyleDefaults::kDefine, "Lettering", 0, nullptr);
    ASSERT_TRUE(store.HasKey("lettering.Alphabets"));
    EXPECT_EQ(store.GetInt("lettering.Alphabets"), kNoListValue) << "the current alphabet is selected";

    // Left at the current item the identifier keeps its name and kind and no lookup runs.
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    style.ExchangeProperties(store, CStyleDefaults::kKeepDirection, "Lettering", 0, nullptr);
    EXPECT_EQ(alphabet.AlphabetName, CAlphabetIdentifier().AlphabetName);
    // A successful Find would have put an address here.
    EXPECT_EQ(alphabet.AlphabetReference, nullptr);

    // The kind is still 3 and not the 1 that Find reports, and Kind() returns it without the bold
    // flag.
    EXPECT_EQ(alphabet.Kind(), 3);
    EXPECT_NE(static_cast<std::uint32_t>(alphabet.AlphabetType) & CAlphabetIdentifier::kBold, 0u);
    SetAlphabetMap(nullptr);
}

} // namespace
} // namespace corvantia
