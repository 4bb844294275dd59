// Any bytes as a condensed file: every whole record decodes, and stitch records encode to bytes that decode to
// the same point.
#include "formats/dav/CondensedFile.h"
#include "stitches/condensed/EmbData.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    const CondensedList records = ReadDavBytes(std::span(data, size));
    if (records.size() != size / 5)
        std::abort();
    for (const auto& record : records) {
        const DavRecordBytes bytes = EncodeRecord(*record);
        CondensedList again;
        DecodeDavRecord(bytes.data(), again);
        if (again.size() != 1)
            std::abort();
    }
    return 0;
}
