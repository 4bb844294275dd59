#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/DesignInfoRequest.h"
#include "designlib/ExportFrame.h"
#include "designlib/layout/LayoutCache.h"
#include "designlib/pictures/PictureOperations.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "objects/core/StatusInfo.h"

#include <algorithm>
#include <cstring>
#include <span>

using namespace corvantia;

namespace {

constexpr int kInfoResolution = 72;
constexpr int kInfoThumbnail = 100;
/// Picture conversions that make the background of a raster picture transparent.
constexpr int kRemoveBackground = 1;
constexpr int kRemoveBackgroundToo = 2;

/// The design's statistics and colour text, read through the document of the file.
struct DesignSummary {
    int stitches = 0;
    int width = 0;
    int height = 0;
    std::u16string colours;
};

void WritePreviews(CZIVDesignDocument& document, const std::filesystem::path& designPath,
    const std::filesystem::path& outputFolder, int pictureResolution, int thumbnailSize, int flags)
{
    const std::string name = designPath.stem().string();
    if (pictureResolution > 0) {
        DesignImageRequest picture;
        picture.resolution = pictureResolution;
        picture.options = flags;
        RenderDesignImage(document, picture, nullptr, false, outputFolder / (name + ".png"));
    }
    if (thumbnailSize > 0) {
        DesignImageRequest thumbnail;
        thumbnail.thumbnail = true;
        thumbnail.thumbnailSize = thumbnailSize;
        thumbnail.options = flags;
        RenderDesignImage(document, thumbnail, nullptr, false, outputFolder / ("tn_" + name + ".png"));
    }
}

DesignSummary Summarise(const COru4Doc& document)
{
    CStatusInfo status;
    CollectDesignStatus(document, status);
    DesignSummary summary;
    summary.stitches = status.GetTotalStitches();
    summary.width = status.m_extents.right - status.m_extents.left;
    summary.height = status.m_extents.bottom - status.m_extents.top;
    summary.colours = ColorText(document);
    return summary;
}

/// The cache entry of the design buffer: kept when it holds these bytes at this place in this format, else read
/// anew. Null when the buffer cannot be read.
CZIVDesignDocument* CachedDesign(const unsigned char* buffer, int size, int format)
{
    LayoutCache& cache = TheLayoutCache();
    const std::span<const std::uint8_t> bytes = buffer && size > 0
        ? std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(size))
        : std::span<const std::uint8_t>();
    const auto key = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(buffer) + static_cast<unsigned>(size));
    if (!cache.reader && cache.format == format && cache.Holds(key, bytes))
        return cache.document.get();
    cache.Clear();
    cache.key = key;
    cache.format = format;
    cache.bytes.assign(bytes.begin(), bytes.end());
    cache.document = CreateDocumentFromBuffer(bytes, format);
    if (cache.document)
        RegenerateDesignStitches(*cache.document);
    return cache.document.get();
}

int AnswerDesignBuffer(unsigned char* buffer, int size, int format, RetDataStruct* request, bool sizePass)
{
    CZIVDesignDocument* document = CachedDesign(buffer, size, format);
    if (!document)
        return CORV_BUFFER_NOT_READ;
    RetDataStruct none{};
    DesignInfoRequest(*document, TheLayoutCache().designData, request ? *request : none, sizePass);
    return 0;
}

} // namespace

extern "C" {

int ProcessDesign(const CorvChar* designPath, const CorvChar* outputFolder, CorvChar* colorText, int* stitches,
    int* width, int* height, int pictureResolution, int thumbnailSize, int flags)
{
    return RunExport<>("ProcessDesign", 0, [&] {
        auto document = NewLibraryDocument();
        const std::filesystem::path path = PathOf(designPath);
        std::u16string colours;
        if (!path.empty() && OpenDesignFile(*document, path)) {
            RegenerateDesignStitches(*document);
            const DesignSummary summary = Summarise(*document);
            if (stitches)
                *stitches = summary.stitches;
            if (width)
                *width = summary.width;
            if (height)
                *height = summary.height;
            colours = summary.colours;
            WritePreviews(*document, path, PathOf(outputFolder), pictureResolution, thumbnailSize, flags);
        }
        if (colorText)
            std::memcpy(colorText, colours.c_str(), (colours.size() + 1) * sizeof(char16_t));
        return 1;
    });
}

int GetDesignInfo(const CorvChar* designPath, const CorvChar* outputFolder, CorvChar* colorText, int* stitches,
    int* width, int* height)
{
    TraceLog::WriteLine("GetDesignInfo");
    return ProcessDesign(
        designPath, outputFolder, colorText, stitches, width, height, kInfoResolution, kInfoThumbnail, 0);
}

int GetDesignFileInfo(unsigned char* buffer, int size, int format, RetDataStruct* request)
{
    return RunExport<>("GetDesignFileInfo", static_cast<int>(CORV_BUFFER_NOT_READ),
        [&] { return AnswerDesignBuffer(buffer, size, format, request, true); });
}

int ProcessDesignFile(unsigned char* buffer, int size, int format, RetDataStruct* request)
{
    return RunExport<>("ProcessDesignFile", static_cast<int>(CORV_BUFFER_NOT_READ),
        [&] { return AnswerDesignBuffer(buffer, size, format, request, false); });
}

int ConvertImage(const CorvChar* sourcePath, const CorvChar* targetPath, int kind)
{
    return RunExport<>("ConvertImage", 0, [&] {
        CImage image;
        const std::filesystem::path source = PathOf(sourcePath);
        if (source.empty() || !image.LoadImageFile(&source, nullptr, true, nullptr, false) || !image.HasImage())
            return 0;
        if ((kind == kRemoveBackground || kind == kRemoveBackgroundToo) && image.GetBitmap()) {
            Picture picture = *image.GetBitmap();
            RemoveBackground(picture);
            image.SetBitmap(std::move(picture));
        }
        // A picture that could not be written is told as one that could not be read.
        return image.SaveToFile(PathOf(targetPath), false, 0) == CImage::kSaved ? 1 : 0;
    });
}

int SaveScaledImage(const CorvChar* sourcePath, const CorvChar* targetPath, int width, int height, int keepFrame)
{
    return RunExport<>("SaveScaledImage", 0, [&] {
        CImage image;
        const std::filesystem::path source = PathOf(sourcePath);
        if (source.empty() || !image.LoadImageFile(&source, nullptr, true, nullptr, false)
            || !image.GetDisplayPicture())
            return 0;
        const std::filesystem::path target = PathOf(targetPath);
        CImage scaled;
        scaled.SetBitmap(FitPicture(*image.GetDisplayPicture(), width, height, keepFrame != 0, target));
        return scaled.SaveToFile(target, true, 0) == CImage::kSaved ? 1 : 0;
    });
}

} // extern "C"
