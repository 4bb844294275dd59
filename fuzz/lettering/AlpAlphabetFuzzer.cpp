// Any bytes as an ALP alphabet handed in from memory: the map lists or refuses it, and every letter of it reads
// in every letter set and case, each read appending only whole records.
#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alp/AlpLetterReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    ClearAlpAlphabetMap();
    // The name's number is the one the header must carry to be listed: take it from the bytes themselves.
    const int number = AlpBytes(data, size).Little16(74);
    const AlpMemoryFile file{"A" + std::to_string(number) + ".alp", data, size};
    FillAlpAlphabetMap(nullptr, {&file, 1});
    std::string name;
    const std::size_t first = GetFirstAlpAlphabet();
    if (!first)
        return 0;
    GetNextAlpAlphabet(first, name);
    CAlpLetterReader reader;
    if (!reader.Open(name))
        std::abort();
    for (int code = 0; code < 256; ++code) {
        reader.ReadLetter(code, 0, code % 4, code % 3);
        reader.GetFirstPoint();
        reader.Records().clear();
    }
    ClearAlpAlphabetMap();
    return 0;
}
