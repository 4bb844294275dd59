#include "geometry/transform/AffineTransformation.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "stitches/points/PointKinds.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

/// The first generation of a new 150 x 100 mm fill with three holes and a straight direction line, which becomes
/// direction records on the outlines, against a later generation from those records; the counter is the ratio.
void BM_FirstGenerationOfANewFill(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration first{};
    Clock::duration later{};
    for (auto _ : state) {
        state.PauseTiming();
        COutlineGroup group(nullptr);
        group.AddFillOutline({{0, 0}, {1500, 0}, {1500, 1000}, {0, 1000}});
        group.AddFillOutline(Circle(300, 500, 150, 48));
        group.AddFillOutline(Circle(750, 500, 150, 48));
        group.AddFillOutline(Circle(1200, 500, 150, 48));
        group.AddDirectionLine({100, 100}, {400, 900});
        group.CalcWireframeAt({}, 4);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        group.GenerateStitches(1);
        first += Clock::now() - start;
        benchmark::DoNotOptimize(group.Stitches().data());
        state.PauseTiming();
        const Clock::time_point again = Clock::now();
        group.GenerateStitches(1);
        later += Clock::now() - again;
        state.ResumeTiming();
    }
    state.counters["first/later"] = std::chrono::duration<double>(first) / std::chrono::duration<double>(later);
}
BENCHMARK(BM_FirstGenerationOfANewFill)->Unit(benchmark::kMillisecond);

/// A 100 x 60 mm fill with a tiled split of 40 x 30 mm repeated every 6 by 4 mm, unplaced (0), turned by 30
/// degrees (1), or turned and stretched askew (2), generated from scratch each time.
void BM_GeneratePlacedTiledSplit(benchmark::State& state)
{
    RegisterFillClasses();
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 6);
    placement.Translate(1800, 300);
    if (state.range(0) == 2)
        placement.Scale(1.5, 0.8);
    COutlineGroup group(nullptr);
    group.AddFillOutline({{0, 0}, {1000, 0}, {1000, 600}, {0, 600}});
    auto split = std::make_unique<CCmplxFillOutline>(OutlineType::kFill);
    for (const CPoint2D& p : {CPoint2D(300, 150), CPoint2D(700, 150), CPoint2D(700, 450), CPoint2D(300, 450)})
        split->MainPoints().Append(p, PointKind::Corner);
    split->m_bClosed = 1;
    split->m_Params.m_bTiled = SplitKind::kTiled;
    split->m_CenterTilePoint.SetPoint({500, 300});
    split->m_XTilePoint.SetPoint({560, 300});
    split->m_YTilePoint.SetPoint({500, 340});
    split->m_RelativeDirection = {1, 1};
    group.AddChild(std::move(split));
    if (state.range(0) != 0)
        group.SetTransformation(&placement);
    group.CalcWireframeAt({}, 4);
    for (auto _ : state) {
        group.GenerateStitches(1);
        benchmark::DoNotOptimize(group.Stitches().data());
    }
    state.counters["stitches"] = static_cast<double>(group.Stitches().size());
}
BENCHMARK(BM_GeneratePlacedTiledSplit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
