// Random bytes read as an object design file, record by record to the end.
#include "tools/blockconverter/files/ObjectRecordFile.h"

#include "tools/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const corvantia::fuzzing::FuzzFile file(data, size, ".obj");
    corvantia::kestrol::CObjectRecordFile records(file.Path().c_str());
    corvantia::kestrol::ObjectFileHeader header;
    records.ReadHeader(header);
    records.SeekRecord(-1, 2);
    records.SeekRecord(0, 0);
    for (int guard = 0; guard < 100000; ++guard) {
        std::int32_t first = 0, last = 0;
        records.PeekStitchRange(first, last);
        if (!records.ReadNextRecord())
            break;
    }
    return 0;
}
