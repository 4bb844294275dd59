// Numbered designs: entries of a font pack, a head of size tables followed by complete REF file images back to
// back in number order, or single REF files named by their number.

#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/PathName.h"
#include "tools/geometry/ScratchBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace corvantia::kestrol {

namespace {

constexpr const char* kPackName = "hfont.pak";
constexpr std::size_t kHeadBytes = 1048;
constexpr std::size_t kNarrowTableAt = 4;
constexpr std::size_t kWideFlagAt = 1028;
constexpr int kNarrowEntries = 256;
constexpr int kWideEntries = 65536;
constexpr std::size_t kWideTableBytes = kWideEntries * sizeof(std::int32_t);
/// Numbers up to this one name their own file when there is no pack.
constexpr int kLargestPlainNumber = 255;

std::int32_t LittleInt(const std::uint8_t* bytes)
{
    return std::int32_t(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24);
}

/// The decimal number that a file name starts with, as far as it goes; 0 when it starts with none.
int NumberOfName(const std::string& name)
{
    const long value = std::strtol(name.c_str(), nullptr, 10);
    return int(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Where the entry lies behind the size tables, and how long it is.
struct PackEntry {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

/// The entry of `number` in a table of sizes; nothing for an empty entry or a table with a negative size.
std::optional<PackEntry> FindEntry(const std::uint8_t* table, int entries, int number)
{
    number = std::clamp(number, 0, entries - 1);
    PackEntry entry;
    for (int n = 0; n <= number; ++n) {
        const std::int32_t size = LittleInt(table + std::size_t(n) * sizeof(std::int32_t));
        if (size < 0)
            return std::nullopt;
        if (n < number)
            entry.offset += std::uint64_t(size);
        else
            entry.size = std::uint64_t(size);
    }
    if (entry.size == 0)
        return std::nullopt;
    return entry;
}

/// The REF image of the number's entry in the open pack; empty when there is none or it reaches past the pack.
std::vector<std::uint8_t> ReadPackEntry(std::ifstream& pack, std::uint64_t packLength, int number)
{
    std::uint8_t head[kHeadBytes];
    if (!pack.read(reinterpret_cast<char*>(head), kHeadBytes))
        return {};
    const bool wide = (head[kWideFlagAt] | head[kWideFlagAt + 1]) != 0;
    std::optional<PackEntry> entry;
    std::uint64_t dataStart = kHeadBytes;
    if (wide) {
        tools::ScratchBuffer table;
        if (!table.Allocate(kWideTableBytes))
            return {};
        if (!pack.read(reinterpret_cast<char*>(table.Data()), std::streamsize(kWideTableBytes)))
            return {};
        dataStart += kWideTableBytes;
        entry = FindEntry(table.As<std::uint8_t>(), kWideEntries, number);
    } else {
        entry = FindEntry(head + kNarrowTableAt, kNarrowEntries, number);
    }
    if (!entry || dataStart > packLength || entry->offset > packLength - dataStart
        || entry->size > packLength - dataStart - entry->offset)
        return {};
    std::vector<std::uint8_t> image(entry->size);
    pack.seekg(std::streamoff(dataStart + entry->offset));
    if (!pack.read(reinterpret_cast<char*>(image.data()), std::streamsize(image.size())))
        return {};
    return image;
}

} // namespace

int CRefDesign::LoadRefFromPack(std::string& path)
{
    const CPathName given(path);
    const int number = NumberOfName(given.GetFileName());
    Clear();

    CPathName packPath(path);
    packPath.SetFullName(kPackName);
    std::ifstream pack(packPath, std::ios::binary | std::ios::ate);
    if (pack) {
        const auto length = std::uint64_t(std::max<std::streamoff>(0, pack.tellg()));
        pack.seekg(0);
        try {
            const std::vector<std::uint8_t> image = ReadPackEntry(pack, length, number);
            return image.empty() ? 0 : LoadRefImage(image);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    if (number > kLargestPlainNumber) {
        char name[16];
        std::snprintf(name, sizeof name, "%x.ref", unsigned(number));
        CPathName single(path);
        single.SetFullName(name);
        path = single;
    }
    return LoadRef(path);
}

} // namespace corvantia::kestrol
