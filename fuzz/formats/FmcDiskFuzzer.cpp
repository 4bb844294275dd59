// Any bytes as the first tracks of a FMC floppy: detecting, listing and reading every design neither crash nor
// run away, whatever the directory entries and their parts say.
#include "formats/disks/fmc/FmcDisk.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    constexpr std::size_t kImageSize = 80 * 2 * 16 * 256;
    static const std::filesystem::path image
        = std::filesystem::temp_directory_path() / ("fuzz-fmc-" + std::to_string(getpid()) + ".img");
    std::vector<char> bytes(kImageSize, 0);
    // The first track's worth of input is the directory track, the rest the blocks after it
    // cylinders, where the first clusters lie.
    constexpr std::size_t kTrack = 16 * 256;
    constexpr std::size_t kDirectoryTrack = 2 * 2 * kTrack;
    std::copy_n(data, std::min(size, kTrack), bytes.begin() + kDirectoryTrack);
    if (size > kTrack)
        std::copy_n(data + kTrack, std::min(size - kTrack, kImageSize - kDirectoryTrack - kTrack),
            bytes.begin() + kDirectoryTrack + kTrack);
    std::ofstream(image, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(kImageSize));

    CBarFMC disk;
    disk.InsertImage(0, image);
    disk.DetectFormat(0);
    std::vector<CIXDirEntry*> entries;
    if (disk.ReadDirectory(0, entries) < 0)
        return 0;
    const std::vector<CIXDirEntry*> listed = entries;
    for (const CIXDirEntry* entry : listed) {
        std::vector<std::uint8_t> expanded, condensed;
        disk.ReadDesign(0, expanded, condensed, *entry, false);
    }
    return 0;
}
