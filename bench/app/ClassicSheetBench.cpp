/*
 * Times the classic property sheet from filling the selection to applying an edit, on 100
 * generated satin columns. Both benchmarks build their document once with AddColumns, then in each
 * iteration refill the selection, prepare the page set, change a control on the first page, mark
 * that page modified and call ApplyPages. The document lives across iterations, so edits stay in
 * it and the edited value alternates between two settings.
 */
#include "app/BenchApplication.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "stitches/points/PointKinds.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <optional>

namespace corvantia {
namespace {

constexpr int kSelectedColumns = 100;
constexpr int kColumnOneButton = 32800;

void AddColumns(COru4Doc& document)
{
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kSelectedColumns; ++i) {
        const double y = i * 60.0;
        auto column = std::make_unique<CColumn1>(nullptr);
        for (const double x : {0.0, 250.0, 500.0}) {
            // Each rail has three corner points with the middle one 120 higher, and the second
            // rail runs 40 above the first. For i = 2, y is 120: rail 1 goes through 120, 240, 120
            // and rail 2 through 160, 280, 160.
            column->m_rail1Points.Append(CPoint2D(x, y + (x == 250.0 ? 120.0 : 0.0)), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, y + 40.0 + (x == 250.0 ? 120.0 : 0.0)), PointKind::Corner);
        }
        // Wireframe and stitches are made during setup, so the timed loop starts from finished
        // columns.
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        design->AddChild(std::move(column));
    }
    document.InsertDesign(false, std::move(design));
}

/// Opening the classic sheet on 100 selected satin columns, loading the corners page from them, switching on
/// mitred corners and applying: every column regenerates and the change is one undo step.
void BM_ClassicSheetOpenAndApplyForHundredColumns(benchmark::State& state)
{
    EnsureApplication();
    RegisterDocumentClasses();
    RegisterClassicPage(CCornersProp::kPageId, [] { return std::make_unique<CCornersProp>(); });
    COru4Doc document;
    AddColumns(document);
    ClassicPageSet set;
    set.pagesLow = CCornersProp::kPageId;
    set.mode = PageMode::kSelection;
    set.document = &document;
    bool miter = false;
    for (auto _ : state) {
        // The selection holds plain pointers to children that the design owns. Without the clear,
        // the second iteration would push the same 100 columns again.
        document.Selection().clear();
        for (const auto& child : document.GetDesign(0)->Children())
            document.Selection().push_back(child.get());
        PreparedPageSet prepared = PreparePropertyPages(set);
        prepared.sheet->SetActivePage(0);
        // The cast is unchecked; it relies on the set naming the corners page as its only page.
        auto& page = static_cast<CCornersProp&>(*prepared.pages.front());
        // Flipping the state gives each apply a value other than the one applied before: on in the
        // first iteration, off in the second.
        miter = !miter;
        COru4PropertyPage::SetCheckState(page.MiterCheck(false), miter ? 1 : 0);
        page.SetModified();
        benchmark::DoNotOptimize(prepared.sheet->ApplyPages());
    }
}

BENCHMARK(BM_ClassicSheetOpenAndApplyForHundredColumns)->Unit(benchmark::kMillisecond);

/// The whole page set of the Column 1 button (column, corners, lock, position, scale and status pages) opened
/// on 100 selected columns, their density changed on the column page and applied as one undo step.
void BM_ClassicColumnSetDensityForHundredColumns(benchmark::State& state)
{
    EnsureApplication();
    RegisterDocumentClasses();
    RegisterClassicPages();
    COru4Doc document;
    AddColumns(document);
    double spacing = 4.0;
    for (auto _ : state) {
        document.Selection().clear();
        for (const auto& child : document.GetDesign(0)->Children())
            document.Selection().push_back(child.get());
        std::optional<ClassicPageSet> set = ToolPageSet(kColumnOneButton, document);
        PreparedPageSet prepared = PreparePropertyPages(*set);
        prepared.sheet->SetActivePage(0);
        auto& page = static_cast<CColumnProp&>(*prepared.pages.front());
        // Starts at 4.0, so the first iteration enters 0.3, the second 0.4, and so on. The exact
        // comparison works because spacing is only ever assigned these two literals.
        spacing = spacing == 4.0 ? 3.0 : 4.0;
        page.DensityEdit().setText(QString::number(spacing / 10.0));
        page.SetModified();
        benchmark::DoNotOptimize(prepared.sheet->ApplyPages());
    }
}

BENCHMARK(BM_ClassicColumnSetDensityForHundredColumns)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
