/*
 * Measures an alphabet file on disk in two ways: writing letters and reading them back through a
 * second file object, and rewriting letters with larger contents. Both benchmarks use the same
 * path in the temporary folder, create the alphabet again in each pass, and remove the file after
 * their loop.
 */
#include "lettering/container/OfaFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace corvantia {
namespace {

// Has to stay below 65535: the loops count in 16 bits up to and including this value, and would
// otherwise wrap to 0 and never end.
constexpr std::uint16_t LetterCount = 1000;
constexpr std::size_t LetterBytes = 600;

std::filesystem::path BenchAlphabetPath()
{
    // The process id keeps benchmark runs going on at the same time out of each other's file.
    return std::filesystem::temp_directory_path() / ("corvantia-bench-" + std::to_string(::getpid()) + ".ofa");
}

/// Stores 1,000 letters in a new alphabet, finishes it once, then opens it again and reads every letter.
void BM_WriteAndRead1000OfaLetters(benchmark::State& state)
{
    const auto path = BenchAlphabetPath();
    std::vector<std::uint8_t> letter(LetterBytes);
    for (std::size_t i = 0; i < letter.size(); ++i)
        letter[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> buffer(LetterBytes);
    for (auto _ : state) {
        {
            // The writing object is gone by the end of this block, before the same path is opened
            // for reading.
            COfaFile alphabet;
            alphabet.Create(path, u"");
            for (std::uint16_t code = 1; code <= LetterCount; ++code)
                alphabet.WriteLetter(code, letter, false);
            alphabet.WriteIndex();
        }
        COfaFile alphabet;
        alphabet.Open(path, true);
        int total = 0;
        for (std::uint16_t code : alphabet.GetLetterCodes())
            total += alphabet.ReadLetter(code, buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(total);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteAndRead1000OfaLetters)->Unit(benchmark::kMillisecond);

/// Stores 1,000 letters, then rewrites each one longer, so that every letter moves and freed chunks are reused.
void BM_Rewrite1000OfaLetters(benchmark::State& state)
{
    const auto path = BenchAlphabetPath();
    for (auto _ : state) {
        COfaFile alphabet;
        alphabet.Create(path, u"");
        for (std::uint16_t code = 1; code <= LetterCount; ++code)
            alphabet.WriteLetter(code, std::vector<std::uint8_t>(LetterBytes / 2 + code % 64), false);
        // The first round stores 300 to 363 bytes, this one 600 to 727; letter 1 grows from 301 to
        // 601.
        for (std::uint16_t code = 1; code <= LetterCount; ++code)
            alphabet.WriteLetter(code, std::vector<std::uint8_t>(LetterBytes + code % 128), false);
        alphabet.WriteIndex();
        benchmark::DoNotOptimize(alphabet.GetBlocks().size());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Rewrite1000OfaLetters)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
