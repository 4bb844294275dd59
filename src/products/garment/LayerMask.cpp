/*
 * Turns the vector fills of a view's layer groups into a per-pixel layer map, and gathers the
 * layers' names, average colours and a clip rectangle with it. BuildLayerMask sends a fill's
 * outline through PixelContours, AddCrossings notes where its edges cut the pixel rows, and the
 * sorted crossings become spans of pixels. A later fill takes pixels over from earlier layers, so
 * the averages are worked out after the last group. In the finished map, byte n stands for
 * LayerNames[n - 1] and 0 for no layer, which is how Recolor reads it.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorObject.h"
#include "platform/graphics/Picture.h"
#include "products/garment/GarmentModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvantia {

namespace {

/// ClipRect grows by this many pixels on each side of the layers' extent.
constexpr int kClipMargin = 10;
/// The average colour of a layer without pixels.
constexpr ColorRef kEmptyLayerColor = 0xFFFFFF;
constexpr int kChannelFull = 255;
/// The largest picture side a view raster is laid out for; a view claiming more is taken as having no raster.
constexpr int kMaxPictureSide = 1 << 15;

/// The rows that crossings were added to, so that only those are visited.
struct RowSpan {
    // These start values form an empty span: first lies above last, so a loop from first to last
    // does not run until Include has been called.
    int first = INT_MAX;
    int last = INT_MIN;

    void Include(int from, int to)
    {
        first = std::min(first, from);
        last = std::max(last, to);
    }
};

/// Channel sums and pixel count of one layer.
struct LayerSums {
    long long blue = 0;
    long long green = 0;
    long long red = 0;
    long long count = 0;

    void Add(const LayerSums& other)
    {
        blue += other.blue;
        green += other.green;
        red += other.red;
        count += other.count;
    }
    // A sign of -1 takes a pixel out again, for a layer that loses it to a later one.
    void Add(std::uint32_t argb, int sign)
    {
        blue += sign * static_cast<long long>(argb & 0xFF);
        green += sign * static_cast<long long>((argb >> 8) & 0xFF);
        red += sign * static_cast<long long>((argb >> 16) & 0xFF);
        count += sign;
    }
    ColorRef Average() const
    {
        // The count can fall back to 0 when later layers cover the whole layer, and the division
        // below must not see that.
        if (count < 1)
            return kEmptyLayerColor;
        return MakeColorRef(static_cast<std::uint8_t>(red / count), static_cast<std::uint8_t>(green / count),
            static_cast<std::uint8_t>(blue / count));
    }
};

/// The fill's outline in pixels, one closed contour per run of points that a contour start begins.
std::vector<std::vector<CPoint2D>> PixelContours(CVectorObject& fill, const CAffineTransformation& toPixels)
{
    if (fill.CurvePoints().empty())
        fill.RebuildCurves();
    std::vector<std::vector<CPoint2D>> contours;
    for (const DigitizePt& point : fill.CurvePoints()) {
        // The test for an empty list opens a contour even if the first point is not an
        // OutlineStart, so that back() has something to refer to.
        if (contours.empty() || point.GetType() == PointKind::OutlineStart)
            contours.emplace_back();
        CPoint2D pixel = point.GetPoint();
        toPixels.TransformPoint(pixel);
        contours.back().push_back(pixel);
    }
    return contours;
}

/// Appends to each row's list where the edge crosses the row's centre line.
void AddCrossings(CPoint2D a, CPoint2D b, int height, std::vector<std::vector<double>>& rows, RowSpan& touched)
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    if (a.y == b.y)
        return;
    if (a.y > b.y)
        std::swap(a, b);
    if (b.y < 0 || a.y >= height)
        return;
    // The rows are those whose centre lies in [a.y, b.y). An edge from 1.2 to 3.5 gets rows 1 and
    // 2; row 3, with its centre at 3.5, goes to the edge that starts there. A vertex shared by two
    // edges of a rising line is thus counted once, which keeps the crossings in pairs. The limits
    // are applied as doubles, before the cast, so that far-off points do not overflow int.
    const int first = static_cast<int>(std::max(0.0, std::ceil(a.y - 0.5)));
    const int last = static_cast<int>(std::min(height - 1.0, std::ceil(b.y - 0.5) - 1));
    const double slope = (b.x - a.x) / (b.y - a.y);
    if (first <= last)
        touched.Include(first, last);
    for (int row = first; row <= last; ++row) {
        const double centre = row + 0.5;
        if (a.y <= centre && centre < b.y)
            rows[static_cast<std::size_t>(row)].push_back(a.x + slope * (centre - a.y));
    }
}

} // namespace

void CGPColorChangeImageData::BuildLayerMask(const std::vector<std::unique_ptr<CDesign>>& groups,
    const Picture* picture, const CAffineTransformation& pointsToPixels)
{
    PointsToPixels = pointsToPixels;
    const bool fits
        = ImageWidth >= 0 && ImageWidth <= kMaxPictureSide && ImageHeight >= 0 && ImageHeight <= kMaxPictureSide;
    const int width = picture ? picture->Width() : fits ? ImageWidth : 0;
    const int height = picture ? picture->Height() : fits ? ImageHeight : 0;
    PixelRect clip{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(std::max(0, height)));
    std::vector<LayerSums> layers;
    const std::size_t pixels = static_cast<std::size_t>(std::max(0, width)) * rows.size();
    // Without a picture the mask and the colours keep their former contents, while the names and
    // ClipRect are still rebuilt from the claimed size.
    if (picture) {
        LayerColors.clear();
        LayerMask.assign(pixels, 0);
    }
    LayerNames.clear();

    int layer = 0;
    for (const auto& group : groups) {
        ++layer;
        bool named = false;
        for (const auto& child : group->Children()) {
            auto* fill = dynamic_cast<CVectorObject*>(child.get());
            if (!fill || child->ObjectType() != ObjectTypeCode::kVectorFill)
                continue;
            if (!named) {
                LayerNames.push_back(group->GetName());
                layers.emplace_back();
                named = true;
            }
            RowSpan touched;
            // The contours of a fill share the row lists, so a contour inside another one cuts a
            // hole when the crossings are paired. The modulo joins the last point to the first.
            for (const auto& contour : PixelContours(*fill, PointsToPixels))
                for (std::size_t i = 0; i < contour.size(); ++i)
                    AddCrossings(contour[i], contour[(i + 1) % contour.size()], height, rows, touched);
            LayerSums sums;
            for (int y = touched.first; y <= touched.last; ++y) {
                auto& crossings = rows[static_cast<std::size_t>(y)];
                if (crossings.size() > 1) {
                    clip.top = std::min(clip.top, y);
                    clip.bottom = std::max(clip.bottom, y);
                    std::sort(crossings.begin(), crossings.end());
                }
                for (std::size_t pair = 0; pair + 1 < crossings.size(); pair += 2) {
                    // Both ends are rounded and inclusive: crossings at 2.3 and 5.8 give pixels 2
                    // to 6. The differing clamp limits leave a span beside the picture empty, as 0
                    // to -1 on the left or width to width - 1 on the right.
                    const int from = static_cast<int>(std::clamp(std::floor(crossings[pair] + 0.5), 0.0, 1.0 * width));
                    const int to
                        = static_cast<int>(std::clamp(std::floor(crossings[pair + 1] + 0.5), -1.0, width - 1.0));
                    clip.left = std::min(clip.left, from);
                    clip.right = std::max(clip.right, to);
                    if (!picture)
                        continue;
                    for (int x = from; x <= to; ++x) {
                        std::uint8_t& mask = LayerMask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                            + static_cast<std::size_t>(x)];
                        const std::uint32_t argb = picture->Pixel(x, y);
                        // Overlapping spans and further fills of the same group must not count a
                        // pixel twice.
                        if (mask == layer)
                            continue;
                        // The former owner's sums are already in `layers`, so the pixel can be
                        // subtracted there before its byte is overwritten.
                        if (mask > 0 && static_cast<std::size_t>(mask) <= layers.size())
                            layers[mask - 1].Add(argb, -1);
                        mask = static_cast<std::uint8_t>(layer);
                        sums.Add(argb, 1);
                    }
                }
                // The lists are shared by all fills, so leftovers would pair up with the next
                // fill's crossings.
                crossings.clear();
            }
            layers.back().Add(sums);
        }
        if (!named) {
            LayerNames.push_back(group->GetName());
            // A group without fills still takes a number, a name and an entry here, white with a
            // count of 1, so that the three stay in step.
            layers.push_back({kChannelFull, kChannelFull, kChannelFull, 1});
        }
    }

    if (clip.left == INT_MAX || clip.top == INT_MAX) {
        ClipRect = {};
    } else {
        ClipRect = {std::max(0, clip.left - kClipMargin), std::max(0, clip.top - kClipMargin),
            std::min(width, clip.right + kClipMargin), std::min(height, clip.bottom + kClipMargin)};
    }
    if (picture)
        for (const LayerSums& sums : layers)
            LayerColors.push_back(sums.Average());
}

} // namespace corvantia
