// Any bytes as what the multi-head controller sends, in pieces of any size: the buffer never keeps more than a
// partial line of bounded length, and every line taken has a name.
#include "app/frame/ControllerLines.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string buffer;
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    for (std::size_t at = 0; at < size; at += piece) {
        buffer.append(reinterpret_cast<const char*>(data + at), std::min(piece, size - at));
        for (const corvantia::ControllerLine& line : corvantia::TakeControllerLines(buffer))
            if (line.name.empty())
                std::abort();
        if (buffer.size() > 256 + piece)
            std::abort();
    }
    return 0;
}
