/*
 * Measures two costs of an outline set: triangulating it, and passing an already triangulated one
 * through an in-memory archive and back. Both benchmarks fill their sets with the same star
 * builder, using five arms. The first needs an untouched set for each pass, while the second
 * prepares one set before its loop and stores it repeatedly.
 */
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace corvantia;
using namespace corvantia::interpreter;

namespace {

/// A branched shape: a star of `arms` rounded arms traced with `points` points, as a digitised complex satin is.
void AddStar(COutlinePoints& set, int points, int arms)
{
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / points;
        // The radius swings between 80 and 520, so the ring stays clear of the centre and does not
        // cross itself.
        const double r = 300.0 + 220.0 * std::cos(arms * a);
        set.AddPoint(0, CDPoint(r * std::cos(a), r * std::sin(a)), 0);
    }
}

void BM_TriangulateBranchedShape(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building the star is kept off the clock, so only the triangulation counts.
        state.PauseTiming();
        COutlinePoints set;
        AddStar(set, points, 5);
        state.ResumeTiming();
        benchmark::DoNotOptimize(set.Triangulate(0, 0));
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(points) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriangulateBranchedShape)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ArchiveTriangulatedShape(benchmark::State& state)
{
    RegisterInterpreterClasses();
    COutlinePoints set;
    AddStar(set, static_cast<int>(state.range(0)), 5);
    set.Triangulate(0, 0);
    for (auto _ : state) {
        CMemFile file;
        {
            // The storing archive ends with this block, before the file is rewound for loading.
            CArchive ar(&file, CArchive::store);
            set.Serialize(ar);
        }
        file.Seek(0);
        COutlinePoints loaded;
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        benchmark::DoNotOptimize(loaded.GetOutlineCount());
    }
}
BENCHMARK(BM_ArchiveTriangulatedShape)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
