#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class CDesign;

/// The colour changes that the machine files sew for the designs, one after the other: one running colour
/// over all designs, the first object setting it without a change.
int CountSewnColorChanges(const std::vector<std::unique_ptr<CDesign>>& designs);

} // namespace corvantia
