/*
 * Draws a sleeve-shaped zone with a zigzag design as its preview and judges the result by its
 * pixels. One test draws on a flat picture surface; the other renders off screen, once as lines
 * and once as threads. Both install a preview reader that returns the generated design whatever
 * the path, draw, count pixels with OutsideAndThread and then clear the reader, which is shared
 * state that later tests would see. When CORVANTIA_RENDER_DIR is set, the pictures are also
 * written there as PNG files.
 */
#include "products/GarmentFixtures.h"

#include "colors/Oru4Palette.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "products/areas/ApplicationArea3D.h"
#include "render/DrawThread3dGL.h"
#include "render/OffscreenContext.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
// Left, right, top, bottom with y upwards: 500 by 350 units, so a pixel of the full-size picture
// covers half a unit.
const CRect2D kView(-250, 250, 200, -150);
constexpr ColorRef kThread = MakeColorRef(200, 30, 30);

CPoint2D DesignPoint(int x, int y)
{
    // The added half gives the middle of the pixel: pixel (0, 0) is the point (-249.75, 199.75).
    return {kView.left + (x + 0.5) * (kView.right - kView.left) / kWidth,
        kView.top - (y + 0.5) * (kView.top - kView.bottom) / kHeight};
}

/// A satin-like zigzag over the whole extent, in one colour.
PreviewDesignFile ZigzagDesign(const CRect2D& extent)
{
    auto stitches = std::make_unique<CExpStitch>();
    for (int i = 0; i <= 80; ++i)
        stitches->m_stitches.emplace_back(ExpandedFunction::Stitch,
            CPoint2D(extent.left + (extent.right - extent.left) * i / 80, i % 2 ? extent.top : extent.bottom));
    CColorInfo colour;
    colour.m_nColor = static_cast<std::int32_t>(kThread);
    stitches->SetColorInfo(&colour, 0);
    auto design = std::make_unique<CDesign>();
    design->AddChild(std::move(stitches));
    PreviewDesignFile file;
    file.designs.push_back(std::move(design));
    file.extent = extent;
    file.palette = std::make_unique<COru4Palette>();
    file.palette->SetColor(0, static_cast<std::int32_t>(kThread));
    file.palette->SetNumColors(1);
    return file;
}

/// Whether the point lies in the band between the rails of the sleeve, widened by a margin.
bool InBand(const CPoint2D& p, double margin)
{
    // The upper rail runs (-200, 100), (0, 140), (200, 100), the lower one (-100, -100), (0, -80), (100, -100).
    const double across = (p.y + 100) / 200;
    // across is 0 at y = -100 and 1 at y = 100, so the half width grows from 100 to 200; at y = 0
    // it is 150.
    const double halfWidth = 100 + 100 * across;
    const double top = 100 + 40 * (1 - std::abs(p.x) / 200);
    const double bottom = -100 + 20 * (1 - std::abs(p.x) / 100);
    // The lower limit is held to -100 or below. At x = 0, where the rail is at -80, points down to
    // -100 still count as inside.
    return std::abs(p.x) <= halfWidth + margin && p.y <= top + margin && p.y >= std::min(bottom, -100.0) - margin;
}

std::unique_ptr<CApplicationArea3D> SleeveWithPreview()
{
    auto zone = std::make_unique<CApplicationArea3D>();
    for (const CPoint2D& p : {CPoint2D(-200, 100), CPoint2D(0, 140), CPoint2D(200, 100)})
        zone->LowerRail().Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(-100, -100), CPoint2D(0, -80), CPoint2D(100, -100)})
        zone->UpperRail().Append(p, PointKind::Corner);
    zone->Preview = 1;
    zone->SetPreviewFile("zigzag.ziv");
    // Must follow the filling of both rails, because the surface is worked out from them.
    zone->CalcWireframeAt({}, 4);
    return zone;
}

/// Counts the drawn pixels of a picture of the view outside the band and those of the thread's colour.
std::pair<int, int> OutsideAndThread(const Picture& picture, bool transparentGround)
{
    int outside = 0;
    int thread = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t argb = picture.Pixel(x, y);
            const bool drawn = transparentGround ? (argb >> 24) != 0 : (argb & 0xFFFFFF) != 0xFFFFFF;
            if (!drawn)
                continue;
            // Scales the pixel to the kWidth by kHeight grid that DesignPoint expects; in a
            // picture 500 wide, x is doubled. The margin of 6 is in design units.
            outside += InBand(DesignPoint(x * kWidth / picture.Width(), y * kHeight / picture.Height()), 6) ? 0 : 1;
            const int red = (argb >> 16) & 0xFF;
            const int green = (argb >> 8) & 0xFF;
            // Red must clearly outweigh green. The thread (200, 30, 30) passes with 200 > 80,
            // while white fails, as 255 is not above 530.
            thread += red > 2 * green + 20 ? 1 : 0;
        }
    return {outside, thread};
}

TEST(ApplicationArea3DRender, OnAFlatViewThePreviewIsBentOntoThePictureBetweenTheRungs)
{
    RegisterGarmentFixtures();
    SetPreviewDesignReader(
        [](const std::filesystem::path&) { return std::optional(ZigzagDesign(CRect2D(-150, 150, 60, -60))); });
    auto zone = SleeveWithPreview();
    // The view shows the design at 100 %, y upwards, its top left corner at the view's.
    PictureSurface surface(500, 350, kWhite);
    // The view's corner (-250, 200) lands on pixel (0, 0) and the design's origin on (250, 200).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, -kView.left, kView.top});
    COutlineDrawParams params(surface, 100, {});
    zone->Draw(params);
    zone->DrawEntryExitMarks(params, 1, nullptr);
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        WritePng(surface.GetPicture(), std::filesystem::path(folder) / "zone-view.png");
    const auto [outside, thread] = OutsideAndThread(surface.GetPicture(), false);
    EXPECT_EQ(outside, 0) << "nothing is drawn off the surface";
    EXPECT_GT(thread, 500) << "the preview's thread shows";
    SetPreviewDesignReader(nullptr);
}

TEST(ApplicationArea3DRender, APreviewDesignLiesOnTheSurfaceBetweenTheRails)
{
    // Leaves before the reader is installed, so a skipped run has nothing to clear.
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    RegisterGarmentFixtures();
    SetPreviewDesignReader(
        [](const std::filesystem::path&) { return std::optional(ZigzagDesign(CRect2D(-150, 150, 60, -60))); });
    for (const bool threeD : {false, true}) {
        SCOPED_TRACE(threeD ? "threads" : "lines");
        std::vector<std::unique_ptr<CDesign>> designs;
        designs.push_back(std::make_unique<CDesign>());
        designs.back()->AddChild(SleeveWithPreview());
        COru4Palette palette;
        // The parameters need a surface, but the picture judged below is the one RenderToPicture
        // returns.
        PictureSurface sink(1, 1, 0xFFFFFFFF);
        COutlineDrawParams params(sink, 100, {});
        params.m_b3D = threeD ? 1 : 0;
        params.m_bRenderAll = 1;
        const std::optional<Picture> picture = CDrawThread3dGL::RenderToPicture(
            RenderScene{&designs, &palette}, kView, params, kWidth, kHeight, true, 0);
        ASSERT_TRUE(picture);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            WritePng(*picture, std::filesystem::path(folder) / (threeD ? "zone-3d.png" : "zone-flat.png"));
        const auto [outside, thread] = OutsideAndThread(*picture, true);
        EXPECT_EQ(outside, 0) << "nothing is drawn off the surface";
        // This picture has twice the width and height of the flat view's, so four times the area,
        // in line with 2000 against 500 pixels.
        EXPECT_GT(thread, 2000) << "the preview's thread shows";
    }
    SetPreviewDesignReader(nullptr);
}

} // namespace
} // namespace corvantia::testing
