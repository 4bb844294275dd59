/*
 * Checks how CLetteringValues carries settings between letterings, the project defaults and the
 * page that shows them. The lettering tests load one or two CLettering objects, change the values,
 * store them back and read the objects again. Loading with false starts afresh and loading with
 * true merges a further object, so differing fields become a mixed marker that storing skips. The
 * letters come from an alphabet file in a temporary folder, reached through a letter source that
 * is current only while a test runs.
 */
#include "document/pages/LetteringValues.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <numbers>

namespace corvantia::testing {
namespace {

class LetteringValues : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registration runs once for the suite, before the first test, because the registered
        // classes hold for the whole process.
        RegisterDesignCoreClasses();
        RegisterLetteringClasses();
    }
    void SetUp() override
    {
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", defaults));
        SetCurrentLetterSource(&source);
    }
    // The source is a member of the fixture, so the current pointer is cleared before that member
    // is destroyed.
    void TearDown() override { SetCurrentLetterSource(nullptr); }

    std::unique_ptr<CLettering> Lettering(const std::u16string& text, double height)
    {
        auto lettering = std::make_unique<CLettering>(&defaults);
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        lettering->SetAlphabet(alphabet, false);
        lettering->SetHeight(height);
        lettering->SetText(text);
        return lettering;
    }

    // Members are built in this order: the map needs the folder's path and the source needs the
    // map. Destruction runs backwards, so the folder goes after both.
    TempFolder folder;
    CAlphabetMap map{folder.Path()};
    CAlphabetLetterSource source{map};
    CPrjDefaults defaults;
};

TEST_F(LetteringValues, NearlyEqualHeightsMergeAndDifferentOnesStayMixed)
{
    struct Case {
        double second;
        double shown;
    };
    // A difference of 0.05 merges into the first height, and storing then sets the second
    // lettering to 100.0. A difference of 0.2 shows as mixed, and the second keeps 100.2.
    for (const Case& c : {Case{100.05, 100.0}, Case{100.2, PageMixed::kDouble}}) {
        const auto a = Lettering(u"AB", 100.0);
        const auto b = Lettering(u"CD", c.second);
        CLetteringValues values;
        values.LoadFromObject(*a, false);
        values.LoadFromObject(*b, true);
        EXPECT_EQ(values.height, c.shown);
        EXPECT_TRUE(values.textLocked) << "two letterings keep their own texts";
        values.StoreToObject(*b);
        EXPECT_EQ(b->Params().Height, c.shown == PageMixed::kDouble ? c.second : c.shown);
        EXPECT_EQ(b->GetText(), u"CD");
    }
}

TEST_F(LetteringValues, TheTextAndLayoutGoIntoTheLettering)
{
    const auto lettering = Lettering(u"A", 100.0);
    CLetteringValues values;
    values.LoadFromObject(*lettering, false);
    EXPECT_FALSE(values.textLocked);
    // The page's CR LF becomes a single LF in the lettering. The break is no letter, so A, B and C
    // count as three.
    values.SetText(u"AB\r\nC");
    values.baseline = BaselineKind::Arc;
    // The page holds degrees and the baseline radians, so 90 arrives as pi / 2.
    values.angle = 90.0;
    values.justification = Justification::Left;
    values.StoreToObject(*lettering);
    EXPECT_EQ(lettering->GetText(), u"AB\nC");
    EXPECT_EQ(lettering->BaseLine().GetKind(), BaselineKind::Arc);
    EXPECT_DOUBLE_EQ(lettering->BaseLine().GetAngle(), std::numbers::pi / 2.0);
    EXPECT_EQ(lettering->CountLetters(true), 3);
    EXPECT_FALSE(lettering->Stitches().empty());

    values.SetText(u"");
    EXPECT_EQ(values.Problem(), LetteringText::kEnterText);
}

// The page shows the width a stretched lettering sews at and makes it sew at the width typed; two letterings of
// different widths keep their own.
TEST_F(LetteringValues, AStretchedLetteringShowsAndTakesTheWidthItSews)
{
    const auto stretched = Lettering(u"AB", 100.0);
    CAffineTransformation stretch;
    // Width is counted relative to height: twice as wide and 1.5 times as high gives 200 / 1.5,
    // about 133.3 percent.
    stretch.Scale(2.0, 1.5);
    stretched->Transform(stretch, 0);
    const auto plain = Lettering(u"CD", 100.0);

    CLetteringValues both;
    both.LoadFromObject(*stretched, false);
    both.LoadFromObject(*plain, true);
    EXPECT_EQ(both.width, PageMixed::kDouble);
    both.StoreToObject(*stretched);
    both.StoreToObject(*plain);
    EXPECT_NEAR(stretched->GetWidthPercent(), 100.0 * 2.0 / 1.5, 1e-9);
    EXPECT_NEAR(plain->GetWidthPercent(), 100.0, 1e-9);

    CLetteringValues values;
    values.LoadFromObject(*stretched, false);
    EXPECT_NEAR(values.width, 100.0 * 2.0 / 1.5, 1e-9);
    values.width = 80.0;
    values.StoreToObject(*stretched);
    EXPECT_NEAR(stretched->GetWidthPercent(), 80.0, 1e-9);
    values.LoadFromObject(*stretched, false);
    EXPECT_NEAR(values.width, 80.0, 1e-9);
}

TEST_F(LetteringValues, MixedChoicesAreNotStoredIntoTheDefaults)
{
    CLetteringValues values;
    values.LoadFromDefaults(defaults);
    EXPECT_TRUE(values.textLocked);
    values.justification = CLetteringValues::kMixedJustification;
    values.direction = CLetteringValues::kMixedCheck;
    // Zero is a real choice and must reach the defaults, unlike the mixed markers above.
    values.autoBorders = 0;
    values.width = 150.0;
    CPrjDefaults target;
    target.LetteringParams.Justification = Justification::Right;
    target.LetteringParams.CCW = 1;
    target.LetteringParams.LetterParams.AutoBorders.Enabled = 1;
    values.StoreToDefaults(target);
    EXPECT_EQ(target.LetteringParams.Justification, Justification::Right);
    EXPECT_EQ(target.LetteringParams.CCW, 1);
    EXPECT_EQ(target.LetteringParams.LetterParams.AutoBorders.Enabled, 0) << "borders switched off are stored";
    // The page works in percent and the defaults in a fraction, so 150 is stored as 1.5.
    EXPECT_DOUBLE_EQ(target.LetteringParams.WidthPercent, 1.5);
}

TEST_F(LetteringValues, ANewTextRenamesTheGroupNameThatShowedTheOldOne)
{
    const auto lettering = Lettering(u"ABC", 100.0);
    CGroupNamesParams names;
    names.Enable = 1;
    names.NameOutputMode = 1;
    names.AvailableNames = {"ABE SMITH", "ABC SMITH"};
    names.SelectedNames = {"ABC SMITH"};
    lettering->SetGroupNames(names);
    CLetteringValues values;
    values.LoadFromObject(*lettering, false);
    values.SetText(u"ABD");
    // The rename needs the new text already set, and must come before the store that writes both
    // lists to the lettering.
    values.RenameGroupNameToText();
    values.StoreToObject(*lettering);
    EXPECT_EQ(lettering->GetGroupNames().SelectedNames, (std::vector<std::string>{"ABD SMITH"}));
    EXPECT_EQ(lettering->GetGroupNames().AvailableNames, (std::vector<std::string>{"ABE SMITH", "ABD SMITH"}));
    EXPECT_EQ(lettering->GetText(), u"ABD");

    // With the names off, the text changes alone.
    names.Enable = 0;
    // The local names still hold ABC SMITH, so this also undoes the rename in the lettering.
    lettering->SetGroupNames(names);
    values.LoadFromObject(*lettering, false);
    values.SetText(u"XYZ");
    values.RenameGroupNameToText();
    values.StoreToObject(*lettering);
    EXPECT_EQ(lettering->GetGroupNames().SelectedNames, names.SelectedNames);
}

TEST(CodeSheet, TheDestinationLosesTrailingBlanksAndQuotes)
{
    EXPECT_EQ(CodeSheetDestination("Block  "), "Block");
    EXPECT_EQ(CodeSheetDestination("Say \"Hi\""), "Say _Hi_");
    // The trailing blank goes before the encoding, so only the inner one becomes %20.
    EXPECT_EQ(CodeSheetAddress("/usr/share/corvantia", "Old Script "),
        "file:///usr/share/corvantia/alphabets.pdf#Old%20Script");
}

} // namespace
} // namespace corvantia::testing
