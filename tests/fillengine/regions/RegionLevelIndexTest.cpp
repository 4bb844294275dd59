#include "fillengine/regions/graph/RegionLevelIndex.h"

#include "fillengine/regions/graph/GraphRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace corvantia {
namespace {

/// Regions side by side in tiers, as the sweep leaves them under a jagged outline: each side a chain of points
/// at heights of its own, some of them level with the one before, one tall region beside them all and one wide
/// one across the top.
struct Strips {
    std::vector<std::unique_ptr<CGraphRegion>> regions;
    std::vector<std::pair<double, double>> spans;

    explicit Strips(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> jitter(-3.0, 3.0);
        const auto side = [&](double x, double bottom, double top) {
            std::vector<CGraphPoint> chain{{x + jitter(random), bottom}};
            for (double y = bottom; y < top;) {
                y = std::min(top, y + 0.5 + std::abs(jitter(random)));
                chain.emplace_back(x + jitter(random), y);
                if (jitter(random) > 2.0)
                    chain.emplace_back(x + jitter(random), y); // a level step
            }
            return chain;
        };
        constexpr int kTiers = 3;
        constexpr int kStrips = 8;
        for (int tier = 0; tier < kTiers; ++tier)
            for (int strip = 0; strip < kStrips; ++strip) {
                const double bottom = 40.0 * tier + jitter(random);
                const double top = bottom + 40.0 + jitter(random);
                Add(side(20.0 * strip, bottom, top), side(20.0 * strip + 14.0, bottom, top));
            }
        Add(side(-60.0, -5.0, 130.0), side(-25.0, -5.0, 130.0));
        // A wide region over the top tier's ends, around the strips there: the index must not take it for one
        // lying to the left of them.
        Add(side(-10.0, 115.0, 140.0), side(190.0, 115.0, 140.0));
    }

    void Add(std::vector<CGraphPoint> left, std::vector<CGraphPoint> right)
    {
        auto region = std::make_unique<CGraphRegion>();
        region->leftChain = std::move(left);
        region->rightChain = std::move(right);
        spans.emplace_back(std::min(region->leftChain.front().y, region->rightChain.front().y),
            std::max(region->leftChain.back().y, region->rightChain.back().y));
        regions.push_back(std::move(region));
    }

    /// The region's span at the level, none where neither side reaches the level.
    std::optional<std::pair<double, double>> Span(std::size_t i, double level) const
    {
        CGraphRegion& r = *regions[i];
        if (level < spans[i].first || level > spans[i].second)
            return std::nullopt;
        const double left = r.LeftPointAt(level).x;
        const double right = r.RightPointAt(level).x;
        return std::make_pair(std::min(left, right), std::max(left, right));
    }

    /// How far x lies from the region's span at the level.
    std::optional<double> Distance(std::size_t i, double level, double x) const
    {
        const auto span = Span(i, level);
        if (!span)
            return std::nullopt;
        return std::abs(std::clamp(x, span->first, span->second) - x);
    }

    std::vector<CRegionLevelIndex::Sides> Sides(std::optional<std::size_t> without = std::nullopt) const
    {
        std::vector<CRegionLevelIndex::Sides> sides;
        for (std::size_t i = 0; i < regions.size(); ++i)
            if (i == without)
                sides.emplace_back();
            else
                sides.push_back({&regions[i]->leftChain, &regions[i]->rightChain});
        return sides;
    }
};

TEST(RegionLevelIndex, FindsEveryRegionNearAnXAndTheNearestOneAsASearchOverAllOfThemDoes)
{
    // With every region's sides given, and with one region's sides withheld, so that its bands are searched whole.
    for (const bool withheld : {false, true}) {
        const Strips strips(withheld ? 11u : 7u);
        const CRegionLevelIndex index(
            strips.spans, strips.Sides(withheld ? std::optional<std::size_t>(3) : std::nullopt));
        std::mt19937 random(3);
        std::uniform_real_distribution<double> level(-10.0, 135.0);
        std::uniform_real_distribution<double> x(-80.0, 180.0);
        std::uniform_real_distribution<double> width(0.0, 30.0);
        for (int query = 0; query < 4000; ++query) {
            const double at = level(random);
            const double low = x(random);
            const double high = low + (query % 4 == 0 ? 0.0 : width(random));
            std::set<std::size_t> told;
            EXPECT_TRUE(index.VisitNear(at, low, high, [&](std::size_t i) { return told.insert(i).second; }));
            for (std::size_t i = 0; i < strips.regions.size(); ++i)
                if (const auto span = strips.Span(i, at); span && span->first <= high && span->second >= low)
                    EXPECT_TRUE(told.count(i))
                        << "level " << at << " range " << low << " to " << high << " region " << i;

            std::optional<std::pair<std::size_t, double>> expected;
            for (std::size_t i = 0; i < strips.regions.size(); ++i)
                if (const std::optional<double> d = strips.Distance(i, at, low);
                    d && (!expected || *d < expected->second))
                    expected = std::make_pair(i, *d);
            const auto nearest = index.NearestAt(at, low, [&](std::size_t i) { return strips.Distance(i, at, low); });
            ASSERT_EQ(nearest.has_value(), expected.has_value()) << "level " << at;
            if (expected) {
                EXPECT_EQ(nearest->first, expected->first) << "level " << at << " x " << low;
                EXPECT_EQ(nearest->second, expected->second);
            }
        }
    }
}

TEST(RegionLevelIndex, AnswersTheFirstOfEquallyNearRegionsAndStopsWhenTold)
{
    // Two regions side by side, the first one listed on the right: x between them lies as near to both.
    Strips strips(5);
    strips.regions.clear();
    strips.spans.clear();
    strips.Add({{20.0, 0.0}, {20.0, 10.0}}, {{30.0, 0.0}, {30.0, 10.0}});
    strips.Add({{0.0, 0.0}, {0.0, 10.0}}, {{10.0, 0.0}, {10.0, 10.0}});
    const CRegionLevelIndex index(strips.spans, strips.Sides());
    const auto nearest = index.NearestAt(5.0, 15.0, [&](std::size_t i) { return strips.Distance(i, 5.0, 15.0); });
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->first, 0u);
    EXPECT_EQ(nearest->second, 5.0);

    int told = 0;
    EXPECT_FALSE(index.VisitNear(5.0, -100.0, 100.0, [&](std::size_t) { return ++told < 1; }));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(index.NearestAt(11.0, 15.0, [&](std::size_t i) { return strips.Distance(i, 11.0, 15.0); }));
}

} // namespace
} // namespace corvantia
