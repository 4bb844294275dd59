#include "objects/columns/CmplxSatin.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/CmplxFill.h"
#include "styles/PrjDefaults.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

/// A comb of five 60-wide teeth on a 60-wide back, traced with about `points` evenly spaced points.
std::vector<CPoint2D> Comb(int points)
{
    std::vector<CPoint2D> corners{{0, 0}, {1000, 0}, {1000, 600}, {940, 600}};
    for (int tooth = 3; tooth >= 0; --tooth) {
        const double left = tooth * 235.0;
        corners.insert(corners.end(), {{left + 235.0, 60}, {left + 60, 60}, {left + 60, 600}, {left, 600}});
    }
    double perimeter = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        perimeter += corners[i].Distance(corners[(i + 1) % corners.size()]);
    const double step = perimeter / points;
    std::vector<CPoint2D> traced;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const CPoint2D a = corners[i];
        const CPoint2D b = corners[(i + 1) % corners.size()];
        const int n = std::max(1, static_cast<int>(a.Distance(b) / step));
        for (int k = 0; k < n; ++k)
            traced.push_back(a + (b - a) * (static_cast<double>(k) / n));
    }
    return traced;
}

/// A complex fill of the comb sewn as a satin: after a line drawn across a tooth, its pieces and stitches are
/// made again through the interpreter it keeps.
void BM_ComplexFillSatinAfterDirectionLine(benchmark::State& state)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    CCmplxFill fill(&defaults);
    const std::vector<CPoint2D> outline = Comb(static_cast<int>(state.range(0)));
    for (std::size_t i = 0; i < outline.size(); ++i)
        fill.AddManualPoint(std::make_unique<DigitizePoint>(outline[i], i == 0 ? 30 : 2));
    fill.SetEntryPoint({0, 0});
    fill.SetExitPoint({1000, 600});
    fill.CalcWireframeAt({}, 4);
    fill.UseComplexSatin(true, &defaults, SatinKind::kColumns);
    fill.GenerateStitches(1);
    CCmplxSatin& satin = *fill.GetComplexSatin();
    for (auto _ : state) {
        satin.AddDirectionLine({-20, 300}, {80, 320}, nullptr);
        satin.Regenerate(CCmplxSatin::kReuse);
        fill.GenerateStitches(1);
        benchmark::DoNotOptimize(fill.Stitches().size());
    }
    state.counters["pieces"] = static_cast<double>(satin.Pieces().size());
    state.counters["stitches"] = static_cast<double>(fill.Stitches().size());
}
BENCHMARK(BM_ComplexFillSatinAfterDirectionLine)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
