#pragma once

#include <filesystem>
#include <string>

namespace corvantia {

/// The version of one of the program's update data files in the folder "Rsa" below the program folder, as
/// "major.minor" with two digits of minor ("3.05"); "0" for an unknown kind or a file that cannot be read.
std::string GetUpdateFileVersion(int kind, const std::filesystem::path& programFolder);

} // namespace corvantia
