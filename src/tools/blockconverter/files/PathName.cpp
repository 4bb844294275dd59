#include "tools/blockconverter/files/PathName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace corvantia::kestrol {

namespace {

constexpr char kSeparator = '/';
constexpr const char* kPlaceHolder = "*.*";

enum FileErrorCause : std::int16_t {
    kGenericFailure = 1,
    kFileNotFound = 2,
    kBadPath = 3,
    kAccessDenied = 5,
    kSharingViolation = 11,
};

enum Attribute : std::uint8_t {
    kReadOnly = 0x01,
    kHidden = 0x02,
    kFolder = 0x10,
    kOrdinaryFile = 0x20,
};

bool EndsWithSeparator(const std::string& text)
{
    return !text.empty() && text.back() == kSeparator;
}

} // namespace

CPathName::Parts CPathName::Split() const
{
    Parts parts;
    const std::size_t slash = rfind(kSeparator);
    const std::size_t nameStart = slash == npos ? 0 : slash + 1;
    parts.folder = substr(0, nameStart);
    const std::string file = substr(nameStart);
    const std::size_t dot = file.rfind('.');
    parts.name = dot == npos ? file : file.substr(0, dot);
    parts.ext = dot == npos ? std::string() : file.substr(dot);
    return parts;
}

void CPathName::Rebuild(const Parts& parts)
{
    std::string path = parts.folder;
    if (!path.empty() && !EndsWithSeparator(path))
        path += kSeparator;
    path += parts.name;
    if (!parts.ext.empty()) {
        if (parts.ext.front() != '.')
            path += '.';
        path += parts.ext;
    }
    std::string::assign(path);
}

void CPathName::CopyOut(const std::string& text, char* buffer, std::size_t length)
{
    if (!buffer || length == 0)
        return;
    const std::size_t count = std::min(text.size(), length - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

void CPathName::Make(const std::string&, const std::string& folder, const std::string& name, const std::string& ext)
{
    Rebuild({folder, name, ext});
}

void CPathName::SetDrive(const std::string&)
{
    Rebuild(Split());
}

void CPathName::SetFolder(const std::string& folder)
{
    Parts parts = Split();
    parts.folder = folder;
    Rebuild(parts);
}

void CPathName::SetFileName(const std::string& name)
{
    Parts parts = Split();
    parts.name = name;
    Rebuild(parts);
}

void CPathName::SetExt(const std::string& ext)
{
    Parts parts = Split();
    parts.ext = ext;
    Rebuild(parts);
}

void CPathName::MoveToFolder(const std::string& path)
{
    Parts parts = Split();
    parts.folder = path;
    Rebuild(parts);
}

void CPathName::SetFullName(const std::string& name)
{
    const Parts from = CPathName(name).Split();
    Parts parts = Split();
    parts.name = from.name;
    parts.ext = from.ext;
    Rebuild(parts);
}

void CPathName::AddFileName(const std::string& name)
{
    if (!empty() && !EndsWithSeparator(*this))
        push_back(kSeparator);
    append(kPlaceHolder);
    SetFullName(name);
}

std::string CPathName::GetDrive() const
{
    return {};
}

std::string CPathName::GetFolder() const
{
    return Split().folder;
}

std::string CPathName::GetFolderNoSlash() const
{
    std::string folder = GetFolder();
    if (folder.size() > 1)
        folder.pop_back();
    return folder;
}

std::string CPathName::GetFileName() const
{
    return Split().name;
}

std::string CPathName::GetExt() const
{
    return Split().ext;
}

std::string CPathName::GetExtNoDot() const
{
    std::string ext = GetExt();
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    return ext;
}

std::string CPathName::GetDriveFolder() const
{
    return GetDrive() + GetFolder();
}

std::string CPathName::GetDriveFolderNoSlash() const
{
    return GetDrive() + GetFolderNoSlash();
}

std::string CPathName::GetFullName() const
{
    const Parts parts = Split();
    return parts.name + parts.ext;
}

std::string CPathName::GetFolderFullName() const
{
    const Parts parts = Split();
    return parts.folder + parts.name + parts.ext;
}

std::string CPathName::GetCurrentFolder()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (folder.size() > 1 && EndsWithSeparator(folder))
        folder.pop_back();
    return folder;
}

FileStatus& CPathName::GetStatus(FileStatus& status) const
{
    status = {};
    struct stat info { };
    if (::stat(c_str(), &info) != 0)
        return status;
    status.created = info.st_ctime;
    status.modified = info.st_mtime;
    status.accessed = info.st_atime;
    status.size = std::uint64_t(info.st_size);
    if (S_ISDIR(info.st_mode))
        status.attribute |= kFolder;
    else if (S_ISREG(info.st_mode))
        status.attribute |= kOrdinaryFile;
    if (::access(c_str(), W_OK) != 0)
        status.attribute |= kReadOnly;
    if (!GetFullName().empty() && GetFullName().front() == '.')
        status.attribute |= kHidden;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(c_str(), error);
    status.fullName = error ? std::string(*this) : full.lexically_normal().string();
    return status;
}

std::int16_t CPathName::OpenTest() const
{
    const int fd = ::open(c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    switch (errno) {
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kBadPath;
    case EACCES:
    case EPERM:
        return kAccessDenied;
    case EBUSY:
    case ETXTBSY:
        return kSharingViolation;
    default:
        return kGenericFailure;
    }
}

void CPathName::EnterFolder(const std::string& text)
{
    if (text.empty())
        return;
    if (text == "..") {
        UpOneLevel();
        return;
    }
    if (!EndsWithSeparator(*this))
        push_back(kSeparator);
    append(text.front() == kSeparator ? text.substr(1) : text);
}

std::int16_t CPathName::CountLevels() const
{
    std::int16_t levels = 0;
    bool inPart = false;
    for (const char c : *this) {
        if (c == kSeparator) {
            inPart = false;
        } else if (!inPart) {
            inPart = true;
            ++levels;
        }
    }
    return levels;
}

void CPathName::UpOneLevel()
{
    if (CountLevels() == 0)
        return;
    const std::string rest = *this;
    const std::size_t k = rest.rfind(kSeparator);
    if (k == npos)
        clear();
    else if (k == 0)
        std::string::assign(1, kSeparator);
    else
        Make({}, rest.substr(0, k), {}, {});
    if (size() > 1 && EndsWithSeparator(*this))
        pop_back();
}

int CPathName::MakeTempName(const std::string& prefix)
{
    const std::string folder = GetFolder().empty() ? std::string("./") : GetFolder();
    std::string pattern = folder + (EndsWithSeparator(folder) ? "" : "/") + prefix + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return 0;
    ::close(fd);
    SetFullName(CPathName(pattern).GetFullName());
    return GetFileName().empty() && GetExt().empty() ? 0 : 1;
}

std::string CPathName::FirstExistingFolder() const
{
    CPathName c(*this);
    const bool absolute = !empty() && front() == kSeparator;
    for (;;) {
        std::error_code error;
        if (!c.empty() && std::filesystem::exists(c.c_str(), error))
            break;
        const std::string before = c;
        c.UpOneLevel();
        if (c.empty() || c == before) {
            // Nothing of the path exists: its root, or the current folder for a relative path.
            return absolute ? std::string(1, kSeparator) : std::string(".");
        }
    }
    return c;
}

int CPathName::Exists() const
{
    return !empty() && FirstExistingFolder() == *this ? 1 : 0;
}

} // namespace corvantia::kestrol
