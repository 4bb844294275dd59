#include "document/analysis/ExpandedAnalyzer.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/numbers/Random.h"
#include "sequencing/Resequencer.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

/// Square fills of 8 mm scattered over a grid in a shuffled order, as a design digitised in no particular order.
CWFResequencer::ObjectList ScatteredFills(int count)
{
    RegisterFillClasses();
    Random15 random(7);
    CWFResequencer::ObjectList fills;
    const int columns = 25;
    std::vector<int> places(count);
    for (int k = 0; k < count; ++k)
        places[k] = k;
    for (int k = count - 1; k > 0; --k)
        std::swap(places[k], places[random.Next() % (k + 1)]);
    for (int place : places) {
        auto group = std::make_unique<COutlineGroup>(nullptr);
        const double x = (place % columns) * 120.0;
        const double y = (place / columns) * 120.0;
        group->AddFillOutline({{x, y}, {x + 80, y}, {x + 80, y + 80}, {x, y + 80}});
        group->CalcWireframeAt({}, 4);
        fills.push_back(std::move(group));
    }
    return fills;
}

/// The document's resequence command over separate fills (the fills are not stitched again afterwards).
void BM_ResequenceSeparateFills(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const CPrjDefaults defaults;
    ResequenceOptions options;
    options.travelLimit = 15.0;
    for (auto _ : state) {
        state.PauseTiming();
        CWFResequencer::ObjectList fills = ScatteredFills(count);
        state.ResumeTiming();
        CWFResequencer resequencer;
        resequencer.Resequence(fills, 0, count - 1, &defaults, options);
        benchmark::DoNotOptimize(fills.data());
    }
}
BENCHMARK(BM_ResequenceSeparateFills)->Arg(100)->Arg(500)->Unit(benchmark::kSecond);

/// The proximity plot of 100,000 stitches of a dense run over a 100 x 100 mm area.
void BM_ProximityPlot(benchmark::State& state)
{
    std::vector<CExpandedPoint> records;
    Random15 random(3);
    for (int k = 0; k < 100000; ++k) {
        CExpandedPoint record;
        record.SetPoint(IntPoint{random.Next() % 1000, random.Next() % 1000});
        records.push_back(record);
    }
    for (auto _ : state) {
        CExpandedAnalyzer analyzer;
        analyzer.Analyze(records, {});
        benchmark::DoNotOptimize(analyzer.ColourImage().data());
    }
}
BENCHMARK(BM_ProximityPlot)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
