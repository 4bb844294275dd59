#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvantia {

// Numbers written to files and shown to the user never depend on the process locale: the decimal point is always
// '.', and there are no group separators.

/// As printf "%.Nf" in the C locale.
std::string FormatFixed(double value, int decimals);

/// As printf "%g" in the C locale (six significant digits).
std::string FormatGeneral(double value);

/// The shortest text that reads back as exactly the same double.
std::string FormatExact(double value);

/// A whole text that is a decimal integer, with an optional sign; nothing for anything else or an overflow.
std::optional<long long> ParseInteger(std::string_view text);

/// A whole text that is a decimal number ("1.5", "-2e3"); nothing for anything else.
std::optional<double> ParseNumber(std::string_view text);

/// The decimal integer at the start of a text, as the C library's atoi reads it: leading blanks, an optional
/// sign, then digits up to the first other character; 0 when there are none. Saturates instead of overflowing.
int LeadingInteger(std::string_view text);

} // namespace corvantia
