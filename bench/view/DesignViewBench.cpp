/*
 * Times full redraws of a large design in a real view. The document is filled before the view is
 * made, then the view is shown, fitted and drawn once, so that the loop starts from a settled
 * state. An observer called for each drawing step gathers the step count and the longest step,
 * which are reported beside the time.
 */
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace corvantia {
namespace {

constexpr int kObjects = 200;
constexpr int kStitchesPerObject = 1000;
constexpr int kProjectSize = 3000;

QApplication& BenchApplication()
{
    // Without a display Qt could not open its usual platform plugin. The variable has to be set
    // before the application is constructed, because the plugin is chosen there.
    if (!std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps referring to argc and argv for its whole life, so they must be static
    // rather than local.
    static int argc = 1;
    static char name[] = "corvantia-bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

/// A stitch object whose bounds are those of its stitches, so that Fit Window sees the design.
class StitchRun : public COutlines {
public:
    int GetBoundingRect(CRect2D& rect, int) override
    {
        // With no stitches there are no bounds: rect is left as it was and 0 is returned.
        if (m_stitches.empty())
            return 0;
        // Starts inside out, in the order left, right, top, bottom, so that the first stitch sets
        // all four sides.
        rect = CRect2D(1e9, -1e9, 1e9, -1e9);
        for (const CExpandedPoint& stitch : m_stitches) {
            const CPoint2D p = stitch.GetPoint2D();
            rect = CRect2D(std::min(rect.left, p.x), std::max(rect.right, p.x), std::min(rect.top, p.y),
                std::max(rect.bottom, p.y));
        }
        return 1;
    }
};

/// 200,000 stitches: 200 satin-like zigzag objects of 1000 stitches in rows over the design area.
void FillDesign(COru4Doc& document)
{
    document.SetProjectSize(kProjectSize, kProjectSize);
    CDesign* design = document.InsertDesign(false);
    for (int o = 0; o < kObjects; ++o) {
        auto object = std::make_unique<StitchRun>();
        // Twelve greys in turn, from 0 up to 0xB0B0B0.
        object->m_colorInfo.m_nColor = static_cast<std::int32_t>(0x101010 * (o % 12));
        // Forty rows 60 apart, then a new column 480 further right: object 41 starts at row -1140,
        // left -720. A run is 999 * 0.45 = 449.55 wide, so neighbouring columns do not overlap.
        const double row = -1200.0 + (o % 40) * 60.0;
        const double left = -1200.0 + (o / 40) * 480.0;
        for (int i = 0; i < kStitchesPerObject; ++i)
            object->m_stitches.emplace_back(0, CPoint2D(left + i * 0.45, row + (i % 2) * 50.0));
        design->AddChild(std::move(object));
    }
}

/// A full redraw of the design at fit zoom, in the idle steps that the view runs; reports the longest step.
void BM_FullRedrawAtFitZoom(benchmark::State& state)
{
    BenchApplication();
    COru4Doc document;
    FillDesign(document);
    COru4View view(document);
    view.resize(1280, 960);
    view.show();
    QApplication::processEvents();
    view.FitWindow();
    // Drawn before the observer is set, so that the steps of this first drawing stay out of the
    // figures.
    view.DrawAll();
    long long longest = 0;
    long long steps = 0;
    view.SetStepObserver([&](long long micros) {
        longest = std::max(longest, micros);
        ++steps;
    });
    for (auto _ : state) {
        view.InvalidateDevice(nullptr);
        view.DrawAll();
    }
    state.counters["zoom_percent"] = view.GetZoomPercent();
    state.counters["longest_step_ms"] = static_cast<double>(longest) / 1000.0;
    // The step count runs on over all iterations, so it is divided by them, while the longest step
    // is the maximum over the whole run.
    state.counters["steps_per_redraw"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullRedrawAtFitZoom)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
