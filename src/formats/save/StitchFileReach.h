#pragma once

#include "formats/exp/ExpFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <span>
#include <string>

namespace corvantia {

/// How far from the design's origin, along either axis and in 0.1 mm, a machine file may place the needle: every
/// stitch file reader refuses a file that goes farther, and no machine's sewing field comes near it.
inline constexpr int kStitchFileReach = ExpRecord::kCoordinateLimit;

/// The farthest that a record moving the needle (a stitch, a jump, a sequin drop) lies from the origin along
/// either axis, as the writers round it; 0 without such a record. Colour changes and trims move nothing.
double StitchFileExtent(std::span<const CExpandedPoint> records);

/// Whether every record fits within the reach of a machine file.
bool FitsStitchFile(std::span<const CExpandedPoint> records);

/// Tells the user, as an error, that the file at the path was not written because the design reaches the extent
/// given (in 0.1 mm), farther than the reach of that kind of file.
void TellBeyondStitchFileReach(const std::string& path, double extent, double reach = kStitchFileReach);

/// Answers true when the records fit a machine file; otherwise tells the user why the file at the path is not
/// written and answers false.
bool StitchFileCanHold(std::span<const CExpandedPoint> records, const std::string& path);

} // namespace corvantia
