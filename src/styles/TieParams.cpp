#include "styles/TieParams.h"

#include "platform/serial/Archive.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace corvantia {

namespace {

CObject* CreateCustomId()
{
    return new CCustomID();
}
CObject* CreateTieParams()
{
    return new CTieParams();
}

// A custom tie stitch takes a record of 40 bytes: two identity words with padding, the position, the
// function code and the attribute. Only the last four fields are read back.
constexpr std::size_t kCustomStitchBytes = 40;

void StoreCustomStitch(CArchive& ar, const CExpandedPoint& stitch)
{
    const std::int32_t zero = 0;
    ar << zero << zero << zero << zero;
    ar << stitch.GetX2D() << stitch.GetY2D();
    ar << static_cast<std::int32_t>(stitch.GetFunctionCode()) << static_cast<std::int32_t>(stitch.GetAttribute());
}

CExpandedPoint LoadCustomStitch(CArchive& ar)
{
    std::int32_t identity[4];
    for (auto& word : identity)
        ar >> word;
    double x = 0.0;
    double y = 0.0;
    std::int32_t function = 0;
    std::int32_t attribute = 0;
    ar >> x >> y >> function >> attribute;
    return CExpandedPoint(function, CPoint2D(x, y), attribute);
}

bool SameStitches(const std::vector<CExpandedPoint>& a, const std::vector<CExpandedPoint>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CExpandedPoint& p, const CExpandedPoint& q) {
        return p.GetPoint2D() == q.GetPoint2D() && p.GetFunctionCode() == q.GetFunctionCode()
            && p.GetAttribute() == q.GetAttribute();
    });
}

/// The identity's time fields, in the order they are kept.
enum TimeField { kYear, kMonth, kDayOfWeek, kDay, kHour, kMinute, kSecond, kMillisecond };
constexpr int kEarliestYear = 1900;

int TimeFieldOf(const int (&values)[4], TimeField field)
{
    const auto word = static_cast<std::uint32_t>(values[field / 2]);
    return static_cast<int>(field % 2 == 0 ? word & 0xffffu : word >> 16);
}

/// The identity's time as the local calendar has it; a year before 1900 stands for the start of the clock.
std::tm LocalTimeOf(const int (&values)[4])
{
    std::time_t seconds = 0;
    if (TimeFieldOf(values, kYear) >= kEarliestYear) {
        std::tm given{};
        given.tm_year = TimeFieldOf(values, kYear) - kEarliestYear;
        given.tm_mon = TimeFieldOf(values, kMonth) - 1;
        given.tm_mday = TimeFieldOf(values, kDay);
        given.tm_hour = TimeFieldOf(values, kHour);
        given.tm_min = TimeFieldOf(values, kMinute);
        given.tm_sec = TimeFieldOf(values, kSecond);
        given.tm_isdst = -1;
        seconds = std::mktime(&given);
        if (seconds == static_cast<std::time_t>(-1))
            seconds = 0;
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string Formatted(const char* format, const std::tm& time)
{
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return std::string(text, length);
}

} // namespace

std::string CCustomID::GetDisplayText(bool twoLines) const
{
    const std::tm time = LocalTimeOf(m_nValues);
    std::string hour = Formatted("%I", time);
    if (hour.size() > 1 && hour.front() == '0')
        hour.erase(0, 1);
    const std::string when = Formatted("%x", time) + ' ' + hour + Formatted(":%M%p", time);
    return m_strName + (twoLines ? "\n" : "  ") + when;
}

const CRuntimeClass CCustomID::classRecord{
    "CCustomID", VersionableSchema | CCustomID::CurrentSchema, &CreateCustomId, &CObject::classRecord, {}};

const CRuntimeClass CTieParams::classRecord{
    "CTieParams", VersionableSchema | CTieParams::CurrentSchema, &CreateTieParams, &CObject::classRecord, {}};

bool CCustomID::operator==(const CCustomID& other) const
{
    return m_strName == other.m_strName && std::equal(std::begin(m_nValues), std::end(m_nValues), other.m_nValues);
}

const CRuntimeClass* CCustomID::GetRuntimeClass() const
{
    return &classRecord;
}

void CCustomID::Serialize(CArchive& ar)
{
    // The record repeats its own layout number in front of its data; readers take it and go on.
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (schema != CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "pattern identity: unknown layout");
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(CurrentSchema);
        ar << m_strName;
        for (int value : m_nValues)
            ar << static_cast<std::int32_t>(value);
        return;
    }
    ar.ReadValue<std::int32_t>();
    ar >> m_strName;
    for (int& value : m_nValues)
        value = ar.ReadValue<std::int32_t>();
}

CTieParams& CTieParams::operator=(const CTieParams& other)
{
    if (this == &other)
        return *this;
    Style = other.Style;
    Width = other.Width;
    NumStitches = other.NumStitches;
    RotateCustTie = other.RotateCustTie;
    m_strCustomName = other.m_strCustomName;
    if (m_strCustomName.empty() || !other.m_customStitches.empty())
        m_customStitches = other.m_customStitches;
    m_pCustomId = other.m_pCustomId ? std::make_unique<CCustomID>(*other.m_pCustomId) : nullptr;
    return *this;
}

bool CTieParams::operator==(const CTieParams& other) const
{
    const bool sameId
        = m_pCustomId && other.m_pCustomId ? *m_pCustomId == *other.m_pCustomId : !m_pCustomId && !other.m_pCustomId;
    return Style == other.Style && Width == other.Width && NumStitches == other.NumStitches
        && RotateCustTie == other.RotateCustTie && m_strCustomName == other.m_strCustomName
        && SameStitches(m_customStitches, other.m_customStitches) && sameId;
}

const CRuntimeClass* CTieParams::GetRuntimeClass() const
{
    return &classRecord;
}

void CTieParams::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = ar.StoreSchemaOf(classRecord);
        if (schema < 1 || schema > CurrentSchema)
            throw CArchiveException(CArchiveException::badIndex, "tie settings: layout cannot be written");
        ar << static_cast<std::int32_t>(schema);
        ar.WriteCount(m_customStitches.size());
        for (const CExpandedPoint& stitch : m_customStitches)
            StoreCustomStitch(ar, stitch);
        ar << static_cast<std::int32_t>(Style) << Width << static_cast<std::int32_t>(NumStitches)
           << static_cast<std::int32_t>(RotateCustTie);
        ar.WriteObject(m_pCustomId.get());
        if (schema >= 2)
            ar << m_strCustomName;
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "tie settings: unknown stored layout");
    ar.ReadValue<std::int32_t>(); // the stored schema word; the schema in force is the archive's
    const std::size_t count = ar.ReadCount(kCustomStitchBytes);
    std::vector<CExpandedPoint> stitches;
    stitches.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        stitches.push_back(LoadCustomStitch(ar));
    Style = ar.ReadValue<std::int32_t>();
    Width = ar.ReadValue<double>();
    NumStitches = ar.ReadValue<std::int32_t>();
    RotateCustTie = ar.ReadValue<std::int32_t>();
    std::unique_ptr<CCustomID> id(ar.ReadOwnedObjectOf<CCustomID>());
    m_pCustomId = std::move(id);
    m_customStitches = std::move(stitches);
    if (schema >= 2)
        ar >> m_strCustomName;
}

} // namespace corvantia
