/*
 * Measures how long it takes to flatten a large Bezier outline into wireframe points, and to store
 * and load a design of a thousand children. The outline and the design are built once, outside the
 * timed loops. Storing and loading share one helper that turns a design into bytes: the store
 * benchmark times it, and the load benchmark calls it once to get its input.
 */
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace corvantia {
namespace {

constexpr int kBezierNodes = 10'000;
constexpr int kDesignObjects = 1'000;
constexpr int kStitchesPerObject = 100;

/// An outline of Bezier nodes around a wavy circle, every node with both handles.
std::unique_ptr<COutlines> BezierOutline()
{
    auto object = std::make_unique<COutlines>();
    for (int i = 0; i < kBezierNodes; ++i) {
        const double angle = 2 * M_PI * i / kBezierNodes;
        // Fifty waves around the circle, with the radius between 19700 and 20300.
        const double radius = 20000 + 300 * std::sin(angle * 50);
        const CPoint2D at(radius * std::cos(angle), radius * std::sin(angle));
        DigitizePoint* node = object->m_mainPoints.Append(at, PointKind::SmoothBezier);
        // Direction of the plain circle at this angle, 4 long, ignoring the waves. At angle 0 the
        // node is at (20000, 0) and its handles at (20000, -4) and (20000, 4). Nodes are about
        // 12.6 apart along the circle, so a handle covers roughly a third of that.
        const CPoint2D tangent(-std::sin(angle) * 4, std::cos(angle) * 4);
        const DigitizePoint in(at - tangent, PointKind::BezierHandle);
        const DigitizePoint out(at + tangent, PointKind::BezierHandle);
        object->AttachAtPoint(node, &in, &out);
    }
    return object;
}

void BM_WireframeOfBezierOutline(benchmark::State& state)
{
    const auto object = BezierOutline();
    DigitizePtArray wireframe;
    for (auto _ : state) {
        object->CalcWireframePoints(object->m_mainPoints, wireframe, 1.0, false);
        benchmark::DoNotOptimize(wireframe.data());
    }
    state.counters["wireframe points"] = static_cast<double>(wireframe.size());
    state.SetItemsProcessed(state.iterations() * kBezierNodes);
}
BENCHMARK(BM_WireframeOfBezierOutline)->Unit(benchmark::kMicrosecond);

/// A design of outlines with stitches, a colour change and a trim between every ten of them.
std::unique_ptr<CDesign> LargeDesign()
{
    // The load benchmark registers nothing itself; it relies on building its design here first.
    RegisterDesignCoreClasses();
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kDesignObjects; ++i) {
        // Every tenth child is a machine function instead of an outline: 9 is a trim, 19 a colour
        // change, 29 a trim again. That leaves 900 outlines with 90,000 stitches in total.
        if (i % 10 == 9) {
            // Naming the base pointer type in the first branch gives the conditional a single
            // type, to which the trim's pointer converts.
            design->AddChild(i % 20 == 19 ? std::unique_ptr<COutlines>(std::make_unique<CColorChange>())
                                          : std::make_unique<CTrim>(true, nullptr));
            continue;
        }
        auto object = std::make_unique<COutlines>();
        for (int k = 0; k < 4; ++k)
            object->m_mainPoints.Append(CPoint2D(i * 10.0 + k, k * 30.0), PointKind::Corner);
        for (int s = 0; s < kStitchesPerObject; ++s)
            object->m_stitches.emplace_back(0, CPoint2D(i * 10.0 + s % 7, s * 3.0));
        design->AddChild(std::move(object));
    }
    return design;
}

std::vector<std::uint8_t> StoreDesign(CDesign& design)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&design);
    // The archive is still alive when the bytes are taken below, so whatever it has buffered must
    // reach the file first.
    ar.Flush();
    return file.Detach();
}

void BM_StoreDesignOf1000Objects(benchmark::State& state)
{
    const auto design = LargeDesign();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = StoreDesign(*design).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_StoreDesignOf1000Objects)->Unit(benchmark::kMillisecond);

void BM_LoadDesignOf1000Objects(benchmark::State& state)
{
    const auto design = LargeDesign();
    const std::vector<std::uint8_t> bytes = StoreDesign(*design);
    for (auto _ : state) {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        // The loaded design is owned here and destroyed at the end of each pass, so the measured
        // time includes tearing it down.
        std::unique_ptr<CDesign> loaded(ar.ReadObjectOf<CDesign>());
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadDesignOf1000Objects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
