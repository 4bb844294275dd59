#include "interpreter/processor/GroupSequencer.h"
#include "OutlineFixtures.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia::interpreter {
namespace {

/// A processor whose groups are 10 x 10 squares at the given left edges, each the outer contour of one fill;
/// `groups` may exceed the squares, leaving groups that no piece reaches.
void FillSquares(COutlineProcessor& processor, const std::vector<double>& lefts, int groups)
{
    for (std::size_t g = 0; g < lefts.size(); ++g) {
        testing::AddOutline(processor.m_Outline, static_cast<int>(g), testing::Square(lefts[g], 0, 10));
        processor.m_ComplexFills.emplace_back();
        processor.m_Outline.ForEachPoint(static_cast<int>(g), [&](CDPoint* p) {
            p->m_nGroup = static_cast<int>(g);
            processor.m_ComplexFills.back().m_OuterPoints.push_back(p);
        });
    }
    processor.m_Outline.m_nGroupCount = groups;
}

TEST(GroupSequencer, TheGroupNearTheEntryGoesFirstAndJumpsAreShort)
{
    COutlineProcessor processor;
    FillSquares(processor, {0, 20}, 2);
    CGroupSequencer sequencer;
    sequencer.Sequence(processor, 0, CDPoint(35, 5), CDPoint(-5, 5));
    ASSERT_EQ(sequencer.Order(), (std::vector<int>{1, 0}));
    const std::vector<CGroupSequencer::Stop>& stops = sequencer.Stops();
    ASSERT_EQ(stops.size(), 2u);
    // Entered and left where the run starts and ends, and across the 10 wide gap between them.
    EXPECT_EQ(stops[0].entry->x, 30.0);
    EXPECT_EQ(stops[0].exit->x, 20.0);
    EXPECT_EQ(stops[1].entry->x, 10.0);
    EXPECT_EQ(stops[1].exit->x, 0.0);
    EXPECT_EQ(stops[0].exitPiece, 1);
    EXPECT_EQ(stops[1].entryPiece, 0);
}

TEST(GroupSequencer, ManyGroupsFindAShortOrderTheSameEveryTime)
{
    COutlineProcessor processor;
    // Eight squares along a line, given out of order.
    FillSquares(processor, {60, 0, 140, 20, 100, 40, 120, 80}, 8);
    const auto order = [&] {
        CGroupSequencer sequencer;
        sequencer.Sequence(processor, 1, CDPoint(0, 0), CDPoint(0, 0));
        return sequencer.Order();
    };
    const std::vector<int> first = order();
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(order(), first);
    // Along the line, one way or the other: every jump is one gap of 10.
    std::vector<double> lefts;
    for (const int g : first)
        lefts.push_back(processor.m_Outline.GetHead(g)->x);
    EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end()) || std::is_sorted(lefts.rbegin(), lefts.rend()))
        << ::testing::PrintToString(lefts);
}

TEST(GroupSequencer, GroupsNoPieceReachesAreLeftOut)
{
    COutlineProcessor processor;
    FillSquares(processor, {0, 20}, 3);
    CGroupSequencer sequencer;
    sequencer.Sequence(processor, 0, CDPoint(-5, 5), CDPoint(35, 5));
    EXPECT_EQ(sequencer.Order(), (std::vector<int>{0, 1}));
    EXPECT_EQ(sequencer.Stops().size(), 2u);
}

} // namespace
} // namespace corvantia::interpreter
