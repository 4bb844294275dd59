#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Reads any bytes as a native design file: the trailer, the form and its chunks, the designs inside, and the
/// older compound file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered = (RegisterDocumentClasses(), true);
    (void)registered;
    NativeProject project;
    ReadNativeDesignFile(std::vector<std::uint8_t>(data, data + size), project);
    return 0;
}
