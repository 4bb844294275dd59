/*
 * Works out how many pages a design sheet takes and how its colour texts break into lines. The
 * design is counted first; its share of a page then helps decide whether the status block joins it
 * or starts a page of its own, and long colour tables and notes can add pages after that.
 */
#include "app/view/print/DesignSheetLayout.h"

#include "app/shell/AppDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

int NoteLines(const std::string& notes)
{
    if (notes.empty())
        return 0;
    return 1 + static_cast<int>(std::count(notes.begin(), notes.end(), '\n'));
}

/// The layout ratio: how much of a page the design takes when it fits on one, or 2 when it does not.
double DesignRatio(const PrintOptions& options, const SheetContent& content, SheetPages& pages)
{
    double ratio = 2.0;
    if (!options.bPrintDesign)
        return ratio;
    if (options.nPrintMode == 1) {
        pages.rows = pages.columns = 1;
        pages.designPages = 1;
        return 0.0;
    }
    const int height = std::max(content.pageHeight, 1);
    const int width = std::max(content.pageWidth, 1);
    // A design 5000 tall on a 2970 page takes 2 rows. An exact fit also adds one, so 2970 takes 2
    // as well.
    pages.rows = content.design.Height() / height + 1;
    pages.columns = content.design.Width() / width + 1;
    pages.designPages = pages.rows * pages.columns;
    if (pages.rows == 1 && pages.columns == 1) {
        ratio = static_cast<double>(content.design.Height()) / height;
        // A height of 1500 on 2970 is 0.505 of the page; the logo adds 0.101, which passes 0.6 and
        // gives the status block its own page.
        if (options.bPrintLogo)
            ratio += static_cast<double>(SheetPages::kLogoBand) / height;
    }
    return ratio;
}

} // namespace

SheetPages CountSheetPages(const PrintOptions& options, const SheetContent& content)
{
    SheetPages pages;
    const double ratio = DesignRatio(options, content, pages);
    const int designPages = std::max(pages.designPages, 0);
    int total = designPages;
    if (options.bPrintStatus) {
        const int steps = content.colorSteps;
        const bool notes = !content.notes.empty();
        // An unprinted design has ratio 2, so its status block takes this branch and lands on page
        // 1.
        if (ratio > SheetPages::kDesignShareOfPage || steps > SheetPages::kRowsBesideDesign
            || NoteLines(content.notes) > SheetPages::kNoteLinesBesideDesign) {
            pages.statusPage = designPages + 1;
            total = pages.statusPage;
            // With one design page, 60 steps and notes, the status is page 2, the remaining rows
            // page 3 and the notes page 4, so pageEnd is 5.
            if (steps > SheetPages::kRowsOnStatusPage) {
                ++total;
                if (notes) {
                    ++total;
                    pages.notesOwnPage = true;
                }
            }
        } else {
            pages.statusPage = designPages;
            int lines = steps;
            // Beside notes, a text over 20 characters counts as two rows: 10 steps with 3 such
            // texts make 13, so the notes get their own page.
            if (notes)
                for (const std::string& text : content.colorTexts)
                    lines += text.size() > SheetPages::kColorTextWidth ? 1 : 0;
            if (lines > SheetPages::kRowsBesideDesign) {
                pages.notesOwnPage = true;
                ++total;
            }
        }
    }
    pages.pageEnd = total + 1;
    return pages;
}

std::string WrapColorText(const std::string& text)
{
    const std::size_t width = SheetPages::kColorTextWidth;
    if (text.size() <= width)
        return text;
    std::size_t split = text.rfind('-');
    if (split == std::string::npos)
        split = text.rfind(' ');
    if (split == std::string::npos || split == 0)
        return text;
    std::string first = text.substr(0, split);
    while (!first.empty() && first.back() == ' ')
        first.pop_back();
    std::string rest = text.substr(split + 1);
    while (!rest.empty() && rest.front() == ' ')
        rest.erase(0, 1);
    if (first.size() <= width)
        return first + "\n\t- " + rest;
    // A first part still too long loses words from its end to a middle part.
    std::string middle;
    // "Very Dark Forest Green" becomes "Very Dark Forest" with "Green" as the middle part; a
    // single word over 20 characters stays whole.
    while (first.size() > width) {
        const std::size_t space = first.rfind(' ');
        if (space == std::string::npos)
            break;
        middle = first.substr(space + 1) + (middle.empty() ? "" : " " + middle);
        first.erase(space);
    }
    if (middle.size() > 9 || rest.size() > 9)
        return first + "\n\t" + middle + "\n\t- " + rest;
    return first + "\n\t" + middle + " - " + rest;
}

} // namespace corvantia
