#include "shellext/design/LetteringDefs.h"

#include "designlib/CorvantiaDLL.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace corvantia::shellext {

namespace {

constexpr std::size_t kErrorTextCharacters = 30;
constexpr double kPercent = 100.0;

} // namespace

void CLetteringDefs::SetStitchValues(double length, double spacing)
{
    m_stitchValues[0] = length;
    m_stitchValues[1] = spacing;
}

void CLetteringDefs::SetPlacement(double xScale, double yScale, double rotation, double slant, int mirrorX, int mirrorY)
{
    m_xScale = xScale;
    m_yScale = yScale;
    m_rotationAndSlant[0] = rotation;
    m_rotationAndSlant[1] = slant;
    m_mirrorX = mirrorX;
    m_mirrorY = mirrorY;
}

std::unique_ptr<LetteringResult> CLetteringDefs::CreateLettering(const std::u16string& alphabetFolder,
    const char* styleData, int styleSize, const std::u16string& text, double height)
{
    LetteringRequest request{};
    const std::size_t length = std::min(text.size(), MaxTextLength);
    std::copy_n(text.begin(), length, request.text);
    request.rotation = static_cast<int32_t>(m_rotationAndSlant[0]);
    request.xScale = static_cast<int32_t>(m_xScale * kPercent);
    request.yScale = static_cast<int32_t>(m_yScale * kPercent);
    request.mirrorX = m_mirrorX;
    request.mirrorY = m_mirrorY;
    request.slant = static_cast<int32_t>(m_rotationAndSlant[1]);
    request.stitchValueA = static_cast<int32_t>(m_stitchValues[1]);
    request.stitchValueB = static_cast<int32_t>(m_stitchValues[0]);

    std::u16string error(kErrorTextCharacters, u'\0');
    auto result = std::make_unique<LetteringResult>();
    int size = 0;
    InitiateLettering(&size, styleSize, styleData, alphabetFolder.c_str(), error.data(), &request, height);
    if (size > 0) {
        result->data.assign(static_cast<std::size_t>(size), 0);
        RetrieveLettering(result->data.data(), &result->width, &result->height, &result->reserved, error.data());
    }
    m_errorText = error.c_str();
    return result;
}

std::unique_ptr<LetteringResult> CLetteringDefs::CreateLetteringFromStyleFile(const std::u16string& alphabetFolder,
    const std::filesystem::path& styleFile, const std::u16string& text, double height)
{
    std::ifstream file(styleFile, std::ios::binary);
    const std::vector<char> style((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (style.empty())
        return nullptr;
    return CreateLettering(alphabetFolder, style.data(), static_cast<int>(style.size()), text, height);
}

} // namespace corvantia::shellext
