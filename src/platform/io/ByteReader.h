#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvantia {

/// A file or buffer that does not hold what its reader expects. The message says what was wanted and where.
class ReadError : public std::runtime_error {
public:
    ReadError(const std::string& message, std::size_t offset);

    /// Byte offset at which the fault was found.
    std::size_t Offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

/// Reads outside bytes field by field, never past the end. Every read checks what is left first and throws
/// ReadError when the data is too short; counts read from the data are checked against the bytes left before the
/// caller allocates anything for them. The reader does not own the bytes.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) { }
    ByteReader(const void* data, std::size_t size) : m_bytes(static_cast<const std::uint8_t*>(data), size) { }

    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Position() const { return m_position; }
    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return m_position == m_bytes.size(); }

    /// Moves to an absolute offset; the end itself is a valid position.
    void Seek(std::size_t position);
    void Skip(std::size_t count);

    std::uint8_t ReadU8();
    std::int8_t ReadI8() { return static_cast<std::int8_t>(ReadU8()); }

    std::uint16_t ReadU16LE();
    std::uint32_t ReadU32LE();
    std::uint64_t ReadU64LE();
    std::int16_t ReadI16LE() { return static_cast<std::int16_t>(ReadU16LE()); }
    std::int32_t ReadI32LE() { return static_cast<std::int32_t>(ReadU32LE()); }
    std::int64_t ReadI64LE() { return static_cast<std::int64_t>(ReadU64LE()); }
    float ReadF32LE();
    double ReadF64LE();

    std::uint16_t ReadU16BE();
    std::uint32_t ReadU32BE();
    std::uint64_t ReadU64BE();
    std::int16_t ReadI16BE() { return static_cast<std::int16_t>(ReadU16BE()); }
    std::int32_t ReadI32BE() { return static_cast<std::int32_t>(ReadU32BE()); }
    float ReadF32BE();
    double ReadF64BE();

    /// The next count bytes, without copying; they stay valid as long as the underlying buffer.
    std::span<const std::uint8_t> ReadSpan(std::size_t count);
    std::vector<std::uint8_t> ReadBytes(std::size_t count);

    /// Exactly count bytes as text; the text may contain NUL bytes.
    std::string ReadString(std::size_t count);

    /// A field of width bytes that holds text up to its first NUL byte.
    std::string ReadFixedString(std::size_t width);

    /// Throws unless count elements of elementSize bytes each can still follow. Call it with a count read from
    /// the data before reserving or resizing anything for that many elements.
    void CheckCount(std::uint64_t count, std::size_t elementSize, const char* what = "elements") const;

    /// Throws a ReadError at the current position; for faults that the caller detects in the values it read.
    [[noreturn]] void Fail(const std::string& message) const;

private:
    const std::uint8_t* Take(std::size_t count, const char* what);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace corvantia
