#pragma once

#include "geometry/points/Point2D.h"
#include "platform/serial/Object.h"

#include <array>
#include <cstdint>
#include <string>

namespace corvantia {

/// One 5-byte record of a condensed design: a stitch record, a machine-function record or complex-fill data.
/// Records are built, listed in output order and written by the condensed file writer; they are not archived
/// through the class archive. The base names itself "CEmbData".
class CEmbData : public CObject {
public:
    static constexpr std::size_t RecordSize = 5;
    using Bytes = std::array<std::uint8_t, RecordSize>;

    CEmbData() = default;
    explicit CEmbData(const Bytes& bytes) : m_bytes(bytes) { }

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// Records are written by the condensed file writer byte for byte; nothing goes through the class archive.
    void Serialize(CArchive&) override { }
    /// The record's name as a stitch list shows it.
    virtual void GetDisplayText(std::string& text) const;

    const Bytes& GetBytes() const { return m_bytes; }
    std::uint8_t Byte(std::size_t i) const { return m_bytes[i]; }

    static const CRuntimeClass classRecord;

protected:
    Bytes m_bytes{};
};

/// The stitch record: a function byte, then X and Y as signed 16-bit values, high byte first.
class CCondensedPoint : public CEmbData {
public:
    CCondensedPoint() = default;
    CCondensedPoint(const CCondensedPoint&) = default;
    explicit CCondensedPoint(const CCondensedPoint* other) : CCondensedPoint(*other) { }
    CCondensedPoint(char function, std::int16_t x, std::int16_t y);
    CCondensedPoint(int function, const IntPoint& p);
    CCondensedPoint& operator=(const CCondensedPoint&) = default;
    ~CCondensedPoint() override { m_bytes.fill(0); }

    void Function(int function) { m_bytes[0] = static_cast<std::uint8_t>(function & 0xFF); }
    void Function(char function) { m_bytes[0] = static_cast<std::uint8_t>(function); }
    std::uint8_t GetFunction() const { return m_bytes[0]; }
    void X(std::int16_t x);
    void Y(std::int16_t y);
    std::int16_t GetX() const;
    std::int16_t GetY() const;
    void Point(const IntPoint& p);
    IntPoint GetPoint() const { return {GetX(), GetY()}; }

    /// "Mk f, x, y" with the function's low three bits, or "Bad Mk data - f" for a function-record lead byte.
    void GetDisplayText(std::string& text) const override;
};

/// A plain record without content or name of its own.
class CDavPoint : public CEmbData {
public:
    CDavPoint() = default;
    void GetDisplayText(std::string&) const override { }
};

} // namespace corvantia
