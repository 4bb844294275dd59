/*
 * Decodes PCX pictures into 32-bit ARGB pixels and encodes pixels as run-length PCX with three
 * 8-bit planes. Decoding reads and checks the header, unpacks the scan lines of all planes into
 * one buffer, then builds each pixel from a palette or straight from the colour planes. The later
 * steps index without checks of their own and rely on what the header step has refused. Data that
 * ends early raises a ReadError, which becomes an empty result.
 */
#include "platform/graphics/PcxFile.h"

#include "platform/io/ByteReader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvantia {

namespace {

constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kRunLength = 1;
constexpr std::size_t kHeaderSize = 128;
// A byte with both top bits set carries a repeat count in its low six bits, and the value to
// repeat follows. Any other byte stands for itself.
constexpr std::uint8_t kRunMarker = 0xC0;
constexpr std::uint8_t kLongestRun = 0x3F;
/// The 256-colour palette at the end of an 8-bit picture, after its marker byte.
constexpr std::uint8_t kPaletteMarker = 0x0C;
constexpr std::size_t kPaletteSize = 768;
/// Pictures larger than this on a side are damaged or hostile files.
constexpr int kLargestSide = 16384;

struct PcxHeader {
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
    int planes = 0;
    // Counts the bytes of one plane's line, padding included; a full row takes this many for each
    // plane.
    int bytesPerLine = 0;
    bool runLength = false;
    std::array<std::uint8_t, 48> egaPalette{};
};

std::optional<PcxHeader> ReadHeader(ByteReader& reader)
{
    if (reader.Size() < kHeaderSize || reader.ReadU8() != kManufacturer)
        return std::nullopt;
    // The version byte is passed over, so files of any version go on to the layout checks.
    reader.Skip(1);
    PcxHeader header;
    header.runLength = reader.ReadU8() == kRunLength;
    header.bitsPerPixel = reader.ReadU8();
    const int xMin = reader.ReadU16LE();
    const int yMin = reader.ReadU16LE();
    const int xMax = reader.ReadU16LE();
    const int yMax = reader.ReadU16LE();
    // The bounds are inclusive, so 0 to 639 is 640 pixels. Reversed bounds give zero or less and
    // are refused below.
    header.width = xMax - xMin + 1;
    header.height = yMax - yMin + 1;
    header.dpiX = reader.ReadU16LE();
    header.dpiY = reader.ReadU16LE();
    const auto palette = reader.ReadSpan(header.egaPalette.size());
    std::copy(palette.begin(), palette.end(), header.egaPalette.begin());
    reader.Skip(1);
    header.planes = reader.ReadU8();
    header.bytesPerLine = reader.ReadU16LE();
    // The pixel data begins at byte 128, whatever the rest of the header holds.
    reader.Seek(kHeaderSize);
    if (header.width <= 0 || header.height <= 0 || header.width > kLargestSide || header.height > kLargestSide)
        return std::nullopt;
    const bool indexed = header.planes == 1
        && (header.bitsPerPixel == 1 || header.bitsPerPixel == 2 || header.bitsPerPixel == 4
            || header.bitsPerPixel == 8);
    const bool planar = (header.planes == 4 && header.bitsPerPixel == 1)
        || ((header.planes == 3 || header.planes == 4) && header.bitsPerPixel == 8);
    if (!indexed && !planar)
        return std::nullopt;
    // Pixels are later looked up by x within a line, so a line too short for the width would lead
    // into the next plane or past the buffer. Ten 1-bit pixels in a 1-byte line are refused, as 8
    // is less than 10.
    if (header.bytesPerLine * 8 < header.width * header.bitsPerPixel)
        return std::nullopt;
    return header;
}

/// The scan lines of all planes, unpacked; throws when the data ends first.
std::vector<std::uint8_t> ReadScanLines(ByteReader& reader, const PcxHeader& header)
{
    // The factors are widened before multiplying, because the largest accepted header gives a
    // product beyond the range of int.
    const std::size_t total = static_cast<std::size_t>(header.bytesPerLine) * static_cast<std::size_t>(header.planes)
        * static_cast<std::size_t>(header.height);
    if (!header.runLength) {
        const auto span = reader.ReadSpan(total);
        return {span.begin(), span.end()};
    }
    // Every byte of data yields at most 63 bytes of picture: a larger claim is refused before anything is made.
    if (total / kLongestRun > reader.Remaining())
        throw ReadError("the picture is larger than its data", reader.Position());
    std::vector<std::uint8_t> lines;
    lines.reserve(total);
    while (lines.size() < total) {
        std::uint8_t value = reader.ReadU8();
        std::size_t count = 1;
        // The bytes C5 20 give five bytes of 20. A count of zero adds nothing but still uses up
        // input, so the loop cannot stall.
        if ((value & kRunMarker) == kRunMarker) {
            count = value & kLongestRun;
            value = reader.ReadU8();
        }
        // Runs may cross from one line or plane into the next. One that passes the end of the
        // picture is cut, so the buffer holds exactly `total` bytes.
        count = std::min(count, total - lines.size());
        lines.insert(lines.end(), count, value);
    }
    return lines;
}

std::uint32_t Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xff000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

/// The colours of an indexed picture: the 256-colour palette at the end, the header's 16 colours, or black and
/// white for one bit.
std::vector<std::uint32_t> IndexedColours(std::span<const std::uint8_t> bytes, const PcxHeader& header)
{
    std::vector<std::uint32_t> colours;
    // The size is tested first so that the marker's index cannot wrap below zero: header, marker
    // and palette need at least 897 bytes.
    if (header.bitsPerPixel == 8 && bytes.size() >= kHeaderSize + kPaletteSize + 1
        && bytes[bytes.size() - kPaletteSize - 1] == kPaletteMarker) {
        const auto palette = bytes.subspan(bytes.size() - kPaletteSize);
        for (std::size_t i = 0; i < 256; ++i)
            colours.push_back(Opaque(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]));
        return colours;
    }
    // Without a palette at the end, the 8-bit values are taken as shades of grey.
    if (header.bitsPerPixel == 8) {
        for (int i = 0; i < 256; ++i)
            colours.push_back(
                Opaque(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)));
        return colours;
    }
    if (header.bitsPerPixel == 1 && header.planes == 1)
        return {Opaque(0, 0, 0), Opaque(255, 255, 255)};
    // Serves the 2-bit and 4-bit pictures and the four 1-bit planes; 2-bit pixels reach only the
    // first four entries.
    for (std::size_t i = 0; i < 16; ++i)
        colours.push_back(Opaque(header.egaPalette[3 * i], header.egaPalette[3 * i + 1], header.egaPalette[3 * i + 2]));
    return colours;
}

// Reads one pixel from a packed line, the leftmost in the highest bits. For x 5 at 2 bits the
// offset is 10, so byte 1 is shifted right by 4 and masked with 3. Only widths of 1, 2, 4 or 8
// work, as a pixel must not straddle two bytes.
int BitsAt(const std::uint8_t* line, int x, int bits)
{
    const int bit = x * bits;
    return (line[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
}

Picture Unpacked(const std::vector<std::uint8_t>& lines, const PcxHeader& header, std::span<const std::uint8_t> bytes)
{
    Picture picture(header.width, header.height);
    const std::size_t stride = static_cast<std::size_t>(header.bytesPerLine);
    const std::size_t row = stride * static_cast<std::size_t>(header.planes);
    const bool truecolour = header.bitsPerPixel == 8 && header.planes >= 3;
    const std::vector<std::uint32_t> colours
        = truecolour ? std::vector<std::uint32_t>() : IndexedColours(bytes, header);
    for (int y = 0; y < header.height; ++y) {
        const std::uint8_t* line = lines.data() + row * static_cast<std::size_t>(y);
        for (int x = 0; x < header.width; ++x) {
            std::uint32_t argb = 0;
            if (truecolour) {
                const std::size_t at = static_cast<std::size_t>(x);
                // A row holds its planes one after another, so the same x lies one stride further
                // on for each colour.
                argb = Opaque(line[at], line[stride + at], line[2 * stride + at]);
                if (header.planes == 4)
                    argb = (argb & 0x00ffffffu) | (static_cast<std::uint32_t>(line[3 * stride + at]) << 24);
            } else if (header.planes == 4) {
                int index = 0;
                // Plane 0 gives the lowest bit of the index: bits 1, 0, 1, 0 from planes 0 to 3
                // select colour 5.
                for (int plane = 0; plane < 4; ++plane)
                    index |= BitsAt(line + stride * static_cast<std::size_t>(plane), x, 1) << plane;
                argb = colours[static_cast<std::size_t>(index)];
            } else {
                argb = colours[static_cast<std::size_t>(BitsAt(line, x, header.bitsPerPixel)) % colours.size()];
            }
            picture.SetPixel(x, y, argb);
        }
    }
    return picture;
}

void PutU16(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Splits a run into pieces of at most 63, so 130 becomes 63, 63 and 4. A single byte with both top
// bits set also needs a count, since a decoder would take it for a marker: C8 is written as C1 C8.
void PutRun(std::vector<std::uint8_t>& out, std::uint8_t value, std::size_t count)
{
    while (count > 0) {
        const std::size_t run = std::min<std::size_t>(count, kLongestRun);
        if (run > 1 || (value & kRunMarker) == kRunMarker)
            out.push_back(static_cast<std::uint8_t>(kRunMarker | run));
        out.push_back(value);
        count -= run;
    }
}

} // namespace

std::optional<DecodedPicture> DecodePcx(std::span<const std::uint8_t> bytes)
{
    try {
        ByteReader reader(bytes);
        const auto header = ReadHeader(reader);
        if (!header)
            return std::nullopt;
        const std::vector<std::uint8_t> lines = ReadScanLines(reader, *header);
        DecodedPicture decoded;
        // The whole input goes along with the lines, because the 256-colour palette lies at its
        // end.
        decoded.picture = Unpacked(lines, *header, bytes);
        decoded.dpiX = header->dpiX;
        decoded.dpiY = header->dpiY;
        return decoded;
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

std::vector<std::uint8_t> EncodePcx(const Picture& picture, double dpiX, double dpiY)
{
    const int width = std::clamp(picture.Width(), 0, 0xFFFF);
    const int height = std::clamp(picture.Height(), 0, 0xFFFF);
    // Pads lines to an even number of bytes: a width of 5 takes 6.
    const int bytesPerLine = width + (width % 2);
    std::vector<std::uint8_t> out = {kManufacturer, kVersion, kRunLength, 8};
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, std::max(width - 1, 0));
    PutU16(out, std::max(height - 1, 0));
    PutU16(out, static_cast<int>(std::lround(std::clamp(dpiX, 0.0, 65535.0))));
    PutU16(out, static_cast<int>(std::lround(std::clamp(dpiY, 0.0, 65535.0))));
    // Zeroes the 16-colour palette and the reserved byte, which puts the plane count at offset 65,
    // where ReadHeader looks for it.
    out.resize(out.size() + 48 + 1, 0);
    out.push_back(3);
    PutU16(out, bytesPerLine);
    PutU16(out, 1);
    out.resize(kHeaderSize, 0);
    // The buffer starts as zeros and only `width` bytes are overwritten, so the padding byte stays
    // 0.
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(bytesPerLine));
    for (int y = 0; y < height; ++y) {
        // The shifts pick red, green and blue in plane order; alpha is not stored.
        for (int shift : {16, 8, 0}) {
            for (int x = 0; x < width; ++x)
                plane[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(picture.Pixel(x, y) >> shift);
            // Each plane's line is packed by itself, so no run crosses a line end, although
            // ReadScanLines would accept one.
            for (std::size_t x = 0; x < plane.size();) {
                std::size_t run = 1;
                while (x + run < plane.size() && plane[x + run] == plane[x])
                    ++run;
                PutRun(out, plane[x], run);
                x += run;
            }
        }
    }
    return out;
}

} // namespace corvantia
