// Any bytes as an alphabet container: it opens or refuses them, and every letter it lists reads back no more than
// the length it gives.
#include "lettering/container/OfaFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::COfaFile alphabet;
    if (!alphabet.OpenMemory(data, size))
        return 0;
    const std::vector<std::uint16_t> codes = alphabet.GetLetterCodes();
    if (static_cast<int>(codes.size()) != alphabet.GetLetterCount())
        std::abort();
    std::vector<std::uint8_t> buffer;
    for (std::uint16_t code : codes) {
        const int length = alphabet.GetLetterLength(code);
        buffer.assign(static_cast<std::size_t>(length) + 1, 0);
        if (alphabet.ReadLetter(code, buffer.data(), static_cast<int>(buffer.size())) > length)
            std::abort();
    }
    alphabet.Close();
    return 0;
}
