// Any bytes as a schiffli pattern file with its needle pattern file beside it, read by the design library for a
// document: the reader answers, and every group it places can be measured and written again.
#include "designlib/shc/ShcPatternFile.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace corvantia;

/// The input starts with the size of the needle pattern file, two bytes; it follows, and the rest is the pattern
/// file.
constexpr std::size_t kSizeField = 2;

void WritePart(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = [] {
        auto made = std::filesystem::temp_directory_path() / ("fuzz-shc-pattern-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    if (size < kSizeField)
        return 0;
    const std::size_t sideSize = std::min<std::size_t>((data[0] << 8) | data[1], size - kSizeField);
    WritePart(folder / "P.npf", data + kSizeField, sideSize);
    WritePart(folder / "P.pat", data + kSizeField + sideSize, size - kSizeField - sideSize);

    static COru4Doc document;
    designlib::CBelrodSHCFile file(&document);
    std::vector<std::unique_ptr<CDesign>> groups;
    std::vector<int> colours;
    if (!file.Load(folder / "P.pat"))
        return 0;
    file.Read(groups, colours);
    std::vector<CDesign*> written;
    for (const auto& group : groups) {
        CRect2D bounds;
        group->GetBoundingRect(bounds, 0);
        written.push_back(group.get());
    }
    designlib::CBelrodSHCFile().Write(written, folder / "W.pat");
    return 0;
}
