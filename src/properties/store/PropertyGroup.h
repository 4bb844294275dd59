#pragma once

#include <string>
#include <vector>

namespace corvantia {

class CValueDef;

/// A named group of property definitions, shown together on a page. Group names join their levels with "::".
struct PropertyGroup {
    explicit PropertyGroup(std::string groupName) : name(std::move(groupName)) { }

    /// The definitions created while the group was current, in creation order. The store owns them.
    std::vector<CValueDef*> definitions;
    std::string spareText;
    std::string name;
    /// Cleared when an object of a multi-object pass did not open the group in its turn.
    int presentInAll = 1;
    /// Set when the group was opened outside a multi-object pass.
    int definedOutsidePass = 0;
    /// How many consecutive objects of the pass opened the group.
    int objectCount = 0;
};

} // namespace corvantia
