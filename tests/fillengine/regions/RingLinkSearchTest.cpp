#include "fillengine/regions/rings/RingLinkSearch.h"
#include "fillengine/regions/rings/OutlinePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace corvantia {
namespace {

using Ring = std::vector<CPoint2D>;

/// Lays the rings into a point set, each ring with its own value.
void AddRings(OutlinePointsHolder& holder, const std::vector<Ring>& rings)
{
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (const CPoint2D& p : rings[r])
            AddOutlinePoint(holder, static_cast<int>(r), 1, 0, 0, nullptr, p.x, p.y);
        holder.points->CloseRing(static_cast<int>(r), COutlinePoints::kPolygonStep);
    }
}

struct Linked {
    int from = -1;
    int to = -1;
    CPoint2D a;
    CPoint2D b;
};

/// Joins the groups of rings one by one from the first ring's, each time along the shortest open link of their
/// triangulation, and along the search's where it decides; answers how many joins the search decided. Every decided
/// join must be the triangulation's. Without groups, each ring is a group of its own.
int CompareJoins(const std::vector<Ring>& rings, std::vector<int> groupOfRing = {})
{
    OutlinePointsHolder triangulated;
    AddRings(triangulated, rings);
    triangulated.points->Triangulate(0, 0, 0);
    if (groupOfRing.empty())
        for (std::size_t r = 0; r < rings.size(); ++r)
            groupOfRing.push_back(static_cast<int>(r));
    const auto groups = static_cast<std::size_t>(*std::max_element(groupOfRing.begin(), groupOfRing.end())) + 1;
    CRingLinkSearch search(rings, groupOfRing);
    EXPECT_FALSE(search.TooFewPoints());

    std::vector<char> reached(groups, 0);
    reached[static_cast<std::size_t>(groupOfRing.front())] = 1;
    int decided = 0;
    for (std::size_t round = 1; round < groups; ++round) {
        for (std::size_t r = 0; r < rings.size(); ++r)
            SetRingValue(triangulated, static_cast<int>(r), reached[static_cast<std::size_t>(groupOfRing[r])] ? 0 : 1);
        for (std::size_t g = 0; g < groups; ++g)
            if (reached[g])
                search.Reach(static_cast<int>(g));
        Linked expected;
        if (!FindShortestOpenLink(triangulated, expected.from, expected.to, expected.a, expected.b)) {
            ADD_FAILURE() << "no link in round " << round;
            break;
        }
        CRingLinkSearch::Link link;
        const CRingLinkSearch::Outcome outcome = search.Shortest(link);
        EXPECT_NE(outcome, CRingLinkSearch::Outcome::kNone);
        if (outcome == CRingLinkSearch::Outcome::kFound) {
            ++decided;
            EXPECT_EQ(link.fromRing, expected.from) << "round " << round;
            EXPECT_EQ(link.toRing, expected.to) << "round " << round;
            EXPECT_EQ(link.from, expected.a) << "round " << round;
            EXPECT_EQ(link.to, expected.b) << "round " << round;
        }
        reached[static_cast<std::size_t>(groupOfRing[static_cast<std::size_t>(expected.from)])] = 1;
    }
    return decided;
}

/// The points of each ring of a set whose sites were prepared, from its head.
std::vector<Ring> SetRings(const COutlinePoints& set)
{
    std::vector<Ring> rings(set.heads.size());
    for (std::size_t r = 0; r < set.heads.size(); ++r)
        if (const CDPoint* head = set.heads[r]) {
            const CDPoint* p = head;
            do {
                rings[r].push_back(*p);
                p = p->next;
            } while (p != head);
        }
    return rings;
}

TEST(RingLinkSearch, PreparesARingsSitesAsThePointSetDoes)
{
    // Corners closer than the merge distance, on and across the head, repeated corners, sides cut into steps that
    // land between the snapping grid, and rings of one and two corners.
    const std::vector<Ring> rings{
        {{0, 0}, {40, 0}, {40, 40}, {0, 40}},
        {{0.1, 0.2}, {0.3, 0.1}, {17.33333, 0.4}, {17.5, 0.45}, {17.5, 0.45}, {9.123456789, 23.987654321}, {0.2, 0.05}},
        {{5, 5}, {5.2, 5.1}, {5.4, 5.2}, {30, 5}, {30, 20}, {5.1, 4.9}, {5.3, 5.0}},
        {{1e3 / 3, 2e3 / 7}, {1e3 / 3 + 0.25, 2e3 / 7}},
        {{12.5, -7.25}},
        {{0, 0}, {0.1, 0}, {0.2, 0}, {0.3, 0}},
    };
    OutlinePointsHolder holder;
    AddRings(holder, rings);
    holder.points->PrepareSites();
    const std::vector<Ring> expected = SetRings(*holder.points);
    for (std::size_t r = 0; r < rings.size(); ++r)
        EXPECT_EQ(PreparedRingSites(rings[r]), expected[r]) << "ring " << r;
}

Ring Blob(std::mt19937& random, CPoint2D centre, double radius)
{
    std::uniform_real_distribution<double> wobble(0.7, 1.3);
    const int n = 12 + static_cast<int>(random() % 20);
    Ring ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * std::numbers::pi * k / n;
        const double r = radius * wobble(random);
        ring.push_back(centre + CPoint2D(r * std::cos(a), r * std::sin(a)));
    }
    return ring;
}

TEST(RingLinkSearch, JoinsScatteredRingsAsTheirTriangulationDoes)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0.0, 2000.0);
    std::uniform_real_distribution<double> size(20.0, 120.0);
    std::vector<Ring> rings;
    for (int i = 0; i < 40; ++i)
        rings.push_back(Blob(random, {place(random), place(random)}, size(random)));
    EXPECT_EQ(CompareJoins(rings), 39);
}

TEST(RingLinkSearch, JoinsLargeRingsAsTheirTriangulationDoes)
{
    // Rings of many hundred points each, whose nearest points lie deep within the order of their points.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> wobble(0.9, 1.1);
    std::vector<Ring> rings;
    for (int i = 0; i < 6; ++i) {
        const CPoint2D centre(1100.0 * (i % 3), 1150.0 * (i / 3) + 40.0 * (i % 2));
        Ring ring;
        constexpr int kCorners = 240;
        for (int k = 0; k < kCorners; ++k) {
            const double a = 2.0 * std::numbers::pi * k / kCorners + 0.3 * i;
            ring.push_back(centre + CPoint2D(std::cos(a), std::sin(a)) * (500.0 * wobble(random)));
        }
        rings.push_back(ring);
    }
    EXPECT_EQ(CompareJoins(rings), 5);
}

TEST(RingLinkSearch, JoinsSquaresOnOneGridAsTheirTriangulationDoes)
{
    // Squares side by side with their edges in line: their points stand on one grid, and many links are equal.
    std::vector<Ring> rings;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            const double x = 130.0 * column;
            const double y = 200.0 * row + (column % 2 == 0 ? 0.0 : 2.5);
            rings.push_back({{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}});
        }
    EXPECT_EQ(CompareJoins(rings), 19);
}

TEST(RingLinkSearch, JoinsRingsThatShareTheirSidesAsTheirTriangulationDoes)
{
    // Squares edge to edge, as the regions of one piece meet, share corners and the points between: where two rings
    // hold a point at one position, the first ring's stands for both.
    std::vector<Ring> rings;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const double x = 40.0 * column;
            const double y = 40.0 * row + 0.5 * column;
            rings.push_back({{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}});
        }
    rings.push_back({{200, 0}, {240, 0}, {240, 40}, {200, 40}});
    rings.push_back({{240, 0}, {280, 0}, {280, 40}, {240, 40}});
    EXPECT_EQ(CompareJoins(rings), 10);
}

TEST(RingLinkSearch, JoinsGroupsOfRingsThatShareTheirSidesAsTheirTriangulationDoes)
{
    // Pieces of a few regions each, as a cut shape's graphs hold them: squares edge to edge within a piece, and
    // pieces side by side, some touching, so that rings of one piece and of the next share positions.
    std::vector<Ring> rings;
    std::vector<int> groupOfRing;
    for (int piece = 0; piece < 6; ++piece)
        for (int part = 0; part < 3; ++part) {
            const double x = 130.0 * (piece % 3) + 40.0 * part - (piece % 3 == 2 ? 10.0 : 0.0);
            const double y = 150.0 * (piece / 3) + 3.0 * part;
            rings.push_back({{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}});
            groupOfRing.push_back(piece);
        }
    // A piece of one region lying along the next piece's side, all its points on that side.
    rings.push_back({{80, 3}, {120, 3}, {120, 6}});
    groupOfRing.push_back(6);
    EXPECT_EQ(CompareJoins(rings, groupOfRing), 6);
}

TEST(RingLinkSearch, LeavesEqualLinksFromOnePointToTheTriangulation)
{
    // The diamond's lowest corner stands as far from two points of the square's top edge, which is cut into
    // eight steps of 4.375.
    const std::vector<Ring> rings{
        {{0, 0}, {35, 0}, {35, 35}, {0, 35}}, {{19.6875, 65}, {29.6875, 75}, {19.6875, 85}, {9.6875, 75}}};
    EXPECT_EQ(CompareJoins(rings), 0);
}

TEST(RingLinkSearch, AnswersNothingWhereEveryGroupIsReached)
{
    const CRingLinkSearch::RingCorners rings{
        {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {{60, 0}, {100, 0}, {100, 40}, {60, 40}}};
    CRingLinkSearch search(rings, {0, 0});
    search.Reach(0);
    CRingLinkSearch::Link link;
    EXPECT_EQ(search.Shortest(link), CRingLinkSearch::Outcome::kNone);
}

} // namespace
} // namespace corvantia
