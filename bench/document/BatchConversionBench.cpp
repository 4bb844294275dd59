#include "document/BatchConversion.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "support/TempFolder.h"
#include "support/ZigzagDesign.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
/// A small machine file as a shop converts them by the folder: five colours, 4,000 stitches.
constexpr int kObjects = 10;
constexpr int kStitchesPerFile = 4000;

/// Counts what the run converts; it never asks to stop.
class CountingProgress final : public CBatchProgress {
public:
    void CountConverted() override { ++converted; }
    void AddUnconverted(const std::string&) override { ++failed; }
    void AddListError(const std::string&) override { }
    bool CancelRequested() const override { return false; }

    int converted = 0;
    int failed = 0;
};

/// A folder of `kFiles` copies of one Tajima file under names of their own.
void WriteDstFolder(const fs::path& folder)
{
    COru4Doc document;
    document.InsertDesign(false, bench::MakeZigzagDesign(kObjects, kStitchesPerFile));
    const fs::path first = folder / "design0000.dst";
    ExportConvertedDesign(document, first.string(), folder.string(), ExportCode::Tajima, false, nullptr);
    for (int i = 1; i < kFiles; ++i) {
        std::string name = std::to_string(i);
        name = "design" + std::string(4 - name.size(), '0') + name + ".dst";
        fs::copy_file(first, folder / name);
    }
}

/// A folder of 1,000 Tajima files of 4,000 stitches each converted to native files, as the batch converter
/// runs it; the figure that counts is files per second of wall time, each file written and synced.
void BM_BatchConvertThousandDstFilesToNative(benchmark::State& state)
{
    RegisterDocumentClasses();
    const testing::TempFolder source;
    const testing::TempFolder destination;
    WriteDstFolder(source.Path());
    if (!fs::exists(source / "design0000.dst")) {
        state.SkipWithError("the Tajima file could not be written");
        return;
    }
    const BatchRun run{source.Path(), destination.Path(), {}, ExportCode::Native};
    for (auto _ : state) {
        CountingProgress progress;
        ConvertDstFiles(run, progress);
        if (progress.converted != kFiles) {
            state.SkipWithError("not every file was converted");
            return;
        }
    }
    state.counters["files_per_second"]
        = benchmark::Counter(static_cast<double>(kFiles) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchConvertThousandDstFilesToNative)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace corvantia
