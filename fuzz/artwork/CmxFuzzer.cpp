#include "artwork/vector/CmxReader.h"
#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// Reads any bytes as a CMX drawing: its chunks, page records, tags, tables and byte orders, into vector objects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const CPrjDefaults defaults;
    CVectorConversion context;
    CCmxReader reader;
    reader.Read(std::span<const std::uint8_t>(data, size), context.Paths());
    std::vector<std::unique_ptr<COutlines>> objects;
    context.BuildVectorObjects(objects, 1.0, 0.0, 0.0, nullptr, defaults);
    return 0;
}
