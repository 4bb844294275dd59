/*
 * Exercises how analysed stitch blocks are combined: runs with runs, columns with columns, fills
 * with fills, and the passes that do this over a whole entry list. Small builders make entries
 * with just enough geometry for one rule, and the tests call the analyser directly or append
 * entries in sewing order and run a pass. The receiving entry differs by operation: joining runs
 * and columns changes the earlier entry, while merging fills changes the later one.
 */
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvantia::kestrol;

namespace {

std::unique_ptr<AreaEntry> Entry(std::unique_ptr<AnalysedBlock> block, PolygonList outline = {})
{
    auto entry = std::make_unique<AreaEntry>();
    entry->block = std::move(block);
    entry->outline = std::move(outline);
    return entry;
}

std::unique_ptr<AnalysedBlock> RunBlock(std::initializer_list<std::pair<float, float>> points)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(AnalysedBlock::kRun);
    for (auto [x, y] : points)
        block->geometry->points.push_back({x, y, 0, 0});
    block->geometry->contourSizes = {std::int32_t(points.size())};
    return block;
}

std::unique_ptr<AnalysedBlock> Single(float x, float y, std::uint8_t code = 0)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->position = {x, y};
    block->functionCode = code;
    return block;
}

/// A rectangular fill with its outline and a direction line at the given angle.
std::unique_ptr<AreaEntry> Fill(int left, int bottom, int right, int top, double degrees, float spacing = 5.0f)
{
    // The ring repeats its first corner, so the contour has five points. The single rung starts at
    // the centre and runs 100 units along the angle; it stands for the stitch direction that
    // merging compares.
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(AnalysedBlock::kFillArea);
    const Polygon ring{{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
    for (const IntPoint& p : ring)
        block->geometry->points.push_back({float(p.x), float(p.y), 0, 0});
    block->geometry->contourSizes = {5};
    const double a = degrees * M_PI / 180.0;
    const float cx = float(left + right) / 2, cy = float(bottom + top) / 2;
    block->geometry->rungs = {{cx, cy, cx + float(100 * std::cos(a)), cy + float(100 * std::sin(a)), 0, 0, 0}};
    block->geometry->rungCount = {1};
    block->params->SetSpacing(spacing);
    return Entry(std::move(block), {ring});
}

std::unique_ptr<AreaEntry> Column(std::initializer_list<Rung> rungs, float spacing)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(AnalysedBlock::kColumn);
    block->geometry->rungs = rungs;
    block->geometry->rungCount = {std::int32_t(rungs.size())};
    block->params->SetSpacing(spacing);
    // The outline list starts with one empty polygon because JoinColumns leaves its result in
    // outline.front(), which must exist.
    return Entry(std::move(block), {Polygon{}});
}

TEST(Joins, RunsJoinWithinFortyAndDropARepeatedStitch)
{
    StitchAnalyser analyser;
    struct Case {
        float gap;
        int joined;
        std::size_t points;
    };
    // The later run starts `gap` to the right of the earlier one's end and bends, so it is not thinned away.
    // The gap is measured between rounded points: 40.6 is 41.
    for (const Case& c : {Case{2.9f, 1, 5}, Case{3.0f, 1, 6}, Case{40.0f, 1, 6}, Case{40.6f, 0, 3}}) {
        auto earlier = Entry(RunBlock({{0, 0}, {50, 20}, {100, 0}}));
        const float x = 100 + c.gap;
        auto later = Entry(RunBlock({{x, 0}, {x + 50, 20}, {x + 100, 0}}));
        EXPECT_EQ(analyser.JoinRuns(*later, *earlier), c.joined) << c.gap;
        EXPECT_EQ(earlier->block->geometry->points.size(), c.points) << c.gap;
    }
    // Two lone stitches become a run: the first entry changes kind, gets both positions as points
    // and takes its own position as entry point.
    auto first = Entry(Single(0, 0));
    auto second = Entry(Single(40, 0));
    ASSERT_EQ(analyser.JoinRuns(*second, *first), 1);
    EXPECT_EQ(first->block->kind, AnalysedBlock::kRun);
    EXPECT_EQ(first->block->geometry->points.size(), 2u);
    EXPECT_EQ(first->block->geometry->entryPoint, (FloatPoint{0, 0}));
    // The stitch at 5 is only 35 from the run's end at 40, so the distance would allow a join;
    // function code 9 is what refuses it.
    auto barrier = Entry(Single(5, 0, 9));
    EXPECT_EQ(analyser.JoinRuns(*barrier, *first), 0);
}

TEST(Joins, StraightJoinedRunsKeepTheirEnds)
{
    StitchAnalyser analyser;
    // The six points lie on one line with a gap of 20, so thinning removes the four in the middle.
    // The contour size has to follow the point count, or later readers would walk past the two
    // points left.
    auto earlier = Entry(RunBlock({{0, 0}, {20, 0}, {40, 0}}));
    auto later = Entry(RunBlock({{60, 0}, {80, 0}, {100, 0}}));
    ASSERT_EQ(analyser.JoinRuns(*later, *earlier), 1);
    const PointList& points = earlier->block->geometry->points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].flag, kCornerMark);
    EXPECT_EQ(points[1].x, 100.0f);
    EXPECT_EQ(earlier->block->geometry->contourSizes[0], 2);
}

TEST(Joins, ColumnsJoinWhenAlike)
{
    StitchAnalyser analyser;
    // Rungs stand 5 apart and are 40 wide. The narrow one is 19 wide, just under half of 40, so it
    // lies on the refusing side of the width rule.
    const Rung r0{0, 0, 0, 40, 0, 0, 0}, r1{5, 0, 5, 40, 0, 0, 0}, r2{10, 0, 10, 40, 0, 0, 0};
    const Rung narrow{10, 0, 10, 19, 0, 0, 0};
    struct Case {
        const char* what;
        Rung laterFirst;
        float laterSpacing;
        int joined;
    };
    for (const Case& c : {Case{"alike", r2, 5.0f, 1}, Case{"spacings 1.5 apart", r2, 6.5f, 0},
             Case{"less than half as wide", narrow, 5.0f, 0}}) {
        auto earlier = Column({r0, r1}, 5.0f);
        auto later = Column({c.laterFirst, {15, 0, 15, 40, 0, 0, 0}}, c.laterSpacing);
        EXPECT_EQ(analyser.JoinColumns(later.get(), earlier.get()), c.joined) << c.what;
        if (c.joined) {
            // Two rungs and two rungs would make four; the later column's first rung is left out
            // because it is parallel to the earlier column's last, which leaves three.
            EXPECT_EQ(earlier->block->geometry->rungs.size(), 3u) << "a parallel first rung repeats the last one";
            // The outline was empty before, so this shows that joining rebuilds it as a closed
            // ring.
            EXPECT_EQ(earlier->outline.front().front(), earlier->outline.front().back());
        }
    }
}

TEST(Joins, FillsMergeWhenTheirDirectionsAgree)
{
    StitchAnalyser analyser;
    struct Case {
        double degrees;
        int merged;
    };
    // The limit lies between 9 and 11 degrees. Directions have no sense of forward or back, so 178
    // degrees is only 2 away from 0 and merges.
    for (const Case& c : {Case{9, 1}, Case{11, 0}, Case{178, 1}}) {
        auto earlier = Fill(0, 0, 100, 100, 0);
        auto later = Fill(50, 0, 150, 100, c.degrees);
        // The two fills carry different bits, 4 and 2, so the 6 expected below can only come from
        // combining them.
        later->block->params->SetUnderlayFlags(4);
        earlier->block->params->SetUnderlayFlags(2);
        EXPECT_EQ(analyser.MergeFills(earlier.get(), later.get()), c.merged) << c.degrees;
        if (c.merged) {
            // The later fill began at x = 50; a left edge of 0 proves it took in the earlier one's
            // area.
            EXPECT_EQ(PolygonBounds(later->outline.front(), false).left, 0);
            EXPECT_EQ(later->block->params->UnderlayFlags(), 6) << "the merged fill keeps the flags either had";
            // The merged outline's corners at (0, 0) and (150, 100) were corners of the pieces and keep their
            // flags; no point was new, so none carries a mark.
            for (const StitchPoint& p : later->block->geometry->points)
                EXPECT_EQ(p.flag, 0) << p.x << "," << p.y;
        }
    }
    auto crossed = Fill(0, 0, 100, 100, 0);
    // The points are reordered into a bow tie whose diagonals cross at (50, 50). Merging must
    // refuse it although both directions and the overlap would fit.
    crossed->outline.front() = {{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}};
    auto other = Fill(50, 0, 150, 100, 0);
    EXPECT_EQ(analyser.MergeFills(crossed.get(), other.get()), 0) << "an outline that crosses itself";
}

TEST(MergingPasses, FillsAbsorbTheirUnderlayButNotAcrossABarrier)
{
    for (bool barrier : {false, true}) {
        StitchAnalyser analyser;
        analyser.cycleCount = 1;
        // The run lies 20 units inside the fill on all sides and comes before it in the list, so
        // it can be taken as the fill's underlay.
        analyser.AppendEntry(RunBlock({{20, 20}, {80, 20}, {80, 80}, {20, 80}}));
        if (barrier)
            analyser.AppendEntry(Single(50, 50, 9));
        auto fill = Fill(0, 0, 100, 100, 0);
        analyser.AppendEntry(std::move(fill->block), std::move(fill->outline));
        analyser.AbsorbPass();
        EXPECT_EQ(analyser.entries.size(), barrier ? 3u : 1u) << barrier;
        // The fill is appended last and is the receiver, so back() finds it whether or not the run
        // was removed. Absorbing sets flag 4 in its underlay; behind a barrier the flags stay 0.
        const AnalysedBlock& receiver = *analyser.entries.back()->block;
        EXPECT_EQ(receiver.params->UnderlayFlags(), barrier ? 0 : 4) << barrier;
        if (!barrier) {
            EXPECT_EQ(receiver.geometry->entryPoint, (FloatPoint{0, 0}));
        }
    }
}

TEST(MergingPasses, JoinPassJoinsFillPiecesOverTravelRuns)
{
    StitchAnalyser analyser;
    auto first = Fill(0, 0, 100, 100, 0);
    analyser.AppendEntry(std::move(first->block), std::move(first->outline));
    // The short run and the lone stitch between the two overlapping fills are mere travel. They
    // vanish with the join, which is why a single entry reaching from 0 to 160 remains.
    analyser.AppendEntry(RunBlock({{100, 50}, {110, 50}}));
    analyser.AppendEntry(Single(110, 60));
    auto second = Fill(60, 0, 160, 100, 0);
    analyser.AppendEntry(std::move(second->block), std::move(second->outline));
    EXPECT_EQ(analyser.JoinPass(), 1);
    ASSERT_EQ(analyser.entries.size(), 1u);
    EXPECT_EQ(PolygonBounds(analyser.entries[0]->outline.front(), false).right, 160);

    StitchAnalyser apart;
    auto a = Fill(0, 0, 100, 100, 0);
    apart.AppendEntry(std::move(a->block), std::move(a->outline));
    apart.AppendEntry(Single(110, 60, 9));
    auto b = Fill(60, 0, 160, 100, 0);
    apart.AppendEntry(std::move(b->block), std::move(b->outline));
    // The pass returns 1 here too, although nothing was joined, so the result says nothing about
    // joins; the number of entries does.
    EXPECT_EQ(apart.JoinPass(), 1);
    EXPECT_EQ(apart.entries.size(), 3u) << "fills separated by a barrier stay apart";
}

TEST(MergingPasses, OutlineTests)
{
    EXPECT_EQ(StitchAnalyser::CountCrossings({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}), 1);
    EXPECT_EQ(StitchAnalyser::CountCrossings({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), 0);
    const Polygon square{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    // The first inner square is well inside. The second reaches x = 120, which is 20 beyond the
    // edge and far more than the 3 given as last argument. An empty container counts as containing
    // the square.
    EXPECT_EQ(StitchAnalyser::ContainsPolygon(square, {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}, 3), 1);
    EXPECT_EQ(StitchAnalyser::ContainsPolygon(square, {{90, 10}, {120, 10}, {120, 20}, {90, 20}, {90, 10}}, 3), 0);
    EXPECT_EQ(StitchAnalyser::ContainsPolygon({}, square, 3), 1);
    // The path goes out to x = 20 and returns, so the leg from index 0 ends at the turn, index 2.
    // Starting at the last index gives 0.
    const PointList zigzag{{0, 0}, {10, 0}, {20, 0}, {10, 0}, {0, 0}};
    EXPECT_EQ(StitchAnalyser::LegEnd(zigzag, 0, 4), 2);
    EXPECT_EQ(StitchAnalyser::LegEnd(zigzag, 4, 4), 0);
    EXPECT_EQ(StitchAnalyser::IsBarrierCode(125), 0);
    EXPECT_EQ(StitchAnalyser::IsBarrierCode(8), 1);
    // The y values tell the owners apart: 0 for p, 9 for q. After the exchange p holds q's points
    // 2 and 5 side by side, so q's points 3 and 4 do not come between them.
    Polygon p{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
    Polygon q{{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}};
    EXPECT_EQ(StitchAnalyser::ExchangeMiddles(p, q), 1);
    EXPECT_EQ(p[2], (IntPoint{2, 9})) << "the middle pair of 8 points is 2 and 5, of 7 points too";
    EXPECT_EQ(p[3], (IntPoint{5, 9}));
}

} // namespace
