#pragma once

namespace corvantia {

/// Registers the stored classes and kinds of the special objects: cross stitch.
void RegisterSpecialClasses();

} // namespace corvantia
