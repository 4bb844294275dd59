/*
 * Tests the steps of StitchAnalyser one by one on small hand-made stitch lists, then the driver
 * that joins them. The steps clean the list, find runs of similar stitches, thin them to key
 * points, judge rows and build blocks, which collect in the analyser's entries. Most cases sit in
 * pairs just on and just past a limit, so a change of a comparison or a tolerance fails a named
 * case. Small helpers build the points, and the expected numbers follow from their coordinates.
 */
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvantia::kestrol;

namespace {

// Flag 0 is a plain stitch; the tests pass 9 for a colour change and 1 or 126 for a jump.
StitchPoint S(float x, float y, std::uint8_t flag = 0)
{
    return {x, y, flag, 0};
}

// Stitches along x from 0, so the last lies at (count - 1) * step: Line(6, 20) ends at x = 100,
// where several tests attach their next stitch.
PointList Line(int count, float step, float y = 0.0f)
{
    PointList points;
    for (int i = 0; i < count; ++i)
        points.push_back(S(float(i) * step, y));
    return points;
}

// Numbers the points from 0 in stitchIndex, so a test can tell which points survive trimming.
// Coordinates are narrowed to 16 bits and must fit.
RunPointList RunPoints(std::initializer_list<std::pair<int, int>> xy)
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

TEST(StitchCleanup, BackAndForthPairsSameSpotsAndJumps)
{
    struct Case {
        const char* what;
        PointList in;
        PointList out;
    };
    // Distances decide most cases: (0.5, 0.5) lies about 0.71 from the origin and is dropped, as
    // is a stitch at exactly 1.0. In the third case the legs between 20 and 40 are 20 long, so one
    // back-and-forth pair goes; legs of 10 are not over the limit. With flag 125 the point at 0.5
    // is dropped for being too near, while the point at 7 goes because 126 makes it a jump.
    const Case cases[]{
        {"two stitches", {S(0, 0), S(5, 0)}, {S(0, 0), S(5, 0)}},
        {"a second stitch on the first", {S(0, 0), S(0.5f, 0.5f)}, {S(0, 0)}},
        {"A B A B with legs over 10 loses its first pair", {S(0, 0), S(20, 0), S(40, 0), S(20, 0), S(40, 0), S(60, 0)},
            {S(0, 0), S(20, 0), S(40, 0), S(60, 0)}},
        {"A B A B with legs of exactly 10 stays", {S(0, 0), S(5, 0), S(15, 0), S(5, 0), S(15, 0), S(25, 0)},
            {S(0, 0), S(5, 0), S(15, 0), S(5, 0), S(15, 0), S(25, 0)}},
        {"a stitch exactly 1.0 from the last is dropped", {S(0, 0), S(1, 0), S(5, 0)}, {S(0, 0), S(5, 0)}},
        {"a colour change on the last stitch stays", {S(0, 0), S(0, 0, 9), S(5, 0)}, {S(0, 0), S(0, 0, 9), S(5, 0)}},
        {"125 is a stitch, 126 a jump", {S(0, 0, 125), S(0.5f, 0, 125), S(7, 0, 126), S(9, 0)},
            {S(0, 0, 125), S(9, 0)}},
        {"jumps only", {S(0, 0, 1), S(10, 0, 1), S(20, 0, 126)}, {}},
    };
    for (const Case& c : cases) {
        StitchAnalyser analyser;
        analyser.stitches = c.in;
        EXPECT_EQ(analyser.CleanStitchList(), 1) << c.what;
        EXPECT_EQ(analyser.stitches, c.out) << c.what;
    }
    // A list of one stitch is refused with 0 and left as it was, even though that stitch is a
    // jump; the cases above return 1 even when nothing remains.
    StitchAnalyser single;
    single.stitches = {S(0, 0, 1)};
    EXPECT_EQ(single.CleanStitchList(), 0);
    EXPECT_EQ(single.stitches.size(), 1u);
}

TEST(StitchCleanup, JumpsAmongJumpsAtSharpTurnsDoNotHoldBackTheNextStitch)
{
    // At index 6 a jump doubles back sharply among other jumps; the stitch after it lies within 1.0 of the
    // jump and is dropped only when the jump was kept for the keep test.
    PointList s = Line(6, 20);
    // Index 4 lies at x = 80, so the jumps at 4 and 6 have the plain stitch at x = 100 between
    // them.
    s[4].flag = 1;
    s.push_back(S(200, 0, 1));
    s.push_back(S(200.5f, 0));
    for (int i = 0; i < 6; ++i)
        s.push_back(S(300 + float(i) * 20, 0));
    StitchAnalyser sharp;
    sharp.stitches = s;
    sharp.stitches[6] = S(100, 0.5f, 1); // turn of almost 180 degrees between 80 and 200.5
    sharp.CleanStitchList();
    EXPECT_EQ(std::count(sharp.stitches.begin(), sharp.stitches.end(), S(200.5f, 0)), 1)
        << "the dropped jump does not swallow the next stitch";
}

// FindRun starts at the given index and reports the last stitch of the stretch in `end`, also when
// it returns 0: five stitches give 0 with end 4. From start 0 a found run therefore holds end + 1
// points.
TEST(RunRecogniser, FindsRunsOfSimilarStitches)
{
    struct Case {
        const char* what;
        PointList stitches;
        int found;
        int end;
    };
    PointList colourChange = Line(10, 20);
    colourChange[7].flag = 9;
    // Six stitches along x reach (100, 0) at index 5, then the line turns upward; the corner
    // itself still belongs to the run, so end is 5.
    PointList corner = Line(6, 20);
    for (int i = 1; i <= 4; ++i)
        corner.push_back(S(100, float(i) * 20));
    PointList bend;
    double angle = 0.0, x = 0.0, y = 0.0;
    // The heading turns by 30 degrees before each step of 20, so the turns add up far beyond a
    // right angle while no single one is sharp.
    for (int i = 0; i < 8; ++i) {
        bend.push_back(S(float(x), float(y)));
        angle += 30.0 * M_PI / 180.0;
        x += 20 * std::cos(angle);
        y += 20 * std::sin(angle);
    }
    PointList longStep = Line(6, 20);
    longStep.push_back(S(100, 400.0f));
    PointList exact300 = Line(6, 300);
    PointList over300 = Line(6, 20);
    // The step from x = 100 to 400.5 is 300.5 long, just past the limit that the steps of exactly
    // 300 meet.
    over300.push_back(S(400.5f, 0));
    // Steps alternate between 10 and 41, a ratio of 4.1, which stops the run at index 1. The next
    // list alternates between 10 and 40, a ratio of exactly 4, and runs to its end.
    PointList factor41{S(0, 0), S(10, 0), S(51, 0), S(61, 0), S(102, 0), S(112, 0), S(153, 0)};
    PointList factor40{S(0, 0), S(10, 0), S(50, 0), S(60, 0), S(100, 0), S(110, 0), S(150, 0)};
    const Case cases[]{
        {"six stitches", Line(6, 20), 1, 5},
        {"five stitches", Line(5, 20), 0, 4},
        {"a colour change ends the run before it", colourChange, 1, 6},
        {"a right angle ends it at the corner", corner, 1, 5},
        {"a bend of 30 degrees does not", bend, 1, 7},
        {"a stitch longer than 300 ends it", over300, 1, 5},
        {"stitches of exactly 300 stay", exact300, 1, 5},
        {"10 then 41 ends it", factor41, 0, 1},
        {"10 then 40 does not", factor40, 1, 6},
    };
    for (const Case& c : cases) {
        StitchAnalyser analyser;
        analyser.stitches = c.stitches;
        int end = -1;
        RunPointList points;
        EXPECT_EQ(analyser.FindRun(0, end, points), c.found) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
        if (c.found) {
            EXPECT_EQ(points.size(), std::size_t(c.end + 1)) << c.what;
        }
    }
}

// The second argument is how many of the points to use. The two refused calls must add no entry,
// which the size of 1 after the accepted call confirms.
TEST(RunRecogniser, BuildsRunBlocks)
{
    StitchAnalyser analyser;
    analyser.spacing = 20.0f;
    RunPointList points = RunPoints({{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}});
    points[2].mark = kCornerMark;
    EXPECT_EQ(analyser.BuildRunBlock(points, 3), 0) << "three points are too few for a valid run";
    EXPECT_EQ(analyser.BuildRunBlock(points, 1), 0);
    ASSERT_EQ(analyser.BuildRunBlock(points, 5), 1);
    ASSERT_EQ(analyser.entries.size(), 1u);
    const AnalysedBlock& block = *analyser.entries[0]->block;
    EXPECT_EQ(block.kind, AnalysedBlock::kRun);
    EXPECT_EQ(block.params->Length(), 20.0f);
    // The mark set on the run point has to arrive in the block's geometry as the flag of the same
    // point.
    EXPECT_EQ(block.geometry->points[2].flag, kCornerMark);
    EXPECT_EQ(block.geometry->exitPoint, (FloatPoint{80, 0}));
    EXPECT_EQ(analyser.entries[0]->index, 0);
}

// SelectKeyPoints returns how many points it keeps, puts their positions in `indices` and writes
// corner marks into the points passed in. A straight line keeps its two ends, 0 and 6.
TEST(KeyPoints, ThinsLinesAndMarksCorners)
{
    StitchAnalyser analyser;
    std::vector<int> indices;
    RunPointList line = RunPoints({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}});
    EXPECT_EQ(analyser.SelectKeyPoints(line, 7, indices), 2);
    EXPECT_EQ(indices, (std::vector<int>{0, 6}));

    RunPointList near = RunPoints({{0, 0}, {10, 2}, {20, 0}});
    EXPECT_EQ(analyser.SelectKeyPoints(near, 3, indices), 2) << "2 from the line is within the tolerance";
    RunPointList off = RunPoints({{0, 0}, {10, 3}, {20, 0}});
    EXPECT_EQ(analyser.SelectKeyPoints(off, 3, indices), 3) << "3 from the line is kept";

    // The path returns to its start, so first and last point coincide; all five must still be
    // kept.
    RunPointList square = RunPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    ASSERT_EQ(analyser.SelectKeyPoints(square, 5, indices), 5);
    EXPECT_EQ(square[1].mark & kCornerMark, kCornerMark);
    EXPECT_EQ(square[2].mark & kCornerMark, kCornerMark);

    // The middle point of a straight stretch turns by 90 degrees at no point, but its neighbours lie 10 and
    // 25 away: a change of spacing marks it.
    RunPointList spacing = RunPoints({{0, 0}, {0, 50}, {10, 50}, {10, 75}, {60, 75}});
    analyser.SelectKeyPoints(spacing, 5, indices);
    EXPECT_EQ(spacing[2].mark & kCornerMark, kCornerMark);

    RunPointList shortMarked = RunPoints({{0, 0}, {50, 40}, {100, 0}, {150, 40}});
    // The point at (50, 40) stands well off the line between the ends, but its short-stitch mark
    // keeps it from being selected.
    shortMarked[1].mark = kShortStitchMark;
    const int k = analyser.SelectKeyPoints(shortMarked, 4, indices);
    // The search covers the first k indices; getting the end of that range back means that
    // position 1 was not chosen.
    EXPECT_EQ(std::find(indices.begin(), indices.begin() + k, 1), indices.begin() + k);
    // With a count of 2 the range ends on the marked point, and no key points result.
    EXPECT_EQ(analyser.SelectKeyPoints(shortMarked, 2, indices), 0);
}

TEST(RowChecks, EndsOfRowPieces)
{
    // Turning points of rows 100 long that climb 5 per leg; the first row is turned away from the second about
    // its end by the given angle and has the given length.
    auto piece = [](double leanDegrees, double firstLength) {
        // Even points lie at x = 0 and odd ones at x = 1000, with y growing by 50 per point, which
        // makes a regular zigzag.
        RunPointList points;
        for (int k = 0; k < 10; ++k) {
            RunPoint p;
            p.x = std::int16_t(k % 2 == 0 ? 0 : 1000);
            p.y = std::int16_t(k * 50);
            points.push_back(p);
        }
        // The direction from point 1 back to point 0, turned by the lean. With lean 0 and the
        // regular length, point 0 lands on (0, 0) again; with 30 degrees it goes to about (159,
        // -493).
        const double base = std::atan2(-50.0, -1000.0) + leanDegrees * M_PI / 180.0;
        points[0].x = std::int16_t(std::lround(1000 + firstLength * std::cos(base)));
        points[0].y = std::int16_t(std::lround(50 + firstLength * std::sin(base)));
        return points;
    };
    const double row = std::hypot(1000.0, 50.0);
    // A result of 1 means a bad end, and the index names the end to judge, 0 or 9. The limits lie
    // between the pairs tested: a lean of 15 passes and 30 fails, a length of 1.7 rows passes and
    // 2 fails.
    EXPECT_EQ(StitchAnalyser::RowEndBad(piece(0, row), 0), 0);
    EXPECT_EQ(StitchAnalyser::RowEndBad(piece(0, row), 9), 0);
    EXPECT_EQ(StitchAnalyser::RowEndBad(piece(30, row), 0), 1);
    EXPECT_EQ(StitchAnalyser::RowEndBad(piece(15, row), 0), 0);
    EXPECT_EQ(StitchAnalyser::RowEndBad(piece(0, 2 * row), 0), 1) << "twice the length";
    EXPECT_EQ(StitchAnalyser::RowEndBad(piece(0, 1.7 * row), 0), 0);
    RunPointList sameWay = piece(0, row);
    // Point 0 becomes (0, 150), so the first leg falls to (1000, 50) instead of climbing. It leans
    // by only about 9 degrees and is about 1005 long, so the direction of the turn is what makes
    // this end bad.
    sameWay[0] = sameWay[2];
    sameWay[0].y = std::int16_t(sameWay[2].y + 50); // the first turn goes the way of the second
    EXPECT_EQ(StitchAnalyser::RowEndBad(sameWay, 0), 1);
}

TEST(RowChecks, FirstRowCornersAndLastStitch)
{
    // The first two points define a row along y = 0, and the sum is that of all distances from it:
    // 0 + 0 + 1 + 2 + 1 + 2 + 1 = 7 still counts as one row, while 8 does not. The short form
    // takes five points and accepts a sum of 4 but not 5.
    RunPointList flat = RunPoints({{0, 0}, {100, 0}, {10, 1}, {90, 2}, {20, 1}, {80, 2}, {30, 1}});
    EXPECT_EQ(StitchAnalyser::PointsOnFirstRow(flat), 1) << "sum 7";
    RunPointList spread = RunPoints({{0, 0}, {100, 0}, {10, 1}, {90, 2}, {20, 2}, {80, 2}, {30, 1}});
    EXPECT_EQ(StitchAnalyser::PointsOnFirstRow(spread), 0) << "sum 8";
    EXPECT_EQ(StitchAnalyser::PointsOnFirstRowShort(RunPoints({{0, 0}, {100, 0}, {10, 1}, {90, 2}, {20, 2}})), 0)
        << "sum 5";
    EXPECT_EQ(StitchAnalyser::PointsOnFirstRowShort(RunPoints({{0, 0}, {100, 0}, {10, 1}, {90, 2}, {20, 1}})), 1);

    // Rows across x that turn a corner: the midpoints of rows before and after lie on one side.
    RunPointList turning = RunPoints(
        {{0, 0}, {0, 100}, {10, 100}, {10, 0}, {20, 0}, {20, 100}, {120, 100}, {120, 200}, {130, 200}, {130, 100}});
    // 99 is no index of these ten points, so the check below proves that TrimAtCorner wrote the
    // index of the last point it kept.
    int end = 99;
    StitchAnalyser::TrimAtCorner(turning, end);
    ASSERT_LT(turning.size(), 10u);
    EXPECT_EQ(end, turning.back().stitchIndex);

    StitchAnalyser analyser;
    // The last stitch climbs 5 over 10, a bend of about 27 degrees; the second list climbs 1 over
    // 10, about 6 degrees, and counts as straight.
    analyser.stitches = {S(0, 0), S(10, 0), S(20, 5)};
    EXPECT_EQ(analyser.LastStitchBends(2), 1);
    analyser.stitches = {S(0, 0), S(10, 0), S(20, 1)};
    EXPECT_EQ(analyser.LastStitchBends(2), 0);
}

// The coordinates and code passed in must come back unchanged as the single stitch of a block of
// its own.
TEST(StitchAnalyser, FunctionBlocksKeepTheirStitch)
{
    StitchAnalyser analyser;
    analyser.AddFunctionBlock(2.5f, -3.0f, 9);
    ASSERT_EQ(analyser.entries.size(), 1u);
    const AnalysedBlock& block = *analyser.entries[0]->block;
    EXPECT_EQ(block.kind, AnalysedBlock::kSingle);
    EXPECT_EQ(block.functionCode, 9);
    EXPECT_EQ(block.stitches, (PointList{S(2.5f, -3.0f, 9)}));
}

} // namespace

namespace {

TEST(AnalysisDriver, PendingRunsSplitAtStitchesLongerThan300)
{
    struct Case {
        const char* what;
        PendingRun pending;
        std::vector<std::uint16_t> kinds;
    };
    // A piece between long stitches becomes a run from two points on, although BuildRunBlock
    // refuses three; a piece of one point becomes a single. In the third case the steps are 40,
    // 360, 400 and 40, so the point at 400 is cut off on both sides.
    const Case cases[]{
        {"300.0 stays", {{0, 0}, {300, 0}, {300, 40}}, {AnalysedBlock::kRun}},
        {"301 splits", {{0, 0}, {301, 0}, {301, 40}}, {AnalysedBlock::kSingle, AnalysedBlock::kRun}},
        {"a lone stitch between long ones", {{0, 0}, {40, 0}, {400, 0}, {800, 0}, {840, 0}},
            {AnalysedBlock::kRun, AnalysedBlock::kSingle, AnalysedBlock::kRun}},
        {"one point", {{5, 5}}, {AnalysedBlock::kSingle}},
    };
    for (const Case& c : cases) {
        StitchAnalyser analyser;
        // Flushing empties the list it is given, so it works on a copy of the constant case.
        PendingRun pending = c.pending;
        analyser.FlushPendingRun(pending);
        EXPECT_TRUE(pending.empty());
        std::vector<std::uint16_t> kinds;
        for (const auto& entry : analyser.entries)
            kinds.push_back(entry->block->kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
    StitchAnalyser analyser;
    PendingRun pending{{0, 0}, {40, 0}, {40, 30}};
    analyser.FlushPendingRun(pending);
    // The steps are 40 and 30, so the length is 40 + 3 = 43.
    EXPECT_EQ(analyser.entries[0]->block->params->Length(), 43.0f) << "the longest stitch plus 3";
    EXPECT_EQ(analyser.entries[0]->block->geometry->points[1].flag, kCornerMark);
}

TEST(AnalysisDriver, TheLastStitchOfARunIsNotRepeatedInTheNext)
{
    StitchAnalyser analyser;
    // The first eight stitches end at (140, 0), where the path turns upward through (140, 100) to
    // (140, 200). The straight run is thinned to its two ends and the two upper stitches form the
    // second run, which gives 4 points.
    analyser.stitches = Line(8, 20);
    analyser.stitches.push_back(S(140, 100));
    analyser.stitches.push_back(S(140, 200));
    std::vector<std::unique_ptr<AnalysedBlock>> blocks;
    ASSERT_EQ(analyser.Analyse(blocks), 1);
    int points = 0;
    // Blocks without geometry are skipped, since there is nothing to count in them.
    for (const auto& block : blocks)
        if (block->geometry)
            points += int(block->geometry->points.size());
    EXPECT_EQ(points, 4) << "two runs of two points: the stitch ending the first does not start the second";
    StitchAnalyser empty;
    // An analyser without stitches answers 0.
    EXPECT_EQ(empty.Analyse(blocks), 0);
}

} // namespace
