#pragma once

#include "platform/graphics/ColorRef.h"

#include <QColor>
#include <QPixmap>

namespace corvantia {

class Picture;

/// A colour reference (red in the low byte) as Qt holds it, and back.
QColor ToQColor(ColorRef color);
ColorRef FromQColor(const QColor& color);
/// The picture's pixels, opaque, as a pixmap to show.
QPixmap PixmapOf(const Picture& picture);

} // namespace corvantia
