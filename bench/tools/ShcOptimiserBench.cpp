/*
 * Times shcOpt on a stream of records made up in memory. The optimiser pulls its input through
 * Read and hands its output to Write; both keep their place in globals, which RunOptimiser resets
 * before each run. The benchmarks differ only in the option bits they pass.
 */
#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/threadoptimiser/ThOptiDLL.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100'000;
/// A block holds runs of zigzag stitches, each run ended by a move, with a bore now and then.
constexpr int kRunLength = 40;

using Record = std::array<std::uint16_t, 3>;

std::vector<Record> LacePattern()
{
    std::vector<Record> records = {{255, 0xFF00, 0xA7E5}, {253, 0x05F5, 0xE100}, {133, 0, 1}, {254, 1, 1}};
    // Stops three short, so that the closing records below bring the total to exactly kRecords,
    // the number RunOptimiser counts per iteration.
    for (int i = 0; static_cast<int>(records.size()) < kRecords - 3; ++i) {
        // A cycle is 42 records: places 0 to 39 are stitches, 40 is the move and 41 the bore. The
        // stitches swing between -30 and 30, with -30 stored as the 16-bit value 65506.
        const int place = i % (kRunLength + 2);
        if (place == kRunLength)
            records.push_back({0, 120, 40});
        else if (place == kRunLength + 1)
            records.push_back({2, 10, 10});
        else
            records.push_back({1, static_cast<std::uint16_t>(place % 2 ? 30 : -30), 4});
    }
    records.push_back({129, 0, 0});
    records.push_back({134, 0, 1});
    records.push_back({129, 0, 0});
    return records;
}

const std::vector<Record>& Pattern()
{
    // Built on the first call and kept, so that repeated runs read the same records without making
    // them again.
    static const std::vector<Record> pattern = LacePattern();
    return pattern;
}

std::size_t g_next = 0;
std::size_t g_written = 0;

std::int16_t Read(std::uint16_t* code, std::uint16_t* first, std::uint16_t* second)
{
    // Past the last record the outputs stay untouched, and the 1 tells the caller that there is
    // nothing more.
    if (g_next >= Pattern().size())
        return 1;
    const Record& r = Pattern()[g_next++];
    *code = r[0];
    *first = r[1];
    *second = r[2];
    return 0;
}

std::int16_t Write(std::uint16_t, std::uint16_t, std::uint16_t)
{
    ++g_written;
    return 0;
}

// Answers alike for any argument: a count of 1 starting at 1, which agrees with HasBorer accepting
// needle 1 alone.
std::int16_t BorerTable(std::uint16_t, std::int16_t* count, std::int16_t* first)
{
    *count = 1;
    *first = 1;
    return 0;
}

std::int16_t HasBorer(std::uint16_t, std::uint16_t needle)
{
    return needle == 1;
}

/// A lock-stitch pattern of three points in the temporary folder, as the context names files.
void SetLockPattern(std::uint16_t* field)
{
    // The file is written on the first call; later iterations and the second lock field reuse its
    // path.
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "corvantia-bench-lock.txt";
        std::ofstream(file) << "3 1\n-3 1\n3 1\n";
        return file.string();
    }();
    // Widens each byte to 16 bits, 199 at most. The step through unsigned char keeps bytes above
    // 127 from being sign-extended.
    for (std::size_t i = 0; i < path.size() && i < 199; ++i)
        field[i] = static_cast<unsigned char>(path[i]);
}

void RunOptimiser(benchmark::State& state, std::uint16_t options)
{
    for (auto _ : state) {
        // Without this reset, runs after the first would meet the end of the input at once.
        g_next = 0;
        g_written = 0;
        ShcOptContext* context = nullptr;
        // The context is obtained and released inside the loop, so both are part of the time
        // measured.
        shcOptGetDefaultContext(&context);
        context->readRecord = Read;
        context->writeRecord = Write;
        context->getBorerTable = BorerTable;
        context->hasBorer = HasBorer;
        context->options = options;
        context->ruleAOn = 1;
        context->ruleBOn = 1;
        context->lockInOn = 1;
        context->lockOutPatternOn = 1;
        SetLockPattern(context->lockInFile);
        SetLockPattern(context->lockOutFile);
        benchmark::DoNotOptimize(shcOpt(context));
        shcOptReleaseContext(context);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ShcOptimiserMinimumAndSuspension(benchmark::State& state)
{
    RunOptimiser(state, SHCOPT_MINIMUM | SHCOPT_SUSPENSION);
}
BENCHMARK(BM_ShcOptimiserMinimumAndSuspension)->Unit(benchmark::kMillisecond);

void BM_ShcOptimiserBoreAndStitch(benchmark::State& state)
{
    RunOptimiser(state, SHCOPT_BORES | SHCOPT_STITCHES);
}
BENCHMARK(BM_ShcOptimiserBoreAndStitch)->Unit(benchmark::kMillisecond);

void BM_ShcOptimiserAllPasses(benchmark::State& state)
{
    // Sets the six lowest option bits together.
    RunOptimiser(state, 0x3F);
}
BENCHMARK(BM_ShcOptimiserAllPasses)->Unit(benchmark::kMillisecond);

void BM_ShcOptimiserThreadPass(benchmark::State& state)
{
    RunOptimiser(state, SHCOPT_THREAD);
}
BENCHMARK(BM_ShcOptimiserThreadPass)->Unit(benchmark::kMillisecond);

} // namespace
