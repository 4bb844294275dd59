#include "tools/density/Dunmere.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace corvantia {
namespace {

constexpr int kStitchCount = 100000;

/// Satin columns of 60 stitches and fills of 20 rows of six, one after the other, colour changes between them.
std::vector<FlatStitch> Design()
{
    std::vector<FlatStitch> out;
    float y0 = 0.0f;
    while (out.size() < kStitchCount) {
        for (int i = 0; i < 60; ++i)
            out.push_back({0, 7.0f * float(i), y0 + (i % 2 ? 40.0f : 0.0f)});
        out.push_back({8, 0.0f, y0 + 60.0f});
        for (int r = 0; r < 20; ++r)
            for (int k = 0; k <= 5; ++k)
                out.push_back({0, 40.0f * float(r % 2 == 0 ? k : 5 - k), y0 + 60.0f + 4.0f * float(r)});
        out.push_back({8, 0.0f, y0 + 160.0f});
        y0 += 200.0f;
    }
    out.resize(kStitchCount);
    return out;
}

void BM_ChangeDensityPlusFifty(benchmark::State& state)
{
    const std::vector<FlatStitch> design = Design();
    for (auto _ : state) {
        std::int32_t count = kStitchCount;
        FlatStitch* result = ChangeDensity(design.data(), &count, 50, DUNMERE_SATIN_AND_FILL);
        benchmark::DoNotOptimize(result);
        std::free(result);
    }
    state.SetItemsProcessed(state.iterations() * kStitchCount);
}
BENCHMARK(BM_ChangeDensityPlusFifty)->Unit(benchmark::kMillisecond);

/// A walk of straight rows of 3000 stitches, each turning a right angle from the one before: no fill run
/// anywhere, but a long straight row from every stitch.
std::vector<FlatStitch> StraightRowWalk()
{
    constexpr int kRowLength = 3000;
    constexpr float kStitchLength = 3.0f;
    std::vector<FlatStitch> out;
    float x = 0.0f, y = 0.0f;
    for (int i = 0; i < kStitchCount; ++i) {
        out.push_back({0, x, y});
        ((i / kRowLength) % 2 == 0 ? x : y) += kStitchLength;
    }
    return out;
}

/// One straight satin column 40 units wide, its stitches 3 units apart along it.
std::vector<FlatStitch> SatinColumn()
{
    std::vector<FlatStitch> out;
    for (int i = 0; i < kStitchCount; ++i)
        out.push_back({0, 3.0f * float(i / 2) + (i % 2 ? 1.0f : 0.0f), i % 2 ? 40.0f : 0.0f});
    return out;
}

void ChangeDensityOf(benchmark::State& state, const std::vector<FlatStitch>& design, std::int32_t kind)
{
    for (auto _ : state) {
        std::int32_t count = std::int32_t(design.size());
        FlatStitch* result = ChangeDensity(design.data(), &count, 50, kind);
        benchmark::DoNotOptimize(result);
        std::free(result);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(design.size()));
}

void BM_ChangeDensityStraightRowWalk(benchmark::State& state)
{
    ChangeDensityOf(state, StraightRowWalk(), DUNMERE_SATIN_AND_FILL);
}
BENCHMARK(BM_ChangeDensityStraightRowWalk)->Unit(benchmark::kMillisecond);

void BM_ChangeDensityOneSatinColumn(benchmark::State& state)
{
    ChangeDensityOf(state, SatinColumn(), DUNMERE_SATIN);
}
BENCHMARK(BM_ChangeDensityOneSatinColumn)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
