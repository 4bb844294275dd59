#pragma once

#include <string>
#include <vector>

namespace corvantia {

class Host;
class SettingsProfile;

/// The kinds of measurement that the program shows, each in a unit of the user's choice. Kinds up to
/// PV_GRID_SIZE are chosen by the user and kept in the profile; percentages, counts and angles have no unit; the
/// area kind is read from the profile but never written.
enum PointVars : int {
    PV_DENSITY = 0,
    PV_STITCH_LEN = 1,
    PV_COLUMN_WIDTH = 2,
    PV_LETTER_HT = 3,
    PV_LETTER_SPACING = 4,
    PV_LETTER_RADIUS = 5,
    PV_DESIGN_SIZE = 6,
    PV_CURSOR = 7,
    PV_RULER = 8,
    PV_PATTERN_FILL_SIZE = 9,
    PV_CONNECTORS = 10,
    PV_HOOPS = 11,
    PV_GRID_SIZE = 12,
    PV_PERCENT = 13,
    PV_COUNT = 14,
    PV_ANGLE = 15,
    PV_AREA = 16,
};

/// Display units; any other stored value converts like PU_POINTS.
enum PointUnits : int {
    PU_POINTS = 0,
    PU_MM = 1,
    PU_CM = 2,
    PU_INCHES = 3,
    PU_FRENCH_INCHES = 4,
};

/// Whether the user's locale measures in metric or in US units.
enum class MeasurementSystem { Metric, US };

/// The measurement system that the data of the user's locale gives (its LC_MEASUREMENT category, as LC_ALL,
/// LC_MEASUREMENT and LANG choose it); metric when that locale is not installed.
MeasurementSystem LocaleMeasurementSystem();

/// Converts between internal points (0.1 mm) and the unit in which the user wants to see each kind of
/// measurement, and formats such values as text. Numbers are formatted without regard to the locale.
/// A kind or unit out of range throws std::invalid_argument.
class CMeasurements {
public:
    static constexpr int kKindCount = 17;
    static constexpr int kUnitCount = 5;
    /// The last kind that the user chooses and Save writes.
    static constexpr int kLastStoredKind = PV_GRID_SIZE;

    CMeasurements() = default;
    virtual ~CMeasurements() = default;

    /// Fills the unit texts and every kind's unit from the profile's section "Measurements"; a missing value takes
    /// the default of the given measurement system.
    /// The unit names come from the built-in texts.
    void Load(const SettingsProfile& profile, MeasurementSystem system);
    void Load(const SettingsProfile& profile) { Load(profile, LocaleMeasurementSystem()); }

    /// Loads from the host's profile, with the unit names from the host's texts.
    void Load(Host& host);

    /// Writes the units of the user's kinds to the profile.
    void Save(SettingsProfile& profile) const;

    /// A value in the kind's display unit as internal points; DBL_MAX passes unchanged. Not rounded.
    double ToPoints(int kind, double value) const;
    double ToPoints(int kind, int value) const { return ToPoints(kind, static_cast<double>(value)); }

    /// Internal points in the kind's display unit, rounded half up to the decimals that the unit shows.
    /// Optionally formats the text (with the unit's suffix when addUnitText is set) and reports the display units
    /// in one inch and the decimals shown; each pointer may be null. DBL_MAX passes unchanged and touches none of
    /// the outputs.
    double FromPoints(int kind, double value, std::string* text, bool addUnitText, double* unitsPerInch = nullptr,
        int* decimals = nullptr) const;
    double FromPoints(int kind, int value, std::string* text, bool addUnitText) const
    {
        return FromPoints(kind, static_cast<double>(value), text, addUnitText, nullptr, nullptr);
    }

    /// A value already in the kind's display unit, rounded to the decimals shown for it.
    double Round(int kind, double value) const;

    /// The kind's unit; a stored value outside the known units reads as PU_POINTS.
    PointUnits GetUnits(int kind) const;

    /// The text of a unit ("mm").
    std::string GetUnitsText(PointUnits unit) const;

    /// The suffix shown behind values of a kind ("mm", "%", "°", "mm²", or nothing for counts).
    std::string GetUnitsText(int kind) const;

    /// The unit of every kind, by kind; the measurement options change kinds 0 to 12 here, then call Save.
    std::vector<int> m_units;

private:
    int StoredUnit(int kind) const;
    template <typename TextOf> void LoadWith(const SettingsProfile& profile, MeasurementSystem system, TextOf textOf);

    std::vector<std::string> m_unitTexts;
};

/// The text numbers of the unit names, through which the program window can show them in the user's language.
enum UnitTextId : int {
    IDS_UNITS_INCHES = 36027,
    IDS_UNITS_CM = 36028,
    IDS_UNITS_MM = 36029,
    IDS_UNITS_POINTS = 36030,
    IDS_UNITS_FRENCH_INCHES = 37195,
};

} // namespace corvantia
