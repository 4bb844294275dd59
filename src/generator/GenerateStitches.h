#pragma once

#include <cstdint>

namespace corvantia {

class CStitchParam;

/// Generates the stitches of one design object into the array that its record names.
///
/// The array is emptied first; the generator that fits the record's type code and stitch subtype fills it;
/// walks are then reordered to run from the entry point to the exit point and, when asked, back to their
/// start. An object that cannot be stitched (no points, broken coordinates) leaves the array empty.
/// Answers 0, or 1 when the user cancelled a large cross stitch in the progress window; the stitches sewn
/// until then stay in the array.
std::uint16_t GenerateStitches(CStitchParam* record);

} // namespace corvantia
