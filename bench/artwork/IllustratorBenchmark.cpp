/*
 * Times a round trip of embroidery objects through Illustrator artwork: a design of 300 objects is
 * built once, then each round writes it to a file in memory, reads the bytes back as outlines and
 * turns those into embroidery objects. The objects built, the reader and the restoring step share
 * one set of defaults. A round whose write fails or whose object count differs from 300 throws
 * instead of giving a figure.
 */
#include "artwork/vector/EmbroideryRestore.h"
#include "artwork/vector/IllustratorExport.h"
#include "artwork/vector/IllustratorImport.h"
#include "artwork/vector/VectorConversion.h"
#include "colors/Oru4Palette.h"
#include "geometry/points/PointKinds.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <benchmark/benchmark.h>

#include <span>
#include <stdexcept>

namespace corvantia {
namespace {

const CPrjDefaults& Defaults()
{
    // Built on the first call and kept until the program ends, so the pointers to it that the
    // objects and the read options receive stay valid.
    static const CPrjDefaults defaults;
    return defaults;
}

/// 300 objects in a grid: walks, two-rail columns and fill groups in turn.
void AddThreeHundredObjects(CDesign& design)
{
    RegisterDesignCoreClasses();
    for (int i = 0; i < 300; ++i) {
        // Twenty objects to a row, 120 units apart; the integer division gives the row. Object 45
        // lands at x = 600, y = 240, and its remainder by 3 is 0, so it is a walk.
        const double x = (i % 20) * 120.0;
        const double y = (i / 20) * 120.0;
        if (i % 3 == 0) {
            auto walk = std::make_unique<CWalk>(&Defaults());
            for (int k = 0; k < 6; ++k)
                walk->MainPoints().Append({x + k * 18.0, y + (k % 2) * 30.0}, PointKind::Corner);
            walk->CalcWireframeAt({}, 4);
            design.AddChild(std::move(walk));
        } else if (i % 3 == 1) {
            auto column = std::make_unique<CColumn1>(&Defaults());
            for (int k = 0; k < 4; ++k) {
                column->Rail1Points().Append({x + k * 30.0, y}, PointKind::Corner);
                column->Rail2Points().Append({x + k * 30.0, y + 40.0}, PointKind::Corner);
            }
            column->CalcWireframeAt({}, 4);
            column->SetDefaultEntryExit(0);
            design.AddChild(std::move(column));
        } else {
            auto group = std::make_unique<COutlineGroup>(&Defaults());
            group->AddFillOutline({{x, y}, {x + 100, y}, {x + 100, y + 90}, {x + 50, y + 100}, {x, y + 90}});
            group->CalcWireframeAt({}, 4);
            design.AddChild(std::move(group));
        }
    }
}

/// The design written as Illustrator artwork with its embroidery records, then read back into embroidery objects.
void BM_IllustratorExportAndReimportOf300Objects(benchmark::State& state)
{
    CDesign design;
    AddThreeHundredObjects(design);
    const COru4Palette palette;
    for (auto _ : state) {
        // File, context and outlines start empty in each round, so no round reads what an earlier
        // one left.
        CMemFile file;
        if (!WriteIllustratorFile({&design}, palette, file, {}))
            throw std::runtime_error("the Illustrator templates are missing");
        IllustratorReadOptions options;
        options.defaults = &Defaults();
        CVectorConversion context;
        std::vector<std::unique_ptr<COutlines>> artwork;
        const std::span bytes(file.Bytes().data(), file.Bytes().size());
        ReadIllustratorFile(context, bytes, options, &artwork, nullptr);
        const auto objects = RestoreEmbroideryObjects(artwork, Defaults());
        // The number repeats the loop bound in AddThreeHundredObjects; change both together.
        if (objects.size() != 300)
            throw std::runtime_error("the artwork did not bring back every object");
        benchmark::DoNotOptimize(objects.data());
    }
}
BENCHMARK(BM_IllustratorExportAndReimportOf300Objects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
