#include "designlib/CorvantiaDLL.h"
#include "designlib/ExportFrame.h"

#include "document/Oru4Doc.h"

using namespace corvantia;

namespace {

/// Runs the request on the handle's document: a size pass, and then a write pass when asked for. Nothing
/// happens for a handle without document. False when the request asked for a save that wrote nothing.
bool Request(void* handle, RetDataStruct& request, bool sizePass, bool writePass)
{
    CZIVDesignDocument* document = HandleDocument(handle);
    if (!document)
        return !(writePass && (request.flags & CORV_REQUEST_SAVE));
    if (sizePass)
        DesignInfoRequest(*document, HandleCache(handle), request, true);
    bool saveFailed = false;
    if (writePass)
        DesignInfoRequest(*document, HandleCache(handle), request, false, &saveFailed);
    return !saveFailed;
}

int RenderToFile(void* handle, const CorvChar* path, const DesignImageRequest& image)
{
    CZIVDesignDocument* document = HandleDocument(handle);
    const auto file = PathOf(path);
    if (document && !file.empty())
        RenderDesignImage(*document, image, nullptr, false, file);
    return 0;
}

} // namespace

extern "C" {

void GetBitmapDataDimensions(void* handle, int* width, int* height, int resolution)
{
    RunExport("GetBitmapDataDimensions", [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_BITMAP;
        request.bitmapResolution = resolution;
        Request(handle, request, true, false);
        if (width)
            *width = request.bitmapWidth;
        if (height)
            *height = request.bitmapHeight;
    });
}

void WriteBitmapto32bppBuffer(void* handle, BGRAQuad* pixels, int resolution)
{
    RunExport("WriteBitmapto32bppBuffer", [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_BITMAP;
        request.bitmapResolution = resolution;
        request.bitmapPixels = pixels;
        Request(handle, request, true, true);
    });
}

void WriteDesignToThumbnailBitmap(void* handle, BGRAQuad* pixels, int size)
{
    RunExport("WriteDesignToThumbnailBitmap", [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_THUMBNAIL;
        request.thumbnailSize = size;
        request.thumbnailPixels = pixels;
        Request(handle, request, false, true);
    });
}

int GetDesignDataSize(void* handle, int format)
{
    return RunExport<>("GetDesignDataSize", 0, [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_DESIGN_DATA;
        request.designDataFormat = format;
        Request(handle, request, true, false);
        return request.designDataSize;
    });
}

void WriteDesignToDesignData(void* handle, unsigned char* buffer, int format)
{
    RunExport("WriteDesignToDesignData", [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_DESIGN_DATA;
        request.designDataFormat = format;
        request.designData = buffer;
        Request(handle, request, true, true);
    });
}

int GetColorDataSize(void* handle)
{
    return RunExport<>("GetColorDataSize", 0, [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_COLOR_DATA;
        Request(handle, request, true, false);
        return request.colorDataLength;
    });
}

void WriteColorData(void* handle, CorvChar* buffer)
{
    RunExport("WriteColorData", [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_COLOR_DATA;
        request.colorData = buffer;
        Request(handle, request, true, true);
    });
}

int SaveThumbnail(void* handle, const CorvChar* path, int size)
{
    return RunExport<>("SaveThumbnail", 0, [&] {
        DesignImageRequest image;
        image.thumbnail = true;
        image.thumbnailSize = size;
        return RenderToFile(handle, path, image);
    });
}

int SavePNGGraphicFile(void* handle, const CorvChar* path, int resolution)
{
    return RunExport<>("SavePNGGraphicFile", 0, [&] {
        DesignImageRequest image;
        image.resolution = resolution;
        return RenderToFile(handle, path, image);
    });
}

int SaveDesignFile(void* handle, const CorvChar* path)
{
    return RunExport<>("SaveDesignFile", 0, [&] {
        RetDataStruct request{};
        request.flags = CORV_REQUEST_SAVE;
        request.outputPath = path;
        const bool saved = Request(handle, request, false, true);
        TraceLog::WriteLine("EndSaveDesignFile");
        return saved ? CORV_OK : CORV_DESIGN_NOT_SAVED;
    });
}

int GetDesignHandleInfo(void* handle, RetDataStruct* request, int* error)
{
    return RunExport<>("GetDesignHandleInfo", 0, [&] {
        if (error)
            *error = CORV_OK;
        if (request)
            Request(handle, *request, true, false);
        return 0;
    });
}

int ProcessDesignHandle(void* handle, RetDataStruct* request, int* error)
{
    return RunExport<>("ProcessDesignHandle", 0, [&] {
        // A save the request asked for and could not make is told through the error, as a failed opening is.
        const bool saved = !request || Request(handle, *request, false, true);
        if (error)
            *error = saved ? CORV_OK : CORV_DESIGN_NOT_SAVED;
        return 0;
    });
}

} // extern "C"
