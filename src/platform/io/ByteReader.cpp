/*
 * Decodes numbers, text and raw blocks from a byte buffer through one moving position. Each read
 * goes through Take, which checks the length, advances the position and returns the start of the
 * field; the callers then only interpret those bytes. Because a failed check throws before the
 * position changes, the reader still stands at the start of the field that did not fit.
 */
#include "platform/io/ByteReader.h"

#include <bit>
#include <cstring>

namespace corvantia {

namespace {

std::string OffsetText(std::size_t offset)
{
    return " at byte " + std::to_string(offset);
}

template <typename Int> Int LoadLittle(const std::uint8_t* p)
{
    // Byte i lands at bit 8 * i, whatever the machine's own byte order: 34 12 gives 0x1234.
    Int value = 0;
    for (std::size_t i = 0; i < sizeof(Int); ++i)
        value |= static_cast<Int>(static_cast<Int>(p[i]) << (8 * i));
    return value;
}

template <typename Int> Int LoadBig(const std::uint8_t* p)
{
    // Each step shifts the earlier bytes up by eight bits: 12 34 gives 0x12, then 0x1234.
    Int value = 0;
    for (std::size_t i = 0; i < sizeof(Int); ++i)
        value = static_cast<Int>((value << 8) | p[i]);
    return value;
}

} // namespace

ReadError::ReadError(const std::string& message, std::size_t offset)
    : std::runtime_error(message + OffsetText(offset)), m_offset(offset)
{
}

void ByteReader::Seek(std::size_t position)
{
    // The error carries the current position, not the requested one, and the position stays
    // unchanged.
    if (position > m_bytes.size())
        throw ReadError("position " + std::to_string(position) + " lies past the end of "
                + std::to_string(m_bytes.size()) + " bytes",
            m_position);
    m_position = position;
}

void ByteReader::Skip(std::size_t count)
{
    Take(count, "bytes to skip");
}

const std::uint8_t* ByteReader::Take(std::size_t count, const char* what)
{
    // Comparing with the bytes left avoids the sum position + count, which could wrap for a huge
    // count.
    if (count > Remaining())
        throw ReadError("unexpected end of data: " + std::to_string(count) + " " + what + " wanted, "
                + std::to_string(Remaining()) + " left",
            m_position);
    const std::uint8_t* start = m_bytes.data() + m_position;
    m_position += count;
    return start;
}

std::uint8_t ByteReader::ReadU8()
{
    return *Take(1, "byte");
}

std::uint16_t ByteReader::ReadU16LE()
{
    return LoadLittle<std::uint16_t>(Take(2, "bytes"));
}

std::uint32_t ByteReader::ReadU32LE()
{
    return LoadLittle<std::uint32_t>(Take(4, "bytes"));
}

std::uint64_t ByteReader::ReadU64LE()
{
    return LoadLittle<std::uint64_t>(Take(8, "bytes"));
}

float ByteReader::ReadF32LE()
{
    // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0f.
    return std::bit_cast<float>(ReadU32LE());
}

double ByteReader::ReadF64LE()
{
    return std::bit_cast<double>(ReadU64LE());
}

std::uint16_t ByteReader::ReadU16BE()
{
    return LoadBig<std::uint16_t>(Take(2, "bytes"));
}

std::uint32_t ByteReader::ReadU32BE()
{
    return LoadBig<std::uint32_t>(Take(4, "bytes"));
}

std::uint64_t ByteReader::ReadU64BE()
{
    return LoadBig<std::uint64_t>(Take(8, "bytes"));
}

float ByteReader::ReadF32BE()
{
    return std::bit_cast<float>(ReadU32BE());
}

double ByteReader::ReadF64BE()
{
    return std::bit_cast<double>(ReadU64BE());
}

std::span<const std::uint8_t> ByteReader::ReadSpan(std::size_t count)
{
    return {Take(count, "bytes"), count};
}

std::vector<std::uint8_t> ByteReader::ReadBytes(std::size_t count)
{
    const std::uint8_t* start = Take(count, "bytes");
    return {start, start + count};
}

std::string ByteReader::ReadString(std::size_t count)
{
    const std::uint8_t* start = Take(count, "bytes of text");
    return {reinterpret_cast<const char*>(start), count};
}

std::string ByteReader::ReadFixedString(std::size_t width)
{
    const std::uint8_t* start = Take(width, "bytes of text");
    const void* nul = std::memchr(start, 0, width);
    // Without a NUL the whole width is text. The position has moved past the full field either
    // way, so the next read starts after the padding.
    const std::size_t length = nul ? static_cast<const std::uint8_t*>(nul) - start : width;
    return {reinterpret_cast<const char*>(start), length};
}

void ByteReader::CheckCount(std::uint64_t count, std::size_t elementSize, const char* what) const
{
    const std::uint64_t left = Remaining();
    // Dividing avoids an overflow of count * elementSize. With 10 bytes left and 4-byte elements,
    // 10 / 4 = 2, so a count of 3 is refused. Size 0 accepts every count and must skip the
    // division.
    const bool fits = elementSize == 0 ? true : count <= left / elementSize;
    if (!fits)
        throw ReadError("a count of " + std::to_string(count) + " " + what + " of " + std::to_string(elementSize)
                + " bytes each exceeds the " + std::to_string(left) + " bytes left",
            m_position);
}

void ByteReader::Fail(const std::string& message) const
{
    throw ReadError(message, m_position);
}

} // namespace corvantia
