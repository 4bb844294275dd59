#include "tools/blockconverter/Kestrol.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::size_t kStitchCount = 100000;
/// Pieces are laid out in a grid that stays inside the converter's 16-bit working range.
constexpr float kCellWidth = 600.0f;
constexpr float kCellHeight = 200.0f;
constexpr int kCellsPerRow = 90;
constexpr float kOrigin = -28000.0f;

/// A walk, a satin column and a fill in each cell of a grid, colour changes between them.
std::vector<FlatStitch> Design()
{
    std::vector<FlatStitch> out;
    for (int cell = 0; out.size() < kStitchCount; ++cell) {
        const float x0 = kOrigin + kCellWidth * float(cell % kCellsPerRow);
        const float y0 = kOrigin + kCellHeight * float(cell / kCellsPerRow);
        for (int i = 0; i < 20; ++i)
            out.push_back({0, x0 + 20.0f * float(i), y0});
        for (int i = 0; i < 60; ++i)
            out.push_back({0, x0 + 7.0f * float(i), y0 + 20.0f + (i % 2 ? 40.0f : 0.0f)});
        out.push_back({8, x0, y0 + 80.0f});
        for (int r = 0; r < 20; ++r)
            for (int k = 0; k <= 5; ++k)
                out.push_back({0, x0 + 40.0f * float(r % 2 == 0 ? k : 5 - k), y0 + 80.0f + 4.0f * float(r)});
        out.push_back({8, x0, y0 + 180.0f});
    }
    out.resize(kStitchCount);
    return out;
}

void ConvertToBlocksOfALargeDesign(benchmark::State& state)
{
    const std::vector<FlatStitch> design = Design();
    std::vector<CVarnoBlock*> blocks;
    for (auto _ : state) {
        ConvertToBlocks(design.data(), std::int32_t(design.size()), &blocks);
        benchmark::DoNotOptimize(blocks.data());
    }
    ClearBlocks(&blocks);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(design.size()));
}
BENCHMARK(ConvertToBlocksOfALargeDesign)->Unit(benchmark::kMillisecond);

} // namespace
