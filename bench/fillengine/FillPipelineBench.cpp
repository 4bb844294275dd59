#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace corvantia {
namespace {

constexpr double kPi = 3.141592653589793;

void AddOutline(CPolygonObject& polygon, const std::vector<CPoint2D>& outline)
{
    polygon.BeginOutline();
    polygon.AddPoint(outline.front().x, outline.front().y, 0, -1, nullptr, nullptr);
    for (std::size_t i = 1; i <= outline.size(); ++i)
        polygon.AddLineTo(outline[i % outline.size()].x, outline[i % outline.size()].y, nullptr, nullptr);
    polygon.EndOutline();
}

/// A 100 x 100 mm square with a 40 mm round hole through the public entry points, at the default density with
/// the stitch settings `setUp` makes: outlines evaluated, regions built, stitches generated.
template <class SetUp> void FillSquareWithRoundHole(benchmark::State& state, SetUp setUp)
{
    std::vector<CPoint2D> hole;
    for (int i = 0; i < 180; ++i) {
        const double a = 0.013 + 2.0 * kPi * i / 180;
        hole.push_back({500 + 200 * std::cos(a), 500 + 200 * std::sin(a)});
    }
    std::size_t stitches = 0;
    for (auto _ : state) {
        CDirectionLines lines;
        lines.BeginDirectionLine(0);
        lines.AddPoint(0.0, 0.0);
        lines.AddPoint(100.0, 0.0);
        lines.EndDirectionLine();
        CSGFillEffects effects;
        effects.PushTransformation(&lines);
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = 70.0;
        setUp(*request.GetStitchParams());
        request.SetExitPoint(1000, 1000);
        CPolygonObject polygon(1, 1.0);
        polygon.BeginObject(0, 1);
        AddOutline(polygon, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
        AddOutline(polygon, hole);
        polygon.EndObject();
        std::unique_ptr<CPolygonIterator> regions(
            CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
        int counter = 1;
        std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, &counter));
        fill->GenerateStitches(&request, &effects);
        stitches += static_cast<std::size_t>(fill->NumberOfStitches());
        effects.PopTransformation();
    }
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(stitches), benchmark::Counter::kIsRate);
}

/// Plain rows over a zigzag underlay.
void BM_FillPipelineSquareWithRoundHole(benchmark::State& state)
{
    FillSquareWithRoundHole(state, [](CSGStitchParams& p) { p.PrimaryUnderlay.Type = CSGUnderlayParams::kZigZag; });
}
BENCHMARK(BM_FillPipelineSquareWithRoundHole)->Unit(benchmark::kMillisecond);

/// Trapunto rows with a traced border over a fill underlay that also walks its borders.
void BM_FillPipelineTrapuntoSquareWithRoundHole(benchmark::State& state)
{
    FillSquareWithRoundHole(state, [](CSGStitchParams& p) {
        p.MainFill.Trapunto = 1;
        p.MainFill.TraceTrapuntoBorder = 1;
        p.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
        p.SecondaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
    });
}
BENCHMARK(BM_FillPipelineTrapuntoSquareWithRoundHole)->Unit(benchmark::kMillisecond);

/// A 60 x 15 mm band crossed by an upright line near one end and a slanted one near the other, so that its rows
/// turn from one to the next: segment regions, strip outline, fill graph and stitches.
void BM_FillPipelineMultiDirectionBand(benchmark::State& state)
{
    std::size_t stitches = 0;
    for (auto _ : state) {
        CDirectionLines lines;
        lines.BeginDirectionLine(0);
        lines.AddPoint(60.0, -20.0);
        lines.AddPoint(60.0, 170.0);
        lines.EndDirectionLine();
        lines.BeginDirectionLine(0);
        lines.AddPoint(440.0, -20.0);
        lines.AddPoint(630.0, 170.0);
        lines.EndDirectionLine();
        CSGFillEffects effects;
        effects.PushTransformation(&lines);
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = 70.0;
        request.SetExitPoint(600, 150);
        CPolygonObject polygon(1, 1.0);
        polygon.BeginObject(0, 1);
        AddOutline(polygon, {{0, 0}, {600, 0}, {600, 150}, {0, 150}});
        polygon.EndObject();
        std::unique_ptr<CPolygonIterator> regions(
            CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
        int counter = 1;
        std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, &counter));
        fill->GenerateStitches(&request, &effects);
        stitches += static_cast<std::size_t>(fill->NumberOfStitches());
        effects.PopTransformation();
    }
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(stitches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillPipelineMultiDirectionBand)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
