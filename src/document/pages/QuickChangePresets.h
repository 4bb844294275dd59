#pragma once

#include "document/pages/FillValues.h"
#include "document/pages/StandardFillLibrary.h"

#include <array>
#include <string>

namespace corvantia {

class CPrjDefaults;
class SettingsProfile;

/// The presets of the quick-change commands, kept in the user's profile: four densities as typed, four stitch
/// lengths and four standard fills of complex-fill partitions, the fills chosen from the standard fill list.
class CQuickChangePresets {
public:
    static constexpr int kCount = 4;
    /// A density spin step.
    static constexpr double kDensityStep = 0.1;

    /// Reads the presets, each missing one as the design defaults' value, and chooses for each partition preset
    /// the standard fill that matches it best.
    void Load(const SettingsProfile& profile, const CPrjDefaults& defaults);
    /// Writes the presets; the partition presets only when their count could be written.
    void Store(SettingsProfile& profile) const;

    /// The partition preset takes the standard fill at that place of the list, in display units.
    void Choose(int preset, int fill);
    /// One spin step of a density: its number goes up or down by a tenth and its text follows.
    void StepDensity(int preset, bool up);

    std::array<std::string, kCount> densityTexts;
    std::array<double, kCount> densities{};
    std::array<double, kCount> stitchLengths{};
    /// In display units.
    std::array<CStandardFill, kCount> partitions;
    /// The place in the standard fill list that each partition preset shows.
    std::array<int, kCount> chosen{};
    CStandardFillLibrary library;
};

} // namespace corvantia
