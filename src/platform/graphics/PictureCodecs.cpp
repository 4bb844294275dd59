/*
 * Turns encoded picture bytes or files into 32-bit pixels and back, with PCX handled by its own
 * codec and the other formats by Qt's image readers and writers. Both decoding entry points try or
 * choose PCX first and otherwise end in one shared routine, which checks the size, converts the
 * pixels and reads the resolution. Encoding rejects empty pictures, then takes either the PCX path
 * or a Qt writer that fills a memory buffer.
 */
#include "platform/graphics/PcxFile.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace corvantia {

namespace {

/// Pictures larger than this on a side are not artwork but damaged or hostile files.
constexpr int kLargestSide = 16384;
// Qt keeps resolution in whole dots per metre, so values in dots per inch are converted both ways.
constexpr double kMetresPerInch = 0.0254;

bool IsPcxPath(const std::filesystem::path& path)
{
    // Lower-casing lets ".PCX" match as well; the characters pass as unsigned because tolower is
    // undefined for negative values.
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".pcx";
}

bool LooksLikePcx(const std::uint8_t* bytes, std::size_t size)
{
    return size > 0 && bytes[0] == 0x0A;
}

/// Decodes through a reader that refuses oversized pictures before it allocates them.
std::optional<DecodedPicture> Decoded(QImageReader& reader)
{
    // Some formats cannot state their size before decoding and give an invalid one here, so the
    // limit is tested again on the decoded image.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kLargestSide || size.height() > kLargestSide))
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide)
        return std::nullopt;
    // This format has the same 0xAARRGGBB layout, alpha not premultiplied, as Picture, so rows can
    // be copied as they are.
    image = image.convertToFormat(QImage::Format_ARGB32);
    DecodedPicture decoded;
    decoded.picture = Picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::copy(row, row + image.width(),
            decoded.picture.Pixels().begin() + static_cast<std::ptrdiff_t>(y) * image.width());
    }
    // Whole dots per metre make the result inexact: 11811 comes back as 299.9994, not 300.
    decoded.dpiX = image.dotsPerMeterX() * kMetresPerInch;
    decoded.dpiY = image.dotsPerMeterY() * kMetresPerInch;
    return decoded;
}

QImage ImageOf(const Picture& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy_n(picture.Pixels().begin() + static_cast<std::ptrdiff_t>(y) * picture.Width(), picture.Width(), row);
    }
    return image;
}

} // namespace

std::optional<DecodedPicture> DecodePictureBytes(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size == 0)
        return std::nullopt;
    // One matching byte is only a hint, so when the PCX decoder declines, the same bytes still go
    // to Qt.
    if (LooksLikePcx(bytes, size))
        if (auto pcx = DecodePcx({bytes, size}))
            return pcx;
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    // The array borrows the caller's bytes without copying them; they need to live only until the
    // decode below returns.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Decoded(reader);
}

std::optional<DecodedPicture> DecodePictureFile(const std::filesystem::path& path)
{
    if (IsPcxPath(path)) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return DecodePcx(bytes);
    }
    QImageReader reader(QString::fromStdString(path.string()));
    // A file with a misleading extension still decodes, since the content picks the format.
    reader.setDecideFormatFromContent(true);
    return Decoded(reader);
}

bool HasPictureEncoder(const std::string& mimeType)
{
    if (mimeType == kPcxMimeType)
        return true;
    return QImageWriter::supportedMimeTypes().contains(QByteArray::fromStdString(mimeType));
}

std::optional<std::vector<std::uint8_t>> EncodePicture(
    const Picture& picture, const std::string& mimeType, int quality, double dpi)
{
    if (picture.IsEmpty())
        return std::nullopt;
    // PCX leaves before the Qt check; the quality is not used for it, and the resolution is passed
    // on even when 0.
    if (mimeType == kPcxMimeType)
        return EncodePcx(picture, dpi, dpi);
    if (!HasPictureEncoder(mimeType))
        return std::nullopt;
    QImage image = ImageOf(picture);
    if (dpi > 0.0) {
        // For example, 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811.
        const int dotsPerMetre = static_cast<int>(std::lround(dpi / kMetresPerInch));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray());
    // The writer takes its format by name: the MIME type's subtype ("image/jpeg" gives "jpeg").
    const std::string subtype = mimeType.substr(mimeType.find('/') + 1);
    writer.setFormat(QByteArray::fromStdString(subtype));
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

} // namespace corvantia
