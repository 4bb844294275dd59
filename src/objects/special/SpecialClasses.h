#pragma once

namespace corvantia {

/// Registers the stored classes and kinds of the special objects: cross stitch, the letter frame and the bridge
/// envelope.
void RegisterSpecialClasses();

} // namespace corvantia
