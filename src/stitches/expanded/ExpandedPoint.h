#pragma once

#include "geometry/points/Point2D.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <string>

namespace corvantia {

/// Function codes of expanded stitches that the stitch records themselves preset; generators and file readers set
/// others.
namespace ExpandedFunction {
inline constexpr int Stitch = 0;
inline constexpr int ColorChange = 1;
inline constexpr int Sequin = 16;
inline constexpr int Trim = 32;
inline constexpr int Marker = 128;
} // namespace ExpandedFunction

/// One needle penetration or machine event at full precision: a position in 0.1 mm, a function code and a 32-bit
/// attribute of object flags. Copied by value.
///
/// Stored without a schema word of its own: x, y (doubles), the function code and, at schema 2, the attribute.
/// Storing takes the class's schema for the archive's target version; loading takes the archive's object schema,
/// which is left holding the schema used, so a run of points reads with one setting. A schema other than 1 or 2
/// raises `badIndex` when storing and `badSchema` when loading.
class CExpandedPoint : public CObject {
public:
    static constexpr std::uint32_t CurrentSchema = 2;
    static constexpr std::uint32_t SchemaWithoutAttribute = 1;

    CExpandedPoint() = default;
    CExpandedPoint(int function, const CPoint2D& position, std::int32_t attribute = 0)
        : m_position(position), m_nFunction(function), m_nAttribute(attribute)
    {
    }
    CExpandedPoint(const CExpandedPoint&) = default;
    explicit CExpandedPoint(const CExpandedPoint* other) : CExpandedPoint(*other) { }
    CExpandedPoint& operator=(const CExpandedPoint&) = default;
    ~CExpandedPoint() override = default;

    void SetFunction(int function) { m_nFunction = function; }
    void SetFunction(char function) { m_nFunction = static_cast<signed char>(function); }
    /// The low byte of the function code.
    char GetFunction() const { return static_cast<char>(m_nFunction & 0xFF); }
    /// The function code as it was set.
    int GetFunctionCode() const { return m_nFunction; }

    void SetAttribute(std::int32_t attribute) { m_nAttribute = attribute; }
    std::int32_t GetAttribute() const { return m_nAttribute; }

    void SetPoint(const IntPoint& p) { m_position = {static_cast<double>(p.x), static_cast<double>(p.y)}; }
    /// The position rounded as floor(v + 0.5).
    IntPoint GetPoint() const { return m_position.GetPoint(); }
    void SetPoint2D(const CPoint2D& p) { m_position = p; }
    const CPoint2D& GetPoint2D() const { return m_position; }

    void SetX(std::int16_t x) { m_position.x = x; }
    void SetY(std::int16_t y) { m_position.y = y; }
    /// The coordinate rounded as floor(v + 0.5) and cut to 16 bits.
    std::int16_t GetX() const;
    std::int16_t GetY() const;
    void SetX2D(double x) { m_position.x = x; }
    void SetY2D(double y) { m_position.y = y; }
    double GetX2D() const { return m_position.x; }
    double GetY2D() const { return m_position.y; }

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    /// Expanded points have no display text; the text is left as it was.
    virtual void GetDisplayText(std::string& text) const { }

    /// For callers that store points one by one: writes the schema as a 32-bit word and answers it, or reads one,
    /// makes it the archive's object schema and answers it. 0xFFFF (cannot be saved) does nothing and answers 0.
    static std::uint32_t SerializeSchema(std::uint32_t schema, CArchive& ar);
    /// The schema this class stores in the archive (its down-level entry when the archive saves for an older
    /// version).
    static std::uint32_t StoreSchema(const CArchive& ar);

    static const CRuntimeClass classRecord;

protected:
    /// The point part alone, by the given schema.
    void SerializePoint(CArchive& ar, std::uint32_t schema);
    /// The form of the preset-function kinds: the point schema word, the point, and the function code again.
    void SerializePreset(CArchive& ar, const CRuntimeClass& own);

private:
    CPoint2D m_position;
    int m_nFunction = ExpandedFunction::Stitch;
    std::int32_t m_nAttribute = 0;
};

/// An expanded point preset to one function code; the kinds differ only in that code and their down-level tables.
template <int Function> class CExpandedPreset : public CExpandedPoint {
public:
    static constexpr std::uint32_t CurrentSchema = 1;

    CExpandedPreset() { SetFunction(Function); }
    CExpandedPreset(const CExpandedPreset&) = default;
    CExpandedPreset& operator=(const CExpandedPreset&) = default;
};

/// A colour change (function 1).
class CExpandedCC final : public CExpandedPreset<ExpandedFunction::ColorChange> {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override { SerializePreset(ar, classRecord); }
    static const CRuntimeClass classRecord;
};

/// A sequin drop (function 16).
class CExpandedSequin final : public CExpandedPreset<ExpandedFunction::Sequin> {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override { SerializePreset(ar, classRecord); }
    static const CRuntimeClass classRecord;
};

/// A trim (function 32).
class CExpandedTrim final : public CExpandedPreset<ExpandedFunction::Trim> {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override { SerializePreset(ar, classRecord); }
    static const CRuntimeClass classRecord;
};

/// A marker (function 128).
class CExpandedMarker final : public CExpandedPreset<ExpandedFunction::Marker> {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override { SerializePreset(ar, classRecord); }
    static const CRuntimeClass classRecord;
};

} // namespace corvantia
