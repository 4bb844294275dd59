#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvantia::shellext {

/// How several copies of a design are laid out: a grid of columns and rows, the copies on the last row, and the
/// spacing between them in internal points.
struct StepRepeat {
    std::int32_t columns = 2;
    std::int32_t rows = 2;
    std::int32_t totalOnLastRow = 0;
    float spacingX = 127.0f;
    float spacingY = 127.0f;
};

/// The group names of a design as the "Group Names" stream stores them.
struct GroupNamesRecord {
    /// The available-list position of each selected name, in selected-list order.
    std::vector<std::int32_t> selection;
    std::int32_t nameMode = 1;
    std::int32_t outputOption = 0;
    /// The names block: each name in the 8-bit code page followed by ",", without the final zero byte.
    std::string names;
    /// Read from version 2 streams only; always written.
    std::optional<StepRepeat> stepRepeat;
};

/// The stream's leading class id, present only in a design file's stream.
inline constexpr std::uint8_t GroupNamesClassId[16]
    = {0x82, 0x14, 0xBA, 0x7D, 0x00, 0x57, 0xD3, 0x11, 0x9E, 0xAF, 0x00, 0xE0, 0x18, 0xA8, 0x3D, 0x47};

/// The bytes of the stream in version 2.
std::vector<std::uint8_t> WriteGroupNames(const GroupNamesRecord& record, bool withClassId);
/// Reads a stream of version 1 or 2 from the front of the bytes, with the number of bytes it took; nothing when the
/// bytes hold no such stream or claim more than they hold.
std::optional<GroupNamesRecord> ReadGroupNames(
    std::span<const std::uint8_t> bytes, bool withClassId, std::size_t* consumed = nullptr);

} // namespace corvantia::shellext
