#pragma once

#include <string>

namespace corvantia {

class CListDef;

/// The alphabets that lettering offers, as the style keys need them: the choices of the alphabet list and the
/// alphabet a name stands for. The lettering library installs the program's map; without one no alphabet is
/// offered and no name is resolved.
class AlphabetMap {
public:
    virtual ~AlphabetMap() = default;
    /// Adds one item per alphabet of that kind to the list, named by the alphabet.
    virtual void FillList(CListDef& list, int kind) = 0;
    /// The kind and alphabet object of a name; false, leaving both as they were, when the map lacks it.
    virtual bool Find(const std::string& name, int& kind, const void*& alphabet) = 0;
};

/// The map in force, or null.
AlphabetMap* CurrentAlphabetMap();
/// Installs a map that the caller keeps alive; null removes it.
void SetAlphabetMap(AlphabetMap* map);

} // namespace corvantia
