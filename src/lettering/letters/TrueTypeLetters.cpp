/*
 * Holds the process's one maker of TrueType letters and passes requests on to it.
 */
#include "lettering/letters/TrueTypeLetters.h"

#include "lettering/letters/LetterSave.h"
#include "styles/LetteringParams.h"

#include <atomic>

namespace corvantia {

namespace {

std::atomic<TrueTypeLetterMaker> g_maker{nullptr};

} // namespace

void SetTrueTypeLetterMaker(TrueTypeLetterMaker maker)
{
    g_maker.store(maker);
}

bool HasTrueTypeLetterMaker()
{
    return g_maker.load() != nullptr;
}

std::unique_ptr<CLetterSave> MakeTrueTypeLetter(
    const std::u16string& fontName, char16_t code, const CTrueTypeParams& params, FontStyle style)
{
    // Loaded once, so that the pointer tested is the pointer called even if another thread
    // replaces the maker in between.
    const TrueTypeLetterMaker maker = g_maker.load();
    return maker ? maker(fontName, code, params, style) : nullptr;
}

std::unique_ptr<CLetterSave> MakeTrueTypeLetter(const std::u16string& fontName, char16_t code)
{
    return MakeTrueTypeLetter(fontName, code, CTrueTypeParams());
}

} // namespace corvantia
