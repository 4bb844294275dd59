#include "platform/units/Measurements.h"
#include "platform/settings/SettingsProfile.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <locale.h>
#include <stdexcept>

using namespace corvantia;

namespace {

CMeasurements Loaded(MeasurementSystem system, const SettingsProfile& profile = SettingsProfile())
{
    CMeasurements units;
    units.Load(profile, system);
    return units;
}

} // namespace

TEST(Measurements, EveryKindAndUnitHasItsDisplayText)
{
    struct Case {
        int kind;
        int unit;
        double points;
        double expected;
        const char* text;
    };
    const Case cases[] = {
        {PV_STITCH_LEN, PU_MM, 35, 3.5, "3.5 mm"}, {PV_DENSITY, PU_MM, 4, 0.4, "0.40 mm"},
        {PV_DENSITY, PU_POINTS, 4, 4, "4.0 pt."}, {PV_DESIGN_SIZE, PU_INCHES, 1000, 3.937, "3.937 in."},
        {PV_STITCH_LEN, PU_POINTS, 35, 35, "35 pt."}, {PV_RULER, PU_CM, 1234, 12.34, "12.34 cm"},
        {PV_HOOPS, PU_FRENCH_INCHES, 270.06, 1.0, "1.000 fr in"}, {PV_PERCENT, PU_POINTS, 50, 50, "50 %"},
        {PV_ANGLE, PU_POINTS, 45, 45, "45 \u00b0"}, {PV_COUNT, PU_POINTS, 12, 12, "12 "},
        {PV_AREA, PU_MM, 250, 2.5, "2.5 mm\u00b2"},
        {PV_COLUMN_WIDTH, 9, 35, 35, nullptr}, // an unknown unit converts like points, but has no text
    };
    CMeasurements units = Loaded(MeasurementSystem::Metric);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        units.m_units[c.kind] = c.unit;
        if (c.kind == PV_AREA)
            units.m_units[PV_DENSITY] = c.unit;
        std::string text = "untouched";
        double perInch = 0;
        int decimals = -1;
        if (c.text) {
            EXPECT_DOUBLE_EQ(units.FromPoints(c.kind, c.points, &text, true, &perInch, &decimals), c.expected);
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_DOUBLE_EQ(units.FromPoints(c.kind, c.points, nullptr, false, &perInch, &decimals), c.expected);
            EXPECT_THROW(units.FromPoints(c.kind, c.points, &text, true), std::invalid_argument);
        }
        EXPECT_NEAR(units.ToPoints(c.kind, c.expected), c.points, 0.3); // within the rounding of the display
    }
}

TEST(Measurements, DefaultsFollowTheLocaleAndSurviveSaveAndLoad)
{
    const CMeasurements metric = Loaded(MeasurementSystem::Metric);
    const CMeasurements us = Loaded(MeasurementSystem::US);
    for (int kind : {PV_DENSITY, PV_STITCH_LEN, PV_COLUMN_WIDTH, PV_CURSOR, PV_CONNECTORS, PV_AREA}) {
        EXPECT_EQ(metric.GetUnits(kind), PU_MM);
        EXPECT_EQ(us.GetUnits(kind), PU_POINTS);
    }
    for (int kind : {PV_LETTER_HT, PV_LETTER_SPACING, PV_LETTER_RADIUS, PV_DESIGN_SIZE, PV_RULER, PV_PATTERN_FILL_SIZE,
             PV_HOOPS, PV_GRID_SIZE}) {
        EXPECT_EQ(metric.GetUnits(kind), PU_CM);
        EXPECT_EQ(us.GetUnits(kind), PU_INCHES);
    }
    for (int kind : {PV_PERCENT, PV_COUNT, PV_ANGLE})
        EXPECT_EQ(metric.GetUnits(kind), PU_POINTS);

    SettingsProfile profile;
    CMeasurements changed = Loaded(MeasurementSystem::Metric, profile);
    changed.m_units[PV_STITCH_LEN] = PU_FRENCH_INCHES;
    changed.m_units[PV_AREA] = PU_CM;
    changed.Save(profile);
    const CMeasurements reloaded = Loaded(MeasurementSystem::US, profile);
    EXPECT_EQ(reloaded.GetUnits(PV_STITCH_LEN), PU_FRENCH_INCHES);
    EXPECT_EQ(reloaded.GetUnits(PV_DENSITY), PU_MM); // saved from the metric defaults
    EXPECT_EQ(reloaded.GetUnits(PV_AREA), PU_POINTS); // never written: the US default
    EXPECT_FALSE(profile.HasKey("Measurements", "PV_AREA"));
    EXPECT_EQ(profile.GetInt("Measurements", "PV_GRID_SIZE", -1), PU_CM);
}

TEST(Measurements, ConversionsKeepTheNoValueMarkerAndRoundHalfUp)
{
    CMeasurements units = Loaded(MeasurementSystem::Metric);
    std::string text = "kept";
    double perInch = -1;
    EXPECT_EQ(units.FromPoints(PV_STITCH_LEN, DBL_MAX, &text, true, &perInch, nullptr), DBL_MAX);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(perInch, -1);
    EXPECT_EQ(units.ToPoints(PV_STITCH_LEN, DBL_MAX), DBL_MAX);

    EXPECT_DOUBLE_EQ(units.ToPoints(PV_AREA, 4.0), 400.0);
    EXPECT_DOUBLE_EQ(units.ToPoints(PV_COLUMN_WIDTH, 3), 30.0);
    EXPECT_DOUBLE_EQ(units.Round(PV_DENSITY, 0.4449), 0.44);
    EXPECT_DOUBLE_EQ(units.Round(PV_STITCH_LEN, 0.45), 0.5);

    units.m_units[PV_HOOPS] = PU_FRENCH_INCHES;
    int decimals = 0;
    units.FromPoints(PV_HOOPS, 100.0, nullptr, false, &perInch, &decimals);
    EXPECT_DOUBLE_EQ(perInch, 254 / 270.06);
    EXPECT_EQ(decimals, 3);
    units.FromPoints(PV_DENSITY, 4.0, nullptr, false, &perInch, &decimals);
    EXPECT_DOUBLE_EQ(perInch, 25.4);
    EXPECT_EQ(decimals, 2);

    EXPECT_EQ(units.FromPoints(PV_STITCH_LEN, 35, &text, false), 3.5);
    EXPECT_EQ(text, "3.5");
}

TEST(Measurements, KindsAndUnitsOutOfRangeAreRefused)
{
    const CMeasurements empty;
    EXPECT_THROW(empty.ToPoints(PV_STITCH_LEN, 1.0), std::invalid_argument);
    const CMeasurements units = Loaded(MeasurementSystem::Metric);
    EXPECT_THROW(units.ToPoints(17, 1.0), std::invalid_argument);
    EXPECT_THROW(units.FromPoints(-1, 1.0, nullptr, false), std::invalid_argument);
    EXPECT_THROW(units.GetUnitsText(static_cast<PointUnits>(5)), std::invalid_argument);
    EXPECT_EQ(units.GetUnitsText(PU_MM), "mm");
    EXPECT_EQ(units.GetUnitsText(PV_PERCENT), "%");
    EXPECT_EQ(units.GetUnitsText(PV_COUNT), "");
}

namespace {

bool Installed(const char* name)
{
    const locale_t locale = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return false;
    ::freelocale(locale);
    return true;
}

} // namespace

TEST(Measurements, TheLocaleSaysHowItMeasures)
{
    using corvantia::testing::ScopedVariable;
    struct Case {
        const char* measurement;
        const char* language;
        MeasurementSystem expected;
    };
    // The measurement category decides over the language's locale; a locale that is not installed has no data
    // and measures as the C locale does.
    const Case cases[] = {
        {nullptr, "en_US.UTF-8", MeasurementSystem::US},
        {"de_DE.UTF-8", "en_US.UTF-8", MeasurementSystem::Metric},
        {"en_US.UTF-8", "de_DE.UTF-8", MeasurementSystem::US},
        {nullptr, "C", MeasurementSystem::Metric},
        {nullptr, "xx_US.UTF-8", MeasurementSystem::Metric},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.measurement ? c.measurement : "-") + " " + c.language);
        for (const char* name : {c.measurement, c.language})
            if (name && std::string(name).rfind("xx", 0) != 0 && !Installed(name))
                GTEST_SKIP() << name << " is not installed";
        const ScopedVariable all("LC_ALL", std::nullopt);
        const ScopedVariable measurement(
            "LC_MEASUREMENT", c.measurement ? std::optional<std::string>(c.measurement) : std::nullopt);
        const ScopedVariable language("LANG", std::string(c.language));
        EXPECT_EQ(LocaleMeasurementSystem(), c.expected);
    }
}
