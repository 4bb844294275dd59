#pragma once

#include <QImage>

namespace corvantia {

/// The pictures that mark where a design starts and where an object ends, each an image and a mask by resource
/// number: where the mask is black the image is drawn, elsewhere what lies under it shows through.
namespace MarkerPicture {
inline constexpr int kStartImage = 297;
inline constexpr int kStartMask = 298;
inline constexpr int kEndImage = 889;
inline constexpr int kEndMask = 890;
} // namespace MarkerPicture

/// The marker of an image and its mask as a picture whose unmasked pixels are transparent; a null image when
/// either resource is missing or their sizes differ. The program's own markers are registered on first use.
QImage LoadMarkerPicture(int imageId, int maskId);

} // namespace corvantia
