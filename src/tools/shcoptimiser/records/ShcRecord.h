#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace corvantia::shcopt {

/// Record codes of schiffli pattern data, and the internal codes of the passes.
namespace code {
inline constexpr int kMove = 0;
inline constexpr int kStitch = 1;
inline constexpr int kBore = 2;
inline constexpr int kStitchBore = 3;
inline constexpr int kBoreStitch = 4;
inline constexpr int kQuickStitch = 5;
inline constexpr int kSequinStitch = 6;
inline constexpr int kMarkerStitch = 7;
inline constexpr int kSuspension = 8;
inline constexpr int kComment = 128;
inline constexpr int kEnd = 129;
inline constexpr int kRepeat = 130;
inline constexpr int kStop = 131;
inline constexpr int kCall = 132;
inline constexpr int kDesign = 133;
inline constexpr int kArrangement = 134;
inline constexpr int kPragma = 246;
inline constexpr int kThreadFeed = 247;
inline constexpr int kSpeed = 248;
inline constexpr int kBoreSize = 249;
inline constexpr int kUnit = 253;
inline constexpr int kNeedlePosition = 254;
inline constexpr int kHeader = 255;
/// Group kinds of the stitch classification, written as STI and QSTI.
inline constexpr int kStill = 256;
inline constexpr int kGefl = 257;
/// A ring entry that has been taken out.
inline constexpr int kRemoved = 258;
} // namespace code

/// The passes' tests on a record's code.
bool IsMovement(int code);
bool IsBufferableFunction(int code);
bool IsAllowedInDesignBlock(int code);
bool IsMoveCode(int code);
bool IsBoreCode(int code);
bool IsStitchCode(int code);
bool IsStopCode(int code);
bool IsNeedlePositionCode(int code);
bool IsBufferableNonStop(int code);

/// The label of a code, such as "MOV", or its decimal number for a code without one.
std::string CodeName(int code);

/// One pattern record: a code and two 16-bit values, five bytes with the values most significant byte first.
/// Bytes 1 to 4 also read as one 32-bit value.
class ShcRecord {
public:
    ShcRecord() = default;
    explicit ShcRecord(int code) { SetCode(code); }
    ShcRecord(int code, std::uint32_t value)
    {
        SetCode(code);
        SetValue(value);
    }
    ShcRecord(int code, std::uint16_t first, std::uint16_t second)
    {
        SetCode(code);
        SetFirst(first);
        SetSecond(second);
    }

    int Code() const { return m_bytes[0]; }
    std::uint32_t Value() const
    {
        return (static_cast<std::uint32_t>(m_bytes[1]) << 24) | (static_cast<std::uint32_t>(m_bytes[2]) << 16)
            | (static_cast<std::uint32_t>(m_bytes[3]) << 8) | m_bytes[4];
    }
    std::uint16_t First() const { return static_cast<std::uint16_t>((m_bytes[1] << 8) | m_bytes[2]); }
    std::uint16_t Second() const { return static_cast<std::uint16_t>((m_bytes[3] << 8) | m_bytes[4]); }
    /// The values as the signed displacements of a movement record.
    std::int16_t Dx() const { return static_cast<std::int16_t>(First()); }
    std::int16_t Dy() const { return static_cast<std::int16_t>(Second()); }

    void SetCode(int code) { m_bytes[0] = static_cast<std::uint8_t>(code); }
    void SetValue(std::uint32_t value)
    {
        SetFirst(static_cast<std::uint16_t>(value >> 16));
        SetSecond(static_cast<std::uint16_t>(value & 0xFFFF));
    }
    void SetFirst(std::uint16_t value)
    {
        m_bytes[1] = static_cast<std::uint8_t>(value >> 8);
        m_bytes[2] = static_cast<std::uint8_t>(value);
    }
    void SetSecond(std::uint16_t value)
    {
        m_bytes[3] = static_cast<std::uint8_t>(value >> 8);
        m_bytes[4] = static_cast<std::uint8_t>(value);
    }

    void CopyTo(std::uint8_t* out) const { std::copy(m_bytes.begin(), m_bytes.end(), out); }
    void CopyFrom(const std::uint8_t* in) { std::copy(in, in + m_bytes.size(), m_bytes.begin()); }
    const std::array<std::uint8_t, 5>& Bytes() const { return m_bytes; }

    friend bool operator==(const ShcRecord& a, const ShcRecord& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator!=(const ShcRecord& a, const ShcRecord& b) { return !(a == b); }
    /// Records order by their code alone.
    friend bool operator<(const ShcRecord& a, const ShcRecord& b) { return a.Code() < b.Code(); }
    friend bool operator>(const ShcRecord& a, const ShcRecord& b) { return a.Code() > b.Code(); }

private:
    std::array<std::uint8_t, 5> m_bytes{};
};

} // namespace corvantia::shcopt
