#pragma once

namespace corvantia {

class Picture;

/// The picture resampled to the size with a bicubic filter that widens with the reduction, so that a picture
/// drawn larger and scaled down is smooth; colours are weighted by their alpha, so transparent pixels leave no
/// dark fringe. The result's alpha is not premultiplied.
Picture ScalePictureBicubic(const Picture& source, int width, int height);

} // namespace corvantia
