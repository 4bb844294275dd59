#pragma once

#include <string>

namespace corvantia {

/// Every occurrence of from in text replaced by to, left to right; an empty from changes nothing.
inline std::string ReplacedAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace corvantia
