#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace corvantia {

/// One file of a set that is written together, and its bytes.
struct FileToWrite {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

/// Replaces files of one folder that belong together, so that a write that fails, or a program stopped at any
/// moment, leaves either the older set or the newer one. Every file first goes whole to a temporary beside its
/// target; a list of the renames still to do is then put beside the last file of the set, the files take their
/// names in the order given, and the list goes. A stop during the renames leaves the list behind, and
/// `FinishReplacingTogether` of the last file completes them when the set is next opened or written.
/// The path of the first file that could not be written or named, or none when all were. A failure before the
/// renames leaves every file as it was; one during them leaves the list, so the set is completed later.
std::optional<std::filesystem::path> ReplaceFilesTogether(const std::vector<FileToWrite>& files);

/// Completes the renames of a set whose replacement was stopped, where `lastFile` is the last file of that set.
/// Only temporaries of the set's own files in the same folder are renamed. False when some rename that is still
/// due cannot be done; true when none was pending or all are done.
bool FinishReplacingTogether(const std::filesystem::path& lastFile);

/// The name of the list of pending renames kept beside `lastFile`.
std::filesystem::path PendingRenamesPath(const std::filesystem::path& lastFile);

} // namespace corvantia
