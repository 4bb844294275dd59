/*
 * Gives code that reads the profile and code that writes it one spelling for each section name,
 * since a changed name no longer finds values stored under the old one.
 */
#pragma once

#include <string_view>

namespace corvantia::ProfileSection {

// The sections of the user's settings profile.
inline constexpr std::string_view kFile = "File";
inline constexpr std::string_view kOptions = "Options";
inline constexpr std::string_view kDefaults = "Defaults";
inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kDigitizing = "Digitizing";
// The name holds a single backslash; SettingsProfile keeps it as a section of its own, not nested
// in "Digitizing".
inline constexpr std::string_view kDigitizingTablet = "Digitizing\\Tablet";
inline constexpr std::string_view kFrame = "Frame";
inline constexpr std::string_view kMeasurements = "Measurements";

} // namespace corvantia::ProfileSection
