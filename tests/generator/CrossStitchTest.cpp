/*
 * Sews cross stitches from either a chain of points or a grid of coloured cells and checks the
 * stitches that come out. A CrossRecord ties the settings to the chain or grid it owns, and its
 * Sew runs the generator and leaves status and stitches in the record. The chain tests compare
 * exact stitch points; the grid tests split the result by colour and look for each leg, count
 * trims or follow progress. One grid test calls the generator's steps one by one, in the order in
 * which each builds on the graph left by the one before.
 */
#include "generator/GenerateStitches.h"
#include "generator/core/GeneratorContext.h"
#include "generator/cross/CrossGridGenerator.h"
#include "generator/params/CrossStitchParams.h"
#include "generator/support/StitchFixtures.h"
#include "geometry/points/VectorMath.h"
#include "platform/host/Prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace corvantia::test {
namespace {

constexpr int kStitch = 0;
constexpr int kColourChange = 1;
constexpr int kTrim = 32;
constexpr double kCell = 20.0;

using Grid = CCrossStitchParams::CellGrid;

/// A cross-stitch record with its own chain or cells, as the object hands it to the generator.
struct CrossRecord : ObjectRecord {
    // The parameters point at this object's own cross member, so a record has to stay where it was
    // built; a copy would still refer to the first record's settings.
    CrossRecord() : ObjectRecord(ObjectTypeCode::kCrossStitchWalk)
    {
        param.m_pCrossStitchParams = &cross;
        cross.Thickness = 1;
    }

    // The returned list is the record's own, so it is good only as long as the record lives.
    // SewChain therefore turns it into positions before its local record goes away.
    std::vector<CExpandedPoint>& Sew()
    {
        status = GenerateStitches(&param);
        return stitches;
    }

    CCrossStitchParams cross;
    // The settings hold only pointers to chain and grid, which is why both are stored beside them.
    // A test fills one of the two.
    std::vector<DigitizePt> chain;
    Grid grid;
    int status = 0;
};

// Copies the chain into the record first, so that the pointer in the settings refers to data that
// lives through Sew. Only positions come back; the function codes are dropped.
std::vector<CPoint2D> SewChain(const std::vector<DigitizePt>& chain, int shape, int repeat = 1, double overlap = 0)
{
    CrossRecord record;
    record.chain = chain;
    record.cross.PointChain = &record.chain;
    record.cross.ShapeType = shape;
    record.cross.Thickness = repeat;
    record.cross.Overlap = overlap;
    return Positions(record.Sew());
}

/// A diagonal cross of four legs from the corners to the centre, as the painting tool lays it.
CCrossStitchParams::Cell Cross(int colour)
{
    // Each leg is start code, end code and colour. Codes 0 to 3 are the corners and 8 is the
    // centre.
    return {{0, 8, colour}, {1, 8, colour}, {2, 8, colour}, {3, 8, colour}};
}

Grid EmptyGrid(int columns, int rows)
{
    // The column is the first index and the row the second. New cells hold no legs, so they count
    // as holes until a test fills them.
    return Grid(columns, std::vector<CCrossStitchParams::Cell>(rows));
}

// Colours are numbered from 1 up to the given total. The settings point at the record's grid, not
// at the argument, so a test may still change record.grid between this call and Sew.
void UseGrid(CrossRecord& record, Grid grid, int colours)
{
    record.grid = std::move(grid);
    record.cross.Cells = &record.grid;
    record.cross.ColorTotal = colours;
    record.SetEntry({0, 0});
    record.SetExit({0, 0});
}

/// The stitches of each colour in turn, trims kept.
std::vector<std::vector<CExpandedPoint>> ByColour(const std::vector<CExpandedPoint>& stitches)
{
    // Starting with one empty run means that two colour changes give three runs, and that an empty
    // list gives one empty run. The colour change itself lands in no run.
    std::vector<std::vector<CExpandedPoint>> colours(1);
    for (const CExpandedPoint& stitch : stitches) {
        if (stitch.GetFunction() == kColourChange)
            colours.emplace_back();
        else
            colours.back().push_back(stitch);
    }
    return colours;
}

/// Whether some stitch of the run lies over the whole leg from a to b (a straight pass through a cell centre
/// is one stitch over two legs).
bool Covers(const std::vector<CExpandedPoint>& run, CPoint2D a, CPoint2D b)
{
    // Starts at 1 because a stitch needs a point before it; a run of fewer than two points covers
    // nothing. Pairs with a trim at either end are skipped, since no thread is sewn there.
    for (std::size_t i = 1; i < run.size(); ++i) {
        if (run[i].GetFunction() != kStitch || run[i - 1].GetFunction() != kStitch)
            continue;
        CPoint2D foot;
        const CPoint2D p = run[i - 1].GetPoint2D();
        const CPoint2D q = run[i].GetPoint2D();
        // If both ends of the leg lie on the segment, so does all between them, whichever way the
        // stitch runs. A stitch from (-10, 10) to (10, -10) thus covers the leg from (-10, 10) to
        // (0, 0).
        if (PointToSegmentDistance(p, q, a, foot) < 1e-6 && PointToSegmentDistance(p, q, b, foot) < 1e-6)
            return true;
    }
    return false;
}

int Count(const std::vector<CExpandedPoint>& stitches, int function)
{
    return static_cast<int>(std::count_if(
        stitches.begin(), stitches.end(), [function](const CExpandedPoint& s) { return s.GetFunction() == function; }));
}

CPoint2D LegPoint(int column, int row, int code)
{
    // The offset is added before scaling, so it is in units of a cell. The centre of column 2, row
    // 1 lies at (40, 20).
    return (CPoint2D(column, row) + CellCodeOffset(code)).Scale(kCell);
}

TEST(CrossWalk, CellsJoinAtTheCornersThatFaceTheirNeighbours)
{
    // Side midpoints, corners and centre of a cell 20 wide around the origin, with y pointing up.
    const CPoint2D L{-10, 0}, R{10, 0}, T{0, 10}, B{0, -10};
    const CPoint2D ul{-10, 10}, ur{10, 10}, ll{-10, -10}, lr{10, -10}, c{0, 0};
    struct Case {
        const char* name;
        std::vector<CPoint2D> chain;
        int shape;
        std::vector<CPoint2D> expected;
    };
    // A straight pass through the centre is one stitch, so a lone diagonal cross needs five
    // points: one diagonal, back to the centre, then out and across the other. In the nearly level
    // case the second cell's lower-left corner lies 1e-9 below the first cell's lower-right one,
    // so it is sewn as a point of its own and the list has ten points instead of the nine of the
    // level pair.
    const Case cases[] = {
        {"lone diagonal cross", {{0, 0}}, 0, {ul, lr, c, ll, ur}},
        {"lone upright cross", {{0, 0}}, 3, {L, c, T, B, c, L, R}},
        {"double cross returns to the centre", {{0, 0}}, 1, {c, T, B, c, L, R, c, ul, lr, c, ll, ur}},
        // Backwards round the ring from corner 0 to corner 1, then once round the whole star.
        {"star from corner 0 to corner 1", {{0, 0}}, 2, {ul, B, ur, L, lr, T, ll, R, ul, B, ur}},
        // The first cell leaves at its lower-right corner, where the second one starts: nothing repeats.
        {"two cells in a row", {{0, 0}, {20, 0}}, 0, {ll, ur, c, ul, lr, {30, 10}, {20, 0}, {10, 10}, {30, -10}}},
        // A direction just below the positive x axis counts as the first octant.
        {"nearly level", {{0, 0}, {20, -1e-9}}, 0,
            {ll, ur, c, ul, lr, {10, -10 - 1e-9}, {30, 10 - 1e-9}, {20, -1e-9}, {10, 10 - 1e-9}, {30, -10 - 1e-9}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto sewn = SewChain(Points(test.chain, 0), test.shape);
        // Stops this test on a wrong count, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(sewn.size(), test.expected.size());
        for (std::size_t i = 0; i < sewn.size(); ++i) {
            EXPECT_NEAR(sewn[i].x, test.expected[i].x, 1e-9) << "stitch " << i;
            EXPECT_NEAR(sewn[i].y, test.expected[i].y, 1e-9) << "stitch " << i;
        }
    }
}

TEST(CrossWalk, LegsRepeatAndOvershootButTravelCellsTakeTheShortWay)
{
    // Two passes of every leg, each lengthened by 5 at both ends; the corner stitch and the centre are not.
    const auto doubled = SewChain(Points({{0, 0}}, 0), 0, 2, 5 * std::sqrt(2.0));
    // An overlap of 5 times the root of 2 along a diagonal is 5 in x and 5 in y, which moves the
    // corner (10, 10) out to (15, 15). Each diagonal lists its two ends twice, once per pass.
    const std::vector<CPoint2D> expected
        = {{-10, 10}, {-15, 15}, {15, -15}, {-15, 15}, {15, -15}, {0, 0}, {-15, -15}, {15, 15}, {-15, -15}, {15, 15}};
    ASSERT_EQ(doubled.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(doubled[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(doubled[i].y, expected[i].y, 1e-9) << i;
    }

    // A travel cell entered from below and left up and to the right runs corner 2 to corner 1 in one stitch;
    // left straight up, it turns at its centre.
    const auto sewn = SewChain(Points({{0, -20}, {0, 0}, {20, 20}}, 0), 0);
    auto chain = Points({{0, -20}, {0, 0}, {20, 20}}, 0);
    // Type 1 marks the middle point as a travel cell; the chain is otherwise the one sewn just
    // above, so the two sizes can be compared.
    chain[1].SetType(1);
    const auto diagonal = SewChain(chain, 0);
    const std::vector<CPoint2D> across = {{-10, -10}, {10, 10}};
    // The search wants the two corners directly after one another, so a stop at the centre between
    // them would fail here.
    EXPECT_NE(std::search(diagonal.begin(), diagonal.end(), across.begin(), across.end()), diagonal.end());
    EXPECT_EQ(sewn.size(), diagonal.size() + 5) << "the travel cell sews none of its own legs";
    chain = Points({{0, -20}, {0, 0}, {0, 20}}, 0);
    chain[1].SetType(1);
    const auto upright = SewChain(chain, 0);
    // Entry and exit are both on the left side of the cell, at (-10, -10) and (-10, 10), and the
    // path between them bends through the centre.
    const std::vector<CPoint2D> turning = {{-10, -10}, {0, 0}, {-10, 10}};
    EXPECT_NE(std::search(upright.begin(), upright.end(), turning.begin(), turning.end()), upright.end());

    // A shape outside the four sews nothing.
    EXPECT_TRUE(SewChain(Points({{0, 0}}, 0), 7).empty());
}

TEST(CrossGrid, EveryLegOfEveryColourIsSewnInAnyStitchingMode)
{
    // Three colours in blocks with a hole, an island far away and a colour that touches another only at a corner.
    Grid grid = EmptyGrid(9, 6);
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 6; ++row) {
            // Leaves cell (4, 2) empty, a hole inside the block of the second colour.
            if (column == 4 && row == 2)
                continue;
            grid[column][row] = Cross(column < 3 ? 1 : column < 6 ? 2 : 3);
        }
    // Replaces a cross of colour 3 in the far corner, so colour 1 has a part cut off from columns
    // 0 to 2 by the other two colours.
    grid[8][5] = Cross(1);
    for (int mode = 1; mode <= 4; ++mode)
        for (int thickness : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", thickness " << thickness);
            CrossRecord record;
            UseGrid(record, grid, 3);
            record.cross.StitchingMode = mode;
            record.cross.Thickness = thickness;
            const auto colours = ByColour(record.Sew());
            EXPECT_EQ(record.status, 0);
            // Three runs are needed before leg.Color - 1 can index them; colours are sewn in the
            // order of their numbers, so colour 1 is run 0.
            ASSERT_EQ(colours.size(), 3u);
            // The hole has no legs and passes by itself. The other 53 cells give 212 legs for each
            // of the eight mode and thickness pairs.
            for (int column = 0; column < 9; ++column)
                for (int row = 0; row < 6; ++row)
                    for (const auto& leg : record.grid[column][row])
                        EXPECT_TRUE(Covers(
                            colours[leg.Color - 1], LegPoint(column, row, leg.Start), LegPoint(column, row, leg.End)))
                            << "cell " << column << ", " << row << " leg " << leg.Start << "-" << leg.End;
        }
}

TEST(CrossGrid, ADoubledPartWalksClosedWithoutTravel)
{
    CrossRecord record;
    Grid grid = EmptyGrid(3, 2);
    for (auto& column : grid)
        for (auto& cell : column)
            cell = Cross(1);
    UseGrid(record, grid, 1);
    // Doubling each leg gives every vertex an even number of edges, so one closed walk can use
    // each edge once without extra travel.
    record.cross.Thickness = 2;
    CGeneratorContext context(record.param);
    CCrossGridGenerator generator(context);
    generator.BuildGraph();
    generator.PrepareColour();
    generator.SizeDistanceMatrix();
    // A plain pointer to a vertex the generator owns, valid only while the generator exists.
    CStitchGraphVertex* start = generator.Vertices().front().get();
    CStitchGraphVertex* end = nullptr;
    generator.ConnectColour(start, end);
    generator.PairOddVertices(start, end);
    // Counted after connecting and pairing, so that a travel edge laid by either step would show.
    const auto travel = std::count_if(generator.Edges().begin(), generator.Edges().end(),
        [](const auto& edge) { return edge->m_kind != EdgeKind::kStitch; });
    EXPECT_EQ(travel, 0);
    generator.BuildStitchPath(start, end);
    ASSERT_FALSE(generator.Path().empty());
    EXPECT_EQ(generator.Path().front().vertex, generator.Path().back().vertex);
    // Six cells of four legs, each doubled, make 48 edges, and a walk over 48 edges lists 49
    // vertices because the first one comes again at the end.
    EXPECT_EQ(generator.Path().size(), 6u * 8u + 1u) << "every doubled leg walked once each way";
}

TEST(CrossGrid, FarPartsJumpOnceAndPartsJoinedByALaterColourTravelAlongIt)
{
    CrossRecord far;
    Grid apart = EmptyGrid(12, 1);
    // Ten empty columns lie between the two crosses, 220 from centre to centre, and no other
    // colour bridges them.
    apart[0][0] = Cross(1);
    apart[11][0] = Cross(1);
    UseGrid(far, apart, 1);
    EXPECT_EQ(Count(far.Sew(), kTrim), 1);

    CrossRecord joined;
    Grid bridge = EmptyGrid(3, 1);
    bridge[0][0] = Cross(1);
    bridge[1][0] = Cross(2);
    bridge[2][0] = Cross(1);
    UseGrid(joined, bridge, 2);
    const auto colours = ByColour(joined.Sew());
    EXPECT_EQ(Count(joined.stitches, kTrim), 0);
    // The limit is the full diagonal of one cell, about 28.28.
    EXPECT_LE(LongestStitch(colours.front()), std::hypot(kCell, kCell) + 1e-9)
        << "the first colour reaches its second cross over the stitches of the second colour";
}

/// Cancels the progress window when it is told that a given colour begins.
class CancellingPrompts : public Prompts {
public:
    // The text is a prefix to wait for: "Color: 2" matches the first status of the second colour,
    // while "never" matches none of the statuses expected here.
    explicit CancellingPrompts(std::string cancelAt) : m_cancelAt(std::move(cancelAt)) { }
    PromptAnswer Ask(const PromptMessage&) override { return PromptAnswer::Ok; }
    int Choose(const std::string&, const std::vector<std::string>&, int index) override { return index; }
    void BeginProgress(const std::string& title) override { titles.push_back(title); }
    // Cancelling works in two steps: a matching status sets the flag, and the generator learns of
    // it from the false returned by its next call here.
    bool Progress(long long, long long) override { return !m_cancelled; }
    void EndProgress() override { ended = true; }
    void SetProgressStatus(const std::string& text) override
    {
        statuses.push_back(text);
        // The flag stays set once a status has matched, so later texts cannot undo the cancelling.
        // The text is recorded first and so includes the one that cancelled.
        m_cancelled = m_cancelled || text.rfind(m_cancelAt, 0) == 0;
    }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }

    std::vector<std::string> titles;
    std::vector<std::string> statuses;
    bool ended = false;

private:
    std::string m_cancelAt;
    bool m_cancelled = false;
};

TEST(CrossGrid, LargeGridsShowProgressAndEscapeKeepsWhatWasSewn)
{
    Grid grid = EmptyGrid(40, 40);
    for (int column = 0; column < 40; ++column)
        for (int row = 0; row < 40; ++row)
            grid[column][row] = Cross(column < 20 ? 1 : 2);
    {
        CancellingPrompts prompts("never");
        // The inner block ends this scope before the second set of prompts is put in place.
        ThreadPromptsScope scope(prompts);
        CrossRecord record;
        UseGrid(record, grid, 2);
        record.Sew();
        EXPECT_EQ(record.status, 0);
        EXPECT_EQ(prompts.titles, std::vector<std::string>{"Stitching Cross Stitch Element"});
        // The texts are compared exactly, including the blank that follows "Phase:" in one and not
        // in the other. Using at() makes a list that is too short fail with an exception.
        EXPECT_EQ(prompts.statuses.at(1), "Color: 1 of 2 Phase:1 of 3");
        EXPECT_EQ(prompts.statuses.at(3), "Color: 1 of 2 Phase: 3 of 3");
        EXPECT_TRUE(prompts.ended);
    }
    CancellingPrompts prompts("Color: 2");
    ThreadPromptsScope scope(prompts);
    CrossRecord record;
    UseGrid(record, grid, 2);
    const auto& kept = record.Sew();
    // Status 1 reports a cancelled run and 0 a complete one. The stitches of the first colour and
    // the change after it are kept, and nothing of the second colour follows.
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(Count(kept, kColourChange), 1);
    EXPECT_EQ(kept.back().GetFunction(), kColourChange);
    // The first colour fills 20 by 40 cells, 800 crosses with two diagonals each.
    EXPECT_GT(kept.size(), 1600u);
    EXPECT_TRUE(prompts.ended);

    // Small grids show no window.
    CancellingPrompts quiet("Color");
    ThreadPromptsScope quietScope(quiet);
    CrossRecord small;
    UseGrid(small, EmptyGrid(2, 2), 1);
    small.grid[0][0] = Cross(1);
    small.Sew();
    EXPECT_EQ(small.status, 0);
    EXPECT_TRUE(quiet.titles.empty());
}

TEST(CrossGrid, RendersAPictureOfTheStitches)
{
    Grid grid = EmptyGrid(12, 8);
    // Fills an ellipse around column 6, row 4, reaching columns 1 to 11 and rows 1 to 7, with the
    // two colours alternating like a chessboard.
    for (int column = 0; column < 12; ++column)
        for (int row = 0; row < 8; ++row)
            if ((column - 6) * (column - 6) + (row - 4) * (row - 4) * 2 < 30)
                grid[column][row] = Cross(1 + (column + row) % 2);
    CrossRecord record;
    UseGrid(record, grid, 2);
    // The picture is there to be looked at; the test itself checks only the number of stitches.
    RenderStitches(record.Sew(), PictureFolder() / "cross-grid.png", 3.0);
    EXPECT_GT(record.stitches.size(), 100u);
}

} // namespace
} // namespace corvantia::test
