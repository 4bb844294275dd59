#pragma once

#include <cfloat>
#include <climits>
#include <string_view>

namespace corvantia {

// A value that differs between the objects of a selection, or that some of them lack, is shown mixed: as the
// largest number of its type, or as the text "*NULL*".
inline constexpr double kMixedDouble = DBL_MAX;
inline constexpr int kMixedInt = INT_MAX;
inline constexpr std::string_view kMixedText = "*NULL*";

/// An enumeration text that is empty on purpose, as opposed to one that was never set.
inline constexpr std::string_view kEmptyText = "*EMPTY*";

/// What a list answers for a name that it does not hold.
inline constexpr int kNoListValue = -1234;

} // namespace corvantia
