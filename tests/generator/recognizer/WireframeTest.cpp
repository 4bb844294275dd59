/*
 * Converts hand-built stitches to a wireframe, a flat list of records in which headers open the
 * structures, and checks the kinds and values found there. RecordsOf cuts one structure out of the
 * list and Find looks a record up by kind, so those tests do not depend on record positions. The
 * detector tests work a step lower: AddPoint feeds a CStitchRecognizer, SegmentRun follows, and
 * DetectColumn then counts over an index range of the segments.
 */
#include "generator/recognizer/ExpandedStitchExports.h"
#include "generator/recognizer/RecognizerFixtures.h"
#include "generator/recognizer/StitchRecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia::test {
namespace {

/// The records of the first structure of the given kind: its header and everything up to the next header.
std::vector<const OIOutputStruct*> RecordsOf(const OutputList& list, int kind)
{
    std::vector<const OIOutputStruct*> records;
    bool inside = false;
    for (const OIOutputStruct* n : list.Nodes()) {
        // The kind alone does not make a header: a fill also holds records 1004 to 1007, whose x
        // is a real coordinate. The marker x of -1 tells the two apart.
        const bool header = n->x == -1.0 && n->kind >= 1000 && n->kind <= 1012;
        // This test has to come before the one that sets inside; the other way round, the wanted
        // header would end the loop as soon as it was found. It also stops at a second structure
        // of the same kind.
        if (header && inside)
            break;
        if (header && n->kind == kind)
            inside = true;
        if (inside)
            records.push_back(n);
    }
    return records;
}

// Returns the first record of the kind, or null when there is none.
const OIOutputStruct* Find(const std::vector<const OIOutputStruct*>& records, int kind)
{
    auto it = std::find_if(records.begin(), records.end(), [kind](const OIOutputStruct* n) { return n->kind == kind; });
    return it == records.end() ? nullptr : *it;
}

/// A walk along the polyline in which every stitch is sewn forward, back and forward again.
Stitches TripleWalk(const std::vector<CPoint2D>& points)
{
    // The path must not be empty, as front() needs an element. Each leg adds three stitches after
    // the start, so 21 path points give 1 + 3 * 20 = 61 stitches.
    Stitches out{CExpandedPoint(kStitch, points.front())};
    for (std::size_t i = 1; i < points.size(); ++i)
        for (const CPoint2D& p : {points[i], points[i - 1], points[i]})
            out.emplace_back(kStitch, p);
    return out;
}

TEST(Wireframe, DescribesAColumnByItsSidesAndSpacing)
{
    const Stitches column = ZigzagColumn({0, 0}, 200, 40, 4);
    OutputList list(ConvertExpandedToWireframe(&column));
    const auto records = RecordsOf(list, 1001);
    ASSERT_FALSE(records.empty());
    // Stops the test on a missing record, since the next line dereferences the pointer.
    ASSERT_NE(Find(records, 6001), nullptr);
    EXPECT_DOUBLE_EQ(Find(records, 6001)->x, 8.0) << "stitches 0.8 mm apart along each side";
    // Each crossing advances 4 units, so points on one side are 8 apart. The second side therefore
    // starts at x 4 and ends at 196, one step inside the first side's 0 and 200.
    std::vector<CPoint2D> points;
    for (const OIOutputStruct* n : records)
        if (n->kind == 2 || n->kind == 3)
            points.push_back({n->x, n->y});
    // A straight column reduces to its two end pairs, first side and second side alternating.
    EXPECT_EQ(points, (std::vector<CPoint2D>{{0, 0}, {4, 40}, {200, 0}, {196, 40}}));
}

TEST(Wireframe, DescribesAFillWithItsRowsAndOffsetPattern)
{
    const Stitches fill = RowFill({0, 0}, 400, 20, 4.0, 40.0, true);
    OutputList list(ConvertExpandedToWireframe(&fill));
    const auto records = RecordsOf(list, 1002);
    ASSERT_FALSE(records.empty());
    EXPECT_DOUBLE_EQ(Find(records, 6000)->x, 40.0);
    EXPECT_DOUBLE_EQ(Find(records, 6001)->x, 8.0) << "twice the row distance";
    ASSERT_NE(Find(records, 6003), nullptr);
    // Each row of the patterned fill is shifted by 40 / 3 units, so after three rows the shifts
    // add up to one whole stitch of 40 and the needle points line up again.
    EXPECT_EQ(Find(records, 6003)->x, 3.0) << "the needle points repeat every three rows";
    EXPECT_NEAR(Find(records, 6004)->x, 90.0, 5.0);
    EXPECT_EQ(Find(records, 1006)->x, fill.front().GetX2D());
    EXPECT_EQ(Find(records, 1007)->y, fill.back().GetY2D());
    const auto* centre = Find(records, 1004);
    const auto* along = Find(records, 1005);
    EXPECT_NEAR(std::hypot(along->x - centre->x, along->y - centre->y), 300.0, 1e-9);
    EXPECT_NEAR(along->y, centre->y, 1e-9) << "the direction point lies along the rows";
}

TEST(Wireframe, SplitsATripleStitchedSectionIntoARunWithItsRepeatCount)
{
    struct Case {
        const char* name;
        std::vector<CPoint2D> path;
    };
    std::vector<CPoint2D> straight;
    std::vector<CPoint2D> curved;
    // Both paths have 20 legs of nearly equal length: 25 units on the straight one, and about 24
    // on the curve, from a radius of 200 times 0.12 radians.
    for (int i = 0; i <= 20; ++i) {
        straight.push_back({25.0 * i, 0.0});
        curved.push_back({200.0 * std::cos(i * 0.12), 200.0 * std::sin(i * 0.12)});
    }
    for (const Case& c : {Case{"straight", straight}, Case{"curved", curved}}) {
        SCOPED_TRACE(c.name);
        Stitches design = Walk({{-100, -100}, c.path.front()}, 25.0);
        const Stitches triple = TripleWalk(c.path);
        // Skips the first point of the triple section, because the walk before it already ends
        // there; copying it would add a stitch of zero length.
        design.insert(design.end(), triple.begin() + 1, triple.end());
        const Stitches after = Walk({c.path.back(), c.path.back() + CPoint2D{0, 200}}, 25.0);
        design.insert(design.end(), after.begin() + 1, after.end());

        OutputList list(ConvertExpandedToWireframe(&design));
        EXPECT_EQ(list.Headers(), (std::vector<int>{1000, 1000, 1000}));
        std::vector<double> repeats;
        for (const OIOutputStruct* n : list.Nodes())
            if (n->kind == 6005)
                repeats.push_back(n->x);
        // One value of 3 is expected for three structures, so the plain walks before and after the
        // section must not produce a repeat record.
        EXPECT_EQ(repeats, std::vector<double>{3.0});
    }

    // Five triple stitches are too few to count as a section of their own.
    Stitches shortSection = Walk({{-100, 0}, {0, 0}}, 25.0);
    // Six points make five legs. The walk ends at the origin, where the path starts, so everything
    // must stay one run.
    const Stitches triple = TripleWalk(std::vector<CPoint2D>(straight.begin(), straight.begin() + 6));
    shortSection.insert(shortSection.end(), triple.begin() + 1, triple.end());
    OutputList list(ConvertExpandedToWireframe(&shortSection));
    EXPECT_EQ(list.Headers(), (std::vector<int>{1000}));
}

TEST(Restitching, SewsEveryNewStitchOfARepeatRunForwardBackAndForward)
{
    std::vector<CPoint2D> path;
    for (int i = 0; i <= 20; ++i)
        path.push_back({25.0 * i, 0.0});
    Stitches design = Walk({{-100, -100}, path.front()}, 25.0);
    const Stitches triple = TripleWalk(path);
    design.insert(design.end(), triple.begin() + 1, triple.end());
    // Only the run factor is 200, the third percentage; densities, fill length and scales stay
    // neutral.
    ProcessExpandedStitches(
        &design, 100, 100, 200, 100, 1.0, 1.0, 0, 100, 100, 0, 0, nullptr, nullptr, 0, nullptr, 100, 0);
    // The section gets twice its stitch points, so its stitches are about halved, and each is sewn three times.
    int tripled = 0;
    // Looks at four consecutive points for the pattern a, b, a, b, which is one stitch sewn
    // forward, back and forward. The 20 legs of 25 become about 40 of 12.5, inside the 10 to 13
    // window, and one of them may miss. The lead-in walk is kept out by a.y == 0 together with the
    // pattern.
    for (std::size_t k = 3; k < design.size(); ++k) {
        const CPoint2D a = design[k - 3].GetPoint2D();
        const CPoint2D b = design[k - 2].GetPoint2D();
        if (a.y == 0.0 && design[k - 1].GetPoint2D() == a && design[k].GetPoint2D() == b && b.x - a.x > 10.0
            && b.x - a.x < 13.0)
            ++tripled;
    }
    EXPECT_GE(tripled, 39);
}

TEST(Wireframe, DemotesColumnsAndFillsTooSmallToStandAlone)
{
    struct Case {
        const char* name;
        Stitches stitches;
        int kind;
    };
    // The pairs sit around the limits: a column of 20 by 5 encloses 100 and is still reported as a
    // run, 40 by 20 stays a column; four rows become a run, five remain a fill.
    const Case cases[] = {
        {"column enclosing 100 square units", ZigzagColumn({0, 0}, 20, 5, 2), 1000},
        {"column enclosing more", ZigzagColumn({0, 0}, 40, 20, 4), 1001},
        {"lone fill of four rows", RowFill({0, 0}, 300, 4, 4.0, 40.0, false), 1000},
        {"lone fill of five rows", RowFill({0, 0}, 300, 5, 4.0, 40.0, false), 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputList list(ConvertExpandedToWireframe(&c.stitches));
        const auto headers = list.Headers();
        // Searches all headers instead of comparing the list, so further structures would not fail
        // the test.
        EXPECT_NE(std::find(headers.begin(), headers.end(), c.kind), headers.end());
    }
}

TEST(Detectors, FollowASideStepColumnAcrossItsStepsAlongTheSides)
{
    // Crossing stitches 40 wide, each followed by a step of 4 along the side it reached.
    CStitchRecognizer recognizer;
    int index = 0;
    for (int i = 0; i < 24; ++i) {
        const double x = 4.0 * i;
        // Traces (0,0), (0,40), (4,40), (4,0), (8,0) and so on: 24 crossings joined by 23 steps
        // along the sides.
        const bool up = i % 2 == 0;
        recognizer.AddPoint({x, up ? 0.0 : 40.0}, false, index++);
        recognizer.AddPoint({x, up ? 40.0 : 0.0}, false, index++);
    }
    recognizer.SegmentRun();
    const int last = static_cast<int>(recognizer.segments.size()) - 1;
    int sideStep = 0;
    // The count comes back through the third argument. With 1 as the fourth argument the steps are
    // followed, while the call with 0 below must find next to nothing in the same segments.
    recognizer.DetectColumn(0, last, sideStep, 1, false);
    EXPECT_GE(sideStep, 20);
    int zigzag = 0;
    recognizer.DetectColumn(0, last, zigzag, 0, false);
    EXPECT_LE(zigzag, 1) << "the steps are no crossing stitches";
}

TEST(Detectors, RejectAZigzagWhoseStitchesAreTooFarApart)
{
    for (const auto& [spacing, column] : {std::pair{4.0, true}, std::pair{16.0, false}}) {
        SCOPED_TRACE(spacing);
        // The length grows with the spacing, so both columns have about the same number of
        // stitches and differ only in how far apart they lie.
        const Stitches zigzag = ZigzagColumn({0, 0}, 40 * spacing, 40, spacing);
        CStitchRecognizer recognizer;
        for (std::size_t i = 0; i < zigzag.size(); ++i)
            recognizer.AddPoint(zigzag[i].GetPoint2D(), false, static_cast<int>(i));
        recognizer.SegmentRun();
        int count = 0;
        recognizer.DetectColumn(0, static_cast<int>(recognizer.segments.size()) - 1, count, 0, true);
        // One comparison serves both cases: at least 5 must be counted at spacing 4, and fewer
        // than 5 at spacing 16.
        EXPECT_EQ(count >= 5, column);
    }
}

} // namespace
} // namespace corvantia::test
