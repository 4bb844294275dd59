/*
 * Builds a byte buffer in call order. Multi-byte values are split low byte first by one shared
 * loop, while raw bytes and text go in without a length or terminator, so a reader must know their
 * size.
 */
#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_BYTESINK_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_BYTESINK_H

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace corvantia::kestrol {

/// Little-endian values appended to a growing byte buffer: the writing side of the converter's records.
class ByteSink {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value) { Little(value, 2); }
    void I16(std::int16_t value) { Little(std::uint16_t(value), 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void I32(std::int32_t value) { Little(std::uint32_t(value), 4); }
    void F32(float value) { Little(std::bit_cast<std::uint32_t>(value), 4); }
    void F64(double value) { Little(std::bit_cast<std::uint64_t>(value), 8); }
    void Bytes(std::span<const std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Text(std::string_view text) { m_bytes.insert(m_bytes.end(), text.begin(), text.end()); }

    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    // Moves the buffer out and leaves the sink empty, so read Size() or Data() before this call.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }
    std::size_t Size() const { return m_bytes.size(); }

private:
    // The width may be at most 8, the bytes in value; 0x1234 with width 2 appends 0x34, then 0x12.
    void Little(std::uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            m_bytes.push_back(std::uint8_t(value >> (8 * i)));
    }

    std::vector<std::uint8_t> m_bytes;
};

} // namespace corvantia::kestrol

#endif
