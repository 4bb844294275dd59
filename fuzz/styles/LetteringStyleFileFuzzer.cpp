#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/DesignNotes.h"
#include "styles/LetteringStyleFiles.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

/// Reads the bytes as the two forms of a lettering style file: the legacy record of the earlier program
/// generation, converted into the defaults, and the class archive of one defaults record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (corvantia::RegisterStyleClasses(), true);
    (void)registered;
    constexpr std::size_t kLegacyRecordBytes = 132;
    corvantia::CPrjDefaults legacy;
    corvantia::ConvertLegacyStyle(
        std::span<const std::uint8_t>(data, std::min(size, kLegacyRecordBytes)), std::filesystem::path(), legacy);
    try {
        corvantia::CMemFile file(std::vector<std::uint8_t>(data, data + size));
        corvantia::CArchive archive(&file, corvantia::CArchive::load);
        std::unique_ptr<corvantia::CPrjDefaults> current(archive.ReadOwnedObjectOf<corvantia::CPrjDefaults>());
    } catch (const corvantia::CArchiveException&) {
    }
    return 0;
}
