/*
 * Times CalcNumColors on a generated 2000 by 2000 picture that is saved as a PNG and opened
 * through the library's image handle. Making, saving and opening the picture stay outside the
 * timed loop, and the handle and the file are released after it.
 */
#include "designlib/CorvantiaDLL.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/TextCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace corvantia {
namespace {

/// A photo-like picture: smooth colour gradients over soft rings, with a little noise in every pixel.
Picture PhotoPicture(int size)
{
    Picture picture(size, size);
    // A fixed start value gives the same picture in every run, so figures and colour counts can be
    // compared.
    std::uint32_t noise = 12345;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Unsigned, so the overflow wraps by definition; the jitter comes from higher bits, 0
            // to 7, because the low bits of such a generator repeat quickly.
            noise = noise * 214013 + 2531011;
            const int jitter = static_cast<int>((noise >> 16) & 7);
            const double ring = 60 * std::sin(std::hypot(x - size / 2.0, y - size / 3.0) / 50.0);
            // For size 2000 red ends at no more than 199 + 7 + 30 = 236, inside the clamp.
            const auto red = static_cast<std::uint32_t>(std::clamp(x * 200 / size + jitter + 30, 0, 255));
            const auto green = static_cast<std::uint32_t>(std::clamp(static_cast<int>(120 + ring) + jitter, 0, 255));
            const auto blue = static_cast<std::uint32_t>(std::clamp(y * 220 / size + jitter, 0, 255));
            picture.SetPixel(x, y, 0xFF000000u | red << 16 | green << 8 | blue);
        }
    return picture;
}

/// Counting the colours of a 2000 by 2000 photo through a picture handle, with the colour map's tolerance.
void BM_CalcNumColorsOf2000By2000Photo(benchmark::State& state)
{
    // The process number keeps two runs at once from sharing a file.
    const auto path
        = std::filesystem::temp_directory_path() / ("corvantia-photo-" + std::to_string(::getpid()) + ".png");
    WritePng(PhotoPicture(2000), path);
    const std::u16string name = Utf8ToUtf16(path.string());
    void* handle = GetImageHandle(name.c_str());
    int colours = 0;
    for (auto _ : state)
        colours = CalcNumColors(handle, 33, -1);
    state.counters["colours"] = colours;
    FreeImageHandle(handle);
    std::filesystem::remove(path);
}
BENCHMARK(BM_CalcNumColorsOf2000By2000Photo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace corvantia
