/*
 * Turns an XML layout into a stitched design, from a path or from bytes in memory. Each build
 * follows the same order: a reader is given its folder, colour chart and source, the alphabet maps
 * are set up, the reader parses, and the layout builder fills a document. The handle exports give
 * that document to the caller, the two buffer queries share one cached document so that repeated
 * questions about the same layout build it once, and the path-based project exports build and
 * discard. Pointers to the caller's styles are taken back from a reader that outlives the call.
 */
#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/ExportFrame.h"
#include "designlib/layout/LayoutBuilder.h"
#include "designlib/layout/LayoutCache.h"
#include "designlib/layout/XmlLayoutFile.h"
#include "designlib/lettering/LibraryAlphabets.h"

#include "document/Oru4Doc.h"

#include <span>

using namespace corvantia;

namespace {

/// The handle and information exports build with no machine file and at this resolution.
constexpr int kNoOutputType = -1;
constexpr int kLayoutResolution = 72;

// The reader keeps the styles pointer as given, so callers that store the reader beyond the export
// must set it back to null after the build.
std::unique_ptr<CXmlLayoutFile> NewReader(const CorvChar* dataFolder, const CorvChar* colorChart, StyleList* styles)
{
    auto reader = std::make_unique<CXmlLayoutFile>();
    reader->SetDataFolder(PathOf(dataFolder));
    reader->SetColorChartPath(PathOf(colorChart));
    reader->SetStyles(styles);
    return reader;
}

// A null pointer or a size of 0 or less becomes an empty span; a negative size would otherwise
// turn into a huge length in the cast.
std::span<const std::uint8_t> BufferOf(const unsigned char* data, int size)
{
    return data && size > 0 ? std::span<const std::uint8_t>(data, static_cast<std::size_t>(size))
                            : std::span<const std::uint8_t>();
}

/// Builds the layout of the reader into the handle's document, as the handle exports do.
int BuildIntoHandle(DesignHandle& handle, const CorvChar* dataFolder, AlphabetList* alphabets)
{
    TraceLog::WriteLine("Init 1");
    // The maps come before the build because the layout's letterings look their alphabets up in
    // them.
    InitAlphabetMaps(PathOf(dataFolder), alphabets);
    TraceLog::WriteLine("Init 2");
    handle.layoutReader->Parse();
    RetDataStruct request{};
    request.bitmapResolution = kLayoutResolution;
    return BuildLayoutProject(*handle.document, *handle.layoutReader, kNoOutputType, kLayoutResolution, 0, &request);
}

/// Whether the cache holds the document of these layout bytes.
bool CachedLayout(const LayoutCache& cache, std::uint32_t key, std::span<const std::uint8_t> bytes)
{
    // The reader is tested first, so an entry that was never built cannot match an empty layout,
    // whose key is 0.
    return cache.reader && cache.Holds(key, bytes);
}

/// The cache entry for the layout bytes: kept when it is theirs, else built anew. Answers the build's result, 0
/// for a kept entry.
int CacheLayout(std::span<const std::uint8_t> bytes, const CorvChar* dataFolder, const CorvChar* colorChart,
    AlphabetList* alphabets, StyleList* styles, const RetDataStruct& request)
{
    LayoutCache& cache = TheLayoutCache();
    const std::uint32_t key = bytes.empty() ? 0 : LayoutChecksum(bytes);
    if (CachedLayout(cache, key, bytes))
        return 0;
    // The old entry goes before its bytes are replaced, because its reader may still point into
    // them.
    cache.Clear();
    cache.document = NewLibraryDocument();
    // The reader reads the cache's own copy, which lives as long as the entry.
    cache.bytes.assign(bytes.begin(), bytes.end());
    cache.reader = NewReader(dataFolder, colorChart, styles);
    // Set only after the copy is complete: assigning to the vector later could move its storage
    // and leave the reader with a stale pointer.
    cache.reader->SetBuffer(cache.bytes.data(), cache.bytes.size());
    cache.key = key;
    InitAlphabetMaps(PathOf(dataFolder), alphabets);
    cache.reader->Parse();
    // The styles stay the caller's: the entry keeps no pointer to them once built.
    const int result
        = BuildLayoutProject(*cache.document, *cache.reader, kNoOutputType, request.bitmapResolution, 0, &request);
    cache.reader->SetStyles(nullptr);
    return result;
}

} // namespace

extern "C" {

void* GetDesignHandleFromXMLLayoutFile(const CorvChar* layoutPath, const CorvChar* dataFolder,
    const CorvChar* colorChart, AlphabetList* alphabets, StyleList* styles, int* error)
{
    return RunExport<>("GetDesignHandleFromXMLLayoutFile", static_cast<void*>(nullptr), [&]() -> void* {
        if (error)
            *error = CORV_OK;
        auto handle = std::make_unique<DesignHandle>();
        handle->document = NewLibraryDocument();
        handle->layoutReader = NewReader(dataFolder, colorChart, styles);
        handle->layoutReader->SetLayoutPath(PathOf(layoutPath));
        // A negative result is reported through the error argument, yet the handle is still
        // returned and has to be freed; the buffer export below returns null in that case.
        const int result = BuildIntoHandle(*handle, dataFolder, alphabets);
        handle->layoutReader->SetStyles(nullptr);
        if (result < 0 && error)
            *error = result;
        return handle.release();
    });
}

void* GetDesignHandleFromXMLLayoutFileBuffer(unsigned char* data, int size, const CorvChar* dataFolder,
    const CorvChar* colorChart, AlphabetList* alphabets, StyleList* styles, int* error)
{
    // The lambda names its return type because its two returns, a plain nullptr and a handle
    // pointer, would not deduce to one type.
    return RunExport<>("GetDesignHandleFromXMLLayoutFileBuffer", static_cast<void*>(nullptr), [&]() -> void* {
        // Without a layout the call only hands over the caller's alphabets.
        if (!data) {
            InitAlphabetMaps(PathOf(dataFolder), alphabets);
            return nullptr;
        }
        auto handle = std::make_unique<DesignHandle>();
        handle->document = NewLibraryDocument();
        handle->layoutReader = NewReader(dataFolder, colorChart, styles);
        // A size below 0 counts as 0, so -1 does not become the largest possible length.
        handle->layoutReader->SetBuffer(data, size > 0 ? static_cast<std::size_t>(size) : 0);
        const int result = BuildIntoHandle(*handle, dataFolder, alphabets);
        // The buffer and the styles stay the caller's: the handle keeps no pointer to them.
        handle->layoutReader->SetBuffer(nullptr, 0);
        handle->layoutReader->SetStyles(nullptr);
        if (error)
            *error = result < 0 ? result : CORV_OK;
        // On failure the handle is not released, so its destructor frees the document and reader
        // and the caller has nothing to free.
        return result < 0 ? nullptr : handle.release();
    });
}

// Builds or reuses the cached layout, then fills the caller's structure from the cached document.
// The structure is input as well as output: its bitmap resolution goes into the build.
int GetXMLLayoutInfo(unsigned char* data, int size, const CorvChar* dataFolder, const CorvChar* colorChart,
    AlphabetList* alphabets, StyleList* styles, RetDataStruct* request)
{
    return RunExport<>("GetXMLLayoutInfo", static_cast<int>(CORV_LAYOUT_WITHOUT_DATA), [&] {
        if (!data) {
            InitAlphabetMaps(PathOf(dataFolder), alphabets);
            return static_cast<int>(CORV_LAYOUT_WITHOUT_DATA);
        }
        // Stands in for a null request, so the layout is still built and cached although the
        // figures are dropped.
        RetDataStruct none{};
        RetDataStruct& asked = request ? *request : none;
        const int result = CacheLayout(BufferOf(data, size), dataFolder, colorChart, alphabets, styles, asked);
        LayoutCache& cache = TheLayoutCache();
        if (cache.document)
            DesignInfoRequest(*cache.document, cache.designData, asked, true);
        return result;
    });
}

// Shares the cache with GetXMLLayoutInfo, so calling both with the same bytes builds once. The
// outcome is told through the stitch count alone; the return value is 0 in every case. Null data
// is not turned away here but goes on as an empty layout.
int ProcessXMLLayoutFile(unsigned char* data, int size, const CorvChar* dataFolder, const CorvChar* colorChart,
    AlphabetList* alphabets, StyleList* styles, RetDataStruct* request)
{
    return RunExport<>("ProcessXMLLayoutFile", 0, [&] {
        RetDataStruct none{};
        RetDataStruct& asked = request ? *request : none;
        CacheLayout(BufferOf(data, size), dataFolder, colorChart, alphabets, styles, asked);
        LayoutCache& cache = TheLayoutCache();
        if (cache.document)
            asked.stitchCount = DesignInfoRequest(*cache.document, cache.designData, asked, false);
        else
            asked.stitchCount = 0;
        return 0;
    });
}

// Builds from a path into a document that lives only for this call, without touching the layout
// cache. The builder's own result is the answer, and 0 stands for a thrown fault.
int ProcessXML(const CorvChar* layoutPath, const CorvChar* dataFolder, const CorvChar* colorChart, int type,
    int resolution, int flags)
{
    return RunExport<>("ProcessXML", 0, [&] {
        auto document = NewLibraryDocument();
        auto reader = NewReader(dataFolder, colorChart, nullptr);
        reader->SetLayoutPath(PathOf(layoutPath));
        InitAlphabetMaps(PathOf(dataFolder), nullptr);
        reader->Parse();
        return BuildLayoutProject(*document, *reader, type, resolution, flags, nullptr);
    });
}

int GetProjectStitchCount(const CorvChar* layoutPath, const CorvChar* dataFolder, const CorvChar* colorChart, int type)
{
    // ProcessXML sets up the module context and catches faults itself, so no second frame is
    // needed; the trace shows this call under the name ProcessXML.
    return ProcessXML(layoutPath, dataFolder, colorChart, type, kLayoutResolution, 0);
}

int BuildVrsProject(const CorvChar* layoutPath, const CorvChar* dataFolder, const CorvChar* colorChart, int type)
{
    // The frame is spelled out here instead of using RunExport, so this export writes no trace
    // line of its own. It answers 1 when the build ran to its end and 0 when anything was thrown,
    // whatever the builder found in the layout.
    ModuleContext context;
    try {
        auto reader = NewReader(dataFolder, colorChart, nullptr);
        reader->SetLayoutPath(PathOf(layoutPath));
        // Its letterings need the alphabets of the data folder as much as those of the newer build do.
        InitAlphabetMaps(PathOf(dataFolder), nullptr);
        reader->Parse();
        BuildOlderLayoutProject(*reader, type);
        return 1;
    } catch (...) {
        return 0;
    }
}

} // extern "C"
