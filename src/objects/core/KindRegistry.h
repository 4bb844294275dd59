#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;
class CXArchive;

/// Makes a new object of one kind, from the project defaults when there are any.
using ObjectKindFactory = std::unique_ptr<COutlines> (*)(const CPrjDefaults* defaults);

/// Makes the kinds of design objects known by the element name under which keyed archives store them.
/// Filled by explicit calls at start-up; a second registration of a name replaces the first.
void RegisterObjectKind(std::string_view elementName, ObjectKindFactory factory);

/// A new object of the kind stored under the element name; null for a name that no kind registered.
std::unique_ptr<COutlines> CreateObjectOfKind(std::string_view elementName, const CPrjDefaults* defaults);

/// Makes the design container, the machine functions and the markers known: by class name to the class
/// archive, by kind name to keyed archives, with their built-in texts. Called once at start-up; repeating it
/// is harmless.
void RegisterDesignCoreClasses();

/// Stores or loads a list of objects as elements named by their kinds, inside the named element (an
/// empty name opens none). Loading appends every object that could be made and read; an element of an
/// unknown kind, or one whose object fails to read, is skipped and the rest kept in order.
int SerializeNamedObjectList(CXArchive& ar, const std::string& name, std::vector<std::unique_ptr<COutlines>>& list);
/// Stores objects that the caller only lends, as `SerializeNamedObjectList` stores a list.
void StoreNamedObjects(CXArchive& ar, const std::string& name, const std::vector<COutlines*>& objects);

} // namespace corvantia
