/*
 * Prints two barcode sheets, one with a cell per design in the lookup database and one with a cell
 * per hoop of the barcode machine. Both settle the font first, so a missing one ends the call
 * before the printer is touched. A job then opens a scaled painter, the layout functions turn a
 * running index into page and position, and the job draws code and caption there. Cells must come
 * in rising index order, because the job only moves forward through its pages.
 */
#include "app/view/print/BarcodeSheets.h"

#include "app/shell/DesignLookup.h"
#include "app/shell/ShellTexts.h"
#include "app/view/print/DesignPicture.h"
#include "document/Oru4Doc.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace corvantia {

const char* const kAutoSelectHoopBarcode = "*MB-302-000000*";

namespace {

using Layout = BarcodeSheetLayout;

/// The machine whose hoops the hoop sheet offers.
constexpr std::int32_t kBarcodeMachineId = 27;
constexpr const char* kDesignJobName = "Print Design Barcodes";
constexpr const char* kHoopJobName = "Print Hoop Barcodes";
constexpr int kMaxStretch = 4000;

// The number is padded, never cut: 42 becomes 000042, while a seven-digit number keeps all its
// digits. The buffer holds the formats used here even for the longest negative int.
std::string Formatted(const char* format, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

QFont CaptionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A pixel size counts in painter units, so the job's scale turns 100 into a sixth of an inch
    // whatever the printer's resolution.
    font.setPixelSize(Layout::kCaptionHeight);
    return font;
}

/// A print job whose painter draws in units of 1/600 inch; pages begin only when a cell needs one, so a full
/// last page is not followed by an empty one.
class BarcodeJob {
public:
    BarcodeJob(QPrinter& printer, const char* name) : m_printer(printer)
    {
        printer.setDocName(name);
        m_started = m_painter.begin(&printer);
        // At a logical 1200 dpi the factor is 2, so one sheet unit covers two device pixels and
        // the layout keeps its physical size.
        if (m_started)
            m_painter.scale(printer.logicalDpiX() / double(Layout::kUnitsPerInch),
                printer.logicalDpiY() / double(Layout::kUnitsPerInch));
    }
    ~BarcodeJob()
    {
        if (m_started)
            m_painter.end();
    }
    BarcodeJob(const BarcodeJob&) = delete;
    BarcodeJob& operator=(const BarcodeJob&) = delete;

    bool Started() const { return m_started; }
    QPainter& Painter() { return m_painter; }

    // Adds the pages between the current one and the one asked for; the current or an earlier page
    // changes nothing. The painter opens on page 0, so the first cell adds none.
    void GoToPage(int page)
    {
        for (; m_page < page; ++m_page)
            m_printer.newPage();
    }

    /// The printable width in sheet units.
    int PrintableWidth() const
    {
        return static_cast<int>(m_printer.pageRect(QPrinter::Inch).width() * Layout::kUnitsPerInch);
    }

    void DrawBarcode(const QFont& font, int left, int top, const std::string& code, const std::string& caption)
    {
        m_painter.setPen(Qt::black);
        m_painter.setFont(font);
        // Qt places this text by its baseline, so adding the ascent makes top its upper edge.
        m_painter.drawText(QPointF(left, top + QFontMetricsF(font).ascent()), QString::fromStdString(code));
        const QFont captionFont = CaptionFont();
        m_painter.setFont(captionFont);
        m_painter.drawText(QPointF(left, top + Layout::kCaptionOffset + QFontMetricsF(captionFont).ascent()),
            QString::fromStdString(caption));
    }

private:
    QPrinter& m_printer;
    QPainter m_painter;
    bool m_started = false;
    int m_page = 0;
};

struct HoopCellText {
    std::string code;
    std::string caption;
};

/// The selectable hoops of the barcode machine in number order; empty after a database error, which is dropped.
std::vector<HoopCellText> SelectableHoops(CHoopDatabase* hoops)
{
    std::vector<HoopCellText> cells;
    SqlDatabase* database = hoops ? hoops->Database() : nullptr;
    if (!database || !database->IsOpen())
        return cells;
    CMachineToHoopTable links(*database);
    if (!links.Open("[Machine ID] = ?", {SqlValue{std::int64_t{kBarcodeMachineId}}}))
        return cells;
    std::string placeholders;
    std::vector<SqlValue> ids;
    // One placeholder goes with each linked hoop: three links give "?, ?, ?", with the ids bound
    // in the same order.
    for (; !links.IsEOF(); links.MoveNext()) {
        placeholders += placeholders.empty() ? "?" : ", ?";
        ids.emplace_back(std::int64_t{links.m_hoopId});
    }
    // Without links the IN list would be empty, so the query is skipped.
    if (ids.empty())
        return cells;
    CHoopTable hoop(*database);
    if (!hoop.Open("[Selectable] <> 0 AND [Hoop ID] IN (" + placeholders + ")", ids, "[Hoop ID]"))
        return cells;
    for (; !hoop.IsEOF(); hoop.MoveNext())
        cells.push_back({HoopBarcodeText(hoop.m_hoopId), hoop.GetDisplayName(CurrentHost().Units())});
    return cells;
}

} // namespace

Layout::Cell BarcodeSheetLayout::DesignCell(int index)
{
    // Index 7 is the second cell of page 1, with its top at 200 + 1 * 1000 = 1200.
    return {index / kDesignsPerPage, kDesignBoxLeft, kDesignFirstTop + (index % kDesignsPerPage) * kDesignCellHeight};
}

Layout::Cell BarcodeSheetLayout::HoopCell(int index, int printableWidth)
{
    // Cells fill one column downwards before the next begins. A printable width of 4900 gives
    // columns of 1500, so index 17 is column 1, row 5: left 1700, top 2700.
    const int cell = index % kHoopCellsPerPage;
    const int columnWidth = (printableWidth - 2 * kHoopMargin) / kHoopColumns;
    return {index / kHoopCellsPerPage, kHoopMargin + (cell / kHoopRowsPerColumn) * columnWidth,
        kHoopMargin + (cell % kHoopRowsPerColumn) * kHoopRowHeight};
}

std::optional<QFont> BarcodeFont(const std::string& face, int height, int width)
{
    if (face.empty()) {
        CurrentPrompts().Tell(LookupText(IDS_NO_BARCODE_FONT), PromptIcon::Warning);
        return std::nullopt;
    }
    const QString family = QString::fromStdString(face);
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
        CurrentPrompts().Tell(LookupText(IDS_BARCODE_FONT_FAILED), PromptIcon::Warning);
        return std::nullopt;
    }
    QFont font(family);
    font.setPixelSize(height);
    // The face's own proportions are stretched to the asked average width.
    const double natural = QFontMetricsF(font).averageCharWidth();
    // A natural average of 80 units and an asked width of 100 give a stretch of 125 percent. The
    // check prevents a division by zero, and the clamp keeps to Qt's range.
    if (natural > 0)
        font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), 1, kMaxStretch));
    return font;
}

std::string SheetBarcodeText(int uniqueId)
{
    return Formatted("*TQ-201-%06d*", uniqueId);
}

std::string DesignBarcodeText(int uniqueId)
{
    return Formatted("*MB-201-%06d*", uniqueId);
}

std::string HoopBarcodeText(int hoopId)
{
    return Formatted("*MB-301-%06d*", hoopId);
}

int WriteDesignBarcodeSheet(QPrinter& printer, CDesignLookupDb& lookup, const std::string& fontFace)
{
    const std::optional<QFont> font = BarcodeFont(fontFace, Layout::kBarcodeHeight, Layout::kDesignBarcodeWidth);
    if (!font)
        return -1;
    BarcodeJob job(printer, kDesignJobName);
    if (!job.Started())
        return 0;
    int drawn = 0;
    if (lookup.Open()) {
        for (const CDesignLookupDb::Entry& entry : lookup.Entries()) {
            const std::int32_t uniqueId = entry.uniqueId;
            const std::string& path = entry.path;
            std::error_code error;
            // With an error code this returns false instead of throwing, so an unreadable path
            // skips one design and not the whole sheet.
            if (!std::filesystem::exists(path, error))
                continue;
            // The index counts printed cells, not database entries, so skipped files leave no
            // gaps.
            const Layout::Cell cell = Layout::DesignCell(drawn);
            job.GoToPage(cell.page);
            const QRectF box(Layout::kDesignBoxLeft, cell.top, Layout::kDesignBoxRight - Layout::kDesignBoxLeft,
                Layout::kDesignCellHeight);
            // A design that cannot be loaded still gets its frame, barcode and caption, and is
            // counted.
            if (std::unique_ptr<COru4Doc> design = LoadWindowlessDesign(path))
                DrawDesignFitted(job.Painter(), *design, box);
            // The frame follows the design so that stitches do not cover it. Pen width 0 stays one
            // device pixel at any scale, and no brush keeps the picture visible.
            job.Painter().setPen(QPen(Qt::black, 0));
            job.Painter().setBrush(Qt::NoBrush);
            job.Painter().drawRect(box);
            char caption[16];
            std::snprintf(caption, sizeof caption, " - %06d", uniqueId);
            job.DrawBarcode(*font, Layout::kDesignBarcodeLeft, cell.top, DesignBarcodeText(uniqueId), path + caption);
            ++drawn;
        }
    }
    lookup.Close();
    return drawn;
}

int WriteHoopBarcodeSheet(QPrinter& printer, CHoopDatabase* hoops, const std::string& fontFace)
{
    const std::optional<QFont> font = BarcodeFont(fontFace, Layout::kBarcodeHeight, Layout::kHoopBarcodeWidth);
    if (!font)
        return -1;
    BarcodeJob job(printer, kHoopJobName);
    if (!job.Started())
        return 0;
    const std::vector<HoopCellText> selectable = SelectableHoops(hoops);
    if (selectable.empty())
        return 0;
    // Automatic selection takes cell 0 and is included in the returned count, so 36 selectable
    // hoops make 37 cells and the last one starts a second page.
    std::vector<HoopCellText> cells{{kAutoSelectHoopBarcode, LookupText(IDS_AUTO_SELECT_HOOP)}};
    cells.insert(cells.end(), selectable.begin(), selectable.end());
    const int width = job.PrintableWidth();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const Layout::Cell cell = Layout::HoopCell(static_cast<int>(index), width);
        job.GoToPage(cell.page);
        job.DrawBarcode(*font, cell.left, cell.top, cells[index].code, cells[index].caption);
    }
    return static_cast<int>(cells.size());
}

} // namespace corvantia
