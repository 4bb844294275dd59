/*
 * Tests the steps that turn raw stitches into blocks: measuring pieces, marking corners and short
 * stitches, building column and run blocks, and detecting satin and fill rows. Synthetic zigzags
 * and rows with known widths and advances let the expected spacing, lengths and end indexes be
 * worked out by hand. Several measures write their result to the analyser's shared spacing field,
 * so each check must follow its own call directly. Builders append to the analyser's entries, and
 * detectors read its stitch list.
 */
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace corvantia::kestrol;

namespace {

RunPointList Points(std::initializer_list<std::pair<int, int>> xy)
{
    RunPointList points;
    int index = 0;
    for (auto [x, y] : xy) {
        RunPoint p;
        p.x = std::int16_t(x);
        p.y = std::int16_t(y);
        p.stitchIndex = index++;
        points.push_back(p);
    }
    return points;
}

/// A satin zigzag across a column 40 wide, advancing 4 per stitch.
PointList Satin(int stitches, float width = 40.0f)
{
    PointList list;
    for (int i = 0; i < stitches; ++i)
        list.push_back({i % 2 == 0 ? 0.0f : width, float(i) * 4.0f, 0, 0});
    return list;
}

/// Fill rows 100 long made of four stitches each, sewn back and forth with rows 4 apart.
PointList FillRows(int rows)
{
    PointList list;
    for (int r = 0; r < rows; ++r) {
        const bool forward = r % 2 == 0;
        for (int k = 0; k <= 4; ++k) {
            // The previous row's last stitch already steps up 4 to this row's starting point, so
            // adding k = 0 would repeat it. Ten rows thus give 5 + 9 * 4 = 41 points.
            if (r > 0 && k == 0)
                continue;
            const float x = forward ? float(k) * 25.0f : 100.0f - float(k) * 25.0f;
            const float y = float(r) * 4.0f + (k == 0 ? 0.0f : 0.0f);
            list.push_back({x, y + (k == 4 ? 4.0f : 0.0f), 0, 0});
        }
    }
    return list;
}

TEST(PieceMeasures, SpacingLengthAndEnds)
{
    StitchAnalyser analyser;
    // The odd starting value shows that three points, too few to measure, still overwrite the
    // spacing with 5 and do not leave it as it was.
    analyser.spacing = 9.0f;
    analyser.ZigzagSpacing(Points({{0, 0}, {40, 4}, {0, 8}}));
    EXPECT_EQ(analyser.spacing, 5.0f);
    // The rows are 10 apart, but square to a slanted leg the distance is 400 / hypot(40, 10),
    // about 9.70. Averaged with the odd term that makes (2 * 9.70 + 10) / 3, about 9.80.
    analyser.ZigzagSpacing(Points({{0, 0}, {40, 0}, {0, 10}, {40, 10}, {0, 20}, {40, 20}}));
    // Two even terms across the slanted legs and one odd term across a row.
    EXPECT_NEAR(analyser.spacing, (2 * 400 / std::hypot(40.0, 10.0) + 10.0) / 3, 1e-4);
    // A single stitch gives the fixed value 25 and not its length of 40. With three points the
    // mean is taken: 40 over two stitches is 20.
    analyser.MeanStitchLength(Points({{0, 0}, {40, 0}}));
    EXPECT_EQ(analyser.spacing, 25.0f);
    analyser.MeanStitchLength(Points({{0, 0}, {10, 0}, {40, 0}}));
    EXPECT_EQ(analyser.spacing, 20.0f);

    RunPointList four = Points({{0, 0}, {0, 10}, {0, 20}, {0, 30}});
    // The first two points move back by 5 and the last two move on by 5, so the span grows from 30
    // to 40. The points change in place, and later steps use positions already moved.
    analyser.ExtendColumnEnds(four);
    EXPECT_EQ(four[0].y, -5);
    EXPECT_EQ(four[1].y, 5) << "p1 moves away from p3";
    EXPECT_EQ(four[3].y, 35) << "p3 moves away from the moved p1";
    EXPECT_EQ(four[2].y, 25) << "p2 moves away from the moved p0";
}

TEST(PieceMeasures, ShortStitchesNeedThreePairs)
{
    StitchAnalyser analyser;
    auto satin = [](int shortPairs) {
        RunPointList points;
        for (int k = 0; k < 20; ++k) {
            // Short pairs fall on k = 2, 6 and 10, with full-width pairs between them. They are 20
            // wide against 40. Pair k occupies points 2k and 2k + 1, so the first short pair
            // starts at index 4.
            const bool isShort = k % 4 == 2 && k / 4 < shortPairs;
            RunPoint a, b;
            a.x = 0;
            b.x = std::int16_t(isShort ? 20 : 40);
            a.y = std::int16_t(k * 4);
            b.y = std::int16_t(k * 4 + 2);
            points.push_back(a);
            points.push_back(b);
        }
        return points;
    };
    RunPointList two = satin(2);
    EXPECT_EQ(analyser.MarkShortStitches(two), 0);
    // Below three pairs no mark may be left behind, not even on the two pairs that are short.
    for (const RunPoint& p : two)
        EXPECT_EQ(p.mark & kShortStitchMark, 0);
    RunPointList three = satin(3);
    EXPECT_EQ(analyser.MarkShortStitches(three), 1);
    EXPECT_EQ(three[4].mark & kShortStitchMark, kShortStitchMark);
}

TEST(PieceMeasures, ColumnCornersAndSpikes)
{
    StitchAnalyser analyser;
    AnalysedBlock column;
    column.SetKind(AnalysedBlock::kColumn);
    // With two rungs, one is the first and the other the last, so both ends of each count as
    // corners.
    column.geometry->rungs = {{0, 0, 40, 0, 0, 0, 0}, {0, 10, 40, 10, 0, 0, 0}};
    analyser.MarkColumnCorners(column);
    for (const Rung& r : column.geometry->rungs) {
        EXPECT_EQ(r.leftMark, kCornerMark);
        EXPECT_EQ(r.rightMark, kCornerMark);
    }
    // The point (200, 52) is the tip of a spike 100 long and only 4 wide at its base. Removing it
    // must keep the ring closed, hence the check of the last point.
    Polygon spiky{{0, 0}, {100, 0}, {100, 50}, {200, 52}, {100, 54}, {100, 100}, {0, 100}, {0, 0}};
    analyser.RemoveSpikes(spiky);
    EXPECT_EQ(std::count(spiky.begin(), spiky.end(), IntPoint{200, 52}), 0);
    EXPECT_EQ(spiky.back(), (IntPoint{0, 0}));
}

TEST(BlockBuilders, RowsParallelTellsFillsFromColumns)
{
    auto rows = [](double degreesOthers, double degreesReference) {
        RunPointList points;
        for (int r = 0; r < 6; ++r) {
            // Row 2 is the one the others are compared with. Turning it alone by 30 degrees has
            // the same effect as turning the other five, so the cases keep it at 0 and vary the
            // rest.
            const double a = (r == 2 ? degreesReference : degreesOthers) * M_PI / 180.0;
            RunPoint p, q;
            p.x = 0;
            p.y = std::int16_t(r * 50);
            q.x = std::int16_t(std::lround(100 * std::cos(a)));
            q.y = std::int16_t(r * 50 + std::lround(100 * std::sin(a)));
            points.push_back(p);
            points.push_back(q);
        }
        return points;
    };
    EXPECT_EQ(StitchAnalyser::RowsParallel(rows(0, 0)), 1);
    EXPECT_EQ(StitchAnalyser::RowsParallel(rows(30, 0)), 0) << "five rows fail";
    EXPECT_EQ(StitchAnalyser::RowsParallel(rows(180, 0)), 1) << "a row the other way round is parallel";
}

TEST(BlockBuilders, ColumnsTakeTheListedRows)
{
    StitchAnalyser analyser;
    const RunPointList zigzag = Points({{0, 0}, {40, 4}, {0, 8}, {40, 12}, {0, 16}, {40, 20}, {0, 24}, {40, 28}});
    EXPECT_EQ(analyser.BuildColumnBlock(zigzag, 8, {}, 0, {}, 0, 0, 0), 0);
    // The lists hold row numbers, each followed by its count. Row r covers points 2r and 2r + 1,
    // so row 2 gives the rung from (0, 16) to (40, 20). Without listed rows no block is made.
    ASSERT_EQ(analyser.BuildColumnBlock(zigzag, 8, {0}, 1, {2}, 1, 1, 1), 1);
    const AnalysedBlock& block = *analyser.entries.back()->block;
    ASSERT_EQ(block.geometry->rungs.size(), 2u);
    EXPECT_EQ(block.geometry->rungs[1].leftY, 16.0f);
    EXPECT_EQ(block.geometry->rungs[1].rightY, 20.0f);
    EXPECT_EQ(block.params->StitchKind(), StitchParams::kSplitColumn);
    EXPECT_EQ(block.params->Options() & StitchParams::kShortStitchOption, StitchParams::kShortStitchOption);
    const Polygon& outline = analyser.entries.back()->outline.front();
    EXPECT_EQ(outline.front(), outline.back());
}

TEST(BlockBuilders, StraightRunsKeepTheirEnds)
{
    StitchAnalyser analyser;
    // Thinning leaves two points 100 apart, yet the length must be 20, the mean of the five
    // original stitches. It therefore has to be measured before the points are removed.
    RunPointList run = Points({{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}});
    ASSERT_EQ(analyser.MakeRunBlock(run), 1);
    ASSERT_EQ(analyser.entries.size(), 1u);
    const AnalysedBlock& block = *analyser.entries[0]->block;
    ASSERT_EQ(block.geometry->points.size(), 2u);
    EXPECT_EQ(block.geometry->points[0].flag, kCornerMark);
    EXPECT_EQ(block.geometry->points[1].x, 100.0f);
    EXPECT_EQ(block.params->Length(), 20.0f);
}

TEST(PieceDetectors, SatinZigzags)
{
    StitchAnalyser analyser;
    analyser.stitches = Satin(20);
    int end = 0;
    RunPointList points;
    ASSERT_EQ(analyser.DetectZigzagRun(0, end, points), 1);
    EXPECT_GE(end, 17);
    EXPECT_EQ(points.size(), std::size_t(end + 1));
    // Starting at 18 leaves just stitch 19 to follow.
    EXPECT_EQ(analyser.DetectZigzagRun(18, end, points), 0) << "fewer than three stitches after the start";

    analyser.stitches = Satin(9);
    EXPECT_EQ(analyser.DetectZigzagRun(0, end, points), 0) << "too few steps";

    PointList coloured = Satin(20);
    // Code 9 sits on stitch 12, in the middle of an otherwise perfect satin, so the end can lie no
    // further than stitch 11.
    coloured[12].flag = 9;
    analyser.stitches = coloured;
    ASSERT_EQ(analyser.DetectZigzagRun(0, end, points), 1);
    EXPECT_LT(end, 12) << "a colour change ends the satin before it";
}

TEST(PieceDetectors, FillRowsGiveTheirTurningPoints)
{
    StitchAnalyser analyser;
    analyser.stitches = FillRows(10);
    int end = 0;
    RunPointList points;
    ASSERT_EQ(analyser.DetectRowRun(0, end, points), 1);
    EXPECT_EQ(points.size() % 2, 0u);
    EXPECT_GE(points.size(), 4u);
    // Neighbouring turning points are either at the same row end or at opposite ends, so their x
    // distance is 0 or 100. A point inside a row would leave a remainder of 25, 50 or 75.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        EXPECT_EQ(std::abs(points[i + 1].x - points[i].x) % 100, 0) << "turning points lie at row ends";
    analyser.RowStitchLength(0, 4);
    EXPECT_EQ(analyser.rowStitchLength, 19) << "75 over 4 rounds to 19";
}

} // namespace
