#include "platform/files/RenameWithoutReplacing.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvantia {

namespace {

constexpr mode_t kPlaceholderFolderMode = 0700;
constexpr mode_t kPlaceholderFileMode = 0600;

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

/// The file system, or the kernel, does not know the flag that forbids replacing.
bool NoReplaceRefused(int code)
{
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP || code == ENOTSUP;
}

/// The file system keeps no second name for a file.
bool HardLinksRefused(int code)
{
    return code == EPERM || code == EOPNOTSUPP || code == ENOTSUP || code == EMLINK;
}

std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

void SyncBothFolders(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::filesystem::path target = FolderOf(to);
    SyncFolder(target);
    if (FolderOf(from) != target)
        SyncFolder(FolderOf(from));
}

bool IsFolder(const std::filesystem::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// Claims `to` with an empty entry of the kind of `from`; EEXIST when the name is taken.
std::error_code ClaimName(const std::filesystem::path& to, bool folder)
{
    if (folder)
        return ::mkdir(to.c_str(), kPlaceholderFolderMode) == 0 ? std::error_code() : LastError();
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPlaceholderFileMode);
    if (fd < 0)
        return LastError();
    ::close(fd);
    return {};
}

/// The way taken where the file system refuses to rename without replacing in one step.
std::error_code RenameByOtherMeans(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (IsFolder(from))
        return RenameOntoPlaceholder(from, to);
    const std::error_code error = LinkThenUnlink(from, to);
    return HardLinksRefused(error.value()) ? RenameOntoPlaceholder(from, to) : error;
}

} // namespace

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::error_code LinkThenUnlink(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::link(from.c_str(), to.c_str()) != 0)
        return LastError();
    if (::unlink(from.c_str()) != 0) {
        const std::error_code error = LastError();
        ::unlink(to.c_str());
        return error;
    }
    return {};
}

std::error_code RenameOntoPlaceholder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const bool folder = IsFolder(from);
    if (const std::error_code error = ClaimName(to, folder))
        return error;
    // Renaming onto an empty folder or a file of our own replaces only the placeholder.
    if (::rename(from.c_str(), to.c_str()) == 0)
        return {};
    const std::error_code error = LastError();
    if (folder)
        ::rmdir(to.c_str());
    else
        ::unlink(to.c_str());
    return error;
}

std::error_code RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        error = LastError();
        if (NoReplaceRefused(error.value()))
            error = RenameByOtherMeans(from, to);
    }
    if (!error)
        SyncBothFolders(from, to);
    return error;
}

} // namespace corvantia
