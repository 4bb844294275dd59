/*
 * Draws the pattern editor's design view on top of what COru4View provides. A full document update
 * takes the zoom from the settings and centres on the origin, and the destructor stores the
 * present zoom under the same section and key. For a decorative stitch, painting ends with a
 * labelled line laid over the finished base picture. A right click asks a callback for the menu
 * and falls back to the base view while none is installed.
 */
#include "app/patterns/CustomEditView.h"

#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kStitchLineText = "Stitch Line";
constexpr const char* kStitchLineFont = "MS Gothic";
constexpr int kStitchLinePointSize = 8;
/// The text stands this many pixels under the line.
constexpr int kTextGap = 2;

// Red sits in the lowest byte, so 0x0000FF gives pure red and 0xFF0000 pure blue; bits above the
// low 24 are dropped.
QColor FromColorRef(std::uint32_t bgr)
{
    return QColor(
        static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace

CCustomEditView::CCustomEditView(COru4Doc& document, bool specialStitch, std::string zoomSection, QWidget* parent)
    : COru4View(document, parent), m_bSpecialStitch(specialStitch), m_zoomSection(std::move(zoomSection))
{
}

CCustomEditView::~CCustomEditView()
{
    CurrentHost().Profile().WriteInt(m_zoomSection, kZoomKey, GetZoomPercent());
}

void CCustomEditView::OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object)
{
    if (hint == HintAll && !object) {
        const int zoom = CurrentHost().Profile().GetInt(m_zoomSection, kZoomKey, kDefaultZoom);
        if (zoom != GetZoomPercent())
            SetZoom(zoom);
        CentreOn(CPoint2D(0, 0));
    }
    COru4View::OnUpdate(document, sender, hint, object);
}

bool CCustomEditView::ShowContextMenu(int kind, QPoint device)
{
    if (kind != kViewMenu || !m_insertMenu)
        return COru4View::ShowContextMenu(kind, device);
    QMenu* menu = m_insertMenu();
    // The callback may answer null; no menu opens then and the click is reported as not handled.
    if (!menu)
        return false;
    menu->exec(viewport()->mapToGlobal(device));
    return true;
}

void CCustomEditView::paintEvent(QPaintEvent* event)
{
    COru4View::paintEvent(event);
    if (!m_bSpecialStitch)
        return;
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    DrawStitchLine(painter);
}

void CCustomEditView::DrawStitchLine(QPainter& painter) const
{
    int projectWidth = 0;
    int projectHeight = 0;
    Document().GetProjectSize(projectWidth, projectHeight);
    const double halfLength = projectWidth / 2.0;
    double leftX = 0;
    double rightX = 0;
    double y = 0;
    DeviceFromDesign(CPoint2D(-halfLength, 0), leftX, y);
    DeviceFromDesign(CPoint2D(halfLength, 0), rightX, y);
    // The line is a design unit thick at the present zoom, and never thinner than a pixel.
    double unitX = 0;
    double unitY = 0;
    double originX = 0;
    DeviceFromDesign(CPoint2D(1, 0), unitX, unitY);
    DeviceFromDesign(CPoint2D(0, 0), originX, unitY);
    // One design unit in device pixels, cut to a whole number: 3.7 pixels give a pen of 3, while
    // 0.4 gives 0 and is raised to 1.
    const int penWidth = std::max(1, static_cast<int>(unitX - originX));
    const QColor colour = FromColorRef(Document().GetPrjDefaults().Grid.m_crGridColor);
    painter.setPen(QPen(colour, penWidth));
    painter.drawLine(QPointF(leftX, y), QPointF(rightX, y));

    QFont font(kStitchLineFont);
    font.setPointSize(kStitchLinePointSize);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = std::max(1, metrics.horizontalAdvance(kStitchLineText));
    // Labels repeat an even number of text widths apart, as many as the window holds less one.
    const int fit = viewport()->width() / textWidth;
    // With a 600 pixel window and a 50 pixel text, fit is 12 and the step is ((12 - 1) / 2) * 2 =
    // 10, so labels start 500 pixels apart. A window narrower than three texts gives 0, and the
    // loop below would never advance without the minimum of 2.
    const int step = std::max(2, ((fit - 1) / 2) * 2);
    // drawText takes the baseline, so the ascent is added to bring the top of the letters, not
    // their foot, below the line.
    const double baseline = y + penWidth / 2.0 + kTextGap + metrics.ascent();
    for (double x = leftX; x < rightX; x += static_cast<double>(textWidth) * step)
        painter.drawText(QPointF(x, baseline), kStitchLineText);
}

} // namespace corvantia
