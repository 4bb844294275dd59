/*
 * Measures how long a project document takes to save, to open and to undo one edit, on designs
 * built in memory. One design is heavy in stitches, the other has many small walks plus a stored
 * picture. The save and open runs share one temporary path per process: each writes the file and
 * deletes it before returning, so these runs must follow one another.
 */
#include "artwork/picture/Image.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "generator/params/LetterParams.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace corvantia {
namespace {

constexpr int kObjects = 300;
constexpr int kStitches = 200'000;

/// A project of expanded-stitch objects holding 200,000 stitches in all, with colour changes between them.
void FillLargeDesign(COru4Doc& document)
{
    RegisterDocumentClasses();
    auto design = std::make_unique<CDesign>(0);
    const int perObject = kStitches / kObjects;
    int placed = 0;
    for (int i = 0; i < kObjects; ++i) {
        auto object = std::make_unique<CExpStitch>();
        // The last object takes what integer division left over, so the total is exact: 200,000 /
        // 300 gives 666, the first 299 objects place 199,134 and the last gets 866.
        const int count = i == kObjects - 1 ? kStitches - placed : perObject;
        for (int k = 0; k < count; ++k)
            object->m_stitches.emplace_back(
                ExpandedFunction::Stitch, CPoint2D(i * 20.0 + (k % 40) * 2.5, (k / 40) * 4.0 - 500.0));
        placed += count;
        design->AddChild(std::move(object));
        if (i % 10 == 9)
            design->AddChild(std::make_unique<CColorChange>());
    }
    document.InsertDesign(false, std::move(design));
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is the high-water mark of the whole process, so it
    // never falls and includes the peaks of benchmarks that ran earlier.
    return usage.ru_maxrss / 1024.0;
}

std::filesystem::path BenchFile()
{
    // The process id keeps two bench processes running at the same time from writing to one file.
    return std::filesystem::temp_directory_path() / ("corvantia-bench-" + std::to_string(::getpid()) + ".ziv");
}

void BM_SaveNativeFile(benchmark::State& state)
{
    COru4Doc document;
    FillLargeDesign(document);
    const auto path = BenchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.SaveToPath(path, true));
    state.counters["file MB"] = std::filesystem::file_size(path) / 1.0e6;
    state.counters["peak RSS MB"] = PeakMegabytes();
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveNativeFile)->Unit(benchmark::kMillisecond);

void BM_OpenNativeFile(benchmark::State& state)
{
    const auto path = BenchFile();
    {
        // This document lives only in the inner block, so it is gone before the loop starts. The
        // timing covers constructing, loading and destroying a new one.
        COru4Doc document;
        FillLargeDesign(document);
        document.SaveToPath(path, true);
    }
    for (auto _ : state) {
        COru4Doc document;
        benchmark::DoNotOptimize(document.LoadDesignFile(path));
    }
    state.counters["peak RSS MB"] = PeakMegabytes();
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenNativeFile)->Unit(benchmark::kMillisecond);

constexpr int kShadowedObjects = 1000;
constexpr int kPictureSide = 512;

/// A project of 1,000 walks that each carry shadow settings, with a 512 by 512 picture kept inside the file.
void FillShadowedDesign(COru4Doc& document)
{
    RegisterDocumentClasses();
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kShadowedObjects; ++i) {
        auto walk = std::make_unique<CWalk>(&document.GetPrjDefaults());
        // Forty walks to a row, 30 units apart: walk 85 starts at x = 5 * 30 = 150 and y = 2 * 30
        // = 60.
        const double x = (i % 40) * 30.0;
        const double y = (i / 40) * 30.0;
        for (const CPoint2D& p : {CPoint2D(x, y), CPoint2D(x + 20, y + 5), CPoint2D(x + 10, y + 25)})
            walk->m_mainPoints.Append(p, PointKind::Corner);
        walk->MatchLetterParams(std::make_unique<CShadowParams>(1.0, 0, 1, 0, 0), 0);
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        design->AddChild(std::move(walk));
    }
    document.InsertDesign(false, std::move(design));
    Picture pixels(kPictureSide, kPictureSide);
    // The colour parts spill over their bytes: at x = 100, x * 7 is 700 (0x2BC), whose upper bits
    // land in the alpha byte. That byte is already 0xff and OR cannot clear bits, so each pixel
    // stays opaque.
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x)
            pixels.SetPixel(x, y, 0xff000000u | static_cast<std::uint32_t>((x * 7) << 16 | (y * 3) << 8 | (x ^ y)));
    auto picture = std::make_unique<CImage>();
    picture->SetBitmap(std::move(pixels));
    picture->SetStoredInternally(true);
    document.AddPicture(std::move(picture));
    document.UpdateDesign();
}

void BM_SaveShadowedNativeFile(benchmark::State& state)
{
    COru4Doc document;
    FillShadowedDesign(document);
    const auto path = BenchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.SaveToPath(path, true));
    state.SetItemsProcessed(state.iterations() * kShadowedObjects);
    state.counters["file MB"] = std::filesystem::file_size(path) / 1.0e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveShadowedNativeFile)->Unit(benchmark::kMillisecond);

void BM_OpenShadowedNativeFile(benchmark::State& state)
{
    const auto path = BenchFile();
    {
        COru4Doc document;
        FillShadowedDesign(document);
        document.SaveToPath(path, true);
    }
    for (auto _ : state) {
        COru4Doc document;
        benchmark::DoNotOptimize(document.LoadDesignFile(path));
    }
    state.SetItemsProcessed(state.iterations() * kShadowedObjects);
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenShadowedNativeFile)->Unit(benchmark::kMillisecond);

/// Undo of moving one object: the design that holds it is read back from the undo file.
void BM_UndoOneEdit(benchmark::State& state)
{
    COru4Doc document;
    FillLargeDesign(document);
    // The first colour change is child 10, after ten stitch objects, so child 5 is sure to hold
    // stitches.
    std::vector<COutlines*> objects{document.GetDesign(0)->GetChild(5)};
    auto action = std::make_unique<CActionOutlines>(document, ActionMode::Objects, nullptr, &objects);
    // The action is built before this change and committed after it. The stitch moves from (100,
    // -500) to (1, 1).
    objects[0]->m_stitches.front().SetPoint2D(CPoint2D(1, 1));
    document.Commit(std::move(action), HintObjectsChanged, 0);
    for (auto _ : state) {
        document.Undo();
        state.PauseTiming();
        // Redo, untimed, puts the edit back so that the next pass again has one to undo.
        document.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOneEdit)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
