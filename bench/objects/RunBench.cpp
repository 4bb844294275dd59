#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace corvantia {
namespace {

/// A walk 10 m long (100,000 design units) in a gentle wave of corner points 10 cm apart, stitched at 2.5 mm.
std::unique_ptr<CWalk> TenMetreWalk()
{
    constexpr double kLength = 100000.0;
    constexpr double kStep = 1000.0;
    constexpr double kStitchLength = 25.0;
    RegisterDesignCoreClasses();
    auto walk = std::make_unique<CWalk>();
    walk->SetStitchLength(kStitchLength);
    // The wave's slope stays small, so its arc length is close to the distance along x.
    for (double x = 0.0; x <= kLength; x += kStep)
        walk->m_mainPoints.Append(CPoint2D(x, 100.0 * std::sin(x / 3000.0)), PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

void BM_GenerateTenMetreWalk(benchmark::State& state)
{
    auto walk = TenMetreWalk();
    std::size_t stitches = 0;
    for (auto _ : state) {
        walk->GenerateStitches(0);
        stitches += walk->Stitches().size();
        benchmark::DoNotOptimize(walk->Stitches().data());
    }
    state.counters["stitches"] = static_cast<double>(walk->Stitches().size());
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(stitches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateTenMetreWalk)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
