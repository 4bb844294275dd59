#include "shellext/names/GroupNamesStream.h"
#include "shellext/names/NameLists.h"
#include "shellext/status/DesignStatus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Takes any bytes as what the property sheet reads of a design file: the first byte chooses between a native
/// file's statistics and a group names stream, with or without its class id, whose names are then parsed into the
/// lists as the page shows them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 3) {
    case 0: {
        const corvantia::shellext::DesignStatusFound found = corvantia::shellext::NativeDesignStatus(bytes);
        if (found.record)
            for (int color = 0; color < found.record->GetColorCount() && color < 32; ++color)
                (void)found.record->GetColorStitches(color);
        break;
    }
    default:
        if (const auto record = corvantia::shellext::ReadGroupNames(bytes, data[0] % 3 == 1)) {
            corvantia::shellext::CNameLists lists;
            lists.Load(*record);
            (void)lists.ClipboardText();
        }
        break;
    }
    return 0;
}
