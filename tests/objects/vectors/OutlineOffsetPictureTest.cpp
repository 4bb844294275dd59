/*
 * Offsets a star with a square hole inwards and outwards, paints the three outlines over each
 * other pixel by pixel and saves the result as a PNG in the temporary directory for viewing. The
 * automatic check is only on area: the shrunk shape must cover some pixels, but fewer than the
 * original.
 */
#include "objects/vectors/OutlineOffset.h"
#include "objects/vectors/OutlineTests.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>

namespace corvantia {
namespace {

void AppendPolygon(DigitizePtArray& points, const std::vector<CPoint2D>& corners)
{
    // The index runs one past the end and wraps, so the first corner is repeated to close the
    // contour: four corners give five points, and only the first of them is an outline start.
    for (std::size_t i = 0; i <= corners.size(); ++i)
        points.emplace_back(corners[i % corners.size()], i == 0 ? PointKind::OutlineStart : PointKind::Corner);
}

/// A picture of a star with a square hole: grown by 8 units lightest, as drawn in the middle tone, shrunk by
/// 8 units darkest, so that the boundary and the hole are seen moving in opposite directions.
TEST(OutlineOffsetPicture, AStarWithAHoleShrunkAndGrown)
{
    constexpr int kSize = 240;
    std::vector<CPoint2D> star;
    for (int i = 0; i < 10; ++i) {
        // Tips and notches alternate every 36 degrees. Index 0 gives the tip at (120, 230), index
        // 1 a notch at radius 60.
        const double angle = i * 3.141592653589793 / 5.0;
        const double radius = i % 2 == 0 ? 110.0 : 60.0;
        star.emplace_back(120 + radius * std::sin(angle), 120 + radius * std::cos(angle));
    }
    DigitizePtArray original;
    AppendPolygon(original, star);
    AppendPolygon(original, {{100, 100}, {100, 140}, {140, 140}, {140, 100}});
    // The offset changes the array it is given, so each direction starts from its own copy of the
    // original.
    DigitizePtArray shrunk = original;
    OffsetOutline(-8, shrunk, true);
    DigitizePtArray grown = original;
    OffsetOutline(8, grown, true);

    Picture picture(kSize, kSize);
    int shrunkArea = 0, originalArea = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixels are sampled at their centres. The tests run from the grown outline to the
            // shrunk one and later colours replace earlier ones, so the smaller shapes stay
            // visible on top.
            const CPoint2D p(x + 0.5, y + 0.5);
            std::uint32_t argb = 0xffffffff;
            if (PointInContours(grown, p, FillRule::kOddEven))
                argb = 0xffd0d8ff;
            if (PointInContours(original, p, FillRule::kOddEven))
                argb = 0xff8090e0, ++originalArea;
            if (PointInContours(shrunk, p, FillRule::kOddEven))
                argb = 0xff203080, ++shrunkArea;
            // The outline's y axis points up while picture rows count from the top, so y = 0 goes
            // to row 239.
            picture.SetPixel(x, kSize - 1 - y, argb);
        }
    EXPECT_GT(shrunkArea, 0);
    EXPECT_LT(shrunkArea, originalArea);
    const auto path = std::filesystem::temp_directory_path() / "outline-offset-star.png";
    ASSERT_EQ(WritePng(picture, path), "");
    std::cout << "picture: " << path.string() << "\n";
}

} // namespace
} // namespace corvantia
