#include "stitches/points/DigitizePoint.h"

#include "archive/XArchive.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

#include <cstdint>

namespace corvantia {

namespace {

// Older program versions, oldest first, and the point layout each of them reads.
constexpr std::uint16_t kDigitizePointDownRev[] = {1, 1, 1, 1, 2, 2, 3};

CObject* CreateDigitizePoint()
{
    return new DigitizePoint();
}
CObject* CreateDigitizePt()
{
    return new DigitizePt();
}

void StorePosition(CArchive& ar, const CPoint2D& p)
{
    ar << p.x << p.y;
}

CPoint2D LoadPosition(CArchive& ar)
{
    CPoint2D p;
    ar >> p.x >> p.y;
    return p;
}

CArchiveException BadSchema(const char* cls, std::uint32_t schema)
{
    return CArchiveException(CArchiveException::badSchema,
        std::string(cls) + ": stored layout " + std::to_string(schema) + " cannot be read");
}

CArchiveException BadIndex(const char* cls, std::uint32_t schema)
{
    return CArchiveException(
        CArchiveException::badIndex, std::string(cls) + ": layout " + std::to_string(schema) + " cannot be written");
}

} // namespace

const CRuntimeClass DigitizePoint::classRecord{"DigitizePoint", VersionableSchema | DigitizePoint::CurrentSchema,
    &CreateDigitizePoint, &CObject::classRecord, kDigitizePointDownRev};

const CRuntimeClass DigitizePt::classRecord{
    "DigitizePt", VersionableSchema | DigitizePt::CurrentSchema, &CreateDigitizePt, &CObject::classRecord, {}};

DigitizePoint::DigitizePoint(const DigitizePt& point)
    : m_kind(point.GetType()), m_position(RoundToInt(point.GetPoint().x), RoundToInt(point.GetPoint().y))
{
}

DigitizePoint& DigitizePoint::operator=(const DigitizePoint& other)
{
    if (this != &other) {
        m_kind = other.m_kind;
        m_position = other.m_position;
        m_id = other.m_id;
        m_flags = other.m_flags;
    }
    return *this;
}

DigitizePoint& DigitizePoint::operator=(const DigitizePt& other)
{
    m_kind = other.GetType();
    m_position = other.GetPoint();
    m_flags = other.GetFlags();
    return *this;
}

const CRuntimeClass* DigitizePoint::GetRuntimeClass() const
{
    return &classRecord;
}

void DigitizePoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = ar.StoreSchemaOf(classRecord);
        switch (schema) {
        case 1:
            ar << static_cast<std::int32_t>(m_kind);
            ar << static_cast<std::int32_t>(RoundToInt(m_position.x))
               << static_cast<std::int32_t>(RoundToInt(m_position.y));
            break;
        case 2:
            ar << static_cast<std::int32_t>(m_kind);
            StorePosition(ar, m_position);
            break;
        case 3:
        case 4:
            ar << m_kind << m_id;
            StorePosition(ar, m_position);
            if (schema == 4)
                ar << m_data;
            break;
        default:
            throw BadIndex("DigitizePoint", schema);
        }
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    switch (schema) {
    case 1: {
        m_kind = static_cast<short>(ar.ReadValue<std::int32_t>());
        const auto x = ar.ReadValue<std::int32_t>();
        const auto y = ar.ReadValue<std::int32_t>();
        m_position = CPoint2D(x, y);
        break;
    }
    case 2:
        m_kind = static_cast<short>(ar.ReadValue<std::int32_t>());
        m_position = LoadPosition(ar);
        break;
    case 3:
    case 4:
        ar >> m_kind >> m_id;
        m_position = LoadPosition(ar);
        if (schema == 4)
            ar >> m_data;
        break;
    default:
        throw BadSchema("DigitizePoint", schema);
    }
}

const CRuntimeClass* DigitizePt::GetRuntimeClass() const
{
    return &classRecord;
}

void DigitizePt::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = ar.StoreSchemaOf(classRecord);
        if (schema != CurrentSchema)
            throw BadIndex("DigitizePt", schema);
        ar << static_cast<std::int32_t>(m_kind);
        StorePosition(ar, m_position);
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    if (schema != CurrentSchema)
        throw BadSchema("DigitizePt", schema);
    m_kind = ar.ReadValue<std::int32_t>();
    m_position = LoadPosition(ar);
}

int SerializeKeyedPoint(CXArchive& ar, std::string_view name, DigitizePoint& point)
{
    if (!ar.ObjectBegin(name))
        return 0;
    CPoint2D position = point.GetPoint();
    int kind = point.GetType();
    ar.Value("X", position.x);
    ar.Value("Y", position.y);
    ar.Attribute("Type", kind);
    ar.ObjectEnd();
    if (ar.IsLoading()) {
        point.SetPoint(position);
        point.SetType(static_cast<short>(kind));
    }
    return 1;
}

} // namespace corvantia
