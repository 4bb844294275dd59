#include "ShcOptimiserSupport.h"

#include "tools/shcoptimiser/borestitch/BoreHull.h"
#include "tools/shcoptimiser/borestitch/BoreStitchPass.h"
#include "tools/shcoptimiser/borestitch/StitchClassifier.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia::shcopt {
namespace {

using testing::Header;
using testing::Mark;
using testing::Move;
using testing::Records;
using testing::Stitch;

std::int16_t OneNeedleTable(std::uint16_t, std::int16_t* count, std::int16_t* first)
{
    *count = 1;
    *first = 1;
    return 0;
}

std::int16_t FirstNeedleBores(std::uint16_t, std::uint16_t needle)
{
    return needle == 1;
}

/// Table 5: three needles, the first and the third with a borer.
std::int16_t ThreeNeedleTable(std::uint16_t table, std::int16_t* count, std::int16_t* first)
{
    *count = table == 5 ? 3 : 1;
    *first = 1;
    return 0;
}

std::int16_t FirstAndThirdBore(std::uint16_t table, std::uint16_t needle)
{
    return table == 5 ? needle == 1 || needle == 3 : needle == 1;
}

/// The block's records after the pass; the borers bore under their own needle only, in no further rows, unless
/// the borer table and the row mode are given.
testing::Run Pass(const Records& inside, std::uint16_t options, bool threeNeedles = false)
{
    Records records = Header();
    records.push_back(Mark(code::kDesign, 0, 1));
    records.insert(records.end(), inside.begin(), inside.end());
    records.push_back(Mark(code::kEnd));
    records.push_back(Mark(code::kArrangement, 0, 1));
    records.push_back(Mark(code::kEnd));
    testing::Run run = testing::Optimise(records, options, [threeNeedles](ShcOptContext& c) {
        c.getBorerTable = OneNeedleTable;
        c.hasBorer = FirstNeedleBores;
        c.borerRowMode = 0;
        if (threeNeedles) {
            c.getBorerTable = ThreeNeedleTable;
            c.hasBorer = FirstAndThirdBore;
            c.borerRowMode = 2;
        }
    });
    // Only the design block's records.
    Records block;
    bool inBlock = false;
    for (const ShcRecord& record : run.written) {
        if (record.Code() == code::kEnd && inBlock)
            break;
        if (inBlock)
            block.push_back(record);
        inBlock = inBlock || record.Code() == code::kDesign;
    }
    run.written = block;
    return run;
}

/// The codes of the records, with the value of each thread feed: "STI TH66 SSTI".
std::string Codes(const Records& records)
{
    std::string text;
    for (const ShcRecord& record : records) {
        if (!text.empty())
            text += ' ';
        text += CodeName(record.Code());
        if (record.Code() == code::kThreadFeed)
            text += std::to_string(record.First());
    }
    return text;
}

TEST(BoreStitchPass, StitchesOverBoredHolesAreMarkedWithTheirThreadFeed)
{
    // A hole of size 200 at (1000, 0), its diamond from x 900 to 1100, and stitches across it.
    const Records across = {Mark(code::kBoreSize, 200), Move(1000, 0), Stitch(0, 0, code::kBore), Move(-200, 0),
        Stitch(0, 0), Stitch(150, 0), Stitch(50, 0), Stitch(150, 0), Stitch(100, 0)};
    const testing::Run run = Pass(across, SHCOPT_BORES);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(Codes(run.written), "BS MOV BOHR MOV STI TH66 SSTI TH0 DSTI TH33 SSTI TH100 STI");

    // The thread feed changes only by more than five.
    struct Case {
        int end;
        const char* codes;
    };
    for (const Case& c : {Case{995, "BS MOV BOHR MOV STI SSTI TH90 SSTI TH100 STI"},
             Case{996, "BS MOV BOHR MOV STI TH94 SSTI TH88 SSTI TH100 STI"}}) {
        SCOPED_TRACE(c.end);
        const Records entering = {Mark(code::kBoreSize, 20), Move(1000, 0), Stitch(0, 0, code::kBore), Move(-105, 0),
            Stitch(0, 0), Stitch(c.end - 895, 0), Stitch(0, 50), Stitch(0, 50)};
        EXPECT_EQ(Codes(Pass(entering, SHCOPT_BORES).written), c.codes);
    }

    // Without holes, marked stitches become plain ones and needless thread feeds go.
    const Records plain = {Stitch(10, 0, code::kSequinStitch), Mark(code::kThreadFeed, 100), Stitch(10, 0),
        Mark(code::kThreadFeed, 80), Stitch(10, 0, code::kMarkerStitch), Mark(code::kThreadFeed, 80), Stitch(5, 5)};
    EXPECT_EQ(Codes(Pass(plain, SHCOPT_BORES).written), "STI STI STI TH80 STI");
}

TEST(BoreStitchPass, BorersBoreUnderEveryNeedleOfTheirTableAndInTheRowsBeside)
{
    // Needles 1 and 3 of a table of three: holes at x and x + 541 (2 * 270.68), and one and two rows of 812 (three
    // needles) to either side of each.
    struct Case {
        int x;
        bool hole;
    };
    for (const Case& c : {Case{5000, true}, Case{5541, true}, Case{5812, true}, Case{4188, true}, Case{6624, true},
             Case{3376, true}, Case{6353, true}, Case{5270, false}, Case{7436, false}}) {
        SCOPED_TRACE(c.x);
        const Records records = {Mark(code::kNeedlePosition, 5, 1), Mark(code::kBoreSize, 20), Move(5000, 0),
            Stitch(0, 0, code::kBore), Move(c.x - 5000, 0), Stitch(0, 0)};
        const Records out = Pass(records, SHCOPT_BORES, true).written;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(CodeName(out.back().Code()), c.hole ? "SSTI" : "STI");
    }
    // A needle position two needles on moves what follows two needles back: the stitch meets the hole it was
    // bored before only 541 farther on.
    for (const Case& c : {Case{0, false}, Case{541, true}}) {
        SCOPED_TRACE(c.x);
        const Records moved
            = {Mark(code::kNeedlePosition, 5, 1), Mark(code::kBoreSize, 20), Move(5000, 0), Stitch(0, 0, code::kBore),
                Mark(code::kNeedlePosition, 0, 3), Move(c.x, 0), Stitch(0, 0), Mark(code::kNeedlePosition, 0, 1)};
        const Records out = Pass(moved, SHCOPT_BORES, true).written;
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(CodeName(out[out.size() - 2].Code()), c.hole ? "SSTI" : "STI");
    }
}

TEST(BoreStitchPass, StitchesAreClassifiedByTheShapeOfTheirRuns)
{
    Records records;
    for (int i = 0; i < 10; ++i)
        records.push_back(Stitch(10, 0));
    records.push_back(Move(50, 50));
    for (int i = 0; i < 16; ++i)
        records.push_back(Stitch(3, i % 2 ? -30 : 30));
    records.push_back(Move(50, 50));
    for (int i = 0; i < 16; ++i)
        records.push_back(Stitch(3, i % 2 ? -10 : 10));
    const testing::Run run = Pass(records, SHCOPT_STITCHES);
    ASSERT_EQ(run.result, 0);
    ASSERT_EQ(run.written.size(), records.size());
    const auto codeAt = [&](std::size_t i) { return CodeName(run.written[i].Code()); };
    EXPECT_EQ(codeAt(5), "QSTI") << "a flat run";
    EXPECT_EQ(codeAt(11 + 8), "BSTI") << "the middle of a long zigzag";
    EXPECT_EQ(codeAt(28 + 8), "STI") << "the middle of a short zigzag";
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(run.written[i].First(), records[i].First()) << "the values stay";

    // Without classification the records keep their codes, however long the run.
    Records longRun;
    for (int i = 0; i < 3000; ++i)
        longRun.push_back(Stitch(10, 0, i % 7 ? code::kStitch : code::kQuickStitch));
    EXPECT_EQ(Pass(longRun, SHCOPT_BORES).written, longRun);
}

TEST(BoreStitchPass, AZigzagPassesOnItsScores)
{
    constexpr double kTurnLimit = 2 * 3.141592654 / 3;
    // 21 for the length, 20 for each of three turns beyond the limit, 10 for a turn near a half turn: 91.
    EXPECT_TRUE(PassesZigzagTest({2.5, -2.5, 2.5, 3.1}, 100, 100, kTurnLimit, 0.05));
    // 21 for the length, 21 for the turns undoing each other, 20 for two turns beyond the limit: 82.
    EXPECT_FALSE(PassesZigzagTest({2.5, -2.5, 0.5, -0.3}, 100, 100, kTurnLimit, 0.05));
    EXPECT_TRUE(PassesZigzagTest({2.5, -2.5, 2.5, -2.5}, 100, 100, kTurnLimit, 0.05)) << "a clean zigzag at once";
}

TEST(BoreStitchPass, TheRunRuleOfGroupsTurnsShortRunsOfBstiIntoSti)
{
    struct Case {
        std::vector<int> kinds;
        int expected;
    };
    for (const Case& c : {Case{{4, 1}, 1}, Case{{4, 4, 4, 4, 4, 1}, 4}}) {
        GroupRing groups;
        RecordRing records;
        for (std::size_t g = 0; g < c.kinds.size(); ++g) {
            groups[static_cast<std::int64_t>(g + 1)].kind = c.kinds[g];
            groups[static_cast<std::int64_t>(g + 1)].firstRecord = static_cast<std::int64_t>(3 * g + 1);
            groups[static_cast<std::int64_t>(g + 1)].count = 3;
            for (int r = 0; r < 3; ++r) {
                RingEntry& entry = records[static_cast<std::int64_t>(3 * g + 1 + r)];
                entry.code = entry.working = r == 0 ? code::kQuickStitch : c.kinds[g];
            }
        }
        int run = 0;
        BoreStitchPass::ApplyGroupRunRule(groups, records, 1, static_cast<std::int64_t>(c.kinds.size()), 6, run);
        EXPECT_EQ(groups[1].kind, c.expected);
        EXPECT_EQ(records[1].working, c.expected == 1 ? 1 : code::kQuickStitch);
    }
}

TEST(BoreHull, HolesJoinIntoConvexOutlines)
{
    BoreClusters clusters;
    clusters.AddHole(BoreHole::At(0, 0, 20));
    clusters.AddHole(BoreHole::At(15, 0, 20));
    clusters.AddHole(BoreHole::At(500, 0, 20));
    clusters.MakePolygons();
    ASSERT_EQ(clusters.Polygons().size(), 2u) << "overlapping holes make one outline";
    const BorePolygon& joined = clusters.Polygons()[0];
    EXPECT_TRUE(joined.Contains({7, 0}));
    EXPECT_TRUE(joined.Contains({20, 3}));
    EXPECT_FALSE(joined.Contains({7, 11}));
    EXPECT_EQ(clusters.PolygonHolding({500, 0}), &clusters.Polygons()[1]);

    // A wide hole that bridges three clusters, the last one bored among them, joins all of them into one.
    BoreClusters bridged;
    for (const HullPoint centre : {HullPoint{-45, 40}, HullPoint{100, 0}, HullPoint{50, 100}, HullPoint{50, 40}})
        bridged.AddHole(BoreHole::At(static_cast<std::int32_t>(centre.x), static_cast<std::int32_t>(centre.y),
            centre.x == 50 && centre.y == 40 ? 200 : 20));
    bridged.MakePolygons();
    ASSERT_EQ(bridged.Polygons().size(), 1u);
    EXPECT_DOUBLE_EQ(bridged.Polygons()[0].low.x, -55) << "the first hole's left corner";
    EXPECT_DOUBLE_EQ(bridged.Polygons()[0].high.x, 150);
}

} // namespace
} // namespace corvantia::shcopt
