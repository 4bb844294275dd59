#pragma once

#include "objects/ArchiveHelpers.h"

#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace corvantia::testing {

/// A value the corner block of a test column holds, by which the column's record is found in stored bytes.
inline constexpr std::int32_t kMarkedCutLength = 1234567;

inline std::size_t FindBytes(
    const std::vector<std::uint8_t>& bytes, const void* what, std::size_t size, std::size_t from = 0)
{
    for (std::size_t i = from; i + size <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, what, size) == 0)
            return i;
    return std::string::npos;
}

/// The style block that the column part of schema 6 carries, as that layout wrote it.
inline std::vector<std::uint8_t> Schema6StyleBlock(CStyleDefaults& style)
{
    return Store([&](CArchive& ar) {
        ar << std::int32_t{1} << style.FabricStyleName << style.Params.ParamsHeader;
        style.Params.StitchLine.Serialize(ar);
        style.Params.MainFill.Serialize(ar);
        style.Params.PrimaryUnderlay.Serialize(ar);
        style.Params.SecondaryUnderlay.Serialize(ar);
        style.Params.PullCompensation.Serialize(ar);
        style.Params.StitchFilter.Serialize(ar);
        style.GetTieParams()->Serialize(ar);
        style.GetViewParams()->Serialize(ar);
    });
}

/// Stored bytes whose one `CColumn1`, without direction lines, direction records or decorations and with the
/// marked cut length, is rewritten in schema 6: the column's schema word, the style block after the base part,
/// and no decorative objects, which that layout did not know.
inline std::vector<std::uint8_t> WithSchema6Column(const std::vector<std::uint8_t>& current, CStyleDefaults& style)
{
    const std::string name = "CColumn1";
    const std::size_t afterName = FindBytes(current, name.data(), name.size()) + name.size();
    std::vector<std::uint8_t> bytes = current;
    const std::uint32_t schema6 = 6;
    std::memcpy(bytes.data() + afterName, &schema6, sizeof schema6);
    const std::size_t corners = FindBytes(bytes, &kMarkedCutLength, sizeof kMarkedCutLength, afterName) - 8;
    constexpr std::size_t kDecorationCount = 4;
    constexpr std::size_t kTwoEmptyLists = 4;
    const std::size_t lists = corners - kDecorationCount - kTwoEmptyLists;
    std::vector<std::uint8_t> older(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lists));
    const auto block = Schema6StyleBlock(style);
    older.insert(older.end(), block.begin(), block.end());
    older.insert(older.end(), bytes.begin() + static_cast<std::ptrdiff_t>(lists),
        bytes.begin() + static_cast<std::ptrdiff_t>(lists + kTwoEmptyLists));
    older.insert(older.end(), bytes.begin() + static_cast<std::ptrdiff_t>(corners), bytes.end());
    return older;
}

} // namespace corvantia::testing
