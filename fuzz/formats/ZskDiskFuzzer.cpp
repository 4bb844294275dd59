// Any bytes as the first tracks of a ZSK floppy: detecting, listing and reading every design neither crash nor
// run away, whatever the chain table and the directory block say.
#include "formats/disks/zsk/ZskDisk.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    constexpr std::size_t kImageSize = 80 * 2 * 16 * 256;
    static const std::filesystem::path image
        = std::filesystem::temp_directory_path() / ("fuzz-zsk-" + std::to_string(getpid()) + ".img");
    std::vector<char> bytes(kImageSize, 0);
    std::copy_n(data, std::min(size, kImageSize), bytes.begin());
    std::ofstream(image, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(kImageSize));

    CZSK disk;
    disk.InsertImage(0, image);
    disk.DetectFormat(0);
    std::vector<CIXDirEntry*> entries;
    if (disk.ReadDirectory(0, entries) < 0)
        return 0;
    const std::vector<CIXDirEntry*> listed = entries;
    // A design is found by its number, so entries that repeat a number read the same design again. Each design is
    // bounded by the disk, but hundreds of damaged entries whose chains cover one another would spend the run on
    // reading the same blocks: a few designs reach every path of the reader.
    constexpr std::size_t kDesignsRead = 8;
    std::set<std::string> read;
    for (const CIXDirEntry* entry : listed) {
        if (read.size() == kDesignsRead)
            break;
        if (!read.insert(entry->GetName()).second)
            continue;
        std::vector<std::uint8_t> expanded, condensed;
        disk.ReadDesign(0, expanded, condensed, CIXDirEntry(entry->GetName(), 0, 0, 0), false);
    }
    return 0;
}
