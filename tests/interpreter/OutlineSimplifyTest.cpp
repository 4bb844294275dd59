#include "OutlineFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvantia::interpreter {
namespace {

using testing::AddOutline;
using testing::AllPoints;

std::vector<std::pair<double, double>> Positions(const COutlinePoints& set, int outline)
{
    std::vector<std::pair<double, double>> positions;
    set.ForEachPoint(outline, [&](const CDPoint* p) { positions.emplace_back(p->x, p->y); });
    return positions;
}

/// A 20 x 2 strip whose long sides are made of points 1 apart.
std::vector<std::pair<double, double>> Strip()
{
    std::vector<std::pair<double, double>> points;
    for (int x = 0; x <= 20; ++x)
        points.emplace_back(x, 0);
    for (int x = 20; x >= 0; --x)
        points.emplace_back(x, 2);
    return points;
}

TEST(Simplify, LongChordsStopAtTheLengthLimit)
{
    COutlinePoints set;
    AddOutline(set, 0, Strip());
    set.Simplify(0, 0.5, 5.0, 0);
    const std::vector<std::pair<double, double>> expected{
        {0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {20, 2}, {15, 2}, {10, 2}, {5, 2}, {0, 2}};
    EXPECT_EQ(Positions(set, 0), expected);
}

TEST(Simplify, CornersStayWhenAsked)
{
    COutlinePoints set;
    AddOutline(set, 0, Strip());
    // A point on a straight side that the chord would skip, marked as a corner.
    for (CDPoint* p : AllPoints(set))
        p->m_nCorner = p->x == 7 && p->y == 0 ? CDPoint::kCorner : CDPoint::kSmooth;
    set.Simplify(1, 0.5, std::numeric_limits<double>::max(), 0);
    const std::vector<std::pair<double, double>> expected{{0, 0}, {7, 0}, {20, 0}, {20, 2}, {0, 2}};
    EXPECT_EQ(Positions(set, 0), expected);
}

TEST(Simplify, BendsBeyondTheToleranceAreKeptOnTheGrid)
{
    COutlinePoints set;
    AddOutline(set, 0, {{0, 0}, {5, 0.1}, {10, 0}, {10.3, 10.0 / 3.0}, {0, 10}});
    set.Simplify(0, 0.5, std::numeric_limits<double>::max(), 0);
    const std::vector<std::pair<double, double>> kept = Positions(set, 0);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[1], (std::pair<double, double>{10, 0}));
    // Positions are truncated to 1/128.
    EXPECT_EQ(kept[2].second, 426.0 / 128.0);
}

TEST(Simplify, AnOutlineOfOnePointGoes)
{
    COutlinePoints set;
    AddOutline(set, 0, {{5, 5}});
    AddOutline(set, 1, testing::Square(0, 0, 10));
    set.Simplify(0, 0.5, 5.0, 0);
    ASSERT_EQ(set.GetOutlineCount(), 1);
    EXPECT_EQ(Positions(set, 0).size(), 4u);
    for (const CDPoint* p : AllPoints(set))
        EXPECT_EQ(p->m_nOutline, 0);
}

} // namespace
} // namespace corvantia::interpreter
