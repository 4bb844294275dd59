/*
 * Keeps one replaceable builder function and runs it to make a letter's stitch objects.
 */
#include "objects/interpret/LetterOutlineObjects.h"

#include <atomic>

namespace corvantia {

namespace {

std::atomic<LetterObjectsBuilder> g_builder{nullptr};

} // namespace

void InstallLetterObjectsBuilder(LetterObjectsBuilder builder)
{
    g_builder.store(builder);
}

bool LetterSatinPieces(
    interpreter::COIInterface& interpreter, const CPrjDefaults& defaults, std::vector<std::unique_ptr<COutlines>>& out)
{
    // Loaded once, so the check and the call use the same builder even if another is installed
    // meanwhile.
    const LetterObjectsBuilder builder = g_builder.load();
    return builder && builder(interpreter, defaults, out) && !out.empty();
}

} // namespace corvantia
