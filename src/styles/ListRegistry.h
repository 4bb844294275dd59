#pragma once

#include "properties/values/ListDef.h"

#include <string>
#include <string_view>

namespace corvantia {

/// Makes the list of an enumeration text ("Normal,104,Bean,105,...") that the parameter exchanges share for
/// the life of the program.
CListDef* RegisterListDef(std::string_view text, int styleFlag);
/// Makes a list that is filled through the callback on first use and again after a Reset, with one extra item
/// besides the filled ones; shared like the others.
CDynamicListDef* RegisterDynamicListDef(
    CDynamicListDef::FillCallback fill, void* userData, int extraValue, std::string extraText, int styleFlag);
/// Deletes every list made by RegisterListDef, at program exit.
void DeleteListDefs();

} // namespace corvantia
