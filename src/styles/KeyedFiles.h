#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace corvantia {

class CXArchive;

/// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
/// Writes an XML document whose root element `root` the callback fills, replacing the file only once the whole
/// document is ready; false when the file was not written.
bool WriteKeyedDocument(
    const std::filesystem::path& path, const std::string& root, const std::function<void(CXArchive&)>& fill);
/// Reads the XML document of a file and hands its root element `root` to the callback; false when the file is
/// missing or holds no such root.
bool ReadKeyedDocument(
    const std::filesystem::path& path, const std::string& root, const std::function<void(CXArchive&)>& read);

} // namespace corvantia
