#pragma once

#include "sewing/dialogs/pc/PcFolderLocation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvantia::sewing {

/// The folder the machine reads designs from at the root of a medium, and the design folder made when it has none.
inline constexpr char kMachineRootFolder[] = "EMB";
inline constexpr char kDefaultDesignFolder[] = "Embf";

/// The removable media that can be written: mounted file systems of removable drives with room on them. Tests
/// put folders of their own in their place.
std::vector<PcDrive> MediaDrives();
void SetMediaDrivesForTesting(std::optional<std::vector<PcDrive>> drives);

/// The text of a drive row: its name with its mount point in parentheses.
std::string MediaDriveText(const PcDrive& drive);

/// Fixes the machine folder on a medium: "EMB" at its root, with "Embf" made in it when it holds no folder yet.
/// The machine folder, or nothing with the reason in error.
std::optional<std::filesystem::path> PrepareMachineFolder(const PcDrive& drive, std::string& error);

/// Writes what the system holds of the medium's files to the medium, so that it can be pulled out.
void FlushMediaDrive(const std::filesystem::path& anyPathOnIt);

} // namespace corvantia::sewing
