#include "shellext/names/GroupNamesStream.h"

#include "platform/io/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace corvantia::shellext {

namespace {

constexpr std::uint8_t kWrittenVersion = 2;
constexpr std::size_t kClassIdBytes = sizeof GroupNamesClassId;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutFloat(std::vector<std::uint8_t>& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, bits);
}

} // namespace

std::vector<std::uint8_t> WriteGroupNames(const GroupNamesRecord& record, bool withClassId)
{
    std::vector<std::uint8_t> out;
    if (withClassId)
        out.insert(out.end(), std::begin(GroupNamesClassId), std::end(GroupNamesClassId));
    out.insert(out.end(), {kWrittenVersion, 0, 0, 0});
    Put32(out, static_cast<std::uint32_t>(record.selection.size()));
    Put32(out, static_cast<std::uint32_t>(record.nameMode));
    Put32(out, static_cast<std::uint32_t>(record.names.size() + 1));
    Put32(out, static_cast<std::uint32_t>(record.outputOption));
    for (const std::int32_t position : record.selection)
        Put32(out, static_cast<std::uint32_t>(position));
    out.insert(out.end(), record.names.begin(), record.names.end());
    out.push_back(0);
    const StepRepeat layout = record.stepRepeat.value_or(StepRepeat{});
    Put32(out, static_cast<std::uint32_t>(layout.columns));
    Put32(out, static_cast<std::uint32_t>(layout.rows));
    Put32(out, static_cast<std::uint32_t>(layout.totalOnLastRow));
    PutFloat(out, layout.spacingX);
    PutFloat(out, layout.spacingY);
    return out;
}

std::optional<GroupNamesRecord> ReadGroupNames(
    std::span<const std::uint8_t> bytes, bool withClassId, std::size_t* consumed)
{
    try {
        ByteReader reader(bytes);
        if (withClassId)
            reader.Skip(kClassIdBytes);
        const std::uint8_t version = reader.ReadU8();
        const std::uint8_t versionHigh = reader.ReadU8();
        reader.Skip(2);
        if ((version != 1 && version != 2) || versionHigh != 0)
            return std::nullopt;
        GroupNamesRecord record;
        const std::uint32_t count = reader.ReadU32LE();
        record.nameMode = reader.ReadI32LE();
        const std::uint32_t namesSize = reader.ReadU32LE();
        record.outputOption = reader.ReadI32LE();
        if (count > reader.Remaining() / 4)
            return std::nullopt;
        record.selection.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            record.selection.push_back(reader.ReadI32LE());
        const std::span<const std::uint8_t> names = reader.ReadSpan(namesSize);
        const auto end = std::find(names.begin(), names.end(), std::uint8_t{0});
        record.names.assign(names.begin(), end);
        if (version == 2) {
            StepRepeat layout;
            layout.columns = reader.ReadI32LE();
            layout.rows = reader.ReadI32LE();
            layout.totalOnLastRow = reader.ReadI32LE();
            layout.spacingX = reader.ReadF32LE();
            layout.spacingY = reader.ReadF32LE();
            record.stepRepeat = layout;
        }
        if (consumed)
            *consumed = reader.Position();
        return record;
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

} // namespace corvantia::shellext
