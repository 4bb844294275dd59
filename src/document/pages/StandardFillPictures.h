#pragma once

#include "platform/graphics/ColorRef.h"
#include "platform/graphics/Picture.h"

#include <vector>

namespace corvantia {

class CStandardFillLibrary;
class Prompts;
struct CStandardFill;

/// The side of the square that a standard fill's picture shows, in internal points (20 mm).
inline constexpr double kStandardFillPictureSquare = 200.0;

/// A square of the fill sewn with the entry's density, stitch length, line angle, partitions and sequence, drawn
/// in `colour` on `background` into a picture `pixels` wide and high.
Picture StandardFillPicture(const CStandardFill& entry, int pixels, ColorRef background, ColorRef colour);

/// Removes the entries marked for deletion, from the last to the first; a built-in entry is refused with a message.
/// Answers the chosen line after the removals: it moves up for each removal before it, and is -1 when it was
/// removed itself.
int RemoveMarkedStandardFills(
    CStandardFillLibrary& library, const std::vector<int>& marks, int chosen, Prompts& prompts);

} // namespace corvantia
