#pragma once

#include <string_view>

namespace corvantia {

class CListDef;

/// Makes the list of an enumeration text ("Normal,104,Bean,105,...") that the parameter exchanges share for
/// the life of the program.
CListDef* RegisterListDef(std::string_view text, int styleFlag);
/// Deletes every list made by RegisterListDef, at program exit.
void DeleteListDefs();

} // namespace corvantia
