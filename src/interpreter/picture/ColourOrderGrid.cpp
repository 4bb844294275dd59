/*
 * Lays the colours out in rows of square cells and turns client points, drags and scroll steps
 * into list positions. SetClientSize just stores the size; SetColourCount derives columns, rows
 * and the scroll limit from it, so it has to run afterwards. ButtonDown and ButtonUp both resolve
 * their point through CellAt and share m_nDragFrom, while Scroll moves m_nTopRow and
 * m_nFirstVisible together.
 */
#include "interpreter/picture/ColourOrderGrid.h"

#include <algorithm>

namespace corvantia::interpreter {

namespace {

constexpr int kPageRows = 2;
/// Channels in this band, or all below the dark limit, make a swatch dark enough for white text.
constexpr int kMidGreyLow = 101;
constexpr int kMidGreyHigh = 155;
constexpr int kDarkLimit = 100;

} // namespace

void CColourOrderGrid::SetClientSize(int width, int height)
{
    m_nClientWidth = std::max(width, 0);
    m_nClientHeight = std::max(height, 0);
}

void CColourOrderGrid::SetColourCount(int count, int firstIndex)
{
    m_nCount = std::max(count, 0);
    m_Colours.assign(static_cast<std::size_t>(m_nCount), kBlankColour);
    // A client area of 250 x 75 pixels gives 10 columns and 3 visible rows; 45 colours then need
    // (45 + 9) / 10 = 5 rows, so the top row can go down to 2.
    m_nColumns = m_nClientWidth / kCellPitch;
    m_nVisibleRows = m_nClientHeight / kCellPitch;
    m_nVisibleCells = m_nColumns * m_nVisibleRows;
    // A window narrower than one cell has no column; it shows nothing and scrolls nowhere.
    const int rows = m_nColumns > 0 ? (m_nCount + m_nColumns - 1) / m_nColumns : 0;
    const int maxTop = rows - m_nVisibleRows;
    if (maxTop > 0)
        m_nMaxTopRow = maxTop;
    m_nFirstIndex = firstIndex;
}

void CColourOrderGrid::SetColour(int number, unsigned long colour)
{
    const int i = number - m_nFirstIndex;
    if (i >= 0 && i < m_nCount)
        m_Colours[static_cast<std::size_t>(i)] = colour;
}

unsigned long CColourOrderGrid::GetColour(int number) const
{
    const int i = number - m_nFirstIndex;
    return i >= 0 && i < m_nCount ? m_Colours[static_cast<std::size_t>(i)] : 0;
}

IntRect CColourOrderGrid::GetCellRect(int row, int column) const
{
    return {kCellPitch * column + 1, kCellPitch * row + 1, kCellPitch * column + kCellPitch - 1,
        kCellPitch * row + kCellPitch - 1};
}

int CColourOrderGrid::CellAt(int x, int y) const
{
    // With 10 columns and top row 1, the point (30, 60) gives (2 + 1) * 10 + 1 = 31. An empty list
    // gives -1, which ButtonUp refuses.
    const int index = (y / kCellPitch + m_nTopRow) * m_nColumns + x / kCellPitch;
    if (index < 0 || index >= m_nCount)
        return m_nCount - 1;
    return index;
}

int CColourOrderGrid::LastPainted() const
{
    return std::min(m_nCount, m_nFirstVisible + m_nVisibleCells + m_nColumns);
}

void CColourOrderGrid::ButtonDown(int x, int y)
{
    m_nDragFrom = CellAt(x, y);
}

bool CColourOrderGrid::ButtonUp(int x, int y)
{
    const int to = CellAt(x, y);
    const int from = m_nDragFrom;
    // Cleared before the checks, so a refused drop ends the drag too.
    m_nDragFrom = -1;
    // The list may have been shortened since the button went down, hence the test of from against
    // the count.
    if (from < 0 || to < 0 || to == from || from >= m_nCount)
        return false;
    const auto first = m_Colours.begin();
    // The colours between the two cells close up by one place: in A B C D, moving 0 to 2 gives B C
    // A D, and moving 2 to 0 gives C A B D.
    if (to > from)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

int CColourOrderGrid::Scroll(ScrollStep step)
{
    int rows = 0;
    switch (step) {
    case ScrollStep::LineUp:
        rows = m_nTopRow > 0 ? -1 : 0;
        break;
    case ScrollStep::LineDown:
        rows = m_nTopRow < m_nMaxTopRow ? 1 : 0;
        break;
    case ScrollStep::PageUp:
        rows = m_nTopRow > 0 ? -std::min(kPageRows, m_nTopRow) : 0;
        break;
    case ScrollStep::PageDown:
        // A page is cut short at the end: with top row 2 and a limit of 3 it moves one row.
        rows = m_nTopRow < m_nMaxTopRow ? std::min(kPageRows, m_nMaxTopRow - m_nTopRow) : 0;
        break;
    }
    m_nTopRow += rows;
    m_nFirstVisible += rows * m_nColumns;
    return rows;
}

bool CColourOrderGrid::HasWhiteText(unsigned long colour)
{
    const int channels[] = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF)};
    // All three channels must lie in the band: 128, 128, 128 gets white text, but 128, 128, 200
    // does not.
    const bool midGrey = std::all_of(
        std::begin(channels), std::end(channels), [](int c) { return c >= kMidGreyLow && c <= kMidGreyHigh; });
    const bool dark = std::all_of(std::begin(channels), std::end(channels), [](int c) { return c < kDarkLimit; });
    return midGrey || dark;
}

} // namespace corvantia::interpreter
