#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// Where the older compound part of a native file lies: the bytes in front of its RIFF form, or the whole file when
/// it has no form. A file whose form starts at its first byte has no compound part.
struct CompoundPart {
    std::size_t compoundBytes = 0;
    /// The form and its end, the trailer chunk excluded; empty for a file without a form.
    std::size_t formOffset = 0;
    std::size_t formEnd = 0;
};
std::optional<CompoundPart> FindCompoundPart(const std::vector<std::uint8_t>& file);

/// The bytes of a native file in which one stream of its compound part that exists already holds the new content.
/// Every other stream keeps its bytes, the form follows whole, and the trailer is written again for the form's new
/// place. Nothing when the file has no compound part, the stream is missing, or the part holds storages, which
/// writing its streams again would lose.
std::optional<std::vector<std::uint8_t>> ReplaceCompoundStream(
    const std::vector<std::uint8_t>& file, const std::string& name, const std::vector<std::uint8_t>& content);

} // namespace corvantia
