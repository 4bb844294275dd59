#include "archive/XArchive.h"
#include "styles/PrjDefaults.h"
#include "styles/XmlSettingsFile.h"

namespace corvantia {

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
    if (!file.Open(name, true, userFolder))
        return false;
    ExchangeVectorOptions(*file.m_pArchive, read);
    file.Close();
    VectorOptions = read;
    return true;
}

} // namespace corvantia
