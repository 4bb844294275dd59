#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

void BM_CreateProjectDefaults(benchmark::State& state)
{
    for (auto _ : state) {
        CPrjDefaults defaults;
        benchmark::DoNotOptimize(defaults.WalkType);
    }
}
BENCHMARK(BM_CreateProjectDefaults)->Unit(benchmark::kMicrosecond);

/// Defines every key of the current style from a new set and applies them into a second one.
void BM_ExchangeStyleKeys(benchmark::State& state)
{
    const char* groups[] = {"", "Fill", "Walk", "ExpandedObj"};
    for (auto _ : state) {
        CPrjDefaults source;
        CPrjDefaults target;
        for (const char* group : groups) {
            CPropManager store;
            source.DefaultStyle.ExchangeProperties(store, CStyleDefaults::kDefine, group, 0, nullptr);
            target.DefaultStyle.ExchangeProperties(store, CStyleDefaults::kApplyAll, group, 0, nullptr);
        }
        benchmark::DoNotOptimize(target.DefaultStyle.Params.MainFill.Density);
    }
}
BENCHMARK(BM_ExchangeStyleKeys)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace corvantia
