#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

constexpr ColorRef kFill = MakeColorRef(40, 110, 200);
constexpr ColorRef kPen = MakeColorRef(200, 30, 30);
constexpr ColorRef kThread = MakeColorRef(0, 140, 60);

std::unique_ptr<CVectorFill> Shape(std::initializer_list<std::vector<CPoint2D>> rings)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    for (const auto& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            fill->MainPoints().Append(
                ring[i], static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    fill->CalcWireframeAt({}, 4);
    return fill;
}

int CountPixels(const Picture& picture, ColorRef colour)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += ColorOfArgb(picture.Pixel(x, y)) == colour;
    return count;
}

ColorRef PixelAt(const Picture& picture, int x, int y)
{
    return ColorOfArgb(picture.Pixel(x, y));
}

TEST(VectorFillPicture, AFillWithAHoleAndAStitchedTemplate)
{
    RegisterDesignCoreClasses();
    auto ring = Shape({{{20, 20}, {260, 20}, {260, 260}, {20, 260}}, {{90, 90}, {190, 90}, {140, 200}}});
    ring->SetFillColor(static_cast<int>(kFill));
    ring->SetLineColor(static_cast<int>(kPen));
    ring->SetLineWidth(3.0);

    auto guide = Shape({{{320, 40}, {520, 60}, {480, 240}, {340, 220}}});
    guide->MakeTemplateOutline(false, 25.0, nullptr);
    guide->m_colorInfo.m_nColor = static_cast<std::int32_t>(kThread);
    guide->SetTemplateStitching(1);

    PictureSurface surface(560, 290);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 285});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kThread});
    EXPECT_EQ(ring->Draw(params), 1);
    EXPECT_EQ(guide->Draw(params), 1);
    params.SetColor(kThread);
    EXPECT_EQ(guide->COutlines::Draw(params), 1);

    const auto path = std::filesystem::path(::testing::TempDir()) / "vector-fill-hole-and-template.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    const Picture& picture = surface.GetPicture();
    // The area is filled, its hole is not, and the outline is drawn in the pen.
    EXPECT_EQ(PixelAt(picture, 60, 285 - 60), kFill);
    EXPECT_NE(PixelAt(picture, 140, 285 - 120), kFill);
    EXPECT_GT(CountPixels(picture, kPen), 500);
    EXPECT_GT(CountPixels(picture, kThread), 300);
}

} // namespace
} // namespace corvantia
