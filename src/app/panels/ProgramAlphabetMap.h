#pragma once

#include "styles/AlphabetMap.h"

namespace corvantia {

/// The alphabets the program letters in, as the property pages and bars list them: the OFA and TrueType-mapped
/// alphabets of the alphabet folders, the ALP alphabets listed, and the installed fonts where TrueType letters can
/// be made.
class CProgramAlphabetMap final : public AlphabetMap {
public:
    /// The alphabets of the kind, numbered from 1 in list order.
    void FillList(CListDef& list, int kind) override;
    /// The kind of the alphabet of the name: a stitched alphabet first, then an ALP alphabet, then a font.
    bool Find(const std::string& name, int& kind, const void*& alphabet) override;
};

/// Installs the program's alphabet map, or takes it away again.
void InstallProgramAlphabetMap(bool installed);

} // namespace corvantia
