#pragma once

#include <functional>

namespace corvantia {

class COutlines;

/// A hook of the editing tools that an object's point editor keeps for them: called with the edited object and a
/// word of the tool's own.
using EditHook = std::function<int(COutlines&, int)>;

} // namespace corvantia
