/*
 * Opens the input bytes as a binary archive and, if that succeeds, walks everything in it.
 */
#include "archive/ArchiveWalk.h"
#include "archive/binary/XBinReadArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::CXBinReadArchive ar;
    if (ar.OpenBuffer(std::vector<std::uint8_t>(data, data + size)))
        corvantia::WalkArchive(ar);
    return 0;
}
