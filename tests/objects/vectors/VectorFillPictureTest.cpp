/*
 * Draws vector fills on an in-memory surface and judges them by their pixels. Shape builds a fill
 * from corner rings, its Draw paints through a COutlineDrawParams bound to the surface, and the
 * tests then sample or count exact colours. The surface transform turns y upwards, so a design
 * height y is looked up in the picture row given by the offset less y. The pictures are also
 * written to the test's temporary directory, with their paths printed, so they can be looked at.
 */
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

// The three colours differ, so a pixel tells whether brush, pen or thread painted it.
constexpr ColorRef kFill = MakeColorRef(40, 110, 200);
constexpr ColorRef kPen = MakeColorRef(200, 30, 30);
constexpr ColorRef kThread = MakeColorRef(0, 140, 60);

// Rings are given without repeating their first corner, and the start kind on that corner opens a
// new contour.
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
    // Only exact matches count, so a pixel blended at an edge is left out and the limits in the
    // tests are kept loose.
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
    // The matrix maps y to 285 - y, so a point at height 60 lands in row 225.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 285});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kThread});
    EXPECT_EQ(ring->Draw(params), 1);
    EXPECT_EQ(guide->Draw(params), 1);
    params.SetColor(kThread);
    // The qualified call bypasses virtual dispatch and runs the base class's drawing on the same
    // object, in the colour just set.
    EXPECT_EQ(guide->COutlines::Draw(params), 1);

    const auto path = std::filesystem::path(::testing::TempDir()) / "vector-fill-hole-and-template.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    const Picture& picture = surface.GetPicture();
    // The area is filled, its hole is not, and the outline is drawn in the pen.
    EXPECT_EQ(PixelAt(picture, 60, 285 - 60), kFill);
    // At height 120 the triangular hole reaches from about x = 104 to 176, so x = 140 is well
    // inside it.
    EXPECT_NE(PixelAt(picture, 140, 285 - 120), kFill);
    // Square and triangle have about 1300 units of outline at one pixel a unit, so 500 leaves
    // ample room for blended pixels.
    EXPECT_GT(CountPixels(picture, kPen), 500);
    EXPECT_GT(CountPixels(picture, kThread), 300);
}

TEST(VectorFillPicture, ATracedOutlineSmoothedStronglyBecomesFewCurves)
{
    RegisterDesignCoreClasses();
    // A wobbly traced circle of 90 points, drawn as it came and smoothed at level 80.
    std::vector<CPoint2D> trace;
    for (int i = 0; i < 90; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / 90.0;
        // The remainder runs 0, 1, 2, so the radius repeats 109, 110, 111 and the wobble is the
        // same on every run.
        const double r = 110.0 + 1.0 * ((i * 7) % 3 - 1);
        trace.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    // Both copies come from the same trace and differ in their centre alone, x = 140 and x = 420,
    // so the two circles do not touch.
    auto place = [&](double dx) {
        std::vector<CPoint2D> moved;
        for (const CPoint2D& p : trace)
            moved.emplace_back(p.x + dx, p.y + 140);
        return moved;
    };
    auto raw = Shape({place(140)});
    auto smooth = Shape({place(420)});
    for (CVectorFill* fill : {raw.get(), smooth.get()}) {
        fill->SetFillColor(static_cast<int>(kFill));
        fill->SetLineColor(static_cast<int>(kPen));
        fill->SetLineWidth(2.0);
    }
    smooth->SetSmoothingLevel(80);
    std::size_t fitted = 0;
    // A finished shape keeps its points in its sub-outlines, so the fitted ones are counted there.
    // Fewer than 45 means that over half of the 90 are gone.
    for (const CCmplxFillOutline* sub : smooth->SubOutlines())
        fitted += sub->MainPoints().size();
    EXPECT_LT(fitted, 45u);

    PictureSurface surface(560, 290);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 285});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kThread});
    raw->Draw(params);
    smooth->Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "vector-fill-smoothed.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    EXPECT_EQ(PixelAt(surface.GetPicture(), 420, 285 - 140), kFill);
}

TEST(VectorFillPicture, InvertedDrawingShowsTheShapeAndDrawingItAgainTakesItOff)
{
    RegisterDesignCoreClasses();
    auto ring = Shape({{{20, 20}, {200, 20}, {200, 200}, {20, 200}}, {{80, 80}, {140, 80}, {110, 150}}});
    ring->SetFillColor(static_cast<int>(kFill));
    ring->SetLineColor(static_cast<int>(kPen));
    ring->SetLineWidth(4.0);

    PictureSurface surface(240, 240);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 235});
    COutlineDrawParams background(surface, 100, std::vector<ColorRef>{kThread});
    // The band gives the inverted drawing something other than white to cover, at heights 100 to
    // 130.
    auto under = Shape({{{0, 100}, {240, 100}, {240, 130}, {0, 130}}});
    under->SetFillColor(static_cast<int>(kThread));
    under->Draw(background);
    // This has to be a copy, because the surface goes on being painted and the last comparison
    // needs the picture as it was.
    const Picture before = surface.GetPicture();

    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kThread});
    params.m_bXorDrawing = 1;
    ring->Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "vector-fill-inverted.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    // Inverted over white, the area shows the inverse of its colour's complement: the colour itself.
    EXPECT_EQ(PixelAt(surface.GetPicture(), 50, 235 - 50), kFill);
    // Height 115 lies in the band and in the ring, so inverting must change the thread colour
    // there.
    EXPECT_NE(PixelAt(surface.GetPicture(), 50, 235 - 115), kThread);
    // The drawing must hand the surface back in copy mode, or whatever is painted next would be
    // inverted too.
    EXPECT_EQ(surface.CurrentRasterMode(), RasterMode::Copy);
    ring->Draw(params);
    const Picture& after = surface.GetPicture();
    int differing = 0;
    // Raw pixels are compared instead of colours, so a changed alpha value would count as a
    // difference too.
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            differing += after.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(VectorFillPicture, AShapeTheViewHighlightsIsHatchedAndTheOthersStayFilled)
{
    RegisterDesignCoreClasses();
    auto marked = Shape({{{20, 20}, {140, 20}, {140, 140}, {20, 140}}});
    auto plain = Shape({{{160, 20}, {280, 20}, {280, 140}, {160, 140}}});
    for (CVectorFill* fill : {marked.get(), plain.get()}) {
        fill->SetFillColor(static_cast<int>(kFill));
        fill->SetLineColor(static_cast<int>(kPen));
    }
    PictureSurface surface(300, 160);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 155});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kThread});
    // The hook returns a pointer to this local, so it has to outlive the Draw calls that use it.
    DrawHighlight highlight{true, {marked.get()}};
    int hooks = 0;
    params.m_preDraw = [&] {
        ++hooks;
        return &highlight;
    };
    params.m_nHighlight = 1;
    marked->Draw(params);
    plain->Draw(params);
    // The hook runs once for each shape drawn, including the one that is not listed.
    EXPECT_EQ(hooks, 2);
    const auto path = std::filesystem::path(::testing::TempDir()) / "vector-fill-highlighted.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    const Picture& picture = surface.GetPicture();
    int hatched = 0;
    int filled = 0;
    // The window stays 10 units inside the square, clear of the pen; adding 140 to x gives the
    // same window in the other shape.
    for (int y = 155 - 130; y <= 155 - 30; ++y)
        for (int x = 30; x <= 130; ++x) {
            hatched += PixelAt(picture, x, y) == kFill;
            filled += PixelAt(picture, x + 140, y) == kFill;
        }
    // Two diagonals in every eight pixels of a row are drawn; the other shape is filled whole.
    EXPECT_EQ(filled, 101 * 101);
    // A quarter of 10201 pixels is about 2550, which the limits 2040 and 3400 enclose.
    EXPECT_GT(hatched, 101 * 101 / 5);
    EXPECT_LT(hatched, 101 * 101 / 3);
    // Without the highlight asked, the listed shape is filled whole too.
    params.m_nHighlight = 0;
    marked->Draw(params);
    EXPECT_EQ(PixelAt(surface.GetPicture(), 61, 155 - 60), kFill);
}

} // namespace
} // namespace corvantia
