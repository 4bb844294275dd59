/*
 * Times laying out copies of a design in a grid. Each pass builds a new document and its layout
 * with the clock stopped, because applying the layout changes the document, and then times the
 * apply step.
 */
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/StepAndRepeat.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

constexpr int kStitches = 20'000;
constexpr int kPerObject = 500;
constexpr int kGrid = 10;

/// A design of expanded-stitch objects holding 20,000 stitches, about 100 by 50 mm.
void FillDesign(COru4Doc& document)
{
    RegisterDocumentClasses();
    auto design = std::make_unique<CDesign>(0);
    // The total is exact only while kStitches is a multiple of kPerObject. Here it gives 40
    // objects, each covering two and a half rows of 200 stitches.
    for (int placed = 0; placed < kStitches; placed += kPerObject) {
        auto object = std::make_unique<CExpStitch>();
        for (int k = 0; k < kPerObject; ++k) {
            const int n = placed + k;
            object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((n % 200) * 5.0, (n / 200) * 5.0));
        }
        design->AddChild(std::move(object));
    }
    document.InsertDesign(false, std::move(design));
}

/// Laying a 20,000-stitch design out 10 by 10 as one undo step.
void BM_StepAndRepeatTwentyThousandStitchesTenByTen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        COru4Doc document;
        FillDesign(document);
        CStepAndRepeat repeat(document);
        repeat.Prepare(std::nullopt);
        // The grid size has to be set before BuildLayout, whose result is what Apply receives.
        repeat.columns = repeat.rows = kGrid;
        const StepRepeatLayout layout = repeat.BuildLayout();
        state.ResumeTiming();
        repeat.Apply(layout);
        benchmark::DoNotOptimize(document.GetDesignCount());
    }
}
// The fixed count stops the library from repeating the costly untimed setup until its minimum time
// is reached.
BENCHMARK(BM_StepAndRepeatTwentyThousandStitchesTenByTen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace corvantia
