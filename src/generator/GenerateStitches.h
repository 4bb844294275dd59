#pragma once

#include <cstdint>

namespace corvantia {

class CStitchParam;

/// Generates the stitches of one design object into the array that its record names.
///
/// The array is emptied first; the generator that fits the record's type code and stitch subtype fills it;
/// walks are then reordered to run from the entry point to the exit point and, when asked, back to their
/// start. An object that cannot be stitched (no points, broken coordinates) leaves the array empty. Type
/// codes whose generators this library does not carry produce nothing; `IsGeneratorAvailable` tells them.
/// Always answers 0.
std::uint16_t GenerateStitches(CStitchParam* record);

/// False for the object kinds whose generator is not available in this build (cross-stitch).
bool IsGeneratorAvailable(int objectType);

} // namespace corvantia
