/*
 * Checks file names, takes them apart, converts them between the machine's Latin-1 and this
 * computer's UTF-8, and deletes files and folders. The name functions work on text alone, while
 * the existence check and the deletions look at the file system without following a final link.
 * DeletePath decides between a single removal and DeleteFolderTree.
 */
#include "sewing/link/files/MachineFileNames.h"

#include "platform/serial/TextCodec.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

constexpr char kForbidden[] = "\"*/:<>?\\|";
constexpr std::size_t kLongestPath = 260;

} // namespace

bool IsValidFileName(const char* name)
{
    if (!name)
        return false;
    // An empty name holds no forbidden character and so passes.
    return std::strpbrk(name, kForbidden) == nullptr;
}

bool IsPrintableName(const char* name)
{
    if (!name)
        return false;
    // Read as unsigned, since bytes from 0x80 up could otherwise compare as negative.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
        if (!((*c >= 0x20 && *c <= 0x7F) || *c >= 0xA0))
            return false;
    return true;
}

bool FileExists(const char* path)
{
    if (!path || std::strlen(path) >= kLongestPath)
        return false;
    std::error_code error;
    // The link itself is tested, so a link whose target is gone still exists.
    return fs::exists(fs::symlink_status(path, error));
}

void MakeLower(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

std::string GetExtensionLower(const char* name)
{
    if (!name)
        return {};
    // The last dot decides: "rose.v2.PES" gives "pes", and a name that ends in a dot gives an
    // empty extension.
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return {};
    std::string extension = dot + 1;
    MakeLower(extension);
    return extension;
}

std::string GetNameWithoutExtension(const char* name)
{
    if (!name)
        return {};
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return name;
    std::string base(name, dot);
    MakeLower(base);
    return base;
}

fs::path PcFileName(const std::string& machineName)
{
    std::string name;
    // A Latin-1 byte equals its code point, so 0xE9 becomes the UTF-8 bytes C3 A9; the unsigned
    // cast keeps it from turning negative.
    for (const char c : machineName)
        AppendUtf8(name, static_cast<unsigned char>(c));
    return fs::path(name);
}

std::string MachineFileName(const std::string& pcName, bool* complete)
{
    if (complete)
        *complete = true;
    if (!IsWellFormedUtf8(pcName))
        return pcName;
    std::string name;
    // Works on UTF-16 units, so a character outside the basic plane is a surrogate pair and
    // becomes two question marks.
    for (const char16_t c : Utf8ToUtf16(pcName)) {
        const bool latin1 = c <= 0xFF;
        if (!latin1 && complete)
            *complete = false;
        name += static_cast<char>(latin1 ? c : u'?');
    }
    return name;
}

std::string GetSystemErrorText(int error)
{
    return std::generic_category().message(error);
}

bool DeleteFolderTree(const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const fs::file_status status = entry.symlink_status(error);
        if (fs::is_directory(status))
            DeleteFolderTree(entry.path());
        else
            fs::remove(entry.path(), error);
    }
    // Failures on single entries are not reported on their own; whatever remains makes the removal
    // of the folder fail, and that is the answer.
    error.clear();
    return fs::remove(folder, error) && !error;
}

bool DeletePath(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        errno = ENOENT;
        return false;
    }
    // The status is that of the path itself, so a link to a folder is removed below as a single
    // entry.
    if (fs::is_directory(status))
        return DeleteFolderTree(path);
    return fs::remove(path, error) && !error;
}

} // namespace corvantia::sewing
