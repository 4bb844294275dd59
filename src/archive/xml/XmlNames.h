#pragma once

#include <string>
#include <string_view>

namespace corvantia {

/// The element name that stands for a key in XML: a key that begins with a digit, which no XML name may, is
/// written and looked up with an underscore in front.
inline std::string XmlElementName(std::string_view key)
{
    if (!key.empty() && key.front() >= '0' && key.front() <= '9')
        return "_" + std::string(key);
    return std::string(key);
}

} // namespace corvantia
