#pragma once

#include "app/view/print/DesignSheetLayout.h"

#include <memory>

class QPainter;
class QRectF;
class QPrinter;
class QWidget;

namespace corvantia {

class COru4Doc;
class CStatusInfo;
struct PrintOptions;
class Surface;
struct SurfaceMatrix;

/// Prints a design sheet: the design at actual size over as many pages as it needs, or scaled to one page, with
/// an optional logo band at the top of each design page, and a status block with the file's name, date and size,
/// its extents, the stitch statistics, a colour table and the notes.
class CDesignSheetPrinter {
public:
    /// The options are the application's: the print dialog edits a copy and hands it back when printing begins.
    CDesignSheetPrinter(COru4Doc& document, PrintOptions& options);
    ~CDesignSheetPrinter();
    CDesignSheetPrinter(const CDesignSheetPrinter&) = delete;
    CDesignSheetPrinter& operator=(const CDesignSheetPrinter&) = delete;

    /// The whole job: the print dialog, then every page; false when the user cancelled or nothing was printed.
    bool Print(QPrinter& printer, QWidget* parent);

    /// Counts the pages and draws every one onto the printer, without the dialog; false when nothing was drawn.
    bool PrintPages(QPrinter& printer);
    /// Counts the pages for the printer's page; false without a design extent.
    bool BeginPrinting(QPrinter& printer);
    /// Draws page `page` (from 1) with a painter open on the printer.
    void PrintPage(QPainter& painter, int page);
    void EndPrinting();

    const SheetPages& Pages() const { return m_pages; }

private:
    struct PageFrame;
    void PrintDesignPart(QPainter& painter, int page);
    void PrintStatusPart(QPainter& painter, int page);
    void PrintLogoBand(QPainter& painter);
    /// The design rendered in 3-D into the design area; false when no renderer could draw it.
    bool PrintRendered(QPainter& painter, const QRectF& area, const SurfaceMatrix& matrix, int zoom);
    /// The grid and the origin, each when printed and shown, in design units.
    void PrintGuides(Surface& surface, int zoom);
    /// The barcode of the design's number, when the lookup database has one for its file.
    void PrintBarcode(QPainter& painter, const QRectF& block);
    std::string ColorRowText(int row) const;

    COru4Doc& m_document;
    PrintOptions& m_options;
    SheetPages m_pages;
    SheetRect m_design;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    bool m_bHasDesign = false;
    std::unique_ptr<CStatusInfo> m_statistics;
};

} // namespace corvantia
