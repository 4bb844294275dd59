/*
 * Moves the quick-change presets between the user's profile and the arrays a page edits. Load
 * fills each preset from a fallback or its saved value, then loads the standard fill list and
 * looks up the entry closest to each partition preset. The list holds densities and lengths in
 * points while the presets hold display units, so matching and choosing convert in opposite
 * directions. Choose and StepDensity change the arrays only; nothing reaches the profile until
 * Store.
 */
#include "document/pages/QuickChangePresets.h"

#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr const char* kPresetsSection = "QuickFills";
constexpr const char* kCountKey = "Count";
/// The standard fills the partition presets start from: fills 3 to 6.
constexpr int kFirstStartingFill = 2;

// Keys count from one: preset 0 of "strDensity" is kept under "strDensity1".
std::string Key(const char* name, int preset)
{
    return name + std::to_string(preset + 1);
}

constexpr int kDensityDecimals = 1;

std::string DensityText(double density)
{
    return FormatFixed(density, kDensityDecimals);
}

/// A kept density, with a decimal point; earlier builds wrote the decimal comma of a user's locale, which is
/// read as a point.
double DensityOf(std::string text)
{
    // "4,5" is read as 4.5; a text that is still no number gives 0.
    std::replace(text.begin(), text.end(), ',', '.');
    return ParseNumber(text).value_or(0.0);
}

} // namespace

void CQuickChangePresets::Load(const SettingsProfile& profile, const CPrjDefaults& defaults)
{
    const int longest = defaults.StitchParams.m_nValue7;
    const std::vector<CStandardFill> builtIn = BuiltInStandardFills(longest);
    // Presets 0 to 3 start from list places 2 to 5, so the built-in list must have at least six
    // entries.
    for (int preset = 0; preset < kCount; ++preset)
        partitions[preset] = builtIn[static_cast<std::size_t>(kFirstStartingFill + preset)];
    // The count only tells whether partition presets were ever saved; the loop tries all four
    // places regardless. A record that is missing or cannot be read leaves that one preset at its
    // built-in fill.
    if (profile.GetInt(kPresetsSection, kCountKey, 0) > 0)
        for (int preset = 0; preset < kCount; ++preset)
            if (const auto text = profile.Find(kPresetsSection, std::to_string(preset + 1)))
                if (const auto fill = CStandardFillLibrary::FromRecordText(*text))
                    partitions[preset] = *fill;
    const auto section = ProfileSection::kDefaults;
    for (int preset = 0; preset < kCount; ++preset) {
        densityTexts[preset] = profile.GetString(section, Key("strDensity", preset), "");
        // An empty text counts as not saved. The number then comes from the defaults and the text
        // is made from it, while a saved text is kept exactly as typed and the number follows it.
        if (densityTexts[preset].empty()) {
            densities[preset] = defaults.StitchParams.m_dDensity;
            densityTexts[preset] = DensityText(densities[preset]);
        } else {
            densities[preset] = DensityOf(densityTexts[preset]);
        }
        const int fallback = static_cast<int>(std::trunc(defaults.StitchParams.m_dStitchLength));
        stitchLengths[preset] = static_cast<unsigned>(profile.GetInt(section, Key("dStitchLen", preset), fallback));
    }
    library.Load(profile, longest);
    const CMeasurements& units = CurrentHost().Units();
    for (int preset = 0; preset < kCount; ++preset) {
        const CStandardFill& current = partitions[preset];
        const int best = BestStandardFill(library.Entries(), units.ToPoints(PV_DENSITY, current.density),
            units.ToPoints(PV_STITCH_LEN, current.stitchLength), current.lineAngle, current.partitions,
            current.sequence);
        // Without a match the previous choice stays, which is the first place in a fresh object.
        if (best >= 0)
            chosen[preset] = best;
    }
}

void CQuickChangePresets::Store(SettingsProfile& profile) const
{
    // Lives to the end of the function and so spans all the writes below.
    SettingsProfile::DeferredWrites together(profile);
    const auto section = ProfileSection::kDefaults;
    for (int preset = 0; preset < kCount; ++preset) {
        profile.WriteString(section, Key("strDensity", preset), densityTexts[preset]);
        profile.WriteInt(section, Key("dStitchLen", preset), static_cast<int>(std::trunc(stitchLengths[preset])));
    }
    // The count goes first because Load ignores the records without it; if it cannot be written,
    // the records are not attempted.
    if (!profile.WriteInt(kPresetsSection, kCountKey, kCount))
        return;
    for (int preset = 0; preset < kCount; ++preset)
        profile.WriteString(
            kPresetsSection, std::to_string(preset + 1), CStandardFillLibrary::RecordText(partitions[preset]));
}

void CQuickChangePresets::Choose(int preset, int fill)
{
    // Also turns away -1, as a list without a selection gives. The preset itself is not checked
    // and must be 0 to 3.
    if (fill < 0 || fill >= static_cast<int>(library.Entries().size()))
        return;
    const CStandardFill& from = library.Entries()[static_cast<std::size_t>(fill)];
    const CMeasurements& units = CurrentHost().Units();
    CStandardFill& to = partitions[preset];
    // Copies the whole fill first, so that angle, partitions and sequence come over unchanged;
    // then the two measures are replaced by their display values, the length cut to a whole
    // number.
    to = from;
    to.density = units.FromPoints(PV_DENSITY, from.density, nullptr, false);
    to.stitchLength = static_cast<int>(std::trunc(units.FromPoints(PV_STITCH_LEN, from.stitchLength, nullptr, false)));
    chosen[preset] = fill;
}

void CQuickChangePresets::StepDensity(int preset, bool up)
{
    // The step is added to the number and not to the shown text, so digits that the one-decimal
    // text hides are carried on.
    densities[preset] += up ? kDensityStep : -kDensityStep;
    densityTexts[preset] = DensityText(densities[preset]);
}

} // namespace corvantia
