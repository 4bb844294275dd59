/*
 * Builds a small nested design of stitched walks and colour changes, draws it into an in-memory
 * picture and writes that as a PNG to the test temp directory. A recursive helper draws the
 * wireframes first, then the design draws its stitches, both through the same parameters and
 * surface. The test checks the palette position and counts pixels per thread colour.
 */
#include "DesignFixtures.h"

#include "objects/core/OutlineDrawParams.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia::testing {
namespace {

constexpr ColorRef kGreen = 0x00A000;

/// A walk along a wireframe: its outline of corners and curve points, and stitches every 12 units along it.
std::unique_ptr<FixtureStitchObject> WalkAlong(ColorRef colour, std::initializer_list<std::pair<CPoint2D, short>> nodes)
{
    auto walk = std::make_unique<FixtureStitchObject>();
    walk->m_colorInfo.m_nColor = static_cast<std::int32_t>(colour);
    for (const auto& [point, kind] : nodes)
        walk->m_mainPoints.Append(point, kind);
    walk->CalcWireframePoints(walk->m_mainPoints, walk->m_outlinePts0, 1.0, false);
    const DigitizePtArray& wireframe = walk->m_outlinePts0;
    walk->m_stitches.emplace_back(0, wireframe.front().GetPoint());
    double carried = 0.0;
    // Places stitches by distance along the whole wireframe, not per segment. carried is the
    // length walked since the last stitch, so a first segment of 30 gets stitches at 12 and 24,
    // leaves 6, and the next one starts at 6. As carried stays below 12, at starts above 0, and a
    // segment of zero length adds nothing and never divides by its length.
    for (std::size_t i = 1; i < wireframe.size(); ++i) {
        const CPoint2D a = wireframe[i - 1].GetPoint();
        const CPoint2D b = wireframe[i].GetPoint();
        const double length = a.Distance(b);
        for (double at = 12.0 - carried; at <= length; at += 12.0)
            walk->m_stitches.emplace_back(0, a + (b - a).Scale(at / length));
        carried = std::fmod(carried + length, 12.0);
    }
    // The end gets a stitch whatever the remainder, so the last gap may be shorter than 12.
    walk->m_stitches.emplace_back(0, wireframe.back().GetPoint());
    return walk;
}

void DrawWireframes(CDesign& design, COutlineDrawParams& params)
{
    // Groups are entered and not drawn themselves, so a leaf at any depth is drawn once, with its
    // wireframe lines switched on first.
    for (const auto& child : design.Children()) {
        if (auto* group = dynamic_cast<CDesign*>(child.get())) {
            DrawWireframes(*group, params);
            continue;
        }
        child->m_bShowWireframeLines = 1;
        child->DrawWireframe(child->m_mainPoints, child->m_outlinePts0, params, nullptr, nullptr);
    }
}

TEST(DesignPicture, WireframesAndStitchesOfASmallDesign)
{
    RegisterFixtures();
    CDesign design(0);
    design.AddChild(WalkAlong(kRed, {{{20, 20}, 2}, {{120, 180}, 3}, {{220, 20}, 3}, {{320, 180}, 2}}));
    design.AddChild(std::make_unique<CColorChange>());
    auto group = std::make_unique<CDesign>();
    group->AddChild(WalkAlong(kBlue, {{{40, 240}, 2}, {{200, 330}, 62}, {{360, 240}, 2}}));
    group->AddChild(
        WalkAlong(kBlue, {{{380, 20}, 2}, {{480, 20}, 2}, {{480, 120}, 2}, {{380, 120}, 2}, {{380, 20}, 2}}));
    design.AddChild(std::move(group));
    design.AddChild(std::make_unique<CColorChange>());
    design.AddChild(WalkAlong(kGreen, {{{400, 180}, 2}, {{450, 320}, 3}, {{500, 180}, 2}}));

    PictureSurface surface(540, 360);
    // Moves x by 10 and turns y upwards: the node (20, 20) lands at pixel (30, 330).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 10, 350});
    COutlineDrawParams params(surface, 100, {kRed, kBlue, kGreen});
    params.SetColor(kRed);
    DrawWireframes(design, params);
    EXPECT_EQ(design.DrawDesign(params), 1);
    EXPECT_EQ(params.GetColorIndex(), 2) << "two colour changes stepped the palette twice";

    const auto path = std::filesystem::path(::testing::TempDir()) / "design-wireframes-and-stitches.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());

    int red = 0;
    int blue = 0;
    int green = 0;
    const Picture& picture = surface.GetPicture();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // Only exact matches count, so pixels of a blended shade are left out, and the limits
            // below are lower bounds.
            const ColorRef c = ColorOfArgb(picture.Pixel(x, y));
            red += c == kRed;
            blue += c == kBlue;
            green += c == kGreen;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(blue, 200);
    EXPECT_GT(green, 100);
}

} // namespace
} // namespace corvantia::testing
