#include "app/ui/QtPictureFiles.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"

#include <QImage>
#include <QString>

namespace corvantia {

namespace {

/// Pictures larger than this on a side are not fabric photographs but damaged or hostile files.
constexpr int kLargestSide = 16384;

std::unique_ptr<Picture> ReadWithQt(const std::filesystem::path& path)
{
    QImage image(QString::fromStdString(path.string()));
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide)
        return nullptr;
    image = image.convertToFormat(QImage::Format_ARGB32);
    auto picture = std::make_unique<Picture>(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            picture->SetPixel(x, y, row[x]);
    }
    return picture;
}

} // namespace

void InstallQtPictureFileReader()
{
    SetPictureFileReader(&ReadWithQt);
}

} // namespace corvantia
