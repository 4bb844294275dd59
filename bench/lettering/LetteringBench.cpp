#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace corvantia {
namespace {

constexpr int kLetterCount = 200;
constexpr double kArcRadius = 2000.0;

/// Lays out and stitches a lettering of 200 letters of the fixture alphabet on an arc, from its text.
void BM_LayOutAndStitch200LettersOnAnArc(benchmark::State& state)
{
    RegisterDesignCoreClasses();
    RegisterLetteringClasses();
    const auto folder = std::filesystem::temp_directory_path() / ("corvantia-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    CPrjDefaults defaults;
    testing::WriteFixtureAlphabet(folder / "Fixture.ofa", defaults);
    CAlphabetMap map(folder);
    CAlphabetLetterSource source(map);
    SetCurrentLetterSource(&source);
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = "Fixture";
    alphabet.AlphabetType = CAlphabetMap::ofaType;
    std::u16string text;
    for (int i = 0; i < kLetterCount; ++i)
        text.push_back(u"ABCDEH"[i % 6]);
    std::size_t stitches = 0;
    for (auto _ : state) {
        CLettering lettering(&defaults);
        lettering.LockLayout(true);
        lettering.SetAlphabet(alphabet, false);
        lettering.SetBaselineType(BaselineKind::Arc);
        lettering.SetBaselineRadius(kArcRadius);
        lettering.SetText(text);
        lettering.LockLayout(false);
        lettering.GenerateStitches(1);
        stitches = lettering.Stitches().size();
        benchmark::DoNotOptimize(stitches);
    }
    state.counters["stitches"] = static_cast<double>(stitches);
    SetCurrentLetterSource(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LayOutAndStitch200LettersOnAnArc)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
