#include "app/dialogs/preview/Display.h"
#include "platform/graphics/PictureSurface.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace corvantia {
namespace {

constexpr int kStitches = 200000;
constexpr int kPaneSize = 216;

/// An expanded file of 200,000 stitches: rows of satin back and forth, with a colour change every 20,000.
std::filesystem::path LargeExpandedFile()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvantia-bench-200k.exp";
    std::vector<signed char> records;
    records.reserve(2 * kStitches + 64);
    for (int stitch = 0; stitch < kStitches; ++stitch) {
        if (stitch % 20000 == 19999)
            records.insert(records.end(), {static_cast<signed char>(0x80), 0x01, 0, 0});
        const int row = stitch / 400;
        records.push_back(static_cast<signed char>(row % 2 ? -2 : 2));
        records.push_back(static_cast<signed char>(stitch % 2 ? 30 : -30));
        if (stitch % 400 == 399) {
            records.push_back(0);
            records.push_back(1);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(records.data()), records.size());
    return path;
}

/// The open dialog's preview of a large stitch file: reading it, both passes over its records, and drawing it
/// into the pane.
void BM_PreviewExpandedFile200k(benchmark::State& state)
{
    const std::filesystem::path path = LargeExpandedFile();
    const AbortFlag running{0};
    for (auto _ : state) {
        CDisplayExp display;
        display.SetFile(path, running);
        PictureSurface surface(kPaneSize, kPaneSize);
        benchmark::DoNotOptimize(display.Render(surface, {0, 0, kPaneSize, kPaneSize}, running));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PreviewExpandedFile200k)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
