/*
 * Compares the neighbour pairs reported by the bisector sweep with Delaunay edges found by brute
 * force on pseudo-random sites, then checks collinear, tiny and failing inputs against results
 * written out by hand. Both sides give a set of site index pairs, so the order in which the sweep
 * reports them does not matter.
 */
#include "geometry/voronoi/VoronoiSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <set>
#include <string>
#include <utility>

namespace corvantia {
namespace {

using Edge = std::pair<int, int>;

std::set<Edge> Bisectors(std::vector<VoronoiSite> sites)
{
    // Sorted by y, then x, on the function's own copy, so a test may list its sites in any order.
    std::stable_sort(sites.begin(), sites.end(),
        [](const VoronoiSite& a, const VoronoiSite& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::set<Edge> edges;
    SweepVoronoiBisectors(sites, [&](int a, int b) { edges.insert({std::min(a, b), std::max(a, b)}); });
    return edges;
}

/// Delaunay edges by the empty-circle test over every triangle.
std::set<Edge> BruteForce(const std::vector<VoronoiSite>& s)
{
    std::set<Edge> edges;
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                const double ax = s[i].x, ay = s[i].y, bx = s[j].x, by = s[j].y, cx = s[k].x, cy = s[k].y;
                // This is four times the signed area of the triangle; near zero the points are in
                // line and have no circumcircle. For (0,0), (10,0), (0,10) d is 200, the centre
                // (5, 5) and r2 50.
                const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
                if (std::abs(d) < 1e-12)
                    continue;
                const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay)
                                      + (cx * cx + cy * cy) * (ay - by))
                    / d;
                const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx)
                                      + (cx * cx + cy * cy) * (bx - ax))
                    / d;
                const double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
                bool empty = true;
                // A site on the circle, within a relative 1e-9, counts as inside, so triangles of
                // four sites on one circle are rejected.
                for (int m = 0; m < n && empty; ++m)
                    if (m != i && m != j && m != k)
                        empty = (s[m].x - ux) * (s[m].x - ux) + (s[m].y - uy) * (s[m].y - uy) > r2 * (1 + 1e-9);
                // Pairs go in as found, so they match the low-first pairs of Bisectors only if
                // index grows with the position in s, as it does in the random test.
                if (empty)
                    for (const Edge& e : {Edge{i, j}, Edge{i, k}, Edge{j, k}})
                        edges.insert({s[e.first].index, s[e.second].index});
            }
    return edges;
}

} // namespace

TEST(VoronoiSweep, BisectorsAreTheDelaunayEdges)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<VoronoiSite> sites;
        unsigned s = seed;
        for (int i = 0; i < 40; ++i) {
            // Unsigned overflow wraps, so a seed gives the same sites on each run. Bits 16 to 30
            // give 0 to 32767, scaled to 0 to 1000: seed 1 first yields 41, an x of about 1.25.
            s = s * 214013u + 2531011u;
            const double x = ((s >> 16) & 0x7fff) / 32767.0 * 1000.0;
            s = s * 214013u + 2531011u;
            const double y = ((s >> 16) & 0x7fff) / 32767.0 * 1000.0;
            sites.push_back({x, y, i});
        }
        EXPECT_EQ(Bisectors(sites), BruteForce(sites));
    }
}

TEST(VoronoiSweep, CollinearAndTinySetsOfSites)
{
    EXPECT_TRUE(Bisectors({{0, 0, 0}, {5, 5, 1}}).empty());
    // Points in one line form no triangle, so BruteForce would find nothing here and the expected
    // chain is spelled out.
    EXPECT_EQ(Bisectors({{0, 0, 0}, {10, 0, 1}, {20, 0, 2}, {30, 0, 3}}), (std::set<Edge>{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(Bisectors({{0, 0, 0}, {0, 10, 1}, {0, 20, 2}}), (std::set<Edge>{{0, 1}, {1, 2}}));
}

} // namespace corvantia

namespace corvantia {
namespace {

TEST(VoronoiSweep, CollinearNeighboursDoNotJoinAcrossTheMiddleOne)
{
    // Three points on one straight piece of an outline, as subdividing an edge leaves them, and one point
    // facing them: the middle one lies on the segment between the outer two, which therefore are not
    // neighbours; the facing point is every one's neighbour.
    const std::vector<VoronoiSite> sites{
        {285.7143, 0.0, 1}, {298.5549, 33.6427, 0}, {298.1175, 37.3657, 3}, {297.6801, 41.0887, 2}};
    const std::set<Edge> edges = Bisectors(sites);
    EXPECT_EQ(edges, (std::set<Edge>{{0, 1}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
}

TEST(VoronoiSweep, RunningOutOfMemoryNamesTheSiteAndGoesOn)
{
    const std::vector<VoronoiSite> sites{{0, 0, 0}, {10, 0, 1}, {5, 8, 2}, {5, 20, 3}};
    testing::internal::CaptureStderr();
    EXPECT_THROW(SweepVoronoiBisectors(sites, [](int, int) { throw std::bad_alloc(); }), std::bad_alloc);
    const std::string message = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(message.rfind("Insufficient memory processing site 2 (", 0), 0u) << message;
    EXPECT_NE(message.find(" bytes in use)\n"), std::string::npos) << message;
}

} // namespace
} // namespace corvantia
