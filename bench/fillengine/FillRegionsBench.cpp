#include "../../tests/fillengine/regions/FillFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace corvantia {
namespace {

fixtures::Polygon CircleOutline(double cx, double cy, double r, int n, bool clockwise)
{
    fixtures::Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 0.013 + 2.0 * 3.141592653589793 * i / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

/// A 100 x 100 mm square with a 40 mm round hole, at the default density.
void BM_FillSquareWithRoundHole(benchmark::State& state)
{
    const std::vector<fixtures::Polygon> shape{
        {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, CircleOutline(500, 500, 200, 180, true)};
    std::size_t stitches = 0;
    for (auto _ : state) {
        CSGFillInformation request;
        stitches += fixtures::FillOutlines(shape, request).size();
    }
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(stitches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillSquareWithRoundHole)->Unit(benchmark::kMillisecond);

/// Every shape of the stress set, with the slowest shape's time reported.
void BM_FillStressSet(benchmark::State& state)
{
    const auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    double slowest = 0.0;
    std::string slowestName;
    for (auto _ : state) {
        for (const fixtures::Shape& shape : shapes) {
            const auto start = std::chrono::steady_clock::now();
            CSGFillInformation request;
            benchmark::DoNotOptimize(fixtures::FillOutlines(shape.outlines, request));
            const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (ms > slowest) {
                slowest = ms;
                slowestName = shape.name;
            }
        }
    }
    state.counters["slowest ms"] = slowest;
    state.SetLabel("slowest: " + slowestName);
}
BENCHMARK(BM_FillStressSet)->Unit(benchmark::kMillisecond);

/// Every shape of the stress set filled along the direction lines that automatic direction derives for it, as a
/// fill object does, with the slowest shape's time reported. The lines are derived once, before the timing.
void BM_FillStressSetAlongDerivedLines(benchmark::State& state)
{
    const auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    std::vector<std::vector<fixtures::DirectionLine>> lines;
    for (const fixtures::Shape& shape : shapes)
        lines.push_back(fixtures::DeriveDirectionLines(shape.outlines));
    double slowest = 0.0;
    std::string slowestName;
    for (auto _ : state) {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            CSGFillInformation request;
            request.GetFilterParams()->MaxStitchLength = 70.0;
            benchmark::DoNotOptimize(fixtures::FillAlongLines(shapes[i].outlines, lines[i], request));
            const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (ms > slowest) {
                slowest = ms;
                slowestName = shapes[i].name;
            }
        }
    }
    state.counters["slowest ms"] = slowest;
    state.SetLabel("slowest: " + slowestName);
}
BENCHMARK(BM_FillStressSetAlongDerivedLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

/// A grid of 20 x 20 square dots, 2 mm wide and 1 mm apart, cut by one splice across the diagonal: the pieces of
/// the cut dots and the whole ones are joined one by one.
void BM_FillSplicedDots(benchmark::State& state)
{
    constexpr int kDots = 20;
    constexpr double kPitch = 30.0;
    constexpr double kDot = 20.0;
    std::vector<fixtures::Polygon> dots;
    for (int i = 0; i < kDots; ++i)
        for (int j = 0; j < kDots; ++j) {
            const double x = kPitch * i;
            const double y = kPitch * j;
            dots.push_back({{x, y}, {x + kDot, y}, {x + kDot, y + kDot}, {x, y + kDot}});
        }
    const double side = kPitch * kDots;
    std::size_t stitches = 0;
    for (auto _ : state) {
        CPolygonObject polygon(1, 1.0);
        polygon.BeginObject(0, 1);
        for (const fixtures::Polygon& dot : dots)
            fixtures::AddOutline(polygon, dot);
        polygon.EndObject();
        CSplices splices;
        fixtures::AddStraightSplices(splices, {{{-10.0, -5.0}, {side + 10.0, side - 3.0}}});
        CDirectionLines lines;
        fixtures::AddDirectionLines(lines, {{{0.0, 0.0}, {std::cos(0.5), std::sin(0.5)}}});
        CSGFillEffects effects;
        effects.PushTransformation(&lines);
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = 70.0;
        request.SetEntryPoint(0.0, 0.0);
        request.SetExitPoint(side, side);
        int counter = 1;
        std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, &splices, effects, request, &counter);
        effects.PopTransformation();
        stitches += fixtures::StitchPoints(*fill).size();
    }
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(stitches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillSplicedDots)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
