#include "geometry/transform/DistortionTransformation.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace corvantia {
namespace {

constexpr int kLetterCount = 200;
constexpr double kArcRadius = 2000.0;
/// How far the envelope's upper rail rises in its middle above the letters.
constexpr double kEnvelopeRise = 400.0;

/// The fixture alphabet in a folder of its own, the current letter source while it lives.
class BenchAlphabet {
public:
    BenchAlphabet()
        : m_folder(std::filesystem::temp_directory_path() / ("corvantia-bench-" + std::to_string(::getpid())))
    {
        RegisterDesignCoreClasses();
        RegisterLetteringClasses();
        std::filesystem::create_directories(m_folder);
        testing::WriteFixtureAlphabet(m_folder / "Fixture.ofa", m_defaults);
        m_map = std::make_unique<CAlphabetMap>(m_folder);
        m_source = std::make_unique<CAlphabetLetterSource>(*m_map);
        SetCurrentLetterSource(m_source.get());
    }
    ~BenchAlphabet()
    {
        SetCurrentLetterSource(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    BenchAlphabet(const BenchAlphabet&) = delete;
    BenchAlphabet& operator=(const BenchAlphabet&) = delete;

    const CPrjDefaults& Defaults() const { return m_defaults; }
    /// A lettering of 200 letters of the alphabet on the baseline of that kind.
    std::unique_ptr<CLettering> MakeLettering(int baseline) const
    {
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        std::u16string text;
        for (int i = 0; i < kLetterCount; ++i)
            text.push_back(u"ABCDEH"[i % 6]);
        auto lettering = std::make_unique<CLettering>(&m_defaults);
        lettering->LockLayout(true);
        lettering->SetAlphabet(alphabet, false);
        lettering->SetBaselineType(baseline);
        lettering->SetBaselineRadius(kArcRadius);
        lettering->SetText(text);
        lettering->LockLayout(false);
        return lettering;
    }

private:
    std::filesystem::path m_folder;
    CPrjDefaults m_defaults;
    std::unique_ptr<CAlphabetMap> m_map;
    std::unique_ptr<CAlphabetLetterSource> m_source;
};

/// Lays out and stitches a lettering of 200 letters of the fixture alphabet on an arc, from its text.
void BM_LayOutAndStitch200LettersOnAnArc(benchmark::State& state)
{
    const BenchAlphabet alphabet;
    std::size_t stitches = 0;
    for (auto _ : state) {
        const std::unique_ptr<CLettering> lettering = alphabet.MakeLettering(BaselineKind::Arc);
        lettering->GenerateStitches(1);
        stitches = lettering->Stitches().size();
        benchmark::DoNotOptimize(stitches);
    }
    state.counters["stitches"] = static_cast<double>(stitches);
}
BENCHMARK(BM_LayOutAndStitch200LettersOnAnArc)->Unit(benchmark::kMillisecond);

/// Lays out again and stitches a lettering of 200 letters bent by an arched envelope, as a new height does: each
/// letter is laid straight and bent into the band anew.
void BM_RelayOutAndStitch200BentLetters(benchmark::State& state)
{
    const BenchAlphabet alphabet;
    const std::unique_ptr<CLettering> lettering = alphabet.MakeLettering(BaselineKind::Distortion);
    CRect2D box;
    lettering->GetBoundingRect(box, 0);
    const double left = std::min(box.left, box.right);
    const double right = std::max(box.left, box.right);
    const double top = std::max(box.top, box.bottom);
    const double bottom = std::min(box.top, box.bottom);
    DistortionEnvelope arch;
    arch.firstRail = {{left, top}, {(left + right) / 2.0, top + kEnvelopeRise}, {right, top}};
    arch.secondRail = {{left, bottom}, {right, bottom}};
    arch.bounds = CRect2D(left, right, top, bottom);
    lettering->ApplyDistortion(arch);
    const double height = lettering->Params().Height;
    std::size_t stitches = 0;
    int step = 0;
    for (auto _ : state) {
        lettering->SetHeight(height + (++step % 2));
        lettering->GenerateStitches(1);
        stitches = lettering->Stitches().size();
        benchmark::DoNotOptimize(stitches);
    }
    state.counters["stitches"] = static_cast<double>(stitches);
}
BENCHMARK(BM_RelayOutAndStitch200BentLetters)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
