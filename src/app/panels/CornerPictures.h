#pragma once

#include <QPixmap>
#include <QSize>

namespace corvantia {

/// The pictures of the corners page by name, and their sizes.
inline constexpr const char* kCapPictureKey = "Cap";
inline constexpr const char* kMiterPictureKey = "Miter";
inline constexpr const char* kSmoothPictureKey = "Smooth";
inline constexpr QSize kCapPictureSize{45, 70};
inline constexpr QSize kMiterPictureSize{49, 56};
inline constexpr QSize kSmoothPictureSize{160, 55};

/// The picture that explains a corner treatment, drawn as satin stitches; an empty picture for other names.
QPixmap CornerPicture(const char* name);

} // namespace corvantia
