#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace corvantia {

class ByteReader;

/// Outcomes of the JEF library's steps; every public operation turns a failure into its own answer.
enum class JefStatus : int {
    Ok = 0,
    BadHeader = -1,
    BadColorCount = -2,
    BadStitchCount = -3,
    OutOfMemory = -5,
    ReadBuffer = -6,
    WriteBuffer = -7,
    NoEndCode = -8,
    NotLoaded = -9,
    UserColor = -10,
    TwoAreaHoop = -11,
    JefPlus = -12,
};

/// Raised inside the library and caught by the public operation that started the step.
struct JefError {
    JefStatus status;
};

[[noreturn]] inline void RaiseJef(JefStatus status)
{
    throw JefError{status};
}

namespace Jef {
inline constexpr int kHeaderSize = 116;
inline constexpr int kVersion = 20;
inline constexpr int kPartVersion = 21;
inline constexpr int kPartVersionWithValues = 22;
/// The hoop code and colour type that the converters write.
inline constexpr int kConvertedHoop = 3;
inline constexpr int kConvertedColorType = 13;
inline constexpr int kTwoAreaHoop = 5;
inline constexpr int kDateLength = 14;
/// Bytes of one custom thread record in a file.
inline constexpr int kThreadRecordSize = 44;

inline constexpr std::uint8_t kEscape = 0x80;
inline constexpr std::uint8_t kColorChange = 0x01;
inline constexpr std::uint8_t kMove = 0x02;
inline constexpr std::uint8_t kMoveAlt = 0x04;
inline constexpr std::uint8_t kMarkedMove = 0x08; // only in expanded input
inline constexpr std::uint8_t kEnd = 0x10;
/// A move with this component is drawn as a visible line by the preview.
inline constexpr int kMarkedStep = 119;
} // namespace Jef

/// How far a design reaches from its origin, each distance 0 or more, in 0.1 mm.
struct JefExtents {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const JefExtents&) const = default;
};

/// Tracks the needle over stitch data (x right, y up) and answers the extents; the origin is always inside.
class JefExtentTracker {
public:
    void Move(int dx, int dy)
    {
        m_x += dx;
        m_yDown -= dy;
        if (m_x < m_minX)
            m_minX = m_x;
        if (m_x > m_maxX)
            m_maxX = m_x;
        if (m_yDown < m_minY)
            m_minY = m_yDown;
        if (m_yDown > m_maxY)
            m_maxY = m_yDown;
    }
    JefExtents Extents() const { return {-m_minX, -m_minY, m_maxX, m_maxY}; }

private:
    int m_x = 0, m_yDown = 0;
    int m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
};

/// The 116-byte header at the start of every JEF image, field by field.
struct JefHeader {
    std::uint32_t stitchOffset = 0;
    std::uint32_t version = 0;
    std::array<char, Jef::kDateLength> date{};
    std::uint8_t groupMark = 0;
    std::uint8_t sequenceNumber = 0;
    std::uint32_t colors = 0;
    std::uint32_t stitchUnits = 0;
    std::int32_t hoopCode = 0;
    JefExtents extents;
    /// Margins to the 110 mm, 50 mm and 140 x 200 mm fields (the last one stored twice).
    std::array<std::int32_t, 4> margins110{};
    std::array<std::int32_t, 4> margins50{};
    std::array<std::int32_t, 4> margins140x200{};
    std::array<std::int32_t, 4> marginsCopy{};

    /// Stores the extents and works the four margin groups out again.
    void SetExtents(const JefExtents& extents);
    /// Today's date in the header's text form, from the program's clock.
    void StampDate();

    static JefHeader Read(ByteReader& reader);
    /// Writes the 116 bytes at the start of out, which must hold them.
    void Write(std::span<std::uint8_t> out) const;
};

/// Little-endian stores into a buffer whose size the caller has checked.
inline void PutU32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}
inline std::uint32_t GetU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8)
        | (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

/// Rounds a byte count up to the next multiple of four.
constexpr int RoundUpToFour(int size)
{
    return (size + 3) & ~3;
}

} // namespace corvantia
