#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "support/Processors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

constexpr int kFills = 200;
constexpr int kPerRow = 20;
constexpr double kPitch = 260.0;

/// A fill of 20 x 20 mm or so: a square, or a ring of 24 to 60 points, with a round hole in every third.
std::unique_ptr<COutlineGroup> SmallFill(int i, COru4Doc& document)
{
    auto fill = std::make_unique<COutlineGroup>(&document.GetPrjDefaults());
    const double x = kPitch * (i % kPerRow);
    const double y = kPitch * (i / kPerRow);
    const auto circle = [](double cx, double cy, double r, int n) {
        std::vector<CPoint2D> points;
        for (int k = 0; k < n; ++k) {
            const double a = 2.0 * std::numbers::pi * k / n;
            points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        return points;
    };
    if (i % 2 == 0)
        fill->AddFillOutline({{x, y}, {x + 200, y}, {x + 200, y + 200}, {x, y + 200}});
    else
        fill->AddFillOutline(circle(x + 100, y + 100, 100, 24 + i % 37));
    if (i % 3 == 0) {
        std::vector<CPoint2D> hole = circle(x + 100, y + 100, 40, 18);
        std::reverse(hole.begin(), hole.end());
        fill->AddFillOutline(hole);
    }
    fill->CalcWireframeAt({}, 4);
    return fill;
}

/// Regenerating every stitch of a design of 200 fills, on 1 and on 8 processors; the run on 8 reports how many
/// times faster it is than the run on 1 before it.
void BM_RegenerateTwoHundredFills(benchmark::State& state)
{
    static double oneProcessor = 0.0;
    RegisterDocumentClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kFills; ++i)
        design->AddChild(SmallFill(i, document));
    document.InsertDesign(false, std::move(design));
    const int processors = static_cast<int>(state.range(0));
    double fastest = 1e300;
    for (auto _ : state) {
        const bench::ProcessorLimit limit(processors);
        const auto start = std::chrono::steady_clock::now();
        document.RegenerateAllStitches();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (processors == 1)
        oneProcessor = fastest;
    else if (oneProcessor > 0.0)
        state.counters["x faster than 1"] = oneProcessor / fastest;
    state.counters["stitches"] = static_cast<double>(document.GetDesign(0)->GetStitchCount());
}
BENCHMARK(BM_RegenerateTwoHundredFills)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace corvantia
