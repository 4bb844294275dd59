/*
 * Measures two inner parts of the fill engine on their own: mapping points through a chain of
 * transformations, and splitting straight rows into stitches. Both report a rate, so their counts
 * run on over all passes and are divided by the elapsed time at the end.
 */
#include "fillengine/input/DirectionLines.h"
#include "fillengine/lines/PartitionLine.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/transform/DirectionEffects.h"
#include "fillengine/transform/FillEffects.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace corvantia {
namespace {

/// Design points through a globe, an affine mapping and curved direction lines, and back.
void EffectChainOfThree(benchmark::State& state)
{
    CSGGlobeTransformation globe(0, 0, 400, 0);
    CSGAffineTransformation affine;
    affine.Initialize(1.1f, 0.2f, 5.0f, -0.1f, 0.95f, -3.0f);
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    for (int i = 0; i <= 12; ++i)
        lines.AddPoint(-300 + 50 * i, 30 * std::sin(i * 0.7));
    lines.EndDirectionLine();
    // The chain is given the addresses of the three locals above. They are declared first and so
    // outlive it.
    CSGFillEffects chain;
    chain.PushTransformation(&globe);
    chain.PushTransformation(&affine);
    chain.PushTransformation(&lines);
    std::int64_t points = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            double x = -250 + i * 0.5;
            double y = 100 * std::sin(i * 0.01);
            // Both calls overwrite x and y, so CalcStitch starts from the mapped point that
            // CalcWireframe left. The inputs keep x between -250 and 249.5, inside the -300 to 300
            // span of the direction line.
            chain.CalcWireframe(x, y);
            chain.CalcStitch(x, y);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
        points += 1000;
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(EffectChainOfThree);

/// Counts the points a stitch line hands over, without mapping them anywhere.
class CountingGraph : public CFillGraph {
public:
    int EmitPoint(const CPoint2D&, int, int, double, double, int*, int, int, double) override
    {
        ++count;
        return 1;
    }
    // Never reset between passes, which is what the stitches per second counter needs.
    std::int64_t count = 0;
};

void StraightLineOverTenThousandRows(benchmark::State& state)
{
    CSGFillInformation request;
    request.GetFillParams()->StLength = 35.0;
    CPartitionLine line(request, nullptr);
    CountingGraph graph;
    for (auto _ : state) {
        // The row range and the spacing match the loop below, which passes rows 0 to 9999 at y =
        // row * 4.0.
        line.BeginRows(0, 9999, 4.0, 0);
        for (int row = 0; row < 10000; ++row) {
            const double y = row * 4.0;
            // Row widths swing between 200 and 600 units. Even rows run from 0 to the width and
            // odd rows run back, as in a real fill.
            const double width = 400.0 + 200.0 * std::sin(row * 0.01);
            if (row % 2 == 0)
                line.StitchRow(&graph, nullptr, 0.0, width, y, 0, 0, 1, 0, nullptr);
            else
                line.StitchRow(&graph, nullptr, width, 0.0, y, 0, 0, 1, 1, nullptr);
        }
        line.EndRows();
        // Emptied so that each pass starts with no row lengths left from the one before.
        line.rowLengths.clear();
    }
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(graph.count), benchmark::Counter::kIsRate);
}
BENCHMARK(StraightLineOverTenThousandRows);

} // namespace
} // namespace corvantia
