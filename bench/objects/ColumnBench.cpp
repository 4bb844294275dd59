#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/fills/FillClasses.h"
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

/// The same curve digitised as two rails whose points do not pair: the second rail has two points for
/// every three of the first.
void BM_GenerateTwoRailColumn(benchmark::State& state)
{
    constexpr double kWidth = 40.0;
    const int points = static_cast<int>(state.range(0));
    CColumn2 column(nullptr);
    for (int i = 0; i < points; ++i)
        column.m_rail1Points.Append(CPoint2D(i * 20.0, 150.0 * std::sin(i * 0.08)), PointKind::Corner);
    for (int i = 0; i < points * 2 / 3; ++i) {
        const double t = i * 1.5;
        column.m_rail2Points.Append(CPoint2D(t * 20.0, 150.0 * std::sin(t * 0.08) + kWidth), PointKind::Corner);
    }
    column.CalcWireframeAt({}, 4);
    for (auto _ : state) {
        column.GenerateStitches(0);
        benchmark::DoNotOptimize(column.m_stitches.data());
    }
    state.counters["stitches"] = static_cast<double>(column.m_stitches.size());
}
BENCHMARK(BM_GenerateTwoRailColumn)->Arg(100)->Unit(benchmark::kMillisecond);

/// A zigzag column of sharp corners, each capped and cut into pieces before it is stitched.
void BM_GenerateCappedZigzag(benchmark::State& state)
{
    constexpr double kLeg = 200.0;
    constexpr double kWidth = 40.0;
    const int corners = static_cast<int>(state.range(0));
    CColumn1 column(nullptr);
    for (int i = 0; i <= corners + 1; ++i) {
        const double y = (i % 2) * kLeg;
        column.m_rail1Points.Append(CPoint2D(i * kLeg * 0.6, y), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(i * kLeg * 0.6, y + kWidth), PointKind::Corner);
    }
    column.m_nCornerFlags = CornerFlag::kCap;
    column.m_fCornerAngleB = 120.0f;
    column.m_nCornerMaxSpan = 400;
    column.CalcWireframeAt({}, 4);
    for (auto _ : state) {
        column.GenerateStitches(0);
        benchmark::DoNotOptimize(column.m_stitches.data());
    }
    state.counters["pieces"] = static_cast<double>(column.GetPieces().size());
    state.counters["stitches"] = static_cast<double>(column.m_stitches.size());
}
BENCHMARK(BM_GenerateCappedZigzag)->Arg(20)->Unit(benchmark::kMillisecond);

/// The curved column filled through the fill engine: as an edge fill, or as a satin over a fill underlay.
void BM_GenerateFilledColumn(benchmark::State& state)
{
    RegisterFillClasses();
    auto column = CurvedColumn(100);
    const bool edgeFill = state.range(0) == 0;
    if (edgeFill) {
        column->m_stitchParam.m_nStitchKind = ColumnKind::kEdgeFill;
    } else {
        column->m_stitchParam.m_nUnderlay1Type = UnderlayType::kFill;
        column->m_stitchParam.m_underlay1[CStitchParam::kUnderlayBorderMargin] = 5.0;
    }
    for (auto _ : state) {
        column->GenerateStitches(0);
        benchmark::DoNotOptimize(column->m_stitches.data());
    }
    state.SetLabel(edgeFill ? "edge fill" : "fill underlay");
    state.counters["stitches"] = static_cast<double>(column->m_stitches.size());
}
BENCHMARK(BM_GenerateFilledColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
