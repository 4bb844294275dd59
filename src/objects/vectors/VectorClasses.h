#pragma once

namespace corvantia {

/// Makes the vector kinds known to the class archive, to keyed archives and to object conversion, with their
/// built-in texts. Called with the other object families; repeating it is harmless.
void RegisterVectorClasses();
void RegisterVectorConversions();

} // namespace corvantia
