#pragma once

namespace corvantia {

/// Makes the stitch parameter records known by name to the class archive. Called once at start-up; repeating
/// it is harmless.
void RegisterStitchParamClasses();

} // namespace corvantia
