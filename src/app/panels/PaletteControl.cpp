/*
 * Draws a grid of colour swatches and turns mouse input on it into signals for the owner.
 * GetCellRect, HitTest and GetCellIndex convert between pixels, cells and colour indices, and both
 * painting and mouse handling rest on them. A left press stores the pressed cell, moves then emit
 * paletteDrag, and the release emits paletteClick, paletteDrop or both. The owner reads mouse
 * position and modifiers back from the control, so they are stored before these signals go out.
 * Tool tips use the cell rectangles kept by UpdateToolRects.
 */
#include "app/panels/PaletteControl.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace corvantia {
namespace {

// Red sits in the lowest byte: Rgb(165, 42, 0) gives 165 + 42 * 256 = 10917, or 0x2AA5. ToQColor
// takes the bytes apart in the same order.
constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

struct BuiltIn {
    std::uint32_t color;
    const char* name;
};

// The size is fixed by kBuiltInColorCount: surplus entries do not compile, while missing ones
// would leave a null name, from which GetToolTipText cannot build a string.
constexpr std::array<BuiltIn, CPaletteControl::kBuiltInColorCount> kBuiltInColors{{
    {Rgb(0, 0, 0), "Black"},
    {Rgb(165, 42, 0), "Brown"},
    {Rgb(0, 64, 64), "Dark Olive Green"},
    {Rgb(0, 85, 0), "Dark Green"},
    {Rgb(0, 0, 94), "Dark Teal"},
    {Rgb(0, 0, 139), "Dark blue"},
    {Rgb(75, 0, 130), "Indigo"},
    {Rgb(40, 40, 40), "Dark grey"},
    {Rgb(139, 0, 0), "Dark red"},
    {Rgb(255, 104, 32), "Orange"},
    {Rgb(139, 139, 0), "Dark yellow"},
    {Rgb(0, 147, 0), "Green"},
    {Rgb(56, 142, 142), "Teal"},
    {Rgb(0, 0, 255), "Blue"},
    {Rgb(123, 123, 192), "Blue-grey"},
    {Rgb(102, 102, 102), "Grey - 40"},
    {Rgb(255, 0, 0), "Red"},
    {Rgb(255, 173, 91), "Light orange"},
    {Rgb(50, 205, 50), "Lime"},
    {Rgb(60, 179, 113), "Sea green"},
    {Rgb(127, 255, 212), "Aqua"},
    {Rgb(125, 158, 192), "Light blue"},
    {Rgb(128, 0, 128), "Violet"},
    {Rgb(127, 127, 127), "Grey - 50"},
    {Rgb(255, 192, 203), "Pink"},
    {Rgb(255, 215, 0), "Gold"},
    {Rgb(255, 255, 0), "Yellow"},
    {Rgb(0, 255, 0), "Bright green"},
    {Rgb(64, 224, 208), "Turquoise"},
    {Rgb(192, 255, 255), "Skyblue"},
    {Rgb(72, 0, 72), "Plum"},
    {Rgb(192, 192, 192), "Light grey"},
    {Rgb(255, 228, 225), "Rose"},
    {Rgb(210, 180, 140), "Tan"},
    {Rgb(255, 255, 224), "Light yellow"},
    {Rgb(152, 251, 152), "Pale green "},
    {Rgb(175, 238, 238), "Pale turquoise"},
    {Rgb(104, 131, 139), "Pale blue"},
    {Rgb(230, 230, 250), "Lavender"},
    {Rgb(255, 255, 255), "White"},
}};

/// Numbers are dark on swatches whose brightest channel lies above this, light on the others.
constexpr int kDarkNumberChannel = 150;
constexpr int kNumberFontPixels = 10;
constexpr const char* kNumberFontFace = "Arial";
constexpr int kCrossPenWidth = 2;
/// The longest tool tip text, as the tool tip buffers held it.
constexpr std::size_t kToolTipLength = 79;

QColor ToQColor(std::uint32_t color)
{
    return QColor(
        static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
}

/// A hatch of black lines over an opaque background colour.
void Hatch(QPainter& painter, const QRect& box, const QColor& background, Qt::BrushStyle style, const QColor& border)
{
    painter.setPen(QPen(border, 1));
    painter.setBrush(background);
    painter.drawRect(box);
    // A pattern brush paints only its lines in the painter's default transparent background mode,
    // so the colour of the first rectangle stays visible between them.
    painter.setBrush(QBrush(Qt::black, style));
    painter.drawRect(box);
}

/// A frame of two colours, top and left in one, bottom and right in the other.
void DrawEdge(QPainter& painter, const QRect& cell, const QColor& topLeft, const QColor& bottomRight)
{
    const QRect box = cell.adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(topLeft);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

} // namespace

std::pair<std::uint32_t, const char*> BuiltInSwatch(int n)
{
    // The C++ remainder keeps the sign, so the count is added and the remainder taken again: -1
    // leads to the last entry, and the index just past the last one to entry 0.
    const BuiltIn& entry = kBuiltInColors[static_cast<std::size_t>(
        ((n % CPaletteControl::kBuiltInColorCount) + CPaletteControl::kBuiltInColorCount)
        % CPaletteControl::kBuiltInColorCount)];
    return {entry.color, entry.name};
}

CPaletteControl::CPaletteControl(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and the hover frame would
    // not follow the free mouse.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    m_numberFont = QFont(kNumberFontFace);
    m_numberFont.setPixelSize(kNumberFontPixels);
    m_numberFont.setWeight(QFont::Normal);
    setGeometry(0, 0, 1, 1);
}

CPaletteControl::~CPaletteControl() = default;

QRect CPaletteControl::GetCellRect(int row, int column) const
{
    const int left = m_originX + column * (m_cellWidth + m_gap);
    const int top = m_originY + row * (m_cellHeight + m_gap);
    return QRect(left, top, m_cellWidth, m_cellHeight);
}

// The result is {column, row}, while GetCellRect takes the row first. The negative test must
// precede the division, which would round a small negative offset to cell 0. A gap counts to the
// cell before it: with a cell width of 12 and a gap of 2, dx 13 is still column 0 and 14 is column
// 1. Cell size plus gap must not be zero.
std::pair<int, int> CPaletteControl::HitTest(QPoint point) const
{
    const int dx = point.x() - m_originX;
    const int dy = point.y() - m_originY;
    if (dx < 0 || dy < 0)
        return {-1, -1};
    const int column = dx / (m_cellWidth + m_gap);
    const int row = dy / (m_cellHeight + m_gap);
    if (column < m_columns && row < m_rows)
        return {column, row};
    return {-1, -1};
}

int CPaletteControl::GetCellIndex(int column, int row) const
{
    // Cells are counted along the rows if both flags are set or both clear, otherwise down the
    // columns. With 4 columns and 3 rows, the cell at column 1, row 2 has index 4 * 2 + 1 = 9 in
    // the first case and 3 * 1 + 2 = 5 in the second.
    const bool rowAfterRow = (m_columnFirst != 0) == (m_invertOrder != 0);
    return rowAfterRow ? m_columns * row + column : m_rows * column + row;
}

bool CPaletteControl::IsInGrid(int column, int row) const
{
    return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
}

void CPaletteControl::InvalidateCell(int column, int row)
{
    if (IsInGrid(column, row))
        update(GetCellRect(row, column));
}

// Repaints the cell the hover mark leaves and the one it enters; InvalidateCell ignores the -1 of
// a point beside the grid. With force they are repainted even if the mark stays, which a press or
// release needs because the frame changes while the cell does not.
void CPaletteControl::UpdateHover(QPoint point, bool force)
{
    const auto [column, row] = HitTest(point);
    const int oldColumn = m_hoverColumn;
    const int oldRow = m_hoverRow;
    const bool changed = column != oldColumn || row != oldRow;
    m_hoverColumn = column;
    m_hoverRow = row;
    if (!changed && !force)
        return;
    InvalidateCell(oldColumn, oldRow);
    InvalidateCell(column, row);
}

std::uint32_t CPaletteControl::GetColor(int n) const
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_colors.size())
        return BuiltInSwatch(n).first;
    return m_colors[static_cast<std::size_t>(n)];
}

std::string CPaletteControl::GetToolTipText(int n) const
{
    // Built-in names serve only while no colours are set; after that a missing name gives an empty
    // text and thus no tool tip.
    if (m_colors.empty())
        return BuiltInSwatch(n).second;
    if (n >= 0 && static_cast<std::size_t>(n) < m_colors.size() && static_cast<std::size_t>(n) < m_names.size())
        return m_names[static_cast<std::size_t>(n)];
    return {};
}

// Must run again after a change of origin, cell size, gap, grid or index order, since ShowToolTip
// looks only at these stored rectangles. Each entry holds the colour index plus 1, because
// ShowToolTip reads 0 as no tool.
void CPaletteControl::UpdateToolRects()
{
    const std::size_t existing = m_tools.size();
    std::size_t k = 0;
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column, ++k) {
            const int id = GetCellIndex(column, row) + 1;
            const QRect cell = GetCellRect(row, column);
            if (k < existing)
                m_tools[k] = {id, cell};
            else
                m_tools.emplace_back(id, cell);
        }
}

bool CPaletteControl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowToolTip(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void CPaletteControl::ShowToolTip(QPoint position, QPoint globalPosition)
{
    const auto tool = std::find_if(
        m_tools.begin(), m_tools.end(), [&](const auto& entry) { return entry.second.contains(position); });
    // The stored rectangles leave out the gaps, so a point between two cells finds no tool,
    // although HitTest would assign it to one.
    if (tool == m_tools.end() || tool->first == 0) {
        QToolTip::hideText();
        return;
    }
    std::string text = GetToolTipText(tool->first - 1);
    if (text.size() > kToolTipLength)
        text.resize(kToolTipLength);
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition, QString::fromStdString(text), this, tool->second);
}

void CPaletteControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            DrawCell(painter, row, column);
}

void CPaletteControl::DrawCell(QPainter& painter, int row, int column)
{
    const int index = GetCellIndex(column, row);
    // Cells behind the last colour stay blank; the built-in fallback of GetColor is not used for
    // painting.
    if (index < 0 || static_cast<std::size_t>(index) >= m_colors.size())
        return;
    const QRect cell = GetCellRect(row, column);
    painter.fillRect(cell, palette().color(QPalette::Button));
    DrawSwatch(painter, cell, index);
    // The frame comes after the swatch so that it lies on top. Pressed goes before hover and swaps
    // the two colours, which makes the cell look sunken instead of raised.
    if (column == m_pressedColumn && row == m_pressedRow)
        DrawEdge(painter, cell, palette().color(QPalette::Dark), palette().color(QPalette::Light));
    else if (column == m_hoverColumn && row == m_hoverRow)
        DrawEdge(painter, cell, palette().color(QPalette::Light), palette().color(QPalette::Dark));
}

void CPaletteControl::DrawSwatch(QPainter& painter, const QRect& cell, int index)
{
    const std::uint32_t color = m_colors[static_cast<std::size_t>(index)];
    const QRect box = cell.adjusted(0, 0, -1, -1);
    const QColor border = palette().color(QPalette::Dark);
    const QColor swatch = ToQColor(color);
    painter.save();
    // The two special values are tested before the number is painted as a colour; they get neither
    // flag marks nor a number.
    if (color == kAddColor) {
        Hatch(painter, box, Qt::white, Qt::DiagCrossPattern, border);
    } else if (color == kNoColor) {
        Hatch(painter, box, Qt::white, Qt::FDiagPattern, border);
    } else {
        painter.setPen(QPen(border, 1));
        painter.setBrush(swatch);
        painter.drawRect(box);
        if (static_cast<std::size_t>(index) < m_flags.size()) {
            const std::uint32_t flags = m_flags[static_cast<std::size_t>(index)];
            // An unused colour is hatched even if its shown flag is clear; the cross appears only
            // for a hidden colour without the unused flag.
            if (flags & kUnusedFlag) {
                Hatch(painter, box, swatch, Qt::DiagCrossPattern, border);
            } else if (!(flags & kShownFlag)) {
                painter.setPen(QPen(Qt::black, kCrossPenWidth));
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.bottomLeft(), box.topRight());
            }
        }
        if (m_showNumbers) {
            const int brightest = std::max({swatch.red(), swatch.green(), swatch.blue()});
            painter.setFont(m_numberFont);
            // Blue, with 255 as its brightest channel, gets a black number, and Dark red, with
            // 139, a white one.
            painter.setPen(brightest > kDarkNumberChannel ? Qt::black : Qt::white);
            painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::number(index + 1));
        }
    }
    painter.restore();
}

void CPaletteControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const auto [column, row] = HitTest(point);
    if (event->button() == Qt::LeftButton) {
        if (column >= 0) {
            m_pressedColumn = column;
            m_pressedRow = row;
        }
        UpdateHover(point, true);
    } else if (event->button() == Qt::RightButton && IsInGrid(column, row)) {
        emit paletteRButton(GetCellIndex(column, row), this);
    }
    QWidget::mousePressEvent(event);
}

void CPaletteControl::contextMenuEvent(QContextMenuEvent* event)
{
    // A right press on a swatch has already been told (its own menu or sheet); the window around the control
    // would otherwise show its menu as well. Beside the grid the window's menu is the one asked for.
    const auto [column, row] = HitTest(event->pos());
    if (IsInGrid(column, row))
        event->accept();
    else
        event->ignore();
}

void CPaletteControl::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMousePosition = event->globalPosition().toPoint();
    UpdateHover(event->position().toPoint(), false);
    if (m_pressedColumn >= 0) {
        // The hover cell was updated just above, so this detects that the mouse has left the
        // pressed cell. m_cursorSaved lets it happen once per drag; otherwise a later move would
        // save the drag cursor as the one to restore. WA_SetCursor tells whether the control had a
        // cursor of its own or showed an inherited one.
        if ((m_hoverColumn != m_pressedColumn || m_hoverRow != m_pressedRow) && !m_cursorSaved) {
            m_hadCursor = testAttribute(Qt::WA_SetCursor);
            m_savedCursor = cursor();
            m_cursorSaved = true;
            setCursor(Qt::DragMoveCursor);
        }
        emit paletteDrag(0, this);
    }
    QWidget::mouseMoveEvent(event);
}

void CPaletteControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const auto [column, row] = HitTest(point);
    if (m_cursorSaved) {
        if (m_hadCursor)
            setCursor(m_savedCursor);
        else
            unsetCursor();
        m_cursorSaved = false;
    }
    m_releaseModifiers = event->modifiers();
    m_lastMousePosition = event->globalPosition().toPoint();
    const int pressedColumn = m_pressedColumn;
    const int pressedRow = m_pressedRow;
    if (pressedColumn >= 0) {
        const int pressed = GetCellIndex(pressedColumn, pressedRow);
        // The press ends before the owner hears of it, so that a refresh it causes paints the cell released.
        m_pressedColumn = -1;
        m_pressedRow = -1;
        InvalidateCell(pressedColumn, pressedRow);
        // A release on the pressed cell is a click and, without Ctrl, a drop as well; a release
        // elsewhere is at most a drop. Both carry the index of the pressed cell, and the owner
        // finds the target from LastMousePosition(). As Ctrl suppresses the drop, a Ctrl+click
        // does not also move a table entry.
        if (column == pressedColumn && row == pressedRow)
            emit paletteClick(pressed, this);
        if (!(m_releaseModifiers & Qt::ControlModifier))
            emit paletteDrop(pressed, this);
    }
    UpdateHover(point, true);
    QWidget::mouseReleaseEvent(event);
}

} // namespace corvantia
