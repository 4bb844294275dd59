#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

/// The whole file, or an empty vector when it cannot be read; the reason goes to error when it is given.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::string* error = nullptr);

/// Writes the bytes beside the target, flushes and renames them into place, so that a failed write leaves an
/// existing file whole. The reason of a failure goes to error.
bool WriteFileBytes(
    const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

} // namespace corvantia
