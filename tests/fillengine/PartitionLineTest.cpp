/*
 * Drives the stitch line code with rows worked out by hand and checks where the stitches land. A
 * LineFixture holds the request that a CPartitionLine is built from, and a RecordingGraph keeps
 * the emitted points in call order. BeginRows starts a run of rows and StitchRow lays them one at
 * a time; the line carries its row index and row lengths from call to call, so a test may clear
 * the recorded points between rows and go on with the same line. Pull compensation and the choice
 * of row end are checked by direct calls.
 */
#include "fillengine/lines/PartitionLine.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/request/FillInformation.h"
#include "platform/numbers/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace corvantia {
namespace {

/// A graph that keeps the points it is given, in fill space, with their code, kind and in-row state.
class RecordingGraph : public CFillGraph {
public:
    struct Point {
        CPoint2D p;
        int code;
        int kind;
        bool inRow;
    };

    // The inherited directStitch flag is read during the call, so inRow shows its state for that
    // very point.
    int EmitPoint(const CPoint2D& point, int, int, double, double, int*, int code, int kind, double) override
    {
        points.push_back({point, code, kind, directStitch != 0});
        return accept;
    }
    // Maps each point to itself, so fill space and design space coincide and expected positions
    // can be written down directly.
    CPoint2D MapPoint(const CPoint2D& point, int, int, double, double, int*) override { return point; }

    std::vector<Point> points;
    int accept = 1;
};

struct LineFixture {
    // Stitches of 40 over 4 partition lines give grid shifts of 40 / 4 = 10. Tests that need other
    // settings change the request before they build a line from it.
    explicit LineFixture(int stitchType = CSGFillParams::kFill)
    {
        CSGFillParams& fill = *request.GetFillParams();
        fill.StitchType = stitchType;
        fill.StLength = 40.0;
        fill.Density = 4.0;
        fill.NumPartLine = 4;
        fill.PartLineAngle = 90.0;
        fill.MinLineStitchLength = 8.0;
    }
    CSGFillInformation request;
};

std::vector<double> Xs(const RecordingGraph& graph)
{
    std::vector<double> xs;
    for (const auto& p : graph.points)
        xs.push_back(p.p.x);
    return xs;
}

TEST(PartitionLine, GridShiftsAQuarterStitchEveryHalfRow)
{
    LineFixture f;
    CPartitionLine line(f.request, nullptr);
    EXPECT_NEAR(line.FirstPositionFrom(1, 0), 40.0, 1e-9);
    EXPECT_NEAR(line.FirstPositionFrom(0, 0), 0.0, 1e-9);
    // Rows are 4 apart, so height 2 is half a row and moves the grid by 10, and height 4 moves it
    // by 20. Both searches accept a grid point exactly at the given x: 0 stays 0, and at height 4
    // the 20 stays 20.
    EXPECT_NEAR(line.FirstPositionFrom(1, 2), 10.0, 1e-9);
    EXPECT_NEAR(line.FirstPositionFrom(1, 4), 20.0, 1e-9);
    EXPECT_NEAR(line.LastPositionBefore(25, 4), 20.0, 1e-9);
    EXPECT_NEAR(line.LastPositionBefore(20, 4), 20.0, 1e-9);

    // A flat partition angle is lifted to 15 degrees: a unit of height moves the grid by cot(15 degrees), and by
    // an eighth of a stitch for the half row it climbs.
    for (double angle : {0.0, 10.0}) {
        LineFixture flat;
        flat.request.GetFillParams()->PartLineAngle = angle;
        CPartitionLine flatLine(flat.request, nullptr);
        const double shift = 1.0 / std::tan(15.0 * 3.141592653589793 / 180.0);
        // On a grid through 0, -1000 is itself a grid point at height 0. One unit higher the grid
        // has moved by about 3.732 + 5 = 8.732, which is less than a stitch of 40, so both
        // searches find the same grid line and their difference is the shift.
        EXPECT_NEAR(flatLine.FirstPositionFrom(-1000, 1) - flatLine.FirstPositionFrom(-1000, 0), shift + 5.0, 1e-9);
    }

    LineFixture odd;
    // 9 cannot be a position among eight, so the constructor must not keep this sequence; entry 1
    // then reads 1.
    odd.request.GetFillParams()->PartitionSequence = {3, 9, 1, 0, 4, 5, 6, 7};
    CPartitionLine reset(odd.request, nullptr);
    EXPECT_EQ(reset.PartitionSequence[1], 1);
}

TEST(PartitionLine, FullRowKeepsClearOfItsEnds)
{
    LineFixture f;
    CPartitionLine line(f.request, nullptr);
    RecordingGraph graph;
    line.BeginRows(0, 10, 4.0, 0);
    // The first row after BeginRows ends on its end point; later rows end at their last inner stitch.
    line.StitchRow(&graph, nullptr, 0, 200, 0, 0, 0, 1, 0, nullptr);
    EXPECT_EQ(Xs(graph), (std::vector<double>{0, 40, 80, 120, 160, 200}));
    EXPECT_EQ(graph.points.front().kind, 1);
    graph.points.clear();
    // At height 4 the grid is shifted by 20, so the way back meets 180 down to 20, and neither 200
    // nor 0 gets a stitch.
    line.StitchRow(&graph, nullptr, 200, 0, 4, 0, 0, 1, 1, nullptr);
    EXPECT_EQ(Xs(graph), (std::vector<double>{180, 140, 100, 60, 20}));
    EXPECT_TRUE(graph.points.front().inRow);
    EXPECT_EQ(line.rowLengths, (std::vector<double>{200, 200}));
    EXPECT_EQ(line.rowIndex, 2);
}

TEST(PartitionLine, ZigZagRowsGiveOnePointAndSatinRowsTwo)
{
    LineFixture zig(CSGFillParams::kZigZag);
    CPartitionLine zigLine(zig.request, nullptr);
    RecordingGraph graph;
    zigLine.BeginRows(0, 10, 4.0, 0);
    // Both calls run from 0 to 50. The first adds only the point at 0 and the second only the one
    // at 50.
    zigLine.StitchRow(&graph, nullptr, 0, 50, 0, 0, 0, 1, 0, nullptr);
    zigLine.StitchRow(&graph, nullptr, 0, 50, 4, 0, 0, 1, 0, nullptr);
    EXPECT_EQ(Xs(graph), (std::vector<double>{0, 50}));

    LineFixture satin(CSGFillParams::kSatin);
    satin.request.GetFillParams()->SatinValue = 0.0;
    CPartitionLine satinLine(satin.request, nullptr);
    graph.points.clear();
    satinLine.BeginRows(0, 10, 4.0, 0);
    // The row is given from 50 to 0, yet its points come out as 0 and then 50.
    EXPECT_EQ(satinLine.StitchRow(&graph, nullptr, 50, 0, 0, 0, 0, 1, 0, nullptr), 1);
    EXPECT_EQ(Xs(graph), (std::vector<double>{0, 50}));
    EXPECT_EQ(graph.points[0].kind, 3); // the first row, continuing from the start
    graph.points.clear();
    // The next row from the same end returns 0, emits nothing and leaves continueRow at 1.
    EXPECT_EQ(satinLine.StitchRow(&graph, nullptr, 50, 0, 4, 0, 0, 1, 0, nullptr), 0);
    EXPECT_TRUE(graph.points.empty());
    EXPECT_EQ(satinLine.continueRow, 1);
}

TEST(PartitionLine, RandomStitchLengthsStayAboveTheFloor)
{
    LineFixture f;
    CSGFillParams& fill = *f.request.GetFillParams();
    fill.RandomFill = 1;
    fill.RandomFillType = CSGStitchLineParams::kRandomStitchLength;
    fill.RandomFillFactor = 500.0;
    CPartitionLine line(f.request, nullptr);
    RecordingGraph graph;
    // A fixed seed makes the random lengths the same in each run.
    SeedRandom15(7);
    line.BeginRows(0, 100, 4.0, 0);
    for (int row = 0; row < 20; ++row)
        line.StitchRow(&graph, nullptr, 0, 2000, row * 4.0, 0, 0, 1, 0, nullptr);
    // Only neighbours of kind 0 at the same height are compared; a row's first point, for one, has
    // another kind. The rows all run from 0 to 2000, so a plain difference is enough.
    for (std::size_t i = 1; i < graph.points.size(); ++i)
        if (graph.points[i].p.y == graph.points[i - 1].p.y && graph.points[i].kind == 0
            && graph.points[i - 1].kind == 0) {
            EXPECT_GE(graph.points[i].p.x - graph.points[i - 1].p.x, 5.0 - 1e-9);
        }
}

TEST(PullCompensation, LimitsAndScaling)
{
    LineFixture f;
    CPartitionLine line(f.request, nullptr);
    RecordingGraph graph;
    EXPECT_EQ(line.IsPullCompensated(), 0);
    double x0 = 10, x1 = 15;
    line.ApplyPullCompensation(&graph, x0, x1, 0, 0, 0);
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(x1, 15);

    line.MinColWidth = 8;
    EXPECT_EQ(line.IsPullCompensated(), 1);
    // The width of 5 is 3 short of the minimum of 8, so each end moves out by 1.5.
    line.ApplyPullCompensation(&graph, x0, x1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(x0, 8.5);
    EXPECT_DOUBLE_EQ(x1, 16.5);

    CPartitionLine percent(f.request, nullptr);
    percent.XPullComp = percent.YPullComp = 120.0;
    double a = 0, b = 100;
    // 120 percent of a width of 100 adds 20, half of it at each end.
    percent.ApplyPullCompensation(&graph, a, b, 0, 0, 0);
    EXPECT_DOUBLE_EQ(a, -10);
    EXPECT_DOUBLE_EQ(b, 110);
    percent.SmallColumnPullComp = 1;
    // The call changes its ends in place, so they are set again before the next one.
    a = 0;
    b = 10;
    percent.ApplyPullCompensation(&graph, a, b, 0, 0, 0);
    // A small column takes 120 * 1.1 = 132 percent, which turns 10 into 13.2.
    EXPECT_DOUBLE_EQ(b - a, 10 + 10 * (120 * 1.1 - 100) / 100);

    CPartitionLine skewed(f.request, nullptr);
    skewed.XPullComp = 150.0;
    skewed.YPullComp = 100.0;
    a = 0;
    b = 40;
    skewed.ApplyPullCompensation(&graph, a, b, 0, 0, 0); // a row along design x takes the x percentage
    // 150 percent of 40 is 60; had the y percentage been used, the width would have stayed 40.
    EXPECT_DOUBLE_EQ(b - a, 60);
}

TEST(PartitionLine, ARowOfAClosedStripMayBeEnteredAtEitherEndOnlyWhereItSpansTheStrip)
{
    LineFixture f;
    RecordingGraph graph;
    graph.Prepare(nullptr, &f.request, nullptr);
    // The reference is used across later SetStitchLineStart calls, so those must keep the same
    // line object.
    CStitchLine& line = *graph.StitchLine();
    EXPECT_FALSE(line.EntersAtEitherEnd(0, 100));
    graph.SetStitchLineStart(0, 100);
    struct Case {
        double x0, x1;
        bool either;
    };
    // A row end may miss the strip's end by 3.5 but not by 4. Direction does not matter, as 99 to
    // 1 shows.
    for (const Case& c :
        {Case{1, 99, true}, Case{99, 1, true}, Case{0, 96.5, true}, Case{0, 96, false}, Case{10, 90, false}})
        EXPECT_EQ(line.EntersAtEitherEnd(c.x0, c.x1), c.either) << c.x0 << " " << c.x1;
    // A strip no longer than the match distance has no ends to choose between.
    graph.SetStitchLineStart(0, 3);
    EXPECT_FALSE(line.EntersAtEitherEnd(0, 3));
    // Slanted rows asked for by the stitch-line values may start at either end wherever they lie.
    auto& partition = static_cast<CPartitionLine&>(line);
    // The cast is not checked at run time; it needs the graph to have made a CPartitionLine for
    // the fixture's kFill type.
    partition.rowMode = 2;
    EXPECT_TRUE(line.EntersAtEitherEnd(10, 90));
}

} // namespace
} // namespace corvantia
