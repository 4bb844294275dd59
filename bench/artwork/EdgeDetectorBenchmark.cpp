#include "artwork/picture/ImageEdgeDetector.h"
#include "platform/graphics/Picture.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace corvantia {
namespace {

/// A photo-sized picture of soft rings and a dark disc, so that every stage has edges to work on.
Picture RingsPicture(int width, int height)
{
    Picture picture(width, height, 0xFFFFFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x - width / 2.0, y - height / 2.0);
            const auto shade = static_cast<std::uint32_t>(r < height / 3.0 ? 40 : 128 + 100 * std::sin(r / 37.0));
            picture.SetPixel(x, y, 0xFF000000u | (shade << 16) | ((255 - shade) << 8) | (shade / 2));
        }
    return picture;
}

void BM_EdgeMapOf4000By3000Picture(benchmark::State& state)
{
    const Picture picture = RingsPicture(4000, 3000);
    for (auto _ : state) {
        CImageEdgeDetector detector(picture);
        benchmark::DoNotOptimize(detector.Overview().largestMagnitude);
    }
}
BENCHMARK(BM_EdgeMapOf4000By3000Picture)->Unit(benchmark::kMillisecond)->Iterations(2);

/// One live-wire path from one side of the overview map to the other, from a fresh search.
void BM_LiveWireAcross4000By3000Picture(benchmark::State& state)
{
    CImageEdgeDetector detector(RingsPicture(4000, 3000));
    auto& grid = const_cast<CImageEdgeDetector::VertexGrid&>(detector.Overview());
    const int width = grid.width - 2 * CImageEdgeDetector::kMargin;
    const int height = grid.height - 2 * CImageEdgeDetector::kMargin;
    int round = 0;
    for (auto _ : state) {
        std::vector<IntPoint> path;
        // A seed on another pixel of the overview each round, so that the search starts afresh.
        detector.SnapPixel(10 * (round++ % 7), 10, 0);
        detector.TracePath(width - 5, height - 10, path, 0, grid);
        benchmark::DoNotOptimize(path.size());
    }
}
BENCHMARK(BM_LiveWireAcross4000By3000Picture)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
