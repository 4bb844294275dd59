#include "ColumnFixtures.h"
#include "interpreter/columns/ChordCone.h"
#include "interpreter/columns/RailLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace corvantia::interpreter {
namespace {

using testing::Bar;
using testing::ColumnOfRing;

double SegmentDistance(const CDPoint& a, const CDPoint& b, const CDPoint& q)
{
    CDPoint foot;
    double distance = 0.0;
    ProjectOnLine(a, b, q, foot, distance, 0);
    return distance;
}

/// A point's distance from the line through a and b, measured as the ring's straight-run search measures it.
double LineDistance(const CDPoint& a, const CDPoint& b, const CDPoint& q)
{
    const double cx = b.x - a.x, cy = b.y - a.y, ox = q.x - a.x, oy = q.y - a.y;
    const double chord = std::hypot(cx, cy), off = std::hypot(ox, oy);
    const double along = (ox * cx + oy * cy) / chord;
    return std::sqrt(std::max(0.0, off * off - along * along));
}

TEST(ChordCone, VouchesOnlyForChordsThatKeepWithinEveryDistance)
{
    for (const ChordCone::Measure measure : {ChordCone::Measure::kSegment, ChordCone::Measure::kLine}) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> spread(-1.5, 1.5);
        int vouched = 0;
        for (int round = 0; round < 2000; ++round) {
            // Points along a direction with some scatter across it, far from the origin of the design in some
            // rounds, and a chord to a point beyond them.
            const double angle = round * 0.37;
            const double ux = std::cos(angle), uy = std::sin(angle);
            const double scale = round % 4 == 0 ? 5e5 : 100.0;
            const CDPoint origin(scale * spread(random), scale * spread(random));
            ChordCone cone(origin, measure);
            std::vector<std::pair<CDPoint, double>> taken;
            for (int k = 0; k < 12; ++k) {
                const double along = 4.0 * k, across = 0.2 * spread(random);
                const CDPoint p(origin.x + along * ux - across * uy, origin.y + along * uy + across * ux);
                const double distance = k % 3 == 0 ? 0.25 : 1.0;
                cone.Take(p, distance);
                taken.emplace_back(p, distance);
            }
            const double across = 0.3 * spread(random);
            const CDPoint end(origin.x + 50.0 * ux - across * uy, origin.y + 50.0 * uy + across * ux);
            if (!cone.Vouches(end))
                continue;
            ++vouched;
            for (const auto& [p, distance] : taken) {
                const double measured = measure == ChordCone::Measure::kLine ? LineDistance(origin, end, p)
                                                                             : SegmentDistance(origin, end, p);
                EXPECT_LE(measured, distance) << round;
            }
        }
        EXPECT_GT(vouched, 20);
    }
}

TEST(ChordCone, VouchesForAStraightRunAndForNothingFarOrUnmeasured)
{
    ChordCone straight(CDPoint(0.0, 0.0));
    for (int k = 0; k <= 100; ++k)
        straight.Take(CDPoint(k * 0.5, 0.0), 1.0, k);
    EXPECT_TRUE(straight.Vouches(CDPoint(60.0, 0.5)));
    // Short of the farthest point, or turned off the run, the chord has to be measured; short of some, only those.
    EXPECT_FALSE(straight.Vouches(CDPoint(40.0, 0.0)));
    EXPECT_FALSE(straight.Vouches(CDPoint(60.0, 3.0)));
    std::vector<int> beyond;
    EXPECT_TRUE(straight.Vouches(CDPoint(40.0, 0.0), &beyond));
    std::sort(beyond.begin(), beyond.end());
    std::vector<int> expected;
    for (int k = 80; k <= 100; ++k)
        expected.push_back(k);
    EXPECT_EQ(beyond, expected);
    // A design far from its origin is vouched for with more to spare.
    ChordCone remote(CDPoint(3e7, 3e7));
    for (int k = 0; k <= 20; ++k)
        remote.Take(CDPoint(3e7 + k, 3e7), 1.0);
    EXPECT_TRUE(remote.Vouches(CDPoint(3e7 + 30.0, 3e7 + 0.5)));

    ChordCone far(CDPoint(2e6, 0.0), ChordCone::Measure::kLine);
    far.Take(CDPoint(2e6 + 10.0, 0.0), 1.0);
    EXPECT_FALSE(far.Vouches(CDPoint(2e6 + 20.0, 0.0)));
    ChordCone unmeasured(CDPoint(0.0, 0.0));
    unmeasured.Take(CDPoint(std::nan(""), 0.0), 1.0);
    EXPECT_FALSE(unmeasured.Vouches(CDPoint(20.0, 0.0)));
}

TEST(RailLookup, AnswersAsASearchFromTheFirstPoint)
{
    // Arc positions that repeat, run back and hold an unmeasured one, as a damaged rail may.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    int round = 0;
    for (const std::vector<double>& arcs : std::vector<std::vector<double>>{
             {0, 1, 2, 3, 4, 5}, {0, 2, 2, 2, 5, 9}, {0, 4, 1, 6, 3, 8}, {0, 1, nan, 3, 4}, {5, 3}, {0, 1}}) {
        ++round;
        std::vector<CDPoint> rail;
        for (std::size_t k = 0; k < arcs.size(); ++k) {
            CDPoint p(static_cast<double>(k) * 10.0, static_cast<double>(k % 2));
            p.m_dArc = arcs[k];
            p.m_nNumber = static_cast<int>(k / 2);
            rail.push_back(p);
        }
        const RailLookup lookup(rail);
        for (const double f : {-inf, -1.0, 0.0, 0.5, 1.0, 2.0, 2.5, 3.0, 4.5, 7.0, 9.0, 20.0, inf, nan}) {
            int search = 0;
            const CDPoint expected
                = CColumnInterpreter::PointAtArc(f, search, rail, 0, static_cast<int>(rail.size()) - 1, -1.0);
            const CDPoint found = lookup.At(f);
            const auto same = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
            EXPECT_TRUE(same(found.x, expected.x) && same(found.y, expected.y)) << f << " in rail " << round;
            EXPECT_EQ(found.m_nNumber, expected.m_nNumber) << f << " in rail " << round;
        }
    }
}

TEST(ColumnSides, ALongColumnIsCutAtEachPositionedLineInCurveMode)
{
    // Sixty centimetres of straight column with many positioned lines: the sides stop at every one of them.
    ColumnOfRing piece(Bar(6000, 30, 10.0));
    CColumnInterpreter& c = piece.Interpreted().column;
    ASSERT_GE(c.m_aPosA.size(), 2u);
    const double a0 = c.m_aPosA.front(), a1 = c.m_aPosA.back();
    const double b0 = c.m_aPosB.front(), b1 = c.m_aPosB.back();
    constexpr int kLines = 150;
    for (int i = 1; i < kLines; ++i)
        c.InsertDirectionLine(a0 + (a1 - a0) * i / kLines, b0 + (b1 - b0) * i / kLines, 0.0);
    c.Interpret(0);
    ASSERT_GE(c.m_aPosA.size(), static_cast<std::size_t>(kLines));
    std::vector<CDPoint> a, b;
    double width = 0.0;
    c.CollectSides(0, static_cast<int>(c.m_aDirectionLines.size()) - 2, a, b, width, 0, 1, nullptr);
    ASSERT_EQ(a.size(), c.m_aPosA.size());
    ASSERT_EQ(b.size(), c.m_aPosB.size());
    const RailLookup onA(c.m_aRailA);
    for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_NEAR(a[k].x, onA.At(c.m_aPosA[k]).x, 1e-6) << k;
}

} // namespace
} // namespace corvantia::interpreter
