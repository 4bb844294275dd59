/*
 * Times the boolean combine of two overlapping fill outlines of 1000 points each. Both groups are
 * built and their wireframes calculated once, before the timed loop; each iteration passes the
 * same pair to FillElementsBoolean with new source, flag and result vectors.
 */
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillElementsBoolean.h"
#include "objects/fills/OutlineGroup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

/// A wavy ring of points around a centre, so that two of them overlap along a long, crossing border.
std::vector<CPoint2D> WavyOutline(double cx, double cy, double radius, int points)
{
    std::vector<CPoint2D> outline;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * std::numbers::pi * i / points;
        // The radius swings by 5 % either way, 37 times round the ring, so a radius of 1000 runs
        // between 950 and 1050.
        const double r = radius * (1.0 + 0.05 * std::sin(a * 37.0));
        outline.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return outline;
}

void CombineTwo1000PointGroups(benchmark::State& state)
{
    RegisterFillClasses();
    COutlineGroup a(nullptr);
    a.AddFillOutline(WavyOutline(0, 0, 1000, 1000));
    a.CalcWireframeAt({}, 4);
    COutlineGroup b(nullptr);
    // The centres lie about 854 apart, well under the two radii together, so the rings cross.
    b.AddFillOutline(WavyOutline(800, 300, 1000, 1000));
    b.CalcWireframeAt({}, 4);
    for (auto _ : state) {
        std::vector<COutlines*> sources{&a, &b};
        std::vector<int> flags(2, kAddedSource);
        std::vector<std::unique_ptr<COutlines>> results;
        FillElementsBoolean(sources, flags, results, FillBoolean::Combine, 0.0, 1.0);
        benchmark::DoNotOptimize(results.size());
    }
}
BENCHMARK(CombineTwo1000PointGroups)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
