/*
 * Draws runs, manual stitches and connectors onto an in-memory picture or into a recording
 * renderer, and checks what arrives there. Through builds a stitched object; the test then sets up
 * a surface and draw parameters, chooses the colour and calls Draw, which is expected to return 1.
 * Picture checks count pixels, so they use lower bounds rather than exact totals, except where
 * nothing at all may be drawn. An object whose type changes after it was built has to be stitched
 * again before it is drawn.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/RecordingRenderer.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/runs/Connector.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

constexpr ColorRef kRed = MakeColorRef(220, 0, 0);
constexpr ColorRef kBlue = MakeColorRef(0, 0, 220);
constexpr ColorRef kGreen = MakeColorRef(0, 160, 0);
constexpr ColorRef kOrange = MakeColorRef(230, 120, 0);

// Adds one for each pixel whose colour matches exactly, so a pixel blended with the background
// does not count.
int CountPixels(const Picture& picture, ColorRef colour)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += ColorOfArgb(picture.Pixel(x, y)) == colour;
    return count;
}

// Builds an object of type T from points and their kinds. The order matters: points first, then
// the wireframe calculated from them, then the stitches.
template <class T> std::unique_ptr<T> Through(ColorRef colour, std::initializer_list<std::pair<CPoint2D, short>> nodes)
{
    auto object = std::make_unique<T>();
    object->m_colorInfo.m_nColor = static_cast<std::int32_t>(colour);
    for (const auto& [point, kind] : nodes)
        object->m_mainPoints.Append(point, kind);
    object->CalcWireframeAt({}, 4);
    object->GenerateStitches(1);
    return object;
}

TEST(RunPicture, NormalBeanManualAndConnectorRunsDrawTheirStitches)
{
    RegisterDesignCoreClasses();
    auto normal = Through<CWalk>(kRed, {{{20, 20}, 2}, {{140, 200}, 3}, {{260, 20}, 3}, {{380, 200}, 2}});
    auto bean = Through<CWalk>(kBlue, {{{20, 260}, 2}, {{200, 330}, 2}, {{380, 260}, 2}});
    // Through has already stitched this run as a normal one, so it needs another GenerateStitches
    // after the change to bean.
    bean->SetWalkType(WalkKind::kBean);
    bean->GenerateStitches(1);
    auto manual = Through<CManual>(kGreen, {{{420, 20}, 2}, {{520, 60}, 2}, {{440, 140}, 2}, {{520, 330}, 2}});
    CConnector connector(20, 340, 520, 340, 45, 0);
    connector.m_colorInfo.m_nColor = static_cast<std::int32_t>(kOrange);

    PictureSurface surface(560, 360);
    // Flips the y axis and shifts the picture: a design point (x, y) lands on pixel (x + 10, 350 -
    // y). The connector at y = 340 therefore falls on row 10.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 10, 350});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kRed, kBlue, kGreen, kOrange});
    // These pointers own nothing; the objects they refer to are locals that outlive the drawing
    // loop.
    const std::vector<COutlines*> objects{normal.get(), bean.get(), manual.get(), &connector};
    for (COutlines* object : objects) {
        // The parameters are shared by all four objects, so the colour has to be set again before
        // each Draw.
        params.SetColor(static_cast<ColorRef>(object->m_colorInfo.m_nColor));
        EXPECT_EQ(object->Draw(params), 1);
    }

    // The picture is left in the temporary directory and its path is printed, so that a person can
    // look at it.
    const auto path = std::filesystem::path(::testing::TempDir()) / "runs-normal-bean-manual.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    EXPECT_GT(CountPixels(surface.GetPicture(), kRed), 300);
    EXPECT_GT(CountPixels(surface.GetPicture(), kBlue), 300);
    EXPECT_GT(CountPixels(surface.GetPicture(), kGreen), 200);
    // The connector shows where its needle goes down along the move.
    int marks = 0;
    // Row 10 belongs to the connector alone: the other objects reach no higher than y = 330, which
    // is row 20. Any pixel there that is not white is part of a mark.
    for (int x = 0; x < surface.GetPicture().Width(); ++x)
        marks += ColorOfArgb(surface.GetPicture().Pixel(x, 10)) != MakeColorRef(255, 255, 255);
    EXPECT_GE(marks, 10);
}

TEST(RunPicture, ThroughARendererAJumpRunShowsItsPathAsOneLine)
{
    RegisterDesignCoreClasses();
    auto jump = Through<CWalk>(kRed, {{{0, 0}, 2}, {{100, 0}, 2}, {{100, 50}, 2}});
    jump->SetWalkType(WalkKind::kJump);
    jump->GenerateStitches(1);
    auto normal = Through<CWalk>(kBlue, {{{0, 0}, 2}, {{100, 0}, 2}});
    // Each call draws on a new surface with a new recorder, and returns the recorder by value
    // because the original ends with the call. A null placement draws the run where it lies.
    const auto draw = [](CWalk& walk, CGeneralTransformation* placement) {
        PictureSurface surface(200, 100);
        testing::CallRecorder renderer;
        COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kRed});
        params.SetColor(kRed);
        params.SetRenderer(&renderer);
        if (placement)
            params.m_transformation.Add(placement, false);
        EXPECT_EQ(walk.Draw(params), 1);
        return renderer;
    };
    const testing::CallRecorder plain = draw(*jump, nullptr);
    // Exactly one polyline must exist before front() is read from the list.
    ASSERT_EQ(plain.polylines.size(), 1u);
    EXPECT_EQ(plain.polylines.front().colour, static_cast<std::int32_t>(kRed));
    // The line passes through the run's three corner points themselves, not through stitches
    // spaced along it.
    EXPECT_EQ(plain.polylines.front().vertices, (std::vector<CPoint2D>{{0, 0}, {100, 0}, {100, 50}}));
    EXPECT_TRUE(plain.calls.empty()) << "no stitches are drawn";

    // The transformation is a local of the test and is passed by address, so the draw parameters
    // must not delete it. It moves the run's first corner from (0, 0) to (10, 20).
    CAffineTransformation shift;
    shift.Translate(10.0, 20.0);
    EXPECT_EQ(draw(*jump, &shift).polylines.front().vertices.front(), CPoint2D(10, 20)) << "placed by the pass";
    EXPECT_TRUE(draw(*normal, nullptr).polylines.empty()) << "other runs draw their stitches";
}

TEST(RunPicture, RunsAndManualStitchesDrawTheConnectorThatLeadsToThemWhileTheyShowConnectors)
{
    RegisterDesignCoreClasses();
    std::unique_ptr<COutlines> walk = Through<CWalk>(kRed, {{{100, 50}, 2}, {{300, 50}, 2}});
    std::unique_ptr<COutlines> manual = Through<CManual>(kRed, {{{100, 50}, 2}, {{300, 50}, 2}});
    for (COutlines* object : {walk.get(), manual.get()}) {
        SCOPED_TRACE(object->GetKindName());
        // The connector ends at (100, 50), where the object begins, and comes from the left. It
        // gets its own stitches, since those of the object were generated before it was attached.
        object->SetConnector(std::make_unique<CConnector>(20, 10, 100, 50, 20, 1));
        object->GetConnector()->GenerateStitches(1);
        // Without stitches in the connector, finding no pixels with connectors switched off would
        // prove nothing.
        ASSERT_FALSE(object->GetConnector()->Stitches().empty());
        // Switches connectors on or off, draws on a blank surface and counts the pixels that are
        // not white in columns 0 to 94. The object starts at x = 100, so stopping at 95 leaves a
        // margin and counts only the connector.
        const auto darkPixelsLeftOfTheObject = [&](int showConnectors) {
            object->m_bShowConnectors = showConnectors;
            PictureSurface surface(320, 100);
            COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kRed});
            params.SetColor(kRed);
            EXPECT_EQ(object->Draw(params), 1);
            int count = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 95; ++x)
                    count += ColorOfArgb(surface.GetPicture().Pixel(x, y)) != MakeColorRef(255, 255, 255);
            return count;
        };
        EXPECT_GT(darkPixelsLeftOfTheObject(1), 0) << "the needle marks along the move";
        EXPECT_EQ(darkPixelsLeftOfTheObject(0), 0);
    }
}

} // namespace
} // namespace corvantia
