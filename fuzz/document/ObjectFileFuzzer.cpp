#include "document/oldfiles/Oru3ObjectFile.h"
#include "nativefile/CompoundFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Reads any bytes as an object file of the third generation: a compound file when they carry its signature,
/// otherwise the object stream itself. Each object header's kind picks the order in which its records are read, so
/// that every reader meets every record layout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    const std::vector<std::uint8_t> bytes(data, data + size);
    SharedStorage storage;
    if (std::optional<CompoundStreams> streams = ReadCompoundFile(bytes))
        storage = std::make_shared<const CompoundStreams>(std::move(*streams));
    else
        storage = std::make_shared<const CompoundStreams>(CompoundStreams{{COru3ObjectFile::kStreamName, bytes}});

    COefFile file("/nonexistent-alphabets");
    if (!file.OpenFromStorage(storage))
        return 0;
    ObjectDefaults defaults;
    ObjectTextLayout layout;
    ObjectStitches stitches;
    std::uint8_t header[COru3ObjectFile::kHeaderBytes] = {};
    while (file.ReadObjectHeader(header)) {
        const int kind = header[0] % 6;
        switch (header[1] % 4) {
        case 0:
            file.ReadRunParams(defaults, kind);
            file.ReadFillParams(defaults);
            break;
        case 1:
            file.ReadTextLayout(layout);
            file.ReadTextParams(defaults);
            break;
        case 2:
            file.ReadPlacement();
            break;
        default:
            break;
        }
        file.ReadStitches(stitches, kind);
    }
    return 0;
}
