/*
 * Tests the building blocks of the density change one at a time, with inputs small enough to work
 * out by hand. The run detection tests look for the record index at which a satin or fill run
 * ends, and getting the start back means that there is no run. Further tests cover the point
 * arrays, the cleaning of rails, the plane geometry, the automatic choice of a percentage and the
 * thread and time statistics. The fill limits and the statistics settings act on later calls too,
 * so a test that changes them can affect the ones after it.
 */
#include "tools/density/AutoDensity.h"
#include "tools/density/DensityGeometry.h"
#include "tools/density/PointArrays.h"
#include "tools/density/Resampling.h"
#include "tools/density/RunDetection.h"
#include "tools/density/StitchStatistics.h"

#include "tools/density/DensityFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::tools::density {
namespace {

using namespace testing;

StitchList ListOf(const Stitches& s)
{
    return StitchList(s.data(), std::int32_t(s.size()));
}

TEST(SatinRunDetection, FindsWhereAZigzagEnds)
{
    // Twenty records give an end of 18, and seeking again from there reaches the end of the list
    // at 20.
    const Stitches zigzag = Zigzag(20);
    EXPECT_EQ(FindSatinRun(ListOf(zigzag), 0), 18);
    EXPECT_EQ(FindSatinRun(ListOf(zigzag), 18), 20) << "two records left";

    // All points lie on one line without any turning back, so the returned end equals the start.
    Stitches straight;
    for (int i = 0; i < 20; ++i)
        straight.push_back({kStitch, 10.0f * float(i), 0.0f});
    EXPECT_EQ(FindSatinRun(ListOf(straight), 0), 0);

    // The colour change at record 12 ends the run at 11, so the function record itself stays
    // outside.
    Stitches interrupted = Zigzag(30);
    interrupted[12].code = kColourChange;
    EXPECT_EQ(FindSatinRun(ListOf(interrupted), 0), 11);

    // A machine function right after the start is never taken into a run.
    Stitches early = Zigzag(30);
    early[1].code = kColourChange;
    EXPECT_EQ(FindSatinRun(ListOf(early), 0), 0);
}

TEST(SatinRunDetection, TrimDropsAnIrregularFirstStitch)
{
    Stitches zigzag = Zigzag(20);
    // The first stitch moves to (6.5, 38), only about 2 away from the second at (7, 40), whereas
    // the regular stitches are about 40.6 long. Trimming moves the start past it and leaves the
    // end alone.
    zigzag[0].x = zigzag[1].x - 0.5f;
    zigzag[0].y = 38.0f; // a short first stitch
    std::int32_t start = 0, end = 18;
    TrimSatinRun(ListOf(zigzag), start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 18);
}

TEST(FillRunDetection, RowsSoughtInAnyOrderMatchRowsSoughtAlone)
{
    // Rows with a repeated start, a repeated point inside, a fold, a corner and a machine function: one list
    // whose rows are sought from every record, backwards and then forwards, answers as a list sought once.
    Stitches list = FillRows(6);
    list.insert(list.begin() + 7, list[7]);
    list.insert(list.begin() + 15, list[15]);
    list.insert(list.begin() + 20, list[19]);
    // The added point lies 30 above its neighbour at the same x and so forms the sharp corner
    // inside a row.
    list.insert(list.begin() + 30, {kStitch, list[29].x, list[29].y + 30.0f});
    list[25].code = kColourChange;
    list.insert(list.begin() + 1, list[0]);
    // Made after the last insertion, because inserting can move the vector's memory and changes
    // its size.
    const StitchList stitches = ListOf(list);
    const StraightRows shared(stitches);
    const auto check = [&](std::int32_t k) {
        // All points start at -1, so a search that sets no point still compares equal on both
        // sides, and one that sets a point on just one side shows up.
        IntPoint aloneStart{-1, -1}, aloneEnd{-1, -1}, sharedStart{-1, -1}, sharedEnd{-1, -1};
        const std::int32_t alone = StraightRows(stitches).Find(k, aloneStart, aloneEnd);
        EXPECT_EQ(shared.Find(k, sharedStart, sharedEnd), alone) << "from " << k;
        EXPECT_EQ(sharedStart, aloneStart) << "from " << k;
        EXPECT_EQ(sharedEnd, aloneEnd) << "from " << k;
    };
    // Going backwards asks for a row after the rows behind it, and going forwards then repeats
    // every question. The shared object must not let earlier answers change later ones.
    for (std::int32_t k = stitches.Count() - 1; k >= 0; --k)
        check(k);
    for (std::int32_t k = 0; k < stitches.Count(); ++k)
        check(k);
    // With the first record doubled, the corner (200, 0) is record 6. The end point reported is
    // the one before it, (160, 0) at record 5.
    IntPoint s, e;
    EXPECT_EQ(shared.Find(0, s, e), 6) << "the repeated start is passed over and the corner ends the row";
    EXPECT_EQ(e, (IntPoint{160, 0}));
}

TEST(FillRunDetection, NeedsFourRowsOfAlikeLength)
{
    EXPECT_EQ(FindFillRun(ListOf(FillRows(3)), 0), 0);
    const Stitches fill = FillRows(20);
    const std::int32_t end = FindFillRun(ListOf(fill), 0);
    EXPECT_GT(end, 90);
    // Rows have six records, and a partly covered last row counts as a whole one: an end of 93
    // would give 15 + 1 = 16 rows.
    EXPECT_EQ(CountFillRows(ListOf(fill), 0, end), end / 6 + (end % 6 != 0));

    // A row more than twice as long as the one before ends the run at its start.
    Stitches uneven = Joined({FillRows(6)});
    const Stitches longRow = {{kStitch, 200, 24}, {kStitch, 400, 24}, {kStitch, 600, 24}};
    uneven.insert(uneven.end(), longRow.begin(), longRow.end());
    // The six even rows take records 0 to 35, so an end of at most 36 keeps the long row out of
    // the run.
    const std::int32_t unevenEnd = FindFillRun(ListOf(uneven), 0);
    EXPECT_LE(unevenEnd, 36);
}

TEST(FillRunDetection, RowLengthsAndTrim)
{
    const Stitches fill = FillRows(8);
    const StitchList list = ListOf(fill);
    EXPECT_EQ(RowLength(list, 0, 40), 6) << "row of six records up to the next row's start";
    // An empty range has no row and gives 0.
    EXPECT_EQ(RowLength(list, 5, 5), 0);
    // RowStep returns the length of the row and also moves the cursor on by it, so repeated calls
    // walk from row to row.
    std::int32_t cursor = 0;
    EXPECT_EQ(RowStep(list, cursor, 40), 6);
    EXPECT_EQ(cursor, 6);
    EXPECT_EQ(TrimFillRun(list, 0, 46), 46) << "regular rows keep their end";
}

TEST(FillRunDetection, LimitsCanBeTightened)
{
    Stitches bent = FillRows(8);
    for (FlatStitch& s : bent)
        if (s.x == 80.0f)
            s.y += 2.0f; // every row bends a little at one stitch
    EXPECT_GT(FindFillRun(ListOf(bent), 0), 0);
    // The narrower limits reject the bend of 2 that was accepted just before. They stay in force
    // for later calls, so the looser values are set again at the end. Otherwise tests that run
    // afterwards in the same process would find fewer fills.
    SetFillLimits(179, 0, 0, 10);
    EXPECT_EQ(FindFillRun(ListOf(bent), 0), 0);
    SetFillLimits(150, 0, 0, 25);
}

TEST(PointArrays, GrowByFiftyAndSkipRepeats)
{
    CDblPntArray points;
    // The 51st point no longer fits into the first 50 places, so the capacity goes to 100.
    for (int i = 0; i < 51; ++i)
        points.Add({double(i), 0.0});
    EXPECT_EQ(points.GetCount(), 51);
    EXPECT_EQ(points.GetCapacity(), 100);

    CDblPntArray repeats;
    repeats.Add({1.0, 1.0});
    // A point 5e-7 from the last one counts as a repeat and is dropped. Only the last point
    // matters: the later (1, 1) equals the first point but follows (2, 1), so it is kept.
    repeats.Add({1.0 + 5e-7, 1.0});
    EXPECT_EQ(repeats.GetCount(), 1);
    repeats.Add({2.0, 1.0});
    repeats.Add({1.0, 1.0});
    EXPECT_EQ(repeats.GetCount(), 3);
    EXPECT_EQ(repeats.GetAt(5)->x, 1.0) << "past the end gives the last";

    CBtArray bytes;
    EXPECT_EQ(bytes.GetAt(0), nullptr) << "an empty array has no element to give";
    bytes.Add(7);
    // Unlike the points, equal neighbouring bytes are both kept.
    bytes.Add(7);
    EXPECT_EQ(bytes.GetCount(), 2);
}

TEST(PointArrays, TransformIntegerAndDoublePoints)
{
    CPntArray scaled;
    scaled.Add({1, 1});
    scaled.Add({2, 3});
    // Scaling works from the first point, which stays put: x becomes 1 + (2 - 1) * 2 = 3 and y
    // becomes 1 + (3 - 1) * 3 = 7.
    scaled.ScalePoints(2.0, 3.0);
    EXPECT_EQ(*scaled.GetAt(1), (IntPoint{3, 7}));
    EXPECT_EQ(*scaled.GetAt(0), (IntPoint{1, 1}));

    CPntArray mirrored;
    for (const IntPoint p : {IntPoint{5, 0}, IntPoint{7, 1}, IntPoint{2, 2}})
        mirrored.Add(p);
    // The mirror axis is the vertical through the first point: 7 goes to 5 - 2 = 3, 2 goes to 5 +
    // 3 = 8, and y does not change.
    mirrored.MirrorPoints();
    EXPECT_EQ(*mirrored.GetAt(1), (IntPoint{3, 1}));
    EXPECT_EQ(*mirrored.GetAt(2), (IntPoint{8, 2}));

    CPntArray turned;
    turned.Add({0, 0});
    turned.Add({10, 0});
    // Turning (10, 0) by 0.1 radians gives about (9.95, 0.998). Integer points cut off the
    // fraction and keep (9, 0), so repeated turns would lose length, while the double array keeps
    // the exact place.
    turned.RotatePoints(0.1, nullptr);
    EXPECT_EQ(*turned.GetAt(1), (IntPoint{9, 0}));
    CDblPntArray turnedExactly;
    turnedExactly.Add({0, 0});
    turnedExactly.Add({10, 0});
    turnedExactly.RotatePoints(0.1, nullptr);
    EXPECT_NEAR(turnedExactly.GetAt(1)->x, 9.950, 1e-3);
    EXPECT_NEAR(turnedExactly.GetAt(1)->y, 0.998, 1e-3);

    // These transforms refer to the first point, and an empty array has none, so they must do
    // nothing.
    CPntArray empty;
    empty.MirrorPoints();
    empty.ScalePoints(2, 2);
    empty.RotatePoints(1.0, nullptr);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(PointArrays, FindCrossingAlongThePolyline)
{
    // Four points give three edges, as the polyline is not closed. The line x = 1 crosses edge 0
    // at y = 0 and edge 2 at y = 2.
    CDblPntArray square;
    for (const PlanePoint p : {PlanePoint{0, 0}, PlanePoint{2, 0}, PlanePoint{2, 2}, PlanePoint{0, 2}})
        square.Add(p);
    const PlanePoint line[2] = {{1, 0}, {1, 5}};
    PlanePoint at{-1, -1};
    EXPECT_EQ(square.FindCrossing(line, at, 0), 0);
    EXPECT_NEAR(at.y, 0.0, 1e-9);
    // The search starts at the given edge, so from 1 it passes over the first crossing. From 3 no
    // edge is left: the result is -1 and the output point keeps its old value.
    EXPECT_EQ(square.FindCrossing(line, at, 1), 2);
    EXPECT_NEAR(at.y, 2.0, 1e-9);
    at = {-1, -1};
    EXPECT_EQ(square.FindCrossing(line, at, 3), -1);
    EXPECT_EQ(at.x, -1.0);
}

TEST(RailCleaning, LocalSpacingAndThinning)
{
    CDblPntArray six, ten;
    for (int i = 0; i < 6; ++i)
        six.Add({2.0 * i, 0.0});
    for (int i = 0; i < 10; ++i)
        ten.Add({2.0 * i, 0.0});
    EXPECT_EQ(LocalSpacing(six, 3), 0.0);
    EXPECT_DOUBLE_EQ(LocalSpacing(ten, 5), 10.0 / 6.0);
    // The rail of six points is too short to thin and stays whole. The straight rail of ten keeps
    // only its ends, at 0 and 18.
    ThinRail(six);
    EXPECT_EQ(six.GetCount(), 6);
    ThinRail(ten);
    ASSERT_EQ(ten.GetCount(), 2);
    EXPECT_EQ(ten.GetAt(1)->x, 18.0);

    // A loop within ten points is cut out.
    CDblPntArray looped;
    const double xs[] = {0, 2, 4, 6, 7, 6, 4.5, 8, 10, 12, 14, 16, 18};
    // The path rises from (6, 0) to (7, 3), returns to (6, 0), goes to (4.5, 3) and on to (8, 0).
    // That last leg crosses the first near x = 6.4, which closes the loop.
    for (const double x : xs)
        looped.Add({x, x == 7 || x == 4.5 ? 3.0 : 0.0});
    RemoveRailLoops(looped);
    EXPECT_LT(looped.GetCount(), 13);
}

TEST(DensityGeometry, Helpers)
{
    // Parallel lines return 0 but still overwrite the output with 0, so only the return value
    // tells whether there is a crossing.
    PlanePoint out{5, 5};
    EXPECT_EQ(IntersectLines({{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, out), 0);
    EXPECT_EQ(out.x, 0.0);
    // The second line is given from x = 2 to 3 and yet meets the first at x = 0: both are taken as
    // endless lines, not as segments.
    EXPECT_EQ(IntersectLines({{0, 0}, {0, 1}}, {{2, 5}, {3, 5}}, out), 1);
    EXPECT_NEAR(out.x, 0.0, 1e-9);
    EXPECT_NEAR(out.y, 5.0, 1e-9);

    // The crossing at (0.5, 0.5) rounds to (1, 1) in whole numbers.
    IntPoint rounded;
    EXPECT_EQ(IntersectLineObjects(LineObject({0, 0}, {1, 1}), LineObject({0, 1}, {1, 0}), rounded), 1);
    EXPECT_EQ(rounded, (IntPoint{1, 1}));

    struct Step {
        double length;
        IntPoint at;
        int result;
    };
    // A step that falls short returns 1 and lands on the way. One that would pass the target stops
    // on it and returns 0, whatever the sign of the length.
    for (const Step s : {Step{4, {4, 0}, 1}, Step{12, {10, 0}, 0}, Step{-12, {10, 0}, 0}}) {
        std::int32_t x = 0, y = 0;
        EXPECT_EQ(StepTowards(x, y, 10, 0, s.length), s.result);
        EXPECT_EQ((IntPoint{x, y}), s.at);
    }

    // The exact version measures an angle even with an arm of length 1e-9, while the other treats
    // such an arm as missing and returns 0.
    EXPECT_NE(VertexAngleExact({1e-9, 0}, {0, 0}, {1, 1}), 0.0);
    EXPECT_EQ(VertexAngle({1e-9, 0}, {0, 0}, {1, 1}), 0.0);
    EXPECT_NEAR(DirectionAngle({3, 5}, {3, 0}), 1.5708, 1e-4);
    // Straight to the left is half a turn with either sign, hence the absolute value.
    EXPECT_NEAR(std::fabs(DirectionAngle({-2, 0}, {3, 0})), kHalfTurn, 1e-6);

    // The box from (0, 0) to (20, 10) holds an ellipse around (10, 5) with half axes 10 and 5. The
    // line x = 10 meets it at y = 10 and y = 0, with the larger value first.
    IntPoint s1{10, -50}, s2{10, 50};
    EXPECT_EQ(LineEllipseCrossings(0, 0, 20, 10, s1, s2), 2);
    EXPECT_EQ(s1, (IntPoint{10, 10}));
    EXPECT_EQ(s2, (IntPoint{10, 0}));
    // This line only touches the ellipse at its left tip, which still counts as two crossings,
    // both at y = 5.
    s1 = {0, -50}, s2 = {0, 50};
    EXPECT_EQ(LineEllipseCrossings(0, 0, 20, 10, s1, s2), 2);
    EXPECT_EQ(s1.y, 5);
    EXPECT_EQ(s2.y, 5);
    s1 = {25, -50}, s2 = {25, 50};
    EXPECT_EQ(LineEllipseCrossings(0, 0, 20, 10, s1, s2), 0);
    s1 = {-5, 5}, s2 = {30, 5};
    EXPECT_EQ(LineEllipseCrossings(0, 0, 20, 10, s1, s2), 2);
    EXPECT_EQ(s1, (IntPoint{20, 5}));
    EXPECT_EQ(s2, (IntPoint{0, 5}));

    EXPECT_EQ(SameQuadrant(0, 0, 1, 1, 2, 3), 1);
    // A point on an axis belongs to no quadrant. The largest offsets are tried next because their
    // products do not fit into 32 bits.
    EXPECT_EQ(SameQuadrant(0, 0, 0, 1, 2, 3), 0);
    EXPECT_EQ(SameQuadrant(0, 0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX), 1);
    // A line only 0.000001 long counts as the point (3, 4), which gives the root of 9 + 1.
    // Extended as a line it would be just 1 away.
    EXPECT_NEAR(DistanceToLine({0, 5}, {{3, 4}, {3.000001, 4}}), std::hypot(3.0, 1.0), 1e-9);
    EXPECT_DOUBLE_EQ(DistanceToLine({0, 5}, {{0, 0}, {10, 0}}), 5.0);
    const double a[] = {0, 0, 0}, b[] = {1, 2, 2};
    EXPECT_DOUBLE_EQ(EuclideanDistance(a, b, 3), 3.0);
    EXPECT_EQ(EuclideanDistance(a, b, 0), 0.0);

    // The ray to the left stops at the box: an edge wholly left of it is never crossed.
    const IntPoint square[] = {{-20, -5}, {-10, -5}, {-10, 5}, {-20, 5}, {-20, -5}};
    EXPECT_EQ(PointInPolygonToLeft(square, 4, {0, 0}, IntBox{-5, 10, 10, -10}, false), 0);
    EXPECT_EQ(PointInPolygon(square, 4, {0, 0}, IntBox{}, false), 0);
    // With the box reaching out to -30, the ray from (-15, 0) crosses the edge at x = -20 once,
    // and an odd number of crossings means inside.
    EXPECT_EQ(PointInPolygonToLeft(square, 4, {-15, 0}, IntBox{-30, 10, 10, -10}, false), 1);
}

TEST(AutoDensity, PercentageFromMeasuredSpacing)
{
    // Rails 5 apart on each side: stitches 2.5 apart in x.
    const Stitches column = Zigzag(40, 2.5f, 0.5f);
    const StitchList list = ListOf(column);
    EXPECT_EQ(MeasureRunSpacing(list, 0, 30, SpacingMode::satin), 5);
    // The measured spacing is 5. A wider target of 8 gives a negative percentage, which makes the
    // run sparser, and a narrower one of 4 gives a positive percentage. A target equal to the
    // spacing, or too far from it, gives 0 and so no change.
    EXPECT_EQ(AutoDensityPercentage(list, 0, 30, 8, SpacingMode::satin), -75);
    EXPECT_EQ(AutoDensityPercentage(list, 0, 30, 5, SpacingMode::satin), 0);
    EXPECT_EQ(AutoDensityPercentage(list, 0, 30, 10, SpacingMode::satin), 0) << "half the target";
    EXPECT_EQ(AutoDensityPercentage(list, 0, 30, 2, SpacingMode::satin), 0) << "more than twice the target";
    EXPECT_EQ(AutoDensityPercentage(list, 0, 30, 4, SpacingMode::satin), 89);
}

TEST(AutoDensity, RunsOverAList)
{
    const Stitches column = Zigzag(60);
    std::int32_t count = std::int32_t(column.size());
    // A target of 0 returns null and leaves the count alone, while a negative one returns a copy
    // that has to be freed.
    EXPECT_EQ(RunAutoDensity(column.data(), &count, 0), nullptr);
    EXPECT_EQ(count, 60);
    const Result same(RunAutoDensity(column.data(), &count, -1));
    EXPECT_TRUE(SameRecords(ToList(same, count), column)) << "a negative target changes nothing";
    // The call before wrote to the count, so it is set again to the length of the input.
    count = 60;
    // The rails measure 14 apart; a target of 10 makes the column denser.
    const Result denser(RunAutoDensity(column.data(), &count, 10));
    EXPECT_GT(count, 70);
}

TEST(StitchStatistics, ThreadAndTime)
{
    ColourUsage usage[4];
    const Stitches two = {{kStitch, 0, 0}, {kStitch, 30, 0}};
    std::int32_t time = -1;
    double total = 0;
    EXPECT_EQ(GetStitchStatisticsTotal(two.data(), 2, usage, 4, &time, &total), 1);
    // The stitch of 30 adds 32 to a fixed 10000, the same amount that stands alone when a stitch
    // is too long to add thread. The first record is only a starting point, so two records count
    // as one stitch.
    EXPECT_EQ(usage[0].threadLength, 10032.0);
    EXPECT_EQ(usage[0].stitchCount, 1);
    EXPECT_EQ(usage[1].stitchCount, 0);
    EXPECT_EQ(time, 0);
    EXPECT_EQ(total, 10032.0);

    // A single record makes no move, so not even the fixed amount is added.
    const Stitches one = {{kStitch, 0, 0}};
    GetStitchStatistics(one.data(), 1, usage, 4, &time);
    EXPECT_EQ(usage[0].threadLength, 0.0);

    // Twelve moves of 100 towards larger x are slow (0.933 s each), towards smaller x normal (0.08 s).
    Stitches right{{kStitch, 0, 0}}, left{{kStitch, 1200, 0}};
    for (int i = 1; i <= 12; ++i) {
        right.push_back({kStitch, 100.0f * float(i), 0});
        left.push_back({kStitch, 1200.0f - 100.0f * float(i), 0});
    }
    // Twelve slow moves take 12 * 0.933 = 11.2 seconds and are reported as 11. The fast ones take
    // 0.96 and are reported as 0, so fractions are cut off, not rounded.
    GetStitchStatistics(right.data(), 13, usage, 4, &time);
    EXPECT_EQ(time, 11);
    GetStitchStatistics(left.data(), 13, usage, 4, &time);
    EXPECT_EQ(time, 0);
}

TEST(StitchStatistics, ColoursAndSettings)
{
    ColourUsage usage[4];
    const Stitches changes = {{kStitch, 0, 0}, {kStitch, 10, 0}, {8, 10, 0}, {kStitch, 20, 0}, {8, 20, 0}, {8, 20, 0},
        {8, 20, 0}, {kStitch, 30, 0}, {50, 30, 0}, {kStitch, 40, 0}, {12, 40, 0}, {kStitch, 50, 0}};
    // Counting from 0, records 1, 2 and 7 to 10 fall into the first colour, 3 and 4 into the
    // second, 5 into the third, and 6 and 11 into the fourth. That is eleven of the twelve, as
    // record 0 is only the start.
    StitchStatistics(changes.data(), std::int32_t(changes.size()), usage, 4);
    // Every record after the first counts in the colour it is sewn in, a colour change in the colour it ends.
    EXPECT_EQ(usage[0].stitchCount, 6) << "the fourth colour wraps to the first, needle 20 selects it too";
    EXPECT_EQ(usage[1].stitchCount, 2);
    EXPECT_EQ(usage[2].stitchCount, 1);
    EXPECT_EQ(usage[3].stitchCount, 2) << "the last stitch after needle 4, and the fourth colour's own change";

    StitchStatistics(changes.data(), 12, nullptr, 0); // no entry: nothing filled

    // A stitch longer than 10000 counts but adds no thread.
    const Stitches far = {{kStitch, 0, 0}, {kStitch, 20000, 0}};
    StitchStatistics(far.data(), 2, usage, 4);
    EXPECT_EQ(usage[0].stitchCount, 1);
    EXPECT_EQ(usage[0].threadLength, 10000.0);

    EXPECT_EQ(SetStatisticsSettings(1, 0.5f, 0, -3, 80, 5, 3), 0);
    const Stitches two = {{kStitch, 0, 0}, {kStitch, 30, 0}};
    std::int32_t time = -1;
    GetStitchStatistics(two.data(), 2, usage, 4, &time);
    EXPECT_EQ(time, 0) << "speeds that are not positive keep the ones before";
}

} // namespace
} // namespace corvantia::tools::density
