#include "artwork/metafile/EmfWriter.h"
#include "artwork/vector/PdfReader.h"
#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// Reads any bytes as a PDF document: its structure, filters, page tree and content streams, into paths that
/// become objects and drawn into a metafile.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const CPrjDefaults defaults;
    const std::span<const std::uint8_t> bytes(data, size);
    CVectorConversion context;
    ReadPdfArtwork(bytes, nullptr, context.Paths());
    std::vector<std::unique_ptr<COutlines>> objects;
    context.BuildVectorObjects(objects, 1.0, 0.0, 0.0, nullptr, defaults);
    EmfWriter drawing(2);
    CVectorConversion::PathList none;
    ReadPdfArtwork(bytes, &drawing, none);
    drawing.Finish();
    return 0;
}
