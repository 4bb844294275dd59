#pragma once

namespace corvantia {

/// The built-in texts of the runs, manual stitches and connectors, and their classes, registered by name with
/// the class archive and by kind with keyed archives. Called once at start-up; repeating it is harmless.
void RegisterRunClasses();

} // namespace corvantia
