#pragma once

#include <string>

namespace corvantia {

/// The key that a property's help is kept under: without the page's key prefix, and without the level of an
/// automatic setting ("underlay.auto2.primary.Type" has the help of "underlay.primary.Type").
std::string PropertyHelpKey(std::string key, const std::string& prefix);

/// A help text as it is shown: line breaks written as "&#10;" become real ones, and a line breaks at the first
/// space after 64 characters.
std::string WrapHelpText(const std::string& text);

} // namespace corvantia
