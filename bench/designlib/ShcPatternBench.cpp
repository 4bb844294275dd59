/*
 * Times writing a lace design of 100,000 stitch records to a pattern file, and loading and reading
 * such a file. Both benchmarks use one design and one path, made on first use and kept. The read
 * benchmark writes the file itself, so it does not depend on the write benchmark having run.
 */
#include "designlib/shc/ShcPatternFile.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace corvantia::designlib {
namespace {

constexpr int kStitchRecords = 100'000;

/// A lace design of zigzag rows, 100,000 stitch records, in the default block under the default needle pattern.
CDesign& LaceDesign()
{
    static const std::unique_ptr<CDesign> design = [] {
        auto made = std::make_unique<CDesign>();
        auto run = std::make_unique<CExpStitch>();
        // Rows of 200 stitches, 3 units apart: stitch 201 is at x = 40 + 2 = 42, y = 3.
        for (int i = 0; i < kStitchRecords; ++i)
            run->m_stitches.emplace_back(0, CPoint2D((i % 2) * 40.0 + (i % 200) * 2.0, (i / 200) * 3.0));
        made->AddChild(std::move(run));
        return made;
    }();
    return *design;
}

const std::filesystem::path& BenchFile()
{
    static const std::filesystem::path path = std::filesystem::temp_directory_path() / "BENCHLIB.PAT";
    return path;
}

void BM_ShcPatternWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CBelrodSHCFile().Write({&LaceDesign()}, BenchFile()));
    state.SetItemsProcessed(state.iterations() * kStitchRecords);
}
BENCHMARK(BM_ShcPatternWrite)->Unit(benchmark::kMillisecond);

/// Reading lays every record under the 33 needles of the default pattern.
void BM_ShcPatternRead(benchmark::State& state)
{
    CBelrodSHCFile().Write({&LaceDesign()}, BenchFile());
    for (auto _ : state) {
        // A new reader and empty lists in each round, so groups do not gather up across rounds.
        CBelrodSHCFile file;
        std::vector<std::unique_ptr<CDesign>> groups;
        std::vector<int> colours;
        file.Load(BenchFile());
        benchmark::DoNotOptimize(file.Read(groups, colours));
    }
    state.SetItemsProcessed(state.iterations() * kStitchRecords);
}
BENCHMARK(BM_ShcPatternRead)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia::designlib
