#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvantia {

/// The folders under which the user's own settings and data live, after the XDG base directory rules:
/// the environment variable when it holds an absolute path, otherwise its default under the home folder.
/// Each names the program's own sub-folder ("corvantia"); nothing is created here.
std::filesystem::path UserConfigFolder();
std::filesystem::path UserDataFolder();
std::filesystem::path UserCacheFolder();

/// Writes bytes to a file so that a failure leaves any earlier file whole: the bytes go to a temporary file in
/// the same folder, are flushed to the disk and then renamed over the target. Creates missing folders.
/// Returns an empty text on success, otherwise what went wrong.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace corvantia
