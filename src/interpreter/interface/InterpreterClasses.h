#pragma once

namespace corvantia::interpreter {

/// Makes the interpreter's stored classes known to the archives. Idempotent.
void RegisterInterpreterClasses();

} // namespace corvantia::interpreter
