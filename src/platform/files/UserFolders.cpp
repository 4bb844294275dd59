#include "platform/files/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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

std::string ErrnoText(const char* what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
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
    std::error_code error;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot create the folder " + folder.string() + ": " + error.message();

    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return ErrnoText("cannot create a temporary file in", folder);

    // A new file gets the usual permissions rather than the private ones of a temporary file; a replaced file
    // keeps its own.
    struct stat existing { };
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const std::string writeFault = written ? std::string() : ErrnoText("cannot write", temporary);
    if (::close(fd) != 0 && written) {
        ::unlink(temporary.c_str());
        return ErrnoText("cannot close", temporary);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return writeFault;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string fault = ErrnoText("cannot replace", target);
        ::unlink(temporary.c_str());
        return fault;
    }
    return {};
}

} // namespace corvantia
