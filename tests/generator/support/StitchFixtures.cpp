/*
 * Turns plain positions into digitizing points, reduces stitch lists to positions or a longest
 * length, and draws them as PNG files. Drawing takes three passes over the stitches: bounds, then
 * lines, then needle points.
 */
#include "generator/support/StitchFixtures.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia::test {

std::vector<DigitizePt> Points(const std::vector<CPoint2D>& positions, int type)
{
    std::vector<DigitizePt> points;
    for (const CPoint2D& p : positions)
        points.emplace_back(p, type);
    return points;
}

std::vector<DigitizePt> SmoothRail(const std::vector<CPoint2D>& positions)
{
    std::vector<DigitizePt> points = Points(positions, kCurvePoint);
    // front() and back() need an element; a single position becomes one corner point.
    if (!points.empty()) {
        points.front().SetType(kCornerPoint);
        points.back().SetType(kCornerPoint);
    }
    return points;
}

std::vector<CPoint2D> Positions(const std::vector<CExpandedPoint>& stitches)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& s : stitches)
        positions.push_back(s.GetPoint2D());
    return positions;
}

double LongestStitch(const std::vector<CExpandedPoint>& stitches)
{
    double longest = 0.0;
    // Jumps count as well, since the stitch function is not looked at. Fewer than two stitches
    // give 0.
    for (std::size_t i = 1; i < stitches.size(); ++i)
        longest = std::max(longest, stitches[i - 1].GetPoint2D().Distance(stitches[i].GetPoint2D()));
    return longest;
}

std::filesystem::path PictureFolder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvantia-generator-pictures";
    // Does nothing when the folder already exists, so each call may repeat it.
    std::filesystem::create_directories(folder);
    return folder;
}

void RenderStitches(const std::vector<CExpandedPoint>& stitches, const std::filesystem::path& file, double scale)
{
    // Without stitches the bounds would keep their starting extremes and give no usable picture
    // size, so no file is written.
    if (stitches.empty())
        return;
    // Starting at the opposite extremes lets the first stitch set all four bounds.
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (const CExpandedPoint& s : stitches) {
        minX = std::min(minX, s.GetX2D());
        maxX = std::max(maxX, s.GetX2D());
        minY = std::min(minY, s.GetY2D());
        maxY = std::max(maxY, s.GetY2D());
    }
    constexpr int kMargin = 10;
    // The margin keeps a flat design drawable: a run along x has no height but still gets 20 pixel
    // rows.
    const int width = static_cast<int>((maxX - minX) * scale) + 2 * kMargin;
    const int height = static_cast<int>((maxY - minY) * scale) + 2 * kMargin;
    Picture picture(width, height, 0xffffffff);
    const auto toPixel = [&](const CPoint2D& p) {
        // y points up in the design and down in the picture.
        return std::pair<double, double>{(p.x - minX) * scale + kMargin, (maxY - p.y) * scale + kMargin};
    };
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        // The function of the end point decides whether the line leading to it is a jump; other
        // lines alternate between two blues so that neighbours can be told apart.
        const bool jump = stitches[i].GetFunction() == 4;
        const std::uint32_t colour = jump ? 0xffc0c0c0 : (i % 2 ? 0xff1040a0 : 0xff2060d0);
        const auto [x0, y0] = toPixel(stitches[i - 1].GetPoint2D());
        const auto [x1, y1] = toPixel(stitches[i].GetPoint2D());
        // One step per pixel of the longer axis leaves no gaps. The minimum of 1 avoids a division
        // by zero for stitches shorter than a pixel.
        const int steps = std::max(1, static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
        for (int k = 0; k <= steps; ++k) {
            const int x = static_cast<int>(x0 + (x1 - x0) * k / steps);
            const int y = static_cast<int>(y0 + (y1 - y0) * k / steps);
            if (picture.Contains(x, y))
                picture.SetPixel(x, y, colour);
        }
    }
    // Runs after all lines are drawn, so no later line covers a needle mark.
    for (const CExpandedPoint& s : stitches) {
        const auto [x, y] = toPixel(s.GetPoint2D());
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.Contains(static_cast<int>(x) + dx, static_cast<int>(y) + dy))
                    picture.SetPixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy, 0xffd02020);
    }
    WritePng(picture, file);
}

} // namespace corvantia::test
