#include "designlib/DesignDocument.h"
#include "designlib/DesignInfoRequest.h"
#include "designlib/TraceLog.h"

#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureScaling.h"
#include "platform/graphics/PictureSurface.h"
#include "render/DrawThread3dGL.h"

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvantia {

namespace {

/// Design units added around the drawing on every side.
constexpr double kMargin = 5.0;
/// Design units per inch.
constexpr double kUnitsPerInch = 254.0;
/// Dots per inch of thumbnails and of pictures asked for without a resolution.
constexpr int kBaseResolution = 72;
constexpr int kDefaultThumbnail = 100;
/// The longest side drawn at twice the size asked for.
constexpr double kMaxSupersampledSide = 8192;
/// The largest picture drawn, on each side and in all: a gigabyte of 32-bit pixels. Beyond it a size would not fit
/// the numbers the caller allocates from, nor the memory of a desktop machine.
constexpr double kLargestPictureSide = 65536;
constexpr double kLargestPicturePixels = 1 << 28;

bool Drawable(double width, double height)
{
    return width <= kLargestPictureSide && height <= kLargestPictureSide && width * height <= kLargestPicturePixels;
}

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

/// The union of the stitch extents and the design extent, ordered and grown by the margin; false when there is
/// nothing to draw.
bool DrawingRect(const COru4Doc& document, CRect2D& rect)
{
    CStatusInfo status;
    CollectDesignStatus(document, status);
    bool found = false;
    const CStatusInfo::Extent& e = status.m_extents;
    if (e.left <= e.right && e.top <= e.bottom) {
        rect = CRect2D(e.left, e.right, e.bottom, e.top);
        found = true;
    }
    CRect2D extent;
    if (DocumentExtent(document, extent)) {
        if (!found) {
            rect = extent;
        } else {
            rect.left = std::min(rect.left, extent.left);
            rect.right = std::max(rect.right, extent.right);
            rect.top = std::max(rect.top, extent.top);
            rect.bottom = std::min(rect.bottom, extent.bottom);
        }
        found = true;
    }
    if (!found)
        return false;
    rect = CRect2D(rect.left - kMargin, rect.right + kMargin, rect.top + kMargin, rect.bottom - kMargin);
    return true;
}

/// Grows the shorter side: half the difference at the near side, the rest at the far side.
void MakeSquare(CRect2D& rect)
{
    const double width = rect.right - rect.left;
    const double height = rect.top - rect.bottom;
    if (width > height) {
        const double grow = width - height;
        rect.bottom -= grow / 2;
        rect.top += grow - grow / 2;
    } else {
        const double grow = height - width;
        rect.left -= grow / 2;
        rect.right += grow - grow / 2;
    }
}

std::vector<ColorRef> PaletteColours(const COru4Palette& palette)
{
    std::vector<ColorRef> colours;
    for (int i = 0; i < palette.GetNumColors() && i < palette.GetArraySize(); ++i)
        colours.push_back(static_cast<ColorRef>(palette.GetColor(i)));
    return colours;
}

/// The designs drawn flat on a surface of one colour.
Picture DrawFlatOn(const COru4Doc& document, const CRect2D& rect, int width, int height, ColorRef background)
{
    const COru4Palette& palette = document.Project().palette;
    PictureSurface surface(width, height, background);
    const double sx = width / (rect.right - rect.left);
    const double sy = height / (rect.top - rect.bottom);
    surface.SetTransform(SurfaceMatrix{sx, 0, 0, -sy, -sx * rect.left, sy * rect.top});
    COutlineDrawParams params(surface, 100, PaletteColours(palette));
    for (const auto& design : document.Designs())
        design->DrawDesign(params);
    return surface.GetPicture();
}

/// The designs drawn flat, for machines where no drawing context can be had. A transparent picture is drawn over
/// two opposite backgrounds: the pixels where they differ are the background's and become transparent, so that
/// threads in the background's own colour stay.
Picture DrawFlat(const COru4Doc& document, const CRect2D& rect, int width, int height, bool transparent)
{
    const auto background = static_cast<ColorRef>(document.Project().palette.GetColor(COru4Palette::BackgroundIndex));
    Picture picture = DrawFlatOn(document, rect, width, height, background);
    if (!transparent)
        return picture;
    const Picture opposite = DrawFlatOn(document, rect, width, height, static_cast<ColorRef>(background ^ kWhite));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (picture.Pixel(x, y) != opposite.Pixel(x, y))
                picture.SetPixel(x, y, 0);
    return picture;
}

Picture DrawDesign(const COru4Doc& document, const CRect2D& rect, int width, int height, bool transparent)
{
    const COru4Palette& palette = document.Project().palette;
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, PaletteColours(palette));
    params.m_b3D = 1;
    params.m_bRenderAll = 1;
    const RenderScene scene{&document.Designs(), &palette};
    if (auto picture = CDrawThread3dGL::RenderToPicture(scene, rect, params, width, height, transparent, 0))
        return std::move(*picture);
    return DrawFlat(document, rect, width, height, transparent);
}

void CopyIntoBuffer(const Picture& picture, BGRAQuad* pixels)
{
    // A picture's 0xAARRGGBB words lie in memory as blue, green, red, alpha: the caller's layout.
    static_assert(sizeof(BGRAQuad) == sizeof(std::uint32_t));
    std::memcpy(pixels, picture.Pixels().data(), picture.Pixels().size() * sizeof(std::uint32_t));
}

bool SavePicture(const Picture& picture, const std::filesystem::path& path)
{
    QImage image(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        picture.Width() * 4, QImage::Format_ARGB32);
    TraceLog::WriteFormatted("Save Image: %s", path.string().c_str());
    const bool saved = image.save(QString::fromStdString(path.string()));
    TraceLog::WriteLine("End Save Image");
    return saved;
}

} // namespace

bool RenderDesignImage(COru4Doc& document, const DesignImageRequest& image, RetDataStruct* request, bool sizePass,
    const std::filesystem::path& path)
{
    TraceLog::WriteLine("Begining Save Design As Image");
    CRect2D rect;
    if (!DrawingRect(document, rect)) {
        if (request && !image.thumbnail && sizePass) {
            request->bitmapWidth = 0;
            request->bitmapHeight = 0;
        }
        return true;
    }
    const bool withoutResolution = !request && image.resolution < 1;
    const int base = image.thumbnail || withoutResolution ? kBaseResolution
        : request                                         ? request->bitmapResolution
                                                          : image.resolution;
    // A picture too large to draw at twice its size, or at a resolution whose double no int holds, is drawn at its
    // own size.
    const double longest = image.thumbnail
        ? std::max(image.thumbnailSize, kDefaultThumbnail)
        : std::max(rect.right - rect.left, rect.top - rect.bottom) * base / kUnitsPerInch;
    const bool supersampled = !(image.options & kNoSupersampling) && 2 * longest <= kMaxSupersampledSide
        && base <= std::numeric_limits<int>::max() / 2;
    const int render = supersampled ? 2 * base : base;
    const double factor = static_cast<double>(render) / base;
    double width = 0;
    double height = 0;
    const int thumbnailSize = image.thumbnailSize > 0 ? image.thumbnailSize : kDefaultThumbnail;
    if (image.thumbnail) {
        MakeSquare(rect);
        width = height = std::ceil(thumbnailSize * factor);
    } else {
        width = std::ceil((rect.right - rect.left) * render / kUnitsPerInch);
        height = std::ceil((rect.top - rect.bottom) * render / kUnitsPerInch);
    }
    // A picture too large to draw is no picture: its size is reported as none and nothing is drawn or written.
    if (!Drawable(width, height)) {
        if (request && !image.thumbnail && sizePass) {
            request->bitmapWidth = 0;
            request->bitmapHeight = 0;
        }
        return request != nullptr;
    }
    const int renderWidth = static_cast<int>(width);
    const int renderHeight = static_cast<int>(height);
    const int pictureWidth = static_cast<int>(static_cast<long long>(renderWidth) * base / render);
    const int pictureHeight = static_cast<int>(static_cast<long long>(renderHeight) * base / render);
    TraceLog::WriteFormatted("Render Image Size: %d %d", renderWidth, renderHeight);
    if (request && sizePass) {
        if (!image.thumbnail) {
            request->bitmapWidth = pictureWidth;
            request->bitmapHeight = pictureHeight;
        }
        return true;
    }
    const std::string extension = LowerExtension(path);
    if (!request && (extension == "eps" || extension == "emf" || extension == "wmf"))
        return false;

    TraceLog::WriteLine("Begin Rendering");
    const bool transparent = request || extension == "png";
    const Picture drawn = DrawDesign(document, rect, renderWidth, renderHeight, transparent);
    TraceLog::WriteLine("End Rendering");

    int finalWidth = pictureWidth;
    int finalHeight = pictureHeight;
    if (image.thumbnail) {
        finalWidth = finalHeight = thumbnailSize;
    } else if (request) {
        finalWidth = request->bitmapWidth;
        finalHeight = request->bitmapHeight;
    }
    if (finalWidth <= 0 || finalHeight <= 0)
        return true;
    const bool scale
        = base != render || image.thumbnail || finalWidth != drawn.Width() || finalHeight != drawn.Height();
    TraceLog::WriteFormatted("Begin Interpolation: final image size: %d %d", finalWidth, finalHeight);
    const Picture final = scale ? ScalePictureBicubic(drawn, finalWidth, finalHeight) : drawn;
    TraceLog::WriteLine("End Interpolation");
    if (request) {
        BGRAQuad* pixels = image.thumbnail ? request->thumbnailPixels : request->bitmapPixels;
        if (pixels)
            CopyIntoBuffer(final, pixels);
        return true;
    }
    return SavePicture(final, path);
}

} // namespace corvantia
