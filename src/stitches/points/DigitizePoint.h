#pragma once

#include "archive/XObject.h"
#include "geometry/points/Point2D.h"
#include "platform/serial/Object.h"
#include "stitches/points/PointKinds.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace corvantia {

class CArchive;
class CXArchive;
class DigitizePt;

/// A digitised point as it lives in an object's point lists: placed by the user or an import,
/// with a kind that says what the outline does there and an identifier that keys its handles.
class DigitizePoint : public CXObject {
public:
    static constexpr int CurrentSchema = 4;

    DigitizePoint() = default;
    DigitizePoint(const CPoint2D& position, short kind) : m_kind(kind), m_position(position) { }
    /// Takes kind and position, each coordinate rounded to a whole number.
    explicit DigitizePoint(const DigitizePt& point);
    DigitizePoint(const DigitizePoint& other) = default;

    /// Copies kind, position, identifier and flags; the attached data stays.
    DigitizePoint& operator=(const DigitizePoint& other);
    /// Copies kind, position (unrounded) and flags; identifier and data stay.
    DigitizePoint& operator=(const DigitizePt& other);

    short GetType() const { return m_kind; }
    void SetType(short kind) { m_kind = kind; }
    short GetId() const { return m_id; }
    void SetId(short id) { m_id = id; }
    std::uint32_t GetData() const { return m_data; }
    void SetData(std::uint32_t data) { m_data = data; }
    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    const CPoint2D& GetPoint() const { return m_position; }
    void SetPoint(const CPoint2D& position) { m_position = position; }
    double GetX() const { return m_position.x; }
    double GetY() const { return m_position.y; }

    /// Capability mask of a point, of the same kind as the design objects' mask.
    virtual std::uint64_t GetCapabilities() const { return 0x80; }

    using CXObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    /// Schemas 1 to 4; older program versions get the older layouts.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

private:
    short m_kind = 0;
    short m_id = 0;
    std::uint32_t m_data = 0;
    std::uint32_t m_flags = 0;
    CPoint2D m_position;
};

/// A light digitised point kept by value in arrays: wireframes, effect curves, pattern outlines.
class DigitizePt : public CObject {
public:
    static constexpr int CurrentSchema = 1;

    DigitizePt() = default;
    DigitizePt(const CPoint2D& position, int kind) : m_kind(kind), m_position(position) { }
    explicit DigitizePt(const DigitizePoint& point)
        : m_kind(point.GetType()), m_flags(point.GetFlags()), m_position(point.GetPoint())
    {
    }
    DigitizePt(const DigitizePt&) = default;
    DigitizePt& operator=(const DigitizePt&) = default;

    /// The kind, read through the same 16-bit view as a point of a list.
    short GetType() const { return static_cast<short>(m_kind); }
    int GetKind() const { return m_kind; }
    void SetType(int kind) { m_kind = kind; }
    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    const CPoint2D& GetPoint() const { return m_position; }
    void SetPoint(const CPoint2D& position) { m_position = position; }
    /// A value that the producer attaches to the point (an index or reference); never archived.
    std::intptr_t GetData() const { return m_data; }
    void SetData(std::intptr_t data) { m_data = data; }

    virtual std::uint64_t GetCapabilities() const { return 0x80; }

    const CRuntimeClass* GetRuntimeClass() const override;
    /// Kind, then the position as two doubles; the flags are not stored.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

private:
    int m_kind = 0;
    std::uint32_t m_flags = 0;
    CPoint2D m_position;
    std::intptr_t m_data = 0;
};

using DigitizePtArray = std::vector<DigitizePt>;

/// Writes or reads one point with its kind in a keyed archive as an element holding "X", "Y" and "Type".
/// Answers 0 when loading finds no such element.
int SerializeKeyedPoint(CXArchive& ar, std::string_view name, DigitizePoint& point);

} // namespace corvantia
