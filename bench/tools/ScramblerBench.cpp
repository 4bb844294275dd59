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

/// Each copy appends to "qavel.log" in the current folder: the copies run in the file's own folder, so that the
/// log goes with it rather than into the folder the benchmarks were started from.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_before); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_before;
};

void BM_ScrambleFile(benchmark::State& state)
{
    LargeFile& file = SharedFile();
    const InFolder inFolder(file.folder.Path());
    for (auto _ : state)
        benchmark::DoNotOptimize(qavel(file.source.c_str(), file.destination.c_str(), kKey));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_ScrambleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same file copied plainly, as the yardstick for the scrambler.
void BM_PlainFileCopy(benchmark::State& state)
{
    LargeFile& file = SharedFile();
    for (auto _ : state)
        std::filesystem::copy_file(file.source, file.destination, std::filesystem::copy_options::overwrite_existing);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace corvantia
