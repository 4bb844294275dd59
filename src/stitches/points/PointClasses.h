#pragma once

namespace corvantia {

/// Makes the digitised point kinds known by name to the class archive. Called once at start-up; repeating it is
/// harmless.
void RegisterDigitizedPointClasses();

} // namespace corvantia
