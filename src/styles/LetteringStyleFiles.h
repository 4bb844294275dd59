#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class CPrjDefaults;

/// What loading a lettering style found.
namespace StyleLoad {
inline constexpr int kNotFound = 0;
inline constexpr int kCurrent = 1;
/// A record of the earlier program generation, converted.
inline constexpr int kLegacy = 5;
} // namespace StyleLoad

/// The lettering styles of a folder: complete sets of design defaults kept under a name, in a ".ST2" file (the
/// class archive of one `CPrjDefaults`) or, from the earlier program generation, a ".ST1" record, which is read
/// and converted but never written. A ".ST1" style is listed with " (ORU3)" behind its name.
class CLetteringStyleFolder {
public:
    static constexpr const char* kLegacyMark = " (ORU3)";

    /// The styles of the folder; an empty folder is the user's styles folder.
    explicit CLetteringStyleFolder(std::filesystem::path folder = {});

    const std::filesystem::path& Folder() const { return m_folder; }
    /// Lists the ".ST2" and ".ST1" styles of the folder, sorted by name; false when there is none.
    bool ListStyles();
    const std::vector<std::string>& Names() const { return m_names; }

    /// Reads the named style into the defaults: `StyleLoad::kCurrent` from its ".ST2" file, `kLegacy` from its
    /// ".ST1" record, `kNotFound` (the defaults untouched) when neither can be read.
    int LoadStyleFile(const std::string& name, CPrjDefaults& defaults) const;
    /// Writes the defaults as the ".ST2" style of the name (a trailing " (ORU3)" dropped); false when the name is
    /// no plain file name or the file cannot be written.
    bool SaveStyleFile(const std::string& name, const CPrjDefaults& defaults) const;
    /// The ".ST2" file that saving the name writes, or would write were the name a plain file name.
    std::filesystem::path SavedStylePath(const std::string& name) const;
    /// Whether the ".ST2" or the ".ST1" file of the name can be read.
    bool StyleExists(const std::string& name) const;

private:
    std::filesystem::path StylePath(const std::string& name, const char* extension) const;

    std::filesystem::path m_folder;
    std::vector<std::string> m_names;
};

/// Converts a ".ST1" record of the earlier program generation into the defaults: part A (its first byte 7, 90
/// bytes) into the stitch and letter parameters and the tie flags, part B (first byte 6, at 0 or 90) into the
/// letter parameters; the lettering parameters then follow the letter parameters. The legacy alphabet's name
/// comes from the ALP file of the alphabets folder beside the styles folder. False when the record holds neither.
bool ConvertLegacyStyle(
    std::span<const std::uint8_t> record, const std::filesystem::path& styleFolder, CPrjDefaults& defaults);

/// The radians of a compass angle of the earlier records: 0 points up, angles run clockwise.
double CompassToRadians(int degrees);

} // namespace corvantia
