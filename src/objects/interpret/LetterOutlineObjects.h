#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;

namespace interpreter {
class COIInterface;
}

/// Turns the outline a letter's interpreter holds into the letter's stitch objects. The lettering library, which
/// owns the letter object, installs the builder; until it does, none is available.
using LetterObjectsBuilder = bool (*)(
    interpreter::COIInterface& interpreter, const CPrjDefaults& defaults, std::vector<std::unique_ptr<COutlines>>& out);

void InstallLetterObjectsBuilder(LetterObjectsBuilder builder);
/// The objects of the letter whose outline the interpreter holds; false, with nothing made, when no builder is
/// installed or it made nothing.
bool LetterSatinPieces(
    interpreter::COIInterface& interpreter, const CPrjDefaults& defaults, std::vector<std::unique_ptr<COutlines>>& out);

} // namespace corvantia
