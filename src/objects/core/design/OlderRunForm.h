#pragma once

#include <memory>

namespace corvantia {

class CArchive;
class COutlines;

/// Makes the object that stands for a decorative or sequin run in the save for an older version that the archive
/// writes, from the run; null when the version does not know that form or the run is written as it is. The
/// lettering library, which holds that older form, installs it.
using OlderRunMaker = std::unique_ptr<COutlines> (*)(COutlines& run, const CArchive& ar);

void SetOlderRunMaker(OlderRunMaker maker);
OlderRunMaker GetOlderRunMaker();

} // namespace corvantia
