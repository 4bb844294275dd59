/*
 * Tests how a column piece, a shape with two rails joined by direction lines, is edited, cut at
 * junctions, written out and drawn. Most tests build a bar with `ColumnOfRing`, let `Interpreted`
 * analyse it and then work on the column's public fields; a few set rails or points by hand. Line
 * positions are arc lengths held in two parallel lists, `m_aPosA` and `m_aPosB`, where equal
 * indices belong to one line. The dragging tests replace the mouse with a `ScriptedDrag` and the
 * screen with a `Canvas`, so results can be compared down to the pixel.
 */
#include "ColumnFixtures.h"
#include "DragScript.h"
#include "geometry/points/Point2D.h"
#include "interpreter/interface/DragInput.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/interface/OIParams.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace corvantia::interpreter {
namespace {

using testing::Event;
using testing::ScriptedDrag;

using testing::Bar;
using testing::ColumnOfRing;

/// Straight rails along y = 0 and y = `width`, sampled every 0.5 from 0 to `length`.
void StraightRails(CColumnInterpreter& c, double length, double width)
{
    c.m_aRailA.clear();
    c.m_aRailB.clear();
    for (double x = 0.0; x <= length + 1e-9; x += 0.5) {
        CDPoint a(x, 0.0), b(x, width);
        // The arc length equals x on both rails, so a position in `m_aPosA` or `m_aPosB` can be
        // read directly as an x coordinate.
        a.m_dArc = b.m_dArc = x;
        c.m_aRailA.push_back(a);
        c.m_aRailB.push_back(b);
    }
}

TEST(ColumnDirectionLines, InsertingKeepsOrderRemovesCrossedLinesAndClearsNeighbours)
{
    struct Case {
        const char* name;
        // `a` and `b` are the new line's positions on the two rails; `clearing` is the distance
        // within which interior neighbours are removed.
        double a, b, clearing;
        std::vector<double> posA, posB;
    };
    const std::vector<double> start{0, 10, 20, 30, 40};
    // With a line at 25, the neighbours 20 and 30 are 5 away: a clearing of 3 keeps them, one of
    // 10 removes them, and 10 and 40 at a distance of 15 stay. The line from 15 to 35 crosses
    // those at 20 and 30, which lie after it on rail A but before it on rail B. Positions outside
    // 0 to 40 are refused, and even a clearing of 100 spares the two ends.
    const Case cases[] = {
        {"between", 25, 25, 3, {0, 10, 20, 25, 30, 40}, {0, 10, 20, 25, 30, 40}},
        {"clearing", 25, 25, 10, {0, 10, 25, 40}, {0, 10, 25, 40}},
        {"crossing", 15, 35, 0, {0, 10, 15, 40}, {0, 10, 35, 40}},
        {"before the first", -5, -5, 0, start, start},
        {"after the last", 45, 45, 0, start, start},
        {"ends stay", 20, 20, 100, {0, 20, 40}, {0, 20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumnInterpreter column;
        column.m_aPosA = start;
        column.m_aPosB = start;
        column.InsertDirectionLine(c.a, c.b, c.clearing);
        EXPECT_EQ(column.m_aPosA, c.posA);
        EXPECT_EQ(column.m_aPosB, c.posB);
    }
}

TEST(ColumnDirectionLines, SpansAreSampledWithFansCollapsedToOneLine)
{
    struct Case {
        double width, advanceA, advanceB;
        // Pairs are counted at both ends of the steps, so three steps make four pairs and five
        // steps make six.
        std::size_t pairs;
    };
    // 1.3 against 0.4 takes three steps; a still rail whose lines keep their direction a single pair; turned by
    // some 30 degrees, five steps.
    for (const Case& s : {Case{20, 1.3, 0.4, 4}, Case{1000, 2.0, 0.1, 1}, Case{3, 2.0, 0.1, 6}}) {
        // The width decides how far the line turns: a difference in advance of 1.9 across 1000 is
        // about a tenth of a degree, across 3 about 32 degrees.
        SCOPED_TRACE(s.width);
        CColumnInterpreter c;
        StraightRails(c, 10, s.width);
        c.m_aPosA = {0, s.advanceA};
        c.m_aPosB = {0, s.advanceB};
        // The return value counts points, one on each rail for a pair, so four pairs give 8.
        EXPECT_EQ(c.BuildDirectionLines(), static_cast<int>(2 * s.pairs));
        EXPECT_EQ(c.m_aDirectionLines.front().m_nState, CColumnInterpreter::kLineStartState);
        EXPECT_EQ(c.m_aDirectionLines.back().m_nState, CColumnInterpreter::kLineStartState);
    }
}

TEST(ColumnDirectionLines, UserLinesAcrossThePieceAddLinesAndDeletesKeepTheEnds)
{
    ColumnOfRing piece(Bar(200, 20));
    CColumnInterpreter& c = piece.Interpreted().column;
    const std::size_t before = c.m_aPosA.size();
    // The stroke runs from y = -10 to y = 30 and so crosses both long sides of the bar, at y = 0
    // and y = 20.
    EXPECT_EQ(c.AddDirectionLine(CPoint2D(73, -10), CPoint2D(73, 30), 0, 1, nullptr), 1);
    ASSERT_EQ(c.m_aPosA.size(), c.m_aPosB.size());
    // Arc length may run from either end of the bar, so x = 73 shows up as a position near 73 or
    // near 200 - 73 = 127.
    const bool added = std::any_of(
        c.m_aPosA.begin(), c.m_aPosA.end(), [](double p) { return std::abs(p - 73) < 0.5 || std::abs(p - 127) < 0.5; });
    EXPECT_TRUE(added);
    // The new line may clear neighbours, so the count can drop by one even though a line was
    // added.
    EXPECT_GE(c.m_aPosA.size(), before - 1);
    // This stroke lies wholly above the bar and crosses neither rail, so nothing is added.
    EXPECT_EQ(c.AddDirectionLine(CPoint2D(73, 30), CPoint2D(73, 40), 0, 1, nullptr), 0);

    OIDrawParams params;
    // A sixth argument of 6 removes the interior lines and leaves the two ends. Repeating it still
    // answers 3 although nothing is left to remove.
    EXPECT_EQ(c.HitTestDirectionLines(nullptr, params, 0, 0, 0, 6, 0, nullptr, 1.0), 3);
    EXPECT_EQ(c.m_aPosA.size(), 2u);
    EXPECT_EQ(c.HitTestDirectionLines(nullptr, params, 0, 0, 0, 6, 0, nullptr, 1.0), 3);
    EXPECT_EQ(c.m_aPosA.size(), 2u);

    // Deleting the rail-B end of the first line makes the piece start in a point.
    c.m_aSelected = {static_cast<int>(c.m_aPosA.size())};
    EXPECT_EQ(c.HitTestDirectionLines(nullptr, params, 0, 0, 0, 4, 0, nullptr, 1.0), 3);
    EXPECT_TRUE(c.m_aSelected.empty());
    EXPECT_EQ(c.m_nRailAStart, c.m_nRailBStart);
}

TEST(ColumnJunctions, CopiesStandForTheSharedPointsAndGoWithoutTrace)
{
    COutlinePoints set;
    testing::AddOutline(set, 0, Bar(100, 20, 10));
    set.ComputeOrientation(COutlinePoints::kAll);
    set.Triangulate(0, 0);
    std::vector<CDPoint*> ring = testing::AllPoints(set);
    ASSERT_GT(ring.size(), 8u);
    CDPoint* shared = ring[0];
    // The state must be set before `AddPoint` sees the point; values above `kJunctionState` number
    // the junctions.
    shared->m_nState = CColumnInterpreter::kJunctionState + 1;
    // The links are saved before any copy exists, so the comparison at the end shows whether the
    // neighbours were linked back as they were.
    std::map<const CDPoint*, std::vector<CDPoint*>> linksBefore;
    for (CDPoint* p : ring)
        linksBefore[p] = p->m_Links;
    {
        CColumnInterpreter c;
        for (CDPoint* p : ring)
            c.AddPoint(p);
        c.PrepareJunctions(3);
        // The copy takes over the slot of the shared point, so indices into `m_aPoints` stay
        // valid.
        CDPoint* copy = c.m_aPoints[0];
        ASSERT_NE(copy, shared);
        // Copy and shared point name each other as twins, which ties the pieces meeting at the
        // junction together.
        EXPECT_EQ(copy->m_Twins, std::vector<CDPoint*>{shared});
        EXPECT_NE(std::find(shared->m_Twins.begin(), shared->m_Twins.end(), copy), shared->m_Twins.end());
        EXPECT_EQ(copy->m_Links, shared->m_Links);
        EXPECT_EQ(copy->m_nOutline, -2);
        c.ResolveJunctions(3);
        // The serial carries the point's index in its low digits: index 7 becomes 2000007 in this
        // call.
        EXPECT_EQ(c.m_aPoints[7]->m_nSerial, 2000007);
        c.RemoveJunctionCopies();
        EXPECT_EQ(c.m_aPoints[0], shared);
        // The ring is still read after this scope, so the column gives up its pointers before it
        // is destroyed.
        c.m_aPoints.clear();
    }
    EXPECT_TRUE(shared->m_Twins.empty());
    for (CDPoint* p : ring)
        EXPECT_EQ(p->m_Links, linksBefore[p]) << p->x << "," << p->y;
}

TEST(ColumnJunctions, AnArmCutAtAJunctionRunsItsRailsUpToTheCut)
{
    // One arm of a Y: its end at x = 100 is the cut, both corners there shared with the other arms.
    COutlinePoints set;
    testing::AddOutline(set, 0, Bar(100, 20, 5));
    set.ComputeOrientation(COutlinePoints::kAll);
    set.Triangulate(0, 0);
    CColumnInterpreter c;
    int junction = 0;
    set.ForEachPoint(0, [&](CDPoint* p) {
        // The two corners at the cut get the states `kJunctionState` + 1 and + 2, set before
        // `AddPoint` records them.
        if (p->x == 100.0 && (p->y == 0.0 || p->y == 20.0))
            p->m_nState = CColumnInterpreter::kJunctionState + ++junction;
        c.AddPoint(p);
    });
    // Both corners are noted by `AddPoint` itself, before `PrepareJunctions` runs.
    ASSERT_EQ(c.m_aJunctionCopies.size(), 2u);
    c.PrepareJunctions(1);
    c.ResolveJunctions(1);
    c.FindSides(0, 1.0, nullptr, 0, -1, -1);
    c.Interpret(1);
    ASSERT_FALSE(c.m_aDirectionLines.empty());
    // Direction lines are stored as alternating points of rail A and rail B, so the last pair is
    // the last two entries.
    const CDPoint& lastA = c.m_aDirectionLines[c.m_aDirectionLines.size() - 2];
    const CDPoint& lastB = c.m_aDirectionLines.back();
    const CDPoint& firstA = c.m_aDirectionLines.front();
    // The end lines stand at the two ends of the arm, the cut one of them.
    EXPECT_NEAR(std::max(firstA.x, lastA.x), 100.0, 1e-6);
    EXPECT_NEAR(std::min(firstA.x, lastA.x), 0.0, 1e-6);
    EXPECT_NEAR(std::abs(lastA.y - lastB.y), 20.0, 1e-6);
    testing::RenderColumn(c, "column-y-arm");
    c.RemoveJunctionCopies();
}

TEST(ColumnQueries, RailEndsExtendToTheBoundAndCutsPushStraightThrough)
{
    ColumnOfRing piece(Bar(100, 20, 10));
    CColumnInterpreter& c = piece.Interpreted().column;
    // A bound 6.2 beyond the bar's start: the rail end moves out by less than that, within the bracket.
    ColumnOfRing bound(testing::SteppedRing({{-6.2, -50}, {150, -50}, {150, 50}, {-6.2, 50}}, 10));
    // Rail ends are indices into `m_aPoints`, not into the sampled rails.
    CDPoint* end = c.m_aPoints[static_cast<std::size_t>(c.m_nRailAStart)];
    // `ExtendEnd` moves the point in place, so its old position has to be copied first.
    const double x0 = end->x, y0 = end->y;
    c.ExtendEnd(end, nullptr, bound.column, 10.0, 0, CDPoint());
    const double moved = std::hypot(end->x - x0, end->y - y0);
    EXPECT_EQ(end->m_nSegment, -4);
    EXPECT_LE(moved, 10.0);
    double distance = 0.0;
    const CDPoint* nearest = c.GetNearestRailEnd(c.m_aRailA.front(), distance);
    // The answer is a pointer into the rail itself, and a rail's own first point is its nearest
    // end at distance 0.
    EXPECT_EQ(nearest, &c.m_aRailA.front());
    EXPECT_EQ(distance, 0.0);
    int group = 0, count = 0;
    double sum = 0, squares = 0, widest = 0;
    c.GetWidthStatistics(group, count, sum, squares, widest);
    // One width is taken for each rail sample, and on a bar of constant width their mean is that
    // width, 20.
    EXPECT_EQ(count, static_cast<int>(c.m_aRailA.size()));
    EXPECT_NEAR(sum / count, 20.0, 0.5);
}

std::vector<int> Kinds(const OIOutputStruct* head)
{
    std::vector<int> kinds;
    // The first node is the placeholder the list is built on, so counting starts after it; a null
    // head gives an empty list.
    for (const OIOutputStruct* n = head ? head->next : nullptr; n; n = n->next)
        kinds.push_back(n->kind);
    return kinds;
}

int CountOf(const std::vector<int>& kinds, int kind)
{
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
}

TEST(ColumnOutput, ASatinPieceWritesBothRailsBetweenItsEntryAndExit)
{
    for (const double scale : {1.0, 2.0}) {
        ColumnOfRing piece(Bar(100, 20));
        piece.Interpreted();
        std::vector<CColumnInterpreter> columns;
        // `OutputWalk` takes the whole set of pieces, because links name their neighbours by
        // index. The reference `c` is taken after the push, which could otherwise leave it
        // dangling.
        columns.push_back(std::move(piece.column));
        CColumnInterpreter& c = columns[0];
        CDPoint entry(0, 10), exit(100, 20);
        // The column stores plain pointers to this local point, so it must outlive the walk.
        c.m_pEntry = c.m_pEntryA = &exit;
        OIOutputStruct* head = AppendOutputNode(nullptr, 0, 0, 0);
        CDPoint at = entry;
        c.OutputWalk(head, 0, 0, scale, columns, at, 0, 0, nullptr);
        const std::vector<int> kinds = Kinds(head);
        ASSERT_GE(kinds.size(), 6u);
        EXPECT_EQ(kinds.front(), 1014);
        EXPECT_EQ(CountOf(kinds, OIKind::kHoleStart), 1);
        // The entry and exit nodes close the list, after the stitching they belong to.
        EXPECT_EQ(kinds[kinds.size() - 2], OIKind::kEntry);
        EXPECT_EQ(kinds.back(), OIKind::kExit);
        double largestX = 0.0;
        for (const OIOutputStruct* n = head->next; n; n = n->next)
            if (n->kind == OIKind::kPoint)
                largestX = std::max(largestX, n->x);
        // Coordinates are multiplied by 3.5277... and divided by the scale: x = 100 is written as
        // about 352.78 at scale 1 and 176.39 at scale 2.
        EXPECT_NEAR(largestX, 100 * 3.5277777777777777 / scale, 1e-6);
        EXPECT_EQ(c.m_bVisited, 1);
        // A second walk over a visited piece writes nothing.
        OIOutputStruct* tail = head;
        while (tail->next)
            tail = tail->next;
        // Getting the same tail back shows that no node was appended.
        EXPECT_EQ(c.OutputWalk(tail, 0, 0, scale, columns, at, 0, 0, nullptr), tail);
        FreeOutputList(head);
    }
}

TEST(ColumnOutput, WalksAlongTheCentreAndServesABranchBeforeItsOwnStitching)
{
    ColumnOfRing first(Bar(100, 20));
    ColumnOfRing second(testing::SteppedRing({{100, 0}, {200, 0}, {200, 20}, {100, 20}}, 5));
    first.Interpreted();
    second.Interpreted();
    std::vector<CColumnInterpreter> columns;
    columns.push_back(std::move(first.column));
    columns.push_back(std::move(second.column));
    ColumnLink link;
    // The link holds the edge both bars share, from (100, 0) to (100, 20). Each piece stores it
    // with the other's index.
    link.first = CDPoint(100, 0);
    link.second = CDPoint(100, 20);
    link.neighbour = 1;
    columns[0].m_aLinks.push_back(link);
    link.neighbour = 0;
    columns[1].m_aLinks.push_back(link);
    CDPoint entry(0, 0);
    columns[0].m_pEntry = columns[0].m_pEntryA = &entry;
    OIOutputStruct* head = AppendOutputNode(nullptr, 0, 0, 0);
    CDPoint at(0, 10);
    columns[0].OutputWalk(head, 0, 0, 1.0, columns, at, 0, 0, nullptr);
    const std::vector<int> kinds = Kinds(head);
    // Each of the two pieces writes one 1014 node.
    EXPECT_EQ(CountOf(kinds, 1014), 2);
    EXPECT_EQ(CountOf(kinds, OIKind::kRunStart), 1);
    // The list opens with a run: the walk first travels through the first bar to reach its
    // neighbour, and stitches the first bar on the way back.
    EXPECT_EQ(kinds.front(), OIKind::kRunStart);
    EXPECT_EQ(columns[1].m_bVisited, 1);
    FreeOutputList(head);

    // As a walk along the centre, the same pieces write only points.
    for (CColumnInterpreter& c : columns) {
        // Visited pieces are skipped, so without this reset the second walk would write nothing.
        c.m_bVisited = 0;
        c.m_nOutputMode = 1;
    }
    columns[0].m_pEntry = columns[0].m_pEntryA = &entry;
    head = AppendOutputNode(nullptr, 0, 0, 0);
    columns[0].OutputWalk(head, 0, 0, 1.0, columns, at, 0, 0, nullptr);
    const std::vector<int> walked = Kinds(head);
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(walked.empty());
    for (const int kind : walked)
        EXPECT_TRUE(kind == OIKind::kPoint || kind == OIKind::kSmoothPoint || kind == OIKind::kCurveHandle) << kind;
    FreeOutputList(head);
}

TEST(ColumnSides, CentreLineAndNarrowestPairOfASpan)
{
    ColumnOfRing piece(Bar(100, 20));
    CColumnInterpreter& c = piece.Interpreted().column;
    std::vector<CDPoint> a, b;
    double width = 0.0;
    // The index names the rail-A point of the last pair, hence size minus 2.
    const int last = static_cast<int>(c.m_aDirectionLines.size()) - 2;
    c.CollectSides(0, last, a, b, width, 1, 0, nullptr);
    ASSERT_GE(a.size(), 2u);
    EXPECT_NEAR(width, 20.0, 1e-6);
    // The centre line of a bar from y = 0 to y = 20 runs at y = 10.
    for (const CDPoint& p : a)
        EXPECT_NEAR(p.y, 10.0, 1e-6);
    // A quarter of the entries is half the number of pairs, so the straight centre line has to be
    // thinned out, not copied pair by pair.
    EXPECT_LT(a.size(), c.m_aDirectionLines.size() / 4);
    int search = 0;
    // Arc lengths outside the rail are clamped: -5 gives the first point and 1e9 the last. An
    // empty rail gives a point at 0.
    EXPECT_EQ(CColumnInterpreter::PointAtArc(-5, search, c.m_aRailA, 0, 10, -1).x, c.m_aRailA.front().x);
    search = 0;
    const int top = static_cast<int>(c.m_aRailA.size()) - 1;
    EXPECT_EQ(CColumnInterpreter::PointAtArc(1e9, search, c.m_aRailA, 0, top, -1).x, c.m_aRailA.back().x);
    EXPECT_EQ(CColumnInterpreter::PointAtArc(3, search, {}, 0, 0, -1).x, 0.0);
}

/// The caller's side of drawing: lines and markers drawn on a picture surface, hits within three pixels.
struct Canvas {
    PictureSurface surface{260, 60};
    std::vector<int> codes;
    SurfacePoint at;

    // Static, so that it can be passed as a plain function pointer; the canvas comes back through
    // `user`.
    static int Draw(int code, void* point, void* user)
    {
        auto& canvas = *static_cast<Canvas*>(user);
        canvas.codes.push_back(code);
        // Leaves before `point` is looked at, as this code draws nothing.
        if (code == -1)
            return 0;
        const auto* p = static_cast<const CPoint2D*>(point);
        // Here `point` is an array of two points, and the answer tells whether they lie within 3
        // units of each other. It is the one code that can answer other than 0.
        if (code == -100)
            return std::hypot(p[0].x - p[1].x, p[0].y - p[1].y) <= 3.0 ? 1 : 0;
        // The offset of 20 leaves a margin: a bar of 200 x 20 covers 20 to 220 by 20 to 40 on the
        // 260 x 60 surface, so markers at its edge are not clipped.
        const SurfacePoint s{static_cast<int>(std::lround(p->x)) + 20, static_cast<int>(std::lround(p->y)) + 20};
        if (code == 0)
            canvas.at = s;
        else if (code == 1) {
            // `at` changes on code 0 alone, so every line starts from the last move and not from
            // the end of the line before.
            canvas.surface.MoveTo(canvas.at);
            canvas.surface.LineTo(s);
        } else
            canvas.surface.Rectangle({s.x - 2, s.y - 2, s.x + 3, s.y + 3});
        return 0;
    }
};

TEST(ColumnDragging, MarkersDragAlongTheirRailAndEscapeRestoresExactly)
{
    ColumnOfRing piece(Bar(200, 20));
    CColumnInterpreter& c = piece.Interpreted().column;
    ASSERT_GE(c.m_aPosA.size(), 3u);
    Canvas canvas;
    ScriptedDrag drag;
    OIDrawParams params;
    params.dScale = 1.0;
    params.draw = &Canvas::Draw;
    params.userData = &canvas;
    params.input = &drag;
    const std::vector<std::uint32_t> blank = canvas.surface.GetPicture().Pixels();
    c.DrawDirectionLines(&canvas.surface, params);
    const std::vector<std::uint32_t> drawn = canvas.surface.GetPicture().Pixels();
    EXPECT_NE(drawn, blank);
    // Drawing has to leave the raster mode at Copy, whatever it used in between.
    EXPECT_EQ(canvas.surface.CurrentRasterMode(), RasterMode::Copy);

    int search = 0;
    const double started = c.m_aPosA[1];
    const CDPoint marker
        = CColumnInterpreter::PointAtArc(started, search, c.m_aRailA, 0, static_cast<int>(c.m_aRailA.size()) - 1, -1);
    const std::vector<double> posA = c.m_aPosA, posB = c.m_aPosB;
    const int ends[4] = {c.m_nRailAStart, c.m_nRailAEnd, c.m_nRailBStart, c.m_nRailBEnd};

    // Moved about, then Escape: positions, rail ends and the picture are as before.
    drag.script.Add(Event(InputEventKind::MouseMove, marker.x + 7, marker.y));
    drag.script.Add(Event(InputEventKind::MouseMove, marker.x + 12, marker.y + 3));
    drag.script.Add(Event(InputEventKind::KeyDown, 0, 0, InputKey::kEscape));
    // A cancelled drag still answers 3, so the caller cannot tell from the result whether
    // positions changed.
    EXPECT_EQ(c.HitTestDirectionLines(&canvas.surface, params, static_cast<int>(marker.x), static_cast<int>(marker.y),
                  0, 0, 0, nullptr, 1.0),
        3);
    EXPECT_EQ(c.m_aPosA, posA);
    EXPECT_EQ(c.m_aPosB, posB);
    EXPECT_EQ(c.m_nRailAStart, ends[0]);
    EXPECT_EQ(c.m_nRailBEnd, ends[3]);
    // The mouse is released once even though the drag ended by a key.
    EXPECT_EQ(drag.released, 1);
    // Escape undoes the movement but keeps the marker selected.
    EXPECT_EQ(c.m_aSelected, std::vector<int>{1});
    EXPECT_NE(std::find(canvas.codes.begin(), canvas.codes.end(), 200), canvas.codes.end());
    // The selection is still on the picture, so it must be cleared before the pixels can match the
    // first drawing.
    c.ClearSelection(&canvas.surface, params);
    EXPECT_EQ(canvas.surface.GetPicture().Pixels(), drawn);

    // A click without moving selects and changes nothing.
    drag.script.Add(Event(InputEventKind::LeftUp, marker.x, marker.y));
    // A button release without a move answers 4, which sets a plain click apart from a drag.
    EXPECT_EQ(c.HitTestDirectionLines(&canvas.surface, params, static_cast<int>(marker.x), static_cast<int>(marker.y),
                  0, 0, 0, nullptr, 1.0),
        4);
    EXPECT_EQ(c.m_aPosA, posA);

    // Dragged far past its neighbour, the end stops at the neighbour's position.
    drag.script.Add(Event(InputEventKind::MouseMove, marker.x + 5, marker.y));
    drag.script.Add(Event(InputEventKind::LeftUp, marker.x + 500, marker.y));
    EXPECT_EQ(c.HitTestDirectionLines(&canvas.surface, params, static_cast<int>(marker.x), static_cast<int>(marker.y),
                  0, 0, 0, nullptr, 1.0),
        3);
    EXPECT_EQ(c.m_aPosA[1], posA[2]);

    // Without a window to capture the mouse no drag starts.
    params.input = nullptr;
    search = 0;
    const CDPoint moved = CColumnInterpreter::PointAtArc(
        c.m_aPosA[2], search, c.m_aRailA, 0, static_cast<int>(c.m_aRailA.size()) - 1, -1);
    const int mx = static_cast<int>(moved.x), my = static_cast<int>(moved.y);
    EXPECT_EQ(c.HitTestDirectionLines(&canvas.surface, params, mx, my, 0, 0, 0, nullptr, 1.0), 0);
    // A fifth argument of 1 asks for the hit alone, which needs no mouse input and answers 1.
    EXPECT_EQ(c.HitTestDirectionLines(&canvas.surface, params, mx, my, 1, 0, 0, nullptr, 1.0), 1);
}

TEST(ColumnDragging, EndLinesSlideAlongTheOutline)
{
    ColumnOfRing piece(Bar(200, 20));
    CColumnInterpreter& c = piece.Interpreted().column;
    Canvas canvas;
    ScriptedDrag drag;
    OIDrawParams params;
    params.dScale = 1.0;
    params.draw = &Canvas::Draw;
    params.userData = &canvas;
    params.input = &drag;
    c.DrawDirectionLines(&canvas.surface, params);
    int search = 0;
    const CDPoint marker = CColumnInterpreter::PointAtArc(
        c.m_aPosA.front(), search, c.m_aRailA, 0, static_cast<int>(c.m_aRailA.size()) - 1, -1);
    const int ends[4] = {c.m_nRailAStart, c.m_nRailAEnd, c.m_nRailBStart, c.m_nRailBEnd};
    const std::vector<double> posA = c.m_aPosA;
    const int x = static_cast<int>(marker.x), y = static_cast<int>(marker.y);

    // While it slides the ring's own end lines are shown; Escape puts every end back.
    drag.script.Add(Event(InputEventKind::MouseMove, 40, 0));
    drag.script.Add(Event(InputEventKind::KeyDown, 0, 0, InputKey::kEscape));
    // A sixth argument of 1 makes the end line slide along the outline instead of moving a marker
    // along its rail.
    EXPECT_EQ(c.HitTestDirectionLines(&canvas.surface, params, x, y, 0, 1, 0, nullptr, 1.0), 3);
    EXPECT_EQ(c.m_bDragEnds, 0);
    // Both ends of both rails are compared, because sliding one line could disturb the other end
    // too.
    EXPECT_EQ((std::vector<int>{c.m_nRailAStart, c.m_nRailAEnd, c.m_nRailBStart, c.m_nRailBEnd}),
        (std::vector<int>{ends[0], ends[1], ends[2], ends[3]}));
    EXPECT_EQ(c.m_aPosA, posA);

    // Released on the bottom side, the start line takes the straight stretch there and the piece is analysed
    // again.
    drag.script.Add(Event(InputEventKind::MouseMove, 40, 0));
    drag.script.Add(Event(InputEventKind::LeftUp, 40, 0));
    EXPECT_EQ(c.HitTestDirectionLines(&canvas.surface, params, x, y, 0, 1, 0, nullptr, 1.0), 3);
    EXPECT_EQ(c.m_bDragEnds, 0);
    EXPECT_TRUE(c.m_aSelected.empty());
    // The new analysis may sample the rails differently, so no fixed size is expected, but points
    // must still pair up by index.
    EXPECT_EQ(c.m_aRailA.size(), c.m_aRailB.size());
}

TEST(ColumnDragging, DrawModeThreeShowsOnlyTheEndLines)
{
    ColumnOfRing piece(Bar(200, 20));
    CColumnInterpreter& c = piece.Interpreted().column;
    // Without an interior line the two modes would give the same counts.
    ASSERT_GE(c.m_aPosA.size(), 3u);
    for (const int mode : {0, 3}) {
        // A new canvas for each mode starts with an empty code list, so the counts do not add up
        // across modes.
        Canvas canvas;
        OIDrawParams params;
        params.dScale = 1.0;
        params.nDrawMode = mode;
        params.draw = &Canvas::Draw;
        params.userData = &canvas;
        c.DrawDirectionLines(&canvas.surface, params);
        const int interior = static_cast<int>(std::count(canvas.codes.begin(), canvas.codes.end(), 100));
        const int ends = static_cast<int>(std::count(canvas.codes.begin(), canvas.codes.end(), 102));
        EXPECT_EQ(ends, 4);
        // Each line has a marker on both rails: the two end lines give four of code 102, and with
        // five lines in all the three interior ones would give six of code 100.
        EXPECT_EQ(interior, mode == 3 ? 0 : 2 * (static_cast<int>(c.m_aPosA.size()) - 2));
    }
}

} // namespace
} // namespace corvantia::interpreter
