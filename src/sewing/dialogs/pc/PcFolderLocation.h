#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvantia::sewing {

/// A mounted file system that the PC side offers as a drive, with its picture.
struct PcDrive {
    std::filesystem::path root;
    std::string displayName;
    int picture = 6;
};

/// The mounted file systems the user can browse: the root file system, removable media and other mounts below
/// /media, /run/media and /mnt; "My Computer" lists them.
std::vector<PcDrive> ListPcDrives();

/// Where the PC side of a transfer dialog stands: Desktop, My Documents, My Computer (the mounts), a mount's root
/// or a folder below one of them, with how deep the folder combo indents it.
class CPcFolderLocation {
public:
    enum Kind : int { kDrive = 0, kDesktop = 1, kComputer = 2, kDocuments = 4 };
    static constexpr char kComputerName[] = "My Computer";
    static constexpr char kDesktopName[] = "Desktop";
    static constexpr char kDocumentsName[] = "My Documents";

    /// The user's desktop and documents folders, by default the XDG ones.
    CPcFolderLocation(
        std::filesystem::path desktop, std::filesystem::path documents, std::vector<PcDrive> drives = ListPcDrives());

    void MoveToDesktop();
    void MoveToDocuments();
    /// Moves into the entry of the current place; driveRoot names the mount when the place is My Computer.
    std::string Enter(const std::string& name, const std::filesystem::path& driveRoot = {});
    /// Moves to the parent; empty when there is none, and then nothing changes.
    std::string Up();
    void SetDesignsFolder(const std::filesystem::path& folder);
    /// False when there is no designs folder or the browser already stands there.
    bool MoveToDesignsFolder();

    /// What the browser shows for a path: a mount's name for its root, else the last component.
    std::string DisplayNameOf(const std::filesystem::path& path) const;
    /// "New Folder", "New Folder(2)" ... whichever is not taken in the folder; empty when it cannot be read.
    static std::string NextNewFolderName(const std::filesystem::path& folder);
    /// Deletes an entry of the current folder, a folder with what it holds; on failure the text for the user.
    bool DeleteEntry(const std::string& name, std::string& failureText) const;

    const std::filesystem::path& Path() const { return m_path; }
    const std::filesystem::path& DesktopPath() const { return m_desktop; }
    const std::filesystem::path& DocumentsPath() const { return m_documents; }
    const std::filesystem::path& DesignsFolder() const { return m_designsFolder; }
    const std::string& DisplayName() const { return m_displayName; }
    int Depth() const { return m_depth; }
    int GetKind() const { return m_kind; }
    const std::vector<PcDrive>& Drives() const { return m_drives; }
    /// The mount the current folder lies on, while the kind is a drive.
    const std::filesystem::path& DriveRoot() const { return m_driveRoot; }
    /// The mount that holds a path: the deepest mount root above it.
    std::filesystem::path DriveOf(const std::filesystem::path& path) const;

    /// Sets the place directly, as the folder combo does.
    void Set(
        std::filesystem::path path, std::string displayName, int depth, int kind, std::filesystem::path driveRoot = {});

private:
    int DriveDepth(const std::filesystem::path& path) const;

    std::filesystem::path m_path;
    std::filesystem::path m_desktop;
    std::filesystem::path m_documents;
    std::filesystem::path m_designsFolder;
    std::filesystem::path m_driveRoot;
    std::string m_displayName;
    int m_depth = 0;
    int m_kind = kDesktop;
    std::vector<PcDrive> m_drives;
};

} // namespace corvantia::sewing
