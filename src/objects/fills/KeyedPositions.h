#pragma once

#include <string_view>

namespace corvantia {

class CXArchive;
class DigitizePoint;

/// Stores or loads a point's position as an element of the key with "X" and "Y"; nothing when it is missing.
void ExchangePosition(CXArchive& ar, std::string_view key, DigitizePoint& point);

} // namespace corvantia
