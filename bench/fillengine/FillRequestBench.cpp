#include "../../tests/fillengine/regions/FillFixtures.h"
#include "support/Processors.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

constexpr int kObjects = 54;
constexpr double kPitch = 1100.0;
constexpr int kPerRow = 9;

/// The awkward shapes of the stress set but the one of ten thousand points, each also turned and shrunk three
/// ways, laid side by side: 54 objects of a few to a few thousand points.
std::vector<std::vector<fixtures::Polygon>> VariedObjects()
{
    std::vector<fixtures::Shape> shapes
        = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    std::erase_if(shapes, [](const fixtures::Shape& s) { return s.name == "wavy-10000"; });
    std::vector<std::vector<fixtures::Polygon>> objects;
    for (int variant = 0; objects.size() < kObjects; ++variant)
        for (const fixtures::Shape& shape : shapes) {
            if (objects.size() == kObjects)
                break;
            const double turn = 0.65 * variant;
            const double scale = 1.0 - 0.1 * variant;
            const int at = static_cast<int>(objects.size());
            const CPoint2D place(kPitch * (at % kPerRow), kPitch * (at / kPerRow));
            std::vector<fixtures::Polygon> object;
            for (const fixtures::Polygon& outline : shape.outlines) {
                fixtures::Polygon moved;
                for (const CPoint2D& p : outline)
                    moved.push_back(place
                        + CPoint2D(
                              p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn))
                            * scale);
                object.push_back(moved);
            }
            objects.push_back(object);
        }
    return objects;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

/// Plain rows along one direction line, or directions derived automatically, for the objects as one request.
std::size_t Fill(const std::vector<std::vector<fixtures::Polygon>>& objects, bool automatic)
{
    CDirectionLines lines;
    if (automatic)
        lines.SetAutoStitchDirection(CDirectionLines::kDeriveDirection);
    else
        fixtures::AddDirectionLines(lines, {{{0.0, 0.0}, {100.0, 0.0}}});
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = 70.0;
    int counter = 1;
    const std::unique_ptr<CStitchFill> fill = fixtures::FillObjects(objects, effects, request, &counter);
    effects.PopTransformation();
    fixtures::RecordStitches(*fill);
    return static_cast<std::size_t>(fill->NumberOfStitches());
}

/// 54 varied objects filled as one request and one by one, on one processor or on 8: argument 0 plain rows,
/// argument 1 automatic directions. Reports what one request costs against the objects filled one by one on one
/// processor.
void BM_FillFiftyFourObjects(benchmark::State& state)
{
    const bool automatic = state.range(0) != 0;
    const int processors = static_cast<int>(state.range(1));
    const auto objects = VariedObjects();
    double oneByOne = 0.0;
    {
        const bench::ProcessorLimit one(1);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& object : objects)
            Fill({object}, automatic);
        oneByOne = Seconds(start);
    }
    double request = 0.0;
    for (auto _ : state) {
        const bench::ProcessorLimit limit(processors);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Fill(objects, automatic));
        request = Seconds(start);
    }
    state.counters["one by one s"] = oneByOne;
    state.counters["request / one by one"] = request / oneByOne;
}
BENCHMARK(BM_FillFiftyFourObjects)
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({1, 1})
    ->Args({1, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
} // namespace corvantia
