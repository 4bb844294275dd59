/*
 * Converts lengths and areas between points, the internal measure, and the unit chosen for each
 * kind of measurement. Loading must come first: it fills the unit texts and takes the unit of each
 * kind from the profile or from the defaults of the measurement system. The conversions then look
 * up a kind's unit with StoredUnit and its factor and decimals in kUnits.
 */
#include "platform/units/Measurements.h"

#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <stdexcept>
#include <string_view>

namespace corvantia {

namespace {

// One row per unit. A point is a tenth of a millimetre, hence 10 points to the mm and 254 to the
// inch. The built-in text serves when the string table has none.
struct UnitInfo {
    int textId;
    std::string_view builtinText;
    double pointsPerUnit;
    int decimals;
};

// Indexed by PointUnits.
constexpr UnitInfo kUnits[CMeasurements::kUnitCount] = {
    {IDS_UNITS_POINTS, "pt.", 1.0, 0},
    {IDS_UNITS_MM, "mm", 10.0, 1},
    {IDS_UNITS_CM, "cm", 100.0, 2},
    {IDS_UNITS_INCHES, "in.", 254.0, 3},
    {IDS_UNITS_FRENCH_INCHES, "fr in", 270.06, 3},
};

constexpr double kPointsPerInch = 254.0;
constexpr std::string_view kPercentSuffix = "%";
constexpr std::string_view kDegreeSuffix = "\u00b0";
constexpr std::string_view kSquareSuffix = "\u00b2";

// Profile keys, indexed by kind. A null marks a kind without a stored unit, which stays in points.
constexpr const char* kKindKeys[] = {"PV_DENSITY", "PV_STITCH_LEN", "PV_COLUMN_WIDTH", "PV_LETTER_HT",
    "PV_LETTER_SPACING", "PV_LETTER_RADIUS", "PV_DESIGN_SIZE", "PV_CURSOR", "PV_RULER", "PV_PATTERN_FILL_SIZE",
    "PV_CONNECTORS", "PV_HOOPS", "PV_GRID_SIZE", nullptr, nullptr, nullptr, "PV_AREA"};

/// Fine kinds measure stitches and show millimetres or points; coarse kinds measure the design and show
/// centimetres or inches.
bool IsFineKind(int kind)
{
    switch (kind) {
    case PV_DENSITY:
    case PV_STITCH_LEN:
    case PV_COLUMN_WIDTH:
    case PV_CURSOR:
    case PV_CONNECTORS:
    case PV_AREA:
        return true;
    default:
        return false;
    }
}

int DefaultUnit(int kind, MeasurementSystem system)
{
    const bool metric = system == MeasurementSystem::Metric;
    if (IsFineKind(kind))
        return metric ? PU_MM : PU_POINTS;
    return metric ? PU_CM : PU_INCHES;
}

bool IsKnownUnit(int unit)
{
    // Unit numbers can come from the profile, so this range test guards each index into kUnits.
    return unit >= 0 && unit < CMeasurements::kUnitCount;
}

/// The unit's description, with unknown units behaving as points.
const UnitInfo& InfoOf(int unit)
{
    return kUnits[IsKnownUnit(unit) ? unit : PU_POINTS];
}

/// 10 to the power of the decimals shown for a kind in a unit; densities show one decimal more.
double DisplayScale(int kind, int unit)
{
    const double scale = IsKnownUnit(unit) ? std::pow(10.0, kUnits[unit].decimals) : 1.0;
    // In millimetres, with one decimal, the scale is 10, and for a density 100.
    return kind == PV_DENSITY ? scale * 10.0 : scale;
}

int DecimalsOf(double scale)
{
    // Rounds to the nearest whole number, because log10 may fall just short of it: a scale of 100
    // must give 2, not 1.
    return static_cast<int>(std::floor(std::log10(scale) + 0.5));
}

/// The first byte of the locale's measurement item: 1 for metric, 2 for US units.
constexpr char kUsMeasurement = 2;

} // namespace

MeasurementSystem LocaleMeasurementSystem()
{
    // The user's locale is asked for its measurement category alone, leaving the process locale as it is; a
    // locale that is not installed measures as the C locale does, in metric units.
    const locale_t user = ::newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return MeasurementSystem::Metric;
    // The item is a single byte holding a number, not text. It is read before the locale is freed,
    // as it may lie in the locale's own data.
    const char* item = ::nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, user);
    const bool us = item && item[0] == kUsMeasurement;
    ::freelocale(user);
    return us ? MeasurementSystem::US : MeasurementSystem::Metric;
}

void CMeasurements::Load(const SettingsProfile& profile, MeasurementSystem system)
{
    LoadWith(profile, system, [](int id) { return LookupText(id); });
}

void CMeasurements::Load(Host& host)
{
    LoadWith(host.Profile(), LocaleMeasurementSystem(), [&host](int id) { return host.Text(id); });
}

template <typename TextOf>
void CMeasurements::LoadWith(const SettingsProfile& profile, MeasurementSystem system, TextOf textOf)
{
    m_unitTexts.assign(kUnitCount, {});
    for (int unit = 0; unit < kUnitCount; ++unit) {
        std::string text = textOf(kUnits[unit].textId);
        // A text missing from the source falls back to the built-in one, so that a unit always has
        // a label.
        m_unitTexts[unit] = text.empty() ? std::string(kUnits[unit].builtinText) : std::move(text);
    }
    m_units.assign(kKindCount, PU_POINTS);
    for (int kind = 0; kind < kKindCount; ++kind)
        if (kKindKeys[kind])
            m_units[kind] = profile.GetInt(ProfileSection::kMeasurements, kKindKeys[kind], DefaultUnit(kind, system));
}

void CMeasurements::Save(SettingsProfile& profile) const
{
    // Gathers the writes of the loop into one save of the file, made when this object ends.
    const SettingsProfile::DeferredWrites together(profile);
    // WriteInt needs a real key, so kLastStoredKind must lie before the first null in kKindKeys,
    // which is at index 13.
    for (int kind = 0; kind <= kLastStoredKind && kind < static_cast<int>(m_units.size()); ++kind)
        profile.WriteInt(ProfileSection::kMeasurements, kKindKeys[kind], m_units[kind]);
}

int CMeasurements::StoredUnit(int kind) const
{
    // Also rejects each kind while no units are loaded, since m_units is then empty.
    if (kind < 0 || kind >= static_cast<int>(m_units.size()))
        throw std::invalid_argument("measurement kind " + std::to_string(kind) + " is out of range");
    return m_units[kind];
}

double CMeasurements::ToPoints(int kind, double value) const
{
    // DBL_MAX is passed through as a marker, not converted; multiplying it would overflow to
    // infinity.
    if (value == DBL_MAX)
        return value;
    const double perUnit = InfoOf(StoredUnit(kind)).pointsPerUnit;
    if (kind == PV_AREA) {
        // Converts the side of a square of that area: 4 square mm have a side of 2 mm, or 20
        // points, which gives 400 square points.
        const double side = std::sqrt(value) * perUnit;
        return side * side;
    }
    return value * perUnit;
}

double CMeasurements::FromPoints(
    int kind, double value, std::string* text, bool addUnitText, double* unitsPerInch, int* decimals) const
{
    // The marker returns before the output arguments are touched, so the caller's variables keep
    // their old contents.
    if (value == DBL_MAX)
        return value;
    const int unit = StoredUnit(kind);
    const UnitInfo& info = InfoOf(unit);
    const double scale = DisplayScale(kind, unit);
    // For millimetres this is 254 / 10 = 25.4.
    if (unitsPerInch)
        *unitsPerInch = kPointsPerInch / info.pointsPerUnit;

    // An area is held in square points and shown in the square of its unit, with the decimals of the unit.
    const double perUnit = kind == PV_AREA ? info.pointsPerUnit * info.pointsPerUnit : info.pointsPerUnit;
    // Rounds to the decimals shown: 1234 points in cm, with scale 100, give floor(1234.5) / 100 =
    // 12.34. Halves go up, also below zero, so a scaled -2.5 becomes -2. The number returned is
    // thus the one that the text shows.
    const double result = std::floor(value * scale / perUnit + 0.5) / scale;
    const int shown = DecimalsOf(scale);
    if (decimals)
        *decimals = shown;
    if (text) {
        *text = FormatFixed(result, shown);
        if (addUnitText)
            *text += " " + GetUnitsText(kind);
    }
    return result;
}

double CMeasurements::Round(int kind, double value) const
{
    const double scale = DisplayScale(kind, StoredUnit(kind));
    // Rounds a value already in the kind's unit, by the same rule as FromPoints: 2.34 mm of stitch
    // length becomes 2.3.
    return std::floor(value * scale + 0.5) / scale;
}

PointUnits CMeasurements::GetUnits(int kind) const
{
    const int unit = StoredUnit(kind);
    return IsKnownUnit(unit) ? static_cast<PointUnits>(unit) : PU_POINTS;
}

std::string CMeasurements::GetUnitsText(PointUnits unit) const
{
    if (!IsKnownUnit(unit) || static_cast<std::size_t>(unit) >= m_unitTexts.size())
        throw std::invalid_argument("measurement unit " + std::to_string(unit) + " is out of range");
    return m_unitTexts[unit];
}

std::string CMeasurements::GetUnitsText(int kind) const
{
    // Checks the kind first, so an out-of-range kind throws here too.
    const int unit = StoredUnit(kind);
    switch (kind) {
    case PV_PERCENT:
        return std::string(kPercentSuffix);
    case PV_ANGLE:
        return std::string(kDegreeSuffix);
    case PV_COUNT:
        return {};
    case PV_AREA:
        return GetUnitsText(PV_DENSITY) + std::string(kSquareSuffix);
    default:
        return GetUnitsText(static_cast<PointUnits>(unit));
    }
}

} // namespace corvantia
