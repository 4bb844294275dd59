/*
 * Runs the stitch exports on small generated designs and checks what comes back.
 * ProcessExpandedStitches and ChangeExpandedColumnWidth edit the vector they are given, so tests
 * that compare against the input keep a copy of it. ConvertExpandedToWireframe returns a node
 * list, which an OutputList takes over and frees. Regenerate and WidenColumns hide the long
 * argument list and keep it neutral apart from the setting under test.
 */
#include "generator/params/AdvColWidthParams.h"
#include "generator/recognizer/ExpandedStitchExports.h"
#include "generator/recognizer/RecognizerFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::test {
namespace {

constexpr double kNeutral = 100.0;
constexpr int kTrim = 32;

void Regenerate(Stitches& stitches)
{
    ProcessExpandedStitches(&stitches, kNeutral, kNeutral, kNeutral, kNeutral, 1.0, 1.0, 0, kNeutral, kNeutral, 0, 0,
        nullptr, nullptr, 0, nullptr, kNeutral, 0);
}

void WidenColumns(Stitches& stitches, double percent)
{
    // The eighth argument is 1 here and 0 in Regenerate, and the two after it carry the
    // percentage. Both helpers pass null counters, because a call that is given counters is
    // expected to leave the stitches alone.
    ProcessExpandedStitches(&stitches, kNeutral, kNeutral, kNeutral, kNeutral, 1.0, 1.0, 1, percent, percent, 0, 0,
        nullptr, nullptr, 0, nullptr, kNeutral, 0);
}

/// Two straight stitches, then jumps whose path has the given length, then two more stitches.
Stitches JumpBetweenStitches(double path, int jumpPoints)
{
    Stitches s{{kStitch, {0, 0}}, {kStitch, {20, 0}}};
    for (int k = 1; k <= jumpPoints; ++k)
        s.emplace_back(kJump, CPoint2D{20 + path * k / jumpPoints, 0});
    // The last jump point already lies at 20 + path, so this stitch lands on the same spot and the
    // move before it has length zero.
    s.emplace_back(kStitch, CPoint2D{20 + path, 0});
    s.emplace_back(kStitch, CPoint2D{40 + path, 0});
    return s;
}

TEST(Exports, AbsorbsOnlyShortJumpsOverFewJumpPointsIntoARun)
{
    struct Case {
        double path;
        int jumpPoints;
        bool oneRun;
    };
    // The pairs sit on either side of two limits: a path of 380 is absorbed and 381 is not, and
    // one or two jump points are absorbed while three are not, even over a path of only 100.
    for (const Case& c : {Case{380, 2, true}, Case{381, 2, false}, Case{100, 3, false}, Case{100, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.path << " over " << c.jumpPoints);
        Stitches stitches = JumpBetweenStitches(c.path, c.jumpPoints);
        Regenerate(stitches);
        // An absorbed jump becomes a move inside the run, which the rebuild splits evenly; a jump that ends the
        // run is copied as it was.
        const double firstJump = 20 + c.path / c.jumpPoints;
        // The first jump point tells the outcomes apart. For 380 over 2 it lies at x = 210,
        // whereas an even split into three pieces puts jumps near 146.7 and 273.3, so nothing is
        // left at 210. For 381 over 2 the copied jump is still at 210.5.
        const bool copied = std::any_of(stitches.begin(), stitches.end(), [&](const CExpandedPoint& s) {
            return s.GetFunction() == kJump && std::fabs(s.GetX2D() - firstJump) < 1e-9;
        });
        EXPECT_EQ(copied, !c.oneRun);
        EXPECT_EQ(PlainStitchCount(stitches), 4);
    }
}

TEST(Exports, SplitsLongMovesIntoJumpsWhenRebuilding)
{
    struct Case {
        CPoint2D move;
        bool widthMode;
        std::size_t jumps;
    };
    // A move of 127 stays whole, 128 becomes two pieces of 64 and 300 three pieces of 100. The
    // last two rows share one move: regenerating splits it by its length of about 150, while
    // widening leaves it whole because each axis is only 106.
    const Case cases[] = {
        {{127, 0}, false, 0},
        {{128, 0}, false, 1},
        {{300, 0}, false, 2},
        {{106, 106}, true, 0}, // a diagonal of 150 with both axes under 127
        {{106, 106}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y << (c.widthMode ? " width" : ""));
        Stitches stitches{{kStitch, {0, 0}}, {kStitch, c.move}};
        if (c.widthMode)
            WidenColumns(stitches, 150);
        else
            Regenerate(stitches);
        // This has to be an ASSERT, since the loop and back() below rely on the size. The two
        // fixed entries are the original stitches and the rest are inserted jumps.
        ASSERT_EQ(stitches.size(), 2 + c.jumps);
        for (std::size_t k = 1; k + 1 < stitches.size(); ++k) {
            EXPECT_EQ(stitches[k].GetFunction(), kJump);
            EXPECT_NEAR(stitches[k].GetX2D(), c.move.x * k / (c.jumps + 1), 1e-9) << "equal pieces";
        }
        EXPECT_EQ(stitches.back().GetPoint2D(), c.move);
    }
}

TEST(Exports, FunctionPointsVanishWhenRegeneratingAndStayWhenWidening)
{
    Stitches stitches = Walk({{0, 0}, {100, 0}}, 20.0);
    // The trim shares its position with the last stitch of the first walk, so dropping it loses no
    // needle position. The input is 6 + 1 + 6 = 13 points, of which regenerating keeps the 12
    // plain stitches.
    stitches.emplace_back(kTrim, CPoint2D{100, 0});
    const Stitches second = Walk({{100, 10}, {200, 10}}, 20.0);
    stitches.insert(stitches.end(), second.begin(), second.end());

    Stitches regenerated = stitches;
    Regenerate(regenerated);
    EXPECT_EQ(PlainStitchCount(regenerated), static_cast<int>(regenerated.size()));
    EXPECT_EQ(PlainStitchCount(regenerated), PlainStitchCount(stitches));

    Stitches widened = stitches;
    WidenColumns(widened, 150);
    ASSERT_EQ(widened.size(), stitches.size());
    for (std::size_t k = 0; k < widened.size(); ++k) {
        EXPECT_EQ(widened[k].GetFunction(), stitches[k].GetFunction());
        EXPECT_EQ(widened[k].GetPoint2D(), stitches[k].GetPoint2D()) << "runs keep their stitches";
    }
}

TEST(Exports, CountingAddsColumnAndFillStitchesAndLeavesTheStitches)
{
    Stitches design = ZigzagColumn({0, 0}, 200, 40, 4);
    AppendJoinedByJump(design, RowFill({0, 100}, 300, 12, 4.0, 40.0, false));
    const Stitches before = design;
    // Starting from values other than zero shows that the call adds to the counters and does not
    // overwrite them.
    int columns = 5;
    int fills = 7;
    ProcessExpandedStitches(&design, kNeutral, kNeutral, kNeutral, kNeutral, 1.0, 1.0, 0, kNeutral, kNeutral, 0, 0,
        &columns, &fills, 0, nullptr, kNeutral, 0);
    // The column has 200 / 4 + 1 = 51 points, and all of them count. The fill has 100 points, nine
    // in every third row and eight in the others, so its check is a lower bound of more than 96
    // and leaves room for a few points at the edges.
    EXPECT_EQ(columns, 5 + 51);
    EXPECT_GT(fills, 7 + 12 * 8);
    ASSERT_EQ(design.size(), before.size());
    for (std::size_t k = 0; k < design.size(); ++k)
        EXPECT_EQ(design[k].GetPoint2D(), before[k].GetPoint2D());
}

TEST(Exports, WireframeEndsWithTheFinalMoveWhenTheStitchesEndWithAJump)
{
    struct Case {
        CPoint2D last;
        double markerX;
        std::size_t pointsAfter;
    };
    // A far final jump gives a marker with x = 0 followed by two more nodes, the last of which
    // holds the jump's target. A final jump to within one unit of the origin gives a marker with x
    // = 20000 and nothing after it.
    for (const Case& c : {Case{{500, 30}, 0.0, 2}, Case{{0.3, -0.2}, 20000.0, 0}}) {
        Stitches stitches = Walk({{0, 0}, {100, 0}}, 20.0);
        stitches.emplace_back(kJump, c.last);
        OutputList wireframe(ConvertExpandedToWireframe(&stitches));
        const auto nodes = wireframe.Nodes();
        auto marker = std::find_if(nodes.begin(), nodes.end(), [](const OIOutputStruct* n) { return n->kind == 1009; });
        ASSERT_NE(marker, nodes.end());
        EXPECT_EQ((*marker)->x, c.markerX);
        // Subtracting one leaves the marker itself out of the count. The ASSERT above ensures that
        // marker is not the end iterator, which must not be dereferenced.
        ASSERT_EQ(static_cast<std::size_t>(nodes.end() - marker - 1), c.pointsAfter);
        if (c.pointsAfter == 2) {
            EXPECT_EQ(nodes.back()->x, 500.0);
            EXPECT_EQ(nodes.back()->y, 30.0);
        }
    }
}

TEST(Exports, AWidthTableInUseWidensEachStitchByItsOwnRow)
{
    CAdvColWidthParams table;
    table.m_nPreset = 1;
    table.m_dAdvValue = 0.0;
    // The rows start at 10, 20, 30 and so on, and each carries 200 percent, so a stitch of width
    // 40 should come out at 80 whichever row it falls in.
    for (int i = 0; i < CAdvColWidthParams::kRowCount; ++i)
        table.m_widthTable[static_cast<std::size_t>(i)] = {10.0 * (i + 1), 200.0, 200.0, 0.0, 0.0};
    Stitches column = ZigzagColumn({0, 0}, 200, 40, 4);
    // The plain percentages stay neutral, so any widening can come only from the table.
    ChangeExpandedColumnWidth(&column, kNeutral, kNeutral, 0, 0, 0, &table, kNeutral, 0);
    // Neighbouring zigzag points lie on opposite sides, so their difference in y is the width of
    // the column.
    for (std::size_t k = 1; k < column.size(); ++k)
        EXPECT_NEAR(std::fabs(column[k].GetY2D() - column[k - 1].GetY2D()), 80.0, 0.01);
}

TEST(Exports, BrokenInputGivesAnEmptyOrUnchangedResult)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In order: no stitches, a single one, stitches without any length, coordinates that are not
    // numbers, and a jump too long to be cut into pieces.
    const Stitches cases[] = {
        {},
        {{kStitch, {5, 5}}},
        {{kStitch, {5, 5}}, {kStitch, {5, 5}}, {kStitch, {5, 5}}},
        {{kStitch, {0, 0}}, {kStitch, {nan, 3}}, {kStitch, {10, nan}}, {kStitch, {20, 0}}},
        {{kJump, {0, 0}}, {kJump, {1e300, 0}}, {kStitch, {0, 0}}},
    };
    for (const Stitches& stitches : cases) {
        OutputList wireframe(ConvertExpandedToWireframe(&stitches));
        ASSERT_NE(wireframe.head, nullptr);
        EXPECT_EQ(wireframe.head->kind, 5000);
        Stitches regenerated = stitches;
        Regenerate(regenerated);
        // The small allowance matters for the 1e300 jump: splitting it into pieces of 127 would
        // never finish or would exhaust memory.
        EXPECT_LE(regenerated.size(), stitches.size() + 2);
        Stitches widened = stitches;
        WidenColumns(widened, 150);
        EXPECT_EQ(widened.size() >= stitches.size(), true);
    }
    // A null vector is accepted too and still yields a list with the 5000 node at its head.
    OutputList none(ConvertExpandedToWireframe(nullptr));
    EXPECT_EQ(none.head->kind, 5000);

    // Factors that cannot be stitched leave the stitches as they are.
    const Stitches fill = RowFill({0, 0}, 300, 12, 4.0, 40.0, true);
    for (double factor : {0.0, -50.0, nan, std::numeric_limits<double>::infinity()}) {
        Stitches stitches = fill;
        ProcessExpandedStitches(&stitches, kNeutral, factor, kNeutral, factor, 1.0, 1.0, 0, kNeutral, kNeutral, 0, 0,
            nullptr, nullptr, 0, nullptr, kNeutral, 0);
        EXPECT_EQ(stitches.size(), fill.size()) << factor;
    }
}

TEST(Exports, ALongRunSewnBackAndForthOnOneLineIsRecognisedInOnePass)
{
    Stitches stitches;
    // Every stitch after the first reverses the one before it, between x = 0 and x = 30, so the
    // run offers a turn at each of its 20000 points.
    for (int i = 0; i < 20000; ++i)
        stitches.emplace_back(kStitch, CPoint2D{i % 2 ? 30.0 : 0.0, 0.0});
    OutputList wireframe(ConvertExpandedToWireframe(&stitches));
    EXPECT_FALSE(wireframe.Headers().empty());
}

} // namespace
} // namespace corvantia::test
