#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "shellext/thumbnail/DesignThumbnailer.h"
#include "support/ZigzagDesign.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace corvantia {
namespace {

constexpr int kObjects = 200;
constexpr int kStitches = 200'000;
constexpr int kThumbnailSize = 256;

/// A machine file of 200 zigzags in five colours, 200,000 stitches in all.
std::filesystem::path LargeMachineFile()
{
    RegisterDocumentClasses();
    CZIVDesignDocument document;
    document.InsertDesign(false, bench::MakeZigzagDesign(kObjects, kStitches));
    const auto path
        = std::filesystem::temp_directory_path() / ("corvantia-bench-" + std::to_string(::getpid()) + ".dst");
    document.ExportDesignFile(path);
    return path;
}

void BM_ThumbnailerMachineFile(benchmark::State& state)
{
    const std::filesystem::path path = LargeMachineFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(shellext::DesignThumbnail(path, kThumbnailSize));
    std::filesystem::remove(path);
}
// Drawing runs on threads of its own, so only the wall clock shows what the file manager waits.
BENCHMARK(BM_ThumbnailerMachineFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace corvantia
