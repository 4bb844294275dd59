#include "tools/scrambler/Qavel.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace corvantia {
namespace {

constexpr std::size_t kFileBytes = 100u * 1024 * 1024;
constexpr std::int32_t kKey = 3 | (0xA5 << 2) | (0x3C << 10);

/// A 100 MB file of varied bytes in a folder of its own.
struct LargeFile {
    LargeFile()
    {
        std::vector<char> bytes(kFileBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 131 + (i >> 9));
        std::ofstream(source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    testing::TempFolder folder;
    std::filesystem::path source = folder / "source.bin";
    std::filesystem::path destination = folder / "destination.bin";
};

LargeFile& SharedFile()
{
    static LargeFile file;
    return file;
}

void BM_ScrambleFile(benchmark::State& state)
{
    LargeFile& file = SharedFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(qavel(file.source.c_str(), file.destination.c_str(), kKey));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_ScrambleFile)->Unit(benchmark::kMillisecond);

/// The same file copied plainly, as the yardstick for the scrambler.
void BM_PlainFileCopy(benchmark::State& state)
{
    LargeFile& file = SharedFile();
    for (auto _ : state)
        std::filesystem::copy_file(file.source, file.destination, std::filesystem::copy_options::overwrite_existing);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
