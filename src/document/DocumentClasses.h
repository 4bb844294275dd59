#pragma once

namespace corvantia {

/// Registers every class that a native design file or an undo step can hold.
void RegisterDocumentClasses();

/// Adds the texts that the document's searches show.
void RegisterFindTexts();

} // namespace corvantia
