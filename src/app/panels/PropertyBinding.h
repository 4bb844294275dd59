#pragma once

#include <string>
#include <vector>

namespace corvantia {

class CDynamicControls;
class CPropManagerBase;
class CValueDef;

// The bridge between a property store and a set of built controls: what a page shows of the store's
// definitions, and how an edited control goes back into its definition.

/// Sets the control of the definition's key from the definition by its value kind, then the definition's
/// children. With a nonzero object count, a key that fewer objects defined gets no value (its row is disabled).
void LoadDefinition(CDynamicControls& controls, const CValueDef& definition, int objectCount);

/// Resets the controls, loads every definition of the named groups in order and shows the values.
void LoadGroups(CDynamicControls& controls, CPropManagerBase& manager, const std::vector<std::string>& groups);

/// The definition of a key, searched depth first in the named groups; null when none defines it.
CValueDef* FindDefinition(CPropManagerBase& manager, const std::vector<std::string>& groups, const std::string& key);

/// Fills the names and values of an enumeration key's list, found in the named groups; false when the key is no
/// enumeration with a list.
bool FillComboItems(CPropManagerBase& manager, const std::vector<std::string>& groups, const std::string& key,
    std::vector<std::string>& names, std::vector<int>& values);

/// Reads the control of a key into its definition; false when the control holds no usable value. The value of a
/// custom window is the `CCustData` of its key's kind.
bool ReadControl(CDynamicControls& controls, const std::string& key, CValueDef& definition);

/// Copies the value of one definition into another of the same kind; false for differing or valueless kinds.
bool CopyDefinitionValue(const CValueDef& from, CValueDef& to);

} // namespace corvantia
