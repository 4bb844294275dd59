/*
 * Checks the text form of stitch lists and the numbering that joins an object's tie-in, main and
 * tie-off stitches into one sequence. The first argument of the text functions picks the
 * direction, true to write and false to read.
 */
#include "DesignFixtures.h"

#include "objects/core/stitching/StitchText.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(StitchSequence, TextFormMarksFunctionChangesAndRoundsToOneDecimal)
{
    StitchArray stitches{{0, {0, 0}}, {0, {10, 0}}, {ExpandedFunction::Trim, {1.25, 3}}};
    std::string text;
    StitchListText(true, stitches, text);
    EXPECT_EQ(text, "0 0 10 0 F32 1.3 3 ");

    StitchArray read;
    StitchListText(false, read, text);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].GetFunctionCode(), ExpandedFunction::Trim);
    EXPECT_EQ(read[2].GetPoint2D(), CPoint2D(1.3, 3));

    // Any whitespace separates numbers, and F1 stays in force for the second point. Reading
    // replaces the three records already in the array.
    std::string typed = "F1 5 6\n7\t8 9";
    StitchListText(false, read, typed);
    ASSERT_EQ(read.size(), 2u) << "a trailing lone x is ignored";
    EXPECT_EQ(read[1].GetPoint2D(), CPoint2D(7, 8));
    EXPECT_EQ(read[1].GetFunctionCode(), ExpandedFunction::ColorChange);

    std::vector<DigitizePt> wireframe{{CPoint2D(1, 2), 2}, {CPoint2D(3.04, 4), 6}};
    text.clear();
    WireframeListText(true, wireframe, text);
    EXPECT_EQ(text, "F2 1 2 F6 3 4 ");
}

TEST(StitchSequence, TiesCountInTheSequenceWhileTheyAreShown)
{
    FixtureStitchObject object;
    object.m_tieInStitches.assign(2, CExpandedPoint());
    object.m_stitches.assign(10, CExpandedPoint());
    object.m_tieOffStitches.assign(3, CExpandedPoint(ExpandedFunction::Trim, {}));
    EXPECT_EQ(object.GetStitchCount(), 15);
    // Two tie-in and ten main stitches come first, so index 13 is 13 - 12 = 1 in the tie-off.
    EXPECT_EQ(object.GetStitch(13), &object.m_tieOffStitches[1]);
    EXPECT_EQ(object.GetStitchFunction(13), ExpandedFunction::Trim);
    EXPECT_EQ(object.GetStitchFunction(15), 0);
    EXPECT_EQ(object.ClampStitchIndex(&object.m_stitches[4]), 6);
    object.m_bShowTieInOff = 0;
    EXPECT_EQ(object.GetStitchCount(), 10);
    // A hidden tie-off stitch has no index of its own and clamps to the count, one past the last
    // main stitch.
    EXPECT_EQ(object.ClampStitchIndex(&object.m_tieOffStitches[0]), 10);
}

TEST(StitchSequence, BorePointsWidenTheStitchExtent)
{
    FixtureStitchObject object;
    object.m_stitches = {{0, {0, 90}}, {0, {50, 100}}, {49, {100, 100}, 20}};
    CRect2D rect;
    // The bore's 20 is a diameter: a radius of 10 around (100,100) reaches 110 in x and y, and its
    // lower side at 90 meets the first stitch.
    ASSERT_EQ(object.GetTransformedStitchRect(rect, nullptr), 1);
    EXPECT_EQ(rect, CRect2D(0, 110, 110, 90));
}

} // namespace
} // namespace corvantia::testing
