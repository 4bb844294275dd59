#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "formats/io/StitchFileIO.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace corvantia {
namespace {

constexpr int kStitchCount = 1'000'000;

std::filesystem::path BenchPath(const char* name)
{
    return std::filesystem::temp_directory_path() / name;
}

/// Stitches as a fill leaves them: steps of a few millimetres, a colour change now and then, trims and jumps.
const std::vector<CExpandedPoint>& Design()
{
    static const std::vector<CExpandedPoint> points = [] {
        std::vector<CExpandedPoint> v;
        v.reserve(kStitchCount);
        for (int i = 0; i < kStitchCount; ++i) {
            // Rows of zigzag across 30 mm, one row every 200 stitches, over a 300 mm field.
            const double x = (i % 2) * 35.0 + ((i / 2) % 100) * 3.0 - 150 + (i % 13) * 0.1;
            const double y = (i / 200) % 3000 - 1500.0;
            const int function = i % 20000 == 0 ? ExpandedFunction::ColorChange
                : i % 997 == 0                  ? ExpandedFunction::Trim
                : i % 499 == 0                  ? 4
                                                : ExpandedFunction::Stitch;
            v.emplace_back(function, CPoint2D{x, y});
        }
        return v;
    }();
    return points;
}

/// The same bytes through plain buffered stdio, which the format figures compare with.
void WritePlain(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<std::uint8_t> ReadPlain(const std::filesystem::path& path, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    bytes.resize(std::fread(bytes.data(), 1, size, f));
    std::fclose(f);
    return bytes;
}

void BM_WriteExp(benchmark::State& state)
{
    const auto path = BenchPath("corvantia-bench.exp");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveExpFile(path, Design()));
    state.SetItemsProcessed(state.iterations() * kStitchCount);
}

void BM_ReadExp(benchmark::State& state)
{
    const auto path = BenchPath("corvantia-bench.exp");
    SaveExpFile(path, Design());
    for (auto _ : state) {
        std::vector<CExpandedPoint> points;
        benchmark::DoNotOptimize(ReadExpFile(path, points));
    }
    state.SetItemsProcessed(state.iterations() * kStitchCount);
}

void BM_WriteDst(benchmark::State& state)
{
    const auto path = BenchPath("corvantia-bench.dst");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDstFile(path, Design(), "BENCH"));
    state.SetItemsProcessed(state.iterations() * kStitchCount);
}

void BM_ReadDst(benchmark::State& state)
{
    const auto path = BenchPath("corvantia-bench.dst");
    SaveDstFile(path, Design(), "BENCH");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDstFile(path));
    state.SetItemsProcessed(state.iterations() * kStitchCount);
}

/// Plain buffered writing and reading of the bytes that each format produces for the same design.
void BM_PlainIO(benchmark::State& state, bool dst, bool write)
{
    const auto path = BenchPath("corvantia-bench.plain");
    const std::vector<std::uint8_t> bytes = dst ? WriteDst(Design(), "BENCH") : WriteExpBytes(Design());
    WritePlain(path, bytes);
    for (auto _ : state) {
        if (write)
            WritePlain(path, bytes);
        else
            benchmark::DoNotOptimize(ReadPlain(path, bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_WriteExp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadExp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDst)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, WriteExpBytes, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, ReadExpBytes, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, WriteDstBytes, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, ReadDstBytes, true, false)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
