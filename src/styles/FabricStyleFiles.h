#pragma once

#include <string>
#include <vector>

namespace corvantia {

/// The names of the fabric styles in the user's fabric style folder, in the order the folder lists them.
std::vector<std::string> FabricStyleNames();

} // namespace corvantia
