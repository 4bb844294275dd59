/*
 * Stores, compares and copies tie settings with their optional custom pattern, and sews that
 * pattern onto an object. Each placing method works out a reference point in the pattern, a target
 * point and a heading; AppendFitted turns these into one affine map and appends the mapped
 * stitches to the caller's list. The pattern itself is not changed by placing, so it can be fitted
 * any number of times. An identity, made of a name and a packed time, may accompany the pattern
 * and is archived as an object of its own.
 */
#include "styles/TieParams.h"

#include "geometry/transform/AffineTransformation.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <numbers>
#include <stdexcept>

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

// Fitting a custom tie. Its stitches are placed by whole-number positions.
constexpr double kFullTurn = 6.283185308;
/// How far a tie placed at an end stitch starts inside the object: past the tie's length, or at the start of a
/// turned tie-in, this much.
constexpr double kTieLead = 4.0;
// At this length half the distance equals kTieLead, so the lead does not jump where the rule
// changes.
constexpr double kShortLeadLimit = 2.0 * kTieLead;

CPoint2D Whole(const CExpandedPoint& stitch)
{
    const IntPoint p = stitch.GetPoint();
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

CPoint2D WholeAt(const std::vector<CExpandedPoint>& stitches, std::size_t index)
{
    return Whole(stitches.at(index));
}

double Distance(CPoint2D a, CPoint2D b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// The centre of the stitches' whole-number bounding box, each sum halved toward zero.
CPoint2D BoxCentre(const std::vector<CExpandedPoint>& stitches)
{
    // front() needs at least one stitch; the placing methods return on an empty pattern before
    // they get here.
    IntPoint low = stitches.front().GetPoint();
    IntPoint high = low;
    for (const CExpandedPoint& stitch : stitches) {
        const IntPoint p = stitch.GetPoint();
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Integer division drops the fraction: corners at -3 and 0 give -1, not -1.5 or -2.
    return {static_cast<double>((low.x + high.x) / 2), static_cast<double>((low.y + high.y) / 2)};
}

/// How a custom tie is mapped: from its reference point, turned (or mirrored) to head along the object, scaled to
/// the tie's length, onto the point where it is sewn.
struct TieFit {
    // The point of the pattern that lands exactly on the target: its box centre or its first
    // stitch.
    CPoint2D reference;
    CPoint2D at;
    double heading = 0.0; ///< atan2 of the direction, x first
    double headingX = 0.0; ///< the x part of that direction, which decides a mirror
};

// AppendFitted reads the stitch at index 1, so a single stitch is refused. An empty list passes,
// because the callers have already returned for it.
void CheckCustomStitches(const std::vector<CExpandedPoint>& stitches)
{
    if (stitches.size() == 1)
        throw std::invalid_argument("a custom tie needs at least two stitches");
}

void AppendFitted(const CTieParams& tie, const TieFit& fit, std::vector<CExpandedPoint>& target, bool atStart)
{
    const std::vector<CExpandedPoint>& stitches = tie.m_customStitches;
    const CPoint2D second = WholeAt(stitches, 1);
    const CPoint2D last = WholeAt(stitches, stitches.size() - 1);
    // Only the second and the last stitch are measured, so a stitch between them may end up
    // farther away than Width. With distances 5 and 20 and a Width of 40, the scale is 2. A reach
    // below 1 leaves the size unchanged, which also avoids dividing by zero.
    const double reach = std::max(Distance(fit.reference, second), Distance(fit.reference, last));
    const double scale = reach < 1.0 ? 1.0 : tie.Width / reach;

    CAffineTransformation map;
    // Moving the reference point to the origin first makes the mirror, turn and scale work about
    // it; the last translation then puts it on the target.
    map.Translate(-fit.reference.x, -fit.reference.y);
    // The value 1 means the pattern is not turned, only mirrored when it runs against the heading.
    // With the reference at x 10, the last stitch at x 30 and a headingX of -5, it is mirrored. A
    // headingX of 0 never mirrors.
    if (tie.RotateCustTie == 1) {
        const bool leftward = fit.headingX < 0.0 && fit.reference.x < last.x;
        const bool rightward = fit.headingX > 0.0 && fit.reference.x > last.x;
        if (leftward || rightward)
            map.MirrorX(0.0);
    } else {
        // Both angles are taken with x first, so they are measured from the y axis and can be
        // subtracted. A heading of 0 and a pattern lying along positive x give -1.571, which
        // becomes 4.712 after adding a full turn.
        double turn = fit.heading - std::atan2(last.x - fit.reference.x, last.y - fit.reference.y);
        if (turn < 0.0)
            turn += kFullTurn;
        map.Rotate(-turn);
        // At the end of an object the pattern gets another half turn, so it runs against the given
        // heading.
        if (!atStart)
            map.Rotate(std::numbers::pi);
    }
    map.Scale(scale, scale);
    map.Translate(fit.at.x, fit.at.y);

    // Mapping starts from the whole-number position, in line with the reference point, so
    // fractions in the pattern are dropped. The copy keeps the other stitch data, but its
    // attribute becomes 1. Stitches already in the target stay in front.
    for (const CExpandedPoint& stitch : stitches) {
        CPoint2D p = Whole(stitch);
        map.TransformPoint(p);
        CExpandedPoint placed = stitch;
        placed.SetPoint2D(p);
        placed.SetAttribute(1);
        target.push_back(placed);
    }
}

// A custom tie stitch takes a record of 40 bytes: two identity words with padding, the position, the
// function code and the attribute. Only the last four fields are read back.
constexpr std::size_t kCustomStitchBytes = 40;

// The four zeros fill 16 bytes, the position 16 and the two codes 8, which makes the 40 of
// kCustomStitchBytes. LoadCustomStitch must read in the same order.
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

// Lists of different length are unequal. Positions are compared in full precision, not as the
// whole numbers used for placing.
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

// Each int holds two 16-bit fields, the even one in the low half. kDay is 3, so it is the high
// half of values[1]; kHour is 4, the low half of values[2]. The unsigned type keeps the shift from
// bringing in sign bits.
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
        // std::tm counts years from 1900 and months from 0, hence the two subtractions.
        given.tm_year = TimeFieldOf(values, kYear) - kEarliestYear;
        given.tm_mon = TimeFieldOf(values, kMonth) - 1;
        given.tm_mday = TimeFieldOf(values, kDay);
        given.tm_hour = TimeFieldOf(values, kHour);
        given.tm_min = TimeFieldOf(values, kMinute);
        given.tm_sec = TimeFieldOf(values, kSecond);
        // A negative value lets mktime find out whether daylight saving time applies.
        given.tm_isdst = -1;
        seconds = std::mktime(&given);
        // mktime reports failure as -1; such a time falls back to the start of the clock too.
        if (seconds == static_cast<std::time_t>(-1))
            seconds = 0;
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string Formatted(const char* format, const std::tm& time)
{
    // If the text does not fit, strftime returns 0 and leaves the buffer unspecified, so the
    // string is built from the length and comes out empty.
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
    // A single layout is accepted, in both directions, and the check comes before any member is
    // written or changed.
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
    // A source with a pattern name but no stitches hands over the name while the target keeps its
    // own stitches, so the two may compare unequal after the assignment. An unnamed source always
    // replaces them, even with an empty list.
    if (m_strCustomName.empty() || !other.m_customStitches.empty())
        m_customStitches = other.m_customStitches;
    // Each object owns its identity, so it is cloned, or cleared if the source has none.
    m_pCustomId = other.m_pCustomId ? std::make_unique<CCustomID>(*other.m_pCustomId) : nullptr;
    return *this;
}

bool CTieParams::operator==(const CTieParams& other) const
{
    // Identities match by content when both exist, and also when neither does; one alone makes the
    // settings differ.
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
        // Layout 1 ends with the identity object; the pattern name was added behind it, so the
        // test must be the same for writing and reading.
        if (schema >= 2)
            ar << m_strCustomName;
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "tie settings: unknown stored layout");
    ar.ReadValue<std::int32_t>(); // the stored schema word; the schema in force is the archive's
    const std::size_t count = ar.ReadCount(kCustomStitchBytes);
    // Stitches are collected apart and moved in after the identity has been read, so a failure up
    // to that point leaves the old pattern in place.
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

// Centres the pattern's bounding box on the given point. The direction may have any length, since
// only its angle and the sign of its x part are used. An empty pattern appends nothing.
void CTieParams::PlaceCustomTie(
    CPoint2D at, CPoint2D direction, std::vector<CExpandedPoint>& target, bool atStart) const
{
    if (m_customStitches.empty())
        return;
    CheckCustomStitches(m_customStitches);
    const TieFit fit{BoxCentre(m_customStitches), at, std::atan2(direction.x, direction.y), direction.x};
    AppendFitted(*this, fit, target, atStart);
}

// Sews the pattern on the line from an end stitch to its neighbour, starting a little inside the
// object. The two points must differ, since their distance is a divisor.
void CTieParams::PlaceCustomTieAtStitch(
    CPoint2D end, CPoint2D neighbour, std::vector<CExpandedPoint>& target, bool atStart) const
{
    if (m_customStitches.empty())
        return;
    CheckCustomStitches(m_customStitches);
    const double length = Distance(end, neighbour);
    const CPoint2D unit{(neighbour.x - end.x) / length, (neighbour.y - end.y) / length};
    // Mirrored ties and all ties at the end need room for their length: Width 20 and length 60
    // give a lead of 24, while length 18 is too short and gives two thirds, 12. A turned tie at
    // the start runs inward by itself, so it begins 4 inside, or halfway when the length is 8 or
    // less, such as 3 for 6.
    double lead = 0.0;
    if (RotateCustTie == 1 || !atStart)
        lead = Width + kTieLead < length ? Width + kTieLead : 2.0 * length / 3.0;
    else
        lead = length > kShortLeadLimit ? kTieLead : length * 0.5;
    const CPoint2D start{end.x + unit.x * lead, end.y + unit.y * lead};
    // A turned pattern starts with its first stitch on that point. At the end of an object, with
    // Width 20 and a lead of 24, it runs back toward the end stitch and stops 4 short of it if its
    // last stitch is the farthest. A mirrored pattern is centred on the point instead.
    const CPoint2D reference = RotateCustTie == 1 ? BoxCentre(m_customStitches) : WholeAt(m_customStitches, 0);
    const TieFit fit{reference, start, std::atan2(neighbour.x - start.x, neighbour.y - start.y), neighbour.x - start.x};
    AppendFitted(*this, fit, target, atStart);
}

} // namespace corvantia
