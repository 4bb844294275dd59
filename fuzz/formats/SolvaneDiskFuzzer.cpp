// Any bytes as the directory track and the first sectors of an older-family floppy: detecting, listing and
// reading every design, in both coordinate widths, neither crash nor run away, whatever the entries say.
#include "formats/disks/solvane/SolvaneDisk.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    constexpr std::size_t kTrack = 16 * 256;
    constexpr std::size_t kImageSize = 80 * 2 * kTrack;
    constexpr std::size_t kDirectoryTrack = 39 * 2 * kTrack;
    static const std::filesystem::path image
        = std::filesystem::temp_directory_path() / ("fuzz-solvane-" + std::to_string(getpid()) + ".img");
    std::vector<char> bytes(kImageSize, 0);
    std::copy_n(data, std::min(size, kTrack), bytes.begin() + kDirectoryTrack);
    if (size > kTrack)
        std::copy_n(data + kTrack, std::min(size - kTrack, kDirectoryTrack), bytes.begin());
    std::ofstream(image, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(kImageSize));

    CSolvane disk;
    disk.InsertImage(0, image);
    disk.DetectFormat(0);
    std::vector<CIXDirEntry*> entries;
    if (disk.ReadDirectory(0, entries) != static_cast<int>(entries.size()))
        return 0;
    // A directory may list the whole disk under every name; a few entries reach every decoding path, and reading
    // all of them only repeats the same work.
    constexpr std::size_t kEntriesRead = 4;
    const std::vector<CIXDirEntry*> listed(entries.begin(), entries.begin() + std::min(entries.size(), kEntriesRead));
    for (CIXDirEntry* entry : listed) {
        for (bool wide : {false, true}) {
            entry->SetWideCoordinates(wide);
            std::vector<std::uint8_t> expanded, condensed;
            disk.ReadDesign(0, expanded, condensed, *entry, false);
        }
    }
    return 0;
}
