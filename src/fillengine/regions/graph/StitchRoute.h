#pragma once

#include "fillengine/regions/graph/GraphElements.h"

#include <vector>

namespace corvantia {

/// A route through a fill graph, its steps in the order they are sewn: rows, cuts and the travel between them.
using StitchRoute = std::vector<StitchEdgeStruct>;

} // namespace corvantia
