/*
 * Checks the layout of a scanner's frame and turns its raw lines into opaque pixels. Callers test
 * the layout with IsUsableLayout first, since PaintFrame divides by bytesPerLine and reads samples
 * without checking that the line holds them. Each sample is scaled to 8 bits, then either sets the
 * pixel whole or, in a frame of one colour, is merged into what earlier frames left there.
 */
#include "platform/scanning/ScanFrames.h"

#include <algorithm>
#include <cstring>

namespace corvantia::scanning {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;

int ChannelsOf(FrameKind kind)
{
    return kind == FrameKind::Rgb ? 3 : 1;
}

/// The sample at an index of a line, scaled to 0 to 255. A one-bit grey sample of 1 is black; a one-bit colour
/// sample of 1 is the colour at full strength.
std::uint8_t Sample(const std::uint8_t* line, const FrameLayout& layout, int index)
{
    switch (layout.depth) {
    case 1: {
        // The leftmost pixel sits in the highest bit: index 10 is in byte 1, shifted down by 5.
        const bool set = (line[index / 8] >> (7 - index % 8)) & 1;
        return (set != (layout.kind == FrameKind::Gray)) ? 255 : 0;
    }
    case 16: {
        std::uint16_t value = 0;
        // memcpy reads the sample at any alignment; its high byte is kept, so 0xABCD gives 0xAB.
        std::memcpy(&value, line + 2 * index, sizeof value);
        return static_cast<std::uint8_t>(value >> 8);
    }
    default:
        return line[index];
    }
}

std::uint32_t Gray(std::uint8_t level)
{
    return kOpaque | (std::uint32_t{level} << 16) | (std::uint32_t{level} << 8) | level;
}

/// The bit position of a single colour frame's part in a pixel.
int ShiftOf(FrameKind kind)
{
    return kind == FrameKind::Red ? 16 : kind == FrameKind::Green ? 8 : 0;
}

} // namespace

bool IsUsableLayout(const FrameLayout& layout)
{
    if (layout.pixelsPerLine <= 0 || layout.bytesPerLine <= 0)
        return false;
    if (layout.depth != 1 && layout.depth != 8 && layout.depth != 16)
        return false;
    // Ten grey one-bit pixels need 10 bits, so at least 2 bytes a line; longer, padded lines pass.
    const long long bits = static_cast<long long>(layout.pixelsPerLine) * ChannelsOf(layout.kind) * layout.depth;
    return (bits + 7) / 8 <= layout.bytesPerLine;
}

void PaintFrame(Picture& picture, const FrameLayout& layout, std::span<const std::uint8_t> bytes)
{
    const int channels = ChannelsOf(layout.kind);
    const long long wholeLines = static_cast<long long>(bytes.size()) / layout.bytesPerLine;
    // A later frame may be longer or wider than the picture the first one sized; the surplus is
    // left out.
    const int lines = static_cast<int>(std::min<long long>(wholeLines, picture.Height()));
    const int width = std::min(layout.pixelsPerLine, picture.Width());
    for (int y = 0; y < lines; ++y) {
        const std::uint8_t* line = bytes.data() + static_cast<std::size_t>(y) * layout.bytesPerLine;
        for (int x = 0; x < width; ++x) {
            if (layout.kind == FrameKind::Gray) {
                picture.SetPixel(x, y, Gray(Sample(line, layout, x)));
            } else if (channels == 3) {
                const std::uint32_t red = Sample(line, layout, 3 * x);
                const std::uint32_t green = Sample(line, layout, 3 * x + 1);
                const std::uint32_t blue = Sample(line, layout, 3 * x + 2);
                picture.SetPixel(x, y, kOpaque | (red << 16) | (green << 8) | blue);
            } else {
                const int shift = ShiftOf(layout.kind);
                // Clears this colour's byte and keeps the others: a green sample of 0x40 turns
                // 0xff800000 into 0xff804000.
                const std::uint32_t kept = picture.Pixel(x, y) & ~(0xffu << shift);
                picture.SetPixel(x, y, kept | kOpaque | (std::uint32_t{Sample(line, layout, x)} << shift));
            }
        }
    }
}

} // namespace corvantia::scanning
