/*
 * Finds the user's own folders from the environment and writes files under them whole or not at
 * all. The three folder functions share one helper that only composes a path. The writer takes a
 * replacement file through open, write and commit, and the first step that fails becomes the
 * returned message.
 */
#include "platform/files/UserFolders.h"

#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace corvantia {

namespace {

constexpr const char* kProgramFolder = "corvantia";

std::filesystem::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    return std::filesystem::temp_directory_path();
}

// A relative value counts as unset. With HOME=/home/u and no XDG_CACHE_HOME, ".cache" gives
// /home/u/.cache/corvantia.
std::filesystem::path XdgFolder(const char* variable, const char* defaultBelowHome)
{
    const char* value = std::getenv(variable);
    std::filesystem::path base;
    if (value && *value && std::filesystem::path(value).is_absolute())
        base = value;
    else
        base = HomeFolder() / defaultBelowHome;
    return base / kProgramFolder;
}

std::string FaultText(const char* what, const std::filesystem::path& path, std::error_code error)
{
    return std::string(what) + " " + path.string() + ": " + error.message();
}

} // namespace

std::filesystem::path UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path UserCacheFolder()
{
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    CReplacementFile file(target);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (!file.Open(CReplacementFile::Folders::createMissing))
        return FaultText("cannot create a temporary file in", folder, file.Error());
    try {
        file.Write(bytes.data(), bytes.size());
    } catch (const CArchiveException&) {
        // Returning without a commit is enough to clean up: the destructor of `file` removes the
        // temporary and the target stays as it was.
        return FaultText("cannot write", file.Temporary(), file.Error());
    }
    if (!file.Commit())
        return FaultText("cannot replace", target, file.Error());
    return {};
}

} // namespace corvantia
