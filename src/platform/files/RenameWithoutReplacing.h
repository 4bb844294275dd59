#pragma once

#include <filesystem>
#include <system_error>

namespace corvantia {

/// Gives the file or folder `from` the name `to` unless something already bears that name, which is never replaced:
/// the test and the rename are one step of the file system, so a file made a moment before is kept as well. Answers
/// EEXIST when the name is taken and the system's error otherwise; on success both folders are synced, so the new
/// name lasts through a power failure. On a file system that cannot rename this way, a file gets a second link under
/// the new name before its old one goes, and a folder first claims the new name with an empty folder of its own.
std::error_code RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

/// The two ways taken where a file system refuses the one-step form; both keep whatever bears the name `to`.
/// `LinkThenUnlink` takes a file (not a folder) and fails where the file system has no hard links;
/// `RenameOntoPlaceholder` makes an empty file or folder, of the kind of `from`, under the name `to` and renames
/// onto that, removing it again when the rename fails.
std::error_code LinkThenUnlink(const std::filesystem::path& from, const std::filesystem::path& to);
std::error_code RenameOntoPlaceholder(const std::filesystem::path& from, const std::filesystem::path& to);

/// Makes the entries of a folder last through a power failure; a folder that refuses to be synced is left as it is.
void SyncFolder(const std::filesystem::path& folder);

} // namespace corvantia
