#pragma once

namespace corvantia {

/// Makes the design object base and the records it embeds known by name to the class archive, together with the
/// digitised points and thread colours they hold. Called once at start-up; repeating it is harmless.
void RegisterObjectBaseClasses();

} // namespace corvantia
