#include "objects/columns/Column.h"
#include "stitches/points/PointKinds.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace corvantia {
namespace {

/// A gently curving column of 40 design points width with the given number of points on each rail.
std::unique_ptr<CColumn1> CurvedColumn(int pointsPerRail)
{
    constexpr double kStep = 20.0;
    constexpr double kWidth = 40.0;
    auto column = std::make_unique<CColumn1>(nullptr);
    for (int i = 0; i < pointsPerRail; ++i) {
        const double x = i * kStep;
        const double y = 150.0 * std::sin(i * 0.08);
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, y + kWidth), PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    return column;
}

void BM_GenerateColumn(benchmark::State& state)
{
    auto column = CurvedColumn(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        column->GenerateStitches(0);
        benchmark::DoNotOptimize(column->m_stitches.data());
    }
    state.counters["stitches"] = static_cast<double>(column->m_stitches.size());
}
BENCHMARK(BM_GenerateColumn)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
