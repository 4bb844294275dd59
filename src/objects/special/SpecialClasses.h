#pragma once

namespace corvantia {

/// Registers the stored classes and kinds of the special objects: cross stitch and the letter frame.
void RegisterSpecialClasses();

} // namespace corvantia
