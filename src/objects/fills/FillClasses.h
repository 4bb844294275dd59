#pragma once

namespace corvantia {

/// Makes the fill objects and the vector lines they use known: by class name to the class archive and by
/// kind name to keyed archives, with their built-in texts. Repeating it is harmless.
void RegisterFillClasses();

} // namespace corvantia
