#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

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

} // namespace
