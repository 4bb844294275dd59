#pragma once

#include <string>

namespace corvantia {

class CStyleDefaults;
class CXArchive;

/// Stores or loads a parameter record as the keyed "Style" element, one property group of it.
void SerializeStyleElement(CXArchive& ar, CStyleDefaults& style, const std::string& group);

} // namespace corvantia
