#pragma once

#include <cstdint>

namespace corvantia {

class CStitchParam;

/// Sews a complex fill: its underlays first, each ending where the next layer begins, then the main fill,
/// all as one run into the record's output array. Answers 0.
std::uint16_t GenerateComplexFill(CStitchParam& record);

} // namespace corvantia
