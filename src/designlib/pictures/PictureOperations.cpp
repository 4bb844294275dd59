#include "designlib/pictures/PictureOperations.h"

#include "artwork/colors/ColorReduction.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace corvantia {

namespace {

/// A pixel joins the background when its colour lies closer than this to the background's.
constexpr double kBackgroundDistance = 50.0;
constexpr std::uint32_t kAlphaMask = 0xFF000000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

bool Transparent(std::uint32_t pixel)
{
    return (pixel & kAlphaMask) == 0;
}

double Distance(std::uint32_t a, std::uint32_t b)
{
    const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<double>((pixel >> shift) & 0xFF); };
    return CColorReduction::LuvDistance(
        channel(a, 16), channel(a, 8), channel(a, 0), channel(b, 16), channel(b, 8), channel(b, 0));
}

std::uint32_t MedianBorderColour(const Picture& picture)
{
    std::vector<std::uint32_t> border;
    const int w = picture.Width();
    const int h = picture.Height();
    for (int x = 0; x < w; ++x) {
        border.push_back(picture.Pixel(x, 0));
        border.push_back(picture.Pixel(x, h - 1));
    }
    for (int y = 0; y < h; ++y) {
        border.push_back(picture.Pixel(0, y));
        border.push_back(picture.Pixel(w - 1, y));
    }
    const auto middle = border.begin() + static_cast<std::ptrdiff_t>(border.size() / 2);
    std::nth_element(border.begin(), middle, border.end());
    return *middle;
}

void ClearBorder(Picture& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    auto clear = [&picture](int x, int y) { picture.SetPixel(x, y, picture.Pixel(x, y) & ~kAlphaMask); };
    for (int x = 0; x < w; ++x) {
        clear(x, 0);
        clear(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        clear(0, y);
        clear(w - 1, y);
    }
}

/// One sweep: each opaque pixel next to a transparent one on the side the sweep comes from joins the background
/// when its colour is close to it.
void Sweep(Picture& picture, std::uint32_t background, int dx, int dy)
{
    const int w = picture.Width();
    const int h = picture.Height();
    const bool alongRows = dy != 0;
    const int outer = alongRows ? h : w;
    const int inner = alongRows ? w : h;
    const int step = dx + dy;
    for (int i = 0; i < outer; ++i) {
        const int line = step > 0 ? i : outer - 1 - i;
        for (int j = 0; j < inner; ++j) {
            const int x = alongRows ? j : line;
            const int y = alongRows ? line : j;
            const int nx = x - dx;
            const int ny = y - dy;
            if (!picture.Contains(nx, ny))
                continue;
            const std::uint32_t pixel = picture.Pixel(x, y);
            if (!Transparent(pixel) && Transparent(picture.Pixel(nx, ny))
                && Distance(pixel, background) < kBackgroundDistance)
                picture.SetPixel(x, y, pixel & ~kAlphaMask);
        }
    }
}

bool HasTransparency(const Picture& picture)
{
    return std::any_of(picture.Pixels().begin(), picture.Pixels().end(),
        [](std::uint32_t pixel) { return (pixel & kAlphaMask) != kAlphaMask; });
}

bool IsPngPath(const std::filesystem::path& path)
{
    std::string text = path.string();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.ends_with("png");
}

QImage ToQImage(const Picture& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(image.scanLine(y), picture.Pixels().data() + static_cast<std::size_t>(y) * picture.Width(),
            static_cast<std::size_t>(picture.Width()) * sizeof(std::uint32_t));
    return image;
}

Picture FromQImage(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Picture picture(image.width(), image.height(), 0);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(picture.Pixels().data() + static_cast<std::size_t>(y) * image.width(), image.constScanLine(y),
            static_cast<std::size_t>(image.width()) * sizeof(std::uint32_t));
    return picture;
}

} // namespace

void RemoveBackground(Picture& picture)
{
    if (picture.IsEmpty())
        return;
    const std::uint32_t background = MedianBorderColour(picture);
    ClearBorder(picture);
    Sweep(picture, background, 0, 1);
    Sweep(picture, background, 0, -1);
    Sweep(picture, background, 1, 0);
    Sweep(picture, background, -1, 0);
}

Picture FitPicture(const Picture& source, int width, int height, bool keepFrame, const std::filesystem::path& target)
{
    if (source.IsEmpty() || width <= 0 || height <= 0)
        return Picture();
    const double w = source.Width();
    const double h = source.Height();
    int outWidth = width;
    int outHeight = height;
    int left = 0;
    int top = 0;
    if (w / h < static_cast<double>(width) / height) {
        const int drawn = static_cast<int>(w / h * height);
        if (keepFrame)
            left = std::max(0, (width - drawn) / 2);
        else
            outWidth = std::max(1, drawn);
    }
    if (static_cast<double>(height) / outWidth > h / w) {
        const int drawn = static_cast<int>(h / w * outWidth);
        if (keepFrame)
            top = std::max(0, (height - drawn) / 2);
        else
            outHeight = std::max(1, drawn);
    }
    const bool transparent = IsPngPath(target) && (HasTransparency(source) || !keepFrame);
    QImage result(outWidth, outHeight, QImage::Format_ARGB32);
    result.fill(transparent ? Qt::transparent : QColor::fromRgba(kOpaqueWhite));
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(left, top, outWidth - 2 * left, outHeight - 2 * top), ToQImage(source));
    }
    return FromQImage(result);
}

} // namespace corvantia
