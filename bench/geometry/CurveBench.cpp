/*
 * Measures flattening a cubic, fitting a point array, and finding positions on a measured path by
 * distance or by nearest point. The path benchmarks build a wavy path once, before timing, and
 * differ in the hint they give the search: the last segment, the path's cached one or a section
 * number. Each benchmark reports points per second.
 */
#include "geometry/curves/Bezier.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/paths/MeasuredPath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace corvantia;

namespace {

/// A wavy outline of many short segments, as a traced rail or a lettering baseline gives them.
CMeasuredPath WavyPath(int vertices)
{
    std::vector<TypedPoint> points;
    // Vertices lie 3 apart in x with a corner at every fiftieth, so corners are 150 apart in x.
    for (int i = 0; i < vertices; ++i)
        points.push_back({{i * 3.0, 150.0 * std::sin(i * 0.013) + 20.0 * std::sin(i * 0.21)},
            i % 50 == 0 ? PointKind::Corner : PointKind::CurveSample});
    return CMeasuredPath(points);
}

void BM_FlattenCubic(benchmark::State& state)
{
    // The arguments 16 and 256 are squared lengths, for lengths of 4 and 16.
    const double squaredLength = static_cast<double>(state.range(0));
    std::vector<CPoint2D> out;
    std::size_t points = 0;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations can reuse the same memory.
        out.clear();
        FlattenCubic({0, 0}, {300, 900}, {700, -900}, {1000, 0}, out, squaredLength);
        points += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlattenCubic)->Arg(16)->Arg(256);

void BM_FitPointArray(benchmark::State& state)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back({i * 2.0, 80.0 * std::sin(i * 0.03) + 15.0 * std::cos(i * 0.17)});
    const CBezierApprox fitter;
    std::vector<TypedPoint> out;
    for (auto _ : state) {
        out.clear();
        fitter.FitPointArray(points, out, 10, 1.0);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the input points, 2000 per fit, not the fitted ones.
    state.counters["points/s"]
        = benchmark::Counter(static_cast<double>(points.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FitPointArray);

/// Walking along the path in stitch-length steps, each search starting from the segment found last.
void BM_MeasuredPathWalk(benchmark::State& state)
{
    const CMeasuredPath path = WavyPath(100000);
    const double total = path.GetTotalLength();
    const double step = static_cast<double>(state.range(0));
    std::size_t points = 0;
    for (auto _ : state) {
        // Reset with the distance: each walk begins at 0 again, where a hint left from the end of
        // the path would be far off.
        int segment = 0;
        for (double d = 0; d < total; d += step) {
            benchmark::DoNotOptimize(path.GetPointAtDistance(d, segment, &segment));
            ++points;
        }
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasuredPathWalk)->Arg(4)->Arg(40);

/// Positions at random arc lengths: the search brackets from a far hint.
void BM_MeasuredPathRandomDistance(benchmark::State& state)
{
    const CMeasuredPath path = WavyPath(100000);
    const double total = path.GetTotalLength();
    std::uint32_t seed = 12345;
    std::size_t points = 0;
    for (auto _ : state) {
        // Unsigned arithmetic wraps by definition, and the fixed seed repeats the same sequence in
        // each run. The first draw is 7584 of 32767, a distance of about 23 percent of the total.
        seed = seed * 214013u + 2531011u;
        const double d = total * ((seed >> 16) & 0x7FFF) / 32767.0;
        benchmark::DoNotOptimize(path.GetPointAtDistance(d, path.GetCachedSegment()));
        ++points;
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasuredPathRandomDistance);

/// Nearest points within a section hint, as entry and exit points are placed on columns.
void BM_MeasuredPathNearestInSection(benchmark::State& state)
{
    const CMeasuredPath path = WavyPath(20000);
    std::size_t points = 0;
    int i = 0;
    for (auto _ : state) {
        const CPoint2D query((i * 37) % 60000, 10.0);
        // Dividing by the 150 between corners gives the section under the query: i = 100 gives x =
        // 3700 and section 24, which spans 3600 to 3750. It is set anew for each query, so no
        // earlier result carries over.
        int section = (i * 37) % 60000 / 150;
        double fraction = 0;
        benchmark::DoNotOptimize(path.PointAt(query, section, fraction, true, nullptr, 1e9));
        ++points;
        ++i;
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasuredPathNearestInSection);

} // namespace
