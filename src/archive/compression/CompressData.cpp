/*
 * Compresses and inflates memory blocks with zlib. CCompressData keeps its result until it is
 * released or replaced, while CDecompressData holds no state between calls. Decompress needs the
 * uncompressed size beforehand, which DecompressGZ can read from a gzip member together with the
 * CRC; Decompress2 grows its output instead and needs neither. A z_stream that was opened is ended
 * in the same function.
 */
#include "archive/compression/CompressData.h"

#include "platform/serial/Archive.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace corvantia {

namespace {

// zlib's largest window, 15 bits, plus 16 to select gzip framing in place of zlib framing.
constexpr int GzipWindowBits = 31;
constexpr int DefaultMemoryLevel = 8;
// Gzip framing takes 10 header and 8 trailer bytes, zlib framing 2 and 4: 18 - 6 = 12 more.
constexpr std::size_t GzipExtraFraming = 12;
constexpr std::size_t InputPiece = 4096;
constexpr std::size_t OutputPiece = 32768;

constexpr std::uint8_t GzipHeaderCrc = 2;
constexpr std::uint8_t GzipExtra = 4;
constexpr std::uint8_t GzipName = 8;
constexpr std::uint8_t GzipComment = 16;
constexpr std::size_t GzipFixedHeader = 10;
constexpr std::size_t GzipTrailer = 8;

/// zlib counts in 32-bit words; larger blocks are handed over in steps.
constexpr std::size_t MaxStep = std::numeric_limits<uInt>::max();

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (count > 0) {
        const std::size_t step = std::min(count, MaxStep);
        crc = crc32(crc, bytes, static_cast<uInt>(step));
        bytes += step;
        count -= step;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

// The shifts leave room for overhead on data that does not shrink: 16384 bytes give 16384 + 4 + 1
// + 11 = 16400, or 16412 with gzip.
std::size_t CCompressData::Bound(std::size_t count, bool gzip)
{
    return count + (count >> 12) + (count >> 14) + 11 + (gzip ? GzipExtraFraming : 0);
}

bool CCompressData::Compress(const void* source, std::size_t count, std::uint32_t* crc, bool gzip)
{
    m_buffer.reset();
    m_length = 0;
    const std::size_t bound = Bound(count, gzip);
    auto buffer = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bound]);
    z_stream stream{};
    const int init = gzip ? deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, DefaultMemoryLevel,
                         Z_DEFAULT_STRATEGY)
                          : deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    if (init != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
    stream.next_out = buffer.get();
    std::size_t inputLeft = count;
    std::size_t outputLeft = bound;
    int status = Z_OK;
    // zlib advances next_in and next_out itself, so a pass sets just the counts. Z_FINISH waits
    // until the step covers all remaining input, as it ends the stream.
    while (status == Z_OK) {
        const std::size_t inStep = std::min(inputLeft, MaxStep);
        const std::size_t outStep = std::min(outputLeft, MaxStep);
        stream.avail_in = static_cast<uInt>(inStep);
        stream.avail_out = static_cast<uInt>(outStep);
        status = deflate(&stream, inStep == inputLeft ? Z_FINISH : Z_NO_FLUSH);
        inputLeft -= inStep - stream.avail_in;
        outputLeft -= outStep - stream.avail_out;
        // Z_BUF_ERROR says that a call could make no progress, which is not fatal while the buffer
        // has room for another step.
        if (status == Z_BUF_ERROR && outputLeft > 0)
            status = Z_OK;
    }
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return false;
    if (crc)
        *crc = Crc32(static_cast<const std::uint8_t*>(source), count);
    m_buffer = std::move(buffer);
    m_length = bound - outputLeft;
    return true;
}

std::unique_ptr<std::uint8_t[]> CCompressData::ReleaseCompressedBuffer()
{
    m_length = 0;
    return std::move(m_buffer);
}

void CCompressData::SaveCompressedData(CArchive& ar) const
{
    if (m_buffer)
        ar.Write(m_buffer.get(), m_length);
}

CDecompressData::Result CDecompressData::Decompress(
    const void* source, std::size_t count, void* destination, std::size_t size, std::uint32_t expectedCrc, bool gzip)
{
    // Both blocks go to zlib in a single call, so larger ones are refused here, not split into
    // steps as in Compress.
    if (count > MaxStep || size > MaxStep)
        return shortage;
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = static_cast<Bytef*>(destination);
    stream.avail_out = static_cast<uInt>(size);
    const int init = gzip ? inflateInit2(&stream, GzipWindowBits) : inflateInit(&stream);
    if (init != Z_OK)
        return shortage;
    const int status = inflate(&stream, Z_FINISH);
    const bool inputUsedUp = stream.avail_in == 0;
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_STREAM_ERROR)
            return corrupt;
        if (status == Z_MEM_ERROR)
            return shortage;
        // The stream did not reach its end: with the input used up it is taken as cut short, with
        // input left over the destination was too small.
        return inputUsedUp ? corrupt : shortage;
    }
    // An expected CRC of zero means no check. The CRC runs over all size bytes, not just those
    // inflated, so size has to be the exact uncompressed length.
    if (expectedCrc != 0 && Crc32(static_cast<const std::uint8_t*>(destination), size) != expectedCrc)
        return crcMismatch;
    return ok;
}

// Steps over the optional header fields in their stored order and takes the trailer from the last
// eight bytes, so the block must end with its member. 40 bytes without optional fields give
// dataOffset 10 and dataLength 22.
bool CDecompressData::DecompressGZ(const void* data, std::size_t count, GzipMember& member)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (count < GzipFixedHeader + GzipTrailer)
        return false;
    std::size_t offset = GzipFixedHeader;
    member.uncompressedSize = 0;
    const std::uint8_t flags = bytes[3];
    if (flags & GzipExtra) {
        if (count - offset < 2)
            return false;
        offset += 2 + (bytes[offset] | (bytes[offset + 1] << 8));
    }
    const auto skipText = [&] {
        while (offset < count && bytes[offset] != 0)
            ++offset;
        if (offset < count)
            ++offset;
    };
    if (flags & GzipName)
        skipText();
    if (flags & GzipComment)
        skipText();
    if (flags & GzipHeaderCrc)
        offset += 2;
    // The skips above may run past the end; this check catches that before the subtraction below
    // could wrap.
    if (offset + GzipTrailer > count)
        return false;
    member.dataOffset = offset;
    member.dataLength = count - offset - GzipTrailer;
    member.uncompressedSize = LittleEndian32(bytes + count - 4);
    member.crc = LittleEndian32(bytes + count - 8);
    return true;
}

std::vector<std::uint8_t> CDecompressData::Decompress2(const void* source, std::size_t count, std::size_t limit)
{
    std::vector<std::uint8_t> out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return out;
    const auto* in = static_cast<const std::uint8_t*>(source);
    std::array<std::uint8_t, InputPiece> piece{};
    std::vector<std::uint8_t> output(OutputPiece);
    std::size_t fed = 0;
    for (;;) {
        // A piece shorter than InputPiece marks the end of the input, so 8192 bytes take three
        // rounds, of 4096, 4096 and 0.
        const std::size_t length = std::min(InputPiece, count - fed);
        std::copy_n(in + fed, length, piece.begin());
        fed += length;
        stream.next_in = piece.data();
        stream.avail_in = static_cast<uInt>(length);
        // A completely filled output may mean that zlib holds more, so it is called again until
        // some room stays free.
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            const int status = inflate(&stream, Z_SYNC_FLUSH);
            const std::size_t produced = output.size() - stream.avail_out;
            out.insert(out.end(), output.begin(),
                output.begin() + static_cast<std::ptrdiff_t>(std::min(produced, limit - out.size())));
            if (status == Z_STREAM_ERROR || out.size() >= limit)
                break;
        } while (stream.avail_out == 0);
        if (length < InputPiece || out.size() >= limit)
            break;
    }
    inflateEnd(&stream);
    return out;
}

} // namespace corvantia
