/*
 * Times two recogniser entry points on the same synthetic design. Helpers append a walk, a zigzag
 * column and a fill for each block, and MixedDesign lays the blocks out ten to a row. The
 * wireframe benchmark passes the one design each time and frees the returned list, while the
 * restitch benchmark hands over a new copy.
 */
#include "generator/recognizer/ExpandedStitchExports.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace corvantia {
namespace {

using Stitches = std::vector<CExpandedPoint>;

void AddColumn(Stitches& out, CPoint2D at, int stitches)
{
    for (int i = 0; i < stitches; ++i)
        out.emplace_back(0, CPoint2D{at.x + 4.0 * i, at.y + (i % 2 ? 40.0 : 0.0)});
}

void AddFill(Stitches& out, CPoint2D at, int rows)
{
    for (int r = 0; r < rows; ++r) {
        // Inner points shift by a third of 40 per row: 0, 13.3, 26.7, then 0 again. The row ends
        // stay at 0 and 400, and the furthest inner point, 324 + 26.7, stays between them.
        const double shift = std::fmod(r * 40.0 / 3.0, 40.0);
        for (int k = 0; k <= 10; ++k) {
            // Odd rows run backwards, so each row starts on the side where the last one ended.
            const int along = r % 2 == 0 ? k : 10 - k;
            out.emplace_back(0,
                CPoint2D{at.x
                        + (along == 0         ? 0.0
                                : along == 10 ? 400.0
                                              : shift + 36.0 * along),
                    at.y + 4.0 * r});
        }
    }
}

void AddWalk(Stitches& out, CPoint2D at, int stitches)
{
    for (int i = 0; i < stitches; ++i)
        out.emplace_back(0, CPoint2D{at.x + 25.0 * i, at.y + 60.0 * std::sin(i * 0.2)});
}

/// About 100,000 stitches of columns, fills and walks; every fourth block starts after a jump, the others follow
/// on directly, as a machine file's blocks of one colour do.
Stitches MixedDesign()
{
    Stitches out;
    // A block adds 40 + 100 + 264 points and the size is tested only between blocks, so the design
    // ends at 100,253 points after 248 blocks, jumps included.
    for (int block = 0; out.size() < 100000; ++block) {
        const CPoint2D at{static_cast<double>(block % 10) * 500.0, static_cast<double>(block / 10) * 300.0};
        if (block % 4 == 0 && !out.empty())
            out.emplace_back(4, at);
        AddWalk(out, at, 40);
        AddColumn(out, {at.x, at.y + 80.0}, 100);
        AddFill(out, {at.x, at.y + 140.0}, 24);
    }
    return out;
}

void BM_RecogniserWireframe(benchmark::State& state)
{
    const Stitches design = MixedDesign();
    for (auto _ : state) {
        OIOutputStruct* list = ConvertExpandedToWireframe(&design);
        FreeOutputList(list);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(design.size()));
}
BENCHMARK(BM_RecogniserWireframe)->Unit(benchmark::kMillisecond);

void BM_RecogniserRestitch(benchmark::State& state)
{
    const Stitches design = MixedDesign();
    for (auto _ : state) {
        // The call takes a mutable pointer, so a copy lets every iteration start from equal input;
        // the copying is timed too.
        Stitches copy = design;
        ProcessExpandedStitches(
            &copy, 150, 150, 150, 150, 1.5, 1.5, 0, 100, 100, 0, 0, nullptr, nullptr, 0, nullptr, 100, 0);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(design.size()));
}
BENCHMARK(BM_RecogniserRestitch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
