/*
 * Times how the properties sheet takes over a selection of 100 objects, once with runs alone and
 * once with runs and satin columns mixed. Each benchmark generates its objects, hands them to a
 * document and selects them all before the loop. The loop then calls only SetSelection on one
 * sheet that is kept throughout, so creating the dialog is not measured and later iterations load
 * a sheet that has been filled before.
 */
#include "app/BenchApplication.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

// Also the total number of objects in the mixed benchmark, where only half of them are runs.
constexpr int kSelectedRuns = 100;

/// Showing a selection of 100 runs of differing stitch lengths in the properties sheet: collecting their merged
/// values and loading them into the page.
void BM_PropertiesSheetForHundredRuns(benchmark::State& state)
{
    EnsureApplication();
    RegisterDocumentClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kSelectedRuns; ++i) {
        auto walk = std::make_unique<CWalk>();
        walk->m_mainPoints.Append(CPoint2D(0, i * 10.0), PointKind::Corner);
        walk->m_mainPoints.Append(CPoint2D(500, i * 10.0), PointKind::Corner);
        // The lengths cycle through 20, 25 and 30, so the selection holds three differing values
        // that have to be merged into one field.
        walk->SetStitchLength(20.0 + i % 3 * 5.0);
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        design->AddChild(std::move(walk));
    }
    document.InsertDesign(false, std::move(design));
    // The design keeps ownership of the objects; the selection gets plain pointers. It is filled
    // once, since every iteration shows the same selection.
    for (const auto& child : document.GetDesign(0)->Children())
        document.Selection().push_back(child.get());
    CObjectPropertiesDlg sheet;
    for (auto _ : state)
        sheet.SetSelection(&document);
}

BENCHMARK(BM_PropertiesSheetForHundredRuns)->Unit(benchmark::kMillisecond);

/// Showing a selection of 50 runs and 50 satin columns: the sheet merges both kinds and lists the pages of
/// their groups.
void BM_PropertiesSheetForHundredMixedObjects(benchmark::State& state)
{
    EnsureApplication();
    RegisterDocumentClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kSelectedRuns; ++i) {
        const double y = i * 60.0;
        // Even numbers become runs and odd ones columns, so the kinds alternate in the selection:
        // 0 is a run at y = 0, 1 a column with rails at 60 and 100, 2 a run at 120.
        if (i % 2 == 0) {
            auto walk = std::make_unique<CWalk>();
            walk->m_mainPoints.Append(CPoint2D(0, y), PointKind::Corner);
            walk->m_mainPoints.Append(CPoint2D(500, y), PointKind::Corner);
            walk->CalcWireframeAt({}, 4);
            walk->GenerateStitches(1);
            design->AddChild(std::move(walk));
            // Skips the column code below, so each pass adds exactly one object.
            continue;
        }
        auto column = std::make_unique<CColumn1>(nullptr);
        for (const double x : {0.0, 250.0, 500.0}) {
            // These rails are straight and parallel, 40 apart, which leaves 20 free before the
            // next object at a pitch of 60.
            column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, y + 40.0), PointKind::Corner);
        }
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        design->AddChild(std::move(column));
    }
    document.InsertDesign(false, std::move(design));
    for (const auto& child : document.GetDesign(0)->Children())
        document.Selection().push_back(child.get());
    CObjectPropertiesDlg sheet;
    for (auto _ : state)
        sheet.SetSelection(&document);
}

BENCHMARK(BM_PropertiesSheetForHundredMixedObjects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
