#include "app/view/RulerSplitterWnd.h"

#include "app/view/Oru4View.h"
#include "app/view/RulerScale.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstdint>

namespace corvantia {

namespace {

/// Internal points per inch on the display's logical resolution.
constexpr double kPointsPerInch = 254;
/// Label placement in internal points: the horizontal labels end this far right of their tick, the vertical ones
/// begin this far below it and this far from the band's edge.
constexpr double kLabelOffset = 30;
constexpr double kVerticalLabelOffset = 28;
constexpr double kVerticalLabelInset = 5;
/// Label heights in internal points: the horizontal ruler's labels are a little larger than the vertical ones.
constexpr double kHorizontalLabelHeight = 36;
constexpr double kVerticalLabelHeight = 30;

/// A product that no longer fits a 32-bit integer turns negative or smaller than the factor.
bool FitsZoomed(int size, float zoom)
{
    const double product = static_cast<double>(size) * zoom;
    if (!(product < 2147483647.0) || product < -2147483648.0)
        return false;
    return static_cast<std::int32_t>(product) >= size;
}

} // namespace

CRulerView::CRulerView(COru4View& view, bool horizontal, QWidget* parent)
    : QWidget(parent), m_view(view), m_bHorizontal(horizontal)
{
    setObjectName(horizontal ? "HorizontalRuler" : "VerticalRuler");
    setFocusPolicy(Qt::ClickFocus);
    // Outside the painted band the ruler shows the menu colour.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

double CRulerView::PixelsPerPoint() const
{
    return (m_bHorizontal ? logicalDpiX() : logicalDpiY()) / kPointsPerInch;
}

int CRulerView::DevicePosition(double position) const
{
    const double c = std::floor(position + 0.5);
    return m_bHorizontal ? static_cast<int>(std::lround(c * PixelsPerPoint())) - m_ptScroll.x()
                         : static_cast<int>(std::lround(-c * PixelsPerPoint())) - m_ptScroll.y();
}

void CRulerView::UpdateRuler(
    int kind, int scrollX, int scrollY, int markerX, int markerY, int width, int height, float zoom)
{
    m_fZoom = zoom;
    m_sizeDesign = QSize(width, height);
    m_ptScroll = QPoint(scrollX, scrollY);
    if (kind == 3)
        MoveMarker(markerX, markerY);
    else
        update();
}

void CRulerView::MoveMarker(int x, int y)
{
    const double ppu = PixelsPerPoint();
    const double length = m_bHorizontal ? m_sizeDesign.width() : m_sizeDesign.height();
    const double farEdge = length * m_fZoom / 100 * ppu - (m_bHorizontal ? m_ptScroll.x() : m_ptScroll.y());
    if ((m_bHorizontal ? x : y) > farEdge)
        return;
    m_ptMarker = QPoint(x, y);
    update();
}

void CRulerView::paintEvent(QPaintEvent*)
{
    if (m_sizeDesign.isEmpty()) {
        int width = 0;
        int height = 0;
        m_view.Document().GetProjectSize(width, height);
        m_sizeDesign = QSize(width, height);
    }
    QPainter painter(this);
    const double ppu = PixelsPerPoint();
    const double length = m_bHorizontal ? m_sizeDesign.width() : m_sizeDesign.height();
    // The white band covers the project's width; the vertical band the whole visible height.
    QRect band = rect();
    if (m_bHorizontal) {
        band.setLeft(std::max(0, -m_ptScroll.x()));
        band.setRight(static_cast<int>(std::trunc(m_fZoom * length) / 100 * ppu) - m_ptScroll.x());
    }
    painter.fillRect(band, Qt::white);

    const CMeasurements& units = CurrentHost().Units();
    const PointUnits unit = units.GetUnits(PV_GRID_SIZE);
    RulerScaleInput input;
    input.horizontal = m_bHorizontal;
    input.length = length;
    input.metric = unit != PU_INCHES && unit != PU_FRENCH_INCHES;
    input.unitPoints = units.ToPoints(PV_GRID_SIZE, 1.0);
    input.thickness = m_bHorizontal ? height() : width();
    input.zoom = m_fZoom;

    painter.setPen(QPen(Qt::black, 0));
    QFont font("serif");
    const double labelHeight = m_bHorizontal ? kHorizontalLabelHeight : kVerticalLabelHeight;
    font.setPixelSize(std::max(8, static_cast<int>(std::lround(labelHeight * ppu))));
    painter.setFont(font);
    for (const RulerTick& tick : RulerTicks(input)) {
        const int at = DevicePosition(tick.position);
        if (m_bHorizontal)
            painter.drawLine(at, height(), at, height() - tick.length);
        else
            painter.drawLine(width(), at, width() - tick.length, at);
        if (tick.label)
            DrawLabels(painter, at, *tick.label);
    }

    // The marker inverts one column (or row) of the ruler.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    if (m_bHorizontal)
        painter.drawLine(m_ptMarker.x(), 0, m_ptMarker.x(), height());
    else
        painter.drawLine(0, m_ptMarker.y(), width(), m_ptMarker.y());
}

void CRulerView::DrawLabels(QPainter& painter, int position, int label) const
{
    const double ppu = PixelsPerPoint();
    const QString text = QString::asprintf("%d", label);
    if (m_bHorizontal) {
        // Right-aligned, ending a little right of the tick, from the band's upper edge.
        const int right = position + static_cast<int>(std::lround(kLabelOffset * ppu));
        painter.drawText(QRect(right - 200, 0, 200, height()), Qt::AlignRight | Qt::AlignTop, text);
        return;
    }
    // Turned to read downwards, beginning a little below the tick.
    painter.save();
    painter.translate(width() - static_cast<int>(std::lround(kVerticalLabelInset * ppu)),
        position + static_cast<int>(std::lround(kVerticalLabelOffset * ppu)));
    painter.rotate(90);
    painter.drawText(QRect(0, 0, 200, width()), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

void CRulerView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_view.setFocus();
}

CRulerCornerView::CRulerCornerView(COru4View& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setObjectName("RulerCorner");
    setFocusPolicy(Qt::ClickFocus);
}

void CRulerCornerView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_view.setFocus();
}

CRulerSplitterWnd::CRulerSplitterWnd(COru4View* view, QWidget* parent)
    : QWidget(parent), m_pView(view), m_pLayout(new QGridLayout(this)), m_pCorner(new CRulerCornerView(*view, this)),
      m_pHorizontal(new CRulerView(*view, true, this)), m_pVertical(new CRulerView(*view, false, this))
{
    setObjectName("RulerSplitter");
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pCorner, 0, 0);
    m_pLayout->addWidget(m_pHorizontal, 0, 1);
    m_pLayout->addWidget(m_pVertical, 1, 0);
    m_pLayout->addWidget(view, 1, 1);
    m_pLayout->setRowStretch(1, 1);
    m_pLayout->setColumnStretch(1, 1);
    m_bRulersShown = true; // so that hiding them below takes effect
    ShowRulers(false, false);
    view->AttachRulers(this);
    // The view's choice from the last design window.
    ShowRulers(view->IsGridRulerShown(), true);
    view->ShowPositionStatus(3);
}

void CRulerSplitterWnd::ShowRulers(bool show, bool fromUser)
{
    if (fromUser)
        m_bRulersWanted = show;
    if (show == m_bRulersShown)
        return;
    m_bRulersShown = show;
    const int size = show ? CRulerView::kThickness : 0;
    m_pCorner->setFixedSize(size, size);
    m_pHorizontal->setFixedHeight(size);
    m_pVertical->setFixedWidth(size);
    m_pLayout->setSpacing(show ? kShownGap : kHiddenGap);
    m_pLayout->invalidate();
}

void CRulerSplitterWnd::UpdateRulers(
    int kind, int scrollX, int scrollY, int markerX, int markerY, int width, int height, float zoom)
{
    m_pHorizontal->UpdateRuler(kind, scrollX, scrollY, markerX, markerY, width, height, zoom);
    m_pVertical->UpdateRuler(kind, scrollX, scrollY, markerX, markerY, width, height, zoom);
    if (!FitsZoomed(width, zoom) || !FitsZoomed(height, zoom))
        ShowRulers(false, false);
    else if (m_bRulersWanted)
        ShowRulers(true, false);
}

} // namespace corvantia
