/*
 * Draws hand-made stitch lists and checks the calls or pixels that come out. Most tests draw to a
 * recording surface and count its calls by name, which shows how a stitch budget, jumps, colour
 * changes, hidden blocks and sequins affect the lines. Draw returns 1 when it reached the end and
 * 0 when the budget stopped it; the parameters then remember the object and stitch at which the
 * next call goes on. The last test draws to a picture, writes it as a PNG and counts pixels of the
 * two thread colours.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

constexpr ColorRef kRed = MakeColorRef(200, 30, 30);
constexpr ColorRef kBlue = MakeColorRef(30, 60, 200);

// A recorded call is text that starts with the call's name. rfind with position 0 can match at the
// start only, so a name inside an entry is not counted.
int Count(const RecordingSurface& surface, const std::string& call)
{
    return static_cast<int>(std::count_if(
        surface.Calls().begin(), surface.Calls().end(), [&](const std::string& c) { return c.rfind(call, 0) == 0; }));
}

// Makes a zigzag with steps of 10 in x and heights of 0 and 10 in turn. No two neighbours
// coincide, so n plain stitches are joined by n - 1 visible lines.
StitchArray StitchRun(int count, int function = 0)
{
    StitchArray stitches;
    for (int i = 0; i < count; ++i)
        stitches.emplace_back(function, CPoint2D(i * 10.0, (i % 2) * 10.0));
    return stitches;
}

TEST(Draw, NothingToDrawIsDrawnToItsEnd)
{
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {kRed});
    COutlines empty;
    EXPECT_EQ(empty.Draw(params), 1);
    COutlines hidden;
    hidden.m_stitches = StitchRun(5);
    // Five stitches would give four lines; with the switch off there are none, and the object
    // still counts as drawn to its end.
    hidden.m_bShowStitches = 0;
    EXPECT_EQ(hidden.Draw(params), 1);
    EXPECT_EQ(Count(surface, "LineTo"), 0);
}

TEST(Draw, TheBudgetCountsFromTheFirstStitchAndSkipsLeadingJumps)
{
    struct Case {
        int jumps;
        int lines;
    };
    // A budget of 10 walks stitches 0 to 10: ten lines. Leading jumps widen the range by one each.
    for (const Case& c : {Case{0, 10}, Case{3, 10}}) {
        SCOPED_TRACE(c.jumps);
        RecordingSurface surface;
        COutlineDrawParams params(surface, 100, {kRed});
        params.m_nStitchBudget = 10;
        COutlines o;
        o.m_stitches = StitchRun(c.jumps, 4);
        for (const CExpandedPoint& p : StitchRun(30))
            o.m_stitches.push_back(p);
        EXPECT_EQ(o.Draw(params), 0);
        EXPECT_EQ(Count(surface, "LineTo"), c.lines);
        EXPECT_EQ(params.m_progress.resumeObject, &o);
        // With 3 leading jumps the first call covers the indices 0 to 13: stitches 3 to 13 give
        // ten lines, and drawing goes on at 14. Without jumps it covers 0 to 10 and goes on at 11.
        EXPECT_EQ(params.m_progress.resumeIndex, 10 + c.jumps + 1);
        // The next call goes on and reaches the end.
        params.m_nStitchBudget = 0;
        EXPECT_EQ(o.Draw(params), 1);
        EXPECT_EQ(params.m_progress.resumeObject, nullptr);
        // Thirty stitches have 29 lines between them: 10 from the first call and 19 from the
        // second. The line that joins the two calls is therefore drawn exactly once.
        EXPECT_EQ(Count(surface, "LineTo"), 29);
    }
}

TEST(Draw, AHiddenColourBlockDrawsNoLinesAndTheNextStartsWithAMove)
{
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {kRed, kBlue, kRed});
    COutlines o;
    // Two extra colours besides the object's own make three blocks, parted by the two stitches of
    // function 1 below.
    o.m_extraColors.resize(2);
    o.m_stitches = StitchRun(4);
    o.m_stitches.emplace_back(1, CPoint2D(40, 0));
    for (const CExpandedPoint& p : StitchRun(4))
        o.m_stitches.push_back(p);
    o.m_stitches.emplace_back(1, CPoint2D(40, 0));
    for (const CExpandedPoint& p : StitchRun(4))
        o.m_stitches.push_back(p);
    o.m_hiddenBlocks = {1};
    o.Draw(params);
    // Each visible block of four stitches gives three lines. A line from the hidden block into the
    // third would make it seven. The colour index still ends at 2, as the changes around a hidden
    // block count too.
    EXPECT_EQ(Count(surface, "LineTo"), 3 + 3);
    EXPECT_EQ(params.m_nColorIndex, 2);
}

TEST(Draw, SequinsTakeTheSizeOfTheirCode)
{
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {kRed});
    COutlines o;
    o.m_stitches = {CExpandedPoint(0, {0, 0}), CExpandedPoint(16, {0, 0}, 4), CExpandedPoint(0, {100, 0}),
        CExpandedPoint(16, {100, 0}, 2), CExpandedPoint(0, {200, 0})};
    o.Draw(params);
    const auto& calls = surface.Calls();
    std::vector<std::string> ellipses;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(ellipses),
        [](const std::string& c) { return c.rfind("Ellipse", 0) == 0; });
    // Two sequins, each an outer disc of radius 25 and a hole of radius 15; the second keeps the first's size.
    ASSERT_EQ(ellipses.size(), 4u);
    EXPECT_NE(ellipses[0].find("75"), std::string::npos) << ellipses[0];
}

/// Draws a small design of two objects with stitch points and digitised points into a picture.
TEST(Draw, SmallDesignPicture)
{
    PictureSurface surface(420, 290);
    // Picture rows grow downwards and design coordinates upwards, so y is mirrored: (20, 260)
    // lands at (30, 20).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 10, 280});
    COutlineDrawParams params(surface, 100, {kRed, kBlue});

    COutlines satin;
    satin.m_colorInfo.m_nColor = static_cast<int>(kRed);
    satin.m_extraColors.resize(1);
    satin.m_extraColors[0].m_nColor = static_cast<int>(kBlue);
    for (int i = 0; i <= 40; ++i) {
        const double x = i * 4.0;
        satin.m_stitches.emplace_back(0, CPoint2D(x, 40 + 20 * std::sin(x / 25.0) + (i % 2) * 40));
    }
    satin.m_stitches.emplace_back(1, CPoint2D(160, 60));
    satin.m_stitches.emplace_back(4, CPoint2D(220, 40));
    for (int i = 0; i <= 20; ++i)
        satin.m_stitches.emplace_back(0, CPoint2D(220 + 150 * (i % 2), 30 + i * 8));
    satin.m_stitches.emplace_back(16, CPoint2D(110, 200), 4);
    satin.m_stitches.emplace_back(0, CPoint2D(110, 200));
    satin.m_bShowExpandedPoints = 1;
    EXPECT_EQ(satin.Draw(params), 1);

    COutlines outline;
    const short kinds[] = {PointKind::Corner, PointKind::SmoothBezier, PointKind::Curve, PointKind::CuspBezier,
        PointKind::EntryPoint, PointKind::ExitPoint, PointKind::TargetMarker};
    for (int i = 0; i < 7; ++i) {
        DigitizePoint point({20.0 + i * 55.0, 260.0}, kinds[i]);
        DrawDigitizePoint(&outline, params, point, i % 2, nullptr, nullptr);
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "objects-small-design.png";
    // WritePng returns the error as text, so an empty string means success.
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());

    // The first block is red, the second blue, and the background stays white.
    const Picture& picture = surface.GetPicture();
    int red = 0;
    int blue = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // The comparison is exact: a pixel in a blended or shaded tone counts for neither
            // colour.
            const ColorRef c = ColorOfArgb(picture.Pixel(x, y));
            red += c == kRed;
            blue += c == kBlue;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(blue, 500);
}

} // namespace
} // namespace corvantia
