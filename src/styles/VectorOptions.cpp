#include "archive/XArchive.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "styles/KeyedFiles.h"
#include "styles/PrjDefaults.h"
#include "styles/XmlSettingsFile.h"

namespace corvantia {
namespace {

/// Earlier builds kept the options in a file named as the settings, without folder or extension, under the root
/// element "VectorOptions"; such a file is still read while no settings file of the new form exists.
bool ReadEarlierVectorOptions(const std::string& name, bool userFolder, CVectorOptions& read)
{
    constexpr const char* kEarlierRoot = "VectorOptions";
    const std::filesystem::path folder
        = userFolder ? UserConfigFolder() : CurrentHost().ShippedFolder(DataKind::Program);
    return ReadKeyedDocument(
        folder / name, kEarlierRoot, [&read](CXArchive& archive) { ExchangeVectorOptions(archive, read); });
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
    CXmlSettingsFile file;
    if (!file.Open(name, false, userFolder))
        return false;
    ExchangeVectorOptions(*file.m_pArchive, written);
    return file.Close();
}

bool CPrjDefaults::LoadVectorOptions(const std::string& name, bool userFolder)
{
    // The options change only when the file held them.
    CVectorOptions read = VectorOptions;
    CXmlSettingsFile file;
    if (file.Open(name, true, userFolder)) {
        ExchangeVectorOptions(*file.m_pArchive, read);
        file.Close();
    } else if (std::filesystem::exists(CXmlSettingsFile::PathOf(name, userFolder))
        || !ReadEarlierVectorOptions(name, userFolder, read)) {
        return false;
    }
    VectorOptions = read;
    return true;
}

} // namespace corvantia
