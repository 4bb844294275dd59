#pragma once

#include <string>
#include <string_view>

namespace corvantia {

class COru4Doc;

/// The free-text notes of a design as the notes page edits them: lines that end in CR LF whatever the text
/// held before, so that a lone CR or LF shows and is kept as a line break.
struct CNotesValues {
    std::string text;

    void Load(const COru4Doc& document);
    /// Gives the document the page's text and marks it modified. No undo step is recorded.
    void Store(COru4Doc& document) const;

    /// The text with every line end (CR LF, a lone CR or a lone LF) as CR LF.
    static std::string WithCrLf(std::string_view text);
};

/// Deletes the document's notes; the document counts as modified afterwards, notes or none. False when it had none.
bool DeleteDesignNotes(COru4Doc& document);

} // namespace corvantia
