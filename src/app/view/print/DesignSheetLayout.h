#pragma once

#include <string>
#include <vector>

namespace corvantia {

struct PrintOptions;

/// A design's extent in design units (0.1 mm, y upward), x1 < x2 and y1 < y2.
struct SheetRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int Width() const { return x2 - x1; }
    int Height() const { return y2 - y1; }
};

/// What the page count of a design sheet depends on besides the print options.
struct SheetContent {
    SheetRect design;
    /// The physical page in 0.1 mm.
    int pageWidth = 0;
    int pageHeight = 0;
    int colorSteps = 0;
    /// The design's notes; empty when it has none.
    std::string notes;
    /// The colour texts of the steps, which decide how many lines the table takes beside the notes.
    std::vector<std::string> colorTexts;
};

/// How a design sheet falls onto pages: the design at actual size over rows and columns of pages or scaled to
/// one, then the status block with its colour table on the last design page or on pages of its own, and the
/// notes beside the table or on a page of their own. Pages count from 1.
struct SheetPages {
    /// The logo band's height and the gap below it, in 0.1 mm.
    static constexpr int kLogoBand = 300;
    static constexpr int kLogoReserve = 280;
    static constexpr int kLogoStep = 320;
    /// The colour rows on the status page; the rest go to the page after it.
    static constexpr int kRowsOnStatusPage = 55;
    /// More colour steps than these, or a design taller than this share of the page, give the status block a
    /// page of its own.
    static constexpr int kRowsBesideDesign = 12;
    static constexpr double kDesignShareOfPage = 0.6;
    static constexpr int kNoteLinesBesideDesign = 28;
    static constexpr int kColorTextWidth = 20;

    int rows = 1;
    int columns = 1;
    /// Design pages, -1 when the design is not printed.
    int designPages = -1;
    /// The page that carries the status block, -1 for none.
    int statusPage = -1;
    bool notesOwnPage = false;
    /// The last page plus one.
    int pageEnd = 1;
    int LastPage() const { return pageEnd - 1; }
    /// Whether the status block shares the last design page with the design.
    bool StatusSharesDesignPage() const { return statusPage > 0 && statusPage == designPages; }
};

/// Counts the pages of a design sheet.
SheetPages CountSheetPages(const PrintOptions& options, const SheetContent& content);

/// The colour text split for the narrow table beside the notes: at its last "-" (else its last space), a first
/// part of at most 20 characters with the rest on a new line after a tab.
std::string WrapColorText(const std::string& text);

} // namespace corvantia
