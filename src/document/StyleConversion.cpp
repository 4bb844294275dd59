#include "document/StyleConversion.h"

#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <vector>

namespace corvantia {
namespace {

constexpr const char* kNativeMask = "*.ziv";
constexpr std::size_t kLongestExtension = 3;

/// The native design files of the folder that a conversion takes: the mask's matches without the longer
/// extensions that it also finds.
std::vector<std::filesystem::path> NativeDesignFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files = MatchingFiles(folder, kNativeMask);
    std::erase_if(files, [](const std::filesystem::path& path) {
        const std::string extension = path.extension().string();
        return extension.size() > kLongestExtension + 1;
    });
    return files;
}

/// Gives the style to every object of the design and of the plain designs inside it. A fill is a design of its
/// outlines too, but it takes the style itself.
void ApplyStyleToObjects(CDesign& design, const CStyleDefaults& style)
{
    for (const auto& child : design.Children()) {
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            ApplyStyleToObjects(static_cast<CDesign&>(*child), style);
        else
            child->ApplyAdvancedParams(style);
    }
}

/// Gives every object of the loaded design the fabric style, laid over the fill groups of the design's own
/// defaults, so that what the style does not name stays as the design had it.
void Restyle(COru4Doc& document, const std::string& fabricStyle)
{
    CStyleDefaults style = document.GetPrjDefaults().DefaultStyle;
    if (!style.LoadFabricStyle(fabricStyle))
        return;
    for (const auto& design : document.Designs())
        ApplyStyleToObjects(*design, style);
}

bool ConvertOne(const std::filesystem::path& file, const std::filesystem::path& destination, int code,
    const std::string& fabricStyle, CBatchProgress& progress)
{
    CZIVDesignDocument document;
    if (!document.LoadDesignFile(file, COru4Doc::AfterLoad::LeaveToCaller))
        return false;
    if (!fabricStyle.empty())
        Restyle(document, fabricStyle);
    document.RegenerateAllStitches();
    document.UpdateDesign();
    return ExportStyledDesign(document, file.string(), destination.string(), code, &progress);
}

} // namespace

int CountNativeDesignFiles(const std::filesystem::path& folder)
{
    return static_cast<int>(MatchingFiles(folder, kNativeMask).size());
}

bool ConvertZivWithStyle(const std::filesystem::path& source, const std::filesystem::path& destination, int code,
    const std::string& fabricStyle, CBatchProgress& progress)
{
    // A style that does not load converts the files as they are.
    const bool styled = !fabricStyle.empty() && CStyleDefaults().LoadFabricStyle(fabricStyle);
    for (const auto& file : NativeDesignFiles(source)) {
        if (ConvertOne(file, destination, code, styled ? fabricStyle : std::string(), progress))
            progress.CountConverted();
        else
            progress.AddUnconverted(file.filename().string());
        progress.PumpWaitingMessages();
        if (progress.CancelRequested())
            return false;
    }
    return true;
}

} // namespace corvantia
