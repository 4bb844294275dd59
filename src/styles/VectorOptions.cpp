#include "archive/XArchive.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "styles/KeyedFiles.h"
#include "styles/PrjDefaults.h"

namespace corvantia {
namespace {

constexpr const char* kRootElement = "VectorOptions";

std::filesystem::path SettingsFile(const std::string& name, bool userFolder)
{
    const std::filesystem::path folder
        = userFolder ? UserConfigFolder() : CurrentHost().ShippedFolder(DataKind::Program);
    return folder / name;
}

} // namespace

void ExchangeVectorOptions(CXArchive& archive, CVectorOptions& options)
{
    archive.Value("SatinStitchTypeWidth", options.SatinStitchTypeWidth);
    archive.Value("GenerateTravelWalks", options.GenerateTravelWalks);
    archive.Value("TravelWalkThreshold", options.TravelWalkThreshold);
    archive.Value("SingleLineWidth", options.SingleLineWidth);
    archive.Value("MinSingleLineWidth", options.MinSingleLineWidth);
    archive.Value("MinObjectArea", options.MinObjectArea);
    archive.Value("MinHoleArea", options.MinHoleArea);
}

bool SaveVectorOptions(const CVectorOptions& options, const std::string& name, bool userFolder)
{
    CVectorOptions written = options;
    return WriteKeyedDocument(SettingsFile(name, userFolder), kRootElement,
        [&written](CXArchive& archive) { ExchangeVectorOptions(archive, written); });
}

bool CPrjDefaults::LoadVectorOptions(const std::string& name, bool userFolder)
{
    // The options change only when the file held them.
    CVectorOptions read = VectorOptions;
    if (!ReadKeyedDocument(SettingsFile(name, userFolder), kRootElement,
            [&read](CXArchive& archive) { ExchangeVectorOptions(archive, read); }))
        return false;
    VectorOptions = read;
    return true;
}

} // namespace corvantia
