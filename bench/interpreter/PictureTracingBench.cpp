/*
 * Measures turning a picture into control points through the interpreter interface. One synthetic
 * picture is painted up front and shared by all passes; each pass sets up a new interface, hands
 * it the picture, asks for the control points and frees the returned list.
 */
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "platform/graphics/Picture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace corvantia;
using namespace corvantia::interpreter;

namespace {

/// A 1,000 x 1,000 picture of eight colours: rings of seven colours round a centre, on white.
Picture EightColourPicture()
{
    const ColorRef colours[] = {MakeColorRef(200, 30, 30), MakeColorRef(30, 150, 40), MakeColorRef(30, 50, 200),
        MakeColorRef(240, 200, 20), MakeColorRef(130, 40, 160), MakeColorRef(20, 180, 190), MakeColorRef(40, 40, 40)};
    Picture picture(1000, 1000, ArgbOf(kWhite));
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            // The sine moves the ring edges in and out by up to 30, five times per turn. Near the
            // centre r can drop below zero, but the cast truncates -0.5 to 0, so the index is
            // never negative.
            const double r = std::hypot(x - 500.0, y - 500.0) + 30.0 * std::sin(std::atan2(y - 500.0, x - 500.0) * 5);
            const int ring = static_cast<int>(r / 60.0);
            // From r = 420 outwards the pixel keeps the white background, the eighth colour.
            if (ring < 7)
                picture.SetPixel(x, y, ArgbOf(colours[ring]));
        }
    return picture;
}

void BM_TracePictureInEightColours(benchmark::State& state)
{
    const Picture picture = EightColourPicture();
    for (auto _ : state) {
        COIInterface oi;
        oi.ImageParams().nColors = 8;
        oi.ImageParams().bIncludeBackground = 1;
        std::string edited;
        int vector = 0;
        oi.InitImage("", {0, 0, 1000, 1000}, edited, vector, 0, &picture, nullptr, nullptr, 0);
        OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
        benchmark::DoNotOptimize(list);
        FreeOutputList(list);
    }
}
BENCHMARK(BM_TracePictureInEightColours)->Unit(benchmark::kMillisecond);

} // namespace
