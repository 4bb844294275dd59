#include "objects/fills/OutlineGroup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

std::vector<CPoint2D> Circle(double cx, double cy, double r, int n)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

/// A 150 x 100 mm fill with three round holes at the default density, generated from scratch each time.
void BM_GenerateOutlineGroupWithThreeHoles(benchmark::State& state)
{
    COutlineGroup group(nullptr);
    group.AddFillOutline({{0, 0}, {1500, 0}, {1500, 1000}, {0, 1000}});
    group.AddFillOutline(Circle(300, 500, 150, 48));
    group.AddFillOutline(Circle(750, 500, 150, 48));
    group.AddFillOutline(Circle(1200, 500, 150, 48));
    group.CalcWireframeAt({}, 4);
    for (auto _ : state) {
        group.GenerateStitches(1);
        benchmark::DoNotOptimize(group.Stitches().data());
    }
    state.counters["stitches"] = static_cast<double>(group.Stitches().size());
}
BENCHMARK(BM_GenerateOutlineGroupWithThreeHoles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
