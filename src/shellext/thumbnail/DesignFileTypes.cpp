/*
 * Maps file extensions, given without their dot, to type codes and icon indexes, and derives the
 * name of a design's side file. Both lookups compare only the first three characters, in lower
 * case.
 */
#include "shellext/thumbnail/DesignFileTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace corvantia::shellext {

namespace {

using Entry = std::pair<const char*, int>;

// Numbered independently of the icon table: "oef" is type 7 but icon 15. "pat" and "ztr" have a
// type and no icon.
constexpr std::array<Entry, 22> kTypeCodes = {{{"exp", 0}, {"dav", 1}, {"dst", 2}, {"fdr", 3}, {"fmc", 4}, {"zsk", 5},
    {"pat", 6}, {"oef", 7}, {"pes", 8}, {"csd", 9}, {"hus", 10}, {"pcs", 11}, {"pcm", 12}, {"jef", 13}, {"xxx", 14},
    {"sew", 15}, {"gnc", 16}, {"emd", 17}, {"shv", 18}, {"pec", 19}, {"ztr", 20}, {"ziv", NativeTypeCode}}};

constexpr std::array<Entry, 20> kIconIndexes = {{{"exp", 0}, {"dav", 1}, {"ziv", 2}, {"dst", 3}, {"fdr", 4}, {"fmc", 5},
    {"zsk", 6}, {"pes", 7}, {"pec", 8}, {"sew", 9}, {"pcs", 10}, {"pcm", 11}, {"csd", 12}, {"hus", 13}, {"xxx", 14},
    {"oef", 15}, {"jef", 16}, {"emd", 17}, {"shv", 18}, {"gnc", 19}}};

std::string FirstThreeLower(const std::string& extension)
{
    // Shorter text is kept whole, and a longer extension such as "dst2" is found as "dst".
    std::string key = extension.substr(0, 3);
    std::transform(
        key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

template <std::size_t N> int Find(const std::array<Entry, N>& table, const std::string& extension)
{
    const std::string key = FirstThreeLower(extension);
    for (const auto& entry : table)
        if (key == entry.first)
            return entry.second;
    // For type codes this is the value of NoTypeCode.
    return -1;
}

} // namespace

int TypeCodeOf(const std::string& extension)
{
    return Find(kTypeCodes, extension);
}

int IconIndexOf(const std::string& extension)
{
    return Find(kIconIndexes, extension);
}

std::filesystem::path SideFilePath(const std::filesystem::path& designFile)
{
    std::string extension = designFile.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    const std::string key = FirstThreeLower(extension);
    std::string side;
    // Works on the extension as written, so its case survives: "exp" gives "epf", "EXP" gives
    // "Epf" and "dst" gives "dsts".
    if (key == "exp" || key == "dav" || key == "ziv")
        side = extension.substr(0, 1) + "pf";
    else
        side = extension + "s";
    std::filesystem::path path = designFile;
    return path.replace_extension(side);
}

} // namespace corvantia::shellext
