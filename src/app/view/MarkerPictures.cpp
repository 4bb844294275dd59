#include "app/view/MarkerPictures.h"

#include "render/resources/BitmapResources.h"

#include <cmath>
#include <mutex>

namespace corvantia {

namespace {

constexpr int kSide = 15;
constexpr double kCentre = (kSide - 1) / 2.0;
constexpr double kRadius = 7.0;
/// The rim of the disc is drawn this much darker than its fill.
constexpr double kRimWidth = 1.2;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
/// The start marker is a green disc with a white triangle pointing the way the design is sewn; the end marker a
/// red disc with a white square, as on a player's buttons.
constexpr std::uint32_t kStartFill = kOpaque | 0x1E9E3Cu;
constexpr std::uint32_t kStartRim = kOpaque | 0x0B4A1Bu;
constexpr std::uint32_t kEndFill = kOpaque | 0xD42A2Au;
constexpr std::uint32_t kEndRim = kOpaque | 0x5E1010u;

enum class Symbol { Triangle, Square };

bool InSymbol(Symbol symbol, double dx, double dy)
{
    if (symbol == Symbol::Square)
        return std::abs(dx) <= 2.5 && std::abs(dy) <= 2.5;
    // A triangle with its left side upright and its point to the right, about the centre.
    return dx >= -2.5 && dx <= 3.5 && std::abs(dy) <= (3.5 - dx) * 0.55;
}

/// A disc with a rim and a white symbol, and its mask: black on the disc, white round it. The image is black
/// where the mask is white, so that the masked drawing leaves what lies under it untouched there.
void MakeMarker(Symbol symbol, std::uint32_t fill, std::uint32_t rim, Picture& image, Picture& mask)
{
    image = Picture(kSide, kSide, kBlack);
    mask = Picture(kSide, kSide, kWhite);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - kCentre;
            const double dy = y - kCentre;
            const double r = std::hypot(dx, dy);
            if (r > kRadius + 0.5)
                continue;
            mask.SetPixel(x, y, kBlack);
            if (r > kRadius + 0.5 - kRimWidth)
                image.SetPixel(x, y, rim);
            else
                image.SetPixel(x, y, InSymbol(symbol, dx, dy) ? kWhite : fill);
        }
    }
}

void RegisterMarkers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Picture image;
        Picture mask;
        MakeMarker(Symbol::Triangle, kStartFill, kStartRim, image, mask);
        RegisterBitmapResource(MarkerPicture::kStartImage, image);
        RegisterBitmapResource(MarkerPicture::kStartMask, mask);
        MakeMarker(Symbol::Square, kEndFill, kEndRim, image, mask);
        RegisterBitmapResource(MarkerPicture::kEndImage, image);
        RegisterBitmapResource(MarkerPicture::kEndMask, mask);
    });
}

} // namespace

QImage LoadMarkerPicture(int imageId, int maskId)
{
    RegisterMarkers();
    const auto image = FindBitmapResource(imageId);
    const auto mask = FindBitmapResource(maskId);
    if (!image || !mask || image->picture.IsEmpty() || image->picture.Width() != mask->picture.Width()
        || image->picture.Height() != mask->picture.Height())
        return {};
    const Picture& pixels = image->picture;
    QImage marker(pixels.Width(), pixels.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            // A white mask pixel keeps what is under the marker; a black one takes the image's.
            const bool shown = (mask->picture.Pixel(x, y) & 0x00FFFFFFu) != 0x00FFFFFFu;
            marker.setPixel(x, y, shown ? (pixels.Pixel(x, y) | kOpaque) : 0u);
        }
    return marker;
}

} // namespace corvantia
