#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/satin/AutoComplexSatin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace corvantia;
using namespace corvantia::interpreter;

namespace {

/// A digitised complex satin of `points` points: a comb of five 60-wide teeth on a 60-wide back, in design units,
/// each side traced with evenly spaced points as a digitiser's curve would give them.
void DigitiseComb(COIInterface& oi, int points)
{
    std::vector<std::pair<double, double>> corners{{0, 0}, {1000, 0}};
    for (int tooth = 4; tooth >= 0; --tooth) {
        const double left = tooth * 235.0;
        corners.insert(corners.end(), {{left + 60, 600}, {left, 600}});
        if (tooth > 0)
            corners.insert(corners.end(), {{left, 60}, {left - 175, 60}});
    }
    corners[2] = {1000, 600};
    double perimeter = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[(i + 1) % corners.size()];
        perimeter += std::hypot(bx - ax, by - ay);
    }
    const double step = perimeter / points;
    bool first = true;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[(i + 1) % corners.size()];
        const int n = std::max(1, static_cast<int>(std::hypot(bx - ax, by - ay) / step));
        for (int k = 0; k < n; ++k) {
            oi.AddComplexSatinPoint(ax + (bx - ax) * k / n, ay + (by - ay) * k / n, k == 0 ? 0 : 2, first ? 1 : 0, 0, 1,
                0, 0, 0, 0, nullptr, nullptr);
            first = false;
        }
    }
}

/// An edit resets the satin's groups; the control points are then asked for again, which cuts the shape anew.
void BM_RegenerateBranchedComplexSatin(benchmark::State& state)
{
    COIInterface oi;
    DigitiseComb(oi, static_cast<int>(state.range(0)));
    oi.InitComplexSatin(-1, 0, 0, 0, 0, {0, 0, 1000, 600}, -1, 0);
    auto& satin = dynamic_cast<CAutoComplexSatin&>(*oi.SatinInterpreter());
    for (auto _ : state) {
        satin.m_Processor.ResetGroup(-1);
        OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
        benchmark::DoNotOptimize(list);
        FreeOutputList(list);
    }
    state.counters["columns"] = static_cast<double>(satin.m_Processor.m_Columns.size());
    state.counters["junctions"] = static_cast<double>(satin.m_Processor.m_Junctions.size());
}
BENCHMARK(BM_RegenerateBranchedComplexSatin)->Arg(2000)->Unit(benchmark::kMillisecond);

/// A letter of an installed font from the font request to its control points.
void BM_TrueTypeLetterToControlPoints(benchmark::State& state)
{
    for (auto _ : state) {
        COIInterface oi;
        double height = 400.0;
        oi.InitFont("DejaVu Sans", static_cast<unsigned short>(state.range(0)), 0, height, 0, 1, 0, nullptr, nullptr,
            nullptr, nullptr, 0, nullptr, -1);
        OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
        benchmark::DoNotOptimize(list);
        FreeOutputList(list);
    }
}
BENCHMARK(BM_TrueTypeLetterToControlPoints)->Arg('A')->Arg('8')->Unit(benchmark::kMillisecond);

} // namespace
