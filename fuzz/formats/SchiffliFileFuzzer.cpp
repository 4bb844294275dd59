// Any bytes as a schiffli machine file with its needle-pattern and comment files beside it, read the way the
// program opens one: the reader answers, places no more designs than the file has design blocks, and every
// design it gives can be measured.
#include "formats/schiffli/SchiffliFile.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace corvantia;

/// The input starts with the sizes of the needle-pattern and the comment file, two bytes each; they follow, and
/// the rest is the machine file.
constexpr std::size_t kSizeFields = 4;
constexpr std::size_t kRecordSize = 5;
constexpr std::uint8_t kBlockStart = 0x85;

class Palette final : public SchiffliDocument {
public:
    std::optional<CColorInfo> PaletteColor(int index) const override
    {
        if (index < 0 || index >= kColours)
            return std::nullopt;
        CColorInfo colour;
        colour.m_nColor = index * 0x010203;
        return colour;
    }
    void FindColor(const CColorInfo&) override { }
    void SetCurrentColor(const CColorInfo&) override { }
    void ColorsChanged() override { }

private:
    static constexpr int kColours = 16;
};

void WritePart(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = [] {
        auto made = std::filesystem::temp_directory_path() / ("fuzz-schiffli-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    if (size < kSizeFields)
        return 0;
    std::size_t needleSize = (data[0] << 8) | data[1];
    std::size_t commentSize = (data[2] << 8) | data[3];
    std::size_t at = kSizeFields;
    needleSize = std::min(needleSize, size - at);
    WritePart(folder / "D.npf", data + at, needleSize);
    at += needleSize;
    commentSize = std::min(commentSize, size - at);
    WritePart(folder / "D.cmn", data + at, commentSize);
    at += commentSize;
    const std::vector<std::uint8_t> machineFile(data + at, data + size);

    RecordingPrompts prompts;
    const ThreadPromptsScope scope(prompts);
    Palette palette;
    CBelrodSHCFile file(palette);
    std::vector<std::unique_ptr<CDesign>> designs;
    file.ReadDesign(machineFile, folder / "D.pat", designs);

    std::size_t blocks = 0;
    for (std::size_t record = 0; record + kRecordSize <= machineFile.size(); record += kRecordSize)
        blocks += machineFile[record] == kBlockStart ? 1 : 0;
    if (designs.size() > blocks)
        std::abort();
    for (const auto& design : designs) {
        CRect2D bounds;
        design->GetBoundingRect(bounds, 0);
    }
    return 0;
}
