#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/segments/SegmentRegion.h"
#include "fillengine/segments/Segment.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace corvantia {
namespace {

using fixtures::Polygon;

std::unique_ptr<COutlineRegion> RegionOf(const Polygon& ring)
{
    auto region = std::make_unique<COutlineRegion>();
    region->newOutline = 1;
    int key = 1;
    for (const CPoint2D& p : ring)
        region->AddPoint(key++, p.x, p.y, 0, 0, 0);
    return region;
}

CRegionPoint* PointAt(COutlineRegion& region, const CPoint2D& at)
{
    CRegionPoint* found = nullptr;
    region.ForEachPoint([&](CRegionPoint* p) {
        if (p->position == at)
            found = p;
    });
    return found;
}

void Link(COutlineRegion& region, const CPoint2D& a, const CPoint2D& b)
{
    CRegionPoint* p = PointAt(region, a);
    CRegionPoint* q = PointAt(region, b);
    ASSERT_TRUE(p && q);
    region.AddDirectionLink(p, q);
}

std::vector<CSegmentRegion*> Regions(const CSegmentRegionList& list)
{
    std::vector<CSegmentRegion*> all;
    for (const auto& r : list.regions)
        all.push_back(r.get());
    return all;
}

/// The regions joined to `start` through neighbour lists.
std::set<const CSegmentRegion*> ChainOf(const CSegmentRegion* start)
{
    std::set<const CSegmentRegion*> reached;
    std::vector<const CSegmentRegion*> todo{start};
    while (!todo.empty()) {
        const CSegmentRegion* r = todo.back();
        todo.pop_back();
        if (!reached.insert(r).second)
            continue;
        todo.insert(todo.end(), r->successors.begin(), r->successors.end());
        todo.insert(todo.end(), r->predecessors.begin(), r->predecessors.end());
    }
    return reached;
}

TEST(SegmentRegions, OneChordCutsABarIntoTwoChainedPieces)
{
    const Polygon bar{{0, 0}, {200, 0}, {400, 0}, {400, 100}, {200, 100}, {0, 100}};
    const std::unique_ptr<COutlineRegion> region = RegionOf(bar);
    Link(*region, {200, 0}, {200, 100});
    CSegmentRegionList list;
    list.Build(*region);
    const std::vector<CSegmentRegion*> pieces = Regions(list);
    ASSERT_EQ(pieces.size(), 2u);
    CSegmentRegion* root = list.Root();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->predecessors.empty());
    CSegmentRegion* other = pieces[0] == root ? pieces[1] : pieces[0];
    ASSERT_EQ(root->successors.size(), 1u);
    EXPECT_EQ(root->successors.front(), other);
    ASSERT_EQ(other->predecessors.size(), 1u);
    EXPECT_EQ(other->predecessors.front(), root);
    // The chord is the root's far end and the other piece's start, and bounds both: it is closed.
    EXPECT_TRUE((root->c && root->d) && (other->a && other->b));
    EXPECT_EQ(std::set<CRegionPoint*>({root->c, root->d}), std::set<CRegionPoint*>({other->a, other->b}));
    const CRegionPoint* end = PointAt(*region, {200, 0});
    ASSERT_FALSE(end->directionLinks.empty());
    EXPECT_EQ(end->directionLinks.front().useCount, 2);
    for (CSegmentRegion* piece : pieces) {
        ASSERT_TRUE(piece->segment);
        EXPECT_TRUE(piece->segment->mapping) << "every piece gets its strip mapping";
        // Each piece lies on one side of the chord.
        double minX = 1e300, maxX = -1e300;
        for (const CRegionPoint* p : piece->boundary) {
            minX = std::min(minX, p->position.x);
            maxX = std::max(maxX, p->position.x);
        }
        EXPECT_TRUE((minX == 0 && maxX == 200) || (minX == 200 && maxX == 400)) << minX << " " << maxX;
    }
}

TEST(SegmentRegions, AJunctionBetweenThreeChordsIsSplitOnceAndEveryPieceIsReached)
{
    // A Y with a chord across the stem and across each arm: the junction between them is bounded by three
    // chords, and is split from the crotch into a strip and two pieces towards the arms.
    const Polygon y{{-30, 0}, {30, 0}, {30, 150}, {30, 200}, {130, 300}, {200, 370}, {160, 410}, {90, 340}, {0, 250},
        {-90, 340}, {-160, 410}, {-200, 370}, {-130, 300}, {-30, 200}, {-30, 150}};
    const std::unique_ptr<COutlineRegion> region = RegionOf(y);
    Link(*region, {-30, 150}, {30, 150});
    Link(*region, {130, 300}, {90, 340});
    Link(*region, {-90, 340}, {-130, 300});
    CSegmentRegionList list;
    list.Build(*region);

    int splitEnds = 0;
    region->ForEachPoint([&](const CRegionPoint* p) {
        for (const CDirectionLineConnector& e : p->directionLinks) {
            splitEnds += e.split;
            EXPECT_EQ(e.useCount, 2) << "every chord bounds two pieces";
            if (e.split) {
                EXPECT_EQ(p->position, CPoint2D(0, 250)) << "the split chords meet at the crotch";
            }
        }
    });
    EXPECT_EQ(splitEnds, 2);
    // Stem end, junction, two pieces between the split and the arm chords, two arm ends; drawn each pulled in
    // towards its middle so that the pieces show apart.
    std::vector<std::vector<CPoint2D>> pieces;
    for (const auto& piece : list.regions) {
        CPoint2D middle;
        for (const CRegionPoint* p : piece->boundary)
            middle = middle + p->position * (1.0 / static_cast<double>(piece->boundary.size()));
        std::vector<CPoint2D>& drawn = pieces.emplace_back();
        for (const CRegionPoint* p : piece->boundary)
            drawn.push_back(middle + (p->position - middle) * 0.9);
        drawn.push_back(drawn.front());
    }
    fixtures::RenderPolylines("segment-regions-y", {y}, pieces);
    ASSERT_EQ(list.regions.size(), 6u);
    EXPECT_EQ(ChainOf(list.Root()).size(), 6u);
    for (const auto& piece : list.regions)
        EXPECT_TRUE(piece->segment && piece->segment->mapping);
}

TEST(SegmentRegions, AJunctionThatNoLineSplitsIsPartedByASeamIntoChainsLaidApart)
{
    // A T whose chords leave the junction no corner to split from: every split line would cross a chord. A seam
    // parallel to the stem's chord, between the inner corners, cuts the stem off; the bar stays one strip from
    // arm to arm, and the two chains lie side by side along the rows in strip space.
    const Polygon t{{150, 0}, {250, 0}, {250, 150}, {250, 250}, {300, 250}, {400, 250}, {400, 350}, {300, 350},
        {200, 350}, {100, 350}, {0, 350}, {0, 250}, {100, 250}, {150, 250}, {150, 150}};
    const std::unique_ptr<COutlineRegion> region = RegionOf(t);
    Link(*region, {150, 150}, {250, 150});
    Link(*region, {300, 250}, {300, 350});
    Link(*region, {100, 350}, {100, 250});
    CSegmentRegionList list;
    list.Build(*region);

    std::set<std::pair<double, double>> seamEnds;
    region->ForEachPoint([&](const CRegionPoint* p) {
        for (const CDirectionLineConnector& e : p->directionLinks) {
            if (e.seam) {
                seamEnds.emplace(p->position.x, p->position.y);
                continue;
            }
            EXPECT_EQ(e.useCount, 2) << "every chord bounds two pieces";
        }
    });
    EXPECT_EQ(seamEnds, (std::set<std::pair<double, double>>{{150, 250}, {250, 250}}));

    ASSERT_EQ(list.regions.size(), 5u);
    const std::set<const CSegmentRegion*> first = ChainOf(list.Root());
    const CSegmentRegion* other = nullptr;
    for (const auto& piece : list.regions) {
        EXPECT_TRUE(piece->segment && piece->segment->mapping) << "every piece gets its strip mapping";
        if (!first.contains(piece.get()))
            other = piece.get();
    }
    ASSERT_TRUE(other);
    const std::set<const CSegmentRegion*> second = ChainOf(other);
    EXPECT_EQ(first.size() + second.size(), 5u);
    EXPECT_EQ(std::min(first.size(), second.size()), 2u) << "the stem's end and the piece up to the seam";
    const auto stripX = [](const std::set<const CSegmentRegion*>& chain) {
        std::pair<double, double> range{1e300, -1e300};
        for (const CSegmentRegion* r : chain)
            for (int rail = 0; rail < 2; ++rail)
                for (std::size_t i = 0; i < (rail == 0 ? r->segment->firstSide : r->segment->secondSide).size(); ++i) {
                    const double x = r->MapRailPoint(rail, i).x;
                    range = {std::min(range.first, x), std::max(range.second, x)};
                }
        return range;
    };
    const auto [from1, to1] = stripX(first);
    const auto [from2, to2] = stripX(second);
    EXPECT_TRUE(to1 < from2 || to2 < from1) << from1 << " " << to1 << " / " << from2 << " " << to2;
}

/// A piece's strip in strip space: up its first rail, down its second.
Polygon StripOf(const CSegmentRegion& piece)
{
    Polygon strip;
    for (std::size_t i = 0; i < piece.segment->firstSide.size(); ++i)
        strip.push_back(piece.MapRailPoint(0, i));
    for (std::size_t i = piece.segment->secondSide.size(); i-- > 0;)
        strip.push_back(piece.MapRailPoint(1, i));
    return strip;
}

/// How far the edges of one strip reach into another, sampled every half unit.
double DeepestReach(const Polygon& from, const Polygon& into)
{
    double deepest = 0.0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const CPoint2D& a = from[i];
        const CPoint2D& b = from[(i + 1) % from.size()];
        const int samples = static_cast<int>(a.Distance(b) / 0.5) + 1;
        for (int k = 0; k <= samples; ++k) {
            const CPoint2D p = a + (b - a) * (static_cast<double>(k) / samples);
            if (fixtures::Inside({into}, p))
                deepest = std::max(deepest, fixtures::DistanceToOutline({into}, p));
        }
    }
    return deepest;
}

/// Whether `to` lies beyond `from` along successor lists.
bool Leads(const CSegmentRegion* from, const CSegmentRegion* to)
{
    for (const CSegmentRegion* next : from->successors)
        if (next == to || Leads(next, to))
            return true;
    return false;
}

TEST(SegmentRegions, ArmsWhoseStripsCrossLikeAnXAreLaidApart)
{
    // A fork with a chord across the stem and across each arm; beyond its chord each arm turns upright, towards
    // the other. Laid side by side from the junction, the two arms' ends lean over each other in strip space and
    // cross like an X, with no corner of either inside the other. Rows swept through their union would run from
    // one arm across the gap into the other, so no two pieces without a way between them may overlap.
    const Polygon fork{{-30, 0}, {30, 0}, {30, 150}, {30, 200}, {130, 300}, {130, 500}, {90, 500}, {90, 340}, {0, 250},
        {-90, 340}, {-90, 500}, {-130, 500}, {-130, 300}, {-30, 200}, {-30, 150}};
    const std::unique_ptr<COutlineRegion> region = RegionOf(fork);
    Link(*region, {-30, 150}, {30, 150});
    Link(*region, {130, 300}, {90, 340});
    Link(*region, {-90, 340}, {-130, 300});
    CSegmentRegionList list;
    list.Build(*region);
    ASSERT_EQ(list.regions.size(), 6u);
    std::vector<Polygon> strips;
    for (const auto& piece : list.regions) {
        ASSERT_TRUE(piece->segment && piece->segment->mapping) << "every piece gets its strip mapping";
        strips.push_back(StripOf(*piece));
    }
    fixtures::RenderPolylines("segment-regions-fork-strips", strips, strips);
    const std::vector<CSegmentRegion*> pieces = Regions(list);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            if (Leads(pieces[i], pieces[j]) || Leads(pieces[j], pieces[i]))
                continue;
            SCOPED_TRACE(testing::Message() << "pieces " << i << " and " << j);
            EXPECT_LE(DeepestReach(strips[i], strips[j]), 1.0);
            EXPECT_LE(DeepestReach(strips[j], strips[i]), 1.0);
        }
}

TEST(SegmentRegions, ARegionWithoutLinksGivesNoPieces)
{
    const std::unique_ptr<COutlineRegion> region = RegionOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    CSegmentRegionList list;
    list.Build(*region);
    EXPECT_TRUE(list.regions.empty());
    EXPECT_EQ(list.Root(), nullptr);
}

} // namespace
} // namespace corvantia
