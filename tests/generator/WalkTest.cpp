/*
 * Generates whole objects from their records and compares the stitches with positions worked out
 * by hand. The tests set points, parameters and optional entry and exit points on a record, pass
 * the address of its parameter block to the generator and read the record's stitch list
 * afterwards. Walks come first: section division, repeated stitches, ordering from entry to exit,
 * return runs and motifs. Manual objects and borer holes follow. The last cases run many object
 * types with broken or extreme input and check only that the output stays finite or bounded.
 */
#include "generator/GenerateStitches.h"
#include "generator/support/StitchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::test {
namespace {

constexpr int kStitch = 0;
constexpr int kJump = 4;

// The tune callback runs after the length and kind are set, so it can override both, and before
// the stitches are generated.
std::vector<CPoint2D> Walk(
    const std::vector<DigitizePt>& points, double stitchLength, int kind = 104, void (*tune)(ObjectRecord&) = nullptr)
{
    ObjectRecord walk(ObjectTypeCode::kWalk);
    walk.points1 = points;
    walk.param.m_dStitchLength = stitchLength;
    walk.param.m_nStitchKind = kind;
    if (tune)
        tune(walk);
    GenerateStitches(&walk.param);
    return Positions(walk.stitches);
}

void ExpectPoints(const std::vector<CPoint2D>& actual, const std::vector<CPoint2D>& expected)
{
    // A failed ASSERT leaves only this helper, which keeps the loop from indexing past the shorter
    // list; the calling test continues.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "stitch " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "stitch " << i;
    }
}

TEST(Walk, PutsEqualStitchesAlongEachSectionWithTheLastOnTheKeyPoint)
{
    // The stitch length is an upper limit: 100 / 30 is rounded up to 4 stitches of 25.
    ExpectPoints(Walk(Points({{0, 0}, {100, 0}}), 30.0), {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}});

    const auto corner = Walk(Points({{0, 0}, {50, 0}, {50, 90}}), 40.0);
    // Each section is divided by itself, so the corner gets a stitch: 50 / 40 gives 2 stitches of
    // 25, and 90 / 40 gives 3 of 30.
    ExpectPoints(corner, {{0, 0}, {25, 0}, {50, 0}, {50, 30}, {50, 60}, {50, 90}});

    // Curve points inside a walk are no corners: the stitches run on across them.
    std::vector<DigitizePt> smooth = SmoothRail({{0, 0}, {30, 0}, {60, 0}});
    const auto across = Walk(smooth, 25.0);
    // The 60 units are divided as one section into 3 stitches of 20. If the point at 30 were a
    // corner, each half would get 2 stitches of 15.
    ExpectPoints(across, {{0, 0}, {20, 0}, {40, 0}, {60, 0}});
}

TEST(Walk, BeanStitchesAreSewnAsOftenAsTheBeanCountSays)
{
    // m_dDensity holds the repeat count for kind 105. The line has two 20-unit stitches, each sewn
    // forward, back and forward, so there are 1 + 2 * 3 = 7 points.
    const auto tune3 = [](ObjectRecord& r) { r.param.m_dDensity = 3.0; };
    ExpectPoints(Walk(Points({{0, 0}, {40, 0}}), 20.0, 105, tune3),
        {{0, 0}, {20, 0}, {0, 0}, {20, 0}, {40, 0}, {20, 0}, {40, 0}});
    const auto tune4 = [](ObjectRecord& r) { r.param.m_dDensity = 4.0; };
    EXPECT_EQ(Walk(Points({{0, 0}, {40, 0}}), 20.0, 105, tune4).size(), 7u) << "an even count sews as the odd below";
    const auto tune5 = [](ObjectRecord& r) { r.param.m_dDensity = 5.0; };
    // Five passes over each of the two stitches give 1 + 2 * 5 = 11 points.
    EXPECT_EQ(Walk(Points({{0, 0}, {40, 0}}), 20.0, 105, tune5).size(), 11u);
}

TEST(Walk, ConnectorsAndJumpWalksOnlyJump)
{
    for (int type : {ObjectTypeCode::kConnector, ObjectTypeCode::kWalk}) {
        ObjectRecord walk(type);
        walk.points1 = Points({{0, 0}, {100, 0}});
        walk.param.m_nStitchKind = 107;
        walk.param.m_nRetrace = 1;
        // An exit in the middle together with a return run would change where an ordinary walk
        // ends. The connector has to ignore both and finish at its last point.
        walk.SetExit({50, 0});
        GenerateStitches(&walk.param);
        ASSERT_FALSE(walk.stitches.empty());
        for (const CExpandedPoint& s : walk.stitches)
            EXPECT_EQ(s.GetFunction(), kJump);
        if (type == ObjectTypeCode::kConnector) {
            EXPECT_EQ(walk.stitches.back().GetPoint2D(), CPoint2D(100, 0)) << "connectors are never reordered";
        }
    }
}

// Returns the address of the caller's own record, so that an entry or exit can be set in the same
// statement.
ObjectRecord* OrderedWalk(ObjectRecord& walk)
{
    walk.points1 = Points({{0, 0}, {100, 0}});
    walk.param.m_dStitchLength = 25.0;
    return &walk;
}

TEST(Walk, RunsFromTheEntryPointToTheExitPoint)
{
    {
        ObjectRecord walk(ObjectTypeCode::kWalk);
        // The exit is matched to the nearest stitch, (50, 0). The walk first sews to its far end
        // and then returns to that stitch, so no part of the line is left out.
        OrderedWalk(walk)->SetExit({50, 10});
        GenerateStitches(&walk.param);
        ExpectPoints(Positions(walk.stitches), {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}, {75, 0}, {50, 0}});
    }
    {
        ObjectRecord walk(ObjectTypeCode::kWalk);
        // The nearest stitch to the entry is at 75. The walk sews the short part to 100 first and
        // comes back over it, then continues to the start of the line.
        OrderedWalk(walk)->SetEntry({70, 5});
        GenerateStitches(&walk.param);
        ExpectPoints(Positions(walk.stitches), {{75, 0}, {100, 0}, {75, 0}, {50, 0}, {25, 0}, {0, 0}});
    }
    {
        ObjectRecord walk(ObjectTypeCode::kWalk);
        OrderedWalk(walk)->SetExit({50, 10});
        // Without an offset the first stitch of the way back, index 5, would land on 75 again;
        // with 2 it moves to 77.
        walk.param.m_dRetraceOffset = 2.0;
        GenerateStitches(&walk.param);
        const auto points = Positions(walk.stitches);
        ASSERT_EQ(points.size(), 7u);
        EXPECT_NEAR(points[5].x, 77.0, 1e-9) << "retraced stitches keep off the holes of the forward run";
    }
    {
        // Stitch 0 stays the entry stitch within 5 units, even when another lies nearer.
        ObjectRecord walk(ObjectTypeCode::kWalk);
        walk.points1 = Points({{0, 0}, {8, 0}});
        walk.param.m_dStitchLength = 4.0;
        // The stitches lie at 0, 4 and 8. The one at 4 is only 0.9 away from the entry, but stitch
        // 0 is 4.9 away, still within the 5 units, and wins.
        walk.SetEntry({4.9, 0});
        GenerateStitches(&walk.param);
        EXPECT_EQ(walk.stitches.front().GetPoint2D(), CPoint2D(0, 0));
    }
}

TEST(Walk, ReturnRunGoesBackToTheFirstStitch)
{
    ObjectRecord walk(ObjectTypeCode::kWalk);
    walk.points1 = Points({{0, 0}, {40, 0}});
    walk.param.m_dStitchLength = 20.0;
    walk.param.m_nRetrace = 1;
    GenerateStitches(&walk.param);
    // The turning point at 40 appears once: the way back adds only the stitches before it.
    ExpectPoints(Positions(walk.stitches), {{0, 0}, {20, 0}, {40, 0}, {20, 0}, {0, 0}});
}

TEST(Walk, ClosedWalkStartsAndEndsNearTheExitPoint)
{
    ObjectRecord walk(ObjectTypeCode::kWalk);
    walk.points1 = Points({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    walk.param.m_dStitchLength = 25.0;
    // The exit falls on the middle of the second side, where a spacing of 25 puts a stitch. The
    // ring is opened there, so both ends of the walk meet at the exit.
    walk.SetExit({100, 50});
    GenerateStitches(&walk.param);
    EXPECT_EQ(walk.stitches.front().GetPoint2D(), CPoint2D(100, 50));
    EXPECT_EQ(walk.stitches.back().GetPoint2D(), CPoint2D(100, 50));
}

TEST(Walk, AdaptivePlacementPutsAStitchOnSharpCorners)
{
    ObjectRecord walk(ObjectTypeCode::kWalk);
    std::vector<DigitizePt> points = SmoothRail({{0, 0}, {30, 0}, {45, 0}, {60, 20}, {70, 50}});
    // The changed type marks the point at (45, 0) as the one that must receive a stitch exactly on
    // it.
    points[2].SetType(9);
    walk.points1 = points;
    walk.param.m_dStitchLength = 20.0;
    walk.param.m_nFlags = StitchFlag::kCurveCompensation;
    GenerateStitches(&walk.param);
    const auto positions = Positions(walk.stitches);
    EXPECT_NE(std::find(positions.begin(), positions.end(), CPoint2D(45, 0)), positions.end());
    EXPECT_EQ(positions.back(), CPoint2D(70, 50));
    // Placement that follows the curve may shorten stitches but must not exceed the set length;
    // the small addition allows for rounding in the distances.
    EXPECT_LE(LongestStitch(walk.stitches), 20.0 + 1e-9);
}

TEST(Walk, PatternWalkLaysTheMotifAlongTheLine)
{
    ObjectRecord walk(ObjectTypeCode::kWalk);
    walk.points1 = Points({{0, 0}, {200, 0}});
    walk.param.m_nStitchKind = 209;
    walk.param.m_dStitchLength = 50.0;
    GenerateStitches(&walk.param);
    // The built-in motif: a stem, a diamond and a stem, four times, stretched to each 50-unit stitch.
    EXPECT_EQ(walk.stitches.size(), 1u + 4u * 8u);
    EXPECT_EQ(walk.stitches.back().GetPoint2D(), CPoint2D(200, 0));
    double highest = 0.0;
    for (const CExpandedPoint& s : walk.stitches)
        highest = std::max(highest, s.GetY2D());
    EXPECT_NEAR(highest, 10.0, 1e-9);
    RenderStitches(walk.stitches, PictureFolder() / "walk-pattern.png", 3.0);

    ObjectRecord sequins(ObjectTypeCode::kWalk);
    sequins.points1 = Points({{0, 0}, {100, 0}});
    sequins.param.m_nStitchKind = 106;
    // The middle point is doubled: the first is a plain stitch, and the second, of type 18, yields
    // function 16 with attribute 2 at the same place.
    std::vector<DigitizePt> motif = Points({{0, 0}, {10, 0}, {10, 0}, {20, 0}});
    motif[2].SetType(18);
    // The list holds a pointer to the motif, and the parameters hold a pointer to the list, so
    // both must live until generation has finished.
    const CPatternOutlineList outlines{&motif};
    sequins.param.m_pPatternOutlines = &outlines;
    GenerateStitches(&sequins.param);
    int sequinCount = 0;
    for (const CExpandedPoint& s : sequins.stitches)
        if (s.GetFunction() == 16) {
            EXPECT_EQ(s.GetAttribute(), 2);
            ++sequinCount;
        }
    // The motif is 20 long and is not stretched, so it fits 100 / 20 = 5 times, with one sequin
    // each.
    EXPECT_EQ(sequinCount, 5) << "an unscaled motif every 20 units";
}

TEST(Walk, ALineNoHoopHoldsGetsNoStitchesWhileALongRealWalkSewsWhole)
{
    // 10 m at the shortest stitch (0.4 mm) is a real, if long, walk: every stitch is placed.
    const auto longWalk = Walk(Points({{0, 0}, {100000, 0}}), 4.0);
    // 100000 / 4 = 25000 stitches, plus the one at the start. A limit on planned stitches has to
    // stay above this count.
    ASSERT_EQ(longWalk.size(), 25001u);
    EXPECT_NEAR(longWalk.back().x, 100000.0, 1e-6);

    // Points a kilometre apart in a damaged file would plan millions of stitches, doubled again by the entry and
    // exit ordering and the return run: such a walk gets none.
    const auto retraced = [](ObjectRecord& r) {
        r.param.m_nRetrace = 1;
        r.SetEntry({0, 0});
        r.SetExit({5e6, 5e6});
    };
    for (int kind : {104, 105, 106}) {
        SCOPED_TRACE(kind);
        // The two sides measure about 7.1 and 10 million units, which at a length of 4 means over
        // 4 million stitches before any repeats. The walk is dropped as a whole, not cut off at
        // the limit.
        EXPECT_TRUE(Walk(Points({{0, 0}, {5e6, 5e6}, {-5e6, 5e6}}), 4.0, kind, retraced).empty());
    }
}

TEST(Manual, StitchesEveryKeyPointAndJumpsOverLongMoves)
{
    ObjectRecord manual(ObjectTypeCode::kManual);
    manual.points1 = Points({{0, 0}, {100, 0}});
    manual.param.m_nValue7 = 40;
    GenerateStitches(&manual.param);
    // 100 / 40 is rounded up to 3 moves of 33.3. The two points on the way are jumps, and only the
    // key point itself is sewn.
    ASSERT_EQ(manual.stitches.size(), 4u);
    EXPECT_EQ(manual.stitches[1].GetFunction(), kJump);
    EXPECT_NEAR(manual.stitches[1].GetX2D(), 100.0 / 3.0, 1e-9);
    EXPECT_EQ(manual.stitches[2].GetFunction(), kJump);
    EXPECT_EQ(manual.stitches[3].GetFunction(), kStitch);
    EXPECT_EQ(manual.stitches[3].GetPoint2D(), CPoint2D(100, 0));

    ObjectRecord knot(ObjectTypeCode::kManual);
    knot.points1 = Points({{0, 0}, {2.9, 0}});
    // The distance of 2.9 is just under the 3 units that two stitches at the start must be apart.
    GenerateStitches(&knot.param);
    EXPECT_EQ(knot.stitches.size(), 1u) << "a second stitch on top of the first is dropped";
}

TEST(Borer, SecuresTheHoleByItsSize)
{
    struct Case {
        double size;
        std::size_t count;
        int secondToLastCode;
    };
    // A count of 0 means that the number of stitches is not checked for that size, only the codes,
    // the first position and the minimum of four.
    for (const Case& c : {Case{10, 4, kStitch}, Case{15, 6, kJump}, Case{34, 14, kJump}, Case{37, 16, kJump},
             Case{59.4, 0, kJump}, Case{59.5, 0, kJump}}) {
        SCOPED_TRACE(c.size);
        ObjectRecord borer(ObjectTypeCode::kBorer);
        borer.points1 = Points({{100.4, 50.6}});
        borer.param.m_dLegacyEdgeWidth = c.size;
        GenerateStitches(&borer.param);
        ASSERT_GE(borer.stitches.size(), 4u);
        EXPECT_EQ(borer.stitches.front().GetFunction(), 8);
        // The hole's centre is rounded to whole units, from (100.4, 50.6) to (100, 51).
        EXPECT_EQ(borer.stitches.front().GetPoint2D(), CPoint2D(100, 51));
        EXPECT_EQ(borer.stitches.back().GetFunction(), 64);
        EXPECT_EQ(borer.stitches[borer.stitches.size() - 2].GetFunction(), c.secondToLastCode);
        if (c.count) {
            EXPECT_EQ(borer.stitches.size(), c.count);
        }
    }
    ObjectRecord cross(ObjectTypeCode::kBorer);
    cross.points1 = Points({{0, 0}});
    cross.param.m_dLegacyEdgeWidth = 37;
    GenerateStitches(&cross.param);
    // The stroke runs from 11 to -11, so its 22 units are covered in the five steps between
    // stitches 2 and 7.
    EXPECT_EQ(cross.stitches[2].GetPoint2D(), CPoint2D(0, 11));
    EXPECT_EQ(cross.stitches[7].GetPoint2D(), CPoint2D(0, -11)) << "the last step of a stroke takes the remainder";

    ObjectRecord circle(ObjectTypeCode::kBorer);
    circle.points1 = Points({{0, 0}});
    circle.param.m_dLegacyEdgeWidth = 100;
    GenerateStitches(&circle.param);
    // The first two and last two stitches are not held to the circle. Rounding to whole units can
    // move a point by up to 0.71, half a unit on each axis, which the tolerance of 0.75 covers.
    // Writing i + 2 on the left avoids an unsigned underflow for a short list.
    for (std::size_t i = 2; i + 2 < circle.stitches.size(); ++i)
        EXPECT_NEAR(circle.stitches[i].GetPoint2D().Distance({0, 0}), 43.0, 0.75);
}

TEST(Generation, BrokenRecordsGiveNoStitchesAndNoCrash)
{
    const double nan = std::nan("");
    // The lists stand for no points, a single point, points that all coincide, so that each length
    // is zero, and a coordinate that is not a number.
    const std::vector<std::vector<CPoint2D>> lists{{}, {{10, 10}}, {{10, 10}, {10, 10}, {10, 10}}, {{0, 0}, {nan, 5}}};
    for (int type : {ObjectTypeCode::kWalk, ObjectTypeCode::kManual, ObjectTypeCode::kConnector, ObjectTypeCode::kBorer,
             ObjectTypeCode::kColumnMatched, ObjectTypeCode::kColumnFree, ObjectTypeCode::kSingleLineColumn,
             ObjectTypeCode::kComplexFill, ObjectTypeCode::kCrossStitchWalk, ObjectTypeCode::kNoStitches, 0x12345678}) {
        for (const auto& list : lists) {
            for (int kind : {0, 1, 2, 3, 4, 5, 105, 106, 107, 209, 213}) {
                ObjectRecord r(type);
                r.points1 = Points(list);
                // Both rails get the same points, so a column has no width anywhere.
                r.points2 = Points(list);
                r.param.m_nStitchKind = kind;
                r.param.m_nUnderlay1Type = UnderlayType::kZigzag;
                // The remainder takes the second underlay through the values 0 to 3 over the
                // listed kinds.
                r.param.m_nUnderlay2Type = kind % 4;
                r.param.m_nRetrace = 1;
                r.SetEntry({10, 10});
                r.SetExit({10, 10});
                // The list already holds a stitch, as it would when an object is generated again.
                r.stitches.emplace_back(0, CPoint2D{1, 1}, 0);
                EXPECT_EQ(GenerateStitches(&r.param), 0);
                // A few stitches are allowed, because a single point is still enough for a borer
                // hole.
                EXPECT_LE(r.stitches.size(), 8u) << "type " << type << " kind " << kind;
                for (const CExpandedPoint& s : r.stitches)
                    EXPECT_TRUE(std::isfinite(s.GetX2D()) && std::isfinite(s.GetY2D()));
            }
        }
    }
    // A null parameter block is accepted and gives the same result as the records above.
    EXPECT_EQ(GenerateStitches(nullptr), 0);
}

TEST(Generation, DamagedValuesNeverHangOrOverflow)
{
    struct Damage {
        const char* name;
        void (*apply)(ObjectRecord&);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // of the table.
    const Damage damages[] = {
        {"no spacing", [](ObjectRecord& r) { r.param.m_dDensity = 0.0; }},
        {"spacing not a number", [](ObjectRecord& r) { r.param.m_dDensity = std::nan(""); }},
        {"stitch length not a number", [](ObjectRecord& r) { r.param.m_dStitchLength = std::nan(""); }},
        {"no maximum stitch length", [](ObjectRecord& r) { r.param.m_nValue7 = 0; }},
        {"huge coordinates",
            [](ObjectRecord& r) {
                // Only the second rail is damaged, so a column has to cope with one rail of normal
                // size and one that is enormous.
                r.points2 = Points({{0, 0}, {1e12, 1e12}});
            }},
        {"huge underlay values",
            [](ObjectRecord& r) {
                r.param.m_nUnderlay1Type = 0;
                // A quotient such as 1e300 / 1e-300 exceeds the range of a double and becomes
                // infinite. A stitch count taken from it must be limited before it is converted to
                // an integer.
                r.param.m_underlay1 = {1e300, 1e300, 1e-300, 1e-300, 0};
            }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        for (int type : {ObjectTypeCode::kWalk, ObjectTypeCode::kColumnMatched, ObjectTypeCode::kManual}) {
            for (int kind : {0, 1, 3, 105}) {
                ObjectRecord r(type);
                r.points1 = Points({{0, 0}, {300, 0}});
                r.points2 = Points({{0, 40}, {300, 40}});
                r.param.m_nStitchKind = kind;
                r.SetEntry({0, 0});
                r.SetExit({300, 40});
                // The damage is applied last, so none of the ordinary settings above can overwrite
                // it.
                damage.apply(r);
                GenerateStitches(&r.param);
                // The bound only has to be finite and far above what a 300-unit object needs; an
                // endless loop would show as a test that never gets here.
                EXPECT_LT(r.stitches.size(), 100000u);
            }
        }
    }
}

} // namespace
} // namespace corvantia::test
