/*
 * Converts colours between packed ColorRef values and QColor, and copies a Picture into a QPixmap
 * one pixel at a time.
 */
#include "app/ui/QtColors.h"

#include "platform/graphics/Picture.h"

#include <QImage>

namespace corvantia {

QColor ToQColor(ColorRef color)
{
    // 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(
        static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color >> 16 & 0xFF));
}

ColorRef FromQColor(const QColor& color)
{
    return MakeColorRef(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue()));
}

QPixmap PixmapOf(const Picture& picture)
{
    // Format_RGB32 ignores the top byte, so alpha cannot show.
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            image.setPixel(x, y, picture.Pixel(x, y));
    return QPixmap::fromImage(image);
}

} // namespace corvantia
