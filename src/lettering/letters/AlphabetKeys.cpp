/*
 * Maps characters to the codes under which a folded-case alphabet keeps them, with 0 for none.
 */
#include "lettering/letters/AlphabetKeys.h"

#include <array>
#include <cstdint>

namespace corvantia {

namespace {

constexpr int FirstKeyChar = '!';
// Indexed by the code less 33, so that '0' (48) reads entry 15.
constexpr std::array<std::uint8_t, 25> KeyChars
    = {94, 95, 96, 0, 123, 124, 0, 0, 0, 0, 0, 0, 0, 0, 0, 93, 32, 59, 60, 61, 62, 63, 64, 91, 92};
constexpr int LowerCaseBit = 0x20;
constexpr int CaseStep = 32;

bool IsLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

int MapAlphabetKeyChar(int code, int)
{
    const int index = code - FirstKeyChar;
    return index >= 0 && index < static_cast<int>(KeyChars.size()) ? KeyChars[static_cast<std::size_t>(index)] : 0;
}

int MapAlphabetLetterCase(int code, int caseType, int caseKind)
{
    // Higher bits are dropped, so 0x0141 counts as 'A'.
    const int low = code & 0xFF;
    if (!IsLetter(low))
        return 0;
    // For 'A' this is 97: case type 1 gives 65, type 2 of kind 1 gives 33.
    const int lower = low | LowerCaseBit;
    switch (caseType) {
    case 1:
        return lower - CaseStep;
    case 2:
        return caseKind == 1 ? lower - 2 * CaseStep : lower;
    case 3:
        return caseKind == 1 ? lower - 2 * CaseStep : caseKind == 2 ? lower - CaseStep : lower;
    default:
        return 0;
    }
}

} // namespace corvantia
