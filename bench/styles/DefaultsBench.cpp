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
    const char* groups[] = {"", "Fill", "Walk", "ExpandedObj", "Lettering", "Applique", "Singleline"};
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

/// Reads the built-in group definition into a new style, which then applies its base groups.
void BM_LoadBuiltInGroups(benchmark::State& state)
{
    for (auto _ : state) {
        CStyleDefaults style;
        benchmark::DoNotOptimize(style.LoadSubStylesFile(CStyleDefaults::kBuiltInGroups));
    }
}
BENCHMARK(BM_LoadBuiltInGroups)->Unit(benchmark::kMicrosecond);

/// Initialises a new object's style from the satin group of a design style holding the built-in groups.
void BM_ApplySatinGroup(benchmark::State& state)
{
    CStyleDefaults design;
    design.LoadSubStylesFile(CStyleDefaults::kBuiltInGroups);
    for (auto _ : state) {
        CStyleDefaults style;
        style.ApplyGroup(design, "Fill.Satin", false, true);
        benchmark::DoNotOptimize(style.Params.MainFill.Density);
    }
}
BENCHMARK(BM_ApplySatinGroup)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace corvantia
