/*
 * Keeps the user's place in a tree of PC folders that has the desktop at its root (depth 0), the
 * documents and the computer below it (depth 1) and the drives below the computer (depth 2). Set
 * replaces path, display name, depth, kind and drive root together. Enter goes one level down and
 * Up one level back, both choosing by kind and depth, since the path alone does not tell how a
 * folder was reached. The drive list given to the constructor supplies the drives' names and the
 * root a path belongs to.
 */
#include "sewing/dialogs/pc/PcFolderLocation.h"

#include "sewing/link/files/MachineFileNames.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

constexpr int kFixedDiskPicture = 6;
constexpr int kCdPicture = 7;
constexpr int kRemovablePicture = 8;

/// Mount points are written with octal escapes for blanks and the like.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash with three characters after it is read as one octal code: "\040" is 32, a
        // blank. The loop's own step skips the backslash, and i += 3 the digits.
        if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool Below(const fs::path& path, const std::string& prefix)
{
    // Searching at position 0 only makes this a starts-with test. The prefixes end in a slash, so
    // "/media" itself does not match.
    return path.string().rfind(prefix, 0) == 0;
}

/// The number of components of path below root.
int ComponentsBelow(const fs::path& root, const fs::path& path)
{
    // This works on the text of the paths without touching the disk. "/mnt/usb/a/b" below
    // "/mnt/usb" gives 2, and equal paths give ".", which counts as 0.
    const fs::path relative = path.lexically_relative(root);
    int count = 0;
    for (const fs::path& part : relative)
        if (!part.empty() && part != ".")
            ++count;
    return count;
}

} // namespace

std::vector<PcDrive> ListPcDrives()
{
    std::vector<PcDrive> drives{{"/", "File System", kFixedDiskPicture}};
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device, point, type;
        fields >> device >> point >> type;
        // Decoding has to wait until the line is split, or a blank in a mount point would break it
        // into two fields.
        const fs::path root = Unescape(point);
        const bool removable = Below(root, "/media/") || Below(root, "/run/media/");
        if (!removable && !Below(root, "/mnt/"))
            continue;
        // The disc file systems are tested first, so a CD under /media/ gets the CD picture and
        // not the removable one.
        const int picture = type == "iso9660" || type == "udf" ? kCdPicture
            : removable                                        ? kRemovablePicture
                                                               : kFixedDiskPicture;
        drives.push_back({root, root.filename().string(), picture});
    }
    return drives;
}

CPcFolderLocation::CPcFolderLocation(fs::path desktop, fs::path documents, std::vector<PcDrive> drives)
    : m_desktop(std::move(desktop)), m_documents(std::move(documents)), m_drives(std::move(drives))
{
}

// The arguments are taken by value, so Enter and Up can pass m_driveRoot or m_path although both
// are overwritten here.
void CPcFolderLocation::Set(fs::path path, std::string displayName, int depth, int kind, fs::path driveRoot)
{
    m_path = std::move(path);
    m_displayName = std::move(displayName);
    m_depth = depth;
    m_kind = kind;
    // A drive location given without a root has it looked up, from m_path because path has been
    // moved from.
    m_driveRoot = driveRoot.empty() && kind == kDrive ? DriveOf(m_path) : std::move(driveRoot);
}

void CPcFolderLocation::MoveToDesktop()
{
    Set(m_desktop, kDesktopName, 0, kDesktop);
}

void CPcFolderLocation::MoveToDocuments()
{
    Set(m_documents, kDocumentsName, 1, kDocuments);
}

fs::path CPcFolderLocation::DriveOf(const fs::path& path) const
{
    fs::path best;
    for (const PcDrive& drive : m_drives) {
        const std::string root = drive.root.string();
        const std::string text = path.string();
        // The slash after the root keeps "/mnt/usb2/x" out of "/mnt/usb"; the root "/" ends in its
        // own slash. As "/" contains every absolute path, the longest matching root wins below.
        const bool inside
            = text == root || (text.rfind(root, 0) == 0 && (root.back() == '/' || text[root.size()] == '/'));
        if (inside && root.size() >= best.string().size())
            best = drive.root;
    }
    return best;
}

int CPcFolderLocation::DriveDepth(const fs::path& path) const
{
    // The drive itself is at depth 2, so "/mnt/usb/a" on "/mnt/usb" is at 3, and Up passes the
    // drive and the computer on its way to the desktop.
    return 2 + ComponentsBelow(DriveOf(path), path);
}

std::string CPcFolderLocation::DisplayNameOf(const fs::path& path) const
{
    for (const PcDrive& drive : m_drives)
        if (drive.root == path)
            return drive.displayName;
    return path.filename().string();
}

std::string CPcFolderLocation::Enter(const std::string& name, const fs::path& driveRoot)
{
    switch (m_kind) {
    case kDesktop:
        if (m_depth == 0 && name == kComputerName) {
            // The computer has no folder of its own, so its name stands in for the path.
            Set(kComputerName, kComputerName, m_depth + 1, kComputer);
            return m_path.string();
        }
        if (m_depth == 0 && name == kDocumentsName) {
            MoveToDocuments();
            return m_path.string();
        }
        Set(m_path / name, name, m_depth + 1, kDesktop);
        break;
    case kDocuments:
        Set(m_path / name, name, m_depth + 1, kDocuments);
        break;
    case kComputer:
        // Here the name is only a label; the location comes from driveRoot.
        Set(driveRoot, name, m_depth + 1, kDrive, driveRoot);
        break;
    default:
        Set(m_path / name, name, m_depth + 1, kDrive, m_driveRoot);
        break;
    }
    return m_path.string();
}

// Answers the new path, or an empty string when there is nowhere to go and the location is
// unchanged.
std::string CPcFolderLocation::Up()
{
    if (m_kind == kDesktop) {
        if (m_depth == 0)
            return {};
        if (m_depth == 1) {
            MoveToDesktop();
            return m_path.string();
        }
        const fs::path parent = m_path.parent_path();
        Set(parent, DisplayNameOf(parent), m_depth - 1, kDesktop);
        return m_path.string();
    }
    if (m_kind == kComputer || m_kind == kDocuments) {
        if (m_depth == 0)
            return {};
        if (m_depth == 1) {
            MoveToDesktop();
            return m_path.string();
        }
        if (m_depth == 2) {
            MoveToDocuments();
            return m_path.string();
        }
        const fs::path parent = m_path.parent_path();
        Set(parent, DisplayNameOf(parent), m_depth - 1, kDocuments);
        return m_path.string();
    }
    if (m_path.empty())
        return {};
    // This must come before taking the parent: above "/mnt/usb" the tree continues with the
    // computer, not with "/mnt". The path keeps the drive's root while the kind changes.
    if (m_path == m_driveRoot) {
        Set(m_path, kComputerName, m_depth - 1, kComputer, m_driveRoot);
        return m_path.string();
    }
    const fs::path parent = m_path.parent_path();
    Set(parent, DisplayNameOf(parent), m_depth - 1, kDrive, m_driveRoot);
    return m_path.string();
}

void CPcFolderLocation::SetDesignsFolder(const fs::path& folder)
{
    // The old folder is forgotten first, so a refused one leaves none set.
    m_designsFolder.clear();
    if (folder.empty() || !folder.is_absolute())
        return;
    fs::path cleaned = folder.lexically_normal();
    // A trailing slash would make filename() empty. For "/home/b/", parent_path() removes just the
    // slash; "/" itself is spared by the size test.
    if (cleaned.string().size() > 1 && cleaned.string().back() == '/')
        cleaned = cleaned.parent_path();
    std::error_code error;
    if (DisplayNameOf(cleaned).empty() && cleaned != "/")
        return;
    if (!fs::is_directory(cleaned, error))
        return;
    m_designsFolder = cleaned;
    // Path, depth and kind stay as they are until MoveToDesignsFolder.
    m_displayName = DisplayNameOf(cleaned);
}

bool CPcFolderLocation::MoveToDesignsFolder()
{
    if (m_designsFolder.empty())
        return false;
    const std::string display = DisplayNameOf(m_designsFolder);
    // The kind is compared too: the same folder reached through the desktop or the documents still
    // counts as a move, because Up would lead elsewhere.
    if (m_path == m_designsFolder && m_displayName == display && m_kind == kDrive)
        return false;
    Set(m_designsFolder, display, DriveDepth(m_designsFolder), kDrive);
    return true;
}

std::string CPcFolderLocation::NextNewFolderName(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return {};
    std::string candidate = "New Folder";
    for (int counter = 2;; ++counter) {
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        // The names tried are "New Folder", "New Folder(2)", "New Folder(3)" and so on; nothing is
        // created here.
        if (!fs::exists(fs::symlink_status(folder / candidate, error)))
            return candidate;
        candidate = "New Folder(" + std::to_string(counter) + ")";
    }
}

bool CPcFolderLocation::DeleteEntry(const std::string& name, std::string& failureText) const
{
    // Clearing errno keeps an older error from being reported, and it is saved below before the
    // string work can change it.
    errno = 0;
    const fs::path full = m_path / name;
    const bool deleted = DeletePath(full);
    if (deleted)
        return true;
    const int error = errno;
    if (error == ENOENT)
        failureText = "The file '" + name + "' is not found.";
    else if (error == EACCES || error == EPERM || error == EROFS)
        failureText = "The file '" + name + "' is a read-only file.\nThis file cannot be deleted.";
    else if (error == ENOTEMPTY || error == EEXIST)
        failureText = "The folder '" + name + "' cannot be deleted.\nRead-only files exist in this folder.";
    else
        failureText = GetSystemErrorText(error);
    return false;
}

} // namespace corvantia::sewing
