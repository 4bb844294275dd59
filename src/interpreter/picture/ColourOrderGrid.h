#pragma once

#include "interpreter/interface/IntRect.h"

#include <vector>

namespace corvantia::interpreter {

/// The grid of numbered swatches in which the picture options show the reduced colours in sewing order, and in
/// which the user drags a swatch to another place to change that order. It keeps the colours, the cell geometry,
/// the scroll position and the drag; a window paints it and hands it the mouse and the scroll bar.
class CColourOrderGrid {
public:
    /// Cells lie this many pixels apart; a cell is drawn one pixel inside its square on every side.
    static constexpr int kCellPitch = 25;
    /// The colour of a cell before it is given one.
    static constexpr unsigned long kBlankColour = 0xFCFCFC;

    enum class ScrollStep { LineUp, LineDown, PageUp, PageDown };

    /// The client area the cells are laid out in, in pixels; taken by the next SetColourCount.
    void SetClientSize(int width, int height);
    /// Makes room for count blank colours, numbered from `firstIndex`, and lays out the cells anew; the scroll
    /// position stays.
    void SetColourCount(int count, int firstIndex = 0);
    void SetColour(int number, unsigned long colour);
    /// The colour with that number, 0 for a number outside the list.
    unsigned long GetColour(int number) const;
    /// The square of the cell in a visible row (counted from the top of the client area) and column.
    IntRect GetCellRect(int row, int column) const;
    /// The cell index at a client point; a point beyond the last colour gives the last.
    int CellAt(int x, int y) const;

    void ButtonDown(int x, int y);
    /// Moves the colour from the cell where the button went down to the cell at the point; true when it moved.
    bool ButtonUp(int x, int y);
    /// Scrolls by a step of the scroll bar's arrows or page areas; answers the rows moved (negative upwards).
    int Scroll(ScrollStep step);

    /// Whether the number on a swatch of this colour is written in white rather than black.
    static bool HasWhiteText(unsigned long colour);

    int Count() const { return m_nCount; }
    int Columns() const { return m_nColumns; }
    int VisibleRows() const { return m_nVisibleRows; }
    int TopRow() const { return m_nTopRow; }
    int MaxTopRow() const { return m_nMaxTopRow; }
    int FirstVisible() const { return m_nFirstVisible; }
    /// The cells painted from FirstVisible: the visible rows and one more for a row only partly visible.
    int LastPainted() const;
    const std::vector<unsigned long>& Colours() const { return m_Colours; }

private:
    std::vector<unsigned long> m_Colours;
    int m_nClientWidth = 10 * kCellPitch;
    int m_nClientHeight = 3 * kCellPitch;
    int m_nTopRow = 0;
    int m_nMaxTopRow = 0;
    int m_nFirstIndex = 0;
    int m_nVisibleCells = 0;
    int m_nFirstVisible = 0;
    int m_nColumns = 0;
    int m_nVisibleRows = 0;
    int m_nCount = 0;
    int m_nDragFrom = -1;
};

} // namespace corvantia::interpreter
