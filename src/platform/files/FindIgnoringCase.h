#pragma once

#include <filesystem>
#include <optional>

namespace corvantia {

/// The existing file or folder below folder whose relative path matches relative without regard to the case of
/// ASCII letters, component by component ("ALPHABETS/Block.ofa" finds "alphabets/block.OFA"). An exact match is
/// preferred; among several that differ only in case, the first in byte order is taken. Nothing when there is
/// none, or when relative climbs out of folder.
std::optional<std::filesystem::path> FindIgnoringCase(
    const std::filesystem::path& folder, const std::filesystem::path& relative);

} // namespace corvantia
