#include "document/pages/NotesValues.h"

#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"

namespace corvantia {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

std::string CNotesValues::WithCrLf(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            result += kLineEnd;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            result += kLineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

void CNotesValues::Load(const COru4Doc& document)
{
    text = WithCrLf(document.GetNote());
}

void CNotesValues::Store(COru4Doc& document) const
{
    document.SetNote(text);
    document.SetModifiedFlag(true);
}

bool DeleteDesignNotes(COru4Doc& document)
{
    const bool had = !document.GetNote().empty();
    if (had) {
        document.SetNote({});
        document.UpdateViews(nullptr, HintSelectionChanged);
    }
    document.SetModifiedFlag(true);
    return had;
}

} // namespace corvantia
