/*
 * Turns a picture's pixels into the bytes of a PNG file and can write them to disk. EncodePng
 * first lays out all rows uncompressed, then deflates them as one zlib stream, and only then
 * assembles the signature and the chunks in file order. The helpers append to a string that serves
 * as a byte buffer, so the order of calls is the order of the bytes. WritePng encodes without a
 * resolution and passes the result to WriteFileAtomically.
 */
#include "platform/graphics/PngFile.h"

#include "platform/files/UserFolders.h"
#include "platform/graphics/Picture.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace corvantia {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRgba = 6;
constexpr std::uint8_t kNoFilter = 0;
constexpr double kMetresPerInch = 0.0254;
constexpr std::uint8_t kUnitIsMetre = 1;

void PutU32(std::string& out, std::uint32_t value)
{
    // Highest byte first, the order PNG requires: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void PutChunk(std::string& out, const char* type, std::string_view data)
{
    // The length counts the data alone, while the checksum covers type and data; start is
    // therefore taken after the length is written.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc
        = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

/// Pixels per metre for a resolution in dots per inch, as a PNG file states it.
std::uint32_t PixelsPerMetre(double dpi)
{
    // Rounds to the nearest whole number: 96 dpi gives 3779.53, stored as 3780.
    return static_cast<std::uint32_t>(std::floor(dpi / kMetresPerInch + 0.5));
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture, double dpiX, double dpiY)
{
    if (picture.IsEmpty())
        return {};
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(picture.Width()));
    PutU32(header, static_cast<std::uint32_t>(picture.Height()));
    header += static_cast<char>(kBitDepth);
    header += static_cast<char>(kColourTypeRgba);
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace

    std::string rows;
    // One filter byte per row plus four bytes per pixel: 3 by 2 pixels need 2 * (1 + 12) = 26
    // bytes.
    rows.reserve(static_cast<std::size_t>(picture.Height()) * (1 + 4 * static_cast<std::size_t>(picture.Width())));
    for (int y = 0; y < picture.Height(); ++y) {
        rows += static_cast<char>(kNoFilter);
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t argb = picture.Pixel(x, y);
            // Alpha moves from the top byte to the end: 0x80112233 is written as 11 22 33 80.
            rows += static_cast<char>((argb >> 16) & 0xff);
            rows += static_cast<char>((argb >> 8) & 0xff);
            rows += static_cast<char>(argb & 0xff);
            rows += static_cast<char>(argb >> 24);
        }
    }
    // Goes in as the buffer's capacity and comes back as the length used, to which the buffer is
    // then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string file(kSignature);
    PutChunk(file, "IHDR", header);
    // Without two positive, finite values the chunk is left out. It has to come before IDAT.
    if (dpiX > 0 && dpiY > 0 && std::isfinite(dpiX) && std::isfinite(dpiY)) {
        std::string physical;
        PutU32(physical, PixelsPerMetre(dpiX));
        PutU32(physical, PixelsPerMetre(dpiY));
        physical += static_cast<char>(kUnitIsMetre);
        PutChunk(file, "pHYs", physical);
    }
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    return std::vector<std::uint8_t>(file.begin(), file.end());
}

std::string WritePng(const Picture& picture, const std::filesystem::path& path)
{
    // Tested here because EncodePng answers both an empty picture and a failed compression with no
    // bytes.
    if (picture.IsEmpty())
        return "an empty picture has no PNG form";
    const std::vector<std::uint8_t> bytes = EncodePng(picture);
    if (bytes.empty())
        return "the picture could not be compressed";
    return WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace corvantia
