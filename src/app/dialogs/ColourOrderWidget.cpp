/*
 * Paints a grid of numbered colour cells and turns mouse and scroll bar input into calls on that
 * grid. The grid holds the colours, the cell layout and the top row, and painting reads them from
 * it afresh. Mouse points are made relative to the cell area before the grid gets them. Scroll
 * actions go to the grid first, and its top row then places the bar. Refill has to follow a change
 * of the grid's contents from outside, as nothing here watches for one.
 */
#include "app/dialogs/ColourOrderWidget.h"

#include "interpreter/picture/ColourOrderGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace corvantia {

namespace {

using interpreter::CColourOrderGrid;

constexpr int kVisibleColumns = 10;
constexpr int kVisibleRows = 3;

// Red is the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ColourOf(unsigned long colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

// The grid is kept by reference, so it must outlive the widget.
CColourOrderWidget::CColourOrderWidget(CColourOrderGrid& grid, QWidget* parent)
    : QFrame(parent), m_grid(grid), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setCursor(Qt::ArrowCursor);
    m_grid.SetClientSize(kVisibleColumns * CColourOrderGrid::kCellPitch, kVisibleRows * CColourOrderGrid::kCellPitch);
    // The frame style has to be set by now, because sizeHint counts the frame's width.
    setFixedSize(sizeHint());
    m_scrollBar->setRange(0, 0);
    // The thumb is not dragged: only the arrows and the page areas move the rows.
    m_scrollBar->setTracking(false);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CColourOrderWidget::OnScrollAction);
}

QSize CColourOrderWidget::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {kVisibleColumns * CColourOrderGrid::kCellPitch + m_scrollBar->sizeHint().width() + frame,
        kVisibleRows * CColourOrderGrid::kCellPitch + frame};
}

QRect CColourOrderWidget::CellArea() const
{
    QRect area = contentsRect();
    area.setRight(area.right() - m_scrollBar->sizeHint().width());
    return area;
}

void CColourOrderWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect area = contentsRect();
    const int width = m_scrollBar->sizeHint().width();
    // QRect::right() is the last column inside the area, hence the + 1. With columns 0 to 99 and a
    // bar 16 wide, the bar starts at 84 and CellArea ends at 83.
    m_scrollBar->setGeometry(area.right() - width + 1, area.top(), width, area.height());
}

void CColourOrderWidget::Refill()
{
    m_scrollBar->blockSignals(true);
    // The range goes first, since setValue clamps to the range in force.
    m_scrollBar->setRange(0, m_grid.MaxTopRow());
    m_scrollBar->setValue(m_grid.TopRow());
    m_scrollBar->blockSignals(false);
    update();
}

void CColourOrderWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = CellArea();
    painter.fillRect(area, palette().base());
    painter.translate(area.topLeft());
    painter.setPen(palette().color(QPalette::WindowText));
    // At least 1, as the cell number is divided by it: with 10 columns, cell 12 lies in row 1,
    // column 2.
    const int columns = std::max(1, m_grid.Columns());
    for (int index = m_grid.FirstVisible(); index < m_grid.LastPainted(); ++index) {
        const int cell = index - m_grid.FirstVisible();
        const interpreter::IntRect r = m_grid.GetCellRect(cell / columns, cell % columns);
        const QRect square(r.left, r.top, r.right - r.left, r.bottom - r.top);
        const unsigned long colour = m_grid.GetColour(index);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's size, so the outline is shrunk to
        // stay inside the cell.
        painter.drawRect(square.adjusted(0, 0, -1, -1));
        painter.fillRect(square.adjusted(1, 1, -1, -1), ColourOf(colour));
        painter.setPen(CColourOrderGrid::HasWhiteText(colour) ? Qt::white : Qt::black);
        painter.drawText(square, Qt::AlignCenter, QString::number(index + 1));
    }
}

void CColourOrderWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    const QPoint at = event->position().toPoint() - CellArea().topLeft();
    m_grid.ButtonDown(at.x(), at.y());
}

void CColourOrderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that took the press, so the point can lie outside the
    // cells.
    const QPoint at = event->position().toPoint() - CellArea().topLeft();
    if (m_grid.ButtonUp(at.x(), at.y()))
        update();
}

// Qt emits actionTriggered before the bar's value follows its slider position, so the position set
// at the end decides the value.
void CColourOrderWidget::OnScrollAction(int action)
{
    using Step = CColourOrderGrid::ScrollStep;
    int moved = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        moved = m_grid.Scroll(Step::LineUp);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        moved = m_grid.Scroll(Step::LineDown);
        break;
    case QAbstractSlider::SliderPageStepSub:
        moved = m_grid.Scroll(Step::PageUp);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        moved = m_grid.Scroll(Step::PageDown);
        break;
    default:
        break;
    }
    // The bar shows the grid's row, whatever the action would have made of it.
    m_scrollBar->setSliderPosition(m_grid.TopRow());
    if (moved != 0)
        update();
}

} // namespace corvantia
