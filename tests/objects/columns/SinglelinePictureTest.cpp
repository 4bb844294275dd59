/*
 * Digitises five single lines through the same sequence of moves and clicks that an operator
 * makes, checks that each is completed and that its stitches keep to the column, and draws them
 * side by side in one picture. Each case goes through the main points, DigitizeComplete and two
 * width points in that order, and GenerateStitches runs only once the object is complete.
 */
#include "ColumnOutline.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

constexpr int kCell = 400;

SurfacePoint At(const CPoint2D& p, int cell)
{
    // Leaves a margin of 40, shifts by whole cells and turns y over: (0, 0) in cell 1 becomes
    // pixel (440, 360).
    return {static_cast<int>(p.x + 40) + cell * kCell, kCell - static_cast<int>(p.y + 40)};
}

void DrawLine(PictureSurface& surface, const CSingleline& line, int cell)
{
    const auto polyline = [&](const DigitizePtArray& points, ColorRef colour) {
        surface.SetPen(Pen{colour, 1, PenStyle::Solid});
        std::vector<SurfacePoint> drawn;
        for (const DigitizePt& p : points)
            drawn.push_back(At(p.GetPoint(), cell));
        surface.Polyline(drawn);
    };
    polyline(line.m_outlinePts1, MakeColorRef(200, 60, 40));
    polyline(line.m_outlinePts2, MakeColorRef(200, 60, 40));
    polyline(line.m_outlinePts0, MakeColorRef(40, 160, 40));
    // The stitches are drawn last, so they lie on top of the outlines.
    surface.SetPen(Pen{MakeColorRef(20, 20, 120), 1, PenStyle::Solid});
    std::vector<SurfacePoint> stitches;
    for (const CExpandedPoint& s : line.m_stitches)
        stitches.push_back(At(s.GetPoint2D(), cell));
    surface.Polyline(stitches);
}

TEST(SinglelinePicture, EachPositionOnACurvedLineWithCorners)
{
    RegisterDesignCoreClasses();
    PictureSurface surface(5 * kCell, kCell);
    struct Case {
        std::uint32_t position;
        int percent;
        double width;
        bool closed;
    };
    int cell = 0;
    for (const Case& c : {Case{SinglelinePosition::kCentre, 50, 40, false},
             Case{SinglelinePosition::kLeft, 50, 30, false}, Case{SinglelinePosition::kRight, 50, 30, false},
             Case{SinglelinePosition::kCustom, 25, 40, false}, Case{SinglelinePosition::kCentre, 50, 30, true}}) {
        SCOPED_TRACE(cell);
        CSingleline line(c.position, nullptr);
        line.m_nCustomPercent = c.percent;
        // Clicked as the view does: a straight start, a right-angle corner, then a curve.
        const CPoint2D clicks[] = {{0, 0}, {200, 0}, {200, 150}, {120, 230}, {20, 300}};
        const CPoint2D ring[] = {{0, 0}, {300, 0}, {300, 300}, {0, 300}};
        // Both point lists begin at (0, 0), so this first point suits the closed case as well.
        line.DigitizeAddPoint(clicks[0], nullptr);
        const std::vector<CPoint2D> points = c.closed ? std::vector<CPoint2D>(std::begin(ring), std::end(ring))
                                                      : std::vector<CPoint2D>(std::begin(clicks), std::end(clicks));
        for (const CPoint2D& p : points) {
            line.DigitizeMovePoint(p, 0, nullptr);
            // Only (120, 230) and (20, 300) of the open line are clicked with 3. The ring also has
            // points above y = 200, but the test on c.closed keeps them at 2.
            line.DigitizeClick(p, p.y > 200 && !c.closed ? 3 : 2, 0, 100, nullptr, nullptr);
        }
        // The 0 shows that the line is not finished yet; kObjectComplete comes only with the
        // second width click.
        EXPECT_EQ(line.DigitizeComplete(nullptr, 100, nullptr, 0, c.closed ? 1 : 0), 0);
        const CPoint2D w1 = points.back() + CPoint2D(30, 0);
        line.DigitizeMovePoint(w1, 0, nullptr);
        line.DigitizeClick(w1, 2, 0, 100, nullptr, nullptr);
        // Lies straight above the first width point, so the distance between the two is exactly
        // c.width.
        const CPoint2D w2 = w1 + CPoint2D(0, c.width);
        line.DigitizeMovePoint(w2, 0, nullptr);
        ASSERT_EQ(line.DigitizeClick(w2, 2, 0, 100, nullptr, nullptr), CSingleline::kObjectComplete);
        EXPECT_EQ(line.IsClosed(), c.closed ? 1 : 0);
        line.GenerateStitches(1);
        ASSERT_FALSE(line.m_stitches.empty());
        double worst = 0.0;
        for (const CExpandedPoint& s : line.m_stitches)
            worst = std::max(worst, testing::OutsideColumn(line, s.GetPoint2D()));
        // Stitches may reach outside by half the minimum column width plus 0.5, and the worst one
        // decides.
        EXPECT_LE(worst, line.m_stitchParam.m_dMinColWidth / 2.0 + 0.5);
        DrawLine(surface, line, cell++);
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "singleline-positions.png";
    // WritePng returns an error text, which is empty when the file was written.
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia
