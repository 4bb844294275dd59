/*
 * Feeds records one at a time into a MinimumOptimizer and collects what it hands to its sink. A
 * case switches on one rule at most, so a changed record can be traced to that rule, while NoRule
 * shows what happens without any. The last test checks the geometry helpers, whose whole-degree
 * results are approximations.
 */
#include "ShcOptimiserSupport.h"

#include "tools/shcoptimiser/minimum/MinimumGeometry.h"
#include "tools/shcoptimiser/minimum/MinimumOptimizer.h"

#include <gtest/gtest.h>

namespace corvantia::shcopt {
namespace {

using testing::Header;
using testing::Mark;
using testing::Move;
using testing::Records;
using testing::Stitch;

/// The records through one minimum optimiser with one rule on; the first non-zero result ends the feed.
struct Fed {
    int result = 0;
    Records out;
};
// Switches the three rules off before `rule` runs, so a case gets just what it asks for. Nothing
// is called after the last record, so stitches the optimiser holds back have to be out once kEnd
// is processed.
Fed Feed(const Records& records, void (*rule)(MinimumParams&))
{
    MinimumParams params;
    params.suspOn = params.ruleAOn = params.ruleBOn = false;
    params.ruleALengthLow = 3;
    params.ruleALengthHigh = 7;
    params.suspMinStitches = 1;
    rule(params);
    Fed fed;
    MinimumOptimizer optimizer(params, [&](const ShcRecord& record) {
        fed.out.push_back(record);
        return 0;
    });
    for (const ShcRecord& record : records)
        if ((fed.result = optimizer.ProcessRecord(record)) != 0)
            break;
    return fed;
}

Records Block(const Records& inside)
{
    Records records = Header();
    records.push_back(Mark(code::kDesign, 0, 1));
    records.insert(records.end(), inside.begin(), inside.end());
    records.push_back(Mark(code::kEnd));
    return records;
}

void NoRule(MinimumParams&)
{
}

TEST(MinimumOptimizer, RefusesWhatIsNoPatternAndRecordsThatCannotStandInADesignBlock)
{
    struct Case {
        const char* name;
        Records records;
        int result;
    };
    const Records header = Header();
    // The last case has a zero stitch outside a design block. It passes unchanged, whereas the
    // same stitch inside a block is dropped.
    const Case cases[] = {
        {"no header", {header[1]}, result::kNoHeader},
        {"no unit", {header[0], Move(1, 1)}, result::kNoUnit},
        {"a zero unit", {header[0], Mark(code::kUnit, 0, 0)}, result::kZeroUnit},
        {"a repeat in a block", Block({Mark(code::kRepeat, 1)}), result::kNotInDesignBlock},
        {"a block in a block", Block({Mark(code::kDesign, 0, 2)}), result::kNotInDesignBlock},
        {"records outside blocks", {header[0], header[1], Mark(code::kRepeat, 2), Stitch(0, 0)}, result::kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fed fed = Feed(c.records, NoRule);
        EXPECT_EQ(fed.result, c.result);
        if (c.result == result::kAccepted)
            EXPECT_EQ(fed.out, c.records) << "records outside design blocks pass unchanged";
    }
}

TEST(MinimumOptimizer, TheRulesCleanUpTheStitchesOfABlock)
{
    struct Case {
        const char* name;
        void (*rule)(MinimumParams&);
        Records inside;
        Records expected;
    };
    // Rule A's low limit is 3, so the middle stitch of length 2 is added to the next one: (0, 2) +
    // (0, 10) = (0, 12). The totals stay in the other cases too: 3 * 5 = 15 for the suspension,
    // 100 + 100 = 200 for the moves.
    const Case cases[] = {
        {"rule A hands a short middle stitch on", [](MinimumParams& p) { p.ruleAOn = true; },
            {Stitch(10, 0), Stitch(0, 2), Stitch(0, 10)}, {Stitch(10, 0), Stitch(0, 12)}},
        {"a short run between moves becomes a suspension", [](MinimumParams& p) { p.suspOn = true; },
            {Move(20, 0), Stitch(5, 0), Stitch(5, 0), Stitch(5, 0), Move(0, 20)},
            {Move(20, 0), Stitch(15, 0, code::kSuspension), Move(0, 20)}},
        {"rule B merges moves in one direction", [](MinimumParams& p) { p.ruleBOn = true; },
            {Stitch(5, 5), Move(100, 0), Move(100, 5), Stitch(5, 5)}, {Stitch(5, 5), Move(200, 5), Stitch(5, 5)}},
        {"zero stitches go", NoRule, {Stitch(10, 0), Stitch(0, 0), Stitch(0, 10)}, {Stitch(10, 0), Stitch(0, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fed fed = Feed(Block(c.inside), c.rule);
        ASSERT_EQ(fed.result, 0);
        EXPECT_EQ(fed.out, Block(c.expected));
    }
}

TEST(MinimumOptimizer, VectorsAndAnglesInWholeDegrees)
{
    // The expected values follow a straight line between 0 and 45 degrees: 30 / 45 of the way from
    // (100, 0) to (71, 71) gives (80, 47). Cosine and sine would give (87, 50) and fail here.
    EXPECT_EQ(VectorFrom(100, 30), (StitchVector{80, 47}));
    EXPECT_EQ(VectorFrom(100, 450), (StitchVector{0, 100}));
    EXPECT_EQ(VectorFrom(100, 45), (StitchVector{71, 71}));
    EXPECT_EQ(NormaliseDegrees(-30), 330);
    EXPECT_EQ(NormaliseDegrees(725), 5);
    // Directions are linear within 45 degrees as well: 2 / 10 * 45 = 9, and 90 + 5 / 10 * 45 =
    // 112.5 is cut to 112.
    EXPECT_EQ(DirectionDegrees({10, 2}), 9);
    EXPECT_EQ(DirectionDegrees({-5, 10}), 112);
    EXPECT_EQ(AngleBetween({10, 0}, {0, -10}), 90);
    Stitches first;
    first.Take(Stitch(1, 1));
    Stitches second;
    second.Take(Stitch(1, 1, code::kQuickStitch));
    // The displacements are equal, so the stitch code alone decides both comparisons.
    EXPECT_NE(first, second);
    EXPECT_LT(first, second);
}

} // namespace
} // namespace corvantia::shcopt
