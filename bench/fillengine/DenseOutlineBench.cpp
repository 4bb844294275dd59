#include "../../tests/fillengine/regions/FillFixtures.h"
#include "platform/numbers/Random.h"
#include "support/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <numbers>

namespace corvantia {
namespace {

constexpr double kCircleRadius = 500.0;
constexpr double kLargestOffCircle = 3.0;
constexpr double kRowSpacing = 4.0;
constexpr double kStitchLength = 30.0;
constexpr std::uint32_t kCircleSeed = 7;

/// A circle of `points` points, each standing off it by up to 0.3 mm, in or out, at random.
fixtures::Polygon RoughCircle(int points)
{
    Random15 random(kCircleSeed);
    fixtures::Polygon circle;
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / points;
        const double off = kLargestOffCircle * (2.0 * random.Next() / Random15::kMax - 1.0);
        circle.push_back({(kCircleRadius + off) * std::cos(angle), (kCircleRadius + off) * std::sin(angle)});
    }
    return circle;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

/// The fastest of a few fills of the 100 x 100 mm square with a 40 mm round hole, the yardstick for dense fills.
double SquareWithRoundHoleSeconds()
{
    static const double seconds = [] {
        fixtures::Polygon hole;
        for (int i = 0; i < 180; ++i) {
            const double a = 0.013 + 2.0 * std::numbers::pi * i / 180;
            hole.push_back({500 + 200 * std::cos(a), 500 + 200 * std::sin(a)});
        }
        std::reverse(hole.begin(), hole.end());
        const std::vector<fixtures::Polygon> shape{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, hole};
        double fastest = 1e300;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            CSGFillInformation request;
            benchmark::DoNotOptimize(fixtures::FillOutlines(shape, request));
            fastest = std::min(fastest, Seconds(std::chrono::steady_clock::now() - start));
        }
        return fastest;
    }();
    return seconds;
}

std::size_t FillWithPlainRows(const std::vector<fixtures::Polygon>& outline)
{
    CSGFillInformation request;
    request.GetFillParams()->Density = kRowSpacing;
    request.GetFillParams()->StLength = kStitchLength;
    return fixtures::FillOutlines(outline, request).size();
}

/// A closed outline of many points filled with plain rows 0.4 mm apart and 3 mm stitches. Reports the stitch
/// count, the peak heap the fill held, the time against the square with a round hole, and against the fill of
/// half as many points when that ran before in this run. The fill is timed as the yardstick is, with no counting
/// of its memory, which a second fill measures.
void BM_FillDenseCircle(benchmark::State& state)
{
    static std::map<int, double> secondsByPoints;
    const int points = static_cast<int>(state.range(0));
    const std::vector<fixtures::Polygon> outline{RoughCircle(points)};
    const double yardstick = SquareWithRoundHoleSeconds();
    std::size_t stitches = 0;
    std::size_t peak = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stitches = FillWithPlainRows(outline);
        seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(seconds);
        bench::StartCountingMemory();
        benchmark::DoNotOptimize(FillWithPlainRows(outline));
        peak = bench::StopCountingMemory();
    }
    secondsByPoints[points] = seconds;
    state.counters["stitches"] = static_cast<double>(stitches);
    state.counters["peak MB"] = static_cast<double>(peak) / 1e6;
    state.counters["bytes/stitch"]
        = static_cast<double>(peak) / static_cast<double>(std::max<std::size_t>(1, stitches));
    state.counters["x square-hole"] = seconds / yardstick;
    if (const auto half = secondsByPoints.find(points / 2); half != secondsByPoints.end())
        state.counters["x half"] = seconds / half->second;
}
BENCHMARK(BM_FillDenseCircle)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
} // namespace corvantia
