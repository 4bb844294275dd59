#include "objects/ScriptedEditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/special/CrossStitchWalk.h"

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

/// A tool that paints crosses in colour 2, as the bar sets it.
struct PaintingTool : ICrossStitchTool {
    int Mode() const override { return CrossTool::kPaint; }
    int Shape() const override { return CrossShape::kCross; }
    int ColourNumber() const override { return 2; }
    const CColorInfo* Colour() const override { return nullptr; }
    void SetColor(const CColorInfo&) override { }
    void ExchangeColor(CPropManagerBase&, COutlines&) override { }
};

std::unique_ptr<CCrossStitchWalk> EmptyGrid(int size)
{
    auto grid = std::make_unique<CCrossStitchWalk>();
    grid->SetRange({0, 0, size - 1, size - 1});
    return grid;
}

/// Alt-click into an empty 500 x 500 grid: every cell is painted.
void BM_CrossStitchFloodFill500x500(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = EmptyGrid(500);
        state.ResumeTiming();
        benchmark::DoNotOptimize(grid->FloodFill(250, 250, 2));
    }
}
BENCHMARK(BM_CrossStitchFloodFill500x500)->Unit(benchmark::kMillisecond);

/// One step of a painting drag across a 500 x 500 grid: the pointer moves four cells and the tool paints them.
void BM_CrossStitchPaintedDragStep500x500(benchmark::State& state)
{
    PaintingTool tool;
    CCrossStitchWalk::SetTool(&tool);
    auto grid = EmptyGrid(500);
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    double x = 10;
    for (auto _ : state) {
        state.PauseTiming();
        view.script = ScriptedInputSource();
        view.script.Add({InputEventKind::MouseMove, x + 80, -5000});
        view.script.Add({InputEventKind::LeftUp, x + 80, -5000});
        state.ResumeTiming();
        grid->HitTestHandles(context, {x, 5000}, 1, 0, 0);
        x = x > 9000 ? 10 : x + 80;
    }
    CCrossStitchWalk::SetTool(nullptr);
}
BENCHMARK(BM_CrossStitchPaintedDragStep500x500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
