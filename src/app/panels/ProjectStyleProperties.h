#pragma once

#include <string>

namespace corvantia {

class COru4Doc;
class CPropManagerBase;
class CStyleDefaults;

/// The group of the project defaults that holds what every element shares; the group filter's "All Elements".
inline constexpr const char* kGeneralStyleGroup = "General";

/// Fills a store with the values that a style record gives new objects of one property group ("Fill.Satin",
/// "Walk", ...; empty for every element). The record shows that group's values from then on.
void DefineStyleGroupProperties(CStyleDefaults& style, const std::string& group, CPropManagerBase& manager);

/// Stores the edited key of a store defined by DefineStyleGroupProperties into the record and into the group it
/// was defined for; `source` lends its groups where the record has none.
void ApplyStyleGroupKey(
    CStyleDefaults& style, CPropManagerBase& manager, const std::string& key, CStyleDefaults* source);

/// As ApplyStyleGroupKey for a style edited group by group on its own: the value is kept by the group edited
/// (`group`, empty for every element) where neither it nor a parent group held the key.
void ApplyWholeStyleGroupKey(
    CStyleDefaults& style, CPropManagerBase& manager, const std::string& group, const std::string& key);

/// Makes the record the style of the document's project defaults, as one undo step, and tells the views.
void StoreProjectStyle(COru4Doc& document, const CStyleDefaults& style);

} // namespace corvantia
