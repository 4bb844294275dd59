/*
 * Lays out and paints a printed design sheet in units of 0.1 mm. BeginPrinting measures the page
 * and the design, gathers the stitch statistics and counts the pages; PrintPage then draws a
 * design part, a status part or both, and EndPrinting drops the statistics. That order matters,
 * because the drawing methods read the state BeginPrinting sets up. One matrix flips y and moves
 * the design into place for the flat drawing, the 3-D picture and the guides alike, so they
 * coincide. The status part places its columns by fractions of the page width.
 */
#include "app/view/print/DesignSheetPrint.h"

#include "app/dialogs/PrintDialog.h"
#include "app/shell/AppDefaults.h"
#include "app/shell/Application.h"
#include "app/view/DesignDrawPass.h"
#include "app/view/QtSurface.h"
#include "app/view/print/BarcodeSheets.h"
#include "app/view/print/DesignPicture.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "render/DrawThread3dGL.h"
#include "styles/Grid.h"
#include "styles/PrjDefaults.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// The texts of the sheet.
constexpr const char* kFileNameText = "\n%1";
// Drawn from the same top as the file name. The name takes two lines of about 45, down to 90, and
// the four line breaks here put the date at about 120, below it.
constexpr const char* kSizeText = "\n\n\n\nDate Last Modified: %1\n\n**Size**\n           \t\tWidth\tHeight\n%2:     "
                                  "\t\t%3\t%4\nPoints:     \t%5\t%6\n\n";
constexpr const char* kOriginText = "**Distance From**\n**Origin:**\n\t\t  X\t  Y\nMinimum:\t%1\t%2\nMaximum:\t%3\t%4\n"
                                    "Start:\t\t%5\t%6\nEnd:\t\t%7\t%8\n";
constexpr const char* kStitchesText
    = "\n**Stitches**\nTotal:      \t%1\nStops:      \t%2\nTrim Count:      \t%3\n\nby Color:\n%4\n";
constexpr const char* kColumnHeader = "\n\t\tNeedle#\t#Stitches\tThread";
constexpr const char* kMovesText = "\n**X/Y Axis Moves**\nShortest:    \t%1\nLongest:       \t%2\n";
constexpr const char* kNoNeedle = "N/A";
/// The needles a colour table names; any other number is shown as no needle.
constexpr int kFirstNeedle = 1;
constexpr int kLastNeedle = 16;
constexpr const char* kPrintFailedText
    = "The design could not be printed: the printer or the file could not be opened.";

/// Fonts of the sheet, in 0.1 mm: the body, the file name.
constexpr int kBodyFontHeight = 30;
constexpr int kTitleFontHeight = 45;
constexpr int kMargin = 20;
constexpr int kFrameInset = 10;
constexpr int kTabStopCharacters = 8;
/// The barcode of the design's number in the lookup database, in 0.1 mm: its size and its top above the block's
/// lower edge.
constexpr int kBarcodeHeight = 80;
constexpr int kBarcodeWidth = 30;
constexpr int kBarcodeAboveBottom = 160;
/// A design shown in 3-D is rendered into a picture of this resolution and stretched onto the page.
constexpr int kRenderedDpi = 150;
constexpr double kTenthsPerInch = 254.0;

// Measures the font at the wanted pixel size and shrinks it in proportion when its line is taller.
// For a height of 30 and a measured line of 36 the size becomes 30 * 30 / 36 = 25. The lower limit
// of 1 is there because Qt refuses a pixel size of zero.
QFont SheetFont(int height, int weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(height);
    font.setWeight(static_cast<QFont::Weight>(weight));
    // The height is the whole line, leading included, as the sheet's rows count it: 55 colour rows then fit on
    // one page.
    const double line = QFontMetricsF(font).height();
    if (line > height)
        font.setPixelSize(std::max(1, static_cast<int>(height * height / line)));
    return font;
}

/// Draws text line by line with its tabs expanded to every eighth average character, unclipped, and answers the
/// rectangle it took.
QRectF DrawSheetText(QPainter& painter, const QRectF& rect, const QString& text)
{
    // Only the left and top edges of the rectangle count; a long line simply runs on to the right.
    const QFontMetricsF metrics(painter.font());
    const double tab = metrics.averageCharWidth() * kTabStopCharacters;
    double y = rect.top();
    double widest = 0;
    for (const QString& line : text.split('\n')) {
        double x = 0;
        const QStringList pieces = line.split('\t');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // A tab goes to the next stop strictly beyond x: with stops every 100, 250 moves to
            // 300 and 300 moves to 400. The piece before the first tab starts at the left edge.
            if (i > 0)
                x = (std::floor(x / tab) + 1) * tab;
            // drawText takes the baseline, so the ascent is added to make y the top of the line.
            painter.drawText(QPointF(rect.left() + x, y + metrics.ascent()), pieces[i]);
            x += metrics.horizontalAdvance(pieces[i]);
        }
        widest = std::max(widest, x);
        y += metrics.height();
    }
    // Empty lines count towards the height, also the one after a final line break: "a\n" takes two
    // lines. Callers stack their blocks by this height.
    return {rect.left(), rect.top(), widest, y - rect.top()};
}

/// Draws text broken into lines at word boundaries within the rectangle's width.
void DrawWrappedText(QPainter& painter, const QRectF& rect, const QString& text)
{
    // Text too long for the rectangle continues below its lower edge instead of being cut off.
    painter.drawText(rect, Qt::TextWordWrap | Qt::TextDontClip, text);
}

// Shows INT_MAX and -INT_MAX as 0, so that a limit value never appears on the sheet as a
// measurement.
QString Number(int value)
{
    return QString::number(value == INT_MAX || value == -INT_MAX ? 0 : value);
}

} // namespace

/// A page in 0.1 mm, the origin at its upper left corner and y growing downward.
struct CDesignSheetPrinter::PageFrame {
    int width;
    int height;
};

// Keeps references to both arguments, so the document and the options must outlive the printer
// object.
CDesignSheetPrinter::CDesignSheetPrinter(COru4Doc& document, PrintOptions& options)
    : m_document(document), m_options(options)
{
}

// Defined here because the unique_ptr member needs the complete CStatusInfo to delete it, and the
// header only declares that class.
CDesignSheetPrinter::~CDesignSheetPrinter() = default;

bool CDesignSheetPrinter::Print(QPrinter& printer, QWidget* parent)
{
    COru4PrintDialog dialog(false, &printer, parent);
    dialog.SetOptions(m_options);
    dialog.OnInitDialog(&m_document);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Taken over before PrintPages, since the page count depends on the options. A cancelled
    // dialog leaves them as they were.
    m_options = dialog.Options();
    return PrintPages(printer);
}

bool CDesignSheetPrinter::PrintPages(QPrinter& printer)
{
    // Comes before the painter is opened, so a document without a design extent ends the job with
    // no page started and no message.
    if (!BeginPrinting(printer))
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        CurrentPrompts().Tell(kPrintFailedText, PromptIcon::Error);
        return false;
    }
    for (int page = 1; page <= m_pages.LastPage(); ++page) {
        // The open painter already stands on the first page, so a new one is begun only from the
        // second on.
        if (page > 1)
            printer.newPage();
        PrintPage(painter, page);
    }
    painter.end();
    EndPrinting();
    return true;
}

// Prepares everything that PrintPage reads. The page size is the printable area in millimetres
// times ten, cut to whole units: 200.57 mm gives 2005.
bool CDesignSheetPrinter::BeginPrinting(QPrinter& printer)
{
    const QRectF page = printer.pageRect(QPrinter::Millimeter);
    m_nPageWidth = static_cast<int>(page.width() * 10);
    m_nPageHeight = static_cast<int>(page.height() * 10);
    CRect2D bounds;
    m_bHasDesign = m_document.GetDesignBounds(bounds, false);
    if (!m_bHasDesign)
        return false;
    // Rounds outward so that the whole-number rectangle encloses the design: a left edge of -10.2
    // becomes -11 and a right edge of 10.2 becomes 11. The two y bounds are sorted, which makes y2
    // the upper edge, since design y grows upward.
    m_design = {static_cast<int>(std::floor(bounds.left)),
        static_cast<int>(std::floor(std::min(bounds.top, bounds.bottom))), static_cast<int>(std::ceil(bounds.right)),
        static_cast<int>(std::ceil(std::max(bounds.top, bounds.bottom)))};
    // Started afresh for each job, so a second print does not add its stitches to those of the
    // first.
    m_statistics = std::make_unique<CStatusInfo>();
    for (const auto& design : m_document.Designs())
        design->AddToColorSequence(*m_statistics);

    SheetContent content;
    content.design = m_design;
    content.pageWidth = m_nPageWidth;
    content.pageHeight = m_nPageHeight;
    content.colorSteps = static_cast<int>(m_statistics->m_stitchCounts.size());
    content.notes = m_document.GetNote();
    for (int step = 0; step < content.colorSteps; ++step)
        content.colorTexts.push_back(m_statistics->GetColorInfo(step).FormatText());
    m_pages = CountSheetPages(m_options, content);
    return true;
}

void CDesignSheetPrinter::PrintPage(QPainter& painter, int page)
{
    // Without a design BeginPrinting stops before it gathers statistics or counts pages, so there
    // is nothing to draw from.
    if (!m_bHasDesign)
        return;
    // Logical units of 0.1 mm over the printable part of the page.
    painter.save();
    painter.setWindow(0, 0, m_nPageWidth, m_nPageHeight);
    // Both parts run on the same page when the status block shares the last design page. Design
    // pages start at 1, and pageEnd is the first page after the status pages.
    if (m_options.bPrintDesign && page <= m_pages.designPages)
        PrintDesignPart(painter, page);
    if (m_options.bPrintStatus && m_pages.statusPage <= page && page < m_pages.pageEnd)
        PrintStatusPart(painter, page);
    painter.restore();
}

// Once the statistics are gone, BeginPrinting must run again before another status page can be
// drawn.
void CDesignSheetPrinter::EndPrinting()
{
    m_statistics.reset();
}

// Draws one tile of the design, or the whole design when it is scaled to one page, in this order:
// background, objects, guides, logo band. Later steps cover earlier ones.
void CDesignSheetPrinter::PrintDesignPart(QPainter& painter, int page)
{
    const PageFrame frame{m_nPageWidth, m_nPageHeight};
    const bool logo = m_options.bPrintLogo;
    const bool shared = m_pages.StatusSharesDesignPage() && page == m_pages.designPages;
    // Pages run along a row first and then down: with 3 columns, page 5 is row 1, column 1, both
    // counted from 0.
    const int row = (page - 1) / m_pages.columns;
    const int column = (page - 1) % m_pages.columns;
    // At least 1, because a design that is a single line or point has no extent in one direction
    // and the scale divides by it.
    const int width = std::max(m_design.Width(), 1);
    const int height = std::max(m_design.Height(), 1);

    // The part of the design on this page and its scale.
    int zoom = 100;
    if (m_options.nPrintMode == 1) {
        // When the status block shares the page, the design gets 0.6 of the height, and a logo
        // takes its reserve from that.
        const double available = (shared ? 0.6 * frame.height : frame.height) - (logo ? SheetPages::kLogoReserve : 0);
        // The tighter direction decides, and the result is cut to a whole percent so the design
        // does not outgrow the room. A width of 3000 on a page of 2000 gives 66 if the height
        // allows more; a small design can be enlarged beyond 100.
        zoom = static_cast<int>(std::min(static_cast<double>(frame.width) / width, available / height) * 100);
    }
    const double scale = zoom / 100.0;
    // With a logo each page holds less of the design, so the rows follow one another at a shorter
    // distance than the page height.
    const double rowStep = logo ? frame.height - SheetPages::kLogoStep : frame.height;
    const double left = m_design.x1 + (m_options.nPrintMode == 1 ? 0.0 : static_cast<double>(frame.width) * column);
    // Design y grows upward, so each further row of pages starts lower, at a smaller y.
    const double top = m_design.y2 - (m_options.nPrintMode == 1 ? 0.0 : rowStep * row);

    // Where that part goes on the page: centred when it is smaller than the room for it.
    QRectF area(0, logo ? SheetPages::kLogoStep : 0, frame.width, frame.height);
    // Ends at two thirds of the page, exactly where PrintStatusPart starts its block: 1800 on a
    // page 2700 high.
    if (shared)
        area.setBottom(frame.height - frame.height / 3.0);
    double offsetX = 0;
    double offsetY = area.top();
    const double room = shared ? std::trunc(0.6 * frame.height) : frame.height;
    // Half the space left over goes on each side: a design 1000 wide at scale 1 on a page of 2000
    // starts at 500.
    if (width < frame.width)
        offsetX = (frame.width - width * scale) / 2;
    if (height < room) {
        offsetY = (room - height * scale) / 2 + (logo ? SheetPages::kLogoBand / 2.0 + 10 : 0);
        if (logo && shared)
            offsetY += std::trunc(0.0333 * frame.height);
        // Centring must not lift the design above the top of its area, where the logo band is.
        offsetY = std::max(offsetY, area.top());
    }

    if (m_options.bPrintBackground) {
        // The palette holds red in the lowest byte, then green, then blue, so 0x0000FF is pure
        // red.
        const std::int32_t background = m_document.Project().palette.GetColor(COru4Palette::BackgroundIndex);
        painter.fillRect(area, QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
    }

    // The objects draw themselves onto the paper in logical units (design units at the zoom, y upward), clipped
    // to the design area.
    painter.save();
    painter.setClipRect(area);
    QImage unread(1, 1, QImage::Format_ARGB32);
    // The matrix only flips and moves; the zoom goes to the drawing code separately. With left
    // -500, offsetX 500 and scale 1, dx is 1000, so design x -500 lands at page x 500. In the same
    // way the design y in top lands at offsetY.
    const SurfaceMatrix matrix{1, 0, 0, -1, offsetX - left * scale, offsetY + top * scale};
    // A design shown in 3-D prints as the renderer shows it; without a renderer it is drawn flat.
    if (!m_document.GetPrjDefaults().ShowIn3D || !PrintRendered(painter, area, matrix, zoom)) {
        QtSurface surface;
        surface.Begin(painter, unread);
        surface.SetTransform(matrix);
        COutlineDrawParams params(surface, zoom, PaletteColors(m_document));
        DrawDesignObjects(params, m_document);
        surface.End();
    }
    // The guides on a surface of their own, free of whatever clipping the objects left behind.
    QtSurface guides;
    guides.Begin(painter, unread);
    guides.SetTransform(matrix);
    PrintGuides(guides, zoom);
    guides.End();
    // Lifts the clip before the logo band is drawn, because the band lies above the clipped area.
    painter.restore();
    if (logo)
        PrintLogoBand(painter);
}

// Renders just the piece of the design that the area shows, then stretches the picture over the
// area. It answers false before it has painted anything, so the caller can still draw the objects
// flat.
bool CDesignSheetPrinter::PrintRendered(QPainter& painter, const QRectF& area, const SurfaceMatrix& matrix, int zoom)
{
    // The area in design units, through the page's mapping: page = design × zoom / 100, y flipped, then moved.
    const double perUnit = zoom / 100.0;
    // The matrix solved for design coordinates: at zoom 50 with dx 1000, page x 1500 is (1500 -
    // 1000) / 0.5 = 1000. For y the subtraction is turned round because of the flip.
    const CRect2D rect((area.left() - matrix.dx) / perUnit, (area.right() - matrix.dx) / perUnit,
        (matrix.dy - area.top()) / perUnit, (matrix.dy - area.bottom()) / perUnit);
    // Tenths of a millimetre to pixels: 2540 units are ten inches, hence 1500 pixels.
    const int width = std::max(1, static_cast<int>(area.width() * kRenderedDpi / kTenthsPerInch));
    const int height = std::max(1, static_cast<int>(area.height() * kRenderedDpi / kTenthsPerInch));
    // Without the background the paper shows through: the picture is made on white.
    COru4Palette palette(*m_document.GetProjectPalette());
    if (!m_options.bPrintBackground)
        palette.SetColor(COru4Palette::BackgroundIndex, static_cast<std::int32_t>(kWhite));
    // The drawing parameters need a surface to be built on; the result comes from the returned
    // picture, not from this one.
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, zoom, PaletteColors(m_document));
    params.m_pDocument = &m_document;
    params.m_b3D = 1;
    params.m_bRenderAll = 1;
    const RenderScene scene{&m_document.Designs(), &palette, nullptr};
    const std::optional<Picture> picture
        = CDrawThread3dGL::RenderToPicture(scene, rect, params, width, height, false, 0);
    // The size must match exactly, because the image below reads width * height pixels of four
    // bytes straight from the picture's memory.
    if (!picture || picture->Width() != width || picture->Height() != height)
        return false;
    // A copy that owns its pixels: a preview keeps the picture after the rendering is gone.
    const QImage image = QImage(
        reinterpret_cast<const uchar*>(picture->Pixels().data()), width, height, width * 4, QImage::Format_RGB32)
                             .copy();
    painter.drawImage(area, image);
    return true;
}

void CDesignSheetPrinter::PrintGuides(Surface& surface, int zoom)
{
    const COru4Grid& grid = m_document.GetPrjDefaults().Grid;
    // A guide needs both the print option and the document's own setting to show it.
    const bool showGrid = m_options.bPrintGrid && grid.m_bShowGrid;
    const bool showOrigin = m_options.bPrintOrigin && grid.m_bShowOrigin;
    if (!showGrid && !showOrigin)
        return;
    // The lines reach from the origin past the design's farthest corner by a page, so they cross every page.
    const int farthest
        = std::max({std::abs(m_design.x1), std::abs(m_design.x2), std::abs(m_design.y1), std::abs(m_design.y2)});
    // The page size in design units: at zoom 50 a page of 2700 covers 5400. The lower limit of 1
    // keeps the division valid for a zoom of 0.
    const int page = std::max(m_nPageWidth, m_nPageHeight) * 100 / std::max(zoom, 1);
    GridDrawContext context;
    context.width = context.height = 2 * (farthest + page);
    context.zoom = zoom;
    context.drawZoom = zoom;
    context.originX = m_document.Project().originX;
    context.originY = m_document.Project().originY;
    context.background = kWhite;
    if (showGrid)
        grid.DrawGrid(surface, context);
    if (showOrigin)
        grid.DrawOrigin(surface, context);
}

void CDesignSheetPrinter::PrintBarcode(QPainter& painter, const QRectF& block)
{
    COru4App* app = COru4App::Instance();
    // Without an application object the number is -1, the same as for a file that has none, and no
    // barcode is drawn.
    const std::int32_t number = app ? app->FindDesignLookupId(m_document.GetPathName().string()) : -1;
    if (number < 0)
        return;
    // If the profile yields no usable barcode font the code is left out, rather than printed in an
    // ordinary font.
    const std::optional<QFont> font = BarcodeFont(
        CurrentHost().Profile().GetString(kBarcodeSection, kBarcodeFontKey, ""), kBarcodeHeight, kBarcodeWidth);
    if (!font)
        return;
    painter.save();
    painter.setFont(*font);
    const double top = block.bottom() - kBarcodeAboveBottom;
    painter.drawText(QPointF(block.left() + kMargin, top + QFontMetricsF(*font).ascent()),
        QString::fromStdString(SheetBarcodeText(number)));
    painter.restore();
}

void CDesignSheetPrinter::PrintLogoBand(QPainter& painter)
{
    const QRectF band(0, 0, m_nPageWidth, SheetPages::kLogoBand);
    painter.fillRect(band.adjusted(-kMargin, -kMargin, kMargin, kMargin), Qt::white);
    const QImage logo(QString::fromStdString(m_options.strLogo));
    // If the picture cannot be loaded, the band stays white and the line below is still drawn.
    if (!logo.isNull()) {
        // The larger size that fits the band and keeps the picture's proportions.
        const QSizeF size = QSizeF(logo.size()).scaled(band.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(band.topLeft(), size), logo);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(0, SheetPages::kLogoBand + 10), QPointF(m_nPageWidth, SheetPages::kLogoBand + 10));
}

// Builds the text of one table row. Rows count from 1, while the statistics and the needle
// sequence count from 0; the row must be one of the existing colour steps.
std::string CDesignSheetPrinter::ColorRowText(int row) const
{
    const CColorInfo colour = m_statistics->GetColorInfo(row - 1);
    QString text = QString::number(colour.m_nCode) + "  " + QString::fromStdString(colour.m_strName);
    // Notes on the same page leave the table only a quarter of the width, so the colour text is
    // wrapped.
    const bool besideNotes = !m_document.GetNote().empty() && !m_pages.notesOwnPage;
    if (besideNotes)
        text = QString::fromStdString(WrapColorText(text.toStdString()));
    const int stitches = m_statistics->m_stitchCounts[static_cast<std::size_t>(row - 1)];
    const std::vector<std::uint8_t> needles = m_document.GetNeedleSequence();
    const std::size_t step = static_cast<std::size_t>(row - 1);
    // The needle sequence may be shorter than the colour steps; 0 is outside the named needles and
    // so prints as N/A.
    const int needle = step < needles.size() ? needles[step] : 0;
    const QString needleText = needle >= kFirstNeedle && needle <= kLastNeedle ? QString::number(needle) : kNoNeedle;
    // The colour text is filled in last, so a percent sign in a colour name is not taken for a
    // placeholder. Row 3 on needle 5 with 1200 stitches begins "3:", then 5, then 1200.
    return QString("%1:\t%2\t\t%3\t\t(%4)").arg(row).arg(needleText).arg(stitches).arg(text).toStdString();
}

// Serves three kinds of page: the first status page, which may be the lower third of a design
// page, a continuation with the remaining colour rows, and a page for the notes. The file details
// are drawn on each of them, the table on the first two.
void CDesignSheetPrinter::PrintStatusPart(QPainter& painter, int page)
{
    const int width = m_nPageWidth;
    const int height = m_nPageHeight;
    const bool hasNotes = !m_document.GetNote().empty();
    const bool notesPage = m_pages.notesOwnPage && page == m_pages.LastPage();
    QRectF block(0, 0, width, height);
    if (m_pages.StatusSharesDesignPage() && page == m_pages.statusPage)
        block.setTop(height * 2.0 / 3.0);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);

    // The text column: the file's name, date and size, and its extents.
    QRectF text(block.left() + kMargin, block.top(), 0, block.height());
    if (notesPage) {
        text.setRight(width - kMargin);
        text.setTop(kMargin);
    } else {
        text.setRight((hasNotes && !m_pages.notesOwnPage ? width / 4.0 : width / 2.0) - kMargin);
    }
    const std::filesystem::path& path = m_document.GetPathName();
    const QFileInfo file(QString::fromStdString(path.string()));
    // If the file does not exist the date stays empty, but its line remains and the layout does
    // not shift.
    const QString modified
        = file.exists() ? QLocale(QLocale::English).toString(file.lastModified(), "dddd, MMMM dd, yyyy") : QString();
    CMeasurements& units = CurrentHost().Units();
    std::string widthText;
    std::string heightText;
    units.FromPoints(PV_DESIGN_SIZE, m_design.Width(), &widthText, false);
    units.FromPoints(PV_DESIGN_SIZE, m_design.Height(), &heightText, false);
    painter.setFont(SheetFont(kTitleFontHeight, 900));
    QRectF used;
    used = DrawSheetText(painter, text, QString(kFileNameText).arg(QString::fromStdString(path.string())));
    const double titleHeight = used.height();
    painter.setFont(SheetFont(kBodyFontHeight, QFont::Normal));
    const QString size = QString(kSizeText)
                             .arg(modified, QString::fromStdString(units.GetUnitsText(PV_DESIGN_SIZE)),
                                 QString::fromStdString(widthText), QString::fromStdString(heightText))
                             .arg(m_design.Width())
                             .arg(m_design.Height());
    used = DrawSheetText(painter, text, size);
    // Moves past the name and the size block together. At about 90 for the name and twelve lines
    // of 30 for the block, the extents start 450 lower.
    text.setTop(text.top() + titleHeight + used.height());
    const CStatusInfo& stats = *m_statistics;
    // A start that was never set is shown as 0, like the limit values that Number replaces.
    const QString origin = QString(kOriginText)
                               .arg(Number(stats.m_extents.left), Number(stats.m_extents.top),
                                   Number(stats.m_extents.right), Number(stats.m_extents.bottom),
                                   Number(stats.m_start.x == CStatusInfo::StartUnset ? 0 : stats.m_start.x),
                                   Number(stats.m_start.y == CStatusInfo::StartUnset ? 0 : stats.m_start.y),
                                   Number(stats.m_previous.x), Number(stats.m_previous.y));
    DrawSheetText(painter, text, origin);
    PrintBarcode(painter, block);

    // The table column: the stitch counts and one row per colour step.
    QRectF table(width / 2.0 + kMargin, block.top(), 0, block.height());
    table.setRight(width - kMargin);
    if (hasNotes && !m_pages.notesOwnPage) {
        table.setLeft(width / 4.0 + kMargin);
        table.setRight(width / 2.0 - kMargin);
    }
    if (notesPage) {
        table.setRight(width - kMargin);
        table.setTop(kMargin);
    }
    const int steps = static_cast<int>(stats.m_stitchCounts.size());
    const bool continuation = page > m_pages.statusPage;
    if (!notesPage) {
        const QString header = QString(kStitchesText)
                                   .arg(stats.GetTotalStitches())
                                   .arg(steps)
                                   .arg(stats.m_nTrimCount)
                                   .arg(kColumnHeader);
        used = DrawSheetText(painter, table, header);
        // This is the height of the whole heading, not of one row. Ten lines of about 30 give 300,
        // so a swatch is 100 by 50 and the first row starts 300 below the top.
        const double rowHeight = used.height();
        const double swatchWidth = rowHeight / 3;
        const double swatchHeight = rowHeight / 6;
        double y = table.top() + rowHeight;
        // The continuation takes all rows that the status page could not hold. If that page holds
        // 55 rows and there are 70 steps, it shows 56 to 70.
        const int first = continuation ? SheetPages::kRowsOnStatusPage + 1 : 1;
        const int last = continuation ? steps : std::min(steps, SheetPages::kRowsOnStatusPage);
        const std::vector<ColorRef> colours = PaletteColors(m_document);
        for (int row = first; row <= last; ++row) {
            const CColorInfo colour = stats.GetColorInfo(row - 1);
            const std::int32_t rgb = colour.m_nColor;
            const QRectF swatch(table.left(), y, swatchWidth, swatchHeight);
            painter.fillRect(swatch, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
            painter.drawRect(swatch);
            QRectF rowRect(table.left() + swatchWidth + 5, y, table.width() - swatchWidth - 5, 0);
            used = DrawSheetText(painter, rowRect, QString::fromStdString(ColorRowText(row)));
            // Advances by the height really taken, so a wrapped colour text pushes the next row
            // down: 45 for one line of 30, 90 for two.
            y += std::trunc(1.5 * used.height());
        }
        // The move lengths follow the final row and so appear on the page where the table ends,
        // also when there are no colour steps at all.
        const bool lastRows = last == steps;
        if (lastRows)
            DrawSheetText(painter, QRectF(table.left(), y, table.width(), 0),
                QString(kMovesText).arg(Number(stats.m_nShortestMove)).arg(Number(stats.m_nLongestMove)));
    }
    const QRectF frame(
        QPointF(block.left(), table.top() + kFrameInset), QPointF(table.right(), table.bottom() - kFrameInset));
    painter.drawRect(frame);
    // Falls midway in the gap between the columns: with a frame from 0 to 1980 it is at 1000,
    // between the text's edge at 980 and the table at 1020.
    const double divider = std::floor((frame.left() + frame.right() + kMargin) / 2);
    painter.drawLine(QPointF(divider, frame.top()), QPointF(divider, frame.bottom()));

    // The notes go on the last page in either layout, beside the table or on a page of their own,
    // and fill the right half.
    if (hasNotes && page == m_pages.LastPage()) {
        const QRectF notes(width / 2.0 + kMargin, table.top(), width / 2.0 - 2 * kMargin, table.height());
        DrawWrappedText(painter, notes, "\n" + QString::fromStdString(m_document.GetNote()) + "\n");
        painter.drawRect(QRectF(QPointF(notes.left() - kFrameInset, notes.top() + kFrameInset),
            QPointF(notes.right(), notes.bottom() - kFrameInset)));
    }
}

} // namespace corvantia
