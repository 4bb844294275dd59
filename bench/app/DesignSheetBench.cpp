/*
 * Times the drawing of one design sheet page with 200,000 stitches into an image in memory. The
 * printer supplies the page geometry and is passed to BeginPrinting, which has to succeed before
 * PrintPage is called; EndPrinting closes the job after the loop.
 */
#include "app/BenchApplication.h"
#include "app/shell/AppDefaults.h"
#include "app/view/print/DesignSheetPrint.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

constexpr int kStitches = 200000;
constexpr int kStitchesPerRow = 400;

/// Rows of zigzag stitches, 1 mm apart, filling about 20 by 50 cm.
void AddStitchRows(COru4Doc& document)
{
    document.InsertDesign(false);
    auto stitches = std::make_unique<CExpStitch>();
    for (int i = 0; i < kStitches; ++i) {
        const int row = i / kStitchesPerRow;
        // Odd rows run backwards so that the path continues where the last row ended: stitch 399
        // is at column 399 of row 0, and stitch 400 at column 399 of row 1.
        const int column = row % 2 == 0 ? i % kStitchesPerRow : kStitchesPerRow - 1 - i % kStitchesPerRow;
        stitches->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(column * 5.0, row * 10.0 + (i % 2) * 4));
    }
    document.GetCurrentDesign()->AddChild(std::move(stitches));
}

/// Drawing the first page of a design sheet, scaled to the page, of a design of 200,000 stitches.
void BM_DesignSheetPageOfTwoHundredThousandStitches(benchmark::State& state)
{
    EnsureApplication();
    COru4Doc document;
    AddStitchRows(document);
    PrintOptions options;
    options.nPrintMode = 1;
    CDesignSheetPrinter sheet(document, options);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath("corvantia-bench-sheet.pdf"));
    if (!sheet.BeginPrinting(printer)) {
        state.SkipWithError("the design has no extent");
        return;
    }
    // The image has the size of the printable area in device pixels. Painting goes here and not to
    // the printer, so writing PDF output is not part of the measured loop.
    QImage page(printer.pageRect(QPrinter::DevicePixel).size().toSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        sheet.PrintPage(painter, 1);
        // The painter is ended before the pixels are read, so that no painting is still active on
        // the image.
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
    sheet.EndPrinting();
}
BENCHMARK(BM_DesignSheetPageOfTwoHundredThousandStitches)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
