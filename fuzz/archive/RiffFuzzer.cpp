/*
 * Reads any bytes as a file of nested lists and chunks, going into each list as it is met and
 * taking a string and a number from each chunk. An archive exception ends the walk.
 */
#include "archive/riff/RiffArchive.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace corvantia;

constexpr int MaxNesting = 16;

void ReadList(CRiffListArchive& list, int depth)
{
    list.GetLength();
    int kind = 0;
    for (std::string name = list.GetNextChunkSig(&kind); !name.empty(); name = list.GetNextChunkSig(&kind)) {
        list.HasChunk(name);
        if (kind == CRiffListArchive::ListKind) {
            // Each level is a recursive call, so at the limit a list is sought but not entered.
            if (depth < MaxNesting) {
                CRiffListArchive nested(&list, name);
                ReadList(nested, depth + 1);
            } else if (!list.SeekTo(name, kind, false)) {
                break;
            }
        } else {
            CRiffChunkArchive chunk(list, name);
            std::string text;
            chunk >> text;
            chunk.ReadValue<std::uint32_t>();
        }
    }
    // A second search by name, after the listing, covers opening a chunk at which the archive is
    // already positioned.
    if (list.SeekTo("data", CRiffListArchive::ChunkKind, true)) {
        CRiffChunkArchive positioned(static_cast<CArchive&>(list), "data");
        positioned.ReadCount(4);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        CRiffListArchive form(&ar, "ZIV8");
        ReadList(form, 0);
    } catch (const CArchiveException&) {
    }
    return 0;
}
