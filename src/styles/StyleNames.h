#pragma once

#include <string>

namespace corvantia {

/// Whether a style name names one file inside a styles folder, never a path of its own.
bool IsPlainStyleName(const std::string& name);

} // namespace corvantia
