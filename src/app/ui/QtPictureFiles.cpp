/*
 * Decodes picture files and in-memory bytes through QImage and copies the pixels into the engine's
 * Picture. The installer registers one reader for each source; both refuse an undecodable or
 * oversized image before building a Picture, and the bytes reader also answers the resolution.
 */
#include "app/ui/QtPictureFiles.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"

#include <QImage>
#include <QString>

#include <limits>

namespace corvantia {

namespace {

/// Pictures larger than this on a side are not fabric photographs but damaged or hostile files.
constexpr int kLargestSide = 16384;

constexpr double kMetresPerInch = 0.0254;

bool Acceptable(const QImage& image)
{
    return !image.isNull() && image.width() <= kLargestSide && image.height() <= kLargestSide;
}

Picture PixelsOf(QImage image)
{
    // ARGB32 makes each scan line a run of 32-bit QRgb values, which the cast below relies on,
    // whatever format the codec delivered.
    image = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            picture.SetPixel(x, y, row[x]);
    }
    return picture;
}

std::unique_ptr<Picture> ReadWithQt(const std::filesystem::path& path)
{
    const QImage image(QString::fromStdString(path.string()));
    if (!Acceptable(image))
        return nullptr;
    return std::make_unique<Picture>(PixelsOf(image));
}

std::optional<DecodedPicture> ReadBytesWithQt(const std::uint8_t* bytes, std::size_t size)
{
    // The size is passed on as an int, which a larger one would not fit.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    const QImage image = QImage::fromData(bytes, static_cast<int>(size));
    if (!Acceptable(image))
        return std::nullopt;
    DecodedPicture decoded;
    decoded.picture = PixelsOf(image);
    // Dots per metre to dots per inch: 3780 gives 3780 * 0.0254 = 96.012.
    decoded.dpiX = image.dotsPerMeterX() * kMetresPerInch;
    decoded.dpiY = image.dotsPerMeterY() * kMetresPerInch;
    return decoded;
}

} // namespace

void InstallQtPictureFileReader()
{
    SetPictureFileReader(&ReadWithQt);
    SetPictureBytesReader(&ReadBytesWithQt);
}

} // namespace corvantia
