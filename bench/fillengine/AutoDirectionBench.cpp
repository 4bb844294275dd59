#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include <benchmark/benchmark.h>

#include <sched.h>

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

/// Derives the direction of the given objects in one evaluation; answers the number of derived lines. With
/// oneProcessor the calling thread may run on one processor only, so the regions are built on it.
int Derive(const std::vector<std::vector<CPoint2D>>& objects, bool oneProcessor)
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
    cpu_set_t mask;
    CPU_ZERO(&mask);
    sched_getaffinity(0, sizeof mask, &mask);
    if (oneProcessor) {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &mask)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, nullptr));
    sched_setaffinity(0, sizeof mask, &mask);
    std::unique_ptr<CPolygonIterator> derived(fill->GetDirectionLines());
    effects.PopTransformation();
    return derived->GetNumObjects() > 0 ? derived->GetNumOutlines(0) : 0;
}

/// Automatic direction for 16 curved bands evaluated together: argument 1 on one worker per processor, argument 0
/// on the caller's thread alone.
void BM_AutoDirectionSixteenObjects(benchmark::State& state)
{
    std::vector<std::vector<CPoint2D>> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(Band(300 + 10 * i, 450 + 12 * i, 36 + i, 1200.0 * i));
    const bool parallel = state.range(0) != 0;
    int lines = 0;
    for (auto _ : state) {
        lines = Derive(objects, !parallel);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_AutoDirectionSixteenObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace corvantia
