/*
 * Converts a picture into the bytes of a 24-bit packed bitmap and reads the size back from such
 * bytes. Both directions share the little-endian helpers and RowBytes, so their idea of the layout
 * stays the same.
 */
#include "designdb/PackedDib.h"

#include "platform/graphics/Picture.h"

namespace corvantia {
namespace {

constexpr std::size_t kHeaderBytes = 40;
constexpr int kBitsPerPixel = 24;
constexpr int kBytesPerPixel = 3;
/// Pixels per metre of 96 dots per inch.
constexpr std::uint32_t kPixelsPerMetre = 3780;

// Stores the low 16 bits, low byte first, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    Put16(bytes, at, value & 0xffff);
    Put16(bytes, at + 2, value >> 16);
}

std::int32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) | (std::uint32_t{bytes[at + 1]} << 8)
        | (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24));
}

// Rounds the row up to a multiple of four: 5 pixels take 15 bytes and give 16, while 4 pixels take
// 12 and stay 12.
std::size_t RowBytes(int width)
{
    return (static_cast<std::size_t>(width) * kBytesPerPixel + 3) & ~std::size_t{3};
}

} // namespace

std::vector<std::uint8_t> PackedDibFromPicture(const Picture& picture)
{
    const int width = picture.Width();
    const int height = picture.Height();
    const std::size_t rowBytes = RowBytes(width);
    // The zero fill supplies the row padding and the header fields not set below, among them
    // compression, where 0 means uncompressed.
    std::vector<std::uint8_t> dib(kHeaderBytes + rowBytes * static_cast<std::size_t>(height), 0);
    Put32(dib, 0, kHeaderBytes);
    Put32(dib, 4, static_cast<std::uint32_t>(width));
    Put32(dib, 8, static_cast<std::uint32_t>(height));
    Put16(dib, 12, 1);
    Put16(dib, 14, kBitsPerPixel);
    Put32(dib, 20, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height)));
    Put32(dib, 24, kPixelsPerMetre);
    Put32(dib, 28, kPixelsPerMetre);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up: with height 3, picture row 0 goes to stored row 2.
        std::size_t at = kHeaderBytes + rowBytes * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x, at += kBytesPerPixel) {
            const std::uint32_t argb = picture.Pixel(x, y);
            // Bytes go out as blue, green, red; the alpha byte is dropped.
            dib[at] = static_cast<std::uint8_t>(argb);
            dib[at + 1] = static_cast<std::uint8_t>(argb >> 8);
            dib[at + 2] = static_cast<std::uint8_t>(argb >> 16);
        }
    }
    return dib;
}

bool PackedDibSize(const std::vector<std::uint8_t>& dib, int& width, int& height)
{
    // The length test comes first so that Get32 cannot read past the end of a short vector.
    if (dib.size() < kHeaderBytes || Get32(dib, 0) != static_cast<std::int32_t>(kHeaderBytes))
        return false;
    width = Get32(dib, 4);
    height = Get32(dib, 8);
    // The sign tests must precede RowBytes, whose cast would turn a negative width into a huge
    // size. The outputs are already written by then, so they count only when the result is true.
    return width > 0 && height > 0 && dib.size() >= kHeaderBytes + RowBytes(width) * static_cast<std::size_t>(height);
}

} // namespace corvantia
