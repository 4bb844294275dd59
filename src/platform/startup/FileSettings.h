#pragma once

#include <string_view>

namespace corvantia {

/// An integer setting of the profile section "File", with the value it has while the profile lacks it.
struct FileSetting {
    std::string_view key;
    int defaultValue;
};

namespace FileSettings {

// Shared by the dialogs that write these settings and the code that reads them.
inline constexpr FileSetting kUseStoredResolution = {"Use Stored Resolution", 1};
inline constexpr FileSetting kPreview = {"Preview", 1};
inline constexpr FileSetting kInsertAsDesign = {"Insert As Design", 1};
inline constexpr FileSetting kAutoSequence = {"Auto-Sequence", 0};
inline constexpr FileSetting kBreakVectors = {"BreakVectors", 1};
/// Stored as the dialog's choice minus 1; the default -1 means that the user never chose.
inline constexpr FileSetting kCurveSmooth = {"CurveSmooth2", -1};
inline constexpr FileSetting kAicbClipboard = {"AICBclipboard", 1};
inline constexpr FileSetting kEmfClipboard = {"EMFclipboard", 1};
inline constexpr FileSetting kEpsColorSpace = {"EPSColorSpace", 0};
inline constexpr FileSetting kEpsAddEmbroidery = {"EPSAddEmbroidery", 1};
inline constexpr FileSetting kAutoEntryExit = {"Auto-EntryExit", 1};
inline constexpr FileSetting kMinimizeJumps = {"MinimizeJumps", 1};
inline constexpr FileSetting kMinimizeColorChanges = {"MinimizeColorChanges", 0};
inline constexpr FileSetting kGenerateWalks = {"GenerateWalks", 1};
inline constexpr FileSetting kGenWalkThreshold = {"GenWalkThreshold", 20};

} // namespace FileSettings

/// The extension of enciphered project files.
inline constexpr std::string_view kEncipheredProjectExtension = "efm";

class SettingsProfile;

/// A "File" setting from the profile, or its default.
int ReadFileSetting(const SettingsProfile& profile, const FileSetting& setting);
void WriteFileSetting(SettingsProfile& profile, const FileSetting& setting, int value);

} // namespace corvantia
