#include "objects/columns/PolylineOffset.h"
#include "objects/columns/Singleline.h"
#include "stitches/points/PointKinds.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace corvantia {
namespace {

/// A gently curving single line 40 design points wide with the given number of points.
std::unique_ptr<CSingleline> CurvedLine(int points)
{
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    for (int i = 0; i < points; ++i)
        line->m_mainPoints.Append(CPoint2D(i * 20.0, 150.0 * std::sin(i * 0.08)), PointKind::Corner);
    const CPoint2D first(0, -60);
    const CPoint2D second(0, -20);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    return line;
}

/// Rebuilding the rails from scratch: the corner and curvature refinement, both offsets and the direction lines.
void BM_BuildSinglelineRails(benchmark::State& state)
{
    auto line = CurvedLine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        line->ClearDirectionPoints(true);
        line->CalcWireframeAt({}, 4);
        benchmark::DoNotOptimize(line->m_outlinePts1.data());
    }
    state.counters["rail points"] = static_cast<double>(line->m_outlinePts1.size());
}
BENCHMARK(BM_BuildSinglelineRails)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_GenerateSingleline(benchmark::State& state)
{
    auto line = CurvedLine(static_cast<int>(state.range(0)));
    line->CalcWireframeAt({}, 4);
    for (auto _ : state) {
        line->GenerateStitches(0);
        benchmark::DoNotOptimize(line->m_stitches.data());
    }
    state.counters["stitches"] = static_cast<double>(line->m_stitches.size());
}
BENCHMARK(BM_GenerateSingleline)->Arg(100)->Unit(benchmark::kMillisecond);

/// A closed 1,000-point star offset inwards far enough for its spikes to collapse in several rounds.
void BM_OffsetCollapsingStar(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    DigitizePtArray star;
    for (int i = 0; i <= points; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / points;
        const double radius = i % 2 == 0 ? 1000.0 : 700.0;
        star.emplace_back(CPoint2D(radius * std::cos(angle), radius * std::sin(angle)), 0);
    }
    for (auto _ : state) {
        DigitizePtArray copy = star;
        OffsetPolyline(copy, 300.0, false, true);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_OffsetCollapsingStar)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
