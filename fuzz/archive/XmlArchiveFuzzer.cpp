#include "archive/ArchiveWalk.h"
#include "archive/xml/XmlReadArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the encoding a document without a byte-order mark is read in.
    const int hint = size > 0 ? (data[0] % 3 == 0 ? 0 : data[0] % 3 == 1 ? 2 : -1) : -1;
    corvantia::CXmlReadArchive ar(data, size, hint);
    corvantia::WalkArchive(ar);
    return 0;
}
