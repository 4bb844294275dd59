#pragma once

#include <string>

namespace corvantia {

class CAutoBorderParams;
class CGroupNamesParams;
class CPropManagerBase;

/// The keys of the automatic borders on the page "Letters::Auto Borders". `section` is set when not empty;
/// a disabled border offers only its switch unless `all` asks for every key.
void ExchangeAutoBorderParams(CAutoBorderParams& params, CPropManagerBase& manager, const std::string& section,
    const std::string& text, bool all);

/// The keys of the group names on the page "Letters::Group Names", under the section in force.
void ExchangeGroupNamesParams(CGroupNamesParams& params, CPropManagerBase& manager);

} // namespace corvantia
