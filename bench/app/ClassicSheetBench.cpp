#include "app/BenchApplication.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "stitches/points/PointKinds.h"

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

constexpr int kSelectedColumns = 100;

/// Opening the classic sheet on 100 selected satin columns, loading the corners page from them, switching on
/// mitred corners and applying: every column regenerates and the change is one undo step.
void BM_ClassicSheetOpenAndApplyForHundredColumns(benchmark::State& state)
{
    EnsureApplication();
    RegisterDocumentClasses();
    RegisterClassicPage(CCornersProp::kPageId, [] { return std::make_unique<CCornersProp>(); });
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kSelectedColumns; ++i) {
        const double y = i * 60.0;
        auto column = std::make_unique<CColumn1>(nullptr);
        for (const double x : {0.0, 250.0, 500.0}) {
            column->m_rail1Points.Append(CPoint2D(x, y + (x == 250.0 ? 120.0 : 0.0)), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, y + 40.0 + (x == 250.0 ? 120.0 : 0.0)), PointKind::Corner);
        }
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        design->AddChild(std::move(column));
    }
    document.InsertDesign(false, std::move(design));
    ClassicPageSet set;
    set.pagesLow = CCornersProp::kPageId;
    set.mode = PageMode::kSelection;
    set.document = &document;
    bool miter = false;
    for (auto _ : state) {
        document.Selection().clear();
        for (const auto& child : document.GetDesign(0)->Children())
            document.Selection().push_back(child.get());
        PreparedPageSet prepared = PreparePropertyPages(set);
        prepared.sheet->SetActivePage(0);
        auto& page = static_cast<CCornersProp&>(*prepared.pages.front());
        miter = !miter;
        COru4PropertyPage::SetCheckState(page.MiterCheck(false), miter ? 1 : 0);
        page.SetModified();
        benchmark::DoNotOptimize(prepared.sheet->ApplyPages());
    }
}

BENCHMARK(BM_ClassicSheetOpenAndApplyForHundredColumns)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
