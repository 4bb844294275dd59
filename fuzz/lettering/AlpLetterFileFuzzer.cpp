// Any bytes as an oldest-form letter file whose ties are removed: read, processed and written again, or refused.
#include "lettering/alp/AlpTieRemoval.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    CAlphabetFile file;
    if (!file.Read(std::span<const std::uint8_t>(data, size)))
        return 0;
    file.MarkProcessed();
    file.ProcessLetters();
    CAlphabetFile again;
    again.Read(file.Bytes());
    return 0;
}
