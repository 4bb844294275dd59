/*
 * Checks the arithmetic that turns stitch counts per kind into estimated counts and costs under
 * percentage factors, and the reverse path from a target count or cost to the factors. These tests
 * load counts with Reset, set rates, factors or a target, run one calculation and read the
 * results, so they need no document. The fixture at the end builds a document with one stitched
 * walk, gathers its counts and applies the factors to the walk itself. A factor of 100 means no
 * change.
 */
#include "DocumentFixtures.h"

#include "document/costs/CostFactors.h"
#include "objects/runs/Walk.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

StitchCategories Counts(int column, int columnFill, int fill, int walk, int other)
{
    // The total is summed here, so a row cannot disagree with its own parts. The values fill
    // StitchCategories by position, so reordering its members would mix up the kinds without a
    // compile error.
    return {column + columnFill + fill + walk + other, column, columnFill, fill, walk, other};
}

TEST(CostFactorsTest, CostsAreWholeCentsAtStartAndExactAfterARateChange)
{
    // 12.345 thousands at 2.50 give 30.8625, and the charge brings it to 40.8625 before rounding.
    EXPECT_DOUBLE_EQ(CCostEstimate::RoundedCost(12345, 2.50, 10.00), 40.86);
    EXPECT_DOUBLE_EQ(CCostEstimate::RoundedCost(125, 1.0, 0.0), 0.13); // a half cent goes up
    EXPECT_DOUBLE_EQ(CCostEstimate::RoundedCost(0, 1.0, 0.0), 0.0);

    CCostEstimate estimate;
    estimate.Reset(Counts(0, 0, 0, 12345, 0));
    estimate.costPer1000 = 2.50;
    estimate.additionalCharge = 10.00;
    estimate.UpdateCosts();
    // UpdateCosts keeps the fraction of a cent that RoundedCost drops. No factor has changed, so
    // both costs agree.
    EXPECT_DOUBLE_EQ(estimate.currentCost, 40.8625);
    EXPECT_DOUBLE_EQ(estimate.newCost, 40.8625);
}

struct EstimateCase {
    StitchCategories counts;
    CostFactorPercents factors;
    int stitches;
};

TEST(CostFactorsTest, EstimateTruncatesEachDivisionAndIgnoresTheColumnFillLength)
{
    // The third row adds up to 112 + 233 + 6 + 1 = 352. If its column fill length of 5 counted,
    // the 233 would become 4660.
    const EstimateCase cases[] = {
        {Counts(100, 200, 300, 400, 50), {}, 1050},
        // Fills: 300 * 100 / 80 = 375, * 100 / 120 = 312.
        {Counts(0, 0, 300, 0, 0), {100, 100, 80, 120, 100, 100}, 312},
        // Columns 101 * 100 / 90 = 112, column fills 7 * 100 / 3 = 233, walks 10 * 100 / 150 = 6.
        {Counts(101, 7, 0, 10, 1), {90, 150, 100, 100, 3, 5}, 352},
    };
    for (const EstimateCase& c : cases) {
        CCostEstimate estimate;
        estimate.Reset(c.counts);
        estimate.factors = c.factors;
        estimate.EstimateStitches();
        EXPECT_EQ(estimate.newStitches, c.stitches);
        // Rate and charge are not set here, so the expected cost relies on an estimate starting at
        // 1.00 per thousand with no charge.
        EXPECT_DOUBLE_EQ(estimate.newCost, c.stitches / 1000.0);
    }
}

struct SolveCase {
    const char* name;
    StitchCategories counts;
    int target;
    CostFactorPercents factors;
};

TEST(CostFactorsTest, SolvingForATargetSetsTheFactorsOfTheKindsPresent)
{
    // In the first row the density becomes 100 / 1.56 = 64 and the length 100 / ((1 + 1.56) / 2) =
    // 78. In the last two rows the other stitches alone exceed the target, which no factor can
    // reach, so the solved factors end at 1.
    const SolveCase cases[] = {
        // r solves F/2 r^2 + F/2 r = 2F: r = 1.56.
        {"one fill at twice its stitches", Counts(0, 0, 1000, 0, 0), 2000, {100, 100, 64, 78, 100, 100}},
        // floor(100 W / (T - current + W) + 0.5) = floor(100 * 400 / 600 + 0.5).
        {"walks only", Counts(0, 0, 0, 400, 0), 600, {100, 67, 100, 100, 100, 100}},
        // Columns alone: r = (T - O - W) / (C1 + C2) = 1.25, the walks keep their factor.
        {"columns", Counts(300, 100, 0, 200, 100), 800, {80, 100, 100, 100, 80, 100}},
        {"a target below the fixed stitches", Counts(300, 0, 0, 0, 500), 100, {1, 100, 100, 100, 100, 100}},
        {"a fill target below the fixed stitches", Counts(0, 0, 1000, 0, 900), 100, {100, 100, 1, 1, 100, 100}},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCostEstimate estimate;
        estimate.Reset(c.counts);
        estimate.TargetStitches(c.target);
        const CostFactorPercents& f = estimate.factors;
        EXPECT_EQ(f.columnDensity, c.factors.columnDensity);
        EXPECT_EQ(f.walkLength, c.factors.walkLength);
        EXPECT_EQ(f.fillDensity, c.factors.fillDensity);
        EXPECT_EQ(f.fillLength, c.factors.fillLength);
        EXPECT_EQ(f.columnFillDensity, c.factors.columnFillDensity);
        EXPECT_EQ(f.columnFillLength, c.factors.columnFillLength);
    }
}

TEST(CostFactorsTest, SolvingAgainGivesTheSameFactorsWhateverTheyWereBefore)
{
    // At 600 the first set gives a walk length of 100 * 400 / 500 = 80, the second a column
    // density of 100, since (600 - 100 - 200) / 300 = 1.
    for (const StitchCategories counts : {Counts(0, 0, 0, 400, 100), Counts(300, 0, 0, 200, 100)}) {
        CCostEstimate estimate;
        estimate.Reset(counts);
        estimate.TargetStitches(600);
        const CostFactorPercents once = estimate.factors;
        // A target typed digit by digit passes through other targets first.
        estimate.Reset(counts);
        // 6 and 60 lie below the 100 other stitches, so the solver passes through unreachable
        // targets; what they leave behind must not influence the result for 600.
        for (const int partial : {6, 60, 600})
            estimate.TargetStitches(partial);
        EXPECT_EQ(estimate.factors.walkLength, once.walkLength);
        EXPECT_EQ(estimate.factors.columnDensity, once.columnDensity);
    }
}

TEST(CostFactorsTest, ATargetCostBuysItsStitchCount)
{
    CCostEstimate estimate;
    estimate.Reset(Counts(0, 0, 1000, 0, 0));
    estimate.costPer1000 = 2.0;
    estimate.additionalCharge = 1.0;
    estimate.TargetCost(5.0);
    // (5.00 - 1.00) / 2.00 buys 2000 stitches. The target itself is kept: estimating from the
    // rounded factors 64 and 78 would give 1562 and then 2002.
    EXPECT_EQ(estimate.newStitches, 2000);
    EXPECT_EQ(estimate.factors.fillDensity, 64);
    EXPECT_EQ(estimate.factors.fillLength, 78);
}

TEST(CostFactorsTest, OnlyTheFactorsOfPresentKindsAreEnabled)
{
    CCostEstimate estimate;
    estimate.Reset(Counts(0, 0, 0, 0, 10));
    EXPECT_FALSE(estimate.Enabled().walkLength);
    estimate.Reset(Counts(0, 0, 0, 10, 0));
    const EnabledFactors walks = estimate.Enabled();
    EXPECT_TRUE(walks.walkLength);
    EXPECT_FALSE(walks.columnDensity || walks.columnFill || walks.fill);
    estimate.Reset(Counts(0, 5, 0, 0, 0));
    // Column fills alone enable the walk length too, although there are no walk stitches.
    EXPECT_TRUE(estimate.Enabled().walkLength && estimate.Enabled().columnFill);
}

class CostDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        auto design = std::make_unique<CDesign>(0);
        auto walk = std::make_unique<CWalk>(nullptr);
        walk->MainPoints().Append({0, 0}, PointKind::Corner);
        walk->MainPoints().Append({500, 0}, PointKind::Corner);
        walk->SetStitchLength(25.0);
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        // The pointer is taken before the move, which empties the local one. From then on the
        // design owns the walk, and the design goes to the document.
        m_walk = walk.get();
        design->AddChild(std::move(walk));
        document.InsertDesign(false, std::move(design));
    }

    COru4Doc document;
    CWalk* m_walk = nullptr;
};

TEST_F(CostDocument, ApplyLengthensTheWalkAsOneUndoStep)
{
    CCostEstimate estimate;
    estimate.GatherStatistics(document);
    const int before = estimate.Counts().walk;
    ASSERT_GT(before, 10);
    EXPECT_EQ(estimate.Counts().total, before);

    // With the factors still at 100 there is nothing to apply, so the call returns false and
    // leaves no undo step.
    EXPECT_FALSE(ApplyCostFactors(document, estimate.Mode(), estimate.factors));
    EXPECT_FALSE(document.CanUndo());

    estimate.factors.walkLength = 200;
    EXPECT_TRUE(ApplyCostFactors(document, estimate.Mode(), estimate.factors));
    // 25 * 200 / 100 = 50.
    EXPECT_DOUBLE_EQ(m_walk->GetStitchLength(), 50.0);
    estimate.GatherStatistics(document);
    EXPECT_LT(estimate.Counts().walk, before);
    // Gathering again makes the lengthened walk the new 100 percent; a remaining 200 would double
    // the length once more on the next apply.
    EXPECT_EQ(estimate.factors.walkLength, 100);
    ASSERT_TRUE(document.CanUndo());
}

} // namespace
} // namespace corvantia::testing
