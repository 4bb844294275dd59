/*
 * Builds small trees of islands and checks which points lie inside them and which island owns each
 * stretch of a line drawn through them. The trees are made in one order: add the child, close its
 * outlines, set its tile steps, call PrepareIslands, and then ask IsPointInside or CrossLine.
 * CrossLine answers with a list of enter and leave records, which the tests replay on a stack, so
 * that the island on top after a record owns the line up to the next one. The last test goes
 * through the whole engine instead, filling a square that has a split in it and measuring the
 * stitches that come out.
 */
#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/regions/islands/IslandCrossings.h"
#include "fillengine/regions/islands/IslandOutline.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {
namespace {

using fixtures::Polygon;

// Gives the four corners without repeating the first; whoever needs a closed ring adds that point,
// as AddClosedOutline does.
Polygon Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// Replaces the pending points with the outline, repeats its first point at the end and closes it.
// A second call on the same island adds a further outline rather than replacing the first, which
// is how a hole is made. The outline must hold at least one point, since front() is read.
void AddClosedOutline(CIslandOutline& island, const Polygon& outline)
{
    island.pendingPoints = outline;
    island.pendingPoints.push_back(outline.front());
    island.CloseOutline();
}

TEST(SplitIslands, PointsInsideFollowHolesTilesAndTheStitchLine)
{
    CIslandOutline root(CIslandOutline::kRootType);
    CIslandOutline& ring = *root.AddChild(CIslandOutline::kFillSplit);
    AddClosedOutline(ring, Square(0, 0, 100));
    // The second outline lies within the first and so cuts a hole from 30 to 70 both ways: (50,
    // 50) is then outside, while (10, 50), level with the hole but left of it, is inside.
    AddClosedOutline(ring, Square(30, 30, 40));
    CIslandOutline& tiles = *root.AddChild(CIslandOutline::kSplit);
    AddClosedOutline(tiles, Square(200, 0, 10));
    tiles.tiled = 1;
    // Steps of 20 under a tile of 10 leave gaps of 10. (245, 45) is (205, 5) moved by two steps of
    // each kind and so is inside; (215, 5) falls in the gap between x 210 and 220.
    tiles.tileStepA = {20, 0};
    tiles.tileStepB = {0, 20};
    root.PrepareIslands();
    EXPECT_EQ(ring.firstOutlineClosed, 1);

    struct Case {
        const CIslandOutline* island;
        CPoint2D p;
        int inside;
    };
    const Case cases[] = {
        {&ring, {10, 10}, 1},
        {&ring, {50, 50}, 0},
        {&ring, {150, 50}, 0},
        {&ring, {10, 50}, 1},
        {&tiles, {205, 5}, 1},
        {&tiles, {245, 45}, 1},
        {&tiles, {215, 5}, 0},
        {&tiles, {205, 65}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.island->IsPointInside(c.p.x, c.p.y), c.inside) << c.p.x << " " << c.p.y;

    // Along a bent stitch line a position stands for the point of the polyline at that share of the way.
    ring.linePolyline = {{-20, 50}, {10, 50}, {10, 90}};
    // Positions run from 0 to 100 over a polyline 70 units long that bends after 30 of them.
    // Position 75 is therefore past the bend, at x 10 between the rim and the hole, while position
    // 10 is still on the first leg, left of the ring.
    ring.lineStart = 0.0;
    ring.lineEnd = 100.0;
    EXPECT_EQ(ring.IsPointInside(75.0, 0.0), 1); // (10, 70)
    EXPECT_EQ(ring.IsPointInside(10.0, 0.0), 0); // (-14, 50)
}

TEST(SplitIslands, EveryCopyOfTilesTurnedAndSkewedHoldsItsPoints)
{
    // Copies far from the first, on either side, under steps that run askew to the rows and to each other.
    CIslandOutline root(CIslandOutline::kRootType);
    CIslandOutline& tiles = *root.AddChild(CIslandOutline::kSplit);
    AddClosedOutline(tiles, Square(200, 0, 6));
    tiles.tiled = 1;
    tiles.tileStepA = {20 * std::cos(0.5), 20 * std::sin(0.5)};
    tiles.tileStepB = {-8, 18};
    root.PrepareIslands();

    const CPoint2D centre(203, 3);
    // Half of both steps together leads to the middle of the cell between four copies. The four
    // centres lie about (4.8, 13.8) and (12.8, -4.2) away from it, to either side, and each of
    // these is more than the tile's half side of 3 along one axis, so no copy reaches the point.
    const CPoint2D between = (tiles.tileStepA + tiles.tileStepB) * 0.5;
    // Rows and columns take both signs, alike and opposed, so that the copies tested lie on
    // different sides of the first tile.
    for (const auto& [row, column] : {std::pair{0, 0}, {-3, 4}, {2, -5}, {6, 6}, {-7, -2}, {9, -9}}) {
        const CPoint2D copy = centre + tiles.TileOffset(row, column);
        EXPECT_EQ(tiles.IsPointInside(copy.x, copy.y), 1) << row << " " << column;
        const CPoint2D gap = copy + between;
        EXPECT_EQ(tiles.IsPointInside(gap.x, gap.y), 0) << row << " " << column;
    }
}

TEST(SplitIslands, LineCrossingsOwnTheStretchesOfTheInnermostFillSplit)
{
    CIslandOutline root(CIslandOutline::kRootType);
    CIslandOutline& outer = *root.AddChild(CIslandOutline::kFillSplit);
    AddClosedOutline(outer, Square(100, -50, 200));
    CIslandOutline& inner = *outer.AddChild(CIslandOutline::kFillSplit);
    AddClosedOutline(inner, Square(150, -20, 40));
    root.PrepareIslands();

    {
        // Only the root: the two ends.
        CIslandOutline alone(CIslandOutline::kRootType);
        IslandLineList list;
        std::vector<CPoint2D> points;
        CrossLine(&alone, list, {{0, 0}, {400, 0}}, {0, 0}, {400, 0}, points);
        // With no split in the tree the records are just the root's enter and leave at the ends of
        // the line.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(points, (std::vector<CPoint2D>{{0, 0}, {400, 0}}));
    }

    IslandLineList list;
    std::vector<CPoint2D> points;
    CrossLine(&root, list, {{0, 0}, {400, 0}}, {0, 0}, {400, 0}, points);
    std::vector<std::pair<double, const CIslandOutline*>> stretches;
    std::vector<const CIslandOutline*> open;
    for (const IslandLineOut& r : list) {
        ASSERT_TRUE(r.matched);
        if (r.enter)
            open.push_back(r.island);
        else
            open.pop_back();
        // The owner is read after the record has been applied: leaving the inner split at 190
        // uncovers the outer one, and leaving the last open island gives null.
        stretches.emplace_back(r.t, open.empty() ? nullptr : open.back());
    }
    // 0..100 the fill, 100..150 the outer split, 150..190 the inner one, 190..300 the outer one again.
    const auto ownerAt = [&](double t) {
        // The search does not stop at the first match, so the last record at or before t decides,
        // also where several records share one position.
        const CIslandOutline* owner = nullptr;
        for (const auto& [at, who] : stretches)
            if (at <= t)
                owner = who;
        return owner;
    };
    EXPECT_EQ(ownerAt(50), &root);
    EXPECT_EQ(ownerAt(120), &outer);
    EXPECT_EQ(ownerAt(170), &inner);
    EXPECT_EQ(ownerAt(250), &outer);
    EXPECT_EQ(ownerAt(350), &root);
}

/// Which island owns each stretch of the line at height y, crossed in either direction; `expected` gives the
/// owner at sample positions.
void ExpectOwners(CIslandOutline& root, double y, const std::vector<std::pair<double, const CIslandOutline*>>& expected)
{
    // Both directions must give the same owners, so an answer that hangs on the order in which the
    // outlines are met shows up here.
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        const CPoint2D from(ascending ? -10 : 410, y);
        const CPoint2D to(ascending ? 410 : -10, y);
        IslandLineList list;
        std::vector<CPoint2D> points;
        CrossLine(&root, list, {from, to}, from, to, points);
        std::vector<std::pair<double, const CIslandOutline*>> changes;
        std::vector<const CIslandOutline*> open;
        for (const IslandLineOut& r : list) {
            // A failed assertion returns from this helper only; the calling test carries on with
            // its next statement.
            ASSERT_TRUE(r.matched);
            if (r.enter) {
                open.push_back(r.island);
            } else {
                ASSERT_FALSE(open.empty());
                // Leaves must undo enters strictly from the innermost outwards. An island that
                // reaches beyond its parent therefore has to be left before the parent is, or the
                // stack would name a wrong owner.
                ASSERT_EQ(open.back(), r.island);
                open.pop_back();
            }
            changes.emplace_back(r.t, open.empty() ? nullptr : open.back());
        }
        for (const auto& [t, owner] : expected) {
            const CIslandOutline* found = nullptr;
            // A record's t is the x of the crossing, not the distance run, so it falls as the line
            // runs from 410 to -10 and the comparison turns round with it. The records come in the
            // line's order, which makes the last match the nearest one already passed.
            for (const auto& [at, who] : changes)
                if (ascending ? at <= t : at >= t)
                    found = who;
            EXPECT_EQ(found, owner) << t;
        }
    }
}

TEST(SplitIslands, AFillSplitOwnsWhatItSharesWithAllItsParentsAndNothingElse)
{
    {
        // The parent has two notches in its top; the inner split spans both, so one of the parent's stretches
        // lies inside the inner split with no end of the inner split beside it.
        CIslandOutline root(CIslandOutline::kRootType);
        CIslandOutline& notched = *root.AddChild(CIslandOutline::kFillSplit);
        AddClosedOutline(notched,
            {{0, 0}, {300, 0}, {300, 100}, {220, 100}, {220, 50}, {200, 50}, {200, 100}, {120, 100}, {120, 50},
                {100, 50}, {100, 100}, {0, 100}});
        CIslandOutline& inner = *notched.AddChild(CIslandOutline::kFillSplit);
        AddClosedOutline(inner, {{50, 60}, {250, 60}, {250, 90}, {50, 90}});
        root.PrepareIslands();
        // At height 75 the parent covers 0 to 100, 120 to 200 and 220 to 300, and the inner split
        // 50 to 250. The middle stretch of the parent is wholly the inner split's, and both
        // notches fall back to the root although the inner split spans them.
        ExpectOwners(root, 75,
            {{20, &notched}, {70, &inner}, {110, &root}, {160, &inner}, {210, &root}, {240, &inner}, {270, &notched}});
    }
    {
        // Each split reaches out of its parent; the innermost lies wholly outside its grandparent.
        CIslandOutline root(CIslandOutline::kRootType);
        CIslandOutline& outer = *root.AddChild(CIslandOutline::kFillSplit);
        AddClosedOutline(outer, {{100, -50}, {200, -50}, {200, 50}, {100, 50}});
        CIslandOutline& middle = *outer.AddChild(CIslandOutline::kFillSplit);
        AddClosedOutline(middle, {{150, -40}, {300, -40}, {300, 40}, {150, 40}});
        CIslandOutline& inner = *middle.AddChild(CIslandOutline::kSatinSplit);
        AddClosedOutline(inner, {{250, -30}, {350, -30}, {350, 30}, {250, 30}});
        root.PrepareIslands();
        // The outer split covers 100 to 200, the middle one 150 to 300 and the innermost 250 to
        // 350. The middle one owns only 150 to 200, which it shares with the outer one; at 280 the
        // two inner splits overlap, but the outer one is absent, so the root owns it.
        ExpectOwners(root, 0.5, {{50, &root}, {120, &outer}, {170, &middle}, {230, &root}, {280, &root}, {380, &root}});

        // A plain split there cuts no row where its parent owns nothing.
        CIslandOutline& cut = *middle.AddChild(CIslandOutline::kSplit);
        AddClosedOutline(cut, {{180, -20}, {260, -20}, {260, 20}, {180, 20}});
        // The tree has gained a child since it was last prepared, so it is prepared again before
        // the next crossing.
        root.PrepareIslands();
        IslandLineList list;
        std::vector<CPoint2D> points;
        CrossLine(&root, list, {{-10, 0.5}, {410, 0.5}}, {-10, 0.5}, {410, 0.5}, points);
        std::vector<double> cuts;
        for (const IslandLineOut& r : list)
            if (r.island == &cut)
                cuts.push_back(r.t);
        // The plain split runs from 180 to 260, but its parent owns nothing beyond 200, so only
        // the cut at 180 remains.
        EXPECT_EQ(cuts, std::vector<double>{180.0});
    }
}

TEST(SplitIslands, TileCopiesThatOverlapOrTouchOwnWhatTheyCoverAsOneCopyWould)
{
    // The tile frame is the user's: its steps may be shorter than the tile. Copies repeat every 30 units along
    // the rows and every 50 across them, inside a fill split from 0 to 300; a point in two copies belongs to the
    // tiles as a point in one copy does.
    const Polygon diamond{{23, 35}, {43, 20}, {63, 35}, {43, 50}};
    struct Case {
        const char* name;
        Polygon tile;
        double y;
    };
    // Copies 30 apart overlap by 10 when the square is 40 wide and meet edge to edge when it is
    // 30. The diamond is 40 wide at height 35, but at 46 only about 10.7, from 37.7 to 48.3, which
    // leaves the split showing between copies.
    const Case cases[] = {
        {"overlapping squares", Square(23, 20, 40), 30},
        {"touching squares", Square(23, 20, 30), 30},
        {"diamonds overlapping across their middles", diamond, 35},
        {"diamonds apart near their tips", diamond, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIslandOutline root(CIslandOutline::kRootType);
        CIslandOutline& split = *root.AddChild(CIslandOutline::kFillSplit);
        AddClosedOutline(split, Square(0, 0, 300));
        CIslandOutline& tiles = *split.AddChild(CIslandOutline::kFillSplit);
        AddClosedOutline(tiles, c.tile);
        tiles.tiled = 1;
        tiles.tileStepA = {30, 0};
        tiles.tileStepB = {0, 50};
        root.PrepareIslands();
        // The line meets the copies of one row only.
        std::vector<Polygon> copies;
        // These shifts take in every copy that can reach into the split: the one at -2 still
        // covers -37 to 3 when the tile is 40 wide, and the one at 9 begins at 293.
        for (int i = -2; i <= 10; ++i) {
            copies.push_back(c.tile);
            for (CPoint2D& p : copies.back())
                p.x += 30.0 * i;
        }
        // Square copies cover -5 and 305 as well, yet the root owns both places, because the tiles
        // own nothing outside the split that holds them.
        std::vector<std::pair<double, const CIslandOutline*>> expected{{-5, &root}, {305, &root}};
        for (double x = 1.3; x < 300; x += 3.7) {
            // Samples almost on the edge of a copy are left out, as rounding could put them on
            // either side.
            if (fixtures::DistanceToOutline(copies, {x, c.y}) < 0.1)
                continue;
            // One copy holding the point is enough. Counting copies in pairs would wrongly turn
            // the overlap from 53 to 63 into a hole.
            const bool tiled = std::any_of(copies.begin(), copies.end(), [&](const Polygon& copy) {
                return fixtures::Inside({copy}, {x, c.y});
            });
            expected.emplace_back(x, tiled ? &tiles : &split);
        }
        ExpectOwners(root, c.y, expected);
    }
}

TEST(SplitIslands, AFillSplitSewsItsRowsWithItsOwnStitchLength)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = 70.0;
    request.SetEntryPoint(0, 0);
    request.SetExitPoint(400, 400);
    const Polygon split = Square(120, 120, 160);
    // A copy of the request's own parameters, so that the split differs from the rest in stitch
    // length alone and the change does not reach the surrounding fill.
    CSGStitchLineParams fine = *request.GetFillParams();
    fine.StLength = 15.0;
    request.BeginSplit(CIslandOutline::kFillSplit, 1);
    request.SetSplitFillParams(&fine);
    request.BeginSplitOutline();
    for (const CPoint2D& p : split)
        request.AddSplitPoint(p.x, p.y);
    // The split's outline is closed by hand here, by adding its first corner again before the
    // outline is ended.
    request.AddSplitPoint(split.front().x, split.front().y);
    request.EndSplitOutline();
    request.EndSplit();

    const Polygon outline = Square(0, 0, 400);
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    polygon.BeginOutline();
    polygon.AddPoint(0, 0, 0, -1, nullptr, nullptr);
    // The index runs to 4 and wraps round to corner 0, so the last line leads back to the starting
    // point.
    for (std::size_t i = 1; i <= outline.size(); ++i)
        polygon.AddLineTo(outline[i % 4].x, outline[i % 4].y, nullptr, nullptr);
    polygon.EndOutline();
    polygon.EndObject();
    std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, nullptr, effects, request, nullptr);
    // The direction line is taken off only after the fill has been made with it.
    effects.PopTransformation();
    std::vector<CPoint2D> stitches;
    fixtures::RecordStitches(*fill);
    for (int i = 0; i < fill->NumberOfStitches(); ++i) {
        CPoint2D p;
        int flag = 0;
        fill->GetStitch(i, p.x, p.y, flag);
        stitches.push_back(p);
    }
    fixtures::Render("split-fill", {outline, split}, stitches);
    {
        // A close look at the split's left edge: the needle points as small crosses.
        const Polygon window = Square(80, 100, 100);
        std::vector<std::vector<CPoint2D>> marks;
        for (const CPoint2D& p : stitches)
            if (fixtures::Inside({window}, p)) {
                marks.push_back({p + CPoint2D(-0.6, 0), p + CPoint2D(0.6, 0)});
                marks.push_back({p + CPoint2D(0, -0.6), p + CPoint2D(0, 0.6)});
            }
        fixtures::RenderPolylines("split-fill-close", {window, split}, marks);
    }

    // Along the rows (steps that keep their height), stitches well inside the split are short, those well
    // outside it long.
    double longestInside = 0.0;
    double longestOutside = 0.0;
    int outsideSteps = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D& a = stitches[i - 1];
        const CPoint2D& b = stitches[i];
        // A step that changes height by more than 0.5 leads from one row to another and says
        // nothing about the stitch length along a row.
        if (std::fabs(a.y - b.y) > 0.5)
            continue;
        const CPoint2D mid = (a + b) * 0.5;
        const double gap = fixtures::DistanceToOutline({split}, mid);
        // Stitches near the split's edge may belong to either side, so they are not judged. What
        // counts as inside is the square from 140 to 260 both ways.
        if (gap < 20.0)
            continue;
        if (fixtures::Inside({split}, mid)) {
            longestInside = std::max(longestInside, a.Distance(b));
        } else {
            longestOutside = std::max(longestOutside, a.Distance(b));
            ++outsideSteps;
        }
    }
    // Makes sure that enough row stitches outside the split were measured for the longest of them
    // to mean something.
    EXPECT_GT(outsideSteps, 100);
    EXPECT_LE(longestInside, 15.0 + 1e-6);
    // Well above the split's 15 and below the allowed 70, this shows that the short length stayed
    // within the split.
    EXPECT_GT(longestOutside, 40.0);
    EXPECT_LE(fixtures::WidestGap({outline}, stitches, 3.0), 3.0 + 5.0);
}

} // namespace
} // namespace corvantia
