/*
 * Tests ChangeDensity on made-up satin columns and fills by measuring the spacing before and
 * after. The function takes an array and a count, and returns a new array that the caller frees
 * while the count is overwritten with the new length. A density out of range gives null, whereas
 * input that may not be changed comes back as a plain copy. Tests compare ratios of spacing
 * against bounds, since a run can only hold a whole number of pairs or rows. The last test draws a
 * design before and after for inspection by eye.
 */
#include "tools/density/DensityPass.h"
#include "tools/density/Dunmere.h"
#include "tools/density/RunDetection.h"

#include "tools/density/DensityFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvantia::tools::density {
namespace {

using namespace testing;

// The count is both input and output: it is set to the size of the list here and holds the number
// of records in the result after the call. The Result frees the array, so callers need no cleanup.
Result Change(const Stitches& in, std::int32_t& count, std::int32_t density, std::int32_t kind)
{
    count = std::int32_t(in.size());
    return Result(ChangeDensity(in.data(), &count, density, kind));
}

/// The mean x distance between consecutive stitch positions on the lower rail of a column along x.
double RailSpacing(const Stitches& stitches)
{
    // The rails of the test columns lie at y = 0 and y = 40, so the limit of 20 selects the lower
    // one. With a step of 7 its positions are 14 apart. Fewer than two positions leave no gap to
    // measure and give 0.
    std::vector<float> xs;
    for (const FlatStitch& s : stitches)
        if (s.y < 20.0f)
            xs.push_back(float{s.x});
    return xs.size() < 2 ? 0.0 : (xs.back() - xs.front()) / double(xs.size() - 1);
}

TEST(ChangeDensity, RefusesDensitiesOutsideFourToNinetyNine)
{
    const Stitches column = Zigzag(30);
    for (const std::int32_t density : {3, 100, -3, -100, 0, 1000, std::numeric_limits<std::int32_t>::min(),
             std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(density);
        // The count claims far more records than the 30 in the column, so the call has to refuse
        // before it walks the array. It must also leave the count as it was.
        std::int32_t count = 12345;
        EXPECT_EQ(ChangeDensity(column.data(), &count, density, DUNMERE_SATIN_AND_FILL), nullptr);
        EXPECT_EQ(count, 12345);
    }
    for (const std::int32_t density : {4, 99, -4, -99}) {
        std::int32_t count = 0;
        EXPECT_NE(Change(column, count, density, DUNMERE_SATIN_AND_FILL), nullptr) << density;
    }
}

TEST(ChangeDensity, WorkingPercentages)
{
    struct Case {
        std::int32_t density, working;
    };
    // The positive values agree with 101 minus half the density, rounded down: 50 gives 101 - 25 =
    // 76, and 98 and 99 both give 52. Negative densities pass through unchanged.
    for (const Case c : {Case{4, 99}, Case{5, 99}, Case{98, 52}, Case{99, 52}, Case{50, 76}, Case{-50, -50}})
        EXPECT_EQ(WorkingPercentage(c.density), c.working) << c.density;
    // A run of five: two pairs stay two at 99 % and at -4.
    EXPECT_EQ(TargetCount(2, 99), 2);
    EXPECT_EQ(TargetCount(2, -4), 2);
    // The results agree with dividing by the new spacing and rounding to the nearest: 10 / 0.52 =
    // 19.2 gives 19, and at -50 the spacing grows to 1.5, so 10 / 1.5 = 6.7 gives 7.
    EXPECT_EQ(TargetCount(10, 52), 19);
    EXPECT_EQ(TargetCount(10, -50), 7);
}

TEST(ChangeDensity, CopiesWhatItMayNotChange)
{
    const Stitches column = Zigzag(30);
    Stitches functionsOnly = column;
    for (FlatStitch& s : functionsOnly)
        s.code = 2;
    struct Case {
        const char* name;
        Stitches input;
        std::int32_t kind;
    };
    // Unknown kinds, a kind that does not match the stitches, a run that is too short and a list
    // with no plain stitches all have to give a copy, not null.
    const Case cases[] = {
        {"kind 0", column, 0},
        {"kind 4", column, 4},
        {"kind -1", column, -1},
        {"fills only", column, DUNMERE_FILL},
        {"four records", Zigzag(4), DUNMERE_SATIN_AND_FILL},
        {"machine functions", functionsOnly, DUNMERE_SATIN_AND_FILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t count = 0;
        const Result result = Change(c.input, count, 50, c.kind);
        // Null has to be ruled out first, because ToList turns it into an empty list and the
        // comparison would then hide which of the two went wrong.
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(SameRecords(ToList(result, count), c.input));
    }
}

TEST(ChangeDensity, EmptyAndNegativeCountsGiveAnEmptyArray)
{
    const Stitches column = Zigzag(10);
    // A count of zero or less still gives an array to free, and a negative count is set to 0 so
    // that the caller can loop over the result.
    for (const std::int32_t given : {0, -5}) {
        std::int32_t count = given;
        const Result result(ChangeDensity(column.data(), &count, 50, DUNMERE_SATIN_AND_FILL));
        EXPECT_NE(result, nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST(ChangeDensity, SatinColumnsComeDenserOrSparserAndKeepTheirEnds)
{
    // The colour change sits at 413 = 7 * 59, exactly on the last stitch of the column, so it adds
    // no move of its own.
    const Stitches column = Joined({Zigzag(60), {{kColourChange, 413, 0}}});
    const Stitches before = column;
    const double spacing = RailSpacing(column);
    struct Case {
        std::int32_t density;
        double low, high; // bounds of the new spacing against the old
    };
    // The bounds enclose the working percentages: 98 works as 52 %, so the spacing should shrink
    // to about 0.52 of the old, 50 gives 0.76, -50 gives 1.5 and -99 nearly 2.
    for (const Case c : {Case{98, 0.45, 0.6}, Case{50, 0.68, 0.85}, Case{-50, 1.3, 1.7}, Case{-99, 1.7, 2.1}}) {
        SCOPED_TRACE(c.density);
        std::int32_t count = 0;
        const Result result = Change(column, count, c.density, DUNMERE_SATIN);
        const Stitches out = ToList(result, count);
        // Guards the fixed indices and iterator steps below against a short or empty result.
        ASSERT_GE(out.size(), 6U);
        // The last record is left out because the colour change lies at y = 0 and would otherwise
        // count as a position on the lower rail.
        const double ratio = RailSpacing(Stitches(out.begin(), out.end() - 1)) / spacing;
        EXPECT_GT(ratio, c.low);
        EXPECT_LT(ratio, c.high);
        // The first two stitches, the run's last record and the colour change after it stay as they were.
        EXPECT_TRUE(SameRecords({out[0], out[1]}, {column[0], column[1]}));
        EXPECT_EQ(out.back().code, kColourChange);
        EXPECT_EQ(float{out.back().x}, 413.0f);
        for (std::size_t k = 0; k + 1 < out.size(); ++k) {
            EXPECT_EQ(out[k].code, kStitch);
            // Only the three stitches before the colour change may leave the rails, because the
            // end of the run has to meet its old last record.
            EXPECT_TRUE(out[k].y == 0.0f || out[k].y == 40.0f || (k + 4 >= out.size())) << "off the rails at " << k;
        }
    }
    EXPECT_TRUE(SameRecords(column, before));
}

TEST(ChangeDensity, NinetyNinePercentAddsAboutOnePairInAHundred)
{
    // The 401 positions make 200 pairs, and 200 / 0.99 is about 202. Two more pairs are four more
    // stitches, which the bounds of 2 and 8 enclose.
    const Stitches column = Zigzag(401, 2.0f);
    std::int32_t count = 0;
    const Result result = Change(column, count, 4, DUNMERE_SATIN);
    EXPECT_GE(count, 401 + 2);
    EXPECT_LE(count, 401 + 8);
}

/// The mean distance between the rows of a fill along x, measured at its row ends on the left.
double RowSpacing(const Stitches& stitches)
{
    // Each unchanged row has one record at x = 0. The 0.5 limit keeps several records at the left
    // end of one row from counting as several rows.
    std::vector<float> ys;
    for (const FlatStitch& s : stitches)
        if (s.x < 1.0f && (ys.empty() || std::fabs(s.y - ys.back()) > 0.5f))
            ys.push_back(float{s.y});
    return ys.size() < 2 ? 0.0 : (ys.back() - ys.front()) / double(ys.size() - 1);
}

TEST(ChangeDensity, FillRowsComeCloserOrFurtherApart)
{
    const Stitches fill = FillRows(20);
    struct Case {
        std::int32_t density;
        double low, high;
    };
    for (const Case c : {Case{50, 0.68, 0.85}, Case{-50, 1.3, 1.7}}) {
        SCOPED_TRACE(c.density);
        std::int32_t count = 0;
        const Result result = Change(fill, count, c.density, DUNMERE_FILL);
        const Stitches out = ToList(result, count);
        ASSERT_FALSE(out.empty());
        const double ratio = RowSpacing(out) / RowSpacing(fill);
        EXPECT_GT(ratio, c.low);
        EXPECT_LT(ratio, c.high);
        // Every stitch stays inside the area of the old rows.
        for (const FlatStitch& s : out) {
            // The old rows span x from 0 to 200 and y from 0 to 19 * 4 = 76, with half a unit
            // allowed on each side for rounding.
            const float x = s.x;
            const float y = s.y;
            EXPECT_GE(x, -0.5f);
            EXPECT_LE(x, 200.5f);
            EXPECT_GE(y, -0.5f);
            EXPECT_LE(y, 76.5f);
        }
    }
}

TEST(ChangeDensity, PicturesAtPlusAndMinusFifty)
{
    // The column is raised to y = 120 and the fill ends at 23 * 4 = 92, so the two do not overlap
    // in the picture.
    const Stitches design = Joined({Zigzag(50, 7.0f, 40.0f, 0.0f, 120.0f), {{kJump, 0, 0}}, FillRows(24)});
    RenderStitches(design, PictureFolder() / "density-before.png");
    for (const std::int32_t density : {50, -50}) {
        std::int32_t count = 0;
        const Result result = Change(design, count, density, DUNMERE_SATIN_AND_FILL);
        ASSERT_NE(result, nullptr);
        const auto name = std::string("density-") + (density > 0 ? "plus" : "minus") + "50.png";
        RenderStitches(ToList(result, count), PictureFolder() / name);
        EXPECT_TRUE(std::filesystem::exists(PictureFolder() / name));
    }
}

} // namespace
} // namespace corvantia::tools::density
