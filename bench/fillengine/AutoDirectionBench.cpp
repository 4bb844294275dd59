#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"
#include "support/Processors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace corvantia {
namespace {

constexpr int kObjects = 16;

/// A half ring: outer rim forward, inner rim back, moved to the right by the shift.
std::vector<CPoint2D> Band(double inner, double outer, int steps, double shift)
{
    std::vector<CPoint2D> band;
    for (int i = 0; i <= steps; ++i) {
        const double t = std::numbers::pi * i / steps;
        band.emplace_back(shift + outer * std::cos(t), outer * std::sin(t));
    }
    for (int i = steps; i >= 0; --i) {
        const double t = std::numbers::pi * i / steps;
        band.emplace_back(shift + inner * std::cos(t), inner * std::sin(t));
    }
    return band;
}

/// Derives the direction of the given objects in one evaluation on the given number of processors; answers the
/// number of derived lines.
int Derive(const std::vector<std::vector<CPoint2D>>& objects, int processors)
{
    CDirectionLines lines;
    lines.SetAutoStitchDirection(CDirectionLines::kDeriveDirection);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    CPolygonObject polygon(1, 1.0);
    for (const std::vector<CPoint2D>& outline : objects) {
        polygon.BeginObject(0, 1);
        polygon.BeginOutline();
        polygon.AddPoint(outline.front().x, outline.front().y, 0, -1, nullptr, nullptr);
        for (std::size_t i = 1; i <= outline.size(); ++i)
            polygon.AddLineTo(outline[i % outline.size()].x, outline[i % outline.size()].y, nullptr, nullptr);
        polygon.EndOutline();
        polygon.EndObject();
    }
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    std::unique_ptr<CStitchFill> fill;
    {
        const bench::ProcessorLimit limit(processors);
        fill.reset(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, nullptr));
    }
    std::unique_ptr<CPolygonIterator> derived(fill->GetDirectionLines());
    effects.PopTransformation();
    return derived->GetNumObjects() > 0 ? derived->GetNumOutlines(0) : 0;
}

/// Automatic direction for 16 curved bands evaluated together on 1 and on 8 processors; the run on 8 reports how
/// many times faster it is than the run on 1 before it.
void BM_AutoDirectionSixteenObjects(benchmark::State& state)
{
    static double oneProcessor = 0.0;
    std::vector<std::vector<CPoint2D>> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(Band(300 + 10 * i, 450 + 12 * i, 36 + i, 1200.0 * i));
    const int processors = static_cast<int>(state.range(0));
    int lines = 0;
    double fastest = 1e300;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        lines = Derive(objects, processors);
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(lines);
    }
    if (processors == 1)
        oneProcessor = fastest;
    else if (oneProcessor > 0.0)
        state.counters["x faster than 1"] = oneProcessor / fastest;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_AutoDirectionSixteenObjects)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace corvantia
