// The sewing order of a reduced picture's colours and the layer masks that let earlier colours reach under later
// ones.
#include "interpreter/picture/ReducedImage.h"

#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace corvantia::interpreter {

namespace {

/// A colour is taken as lying inside another when its runs come out shorter this many times more often.
constexpr int kEnclosureMargin = 20;
constexpr std::uint64_t kNoColourBit = 1;
constexpr int kMaskBits = 64;

/// Counts, along lines of colour numbers, how often a run of one colour lies between two runs of another that
/// are longer together: enclosed[a][b] counts runs of a enclosed by b.
class EnclosureCounter {
public:
    explicit EnclosureCounter(int colours)
        : m_colours(colours), m_counts(static_cast<std::size_t>(colours) * static_cast<std::size_t>(colours), 0)
    {
    }

    void BeginLine() { m_state = State::Waiting; }

    // Lengths count the cells after a run's first one, so a run of three has length 2. For 1 1 1 2
    // 2 1 1 3 the outer length is 2, the inner 1 and the closing 1; the 3 ends the closing run,
    // and since 1 is less than 2 + 1, colour 2 is counted once as enclosed by colour 1.
    void Read(int v)
    {
        switch (m_state) {
        case State::Waiting:
            if (v != CReducedImage::kNoCell)
                StartOuter(v, 0);
            break;
        case State::Outer:
            if (v == m_outer)
                ++m_outerLength;
            else if (v == CReducedImage::kNoCell)
                m_state = State::Waiting;
            else
                StartInner(v);
            break;
        case State::Inner:
            if (v == m_inner)
                ++m_innerLength;
            else if (v == CReducedImage::kNoCell)
                m_state = State::Waiting;
            else if (v == m_outer) {
                m_closingLength = 0;
                m_state = State::Closing;
            } else {
                // A third colour: the inner run becomes the outer one.
                StartOuter(m_inner, m_innerLength);
                StartInner(v);
            }
            break;
        case State::Closing:
            if (v == m_outer) {
                ++m_closingLength;
                break;
            }
            Count();
            if (v == CReducedImage::kNoCell)
                m_state = State::Waiting;
            else {
                // The run that closed one enclosure also opens the next, so its length carries
                // over and m_outer stays as it is.
                m_outerLength = m_closingLength;
                StartInner(v);
            }
            break;
        }
    }

    int At(int a, int b) const
    {
        return m_counts[static_cast<std::size_t>(a) * static_cast<std::size_t>(m_colours)
            + static_cast<std::size_t>(b)];
    }

private:
    enum class State { Waiting, Outer, Inner, Closing };

    void StartOuter(int colour, int length)
    {
        m_outer = colour;
        m_outerLength = length;
        m_state = State::Outer;
    }
    void StartInner(int colour)
    {
        m_inner = colour;
        m_innerLength = 0;
        m_state = State::Inner;
    }
    // An inner run longer than its two neighbours together makes the outer colour the enclosed
    // one. Equal lengths count for neither.
    void Count()
    {
        if (m_inner < 0 || m_outer < 0 || m_inner >= m_colours || m_outer >= m_colours)
            return;
        if (m_innerLength < m_outerLength + m_closingLength)
            ++Entry(m_inner, m_outer);
        else if (m_innerLength > m_outerLength + m_closingLength)
            ++Entry(m_outer, m_inner);
    }
    int& Entry(int a, int b)
    {
        return m_counts[static_cast<std::size_t>(a) * static_cast<std::size_t>(m_colours)
            + static_cast<std::size_t>(b)];
    }

    int m_colours;
    std::vector<int> m_counts;
    State m_state = State::Waiting;
    int m_outer = -1;
    int m_outerLength = 0;
    int m_inner = -1;
    int m_innerLength = 0;
    int m_closingLength = 0;
};

struct Enclosure {
    int encloser = 0;
    int enclosed = 0;
    int strength = 0;
};

// Takes a position of 0 or more. Position 0 gets bit 1 and position 62 gets bit 63, as bit 0 marks
// a cell without a placed colour; the modulo keeps the shift below the width of the type, beyond
// which it would be undefined.
std::uint64_t PositionBit(int position)
{
    return std::uint64_t{1} << ((position + 1) % kMaskBits);
}

} // namespace

// Starts from the pixel counts, then moves enclosing colours ahead of those they surround, so that
// the enclosed colour is sewn later. m_SewingOrder lists colour numbers by position and
// m_Positions is its inverse: the order 2, 0, 1 gives the positions 1, 2, 0. A colour that gets no
// place keeps -1.
void CReducedImage::OrderColors()
{
    const int n = GetColorCount();
    m_SewingOrder.clear();
    m_Positions.assign(static_cast<std::size_t>(std::max(n, 0)), -1);
    if (n <= 0)
        return;
    // The colours by pixel count, largest first; merged leaves share one palette index.
    std::vector<std::pair<int, std::uint64_t>> listed;
    for (const std::pair<int, std::uint64_t>& leaf : LeafWeights()) {
        const int index = leaf.first;
        const std::uint64_t count = leaf.second;
        if (index < 0 || index == m_nBackgroundIndex
            || std::any_of(listed.begin(), listed.end(), [&](const auto& entry) { return entry.first == index; }))
            continue;
        const auto before
            = std::find_if(listed.begin(), listed.end(), [&](const auto& entry) { return entry.second < count; });
        listed.insert(before, {index, count});
    }
    std::vector<int> order;
    for (const auto& entry : listed) {
        // Colour numbers leave out the background entry of the palette: with the background at
        // index 2, index 3 becomes number 2 and index 1 stays 1.
        const int number = m_nBackgroundIndex >= 0 && entry.first > m_nBackgroundIndex ? entry.first - 1 : entry.first;
        if (number >= 0 && number < n)
            order.push_back(number);
    }
    // A seed fill keeps one colour that no leaf names any more.
    if (order.empty())
        for (int c = 0; c < n; ++c)
            order.push_back(c);

    EnclosureCounter counter(n);
    for (int column = 0; column < m_nGridWidth; ++column) {
        counter.BeginLine();
        for (int row = 0; row < m_nGridHeight; ++row)
            counter.Read(static_cast<int>(CellValue(column, row)));
    }
    for (int row = 0; row < m_nGridHeight; ++row) {
        counter.BeginLine();
        for (int column = 0; column < m_nGridWidth; ++column)
            counter.Read(static_cast<int>(CellValue(column, row)));
    }

    std::vector<Enclosure> pairs;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            // Only the surplus of one direction over the other counts. With a inside b 30 times
            // and b inside a 5 times, the pair is kept with encloser b, enclosed a and strength
            // 25; a surplus of 20 is still dropped.
            const int difference = counter.At(a, b) - counter.At(b, a);
            if (std::abs(difference) <= kEnclosureMargin)
                continue;
            pairs.push_back(difference > 0 ? Enclosure{b, a, difference} : Enclosure{a, b, -difference});
        }
    // Pairs of equal strength are applied in the order this exchange sort leaves them, so another
    // sort could give a different sewing order.
    for (std::size_t k = 0; k < pairs.size(); ++k)
        for (std::size_t l = k + 1; l < pairs.size(); ++l)
            if (pairs[l].strength < pairs[k].strength)
                std::swap(pairs[k], pairs[l]);
    // Weakest first, so that the strongest enclosures have the last word.
    for (const Enclosure& pair : pairs) {
        const auto enclosed = std::find(order.begin(), order.end(), pair.enclosed);
        const auto encloser = std::find(order.begin(), order.end(), pair.encloser);
        // Nothing moves when a colour has no place or the encloser already comes first. Otherwise
        // the encloser goes just before the enclosed colour: with encloser 3 and enclosed 1, the
        // order 0 1 2 3 becomes 0 3 1 2.
        if (enclosed == order.end() || encloser == order.end() || enclosed > encloser)
            continue;
        order.erase(encloser);
        order.insert(std::find(order.begin(), order.end(), pair.enclosed), pair.encloser);
    }
    m_SewingOrder = order;
    for (std::size_t p = 0; p < m_SewingOrder.size(); ++p)
        m_Positions[static_cast<std::size_t>(m_SewingOrder[p])] = static_cast<int>(p);
}

// Takes a full order or none: every check returns before m_SewingOrder is touched, so a refused
// list leaves the old order in place. As many distinct numbers below n as there are colours give
// each colour a position.
void CReducedImage::SetOrderFromColours(const std::vector<unsigned long>& colours)
{
    const int n = GetColorCount();
    if (static_cast<int>(colours.size()) != n)
        return;
    std::vector<int> order;
    std::vector<bool> named(static_cast<std::size_t>(n), false);
    for (const unsigned long colour : colours) {
        const auto found = std::find(m_palette.begin(), m_palette.end(), static_cast<std::uint32_t>(colour));
        if (found == m_palette.end())
            return;
        int number = static_cast<int>(found - m_palette.begin());
        if (number == m_nBackgroundIndex)
            return;
        if (m_nBackgroundIndex >= 0 && number > m_nBackgroundIndex)
            --number;
        // The range test comes first because it guards the index into named.
        if (number >= n || named[static_cast<std::size_t>(number)])
            return;
        named[static_cast<std::size_t>(number)] = true;
        order.push_back(number);
    }
    m_SewingOrder = order;
    m_Positions.assign(static_cast<std::size_t>(n), -1);
    for (std::size_t p = 0; p < m_SewingOrder.size(); ++p)
        m_Positions[static_cast<std::size_t>(m_SewingOrder[p])] = static_cast<int>(p);
}

int CReducedImage::PositionOf(int colourNumber) const
{
    if (colourNumber < 0 || colourNumber >= static_cast<int>(m_Positions.size()))
        return -1;
    return m_Positions[static_cast<std::size_t>(colourNumber)];
}

// Gives each cell a mask of its own position and those of earlier colours that reach in from
// neighbouring runs. The masks hold positions, not colour numbers, so they have to be computed
// again after the order changes.
void CReducedImage::ComputeOverlap(int left, int top, int right, int bottom)
{
    // Turns the overlap, in the units of the bounds, into cells: an overlap of 30 with 100 cells
    // over a span of 1000 gives 3. The result is at least 1, even for a small overlap or a span of
    // 0.
    const auto reachOver = [this](int cells, int span) {
        const int reach = span != 0 ? FloorToInt(static_cast<double>(m_nOverlap) * cells / span) : 1;
        return std::max(reach, 1);
    };
    const int across = reachOver(m_nGridWidth, right - left);
    const int down = reachOver(m_nGridHeight, bottom - top);
    m_LayerMasks.assign(m_Grid.size(), kNoColourBit);
    for (int column = 0; column < m_nGridWidth; ++column)
        for (int row = 0; row < m_nGridHeight; ++row) {
            const int position = PositionOf(static_cast<int>(CellValue(column, row)));
            if (position >= 0)
                m_LayerMasks[static_cast<std::size_t>(column) * static_cast<std::size_t>(m_nGridHeight)
                    + static_cast<std::size_t>(row)]
                    = PositionBit(position);
        }

    // Along one line of cells: the earlier colour of every change reaches into the later one.
    const auto extendLine = [this](int count, int reach, auto cellAt) {
        for (int i = 0; i + 1 < count; ++i) {
            const auto [uColumn, uRow] = cellAt(i);
            const auto [wColumn, wRow] = cellAt(i + 1);
            const int u = static_cast<int>(CellValue(uColumn, uRow));
            const int w = static_cast<int>(CellValue(wColumn, wRow));
            const int pu = PositionOf(u);
            const int pw = PositionOf(w);
            if (pu < 0 || pw < 0 || u == w)
                continue;
            // The smaller position is sewn first, so its bit goes into the cells of the other
            // colour: where positions 1 and 4 meet, bit 2 is set in cells of position 4.
            const std::uint64_t bit = PositionBit(std::min(pu, pw));
            const auto mask = [this](std::pair<int, int> cell) -> std::uint64_t& {
                return m_LayerMasks[static_cast<std::size_t>(cell.first) * static_cast<std::size_t>(m_nGridHeight)
                    + static_cast<std::size_t>(cell.second)];
            };
            if (pw > pu) {
                // The later colour lies ahead. The distance starts at 0, so a reach of 2 marks up
                // to three cells, and the walk stops where the run of w ends.
                for (int k = i + 1, distance = 0; k < count && distance <= reach; ++k, ++distance) {
                    const auto cell = cellAt(k);
                    if (CellValue(cell.first, cell.second) != w)
                        break;
                    mask(cell) |= bit;
                }
            } else {
                // The later colour lies behind, so the walk goes back from cell i; the distance
                // starts at 1, and a reach of 2 marks up to two cells.
                for (int k = i, distance = 1; k >= 0 && distance <= reach; --k, ++distance) {
                    const auto cell = cellAt(k);
                    if (CellValue(cell.first, cell.second) != u)
                        break;
                    mask(cell) |= bit;
                }
            }
        }
    };
    // The two passes may run in either order, since extendLine reads the grid and the positions
    // but only adds bits to the masks.
    for (int column = 0; column < m_nGridWidth; ++column)
        extendLine(m_nGridHeight, down, [column](int i) { return std::pair<int, int>{column, i}; });
    for (int row = 0; row < m_nGridHeight; ++row)
        extendLine(m_nGridWidth, across, [row](int i) { return std::pair<int, int>{i, row}; });
}

// Answers the position asked for if that layer is present in the cell, or -1; kTopLayer asks for
// the latest one present instead. overlap becomes 1 only when the layer found is an earlier one
// reaching under the cell's own colour.
int CReducedImage::GetPixelLayer(int column, int row, int position, int& overlap) const
{
    overlap = 0;
    if (!InGrid(column, row))
        return -1;
    const int p = PositionOf(static_cast<int>(CellValue(column, row)));
    if (p < 0)
        return -1;
    const std::size_t index
        = static_cast<std::size_t>(column) * static_cast<std::size_t>(m_nGridHeight) + static_cast<std::size_t>(row);
    const std::uint64_t mask = index < m_LayerMasks.size() ? m_LayerMasks[index] : PositionBit(p);
    // The highest set bit, less the one that PositionBit adds: positions 0 and 2 give the binary
    // mask 1010 with 60 leading zeros, and 63 - 60 - 1 is 2.
    if (position == kTopLayer)
        return kMaskBits - 1 - std::countl_zero(mask) - 1;
    // Only earlier colours reach into later ones, so a layer later than the cell's own is absent
    // here.
    if (p < position)
        return -1;
    if (p == position)
        return position;
    if ((mask & PositionBit(p)) != 0 && (mask & PositionBit(position)) != 0 && position >= 0) {
        overlap = 1;
        return position;
    }
    return -1;
}

} // namespace corvantia::interpreter
