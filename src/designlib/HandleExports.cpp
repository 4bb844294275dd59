/*
 * Opens a design from a file or a byte buffer, reports its measures and frees it again, all
 * through an opaque handle that the caller owns. Both ways of opening end by regenerating the
 * stitches, so the figures read later come from stitched objects. An open that fails still yields
 * a handle, with the failure told through the error argument.
 */
#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/DesignFormats.h"
#include "designlib/ExportFrame.h"

#include "document/Oru4Doc.h"
#include "platform/serial/TextCodec.h"

#include <span>

using namespace corvantia;

namespace {

void SetError(int* error, int value)
{
    if (error)
        *error = value;
}

void* OpenFileHandle(const char16_t* path, int* error)
{
    SetError(error, CORV_OK);
    auto handle = std::make_unique<DesignHandle>();
    handle->document = NewLibraryDocument();
    // An empty path opens a new empty design; no path at all opens nothing.
    auto temporary = NewLibraryDocument();
    // The file is read into the temporary document and merged from there, so a file that cannot be
    // read leaves the handle with its new, empty document rather than a half-read one.
    if (path && OpenDesignFile(*temporary, PathOf(path)) && MergeDocument(*handle->document, *temporary, -2))
        RegenerateDesignStitches(*handle->document);
    else
        SetError(error, CORV_DESIGN_NOT_OPENED);
    return handle.release();
}

void* OpenBufferHandle(unsigned char* data, int size, int format, int* error)
{
    SetError(error, CORV_OK);
    auto handle = std::make_unique<DesignHandle>();
    if (data && size > 0) {
        handle->document = NewLibraryDocument();
        if (ReadDesignBuffer(
                *handle->document, std::span<const std::uint8_t>(data, static_cast<std::size_t>(size)), format))
            RegenerateDesignStitches(*handle->document);
        else
            handle->document.reset();
    }
    // A buffer that gives no document is reported as a file that cannot be opened is: the handle comes back
    // without one, to be freed.
    if (!handle->document)
        SetError(error, CORV_DESIGN_NOT_OPENED);
    return handle.release();
}

} // namespace

extern "C" {

int EnableLogging(const CorvChar* path)
{
    try {
        // Written before the log is switched, so this line goes by the logging state that held
        // before the call.
        TraceLog::WriteLine("EnableLogging");
        TraceLog::Enable(path ? Utf16ToUtf8(path) : std::string());
    } catch (...) {
    }
    return 1;
}

void* GetDesignHandleFromFile(const CorvChar* path, const CorvChar*, int* error)
{
    // The fallback is cast because the result type is deduced from it: a bare nullptr would give a
    // type that the body's pointer cannot convert to.
    return RunExport<>(
        "GetDesignHandleFromFile", static_cast<void*>(nullptr), [&] { return OpenFileHandle(path, error); });
}

void* GetDesignHandleFromDesignDataBuffer(unsigned char* data, int size, int format, const CorvChar*, int* error)
{
    return RunExport<>("GetDesignHandleFromDesignDataBuffer", static_cast<void*>(nullptr),
        [&] { return OpenBufferHandle(data, size, format, error); });
}

void GetDesignData(void* handle, int* width, int* height, int* colors, int* stitches)
{
    RunExport("GetDesignData", [&] {
        // Zeroed first, so a handle without a document reports 0 for all four figures.
        RetDataStruct request{};
        // The cache is fetched only once a document is found, since HandleCache needs a handle
        // that is not null.
        if (CZIVDesignDocument* document = HandleDocument(handle))
            DesignInfoRequest(*document, HandleCache(handle), request, true);
        if (width)
            *width = request.width;
        if (height)
            *height = request.height;
        if (colors)
            *colors = request.colorCount;
        if (stitches)
            *stitches = request.stitchCount;
    });
}

void FreeDesignHandle(void* handle)
{
    RunExport("FreeDesignHandle", [&] { delete DesignHandle::From(handle); });
}

} // extern "C"
