#include "generator/GenerateStitches.h"
#include "generator/params/CrossStitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace corvantia {
namespace {

constexpr int kColours = 8;
/// The side of a cell, in 0.1 mm.
constexpr double kCellSize = 20.0;

/// Sews a square grid of `size` cells from its lower left corner to its upper right one, as often as the
/// benchmark asks, and reports the stitch count.
void SewGrid(benchmark::State& state, CCrossStitchParams::CellGrid& grid, int size)
{
    CCrossStitchParams params;
    params.Cells = &grid;
    params.ColorTotal = kColours;
    const CPoint2D entry(0, 0);
    const CPoint2D exit(size * kCellSize, size * kCellSize);
    std::vector<CExpandedPoint> stitches;
    CStitchParam record(ObjectTypeCode::kCrossStitchWalk);
    record.m_pStitches = &stitches;
    record.m_pCrossStitchParams = &params;
    record.m_pEntryPoint = &entry;
    record.m_pExitPoint = &exit;
    for (auto _ : state) {
        GenerateStitches(&record);
        benchmark::DoNotOptimize(stitches.data());
    }
    state.counters["stitches"] = static_cast<double>(stitches.size());
}

/// A 200 x 200-cell picture of eight colours in rings and wedges, as a converted photograph gives them, sewn
/// with the default thickness of two passes per leg.
void BM_CrossStitchGrid200x200EightColours(benchmark::State& state)
{
    constexpr int kSize = 200;
    CCrossStitchParams::CellGrid grid(kSize, std::vector<CCrossStitchParams::Cell>(kSize));
    for (int column = 0; column < kSize; ++column)
        for (int row = 0; row < kSize; ++row) {
            const double dx = column - kSize / 2.0;
            const double dy = row - kSize / 2.0;
            const int ring = static_cast<int>(std::hypot(dx, dy) / 30.0);
            const int wedge = std::atan2(dy, dx) > 0 ? 1 : 0;
            const int colour = 1 + (ring * 2 + wedge) % kColours;
            grid[column][row] = {{0, 8, colour}, {1, 8, colour}, {2, 8, colour}, {3, 8, colour}};
        }
    SewGrid(state, grid, kSize);
}
BENCHMARK(BM_CrossStitchGrid200x200EightColours)->Unit(benchmark::kMillisecond)->Iterations(1);

/// A 90 x 90-cell grid whose eight colours change from cell to cell, as a converted photograph gives them along its
/// edges: every colour falls into hundreds of parts, which are joined and paired before they are walked.
void BM_CrossStitchNoisyGrid90x90EightColours(benchmark::State& state)
{
    constexpr int kSize = 90;
    CCrossStitchParams::CellGrid grid(kSize, std::vector<CCrossStitchParams::Cell>(kSize));
    unsigned seed = 12345;
    for (int column = 0; column < kSize; ++column)
        for (int row = 0; row < kSize; ++row) {
            seed = seed * 214013 + 2531011;
            const int colour = 1 + static_cast<int>((seed >> 16) % kColours);
            grid[column][row] = {{0, 8, colour}, {1, 8, colour}, {2, 8, colour}, {3, 8, colour}};
        }
    SewGrid(state, grid, kSize);
}
BENCHMARK(BM_CrossStitchNoisyGrid90x90EightColours)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace corvantia
