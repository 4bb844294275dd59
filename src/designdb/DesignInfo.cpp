/*
 * Reads a design file and answers questions about it: name, note, size, stitch and colour counts,
 * and pictures at requested sizes. Open loads the document and takes the measurements once, and
 * the getters return what was stored. Pictures are rendered on demand and kept by size until
 * Close, which each new opening also performs. CGear stands apart and only reads the dimensions of
 * a picture file.
 */
#include "designdb/DesignInfo.h"

#include "designdb/PackedDib.h"
#include "designdb/WideText.h"
#include "document/DesignImage.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBackground = 0xffffffff;

// Decides between loading and importing; case does not matter, so "Rose.ZIV" is native too.
bool IsNativeFile(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ziv";
}

/// The designs' picture fitted into width by height pixels, centred on the background.
std::optional<Picture> RenderFitted(const COru4Doc& document, int width, int height)
{
    // The design is rendered for the shorter side and then centred. For 200 by 100 pixels the
    // square is 100, and a result of 100 by 80 is placed at left 50 and top 10.
    const int square = std::min(width, height);
    std::optional<Picture> fitted
        = RenderDesignPicture(document.Designs(), *const_cast<COru4Doc&>(document).GetProjectPalette(), square);
    if (!fitted)
        return std::nullopt;
    Picture picture(width, height, kBackground);
    const int left = (width - fitted->Width()) / 2;
    const int top = (height - fitted->Height()) / 2;
    for (int y = 0; y < fitted->Height(); ++y)
        for (int x = 0; x < fitted->Width(); ++x)
            if (picture.Contains(left + x, top + y))
                picture.SetPixel(left + x, top + y, fitted->Pixel(x, y));
    return picture;
}

} // namespace

CDDesignInfo::CDDesignInfo() = default;

CDDesignInfo::~CDDesignInfo() = default;

// A null path returns 0 without closing, so a design that was already open stays open.
int CDDesignInfo::Open(const char16_t* path)
{
    return path ? Open(fs::path(Utf16ToUtf8(path))) : 0;
}

int CDDesignInfo::Open(const fs::path& path)
{
    // Closing first means that a failed opening leaves the object empty instead of showing the
    // previous design.
    Close();
    static std::once_flag registered;
    // The document classes are registered once per process, before the first document is made
    // here.
    std::call_once(registered, RegisterDocumentClasses);
    auto document = std::make_unique<CZIVDesignDocument>();
    const bool read = IsNativeFile(path) ? document->LoadDesignFile(path) : document->ImportFile(path);
    // A file that can be read but holds no design counts as a failure.
    if (!read || document->GetDesignCount() == 0)
        return 0;
    // Each design adds its stitches and colours to the same status, so the totals cover the whole
    // document.
    CStatusInfo status;
    for (const auto& design : document->Designs())
        design->AddChildrenToColorSequence(status, nullptr);
    m_stitchCount = status.GetTotalStitches();
    m_colorCount = static_cast<long>(status.m_colors.size());
    int left = 0, top = 0, right = 0, bottom = 0;
    // Without an extent the width and height keep the zeros set by Close. The absolute difference
    // makes the direction of the axes irrelevant: 30 and -20 give 50.
    if (document->GetDesignExtent(left, top, right, bottom)) {
        m_width = std::abs(right - left);
        m_height = std::abs(bottom - top);
    }
    m_path = path;
    // A non-null m_document is the mark of an open design that the name, note, date and picture
    // methods test.
    m_document = std::move(document);
    return 1;
}

bool CDDesignInfo::Find(const char16_t* path)
{
    std::error_code error;
    return path && fs::is_regular_file(fs::path(Utf16ToUtf8(path)), error);
}

void CDDesignInfo::Close()
{
    m_document.reset();
    m_path.clear();
    m_pictures.clear();
    // -1 tells "no design open" apart from a design without stitches.
    m_stitchCount = -1;
    m_colorCount = 0;
    m_width = m_height = 0;
}

void CDDesignInfo::GetDesignName(std::string& name) const
{
    name = m_document ? m_path.stem().string() : std::string();
}

std::string CDDesignInfo::GetDesignNote() const
{
    return m_document ? m_document->GetNote() : std::string();
}

long CDDesignInfo::GetDesignWidth() const
{
    return m_width;
}

long CDDesignInfo::GetDesignHeight() const
{
    return m_height;
}

long CDDesignInfo::GetStitchCount() const
{
    return m_stitchCount;
}

long CDDesignInfo::GetColorCount() const
{
    return m_colorCount;
}

long CDDesignInfo::GetLastModifyDate() const
{
    return m_document ? static_cast<long>(FileChangeSeconds(m_path)) : -1;
}

const std::vector<std::uint8_t>& CDDesignInfo::Picture(int width, int height)
{
    const auto key = std::make_pair(width, height);
    auto found = m_pictures.find(key);
    if (found != m_pictures.end())
        return found->second;
    std::vector<std::uint8_t> dib;
    if (m_document && width > 0 && height > 0)
        if (std::optional<corvantia::Picture> picture = RenderFitted(*m_document, width, height))
            dib = PackedDibFromPicture(*picture);
    // An empty result is stored as well, so a size that could not be rendered is not tried again
    // until Close.
    return m_pictures.emplace(key, std::move(dib)).first->second;
}

// Renders the picture if needed, so a GetBitmap call for the same size afterwards only copies from
// the store.
long CDDesignInfo::GetBitmapSize(int width, int height)
{
    return static_cast<long>(Picture(width, height).size());
}

long CDDesignInfo::GetBitmap(int width, int height, std::uint8_t* buffer, long length)
{
    const std::vector<std::uint8_t>& dib = Picture(width, height);
    if (!buffer || length <= 0)
        return 0;
    // A short buffer receives only the beginning: with room for 100 bytes and a picture of 5000,
    // 100 are written and returned.
    const long written = std::min(length, static_cast<long>(dib.size()));
    std::copy_n(dib.begin(), written, buffer);
    return written;
}

// Returns 0 for success and 1 for failure, the reverse of CDDesignInfo::Open. The sizes are
// cleared first, so a failed load leaves 0 by 0.
int CGear::LoadImageW(const fs::path& path)
{
    m_width = m_height = 0;
    const std::unique_ptr<corvantia::Picture> picture = ReadPictureFile(path);
    if (!picture || picture->IsEmpty())
        return 1;
    m_width = picture->Width();
    m_height = picture->Height();
    return 0;
}

int CGear::GetImageDimensions(long& width, long& height) const
{
    width = m_width;
    height = m_height;
    return 0;
}

} // namespace corvantia
