#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace corvantia;
using namespace corvantia::interpreter;

namespace {

/// A column bent along a half circle, 30 points wide, its two sides traced with `points` points in all.
void AddArc(COutlinePoints& set, int points)
{
    const int side = points / 2;
    const double outer = 400.0, inner = 370.0;
    for (int i = 0; i < side; ++i) {
        const double a = std::numbers::pi * i / (side - 1);
        set.AddPoint(0, CDPoint(outer * std::cos(a), outer * std::sin(a)), 0);
    }
    for (int i = side - 1; i >= 0; --i) {
        const double a = std::numbers::pi * i / (side - 1);
        set.AddPoint(0, CDPoint(inner * std::cos(a), inner * std::sin(a)), 0);
    }
}

/// The analysis of one column piece after an edit: its rails found, sampled, paired and given direction lines.
void BM_InterpretBentColumn(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    COutlinePoints set;
    AddArc(set, points);
    set.ComputeOrientation(COutlinePoints::kAll);
    set.Triangulate(0, 0);
    std::size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CColumnInterpreter column;
        set.ForEachPoint(0, [&](CDPoint* p) {
            p->m_nState = CDPoint::kNormalState;
            column.AddPoint(p);
        });
        state.ResumeTiming();
        column.FindSides(0, 1.0, nullptr, 0, -1, -1);
        column.Interpret(1);
        lines = column.m_aDirectionLines.size() / 2;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["line pairs"] = static_cast<double>(lines);
}
BENCHMARK(BM_InterpretBentColumn)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

/// A straight column `length` points long and 30 wide, with a positioned direction line every 50 points.
bool BuildLongLinedColumn(COutlinePoints& set, CColumnInterpreter& column, double length)
{
    constexpr double kWidth = 30.0, kStep = 10.0, kLineSpacing = 50.0;
    for (double x = 0.0; x < length; x += kStep)
        set.AddPoint(0, CDPoint(x, 0.0), 0);
    for (double x = length; x > 0.0; x -= kStep)
        set.AddPoint(0, CDPoint(x, kWidth), 0);
    set.ComputeOrientation(COutlinePoints::kAll);
    set.Triangulate(0, 0);
    set.ForEachPoint(0, [&](CDPoint* p) { column.AddPoint(p); });
    column.FindSides(0, 1.0, nullptr, 0, -1, -1);
    column.Interpret(1);
    if (column.m_aPosA.size() < 2)
        return false;
    const double a0 = column.m_aPosA.front(), a1 = column.m_aPosA.back();
    const double b0 = column.m_aPosB.front(), b1 = column.m_aPosB.back();
    const int lines = static_cast<int>(length / kLineSpacing);
    for (int i = 1; i < lines; ++i)
        column.InsertDirectionLine(a0 + (a1 - a0) * i / lines, b0 + (b1 - b0) * i / lines, 0.0);
    column.Interpret(0);
    return true;
}

/// The sides of a long straight column with many positioned direction lines, collected as the output walk does
/// with curves kept; the cost should grow with the length, not faster.
void BM_CollectSidesOfALongLinedColumn(benchmark::State& state)
{
    COutlinePoints set;
    CColumnInterpreter column;
    if (!BuildLongLinedColumn(set, column, static_cast<double>(state.range(0)))) {
        state.SkipWithError("the column has no direction lines");
        return;
    }
    const int last = static_cast<int>(column.m_aDirectionLines.size()) - 2;
    std::vector<CDPoint> a, b;
    for (auto _ : state) {
        double width = 0.0;
        column.CollectSides(0, last, a, b, width, 0, 1, nullptr);
        benchmark::DoNotOptimize(a.data());
    }
    state.counters["line pairs"] = static_cast<double>(column.m_aDirectionLines.size() / 2);
    state.counters["positioned lines"] = static_cast<double>(column.m_aPosA.size());
}
/// The analysis of that column from its ring: rails found along the long straight sides, sampled and given lines.
void BM_InterpretALongLinedColumn(benchmark::State& state)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        COutlinePoints set;
        CColumnInterpreter column;
        BuildLongLinedColumn(set, column, static_cast<double>(state.range(0)));
        lines = column.m_aDirectionLines.size() / 2;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["line pairs"] = static_cast<double>(lines);
}
BENCHMARK(BM_InterpretALongLinedColumn)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CollectSidesOfALongLinedColumn)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
