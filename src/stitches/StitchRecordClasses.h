#pragma once

namespace corvantia {

/// Makes the expanded stitch kinds known by name to the class archive. Called once at start-up; repeating it is
/// harmless.
void RegisterStitchRecordClasses();

} // namespace corvantia
