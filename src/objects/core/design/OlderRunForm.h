#pragma once

#include <memory>

namespace corvantia {

class COutlines;

/// Makes the object that stands for a decorative or sequin run in a save for an older version, from the run;
/// null when the run is written as it is. The lettering library, which holds that older form, installs it.
using OlderRunMaker = std::unique_ptr<COutlines> (*)(COutlines& run);

void SetOlderRunMaker(OlderRunMaker maker);
OlderRunMaker GetOlderRunMaker();

} // namespace corvantia
