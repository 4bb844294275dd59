#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_PATHNAME_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_PATHNAME_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace corvantia::kestrol {

/// What `CPathName::GetStatus` tells of a file.
struct FileStatus {
    std::time_t created = 0;
    std::time_t modified = 0;
    std::time_t accessed = 0;
    std::uint64_t size = 0;
    /// 0x01 read-only, 0x02 hidden, 0x10 folder, 0x20 ordinary file.
    std::uint8_t attribute = 0;
    std::string fullName;
};

/// A file path that can be taken apart into its folder (with its leading and trailing "/"), file name and
/// extension (with its dot) and put together again with one part replaced. Paths have no drive: the drive
/// operations keep the drive empty.
class CPathName : public std::string {
public:
    CPathName() = default;
    CPathName(std::string text) : std::string(std::move(text)) { }
    CPathName(const char* text) : std::string(text ? text : "") { }

    void Assign(const std::string& text) { std::string::assign(text); }
    void Make(const std::string& drive, const std::string& folder, const std::string& name, const std::string& ext);
    void SetDrive(const std::string& drive);
    void SetFolder(const std::string& folder);
    void SetFileName(const std::string& name);
    void SetExt(const std::string& ext);
    /// The folder becomes the whole of `path`; the own file name and extension stay.
    void MoveToFolder(const std::string& path);
    /// The file name and extension become those of `name`; the own folder stays.
    void SetFullName(const std::string& name);
    /// Puts the file `name` into the path taken as a folder.
    void AddFileName(const std::string& name);

    std::string GetDrive() const;
    std::string GetFolder() const;
    /// The folder without its last "/", unless that is all it holds.
    std::string GetFolderNoSlash() const;
    std::string GetFileName() const;
    std::string GetExt() const;
    std::string GetExtNoDot() const;
    std::string GetDriveFolder() const;
    std::string GetDriveFolderNoSlash() const;
    std::string GetFullName() const;
    std::string GetFolderFullName() const;

    // The same parts copied into a caller's buffer of `length` bytes, cut short where needed and always ended
    // with a zero byte.
    void GetDrive(char* buffer, std::size_t length) const { CopyOut(GetDrive(), buffer, length); }
    void GetFolder(char* buffer, std::size_t length) const { CopyOut(GetFolder(), buffer, length); }
    void GetFolderNoSlash(char* buffer, std::size_t length) const { CopyOut(GetFolderNoSlash(), buffer, length); }
    void GetFileName(char* buffer, std::size_t length) const { CopyOut(GetFileName(), buffer, length); }
    void GetExt(char* buffer, std::size_t length) const { CopyOut(GetExt(), buffer, length); }
    void GetExtNoDot(char* buffer, std::size_t length) const { CopyOut(GetExtNoDot(), buffer, length); }
    void GetDriveFolder(char* buffer, std::size_t length) const { CopyOut(GetDriveFolder(), buffer, length); }
    void GetDriveFolderNoSlash(char* buffer, std::size_t length) const
    {
        CopyOut(GetDriveFolderNoSlash(), buffer, length);
    }
    void GetFullName(char* buffer, std::size_t length) const { CopyOut(GetFullName(), buffer, length); }
    void GetFolderFullName(char* buffer, std::size_t length) const { CopyOut(GetFolderFullName(), buffer, length); }

    /// The current folder without a trailing "/" ("/" itself at the root).
    static std::string GetCurrentFolder();
    static void GetCurrentFolder(char* buffer, std::size_t length) { CopyOut(GetCurrentFolder(), buffer, length); }

    /// Fills and gives back the record; a file whose status cannot be read leaves it cleared.
    FileStatus& GetStatus(FileStatus& status) const;
    /// 0 when the file opens for reading; else 2 not found, 3 bad path, 5 access denied, 11 in use, 1 other.
    std::int16_t OpenTest() const;
    /// Steps into the sub folder, or up one level for "..".
    void EnterFolder(const std::string& text);
    /// The non-empty parts of the path between its separators.
    std::int16_t CountLevels() const;
    /// The path becomes its parent.
    void UpOneLevel();
    /// Creates a new empty file named by the prefix and a unique ending in the path's folder and makes it the
    /// path's file name; 1 when the path then names a file.
    int MakeTempName(const std::string& prefix);
    /// The path when it exists, else its nearest existing ancestor.
    std::string FirstExistingFolder() const;
    int Exists() const;

private:
    struct Parts {
        std::string folder;
        std::string name;
        std::string ext;
    };
    Parts Split() const;
    void Rebuild(const Parts& parts);
    static void CopyOut(const std::string& text, char* buffer, std::size_t length);
};

} // namespace corvantia::kestrol

#endif
