/*
 * Chooses what opening a file does from its extension alone, and can check a file's first bytes
 * for the compound file signature. SplitOpenFileName gives the extension without its dot, the form
 * that OpenActionFor compares. OpenActionFor tries the leading table, the artwork list, the home
 * formats and the trailing table in that order, and the first match wins. No state is kept between
 * calls, and only IsCompoundFile reads the disk.
 */
#include "app/shell/FileDispatch.h"

#include "formats/home/HomeFormats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace corvantia {

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes beyond ASCII have where char is signed.
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

constexpr std::array kArtworkExtensions
    = {"bmp", "pcx", "jpg", "tif", "wmf", "emf", "cdr", "eps", "dxf", "ai", "png", "gif", "svg", "svgz", "cmx"};

// The home sewing-machine formats that the format bridge reads.
struct FixedAction {
    const char* extension;
    OpenAction action;
};

constexpr std::array kLeadingActions = {
    FixedAction{"ziv", OpenAction::NativeProject},
    FixedAction{"gfm", OpenAction::NativeProject},
    FixedAction{"efm", OpenAction::EncipheredProject},
    FixedAction{"dav", OpenAction::CondensedStitches},
    FixedAction{"exp", OpenAction::ExpandedStitches},
    FixedAction{"oef", OpenAction::OefDesign},
};

// Compared only after the home formats have refused the extension, so one that both accept opens
// as a home format.
constexpr std::array kTrailingActions = {
    FixedAction{"dst", OpenAction::Tajima},
    FixedAction{"fdr", OpenAction::Fdr},
    FixedAction{"fmc", OpenAction::Fmc},
    FixedAction{"zsk", OpenAction::Zsk},
    FixedAction{"pat", OpenAction::ShcPattern},
};

} // namespace

OpenFileName SplitOpenFileName(std::string_view path)
{
    std::size_t end = path.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(path[end - 1])))
        --end;
    OpenFileName name;
    name.path = std::string(path.substr(0, end));
    const std::size_t slash = name.path.find_last_of('/');
    name.fileName = slash == std::string::npos ? name.path : name.path.substr(slash + 1);
    // The dot is sought in the file name, so one in a folder name does not count: "/v1.2/logo" has
    // no extension, "a.b.dst" has "dst" and ".dst" has none.
    const std::size_t dot = name.fileName.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.extension = name.fileName.substr(dot + 1);
    return name;
}

bool IsHomeFormatExtension(std::string_view extension)
{
    return IsHomeFormatOrPec(extension);
}

OpenAction OpenActionFor(std::string_view extension)
{
    const std::string lower = Lower(extension);
    if (lower.empty())
        return OpenAction::Unknown;
    for (const FixedAction& entry : kLeadingActions)
        if (lower == entry.extension)
            return entry.action;
    if (std::find(kArtworkExtensions.begin(), kArtworkExtensions.end(), lower) != kArtworkExtensions.end())
        return OpenAction::Artwork;
    if (IsHomeFormatExtension(lower))
        return OpenAction::HomeFormat;
    for (const FixedAction& entry : kTrailingActions)
        if (lower == entry.extension)
            return entry.action;
    return OpenAction::Unknown;
}

bool EditModeOnlyAfterSuccess(OpenAction action)
{
    switch (action) {
    case OpenAction::CondensedStitches:
    case OpenAction::ExpandedStitches:
    case OpenAction::OefDesign:
    case OpenAction::HomeFormat:
        return true;
    default:
        return false;
    }
}

bool IsCompoundFile(const std::string& path)
{
    static constexpr unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::ifstream file(path, std::ios::binary);
    char head[sizeof kSignature] = {};
    // A file that cannot be opened or holds fewer than eight bytes fails here and counts as no
    // compound file.
    if (!file.read(head, sizeof head))
        return false;
    return std::equal(std::begin(kSignature), std::end(kSignature), head,
        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

} // namespace corvantia
