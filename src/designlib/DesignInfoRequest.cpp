/*
 * Answers a caller's request record in two passes: a size pass reports how large the buffers must
 * be, and a write pass fills them. The summary comes first, then the flagged services, with saving
 * last. Length fields work both ways, carrying the caller's capacity in and the needed size out.
 * Design data stays in the cache, so the write pass can copy what the size pass built.
 */
#include "designlib/DesignInfoRequest.h"

#include "designlib/DesignDocument.h"
#include "designlib/DesignFormats.h"
#include "designlib/TraceLog.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/StatusInfo.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace corvantia {

namespace {

bool Wants(const RetDataStruct& request, unsigned flag)
{
    return (request.flags & flag) != 0;
}

void FillSummary(const COru4Doc& document, RetDataStruct& request)
{
    CStatusInfo status;
    CollectDesignStatus(document, status);
    request.stitchCount = status.GetTotalStitches();
    request.colorCount = IsVectorDocument(document) ? static_cast<int>(VectorColors(document).size())
                                                    : static_cast<int>(status.m_colors.size());
    CRect2D extent;
    if (DocumentExtent(document, extent)) {
        request.width = static_cast<int>(extent.right - extent.left);
        request.height = static_cast<int>(extent.top - extent.bottom);
    } else {
        // Nothing to measure: no picture can be made from these values.
        request.width = 0;
        request.height = 0;
    }
}

void ServeColorData(const COru4Doc& document, RetDataStruct& request, bool sizePass)
{
    const std::u16string text = ColorText(document);
    // Counted in char16_t units with the closing zero: "Red-255|0|0" needs 12, or 24 bytes.
    const int needed = static_cast<int>(text.size()) + 1;
    // Capacity must be compared before the next line overwrites it. A buffer that is too small
    // stays untouched.
    const bool fits = !sizePass && request.colorData && request.colorDataLength >= needed;
    request.colorDataLength = needed;
    if (fits)
        std::memcpy(request.colorData, text.c_str(), sizeof(char16_t) * needed);
}

void ServeDesignData(COru4Doc& document, DesignDataCache& cache, RetDataStruct& request, bool sizePass)
{
    // Only the format is compared, so the cache must be cleared when the design changes, or the
    // old bytes are served again. An empty result is kept as valid too.
    if (!cache.valid || cache.format != request.designDataFormat) {
        cache.bytes = DesignData(document, request.designDataFormat);
        cache.format = request.designDataFormat;
        cache.valid = true;
    }
    const int size = static_cast<int>(cache.bytes.size());
    if (!sizePass && request.designData && request.designDataSize >= size && size > 0)
        std::memcpy(request.designData, cache.bytes.data(), cache.bytes.size());
    request.designDataSize = size;
}

void ClearPixels(BGRAQuad* pixels, long long count)
{
    // Zeroed pixels are fully transparent, which is what the caller gets when RenderDesignImage
    // returns without drawing.
    if (pixels && count > 0)
        std::memset(pixels, 0, sizeof(BGRAQuad) * static_cast<std::size_t>(count));
}

} // namespace

std::u16string ColorText(const COru4Doc& document)
{
    std::string text;
    const bool vector = IsVectorDocument(document);
    const std::vector<std::int32_t> colours = vector ? VectorColors(document) : DocumentColorList(document);
    const COru4Palette& palette = document.Project().palette;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (i > 0)
            text += ',';
        const int index = static_cast<int>(i);
        // Vector colours and entries past the palette's end get no name, so their text begins with
        // the dash.
        if (!vector && index < palette.GetArraySize())
            text += palette.Entry(index).m_strName;
        const std::int32_t c = colours[i];
        // Red sits in the lowest byte: 0x800000 named Navy becomes "Navy-0|0|128".
        text += "-" + std::to_string(c & 0xFF) + "|" + std::to_string((c >> 8) & 0xFF) + "|"
            + std::to_string((c >> 16) & 0xFF);
    }
    return Utf8ToUtf16(text);
}

int DesignInfoRequest(
    COru4Doc& document, DesignDataCache& cache, RetDataStruct& request, bool sizePass, bool* saveFailed)
{
    FillSummary(document, request);
    if (Wants(request, CORV_REQUEST_COLOR_DATA))
        ServeColorData(document, request, sizePass);
    if (Wants(request, CORV_REQUEST_DESIGN_DATA))
        ServeDesignData(document, cache, request, sizePass);
    if (Wants(request, CORV_REQUEST_BITMAP) && request.bitmapResolution > 0) {
        // The buffer must hold width times height pixels as the request gives them; widening first
        // keeps the product from overflowing an int.
        if (!sizePass)
            ClearPixels(request.bitmapPixels, static_cast<long long>(request.bitmapWidth) * request.bitmapHeight);
        RenderDesignImage(document, DesignImageRequest{}, &request, sizePass || !request.bitmapPixels, {});
    }
    // A size pass has nothing to report here, since the caller chose the side.
    if (!sizePass && Wants(request, CORV_REQUEST_THUMBNAIL) && request.thumbnailSize > 0 && request.thumbnailPixels) {
        ClearPixels(request.thumbnailPixels, static_cast<long long>(request.thumbnailSize) * request.thumbnailSize);
        DesignImageRequest thumbnail;
        thumbnail.thumbnail = true;
        thumbnail.thumbnailSize = request.thumbnailSize;
        RenderDesignImage(document, thumbnail, &request, false, {});
    }
    if (!sizePass && Wants(request, CORV_REQUEST_SAVE)) {
        const std::string path = request.outputPath ? Utf16ToUtf8(request.outputPath) : std::string();
        const bool saved = !path.empty() && SaveDesignByExtension(document, std::filesystem::path(path));
        if (!saved)
            TraceLog::WriteFormatted("Design not saved: %s", path.c_str());
        // Left untouched when no save was asked for, so the caller must give it a starting value.
        if (saveFailed)
            *saveFailed = !saved;
    }
    return request.stitchCount;
}

} // namespace corvantia
