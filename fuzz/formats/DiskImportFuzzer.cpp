// Any bytes as a diskette of no known kind in the import dialog's drive: trying every disk kind on it in turn,
// listing it with the kind found and reading every design listed neither crash nor run away. The first byte
// picks the image's size (that of the 256-byte, the 720 KB or the 1.44 MB layouts) and the kind chosen before;
// the rest fills the image from its start and again from the middle cylinder, where some kinds keep their
// directories.
#include "formats/disks/DiskImport.h"
#include "platform/settings/SettingsProfile.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    constexpr std::array<std::size_t, 3> kImageSizes = {80 * 2 * 16 * 256, 80 * 2 * 9 * 512, 80 * 2 * 18 * 512};
    static const std::filesystem::path image
        = std::filesystem::temp_directory_path() / ("fuzz-disk-import-" + std::to_string(getpid()) + ".img");
    if (size == 0)
        return 0;
    const std::size_t imageSize = kImageSizes[data[0] % kImageSizes.size()];
    const int storedKind = (data[0] / kImageSizes.size()) % (DiskKind::Unknown + 1);
    ++data;
    --size;
    std::vector<char> bytes(imageSize, 0);
    const std::size_t half = imageSize / 2;
    std::copy_n(data, std::min(size, half), bytes.begin());
    std::copy_n(data, std::min(size, imageSize - half), bytes.begin() + static_cast<std::ptrdiff_t>(half));
    std::ofstream(image, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(imageSize));

    SettingsProfile profile;
    profile.WriteInt("Ixport", "LastDiskType", storedKind);
    profile.WriteString("Ixport", "DriveA", image.string());
    CDiskImport session(profile);
    if (session.EnsureDiskKind() != DiskStatus::Detected)
        return 0;
    session.ShowDirectory();
    const std::size_t listed = session.Entries().size();
    for (std::size_t row = 0; row < listed; ++row) {
        std::vector<std::uint8_t> expanded, condensed;
        session.ImportEntry(row, expanded, condensed);
    }
    return 0;
}
