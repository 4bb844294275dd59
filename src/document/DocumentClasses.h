#pragma once

namespace corvantia {

/// Registers every class that a native design file or an undo step can hold.
void RegisterDocumentClasses();

} // namespace corvantia
