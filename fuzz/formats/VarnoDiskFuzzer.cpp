// Any bytes as the first sectors of the system's own machine floppy: detecting, listing and reading every design
// neither crash nor run away, whatever the directory, map and index chains say.
#include "formats/disks/varno/VarnoDisk.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    constexpr std::size_t kImageSize = 80 * 2 * 10 * 256;
    static const std::filesystem::path image
        = std::filesystem::temp_directory_path() / ("fuzz-varno-" + std::to_string(getpid()) + ".img");
    std::vector<char> bytes(kImageSize, 0);
    std::copy_n(data, std::min(size, kImageSize), bytes.begin());
    std::ofstream(image, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(kImageSize));

    CVarnoFD disk;
    disk.InsertImage(0, image);
    disk.DetectFormat(0);
    std::vector<CIXDirEntry*> entries;
    if (disk.ReadDirectory(0, entries) != 0)
        return 0;
    for (const CIXDirEntry* entry : entries) {
        std::vector<std::uint8_t> expanded, condensed;
        disk.ReadDesign(0, expanded, condensed, *entry, false);
        if (expanded.size() + condensed.size() > static_cast<std::size_t>(entry->GetSize()))
            std::abort();
    }
    return 0;
}
