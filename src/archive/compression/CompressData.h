#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CArchive;

/// Compresses a memory block into a buffer it owns, with zlib or gzip framing.
class CCompressData {
public:
    CCompressData() = default;
    CCompressData(const CCompressData&) = delete;
    CCompressData& operator=(const CCompressData&) = delete;

    /// Compresses the bytes at the default level, replacing an earlier buffer; stores the CRC-32 of the source
    /// where asked. False (and no buffer) when zlib fails, which with these buffer sizes means a lack of memory.
    bool Compress(const void* source, std::size_t count, std::uint32_t* crc = nullptr, bool gzip = false);
    const std::uint8_t* GetCompressedBuffer() const { return m_buffer.get(); }
    std::size_t GetCompressedLength() const { return m_length; }
    /// Hands the buffer to the caller and forgets it.
    std::unique_ptr<std::uint8_t[]> ReleaseCompressedBuffer();
    /// Writes the compressed bytes, without their length.
    void SaveCompressedData(CArchive& ar) const;

    /// The buffer size for count bytes: the zlib framing bound, with room for gzip's longer header and trailer.
    static std::size_t Bound(std::size_t count, bool gzip);

private:
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_length = 0;
};

/// What a gzip member header says about the stream that follows it.
struct GzipMember {
    std::size_t dataOffset = 0;
    std::size_t dataLength = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t crc = 0;
};

/// Decompresses zlib or gzip streams.
class CDecompressData {
public:
    enum Result { ok = 0, shortage = 1, crcMismatch = 2, corrupt = 3 };

    /// Inflates the whole source into a buffer of exactly the uncompressed size. A non-zero expected CRC is
    /// compared with the CRC-32 of the destination. The destination is undefined unless the result is ok.
    static Result Decompress(const void* source, std::size_t count, void* destination, std::size_t size,
        std::uint32_t expectedCrc, bool gzip);
    /// Parses a gzip member header and trailer without inflating; false when the bytes are too short to hold one.
    static bool DecompressGZ(const void* bytes, std::size_t count, GzipMember& member);
    /// Inflates a zlib stream piece by piece into a growing buffer: whatever could be inflated, at most `limit`
    /// bytes.
    static std::vector<std::uint8_t> Decompress2(
        const void* source, std::size_t count, std::size_t limit = static_cast<std::size_t>(-1));
};

} // namespace corvantia
