/*
 * Times writing and reading one schiffli pattern file that holds a design of 100,000 stitches in
 * one needle-pattern colour. Both benchmarks share the design, built on first use, and one path in
 * the temporary directory. The read benchmark writes the file itself before its timed loop, so it
 * does not depend on the write benchmark having run.
 */
#include "formats/schiffli/SchiffliFile.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace corvantia {
namespace {

constexpr int kStitchRecords = 100'000;

CColorInfo PatternColour()
{
    CColorInfo colour;
    colour.m_nColor = 0x2040C0;
    CNeedlePattern pattern;
    pattern.SetLength(257);
    pattern.SetNeedle(0, 0);
    // Sets needles 1, 9, 17 and so on up to 249: 32 needles, one in every eight.
    for (int p = 1; p < 257; p += 8)
        pattern.SetNeedle(p, 1);
    colour.SetNeedlePattern(&pattern);
    return colour;
}

/// A lace design of one needle pattern: zigzag rows of 100,000 stitches.
CDesign& Design()
{
    static const std::unique_ptr<CDesign> design = [] {
        auto made = std::make_unique<CDesign>();
        auto run = std::make_unique<CExpStitch>();
        // Stitch 1 lands at (42, 0), stitch 199 at (438, 0), and stitch 200 starts the next row at
        // (0, 3).
        for (int i = 0; i < kStitchRecords; ++i)
            run->m_stitches.emplace_back(
                ExpandedFunction::Stitch, CPoint2D((i % 2) * 40.0 + (i % 200) * 2.0, (i / 200) * 3.0));
        const CColorInfo colour = PatternColour();
        // Must come before AddChild, as moving the run into the design leaves this pointer null.
        run->SetColorInfo(&colour, 0);
        made->AddChild(std::move(run));
        return made;
    }();
    return *design;
}

class Palette final : public SchiffliDocument {
public:
    // Gives a default colour for whatever index is asked, so no lookup comes back empty.
    std::optional<CColorInfo> PaletteColor(int) const override { return CColorInfo(); }
    void FindColor(const CColorInfo&) override { }
    void SetCurrentColor(const CColorInfo&) override { }
    void ColorsChanged() override { }
};

const std::filesystem::path& BenchFile()
{
    static const std::filesystem::path path = std::filesystem::temp_directory_path() / "BENCHSHC.PAT";
    return path;
}

void BM_SchiffliWrite(benchmark::State& state)
{
    RecordingPrompts prompts;
    const ThreadPromptsScope scope(prompts);
    CBelrodSHCFile file({PatternColour()});
    for (auto _ : state)
        benchmark::DoNotOptimize(file.WriteDesign({&Design()}, BenchFile()));
    state.SetItemsProcessed(state.iterations() * kStitchRecords);
}
BENCHMARK(BM_SchiffliWrite)->Unit(benchmark::kMillisecond);

void BM_SchiffliRead(benchmark::State& state)
{
    RecordingPrompts prompts;
    const ThreadPromptsScope scope(prompts);
    CBelrodSHCFile({PatternColour()}).WriteDesign({&Design()}, BenchFile());
    Palette palette;
    for (auto _ : state) {
        // A new file object and design list for each read keep one result out of the next; their
        // destruction is timed too.
        CBelrodSHCFile file(palette);
        std::vector<std::unique_ptr<CDesign>> designs;
        file.ReadFile(BenchFile());
        benchmark::DoNotOptimize(file.ReadDesign(designs));
    }
    state.SetItemsProcessed(state.iterations() * kStitchRecords);
}
BENCHMARK(BM_SchiffliRead)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
