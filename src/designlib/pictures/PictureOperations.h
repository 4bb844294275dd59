#pragma once

#include "platform/graphics/Picture.h"

#include <filesystem>

namespace corvantia {

/// Makes the background of a raster picture transparent: the background is the median colour of the border
/// pixels, the border becomes transparent, and from there every pixel close to the background colour that
/// touches a transparent neighbour above, below, left or right of it, in four sweeps, one from each side.
/// Pixels keep their colour; areas of background colour enclosed by others stay opaque.
void RemoveBackground(Picture& picture);

/// The picture fitted into a frame of `width` by `height` pixels, keeping its proportions, drawn smoothly. With
/// `keepFrame` the result has the frame's size and the picture is centred in it; without, the result is the
/// size the picture is drawn at. A ".png" target keeps a transparent background where the source has
/// transparency or the frame is not kept; others have white.
Picture FitPicture(const Picture& source, int width, int height, bool keepFrame, const std::filesystem::path& target);

} // namespace corvantia
