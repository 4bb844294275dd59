// Any bytes as the first sectors of a Tajima floppy: detecting, listing and reading every design through the
// FAT root directory neither crash nor run away, whatever the boot sector, the table and the entries say.
#include "formats/disks/tajima/TajimaDisk.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    constexpr std::size_t kImageSize = 80 * 2 * 18 * 512;
    static const std::filesystem::path image
        = std::filesystem::temp_directory_path() / ("fuzz-tajima-" + std::to_string(getpid()) + ".img");
    std::vector<char> bytes(kImageSize, 0);
    std::copy_n(data, std::min(size, kImageSize), bytes.begin());
    std::ofstream(image, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(kImageSize));

    CTajimaFD disk(true);
    disk.InsertImage(0, image);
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
