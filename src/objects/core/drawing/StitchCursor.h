#pragma once

#include "platform/graphics/Picture.h"

namespace corvantia {

/// The cursor that marks the current stitch while stitches are stepped through: its picture and the mask through
/// which it is drawn. Both have the same size; white pixels of the mask leave the picture behind them.
namespace StitchCursor {
inline constexpr int kPictureResource = 357;
inline constexpr int kMaskResource = 358;

Picture CursorPicture();
Picture CursorMask();
/// The picture with every pixel that the mask leaves out transparent: what drawing it through the mask shows.
Picture MaskedCursor();
} // namespace StitchCursor

} // namespace corvantia
