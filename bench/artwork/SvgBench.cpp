/*
 * Times SVG in both directions: text with 20,000 paths read into a vector design, and a design of
 * 300 fills and lines written to a file in memory. Both inputs are built before the timed loop,
 * and a round starts with an empty design or file, so rounds do not add up.
 */
#include "artwork/vector/SvgExport.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace corvantia {
namespace {

/// A drawing of many small paths: alternately a filled curved blob and a stroked zigzag.
std::vector<std::uint8_t> ManyPaths(int count)
{
    // 300 mm across 3000 viewBox units makes one unit a tenth of a millimetre.
    std::string svg = "<svg width=\"300mm\" height=\"300mm\" viewBox=\"0 0 3000 3000\" "
                      "xmlns=\"http://www.w3.org/2000/svg\">";
    for (int i = 0; i < count; ++i) {
        // Multiplying and wrapping scatters the paths without a random source: path 100 starts at
        // 800, 2400. Positions repeat after 2900 paths, with the same shape since 2900 is even, so
        // 20,000 paths lie about seven deep.
        const int x = (i * 37) % 2900;
        const int y = (i * 53) % 2900;
        if (i % 2 == 0)
            svg += "<path fill=\"#3a6\" d=\"M" + std::to_string(x) + " " + std::to_string(y)
                + " c10 -10 30 -10 40 0 s10 30 0 40 l-40 0 z\"/>";
        else
            svg += "<path fill=\"none\" stroke=\"#a36\" stroke-width=\"3\" d=\"M" + std::to_string(x) + " "
                + std::to_string(y) + " l10 10 10 -10 10 10 10 -10\"/>";
    }
    svg += "</svg>";
    return {svg.begin(), svg.end()};
}

void SvgImport20000Paths(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = ManyPaths(20000);
    const CPrjDefaults defaults;
    for (auto _ : state) {
        CVectorDesign design;
        CVectorConversion conversion;
        conversion.ImportSVG(bytes, design, defaults);
        benchmark::DoNotOptimize(design.GetChildCount());
    }
}
BENCHMARK(SvgImport20000Paths)->Unit(benchmark::kMillisecond);

void SvgExport300Objects(benchmark::State& state)
{
    CDesign design;
    for (int i = 0; i < 300; ++i) {
        const double x = (i % 20) * 100.0;
        const double y = (i / 20) * 100.0;
        if (i % 2 == 0) {
            auto fill = std::make_unique<CVectorFill>(nullptr);
            fill->SetFillColor(0x336699);
            Contour contour;
            // 0.2618 is about a 24th of a full turn in radians, so the points go once round a
            // circle of radius 40 and stop one step short of the first, which is not repeated.
            for (int k = 0; k < 24; ++k)
                contour.push_back({{x + 40 * std::cos(k * 0.2618), y + 40 * std::sin(k * 0.2618)}, 2, {}, {}});
            fill->SetContours({contour});
            design.AddChild(std::move(fill));
        } else {
            auto line = std::make_unique<CVectorLine>();
            line->SetLineColor(0x993366);
            for (int k = 0; k < 24; ++k)
                line->MainPoints().Append({x + k * 4.0, y + (k % 2) * 20.0}, 2);
            line->CalcWireframeAt({}, 4);
            design.AddChild(std::move(line));
        }
    }
    for (auto _ : state) {
        CMemFile file;
        ExportDesignSVG({&design}, file, nullptr, true);
        benchmark::DoNotOptimize(file.GetLength());
    }
}
BENCHMARK(SvgExport300Objects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
