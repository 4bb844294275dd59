// The grid of colour numbers a reduced picture is traced from.
#include "interpreter/picture/ReducedImage.h"

#include "platform/files/UserFolders.h"
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <deque>
#include <string>

namespace corvantia::interpreter {

namespace {

/// A cell the seed fill has reached.
constexpr std::int64_t kReached = -2;
/// The filter level below which the majority filter leaves the grid alone, and above which its window widens.
constexpr int kLowestFilterLevel = 34;
// Level 66 itself still gets the 3x3 window, since ModeFilter asks for more than this; 67 is the
// first level with 5x5.
constexpr int kWideFilterLevel = 66;
/// The cell values GetGridIndex folds away.
constexpr std::int64_t kIndexModulus = 1000000;

} // namespace

// The frame lies on both sides of each dimension, so picture pixel (x, y) sits in cell (x +
// kFrame, y + kFrame). The layer masks are dropped together with the old cells.
void CReducedImage::SizeGrid(int width, int height)
{
    m_nGridWidth = width + 2 * kFrame;
    m_nGridHeight = height + 2 * kFrame;
    m_Grid.assign(static_cast<std::size_t>(m_nGridWidth) * static_cast<std::size_t>(m_nGridHeight), 0);
    m_LayerMasks.clear();
}

// The steps build on one another: the pixels' colours make the palette, the palette gives the
// background, and the background decides which numbers the cells get. With trace set the cells
// hold colour numbers; without it they hold packed colours.
void CReducedImage::BuildGrid(int colours, int backgroundMode, int, int, int trace)
{
    Clear();
    int width = 0, height = 0;
    GetSize(width, height);
    m_nPixelCount = static_cast<std::int64_t>(width) * height;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const int colour = GetPixelColor(x, y);
            // Pixels outside the clip region come back as kNoCell, so their colours take no part
            // in the palette.
            if (colour != kNoCell)
                AddPixel(RedOf(static_cast<ColorRef>(colour)), GreenOf(static_cast<ColorRef>(colour)),
                    BlueOf(static_cast<ColorRef>(colour)));
        }
    // The background is one of the palette's colours until it is left out, so one more is asked for.
    const bool includeBackground = backgroundMode == kIncludeBackground;
    // A request for 5 colours is passed on as 6, while 0 or less goes through unchanged.
    ReducePalette(colours > 0 ? colours + 1 : colours, includeBackground ? 1 : 0, 1);
    if (!includeBackground)
        ChooseBackground();
    SizeGrid(width, height);
    if (trace != 0)
        FillTracedGrid(width, height, !includeBackground);
    else
        FillFilteredGrid(width, height);
    // An included background gets an index one past the last palette entry, so that it matches
    // none: with 4 colours it is 4, and numbers 0 to 3 map to themselves. FillFromSeed sets the
    // index in the same way.
    if (m_seed && trace != 0)
        FillFromSeed(m_seed->x, m_seed->y);
    else if (includeBackground)
        m_nBackgroundIndex = static_cast<int>(m_palette.size());
    if (trace != 0)
        OrderColors();
}

void CReducedImage::FillTracedGrid(int width, int height, bool withoutBackground)
{
    for (int x = -kFrame; x < width + kFrame; ++x)
        for (int y = -kFrame; y < height + kFrame; ++y) {
            int value = kNoCell;
            // The colour is asked for as well as the index because GetPixelIndex does not look at
            // the clip region. When background 2 is left out, palette index 1 stays 1, index 2
            // becomes kNoCell and index 3 becomes 2.
            if (x >= 0 && y >= 0 && x < width && y < height && GetPixelColor(x, y) != kNoCell)
                value = GetPixelIndex(x, y, withoutBackground);
            Cell(x + kFrame, y + kFrame) = value;
        }
}

void CReducedImage::FillFilteredGrid(int width, int height)
{
    const int background = m_nBackgroundIndex;
    const auto isBackground = [&](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height || GetPixelColor(x, y) == kNoCell
            || GetPixelIndex(x, y, false) == background;
    };
    // What lies between a row's first and last pixel of the picture itself shows its reduced colour.
    const auto reducedColour = [&](int x, int y) -> std::int64_t {
        const int index = GetPixelIndex(x, y, false);
        return index >= 0 && index < static_cast<int>(m_palette.size()) ? m_palette[static_cast<std::size_t>(index)]
                                                                        : GetPixelColor(x, y);
    };
    // Rows are trimmed from both ends, and background enclosed between the ends is kept. In a row
    // B B R B R with B as background, the ends are columns 2 and 4, and column 3 gets the palette
    // colour of B.
    for (int y = -kFrame; y < height + kFrame; ++y) {
        int first = -kFrame;
        for (; first < width + kFrame && isBackground(first, y); ++first)
            Cell(first + kFrame, y + kFrame) = kNoCell;
        if (first >= width + kFrame)
            continue;
        int last = width + kFrame - 1;
        // Stopping at first keeps a row with a single pixel: both ends are then the same cell, and
        // the loop between them does not run.
        for (; last > first && isBackground(last, y); --last)
            Cell(last + kFrame, y + kFrame) = kNoCell;
        Cell(first + kFrame, y + kFrame) = GetPixelColor(first, y);
        Cell(last + kFrame, y + kFrame) = GetPixelColor(last, y);
        for (int x = first + 1; x < last; ++x)
            Cell(x + kFrame, y + kFrame) = reducedColour(x, y);
    }
}

// The background is the palette colour found most often along the picture's four edges. Corner
// pixels count twice, once for their row and once for their column. An empty palette leaves
// m_nBackgroundIndex as it was.
void CReducedImage::ChooseBackground()
{
    int width = 0, height = 0;
    GetSize(width, height);
    std::vector<long long> counts(m_palette.size(), 0);
    const auto count = [&](int x, int y) {
        const int index = GetPixelIndex(x, y, false);
        if (index >= 0 && index < static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(index)];
    };
    for (int x = 0; x < width; ++x) {
        count(x, 0);
        count(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        count(0, y);
        count(width - 1, y);
    }
    if (counts.empty())
        return;
    // max_element returns the first of equal counts, so on a tie the lower palette index wins.
    m_nBackgroundIndex = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void CReducedImage::FillFromSeed(int x, int y)
{
    const int column = x + kFrame;
    const int row = y + kFrame;
    int width = 0, height = 0;
    GetSize(width, height);
    // A seed off the picture, or on a pixel without colour, keeps nothing.
    const bool onPicture = x >= 0 && y >= 0 && x < width && y < height && CellValue(column, row) != kNoCell;
    if (onPicture) {
        const std::int64_t value = CellValue(column, row);
        // The colour is looked up before the palette is replaced below, while the seed's number
        // still refers to it.
        const int seedIndex = PaletteIndexOf(static_cast<int>(value));
        const unsigned long seedColour = seedIndex >= 0 && seedIndex < static_cast<int>(m_palette.size())
            ? m_palette[static_cast<std::size_t>(seedIndex)]
            : 0;
        // Cells are marked when they enter the queue, not when they leave it. A marked cell no
        // longer equals value, so none is queued twice and the fill comes to an end.
        Cell(column, row) = kReached;
        std::deque<std::pair<int, int>> queue{{column, row}};
        // The six neighbours of a cell: the diagonals (-1, -1) and (+1, +1) carry the fill nowhere.
        static constexpr std::pair<int, int> kSteps[] = {{-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}};
        while (!queue.empty()) {
            const auto [c, r] = queue.front();
            queue.pop_front();
            for (const auto& step : kSteps) {
                const int nc = c + step.first;
                const int nr = r + step.second;
                if (InGrid(nc, nr) && CellValue(nc, nr) == value) {
                    Cell(nc, nr) = kReached;
                    queue.emplace_back(nc, nr);
                }
            }
        }
        m_palette.assign(1, static_cast<std::uint32_t>(seedColour));
    } else {
        m_palette.clear();
    }
    // Reached cells become colour number 0, which is the one entry the new palette has.
    for (std::int64_t& cell : m_Grid)
        cell = cell == kReached ? 0 : kNoCell;
    // An index one past the last entry means that no entry is the background, so number 0 maps to
    // palette entry 0.
    m_nBackgroundIndex = static_cast<int>(m_palette.size());
    m_nLeafCount = static_cast<int>(m_palette.size());
}

// Undoes the shift GetPixelIndex makes when it leaves the background out: with background 2,
// numbers 0, 1, 2, 3 give entries 0, 1, 3, 4. The result may lie beyond the palette, so callers
// compare it with the size.
int CReducedImage::PaletteIndexOf(int colourNumber) const
{
    if (colourNumber < 0)
        return -1;
    return m_nBackgroundIndex >= 0 && colourNumber >= m_nBackgroundIndex ? colourNumber + 1 : colourNumber;
}

void CReducedImage::ModeFilter(int level)
{
    if (level < kLowestFilterLevel || m_Grid.empty())
        return;
    const int half = level > kWideFilterLevel ? 2 : 1;
    // The rank is the middle of the window, 5 of 9 or 13 of 25, so the cell gets the median of the
    // sorted numbers. Five cells of -1 among nine leave it empty; four of -1 and five of 2 make it
    // 2.
    const int rank = half == 2 ? 13 : 5;
    int largest = -1;
    for (const std::int64_t cell : m_Grid)
        largest = std::max(largest, static_cast<int>(cell));
    // counts[0] holds -1 and every cell beyond the grid, counts[v + 1] colour number v.
    std::vector<int> counts(static_cast<std::size_t>(largest) + 2);
    // The frame's own cells are not rewritten, but they count in the windows of the cells next to
    // them.
    for (int column = kFrame; column < m_nGridWidth - kFrame; ++column)
        for (int row = kFrame; row < m_nGridHeight - kFrame; ++row) {
            std::fill(counts.begin(), counts.end(), 0);
            for (int dc = -half; dc <= half; ++dc)
                for (int dr = -half; dr <= half; ++dr) {
                    const int c = column + dc;
                    const int r = row + dr;
                    const int value = InGrid(c, r) ? static_cast<int>(CellValue(c, r)) : kNoCell;
                    ++counts[static_cast<std::size_t>(std::max(value, kNoCell) + 1)];
                }
            int running = 0;
            for (std::size_t v = 0; v < counts.size(); ++v) {
                running += counts[v];
                if (running >= rank) {
                    Cell(column, row) = static_cast<std::int64_t>(v) - 1;
                    break;
                }
            }
        }
}

int CReducedImage::GetColorCount() const
{
    const int size = static_cast<int>(m_palette.size());
    return m_nBackgroundIndex >= 0 && m_nBackgroundIndex < size ? size - 1 : size;
}

// A negative position asks for the background's colour. Other positions go through m_SewingOrder
// to a colour number and from there to a palette entry, so without a sewing order they give
// kNoColour.
unsigned long CReducedImage::GetColor(int position) const
{
    const int size = static_cast<int>(m_palette.size());
    if (position < 0)
        return m_nBackgroundIndex >= 0 && m_nBackgroundIndex < size
            ? m_palette[static_cast<std::size_t>(m_nBackgroundIndex)]
            : kNoColour;
    if (position >= static_cast<int>(m_SewingOrder.size()))
        return kNoColour;
    const int index = PaletteIndexOf(m_SewingOrder[static_cast<std::size_t>(position)]);
    return index >= 0 && index < size ? m_palette[static_cast<std::size_t>(index)] : kNoColour;
}

int CReducedImage::GetGridIndex(int column, int row) const
{
    if (!InGrid(column, row))
        return kNoCell;
    // The remainder keeps the sign of the value, so -1 stays -1, while 2000003 gives 3.
    return static_cast<int>(CellValue(column, row) % kIndexModulus);
}

std::unique_ptr<Picture> CReducedImage::ToBitmap() const
{
    if (m_Grid.empty())
        return nullptr;
    auto picture = std::make_unique<Picture>(m_nGridWidth, m_nGridHeight, 0);
    for (int column = 0; column < m_nGridWidth; ++column)
        for (int row = 0; row < m_nGridHeight; ++row) {
            const std::int64_t value = CellValue(column, row);
            // The cell's value itself is drawn as a packed colour, with no look-up in the palette.
            // Empty cells keep the 0 the picture was filled with.
            if (value != kNoCell)
                picture->SetPixel(column, row, ArgbOf(static_cast<ColorRef>(value & 0xFFFFFF)));
        }
    return picture;
}

namespace {

constexpr int kBmpFileHeader = 14;
constexpr int kBmpInfoHeader = 40;
constexpr int kBmpBitsPerPixel = 24;

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    // The low byte goes first: 54 written with size 4 gives the bytes 54, 0, 0, 0.
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool CReducedImage::SaveBitmap(const std::filesystem::path& path) const
{
    if (m_Grid.empty())
        return false;
    // White stands in where no palette entry is the background.
    const unsigned long background = GetColor(-1) == kNoColour ? 0xFFFFFF : GetColor(-1);
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are filled up to 16.
    const auto rowBytes = static_cast<std::uint32_t>((m_nGridWidth * 3 + 3) / 4 * 4);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(m_nGridHeight);
    std::string bytes;
    bytes.reserve(kBmpFileHeader + kBmpInfoHeader + imageBytes);
    bytes += "BM";
    PutLittleEndian(bytes, kBmpFileHeader + kBmpInfoHeader + imageBytes, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, kBmpFileHeader + kBmpInfoHeader, 4);
    PutLittleEndian(bytes, kBmpInfoHeader, 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(m_nGridWidth), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(m_nGridHeight), 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, kBmpBitsPerPixel, 2);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, imageBytes, 4);
    // 72 dots per inch, in dots per metre.
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 0, 4);
    const auto palette = static_cast<int>(m_palette.size());
    // A bitmap with a positive height stores its bottom row first.
    for (int row = m_nGridHeight - 1; row >= 0; --row) {
        for (int column = 0; column < m_nGridWidth; ++column) {
            const int index = PaletteIndexOf(static_cast<int>(CellValue(column, row)));
            const unsigned long colour
                = index >= 0 && index < palette ? m_palette[static_cast<std::size_t>(index)] : background;
            // Bytes go out as blue, green, red, while the packed colour has red in its lowest
            // byte.
            bytes.push_back(static_cast<char>((colour >> 16) & 0xFF));
            bytes.push_back(static_cast<char>((colour >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(colour & 0xFF));
        }
        bytes.append(rowBytes - static_cast<std::uint32_t>(m_nGridWidth) * 3, '\0');
    }
    // An empty result from WriteFileAtomically counts as success.
    return WriteFileAtomically(path, bytes).empty();
}

} // namespace corvantia::interpreter
