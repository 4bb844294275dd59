/*
 * Runs one input through the same reader three times: twice to build objects, with the EPS options
 * off and then on, and once in metafile mode, whose bytes go to the record counter.
 */
#include "artwork/vector/IllustratorImport.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// Reads any bytes as Illustrator or EPS artwork, into objects and drawn into a metafile, which is played again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const CPrjDefaults defaults;
    const std::span<const std::uint8_t> bytes(data, size);
    for (const bool eps : {false, true}) {
        // Fresh for each pass, so nothing gathered in the first reaches the second.
        CVectorConversion context;
        IllustratorReadOptions options;
        options.eps = eps;
        options.keepPagePosition = eps;
        options.defaults = &defaults;
        std::vector<std::unique_ptr<COutlines>> objects;
        ReadIllustratorFile(context, bytes, options, &objects, nullptr);
    }
    CVectorConversion context;
    IllustratorReadOptions options;
    options.metafileMode = true;
    std::vector<std::uint8_t> metafile;
    ReadIllustratorFile(context, bytes, options, nullptr, &metafile);
    // Runs whatever the read returned, so the metafile may still be empty here.
    CountVectorRecords(metafile);
    return 0;
}
