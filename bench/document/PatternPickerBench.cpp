#include "document/DocumentClasses.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "objects/runs/Walk.h"
#include "platform/host/SelectByImage.h"
#include "stitches/points/PointKinds.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace corvantia {
namespace {

constexpr int kPatternFills = 200;

/// A picker that the user cancels at once, so that the benchmark measures what opening it costs.
class CancelledPicker final : public CSelectByImageDlgInterface {
public:
    int GetSelection() const override { return -1; }
    int DoModal() override { return kCancel; }
    const std::vector<int>& DeleteMarks() const override { return m_marks; }

private:
    std::vector<int> m_marks;
};

/// A wave motif of one run, its size varied with the index.
std::unique_ptr<CPatternFill> Wave(int index)
{
    CWalk run;
    const double width = 60.0 + index % 40;
    for (int i = 0; i <= 4; ++i)
        run.m_mainPoints.Append(CPoint2D(width * i / 4, (i % 2) * 30.0), PointKind::Corner);
    run.UpdateVectorBounds(false);
    run.CalcWireframeAt({}, 4);
    run.GenerateStitches(1);
    auto fill = std::make_unique<CPatternFill>();
    fill->SetOutlines({&run}, 1.0);
    fill->SetNameAndDensity("Wave " + std::to_string(index), 20.0);
    return fill;
}

/// Opening the pattern fill picker over a library of 200 pattern fills: every pattern sewn over its sample square
/// and drawn into its picture.
void BM_OpenPatternFillPicker(benchmark::State& state)
{
    RegisterDocumentClasses();
    const testing::TempFolder folder;
    CCustomFactory library(folder.Path());
    for (int i = 0; i < kPatternFills; ++i)
        library.AddPatternFill(Wave(i), nullptr);
    SetSelectByImageCreator(
        [](const SelectByImageRequest&) { return std::unique_ptr<CSelectByImageDlgInterface>(new CancelledPicker); });
    for (auto _ : state) {
        bool changed = false;
        benchmark::DoNotOptimize(library.SelectPatternFill(nullptr, changed, -1));
    }
    SetSelectByImageCreator({});
}
BENCHMARK(BM_OpenPatternFillPicker)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
