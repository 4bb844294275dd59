#include "app/BenchApplication.h"
#include "app/panels/stitches/Oru4Stitches.h"
#include "app/panels/tree/Oru4Tree.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

constexpr int kTreeObjects = 2000;
constexpr int kListObjects = 200;
constexpr int kStitchesPerObject = 1000;
/// Every fifth object changes the colour, so that the tree has colour blocks.
constexpr int kObjectsPerColour = 5;

/// A design of objects with the given number of stitches each, in changing colours.
void FillDocument(COru4Doc& document, int objects, int stitches)
{
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < objects; ++i) {
        auto object = std::make_unique<CExpStitch>();
        for (int s = 0; s < stitches; ++s)
            object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(s * 3.0, i * 4.0 + s % 2));
        CColorInfo colour;
        colour.m_nColor = 0x101010 * (i / kObjectsPerColour % 8);
        object->SetColorInfo(&colour, 0);
        design->AddChild(std::move(object));
    }
    document.InsertDesign(false, std::move(design));
}

/// Rebuilding the object tree of a design of 2,000 objects in 400 colour blocks, reusing its items.
void BM_ObjectTreeRebuildTwoThousandObjects(benchmark::State& state)
{
    EnsureApplication();
    RegisterDocumentClasses();
    COru4Doc document;
    FillDocument(document, kTreeObjects, 2);
    COru4Tree tree;
    tree.resize(300, 800);
    tree.AttachDocument(false, &document);
    for (auto _ : state)
        tree.Rebuild();
}

/// Scrolling the stitch list of a 200,000-stitch design by a page and drawing the rows that come into view.
void BM_StitchListScrollPage(benchmark::State& state)
{
    EnsureApplication();
    RegisterDocumentClasses();
    COru4Doc document;
    FillDocument(document, kListObjects, kStitchesPerObject);
    COru4Stitches list;
    list.resize(320, 800);
    list.show();
    list.AttachDocument(false, &document);
    QScrollBar* bar = list.verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        benchmark::DoNotOptimize(list.viewport()->grab());
    }
    state.counters["rows"] = list.Model().Rows().RowCount();
}

BENCHMARK(BM_ObjectTreeRebuildTwoThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StitchListScrollPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
