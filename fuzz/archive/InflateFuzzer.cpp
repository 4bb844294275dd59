/*
 * Feeds any bytes to the decompressors, first by way of the gzip member they claim to hold, then
 * directly.
 */
#include "archive/compression/CompressData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using corvantia::CDecompressData;
    corvantia::GzipMember member;
    if (CDecompressData::DecompressGZ(data, size, member)) {
        // A claimed size is taken only as far as deflate could justify it.
        std::vector<std::uint8_t> out(std::min<std::size_t>(member.uncompressedSize, size * 1032 + 64));
        CDecompressData::Decompress(data, size, out.data(), out.size(), member.crc, true);
    }
    // No size is known here, so four times the input is allowed; the 16 keeps the buffer from
    // being empty.
    std::vector<std::uint8_t> out(size * 4 + 16);
    CDecompressData::Decompress(data, size, out.data(), out.size(), 0, false);
    CDecompressData::Decompress2(data, size);
    return 0;
}
