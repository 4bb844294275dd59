#pragma once

#include <string>

namespace corvantia {

class CStyleDefaults;
class CXArchive;

/// The "InitFrom" attribute of an object's keyed style: the key of the design style the object was made from.
/// Storing writes a key that is not empty; loading applies the project defaults' group of that key to the style
/// before the object's own values are read into it.
void ExchangeStyleReference(CXArchive& ar, const std::string& key, CStyleDefaults& style);

} // namespace corvantia
