/*
 * Turns a picture into a stream of relative stitch moves, one pattern element for each pixel of a
 * scaled-down copy. BuildFromImage asks the settings page, prepares and scales the copy and hands
 * it to BuildFromElements, which writes either one grey layer or three colour layers. A lower
 * level means a darker value and a denser pattern. A stitch takes two signed bytes, dx and dy; a
 * jump or colour change takes four, opened by a mark byte. The finished stream is walked again to
 * centre it and then to join short horizontal stitches.
 */
#include "artwork/pixelfill/PixelFill.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureScaling.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace corvantia {

namespace {

/// The element size the pattern tables are written for.
constexpr int kTableSize = 24;
constexpr int kGreyLevels = 12;
constexpr int kColourLevels = 5;

using Step = int[2];

// Steps are dx, dy pairs. In each grey and colour table dx adds up to 24 and dy to 0, so an
// element ends one element width further on at the height where it began, and the next can follow
// directly. A changed table must keep both sums and use multiples of 3.
constexpr Step kGrey1[]
    = {{0, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {0, -24}};
constexpr Step kGrey2[] = {{3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}};
constexpr Step kGrey3[] = {{3, 24}, {6, -24}, {3, 24}, {3, -24}, {6, 24}, {3, -24}};
constexpr Step kGrey4[] = {{3, 24}, {6, -18}, {3, 18}, {3, -18}, {6, 18}, {3, -24}};
constexpr Step kGrey5[] = {{6, 24}, {6, -24}, {6, 24}, {6, -24}};
constexpr Step kGrey6[] = {{6, 24}, {6, -24}, {6, 18}, {6, -18}};
constexpr Step kGrey7[] = {{6, 21}, {6, -15}, {6, 15}, {6, -21}};
constexpr Step kGrey8[] = {{9, 21}, {3, -15}, {3, 15}, {9, -21}};
constexpr Step kGrey9[] = {{6, 0}, {6, 21}, {6, -21}, {6, 0}};
constexpr Step kGrey10[] = {{6, 0}, {6, 15}, {6, -15}, {6, 0}};
constexpr Step kGrey11[] = {{12, 0}, {0, 12}, {0, -12}, {12, 0}};
constexpr Step kGrey12[] = {{24, 0}};

constexpr Step kColour1[] = {{3, 0}, {0, 24}, {0, -24}, {9, 0}, {0, 24}, {0, -24}, {9, 0}, {0, 24}, {0, -24}, {3, 0}};
constexpr Step kColour2[] = {{6, 0}, {0, 24}, {0, -24}, {12, 0}, {0, 24}, {0, -24}, {6, 0}};
constexpr Step kColour3[] = {{6, 0}, {0, 24}, {0, -24}, {12, 0}, {0, 12}, {0, -12}, {6, 0}};
constexpr Step kColour4[] = {{12, 0}, {0, 15}, {0, -15}, {12, 0}};
constexpr Step kColour5[] = {{24, 0}};

// The tables differ in length, so each is held as a pointer with its count.
struct Pattern {
    const Step* steps;
    int count;
};
template <std::size_t N> constexpr Pattern Of(const Step (&steps)[N])
{
    return {steps, static_cast<int>(N)};
}

constexpr std::array<Pattern, kGreyLevels> kGreyPatterns{Of(kGrey1), Of(kGrey2), Of(kGrey3), Of(kGrey4), Of(kGrey5),
    Of(kGrey6), Of(kGrey7), Of(kGrey8), Of(kGrey9), Of(kGrey10), Of(kGrey11), Of(kGrey12)};
constexpr std::array<Pattern, kColourLevels> kColourPatterns{
    Of(kColour1), Of(kColour2), Of(kColour3), Of(kColour4), Of(kColour5)};

/// The upper grey values of each level, darkest first.
constexpr std::array<unsigned, kGreyLevels - 1> kGreyLevelTops{51, 82, 98, 109, 118, 127, 136, 145, 156, 174, 203};

/// A table value at another element size; the tables hold multiples of 3.
int Scaled(int value, int elementSize)
{
    // Dividing by 3 first is exact for table values: 21 becomes 14, 28 or 35, and the full 24
    // becomes 16, 32 or 40. Other sizes get the table value unchanged.
    switch (elementSize) {
    case 16:
        return value / 3 * 2;
    case 32:
        return value / 3 * 4;
    case 40:
        return value / 3 * 5;
    default:
        return value;
    }
}

class WindowlessPhotoFillPage final : public PhotoFillSettingsPage {
public:
    // Accepts the settings as they were passed in, so a build can run without a window.
    bool Ask(PhotoFillSettings&) override { return true; }
};

// Not owned: a page set here must stay alive while it is set. Null selects the windowless page.
PhotoFillSettingsPage* g_page = nullptr;

/// The three bytes of a pixel in the order of a 24-bit bitmap: blue, green, red.
std::uint8_t ByteOf(std::uint32_t argb, int index)
{
    return static_cast<std::uint8_t>((argb >> (8 * index)) & 0xFF);
}

std::uint8_t GreyOf(std::uint32_t argb)
{
    // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255.
    const int value = (ByteOf(argb, 2) * 299 + ByteOf(argb, 1) * 587 + ByteOf(argb, 0) * 114 + 500) / 1000;
    return static_cast<std::uint8_t>(value);
}

std::uint32_t GreyPixel(std::uint8_t grey)
{
    return 0xFF000000u | (std::uint32_t(grey) << 16) | (std::uint32_t(grey) << 8) | grey;
}

/// Spreads the grey values of a grey picture over the whole range by their histogram.
void EqualizeContrast(Picture& picture)
{
    std::array<long long, 256> histogram{};
    for (const std::uint32_t pixel : picture.Pixels())
        ++histogram[ByteOf(pixel, 0)];
    const long long total = static_cast<long long>(picture.Pixels().size());
    std::array<std::uint8_t, 256> mapped{};
    long long below = 0;
    for (int v = 0; v < 256; ++v) {
        below += histogram[std::size_t(v)];
        // The new value is the share of pixels at or below v, scaled to 255 and rounded. Values
        // 10, 10, 50 and 200 become 128, 128, 191 and 255. Reading one channel suffices because
        // the picture is already grey.
        mapped[std::size_t(v)] = static_cast<std::uint8_t>(total > 0 ? (255 * below + total / 2) / total : v);
    }
    for (std::uint32_t& pixel : picture.Pixels())
        pixel = GreyPixel(mapped[ByteOf(pixel, 0)]);
}

/// Lightens (positive) or darkens every channel by the brightness.
void AdjustBrightness(Picture& picture, int brightness)
{
    for (std::uint32_t& pixel : picture.Pixels()) {
        std::uint32_t adjusted = pixel & 0xFF000000u;
        // The sum is clamped for each channel, so it cannot carry into the next one; alpha is
        // kept.
        for (int i = 0; i < 3; ++i)
            adjusted |= std::uint32_t(std::clamp(ByteOf(pixel, i) + brightness, 0, 255)) << (8 * i);
        pixel = adjusted;
    }
}

} // namespace

PhotoFillSettingsPage& CurrentPhotoFillSettingsPage()
{
    static WindowlessPhotoFillPage windowless;
    return g_page ? *g_page : windowless;
}

void SetPhotoFillSettingsPage(PhotoFillSettingsPage* page)
{
    g_page = page;
}

int CPixelFill::GetGreyLevel(unsigned grey)
{
    // Finds the first top that is not below the value, so tops belong to their own level: 51 gives
    // 1, 52 gives 2, 203 gives 11, and anything above falls past the end to 12.
    const auto* top = std::lower_bound(kGreyLevelTops.begin(), kGreyLevelTops.end(), grey);
    return static_cast<int>(top - kGreyLevelTops.begin()) + 1;
}

void CPixelFill::AppendBytes(const std::int8_t* bytes, std::size_t count)
{
    m_stream.insert(m_stream.end(), bytes, bytes + count);
}

void CPixelFill::AddStitch(int dx, int dy)
{
    const std::int8_t bytes[]{static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
    AppendBytes(bytes, 2);
}

void CPixelFill::AddJump(int dx, int dy)
{
    const std::int8_t bytes[]{kFunctionMark, kJumpCode, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
    AppendBytes(bytes, 4);
}

void CPixelFill::AddElement(const int (*pattern)[2], int count, bool mirrored, int elementSize)
{
    for (int i = 0; i < count; ++i) {
        const int dx = Scaled(pattern[i][0], elementSize);
        // Only dx changes sign on a mirrored row. At size 16 the step {3, -24} becomes (-2, -16).
        AddStitch(mirrored ? -dx : dx, Scaled(pattern[i][1], elementSize));
    }
}

void CPixelFill::AddGreyElement(int level, bool mirrored, int elementSize)
{
    // Levels count from 1 and are clamped, so a level just past the end uses the last pattern.
    const Pattern& pattern = kGreyPatterns[std::size_t(std::clamp(level, 1, kGreyLevels) - 1)];
    AddElement(pattern.steps, pattern.count, mirrored, elementSize);
}

void CPixelFill::AddColourElement(int level, bool mirrored, int elementSize)
{
    const Pattern& pattern = kColourPatterns[std::size_t(std::clamp(level, 1, kColourLevels) - 1)];
    AddElement(pattern.steps, pattern.count, mirrored, elementSize);
}

void CPixelFill::AddColourChange()
{
    const std::int8_t bytes[]{kFunctionMark, kColourChangeCode, 0, 0};
    AppendBytes(bytes, 4);
}

void CPixelFill::AddTieIn()
{
    // The three moves add up to zero, so the position afterwards is unchanged.
    AddStitch(0, 0);
    AddStitch(4, 0);
    AddStitch(-4, 0);
}

void CPixelFill::AddLayerOffset(int pass, bool negateX, bool negateY)
{
    // Each pass gets its own small shift, so the three colour layers do not start from the same
    // point.
    constexpr int kOffsets[3][2] = {{1, 1}, {-3, 0}, {-1, -1}};
    const int* offset = kOffsets[std::clamp(pass, 0, 2)];
    AddJump(negateX ? -offset[0] : offset[0], negateY ? -offset[1] : offset[1]);
}

void CPixelFill::AddRowStep(int elementSize)
{
    // Positive y points up, so the next row lies one element lower.
    AddStitch(0, -elementSize);
}

void CPixelFill::AddEdgeJumps(int left, int up, int elementSize, bool keepAll)
{
    // One jump fewer upwards than asked, because elements rise from their base line. For 10 by 10
    // elements of 24, 5 jumps left and 4 up start at (-120, 96); the top row reaches 120 and the
    // last base line is 96 - 9 * 24 = -120.
    const int lefts = keepAll ? left : left - 1;
    for (int i = 0; i < lefts; ++i)
        AddJump(-elementSize, 0);
    for (int i = 0; i < up - 1; ++i)
        AddJump(0, elementSize);
}

bool CPixelFill::BuildFromImage(const Picture* source)
{
    if (!source || source->IsEmpty())
        return false;
    PhotoFillSettings settings;
    settings.pictureWidth = source->Width();
    settings.pictureHeight = source->Height();
    // Every picture of the program is held in full colour.
    settings.colourDepth = PhotoFillSettings::kColour;
    // Declining the page leaves this object untouched, as no member has been written yet.
    if (!CurrentPhotoFillSettingsPage().Ask(settings))
        return false;
    Picture prepared = *source;
    {
        const WaitCursor wait;
        const bool grey = settings.colourDepth == PhotoFillSettings::kBlackAndWhite;
        if (grey) {
            // Grey comes first because the equalizing reads a single channel. Brightness follows
            // it, since the equalizing would otherwise spread the shifted values again.
            for (std::uint32_t& pixel : prepared.Pixels())
                pixel = GreyPixel(GreyOf(pixel));
            if (settings.equalizeContrast)
                EqualizeContrast(prepared);
        }
        if (settings.brightness != 0)
            AdjustBrightness(prepared, settings.brightness);
        const int across = std::max(1, settings.elementsAcross);
        const int down = std::max(1, settings.elementsDown);
        // After this one pixel stands for one element; the counts are raised to at least 1
        // beforehand.
        prepared = ScalePictureBicubic(prepared, across, down);
        m_bHidePicture = settings.hidePicture;
        m_bColumnBorder = settings.columnBorder;
        m_nColumnWidth = settings.columnWidth;
        if (prepared.IsEmpty()) {
            CurrentPrompts().Beep();
            return false;
        }
        BuildFromElements(prepared, !grey, settings);
    }
    return true;
}

void CPixelFill::WalkElements(const Picture& elements, int byteIndex, bool colour, const PhotoFillSettings& settings)
{
    const int w = elements.Width();
    const int h = elements.Height();
    const int size = settings.elementSize;
    for (int r = 0; r < h; ++r) {
        const bool mirrored = r % 2 != 0;
        for (int i = 0; i < w; ++i) {
            // Odd rows run backwards, so each starts at the side where the row before ended. With
            // w = 4, row 1 visits 3, 2, 1, 0.
            const int x = mirrored ? w - 1 - i : i;
            const std::uint32_t pixel = elements.Pixel(x, r);
            if (colour) {
                const int v = ByteOf(pixel, byteIndex);
                // Both formulas end at 5 for 255, as 255 / 65 + 2 and 255 / 55 + 1. Size 16 begins
                // at 2 and so leaves out the densest pattern.
                AddColourElement(size == 16 ? v / 65 + 2 : v / 55 + 1, mirrored, size);
            } else {
                const int v = ByteOf(pixel, 0);
                // Values from 252 give 252 / 21 + 1 = 13, which AddGreyElement clamps to 12.
                AddGreyElement(settings.linearDistribution ? v / 21 + 1 : GetGreyLevel(unsigned(v)), mirrored, size);
            }
        }
        // No step after the last row: h rows need h - 1 steps, the number the jumps back up count
        // on.
        if (r + 1 < h)
            AddRowStep(size);
    }
}

void CPixelFill::BuildFromElements(const Picture& elements, bool colour, const PhotoFillSettings& settings)
{
    m_stream.clear();
    const int w = elements.Width();
    const int h = elements.Height();
    const int size = settings.elementSize;
    AddEdgeJumps(w / 2, h / 2, size, true);
    if (!colour) {
        AddTieIn();
        WalkElements(elements, 0, false, settings);
        if (h % 2 == 0) {
            AddEdgeJumps(0, h / 2, size, true);
        } else {
            AddEdgeJumps(w / 2, h / 2, size, true);
        }
    } else {
        // The pass number is also the byte index, so the layers follow as blue, green and red,
        // with a colour change after each but the last.
        for (int pass = 0; pass < 3; ++pass) {
            AddLayerOffset(pass, false, false);
            AddTieIn();
            WalkElements(elements, pass, true, settings);
            if (pass == 2)
                break;
            AddColourChange();
            if (h % 2 == 0) {
                // An even number of rows ends at the left edge, so undoing the offset and jumping
                // up h - 1 elements reaches the start of the layer again.
                AddLayerOffset(pass, true, true);
                AddEdgeJumps(0, h, size, true);
            } else {
                AddLayerOffset(pass, true, false);
                // An odd number of rows ends at the right edge. Without keepAll one jump is
                // dropped, so w + 1 gives the w jumps that cross the full width.
                AddEdgeJumps(w + 1, h, size, false);
            }
        }
    }
    CentreStream();
    MergeHorizontalMoves(size);
}

void CPixelFill::CentreStream()
{
    m_stream.shrink_to_fit();
    if (m_stream.empty())
        return;
    // The extents start at the origin, so the starting point counts as part of the design.
    m_extents = {};
    int x = 0;
    int y = 0;
    for (std::size_t i = 0; i < m_stream.size();) {
        if (m_stream[i] == kFunctionMark) {
            // A record cut short ends the walk before anything has been shifted.
            if (i + 3 >= m_stream.size())
                return;
            x += m_stream[i + 2];
            y += m_stream[i + 3];
            i += 4;
        } else {
            if (i + 1 >= m_stream.size())
                return;
            x += m_stream[i];
            y += m_stream[i + 1];
            i += 2;
        }
        m_extents.left = std::min(m_extents.left, x);
        m_extents.right = std::max(m_extents.right, x);
        m_extents.top = std::max(m_extents.top, y);
        m_extents.bottom = std::min(m_extents.bottom, y);
    }
    const int cx = (m_extents.left + m_extents.right) / 2;
    const int cy = (m_extents.top + m_extents.bottom) / 2;
    m_extents.left -= cx;
    m_extents.right -= cx;
    m_extents.top -= cy;
    m_extents.bottom -= cy;
    // All moves are relative, so changing the first record shifts everything after it. When the
    // stream opens with a jump, bytes 2 and 3 are its dx and dy: extents from -120 to 136 give cx
    // = 8, and a dx of -24 becomes -32.
    if (m_stream.size() > 3) {
        m_stream[2] = static_cast<std::int8_t>(m_stream[2] - cx);
        m_stream[3] = static_cast<std::int8_t>(m_stream[3] - cy);
    }
}

void CPixelFill::MergeHorizontalMoves(int limit)
{
    // Built separately and swapped in at the end, so an early return on a short record leaves the
    // stream as it was.
    std::vector<std::int8_t> merged;
    merged.reserve(1024);
    std::int8_t pending = 0;
    const auto flush = [&] {
        if (pending != 0)
            merged.insert(merged.end(), {pending, 0});
        pending = 0;
    };
    for (std::size_t i = 0; i < m_stream.size();) {
        if (m_stream[i] == kFunctionMark) {
            if (i + 3 >= m_stream.size())
                return;
            // The saved-up move is written first, so a jump or colour change still happens at the
            // right position.
            flush();
            merged.insert(merged.end(), m_stream.begin() + std::ptrdiff_t(i), m_stream.begin() + std::ptrdiff_t(i + 4));
            i += 4;
            continue;
        }
        if (i + 1 >= m_stream.size())
            return;
        const std::int8_t dx = m_stream[i];
        const std::int8_t dy = m_stream[i + 1];
        i += 2;
        // Stitches with a vertical part, and zero moves, are copied as they are and end a run.
        if (dx == 0 || dy != 0) {
            flush();
            merged.insert(merged.end(), {dx, dy});
            continue;
        }
        // The limit is the element size. With 24, moves of 12, 12 and 6 collect 24, then 30 would
        // be too long, so 24 is written and 6 carried on. The sum is formed as an int, before it
        // is narrowed to a byte.
        if (std::abs(pending + dx) > limit) {
            merged.insert(merged.end(), {pending, 0});
            pending = 0;
        }
        pending = static_cast<std::int8_t>(pending + dx);
    }
    // A run that reaches the end of the stream has no later record to write it out.
    flush();
    if (!merged.empty())
        m_stream = std::move(merged);
}

} // namespace corvantia
