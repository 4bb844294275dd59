// The picture a reduced image holds: loading, scaling, smoothing and reading pixels.
#include "interpreter/picture/PixelPolygon.h"
#include "interpreter/picture/ReducedImage.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PictureScaling.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace corvantia::interpreter {

namespace {

/// Smoothing windows by filter level.
constexpr int kLowestFilterLevel = 34;
constexpr int kMediumFilterLevel = 67;
constexpr int kHighFilterLevel = 89;
/// A metafile is traced from a rendering of about this many pixels over its size.
constexpr double kMetafilePixels = 250000.0;

bool IsMetafilePath(const std::string& path)
{
    if (path.size() < 3)
        return false;
    std::string tail = path.substr(path.size() - 3);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == "emf" || tail == "wmf";
}

/// Every pixel made opaque, as it shows on white paper.
void FlattenOnWhite(Picture& picture)
{
    for (std::uint32_t& pixel : picture.Pixels()) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0xff)
            continue;
        const auto blend
            = [alpha](std::uint32_t channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
        pixel = 0xff000000u | (blend((pixel >> 16) & 0xff) << 16) | (blend((pixel >> 8) & 0xff) << 8)
            | blend(pixel & 0xff);
    }
}

constexpr int kLargestWindow = 7;

int WindowOfLevel(int level)
{
    if (level >= kHighFilterLevel)
        return kLargestWindow;
    if (level >= kMediumFilterLevel)
        return 5;
    return 3;
}

/// Every channel's median over a square window, cut at the picture's edges. Unlike a mean it keeps edges sharp,
/// so that the outlines of drawn artwork gain no bands of blended colours to trace, while specks and noise go.
/// The median of nine values by a fixed network of exchanges.
std::uint8_t MedianOfNine(std::array<std::uint8_t, kLargestWindow * kLargestWindow>& p)
{
    const auto sort = [&p](int a, int b) {
        if (p[static_cast<std::size_t>(a)] > p[static_cast<std::size_t>(b)])
            std::swap(p[static_cast<std::size_t>(a)], p[static_cast<std::size_t>(b)]);
    };
    sort(1, 2), sort(4, 5), sort(7, 8), sort(0, 1), sort(3, 4), sort(6, 7), sort(1, 2), sort(4, 5), sort(7, 8);
    sort(0, 3), sort(5, 8), sort(4, 7), sort(3, 6), sort(1, 4), sort(2, 5), sort(4, 7), sort(4, 2), sort(6, 4);
    sort(4, 2);
    return p[4];
}

Picture MedianSmoothed(const Picture& source, int size)
{
    const int half = size / 2;
    const int width = source.Width();
    const int height = source.Height();
    Picture target(width, height);
    const std::vector<std::uint32_t>& pixels = source.Pixels();
    std::vector<std::uint32_t>& out = target.Pixels();
    std::array<std::array<std::uint8_t, kLargestWindow * kLargestWindow>, 3> channels{};
    for (int y = 0; y < height; ++y) {
        const int top = std::max(0, y - half);
        const int bottom = std::min(height - 1, y + half);
        for (int x = 0; x < width; ++x) {
            const int left = std::max(0, x - half);
            const int right = std::min(width - 1, x + half);
            std::size_t n = 0;
            for (int wy = top; wy <= bottom; ++wy) {
                const std::uint32_t* row
                    = pixels.data() + static_cast<std::size_t>(wy) * static_cast<std::size_t>(width);
                for (int wx = left; wx <= right; ++wx, ++n) {
                    const std::uint32_t p = row[wx];
                    channels[0][n] = static_cast<std::uint8_t>(p >> 16);
                    channels[1][n] = static_cast<std::uint8_t>(p >> 8);
                    channels[2][n] = static_cast<std::uint8_t>(p);
                }
            }
            std::uint32_t pixel = 0xff000000u;
            for (int c = 0; c < 3; ++c) {
                auto& values = channels[static_cast<std::size_t>(c)];
                if (n == 9) {
                    pixel |= static_cast<std::uint32_t>(MedianOfNine(values)) << (16 - 8 * c);
                    continue;
                }
                const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
                std::nth_element(values.begin(), middle, values.begin() + static_cast<std::ptrdiff_t>(n));
                pixel |= static_cast<std::uint32_t>(*middle) << (16 - 8 * c);
            }
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = pixel;
        }
    }
    return target;
}

/// The caller's rendering of a metafile at the size the metafile is traced at: about a quarter million pixels over
/// the rectangle it fills. Empty when the rectangle has no area.
Picture MetafileRaster(const Picture& rendered, const IntRect& rect)
{
    const double width = std::fabs(static_cast<double>(rect.right) - rect.left);
    const double height = std::fabs(static_cast<double>(rect.bottom) - rect.top);
    if (!(width > 0.0) || !(height > 0.0))
        return Picture();
    const double f = std::sqrt(kMetafilePixels / (width * height));
    return ScalePictureBicubic(rendered, TruncateToInt(f * width + 1.0), TruncateToInt(f * height + 1.0));
}

Picture RepeatPixels(const Picture& source, int width, int height)
{
    Picture target(width, height);
    for (int y = 0; y < height; ++y) {
        const int sy
            = std::min(source.Height() - 1, static_cast<int>(static_cast<long long>(y) * source.Height() / height));
        for (int x = 0; x < width; ++x) {
            const int sx
                = std::min(source.Width() - 1, static_cast<int>(static_cast<long long>(x) * source.Width() / width));
            target.SetPixel(x, y, source.Pixel(sx, sy));
        }
    }
    return target;
}

} // namespace

int CReducedImage::Load(const std::string& path, const IntRect& rect, const Picture* bitmap)
{
    m_pPicture.reset();
    const bool hasBitmap = bitmap && !bitmap->IsEmpty();
    // Metafiles are played above this library: a metafile comes as its caller's rendering of it.
    if (IsMetafilePath(path)) {
        if (hasBitmap)
            m_pPicture = std::make_unique<Picture>(MetafileRaster(*bitmap, rect));
    } else if (hasBitmap) {
        m_pPicture = std::make_unique<Picture>(*bitmap);
    } else if (!path.empty()) {
        m_pPicture = ReadPictureFile(path);
    }
    if (m_pPicture && m_pPicture->IsEmpty())
        m_pPicture.reset();
    if (m_pPicture)
        FlattenOnWhite(*m_pPicture);
    m_path = path;
    return m_pPicture ? 1 : 0;
}

void CReducedImage::SetPicture(const Picture& picture)
{
    m_pPicture = std::make_unique<Picture>(picture);
}

void CReducedImage::GetSize(int& width, int& height) const
{
    width = m_pPicture ? m_pPicture->Width() : 0;
    height = m_pPicture ? m_pPicture->Height() : 0;
}

void CReducedImage::Resize(double factor)
{
    if (!m_pPicture || !(factor > 0.0))
        return;
    const int width = TruncateToInt(m_pPicture->Width() * factor + 1.0);
    const int height = TruncateToInt(m_pPicture->Height() * factor + 1.0);
    if (width <= 0 || height <= 0)
        return;
    // Only a reduction is resampled: enlarging, and the one pixel a picture small enough gains, repeat pixels, so
    // that no edge gains colours of its own.
    if (factor < 1.0)
        *m_pPicture = ScalePictureBicubic(*m_pPicture, width, height);
    else
        *m_pPicture = RepeatPixels(*m_pPicture, width, height);
}

void CReducedImage::Prefilter(int level)
{
    if (!m_pPicture || level < kLowestFilterLevel)
        return;
    *m_pPicture = MedianSmoothed(*m_pPicture, WindowOfLevel(level));
}

void CReducedImage::SetClipRegion(std::unique_ptr<PixelPolygon> region)
{
    m_pClip = std::move(region);
}

int CReducedImage::GetPixelColor(int x, int y) const
{
    if (m_pClip && !m_pClip->Contains(x, y))
        return kNoCell;
    if (!m_pPicture || !m_pPicture->Contains(x, y))
        return kNoCell;
    return static_cast<int>(ColorOfArgb(m_pPicture->Pixel(x, y)));
}

int CReducedImage::GetPixelIndex(int x, int y, bool withoutBackground) const
{
    if (!m_pPicture || !m_pPicture->Contains(x, y))
        return kNoCell;
    const auto colour = ColorOfArgb(m_pPicture->Pixel(x, y));
    const int index = FindLeaf(RedOf(colour), GreenOf(colour), BlueOf(colour));
    if (!withoutBackground || index < 0)
        return index;
    if (index == m_nBackgroundIndex)
        return kNoCell;
    return m_nBackgroundIndex >= 0 && index > m_nBackgroundIndex ? index - 1 : index;
}

} // namespace corvantia::interpreter
