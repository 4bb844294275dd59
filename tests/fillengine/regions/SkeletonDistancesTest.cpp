#include "fillengine/regions/autodir/SkeletonProcessor.h"
#include "fillengine/regions/outline/OutlineRegion.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace corvantia {
namespace {

using fixtures::Polygon;

constexpr double kUnreached = std::numeric_limits<double>::max();
/// The least step of a distance along the skeleton.
constexpr double kLeastStep = 0.00001;

std::unique_ptr<COutlineRegion> RegionOf(const Polygon& ring)
{
    auto region = std::make_unique<COutlineRegion>();
    region->newOutline = 1;
    int key = 1;
    for (const CPoint2D& p : ring)
        region->AddPoint(key++, p.x, p.y, 0, 0, 0);
    return region;
}

Polygon Band(double inner, double outer, int steps)
{
    Polygon band;
    for (int i = 0; i <= steps; ++i) {
        const double t = std::numbers::pi * i / steps;
        band.emplace_back(outer * std::cos(t), outer * std::sin(t));
    }
    for (int i = steps; i >= 0; --i) {
        const double t = std::numbers::pi * i / steps;
        band.emplace_back(inner * std::cos(t), inner * std::sin(t));
    }
    return band;
}

/// A comb of teeth standing on a bar, which branches at every tooth.
Polygon Comb(int teeth)
{
    Polygon comb{{0.0, 0.0}, {teeth * 120.0 - 40.0, 0.0}};
    for (int i = teeth - 1; i >= 0; --i) {
        comb.emplace_back(i * 120.0 + 80.0, 400.0);
        comb.emplace_back(i * 120.0, 400.0);
        if (i > 0)
            comb.emplace_back(i * 120.0 - 40.0, 100.0);
    }
    return comb;
}

/// A blob whose rim wobbles, so that its triangles have every shape and size.
Polygon Blob(int steps)
{
    Polygon blob;
    for (int i = 0; i < steps; ++i) {
        const double t = 2.0 * std::numbers::pi * i / steps;
        const double r = 300.0 + 80.0 * std::sin(7.0 * t) + 30.0 * std::cos(13.0 * t) + 15.0 * (i % 3);
        blob.emplace_back(r * std::cos(t), 0.6 * r * std::sin(t));
    }
    return blob;
}

/// The distances along the skeleton's links from the source, relaxed until nothing changes, with the steps
/// measured as the search measures them.
std::vector<double> Relaxed(const std::vector<std::unique_ptr<CDPoint>>& points, const CDPoint& source)
{
    std::vector<double> distances(points.size(), kUnreached);
    distances[static_cast<std::size_t>(source.sequenceIndex)] = 0.0;
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& p : points) {
            const double from = distances[static_cast<std::size_t>(p->sequenceIndex)];
            if (from == kUnreached)
                continue;
            for (const CDPoint* l : p->links) {
                double& to = distances[static_cast<std::size_t>(l->sequenceIndex)];
                const double candidate = std::max(p->Distance(*l) + from, kLeastStep);
                if (candidate < to) {
                    to = candidate;
                    changed = true;
                }
            }
        }
    }
    return distances;
}

TEST(SkeletonProcessor, DistancesAlongTheSkeletonAreTheShortestFromAnySource)
{
    struct Case {
        std::string name;
        Polygon ring;
    };
    for (const Case& shape : {Case{"band", Band(200, 300, 36)}, Case{"comb", Comb(5)}, Case{"blob", Blob(90)}}) {
        SCOPED_TRACE(shape.name);
        const std::unique_ptr<COutlineRegion> region = RegionOf(shape.ring);
        CSkeletonProcessor skeleton;
        skeleton.Process(*region);
        const auto& points = skeleton.SkeletonPoints();
        ASSERT_GT(points.size(), 50u);
        for (std::size_t s : {std::size_t{0}, points.size() / 3, points.size() - 1}) {
            CDPoint* source = points[s].get();
            std::vector<double> distances;
            skeleton.ComputeDistances(source, distances);
            const std::vector<double> expected = Relaxed(points, *source);
            ASSERT_EQ(distances.size(), points.size());
            EXPECT_EQ(distances[s], 0.0);
            for (std::size_t i = 0; i < points.size(); ++i)
                ASSERT_EQ(distances[i], expected[i]) << "point " << i << " from " << s;
        }
    }
}

TEST(SkeletonProcessor, NoPointIsReachedFromAPointOffTheSkeleton)
{
    const std::unique_ptr<COutlineRegion> region = RegionOf(Band(200, 300, 36));
    CSkeletonProcessor skeleton;
    skeleton.Process(*region);
    ASSERT_FALSE(skeleton.SkeletonPoints().empty());
    CDPoint elsewhere(0.0, 0.0);
    elsewhere.sequenceIndex = 0;
    std::vector<double> distances;
    skeleton.ComputeDistances(&elsewhere, distances);
    ASSERT_EQ(distances.size(), skeleton.SkeletonPoints().size());
    EXPECT_TRUE(std::all_of(distances.begin(), distances.end(), [](double d) { return d == kUnreached; }));
}

/// What a shape's skeleton and lines come to: each skeleton point's place and links, then the break arcs.
std::vector<double> SkeletonOutcome(const Polygon& ring)
{
    const std::unique_ptr<COutlineRegion> region = RegionOf(ring);
    CSkeletonProcessor skeleton;
    skeleton.Process(*region);
    std::vector<double> outcome;
    for (const auto& p : skeleton.SkeletonPoints()) {
        outcome.insert(outcome.end(), {p->x, p->y, static_cast<double>(p->links.size())});
        for (const CDPoint* l : p->links)
            outcome.insert(outcome.end(), {l->x, l->y});
    }
    outcome.insert(outcome.end(), skeleton.BreakArcsA().begin(), skeleton.BreakArcsA().end());
    outcome.insert(outcome.end(), skeleton.BreakArcsB().begin(), skeleton.BreakArcsB().end());
    return outcome;
}

TEST(SkeletonProcessor, AShapeComesOutTheSameAfterOtherShapesOnItsThread)
{
    // A thread makes a shape's skeleton from the points its earlier shapes left: a larger shape and a smaller one
    // before it leave points with links and values of their own.
    std::vector<double> alone;
    std::thread([&] { alone = SkeletonOutcome(Blob(90)); }).join();
    std::vector<double> after;
    std::thread([&] {
        SkeletonOutcome(Comb(9));
        SkeletonOutcome(Band(200, 300, 12));
        after = SkeletonOutcome(Blob(90));
    }).join();
    ASSERT_GT(alone.size(), 500u);
    EXPECT_EQ(after, alone);
}

} // namespace
} // namespace corvantia
