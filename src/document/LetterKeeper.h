#pragma once

namespace corvantia {

/// Whoever keeps the alphabet letter that a document shows: saving that document stores the letter into its
/// alphabet instead of writing a file.
class ILetterKeeper {
public:
    virtual ~ILetterKeeper() = default;
    /// Stores the document's objects as the letter; false when nothing was stored.
    virtual bool StoreLetter() = 0;
};

} // namespace corvantia
