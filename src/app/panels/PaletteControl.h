#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvantia {

/// A grid of colour swatches. It follows the cell under the mouse and the cell on which the left button went
/// down, gives a tool tip per swatch, can number its swatches, and reports clicks, right clicks, drags and drops
/// with signals. It knows nothing of documents: its owner fills the colours, flags and names and decides what a
/// notification means.
///
/// Colours are 0x00BBGGRR values, as the documents store them.
class CPaletteControl : public QWidget {
    Q_OBJECT
public:
    /// Colour values with a meaning of their own.
    static constexpr std::uint32_t kNoColor = 0xFFFFFFFF;
    static constexpr std::uint32_t kAddColor = 0xFFFFFFFE;
    /// Flag word bits.
    static constexpr std::uint32_t kShownFlag = 0x1;
    static constexpr std::uint32_t kUnusedFlag = 0x4;
    /// Entries of the built-in colour table that a swatch without colours of its own takes.
    static constexpr int kBuiltInColorCount = 40;

    explicit CPaletteControl(QWidget* parent = nullptr);
    ~CPaletteControl() override;

    /// The rectangle of the cell at row, column in client coordinates.
    QRect GetCellRect(int row, int column) const;
    /// The (column, row) of the cell that a client point falls in; the gap right of and below a cell belongs to
    /// it. (-1, -1) outside the grid.
    std::pair<int, int> HitTest(QPoint point) const;
    /// The swatch index of a cell: row after row or column after column by the two order flags.
    int GetCellIndex(int column, int row) const;
    /// Moves the hover cell to the cell under the point and repaints the cells that changed (both, with force).
    void UpdateHover(QPoint point, bool force);
    /// The colour of swatch n: its own, or the built-in table's past the colours held.
    std::uint32_t GetColor(int n) const;
    std::string GetToolTipText(int n) const;
    /// Brings the tool tip areas up to date with the grid; called by the owner after it changes the geometry.
    void UpdateToolRects();

    std::pair<int, int> HoverCell() const { return {m_hoverColumn, m_hoverRow}; }
    std::pair<int, int> PressedCell() const { return {m_pressedColumn, m_pressedRow}; }
    /// The tool tip areas: tool id (swatch index + 1) and the cell rectangle. Tools are never removed.
    const std::vector<std::pair<int, QRect>>& Tools() const { return m_tools; }
    /// The keyboard modifiers held when the left button last came up.
    Qt::KeyboardModifiers ReleaseModifiers() const { return m_releaseModifiers; }
    /// The screen position of the mouse at its last move or release over the control.
    QPoint LastMousePosition() const { return m_lastMousePosition; }

    // The owner reads and writes these directly.
    int m_columnFirst = 1;
    int m_originX = 0;
    int m_originY = 0;
    int m_columns = 20;
    int m_rows = 2;
    int m_cellWidth = 15;
    int m_cellHeight = 15;
    int m_invertOrder = 0;
    int m_showNumbers = 0;
    int m_gap = 1;
    /// The number of swatches the owner lays the grid out for; the control itself never reads it.
    int m_layoutCount = 40;
    std::vector<std::uint32_t> m_colors;
    std::vector<std::uint32_t> m_flags;
    std::vector<std::string> m_names;

signals:
    /// The left button came up on the cell where it went down.
    void paletteClick(int index, CPaletteControl* sender);
    /// The right button went down on a cell.
    void paletteRButton(int index, CPaletteControl* sender);
    /// The left button came up after a cell was pressed, Ctrl not held; index is the pressed cell's.
    void paletteDrop(int index, CPaletteControl* sender);
    /// The mouse moved while a cell was pressed.
    void paletteDrag(int index, CPaletteControl* sender);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsInGrid(int column, int row) const;
    void InvalidateCell(int column, int row);
    void DrawCell(QPainter& painter, int row, int column);
    void DrawSwatch(QPainter& painter, const QRect& cell, int index);
    void ShowToolTip(QPoint position, QPoint globalPosition);

    int m_hoverColumn = -1;
    int m_hoverRow = -1;
    int m_pressedColumn = -1;
    int m_pressedRow = -1;
    /// A drag cursor is shown, and the cursor to restore when the drag ends.
    bool m_cursorSaved = false;
    bool m_hadCursor = false;
    QCursor m_savedCursor;
    Qt::KeyboardModifiers m_releaseModifiers;
    QPoint m_lastMousePosition;
    QFont m_numberFont;
    std::vector<std::pair<int, QRect>> m_tools;
};

/// Entry n of the built-in colour table (n modulo its size): colour and name.
std::pair<std::uint32_t, const char*> BuiltInSwatch(int n);

} // namespace corvantia
