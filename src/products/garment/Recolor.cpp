/*
 * Recolours a garment picture layer by layer in HSV, lays textures over it and softens the borders
 * between layers. SetPicture stores the pixels as blue, green and red bytes; Recolor reads such
 * bytes, uses LayerMask to tell which pixels a layer may change, and collects the result in its
 * own buffer. A layer starts from the source pixels, not from another layer's output, so where two
 * change the same pixel the later one shows. The target is written last and stays untouched on a
 * false return. Textures need a reader installed through SetGarmentTextureReader beforehand.
 */
#include "artwork/picture/Image.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/Picture.h"
#include "products/garment/ColorComboData.h"
#include "products/garment/GarmentTexture.h"
#include "products/garment/HsvColor.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kBytesPerPixel = 3;
constexpr float kByteScale = 255.0f;
// A layer whose average value is below this has its value shifted instead of scaled, because a
// factor derived from a small number grows very large.
constexpr float kDarkLayer = 0.3f;
// The same limit for saturation, used when the target is more saturated than the layer.
constexpr float kPaleLayer = 0.3f;
// Marks a cache entry not yet filled. EncodeCached turns a hue below 360 into at most 254, so a
// first byte of 255 cannot come from a real colour.
constexpr std::uint8_t kUncachedEntry[3] = {0xFF, 0xFF, 0x00};
/// Columns and rows by which a repeating texture's seams fade into each other.
constexpr int kSeamWidth = 10;
/// Borders this close to the picture's edge stay sharp.
constexpr int kSmoothMargin = 3;
// Stands for "no border yet". It is negative so that Smooth turns it away and it never wins the
// maximum that picks the start.
constexpr int kNoEdge = -100;
constexpr int kOpaque = 255;

GarmentTextureReader g_textureReader = nullptr;

/// How a layer's pixels change: a factor and a shift for saturation or value.
struct Adjustment {
    float mul = 1;
    float add = 0;
};

// Gives two ways to carry the layer's average x0 to the same goal. A negative percent moves it
// towards 0, a positive one towards 1. For x0 = 0.5, -40 gives the factor 0.6 and the shift -0.2,
// both reaching 0.3; +40 gives 1.4 and +0.2, both reaching 0.7. They differ for pixels away from
// the average. With x0 = 0 no factor can lift the average, so it stays 1 and the shift has to do
// the work.
Adjustment AdjustmentFor(float x0, int percent)
{
    const float p = static_cast<float>(percent) / 100;
    if (percent < 0)
        return {(100 + static_cast<float>(percent)) / 100, x0 * p};
    if (percent > 0)
        return {x0 != 0 ? (x0 + (1 - x0) * p) / x0 : 1, (1 - x0) * p};
    return {};
}

/// One texture of a pass, ready to sample.
struct TexturePass {
    GarmentTexture texture;
    double brightness = 1;
    CAffineTransformation viewToTexture;
};

/// A texel in blue, green, red order and its alpha.
struct Texel {
    int channel[3] = {0, 0, 0};
    int alpha = kOpaque;
};

Texel TexelAt(const TexturePass& pass, int x, int y)
{
    const Picture& bits = *pass.texture.Bits;
    Texel texel;
    if (!bits.Contains(x, y))
        return texel;
    const std::uint32_t argb = bits.Pixel(x, y);
    texel.channel[0] = static_cast<int>(argb & 0xFF);
    texel.channel[1] = static_cast<int>((argb >> 8) & 0xFF);
    texel.channel[2] = static_cast<int>((argb >> 16) & 0xFF);
    texel.alpha = pass.texture.HasAlpha ? static_cast<int>(argb >> 24) : kOpaque;
    return texel;
}

/// The texel cross-faded with the one a tile further on, the nearer one weighing (position + 1) / (seam + 1).
Texel Fade(const TexturePass& pass, Texel near, const Texel& far, int position)
{
    // A fully transparent far texel has no colour worth mixing in. In the same way a transparent
    // near texel keeps its alpha of 0 below, so the fade does not fill holes.
    if (pass.texture.HasAlpha && far.alpha == 0)
        return near;
    const double weight = static_cast<double>(position + 1) / (kSeamWidth + 1);
    for (int c = 0; c < 3; ++c)
        near.channel[c] = static_cast<int>(weight * near.channel[c] + (1 - weight) * far.channel[c]);
    if (pass.texture.HasAlpha && near.alpha != 0)
        near.alpha = static_cast<int>(weight * near.alpha + (1 - weight) * far.alpha);
    return near;
}

/// Pixel state of one layer's pass.
struct PixelHsv {
    Hsv hsv;
    bool changed = false;
};

// Mixes two hues along the shorter way round the circle. For 350 and 10 with alpha 51, 350 becomes
// -10, the mix is (204 * -10 + 51 * 10) / 255 = -6, and the result is 354. A grey has no hue to
// offer, so the other one is taken whole.
float BlendHue(float h, float other, int alpha)
{
    if (h == kUndefinedHue)
        return other;
    if (other == kUndefinedHue)
        return h;
    if (std::fabs(h - other) > 180) {
        if (h > other)
            h -= 360;
        else
            other -= 360;
    }
    const int inverse = kOpaque - alpha;
    float blended = (static_cast<float>(inverse) * h + static_cast<float>(alpha) * other) / kByteScale;
    if (blended < 0)
        blended += 360;
    return blended;
}

Hsv DecodeCached(const std::uint8_t* entry)
{
    return {entry[0] / kByteScale * 360, entry[1] / kByteScale, entry[2] / kByteScale};
}

// Squeezes a colour into three bytes and drops the fractions: a hue of 100 is stored as 70 and
// read back as about 98.8. An undefined hue is FLT_MAX, which does not fit a byte, so it is stored
// as 0.
void EncodeCached(const Hsv& hsv, std::uint8_t* entry)
{
    entry[0] = hsv.h == kUndefinedHue ? 0 : static_cast<std::uint8_t>(hsv.h / 360 * kByteScale);
    entry[1] = static_cast<std::uint8_t>(hsv.s * kByteScale);
    entry[2] = static_cast<std::uint8_t>(hsv.v * kByteScale);
}

bool IsCached(const std::uint8_t* entry)
{
    return !(entry[0] == kUncachedEntry[0] && entry[1] == kUncachedEntry[1] && entry[2] == kUncachedEntry[2]);
}

std::uint8_t ToByte(float channel)
{
    // The clamp has to come before the cast, since converting a float outside the byte's range is
    // undefined. The fraction is dropped, so 0.5 becomes 127.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * kByteScale);
}

/// Smooths one line of pixels across the borders of the mask along it.
class LineSmoother {
public:
    LineSmoother(std::uint8_t* pixels, std::ptrdiff_t stride, int width) : m_pixels(pixels), m_stride(stride)
    {
        // SmoothSample7 reads three positions beyond the current one, so the last position
        // smoothed must lie three before the line's end.
        m_last = width - 1 - kSmoothMargin;
    }

    /// Visits every position of the line; `isEdge` tells where the mask changes from the position before.
    template <class IsEdge> void Run(int edgeSmooth, IsEdge isEdge)
    {
        // A border is smoothed when the next one is found, or at the end of the line: `edge` is
        // the border waiting and `before` the one ahead of it.
        int edge = kNoEdge;
        int before = kNoEdge;
        for (int x = kSmoothMargin; x <= m_last; ++x) {
            const bool atEnd = x == m_last;
            if (!atEnd && !isEdge(x))
                continue;
            // An even width cannot be split evenly, and the spare pixel changes sides for the
            // border handled at the line's end. With edgeSmooth 4 and a border at 20, positions 18
            // to 21 are smoothed, but 19 to 22 at the end.
            const int ahead = atEnd ? (edgeSmooth - 1) / 2 : edgeSmooth / 2;
            const int behind = atEnd ? edgeSmooth / 2 : (edgeSmooth - 1) / 2;
            // The extra kSmoothMargin makes room for the three positions that seed the history, so
            // smoothing itself starts at edge - ahead. Starting after `before` keeps the seed from
            // reaching back across the previous border.
            Smooth(std::max({before + 1, kSmoothMargin + 1, edge - ahead - kSmoothMargin}),
                std::min(edge + behind, m_last), edge);
            before = edge;
            edge = x;
        }
    }

private:
    void Smooth(int start, int end, int edge)
    {
        if (edge <= 0 || start > end)
            return;
        // Holds the three outputs before the current position for each channel, newest first. It
        // is seeded with the pixels at start to start + 2, which are themselves left unchanged.
        std::uint8_t history[3][3];
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                history[c][2 - k] = *At(start + k, c);
        for (int position = start + 3; position <= end; ++position) {
            std::uint8_t smoothed[3];
            for (int c = 0; c < 3; ++c)
                smoothed[c] = ToByte(std::min(1.0f, SmoothSample7(At(position, c), m_stride, history[c])));
            // The history takes the smoothed bytes, not the original ones, so the filter runs on
            // its own output and the positions must be visited in ascending order.
            for (int c = 0; c < 3; ++c) {
                history[c][2] = history[c][1];
                history[c][1] = history[c][0];
                history[c][0] = smoothed[c];
                *At(position, c) = smoothed[c];
            }
        }
    }
    std::uint8_t* At(int position, int channel) const { return m_pixels + position * m_stride + channel; }

    std::uint8_t* m_pixels;
    std::ptrdiff_t m_stride;
    int m_last = 0;
};

} // namespace

void SetGarmentTextureReader(GarmentTextureReader reader)
{
    g_textureReader = reader;
}

std::optional<GarmentTexture> ReadGarmentTexture(const COutlines& area)
{
    return g_textureReader ? g_textureReader(area) : std::nullopt;
}

// Builds the mapping from points to picture pixels and its inverse. The placement is undone first,
// then the rectangle's corner is moved to the origin, its size scaled to the pixel counts and half
// a pixel taken off. The rectangle's sides are sorted beforehand so that the scale is not
// negative.
void ComputePictureTransforms(
    const CImage& picture, CAffineTransformation& pointsToPixels, CAffineTransformation& pixelsToPoints)
{
    CRect2D rect;
    CAffineTransformation placement;
    picture.GetImageRect(rect, placement, true);
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    int width = 0;
    int height = 0;
    if (const Picture* bits = picture.GetDisplayPicture()) {
        width = bits->Width();
        height = bits->Height();
    }
    pointsToPixels = placement;
    pointsToPixels.Invert();
    pointsToPixels.Translate(-rect.left, -rect.top);
    pointsToPixels.Scale(rect.Width() != 0 ? width / rect.Width() : 1, rect.Height() != 0 ? height / rect.Height() : 1);
    // After this shift whole numbers fall on pixel centres: in a rectangle 100 wide and 200 pixels
    // across, x = 0.25 from the left becomes 0.5 and then 0. Recolor adds the half back when it
    // looks up a texel.
    pointsToPixels.Translate(-0.5, -0.5);
    pixelsToPoints = pointsToPixels;
    pixelsToPoints.Invert();
}

// Takes over the picture's size and colours and drops its alpha. The mask, layer names and layer
// colours are not touched, so BuildLayerMask has to run for the new picture as well.
void CGPColorChangeImageData::SetPicture(const CImage& picture)
{
    PixelData.clear();
    // Recolor accepts a cache by its size alone, so entries of an earlier picture with the same
    // size would be reused if they stayed.
    HsvCache.clear();
    CRect2D rect;
    picture.GetImageRect(rect, ImageTransformation, false);
    const Picture* bits = picture.GetDisplayPicture();
    ImageWidth = bits ? bits->Width() : 0;
    ImageHeight = bits ? bits->Height() : 0;
    if (!bits)
        return;
    PixelData.resize(static_cast<std::size_t>(ImageWidth) * static_cast<std::size_t>(ImageHeight) * kBytesPerPixel);
    std::uint8_t* out = PixelData.data();
    for (const std::uint32_t argb : bits->Pixels()) {
        *out++ = static_cast<std::uint8_t>(argb);
        *out++ = static_cast<std::uint8_t>(argb >> 8);
        *out++ = static_cast<std::uint8_t>(argb >> 16);
    }
}

bool CGPColorChangeImageData::Recolor(
    const CGPColorComboData& garment, Picture& target, const RecolorRequest& request) const
{
    const int w = target.Width();
    const int h = target.Height();
    const int originX = request.Origin ? request.Origin->x : 0;
    const int originY = request.Origin ? request.Origin->y : 0;
    // Rows of the source, the cache and the mask: the whole picture's with an origin, else the target's.
    const int rowPixels = request.Origin ? ImageWidth : w;
    const int rows = request.Origin ? ImageHeight : h;
    const std::size_t sourcePixels = static_cast<std::size_t>(std::max(0, rowPixels)) * std::max(0, rows);
    // The source must cover the whole grid that sourceIndex can address, because the loops below
    // read it without further checks.
    if (w <= 0 || h <= 0 || !request.Source || request.Source->size() < sourcePixels * kBytesPerPixel)
        return false;
    if (request.Origin && (originX < 0 || originY < 0 || originX + w > ImageWidth || originY + h > ImageHeight))
        return false;
    const std::vector<std::uint8_t>& source = *request.Source;
    // Without a scaled lookup or an origin, the mask is usable only if the target has the
    // picture's own size. Otherwise maskAt answers -1 and the pixels count as part of whichever
    // layer is being worked on.
    const bool maskFits = LayerMask.size() >= static_cast<std::size_t>(ImageWidth) * std::max(0, ImageHeight)
        && (request.Reduced || request.Origin || (ImageWidth == w && ImageHeight == h));
    const std::uint8_t* mask = maskFits && !LayerMask.empty() ? LayerMask.data() : nullptr;

    std::uint8_t* cache = nullptr;
    if (request.HsvCache) {
        // A new size makes the old entries meaningless, so they are all marked as unfilled. With a
        // matching size they are reused, and the caller must clear the cache when the source
        // changes.
        if (request.HsvCache->size() != sourcePixels * kBytesPerPixel) {
            request.HsvCache->resize(sourcePixels * kBytesPerPixel);
            for (std::size_t i = 0; i < sourcePixels; ++i)
                std::copy(std::begin(kUncachedEntry), std::end(kUncachedEntry),
                    request.HsvCache->begin() + static_cast<std::ptrdiff_t>(i * kBytesPerPixel));
        }
        cache = request.HsvCache->data();
    }

    const auto sourceIndex = [&](int x, int y) {
        return static_cast<std::size_t>(y + originY) * static_cast<std::size_t>(rowPixels)
            + static_cast<std::size_t>(x + originX);
    };
    const auto maskAt = [&](int x, int y) -> int {
        if (!mask)
            return -1;
        if (request.Reduced) {
            // Picks the same picture pixel as ReduceView does: in a view 200 wide reduced to 50, x
            // = 10 reads column 40 in both.
            const int mx = static_cast<int>(std::min(static_cast<double>(x) * ImageWidth / w, ImageWidth - 1.0));
            const int my = static_cast<int>(std::min(static_cast<double>(y) * ImageHeight / h, ImageHeight - 1.0));
            return mask[static_cast<std::size_t>(my) * static_cast<std::size_t>(ImageWidth)
                + static_cast<std::size_t>(mx)];
        }
        return mask[static_cast<std::size_t>(y + originY) * static_cast<std::size_t>(ImageWidth)
            + static_cast<std::size_t>(x + originX)];
    };

    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * kBytesPerPixel);
    std::vector<PixelHsv> state(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    CGPColorSet defaultSet;
    bool layerZeroChosen = false;
    bool anyChosen = false;

    for (std::size_t layer = 0; layer < LayerNames.size(); ++layer) {
        const std::string& name = LayerNames[layer];
        int chosen = garment.GetLayerSelection(name);
        // The selection counts from 1, with 0 for none, while the colour set index counts from 0.
        const CGPColorSet* set = garment.GetColorSetForView(*this, name, chosen - 1);
        if (request.Preview && request.Preview->LayerName == name) {
            set = request.Preview;
            // A layer being previewed counts as chosen even if the garment has no selection for
            // it, or the recolouring below would skip it.
            chosen = std::max(chosen, 1);
        }
        if (layer == 0)
            layerZeroChosen = chosen > 0;
        anyChosen = anyChosen || chosen > 0;
        if (!set)
            set = &defaultSet;
        // A layer the picture holds no colour for is left as the picture shows it.
        const bool hasSource = layer < LayerColors.size();
        const ColorRef sourceColor = hasSource ? LayerColors[layer] : 0;
        ColorRef targetColor = hasSource ? set->TargetColor : kNoGarmentColor;

        std::vector<TexturePass> textures;
        if (!request.KeepColors && hasSource) {
            std::vector<const COutlines*> areas;
            if (set->TexturePtr)
                areas.push_back(set->TexturePtr.get());
            for (const auto& graphics : set->ViewGraphics)
                if (graphics->ViewName == ViewName)
                    for (const auto& area : graphics->Outlines)
                        areas.push_back(area.get());
            for (const COutlines* area : areas) {
                std::optional<GarmentTexture> texture = ReadGarmentTexture(*area);
                if (!texture || !texture->Bits || texture->Bits->IsEmpty())
                    continue;
                TexturePass& pass = textures.emplace_back();
                pass.texture = *texture;
                const int brightest
                    = std::max({RedOf(texture->SrcColor), GreenOf(texture->SrcColor), BlueOf(texture->SrcColor)});
                // A black reference colour would scale without bound; it leaves the brightness as it is.
                pass.brightness = brightest > 0 ? kByteScale / brightest : 1.0;
                CAffineTransformation toPoints = PointsToPixels;
                toPoints.Invert();
                pass.viewToTexture = texture->PointsToPixels.Multiply(toPoints);
                if (texture->Blend == GarmentTexture::kShade && targetColor != kNoGarmentColor) {
                    const Rgb rebuilt = HsvToRgb(HsvOf(targetColor));
                    targetColor = MakeColorRef(static_cast<std::uint8_t>(rebuilt.r * kByteScale),
                        static_cast<std::uint8_t>(rebuilt.g * kByteScale),
                        static_cast<std::uint8_t>(rebuilt.b * kByteScale));
                }
            }
        }

        const Hsv from = HsvOf(sourceColor);
        const Hsv to = HsvOf(targetColor);
        const ColorChange change = CompareColorsHsv(sourceColor, targetColor);
        // The share of a pixel's own saturation that survives; the rest comes from the layer's
        // average. With keep 0.25, a pixel at 0.8 in a layer averaging 0.4 starts from 0.5.
        const float keep = static_cast<float>(set->SaturationVar) / 100;
        const Adjustment saturation = AdjustmentFor(from.s, change.saturation);
        const Adjustment value = AdjustmentFor(from.v, change.value);
        const bool recolours = targetColor != kNoGarmentColor && chosen > 0;
        const bool keepsColors = targetColor == sourceColor || request.KeepColors;

        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t here = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
                const std::uint8_t* pixel = &source[sourceIndex(x, y) * kBytesPerPixel];
                std::uint8_t* cached = cache ? cache + sourceIndex(x, y) * kBytesPerPixel : nullptr;
                const int maskByte = maskAt(x, y);
                const bool inLayer = maskByte < 0 || maskByte == static_cast<int>(layer) + 1;
                // Mode 0 leaves the pixel's colour alone and admits no repeating texture, 1
                // recolours it, and 2 keeps its colour but still lets repeating textures in.
                const int mode = !recolours || !inLayer ? 0 : keepsColors ? 2 : 1;
                PixelHsv& current = state[here];
                current.changed = false;
                if (mode == 1) {
                    Hsv hsv = RgbToHsv(pixel[2], pixel[1], pixel[0]);
                    hsv.h = to.h;
                    // For an average of 0.1 raised by 50 percent the factor is 5.5 and the shift
                    // 0.45. A pixel at 0.2 would be driven to 1.1 by the factor but reaches 0.65
                    // by the shift. Values beyond 0 to 1 are cut off before the conversion to RGB.
                    hsv.v = from.v < kDarkLayer ? hsv.v + value.add : hsv.v * value.mul;
                    const float mixed = keep * hsv.s + (1 - keep) * from.s;
                    hsv.s = from.s < kPaleLayer && to.s > from.s ? std::clamp(mixed + saturation.add, 0.0f, 1.0f)
                                                                 : std::min(1.0f, mixed * saturation.mul);
                    current = {hsv, true};
                }
                for (const TexturePass& pass : textures) {
                    // A texture laid once ignores the mode, so it also shows outside its layer's
                    // mask.
                    const bool once = pass.texture.Tile == GarmentTexture::kOnce;
                    if (!once && mode == 0)
                        continue;
                    // A repeating texture advances by its size less the seam. The spare columns
                    // and rows at its far end continue the tile and are faded into the start of
                    // the next one.
                    const int inset = once ? 0 : kSeamWidth;
                    const int tileWidth = pass.texture.Bits->Width() - inset;
                    const int tileHeight = pass.texture.Bits->Height() - inset;
                    if (tileWidth <= 0 || tileHeight <= 0)
                        continue;
                    CPoint2D at(x + originX, y + originY);
                    pass.viewToTexture.TransformPoint(at);
                    const double fx = at.x + 0.5;
                    const double fy = at.y + 0.5;
                    // These checks must precede the casts, since converting NaN or a number too
                    // large for int is undefined.
                    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > INT_MAX / 2
                        || std::fabs(fy) > INT_MAX / 2)
                        continue;
                    const int tx = static_cast<int>(fx);
                    const int ty = static_cast<int>(fy);
                    const int qx = tx / tileWidth;
                    const int qy = ty / tileHeight;
                    int rx = tx % tileWidth;
                    int ry = ty % tileHeight;
                    // The remainder of a negative number is negative in C++: with a tile width of
                    // 90, position -3 has to become column 87.
                    if (rx < 0)
                        rx += tileWidth;
                    if (ry < 0)
                        ry += tileHeight;
                    if (once && (tx < 0 || ty < 0 || qx != 0 || qy != 0))
                        continue;
                    Texel texel = TexelAt(pass, rx, ry);
                    if (rx < inset)
                        texel = Fade(pass, texel, TexelAt(pass, rx + tileWidth, ry), rx);
                    if (ry < inset)
                        texel = Fade(pass, texel, TexelAt(pass, rx, ry + tileHeight), ry);
                    if (texel.alpha == 0)
                        continue;
                    const Hsv t = RgbToHsv(static_cast<std::uint8_t>(texel.channel[2]),
                        static_cast<std::uint8_t>(texel.channel[1]), static_cast<std::uint8_t>(texel.channel[0]));
                    // The first texture on a pixel that was not recoloured starts from the source
                    // colour; later textures build on the result so far. The cache holds source
                    // colours, so it must not be filled from a changed pixel.
                    if (!current.changed) {
                        if (cached && IsCached(cached)) {
                            current.hsv = DecodeCached(cached);
                        } else {
                            current.hsv = RgbToHsv(pixel[2], pixel[1], pixel[0]);
                            if (cached)
                                EncodeCached(current.hsv, cached);
                        }
                    }
                    const bool replaces = pass.texture.Blend == GarmentTexture::kReplace;
                    Hsv applied = replaces ? t : current.hsv;
                    if (!replaces)
                        applied.v = static_cast<float>(current.hsv.v * pass.brightness * t.v);
                    // The opaque case caps the value here, as brightness can push it above 1. The
                    // translucent mix below is capped after the last texture instead.
                    if (texel.alpha >= kOpaque) {
                        current.hsv = replaces ? t : Hsv{current.hsv.h, current.hsv.s, std::min(1.0f, applied.v)};
                    } else {
                        const float a = static_cast<float>(texel.alpha);
                        const float ia = kByteScale - a;
                        current.hsv.s = (ia * current.hsv.s + a * applied.s) / kByteScale;
                        current.hsv.v = (ia * current.hsv.v + a * applied.v) / kByteScale;
                        current.hsv.h = BlendHue(current.hsv.h, applied.h, texel.alpha);
                    }
                    current.changed = true;
                }
                std::uint8_t* written = &out[here * kBytesPerPixel];
                if (current.changed) {
                    current.hsv.v = std::clamp(current.hsv.v, 0.0f, 1.0f);
                    const Rgb rgb = HsvToRgb(current.hsv);
                    written[0] = ToByte(rgb.b);
                    written[1] = ToByte(rgb.g);
                    written[2] = ToByte(rgb.r);
                } else if (layer == 0) {
                    const bool blank = maskByte == 0 && layerZeroChosen;
                    for (int c = 0; c < kBytesPerPixel; ++c)
                        written[c] = blank ? kOpaque : pixel[c];
                }
            }
        }
    }

    // With no layers nothing has been put into the buffer, so the target is left as the caller
    // supplied it.
    if (LayerNames.empty())
        return true;
    if (!request.Reduced && mask && EdgeSmooth != 0 && anyChosen && w > 2 * kSmoothMargin + 1
        && h > 2 * kSmoothMargin + 1) {
        const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(w) * kBytesPerPixel;
        // Rows go first and the columns then work on the smoothed rows, so swapping the two passes
        // would change the result. Both find borders in the mask, which smoothing does not alter.
        for (int y = kSmoothMargin; y <= h - 1 - kSmoothMargin; ++y) {
            LineSmoother line(out.data() + y * rowBytes, kBytesPerPixel, w);
            line.Run(EdgeSmooth, [&](int x) { return maskAt(x, y) != maskAt(x - 1, y); });
        }
        for (int x = kSmoothMargin; x <= w - 1 - kSmoothMargin; ++x) {
            LineSmoother column(out.data() + x * kBytesPerPixel, rowBytes, h);
            column.Run(EdgeSmooth, [&](int y) { return maskAt(x, y) != maskAt(x, y - 1); });
        }
    }
    std::vector<std::uint32_t>& pixels = target.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* bgr = &out[i * kBytesPerPixel];
        // The alpha is set to full, whatever the target held before.
        pixels[i] = 0xFF000000u | (static_cast<std::uint32_t>(bgr[2]) << 16) | (static_cast<std::uint32_t>(bgr[1]) << 8)
            | bgr[0];
    }
    return true;
}

} // namespace corvantia
