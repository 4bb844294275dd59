#pragma once

#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class CPropManagerBase;

/// Fills a store with the properties of the document's selected objects, merged over the selection; false when no
/// selected object has properties that this program edits.
bool DefineSelectionProperties(COru4Doc& document, CPropManagerBase& manager);

/// Stores the given keys of a store into every selected object as one undo step; the objects regenerate and the
/// views are told. False when nothing was stored.
bool ApplySelectionProperties(COru4Doc& document, CPropManagerBase& manager, const std::vector<std::string>& keys);

} // namespace corvantia
