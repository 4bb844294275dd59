/*
 * Finds the removable media that can take designs and prepares them for the machine. MediaDrives
 * narrows the PC's drive list to removable ones with a working file system, unless a test list is
 * set. PrepareMachineFolder then makes sure a chosen medium has its folders, and FlushMediaDrive
 * is for use after files on it have changed.
 */
#include "sewing/media/drives/MediaDrives.h"

#include "sewing/link/files/MachineFileNames.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

constexpr int kRemovablePicture = 8;

// No value means the real drives are asked; an empty list is a value and stands for a PC without
// media.
std::optional<std::vector<PcDrive>>& TestDrives()
{
    static std::optional<std::vector<PcDrive>> drives;
    return drives;
}

bool HasCapacity(const fs::path& root)
{
    struct statvfs info { };
    return statvfs(root.c_str(), &info) == 0 && info.f_blocks > 0 && info.f_frsize > 0;
}

} // namespace

std::vector<PcDrive> MediaDrives()
{
    if (TestDrives())
        return *TestDrives();
    std::vector<PcDrive> media;
    for (const PcDrive& drive : ListPcDrives())
        if (drive.picture == kRemovablePicture && HasCapacity(drive.root))
            media.push_back(drive);
    return media;
}

void SetMediaDrivesForTesting(std::optional<std::vector<PcDrive>> drives)
{
    TestDrives() = std::move(drives);
}

std::string MediaDriveText(const PcDrive& drive)
{
    return drive.displayName + " (" + drive.root.string() + ")";
}

std::optional<fs::path> PrepareMachineFolder(const PcDrive& drive, std::string& error)
{
    const fs::path root = drive.root / kMachineRootFolder;
    std::error_code failure;
    fs::create_directories(root, failure);
    // A folder that already exists is no error. ENOTDIR supplies a reason when no error code was
    // set.
    if (failure || !fs::is_directory(root, failure)) {
        error = GetSystemErrorText(failure ? failure.value() : ENOTDIR);
        return std::nullopt;
    }
    // One existing folder of any name is enough, and then no default folder is made.
    for (const auto& entry : fs::directory_iterator(root, failure))
        if (entry.is_directory(failure))
            return root;
    if (!fs::create_directory(root / kDefaultDesignFolder, failure) && failure) {
        error = GetSystemErrorText(failure.value());
        return std::nullopt;
    }
    return root;
}

void FlushMediaDrive(const fs::path& anyPathOnIt)
{
    // O_DIRECTORY makes open fail for anything but a folder, and then nothing is flushed.
    const int fd = ::open(anyPathOnIt.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

} // namespace corvantia::sewing
