#include "formats/dst/DstFile.h"
#include "formats/dst/DstRecord.h"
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

/// A point with nothing but its function and position, the least that a reader of either format must fill.
struct PlainPoint {
    int function;
    double x, y;
};

/// The same with the size of the library's point, to tell the cost of the objects from that of fresh memory.
struct PaddedPoint : PlainPoint {
    std::byte pad[sizeof(CExpandedPoint) - sizeof(PlainPoint)];
};

/// The fair floor for reading: the same bytes read with buffered stdio and decoded into a fresh plain array of as
/// many points, so that only the cost of the library's own point objects and checks stands between the two.
template <class Point> void BM_PlainReadIntoPoints(benchmark::State& state, bool dst)
{
    const auto path = BenchPath("corvantia-bench.plain-points");
    const std::vector<std::uint8_t> file = dst ? WriteDst(Design(), "BENCH") : WriteExpBytes(Design());
    WritePlain(path, file);
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = ReadPlain(path, file.size());
        std::vector<Point> points;
        points.reserve(bytes.size() / (dst ? kDstRecordSize : 2));
        int x = 0, y = 0;
        auto add = [&points, &x, &y](int function) {
            Point p{};
            p.function = function;
            p.x = x;
            p.y = y;
            points.push_back(p);
        };
        if (dst) {
            for (std::size_t at = kDstHeaderSize; at + kDstRecordSize <= bytes.size(); at += kDstRecordSize) {
                const DstRecord r = DecodeDstRecord(bytes.data() + at);
                if (r.kind == DstKind::End)
                    break;
                x += r.dx;
                y += r.dy;
                add(r.kind == DstKind::Jump ? 4 : 0);
            }
        } else {
            for (std::size_t at = 0; at + 1 < bytes.size();) {
                const bool escape = bytes[at] == ExpRecord::kEscape;
                const std::size_t move = escape ? at + 2 : at;
                if (move + 1 < bytes.size()) {
                    x += static_cast<std::int8_t>(bytes[move]);
                    y += static_cast<std::int8_t>(bytes[move + 1]);
                }
                add(escape ? bytes[at + 1] : 0);
                at += escape ? 4 : 2;
            }
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * kStitchCount);
}

void BM_PlainReadIntoPlainPoints(benchmark::State& state, bool dst)
{
    BM_PlainReadIntoPoints<PlainPoint>(state, dst);
}

void BM_PlainReadIntoPointSizedPoints(benchmark::State& state, bool dst)
{
    BM_PlainReadIntoPoints<PaddedPoint>(state, dst);
}

BENCHMARK(BM_WriteExp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadExp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDst)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, WriteExpBytes, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, ReadExpBytes, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, WriteDstBytes, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainIO, ReadDstBytes, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainReadIntoPlainPoints, Exp, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainReadIntoPlainPoints, Dst, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainReadIntoPointSizedPoints, Exp, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainReadIntoPointSizedPoints, Dst, true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
