#include "stitches/expanded/ExpandedPoint.h"

#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

#include <array>

namespace corvantia {

namespace {

constexpr std::uint16_t No = UnsavableSchema;

// Schemas by the index of the older program version being saved for (0 the oldest). Versions after the last entry
// take the last one.
constexpr std::array<std::uint16_t, 6> PointDownRev{No, No, No, No, 1, 1};
constexpr std::array<std::uint16_t, 6> ColorChangeDownRev{No, No, No, No, 1, 1};
constexpr std::array<std::uint16_t, 6> TrimDownRev{No, No, No, No, 1, 1};
constexpr std::array<std::uint16_t, 6> MarkerDownRev{No, No, No, No, No, 1};
constexpr std::array<std::uint16_t, 6> SequinDownRev{No, No, No, No, No, 1};

constexpr std::uint32_t PresetSchema = VersionableSchema | 1;

bool IsKnownPointSchema(std::uint32_t schema)
{
    return schema == CExpandedPoint::SchemaWithoutAttribute || schema == CExpandedPoint::CurrentSchema;
}

std::int16_t RoundTo16(double v)
{
    return static_cast<std::int16_t>(RoundToInt(v));
}

} // namespace

const CRuntimeClass CExpandedPoint::classRecord{"CExpandedPoint", VersionableSchema | CurrentSchema,
    &CreateInstance<CExpandedPoint>, &CObject::classRecord, PointDownRev};
const CRuntimeClass CExpandedCC::classRecord{
    "CExpandedCC", PresetSchema, &CreateInstance<CExpandedCC>, &CExpandedPoint::classRecord, ColorChangeDownRev};
const CRuntimeClass CExpandedSequin::classRecord{
    "CExpandedSequin", PresetSchema, &CreateInstance<CExpandedSequin>, &CExpandedPoint::classRecord, SequinDownRev};
const CRuntimeClass CExpandedTrim::classRecord{
    "CExpandedTrim", PresetSchema, &CreateInstance<CExpandedTrim>, &CExpandedPoint::classRecord, TrimDownRev};
const CRuntimeClass CExpandedMarker::classRecord{
    "CExpandedMarker", PresetSchema, &CreateInstance<CExpandedMarker>, &CExpandedPoint::classRecord, MarkerDownRev};

std::int16_t CExpandedPoint::GetX() const
{
    return RoundTo16(m_position.x);
}

std::int16_t CExpandedPoint::GetY() const
{
    return RoundTo16(m_position.y);
}

std::uint32_t CExpandedPoint::StoreSchema(const CArchive& ar)
{
    return ar.StoreSchemaOf(classRecord);
}

void CExpandedPoint::Serialize(CArchive& ar)
{
    SerializePoint(ar, ar.IsStoring() ? StoreSchema(ar) : ar.GetObjectSchema());
}

void CExpandedPoint::SerializePoint(CArchive& ar, std::uint32_t schema)
{
    if (!IsKnownPointSchema(schema)) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "an expanded stitch cannot be stored in this version");
        throw CArchiveException(CArchiveException::badSchema, "an expanded stitch has an unknown schema");
    }
    if (ar.IsStoring()) {
        ar << m_position.x << m_position.y << static_cast<std::int32_t>(m_nFunction);
        if (schema == CurrentSchema)
            ar << m_nAttribute;
    } else {
        std::int32_t function = 0;
        ar >> m_position.x >> m_position.y >> function;
        m_nFunction = function;
        if (schema == CurrentSchema)
            ar >> m_nAttribute;
    }
    ar.SetObjectSchema(schema);
}

void CExpandedPoint::SerializePreset(CArchive& ar, const CRuntimeClass& own)
{
    const std::uint32_t ownSchema = ar.IsStoring() ? ar.StoreSchemaOf(own) : ar.GetObjectSchema();
    if (ownSchema != CExpandedPreset<0>::CurrentSchema) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "a stitch function cannot be stored in this version");
        throw CArchiveException(CArchiveException::badSchema, "a stitch function has an unknown schema");
    }
    if (ar.IsStoring()) {
        const std::uint32_t pointSchema = StoreSchema(ar);
        if (pointSchema != UnsavableSchema) {
            ar << pointSchema;
            SerializePoint(ar, pointSchema);
        }
        ar << static_cast<std::int32_t>(m_nFunction);
    } else {
        SerializePoint(ar, ar.ReadValue<std::uint32_t>());
        m_nFunction = ar.ReadValue<std::int32_t>();
    }
}

std::uint32_t CExpandedPoint::SerializeSchema(std::uint32_t schema, CArchive& ar)
{
    if (schema == UnsavableSchema)
        return 0;
    if (ar.IsStoring()) {
        ar << schema;
        return schema;
    }
    const auto read = ar.ReadValue<std::uint32_t>();
    ar.SetObjectSchema(read);
    return read;
}

} // namespace corvantia
