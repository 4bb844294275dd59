#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

constexpr int kCell = 400;

/// A column turning a right angle: along x, then up; 60 wide.
std::unique_ptr<CColumn1> RightAngle(int flags)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300)})
        column->m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 60), CPoint2D(240, 60), CPoint2D(240, 300)})
        column->m_rail2Points.Append(p, PointKind::Corner);
    column->m_nCornerFlags = flags;
    column->m_fCornerAngleA = 100.0f;
    column->m_fCornerAngleB = 100.0f;
    column->m_nCornerMaxSpan = 400;
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    return column;
}

/// How far a point lies outside the column's outline (0 inside).
double Outside(const CColumn& column, const CPoint2D& p)
{
    std::vector<CPoint2D> polygon;
    for (const DigitizePt& q : column.m_outlinePts1)
        polygon.push_back(q.GetPoint());
    for (auto it = column.m_outlinePts2.rbegin(); it != column.m_outlinePts2.rend(); ++it)
        polygon.push_back(it->GetPoint());
    bool inside = false;
    double nearest = 1e300;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CPoint2D& a = polygon[i];
        const CPoint2D& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        CPoint2D foot;
        nearest = std::min(nearest, PointToSegmentDistance(a, b, p, foot));
    }
    return inside ? 0.0 : nearest;
}

/// Where a design point lands in a cell of the picture; `origin` is the design point at the cell's lower left.
struct CellMapping {
    int cellX = 0;
    int cellY = 0;
    double scale = 1.0;
    CPoint2D origin{-40, -40};
};

SurfacePoint At(const CPoint2D& p, const CellMapping& m)
{
    return {static_cast<int>((p.x - m.origin.x) * m.scale) + m.cellX * kCell,
        kCell - static_cast<int>((p.y - m.origin.y) * m.scale) + m.cellY * kCell};
}

void DrawColumn(PictureSurface& surface, const CColumn& column, const CellMapping& m)
{
    surface.SetPen(Pen{MakeColorRef(200, 60, 40), 1, PenStyle::Solid});
    for (const DigitizePtArray* rail : {&column.m_outlinePts1, &column.m_outlinePts2}) {
        std::vector<SurfacePoint> line;
        for (const DigitizePt& p : *rail)
            line.push_back(At(p.GetPoint(), m));
        surface.Polyline(line);
    }
    surface.SetPen(Pen{MakeColorRef(20, 20, 120), 1, PenStyle::Solid});
    std::vector<SurfacePoint> stitches;
    for (const CExpandedPoint& s : column.m_stitches)
        stitches.push_back(At(s.GetPoint2D(), m));
    surface.Polyline(stitches);
}

TEST(ColumnPicture, EachKindAndCornerTreatment)
{
    PictureSurface surface(5 * kCell, 2 * kCell);

    CColumn1 pairs(nullptr);
    const CPoint2D clicks[]
        = {{0, 100}, {20, 160}, {120, 40}, {140, 110}, {260, 120}, {240, 190}, {320, 260}, {280, 300}};
    pairs.DigitizeAddPoint(clicks[0], nullptr);
    for (const CPoint2D& p : clicks) {
        pairs.DigitizeMovePoint(p, 0, nullptr);
        pairs.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
    }
    ASSERT_NE(pairs.DigitizeComplete(nullptr, 100, nullptr, {}, 0), 0);
    pairs.CalcWireframeAt({}, 4);
    pairs.GenerateStitches(1);
    DrawColumn(surface, pairs, {0, 0});

    CColumn2 rails(nullptr);
    rails.DigitizeAddPoint({0, 40}, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 40), CPoint2D(150, 0), CPoint2D(300, 60)}) {
        rails.DigitizeMovePoint(p, 0, nullptr);
        rails.DigitizeClick(p, p.x == 150 ? 3 : 2, 0, 100, nullptr, nullptr);
    }
    rails.DigitizeComplete(nullptr, 100, nullptr, {}, 0);
    for (const CPoint2D& p : {CPoint2D(0, 120), CPoint2D(100, 100), CPoint2D(200, 130), CPoint2D(300, 160)}) {
        rails.DigitizeMovePoint(p, 0, nullptr);
        rails.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
    }
    ASSERT_NE(rails.DigitizeComplete(nullptr, 100, nullptr, {}, 0), 0);
    rails.CalcWireframeAt({}, 4);
    rails.GenerateStitches(1);
    DrawColumn(surface, rails, {1, 0});

    struct Case {
        int flags;
        std::size_t pieces;
    };
    int cell = 0;
    for (const Case& c : {Case{0, 0}, Case{CornerFlag::kCap, 2}, Case{CornerFlag::kMiterType1, 0},
             Case{CornerFlag::kMiterType2, 2}, Case{CornerFlag::kSmooth, 0}}) {
        SCOPED_TRACE(c.flags);
        auto column = RightAngle(c.flags);
        EXPECT_EQ(column->GetPieces().size(), c.pieces);
        ASSERT_FALSE(column->m_stitches.empty());
        double worst = 0.0;
        for (const CExpandedPoint& s : column->m_stitches)
            worst = std::max(worst, Outside(*column, s.GetPoint2D()));
        // Rungs narrower than the least column width are widened to it, at the tips of the cut corners too.
        EXPECT_LE(worst, column->m_stitchParam.m_dMinColWidth / 2.0 + 0.5);
        DrawColumn(surface, *column, {cell, 1});
        // The corner itself, three times larger.
        PictureSurface closeUp(kCell, kCell);
        DrawColumn(closeUp, *column, {0, 0, 3.0, CPoint2D(190, -10)});
        const auto name = "columns-corner-" + std::to_string(cell++) + ".png";
        EXPECT_EQ(WritePng(closeUp.GetPicture(), std::filesystem::path(::testing::TempDir()) / name), "");
    }
    // Closed square rings: the closing corner is treated last, on the rails as the other corners left them.
    cell = 2;
    for (int flags : {CornerFlag::kCap, CornerFlag::kMiterType2, CornerFlag::kSmooth}) {
        SCOPED_TRACE(flags);
        CColumn1 ring(nullptr);
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300), CPoint2D(0, 300)}) {
            ring.m_rail1Points.Append(p, PointKind::Corner);
            ring.m_rail2Points.Append(CPoint2D(p.x == 0 ? 50 : 250, p.y == 0 ? 50 : 250), PointKind::Corner);
        }
        ring.FinishOutline(0);
        ring.m_nCornerFlags = flags;
        ring.m_fCornerAngleA = 100.0f;
        ring.m_fCornerAngleB = 100.0f;
        ring.m_nCornerMaxSpan = 400;
        ring.GenerateStitches(1);
        EXPECT_FALSE(ring.m_stitches.empty());
        DrawColumn(surface, ring, {cell++, 0});
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "columns-kinds-and-corners.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia
