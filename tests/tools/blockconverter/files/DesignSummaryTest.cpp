/*
 * Tests the statistics derived from a design's stitches and the parsing of its date texts.
 * Constructing a summary has side effects: it measures the blocks, then writes the results back
 * into the design's summary bytes and per-colour records, so the tests check both objects. A
 * design without blocks takes the other way, and its stored bytes supply the values.
 */
#include "tools/blockconverter/files/DesignSummary.h"
#include "tools/blockconverter/design/RefDesign.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <langinfo.h>
#include <locale.h>
#include <memory>

namespace corvantia::kestrol {
namespace {

using namespace std::chrono;

void AddBlock(CRefDesign& design, std::initializer_list<StitchPoint> stitches)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->stitches.assign(stitches.begin(), stitches.end());
    design.Blocks().push_back(std::move(block));
}

std::int16_t Short(const CRefDesign& design, std::size_t at)
{
    // Two-byte fields are stored low byte first; the cast restores the sign.
    return std::int16_t(design.summary[at] | (design.summary[at + 1] << 8));
}

TEST(DesignSummary, MeasuresTheStitchesOfTheBlocks)
{
    CRefDesign design;
    AddBlock(design, {{10, 10, 0, 0}, {20, 10, 0, 0}});
    const CDesignSummary summary(design);
    EXPECT_EQ(summary.StitchCount, 2);
    EXPECT_EQ(summary.LengthBins[3], 2) << "14 from the origin and 10";
    EXPECT_EQ(summary.Width, 30);
    EXPECT_EQ(summary.Height, 20);
    EXPECT_EQ(summary.Area, 0);
    EXPECT_EQ(summary.ColourCount, 1);
    EXPECT_EQ(design.summary[23], 2);
    EXPECT_EQ(Short(design, 45), 30);
    EXPECT_EQ(design.summary[121], 'O');
    EXPECT_EQ(design.summary[122], 'D');
    EXPECT_EQ(Short(design, 242), 1) << "a design of almost no thread still takes 1";
    EXPECT_EQ(design.colours[0].stitchCount, 2);
    // The first stitch is measured from the origin, so the lengths are 14.14 and 10. Their sum of
    // 24.14 over 10000, times 1.667, gives about 0.004.
    EXPECT_NEAR(design.colours[0].threadLength, (std::hypot(10.0, 10.0) + 10.0) / 10000.0 * 1.6666666666666667, 1e-12);
}

TEST(DesignSummary, SplitCountsFollowTheSignedMove)
{
    CRefDesign left, right;
    AddBlock(left, {{100, 0, 0, 0}, {50, 0, 0, 0}});
    AddBlock(right, {{0, 0, 0, 0}, {50, 0, 0, 0}});
    const CDesignSummary l(left), r(right);
    // The first stitch of each moves from the origin too.
    EXPECT_EQ(l.SplitCounts[0] - 4, 1) << "a move to the left counts once";
    EXPECT_EQ(r.SplitCounts[0] - 1, 3);
    EXPECT_EQ(r.SplitCounts[1] - 1, 1);
}

TEST(DesignSummary, KeepsItsStatisticsWithoutBlocksAndItsColourCount)
{
    CRefDesign empty;
    empty.summary[23] = 0x34;
    empty.summary[45] = 77;
    empty.summary[181] = 'T';
    const CDesignSummary kept(empty);
    EXPECT_EQ(kept.StitchCount, 0x34);
    EXPECT_EQ(empty.summary[23], 0x34);
    EXPECT_EQ(empty.summary[45], 77);
    EXPECT_EQ(empty.summary[181], 'T') << "a byte of no field stays";

    CRefDesign three;
    three.summary[39] = 3;
    // A stitch carrying a code still counts for the colour before the change. The first two
    // stitches go to colour 0, the next two to colour 1 after code 8, and the last to index 3
    // after code 12.
    AddBlock(three, {{0, 0, 0, 0}, {5, 0, 8, 0}, {9, 0, 0, 0}, {12, 0, 12, 0}, {14, 0, 0, 0}});
    const CDesignSummary summary(three);
    EXPECT_EQ(summary.ColourCount, 3);
    EXPECT_EQ(summary.FunctionSequence, std::string("\x08\x0c"));
    EXPECT_EQ(three.colours[0].stitchCount, 2);
    EXPECT_EQ(three.colours[1].stitchCount, 2);
    EXPECT_EQ(three.colours[3].stitchCount, 1) << "needle 4 after code 12";
}

TEST(DesignSummary, DatesFromTheirTexts)
{
    const year_month_day fallback{year(2010), month(5), day(6)};
    // The binary form is the two letters, the year with its low byte first, then month and day.
    // The low byte of 1999 is 207, which a signed char holds as a negative number, so reading it
    // back needs an unsigned step.
    const std::string od{'O', 'D', char(1999 & 0xFF), char(1999 >> 8), 12, 31};
    EXPECT_EQ(CDesignSummary::DateFromText(od, fallback), (year_month_day{year(1999), month(12), day(31)}));
    EXPECT_EQ(CDesignSummary::DateFromText("", fallback), fallback);
    EXPECT_EQ(CDesignSummary::DateFromText("12/99", fallback), fallback);
    EXPECT_EQ(CDesignSummary::DateFromText("12/31/1960", fallback), fallback) << "before 1980";
    // The order of day and month follows the environment's locale. The month-first texts come last
    // because the skip leaves the test, and the checks above must run everywhere.
    locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    const std::string format = locale ? ::nl_langinfo_l(D_FMT, locale) : "%m/%d/%y";
    if (locale)
        ::freelocale(locale);
    if (format.rfind("%m", 0) != 0)
        GTEST_SKIP() << "short dates here are not month first";
    EXPECT_EQ(CDesignSummary::DateFromText("12/31/99", fallback), (year_month_day{year(1999), month(12), day(31)}));
    EXPECT_EQ(CDesignSummary::DateFromText("1-2-2001", fallback), (year_month_day{year(2001), month(1), day(2)}));
}

} // namespace
} // namespace corvantia::kestrol
