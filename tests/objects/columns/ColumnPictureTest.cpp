/*
 * Generates stitches for cornered, digitised, ring-shaped and effect-bent columns, measures how
 * far the stitches stray outside the column, and draws the results into PNG pictures in the test
 * temporary folder. Corner and Bend build columns from fixed rails; Corner also generates the
 * stitches, while Bend leaves that to its caller. DrawColumn reads the computed rails and the
 * stitches, so both must exist before it is called, and it sends each point through At to reach
 * its cell. The tests that draw fill one surface cell by cell and write it after the last cell.
 */
#include "ColumnOutline.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillClasses.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

// Side of a square picture cell in pixels. At also subtracts from it to turn the y axis over, so
// surfaces are sized in whole multiples of it.
constexpr int kCell = 400;

/// The rails of a column 60 wide that turns left by 90 degrees or, sharp, by 135 degrees.
struct CornerRails {
    std::vector<CPoint2D> first;
    std::vector<CPoint2D> second;
};
const CornerRails kRightAngle{{{0, 0}, {300, 0}, {300, 300}}, {{0, 60}, {240, 60}, {240, 300}}};
// The slanting legs run along x + y = 372.4 and x + y = 287.6, which are 84.8 / sqrt(2), or about
// 60, apart: the same width as the level legs.
const CornerRails kSharp{{{0, 0}, {372.4, 0}, {144.4, 228}}, {{0, 60}, {227.6, 60}, {102, 185.6}}};

// Builds a column with one corner and generates its stitches once. The corner settings go in
// before GenerateStitches so that this first run already uses them. The caller owns the column and
// may change a setting and generate again.
std::unique_ptr<CColumn1> Corner(const CornerRails& rails, int flags)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (const CPoint2D& p : rails.first)
        column->m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : rails.second)
        column->m_rail2Points.Append(p, PointKind::Corner);
    column->m_nCornerFlags = flags;
    // These limits are the same for every treatment, so two cases on the same rails differ only in
    // their flags.
    column->m_fCornerAngleA = 100.0f;
    column->m_fCornerAngleB = 100.0f;
    column->m_nCornerMaxSpan = 400;
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    return column;
}

/// Where a design point lands in a cell of the picture; `origin` is the design point at the cell's lower left.
struct CellMapping {
    // Cells count from the left in x and from the top in y.
    int cellX = 0;
    int cellY = 0;
    // Pixels per design unit. At 1 a cell shows 400 units, with the default origin from -40 to
    // 360, which leaves a margin round a column of 300.
    double scale = 1.0;
    CPoint2D origin{-40, -40};
};

// Design y grows upwards and picture y downwards, so y is taken from the cell's lower edge. With
// the default mapping in cell {1, 0}, the point (0, 0) lands at x = 40 + 400 = 440 and y = 400 -
// 40 = 360. Nothing is clipped here: a point beyond the cell's range lands in a neighbouring cell.
SurfacePoint At(const CPoint2D& p, const CellMapping& m)
{
    return {static_cast<int>((p.x - m.origin.x) * m.scale) + m.cellX * kCell,
        kCell - static_cast<int>((p.y - m.origin.y) * m.scale) + m.cellY * kCell};
}

// Draws the computed rails first and the stitches over them, so where they meet the stitch colour
// stays visible.
void DrawColumn(PictureSurface& surface, const CColumn& column, const CellMapping& m)
{
    surface.SetPen(Pen{MakeColorRef(200, 60, 40), 1, PenStyle::Solid});
    // Each rail gets a polyline of its own; a shared one would join the end of the first rail to
    // the start of the second.
    for (const DigitizePtArray* rail : {&column.m_outlinePts1, &column.m_outlinePts2}) {
        std::vector<SurfacePoint> line;
        for (const DigitizePt& p : *rail)
            line.push_back(At(p.GetPoint(), m));
        surface.Polyline(line);
    }
    surface.SetPen(Pen{MakeColorRef(20, 20, 120), 1, PenStyle::Solid});
    // One line through the stitches in sewing order, so a stitch that crosses open ground shows in
    // the picture.
    std::vector<SurfacePoint> stitches;
    for (const CExpandedPoint& s : column.m_stitches)
        stitches.push_back(At(s.GetPoint2D(), m));
    surface.Polyline(stitches);
}

// The strict form of the outline check: with the least width at zero, nothing may push a stitch
// past the rails, and the bound is rounding error alone.
TEST(ColumnPicture, WithoutALeastWidthNoStitchOfATreatedCornerLeavesTheColumn)
{
    for (const int flags : {CornerFlag::kCap, CornerFlag::kMiterType1, CornerFlag::kMiterType2, CornerFlag::kSmooth}) {
        SCOPED_TRACE(flags);
        for (const CornerRails* rails : {&kRightAngle, &kSharp}) {
            // The loop runs over pointers to the two constants, so comparing addresses is enough
            // to tell which rails are in use.
            SCOPED_TRACE(rails == &kSharp ? "sharp" : "right angle");
            auto column = Corner(*rails, flags);
            // No pull compensation and no widening of short rungs: the stitches keep to the rails.
            column->m_stitchParam.m_dMinColWidth = 0.0;
            // Corner has already generated stitches with the default least width. The zero takes
            // effect only through this second run.
            column->GenerateStitches(1);
            // Without stitches the loop below would not run, worst would stay 0 and the check
            // would pass on nothing.
            ASSERT_FALSE(column->m_stitches.empty());
            double worst = 0.0;
            for (std::size_t i = 1; i < column->m_stitches.size(); ++i) {
                const CPoint2D from = column->m_stitches[i - 1].GetPoint2D();
                const CPoint2D to = column->m_stitches[i].GetPoint2D();
                // Both ends of a stitch can lie on the rails while its middle does not. On the
                // right angle, a stitch from (200, 60) to (240, 100) passes through (220, 80),
                // which is outside the inner corner.
                for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0})
                    worst = std::max(worst, testing::OutsideColumn(*column, from + (to - from) * t));
            }
            EXPECT_LE(worst, 1e-6);
        }
    }
}

// Fills a sheet of five by three cells. The top row holds a column from point pairs, one from two
// rails and three closed rings; the middle row holds the right angle and the bottom row the sharp
// corner, with one treatment per column of the sheet.
TEST(ColumnPicture, EachKindAndCornerTreatment)
{
    PictureSurface surface(5 * kCell, 3 * kCell);

    CColumn1 pairs(nullptr);
    const CPoint2D clicks[]
        = {{0, 100}, {20, 160}, {120, 40}, {140, 110}, {260, 120}, {240, 190}, {320, 260}, {280, 300}};
    // The first point is added before the loop, which then moves to the same place and clicks it.
    // Each later click also follows a move to its position, as it would with a real pointer.
    pairs.DigitizeAddPoint(clicks[0], nullptr);
    for (const CPoint2D& p : clicks) {
        pairs.DigitizeMovePoint(p, 0, nullptr);
        pairs.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
    }
    ASSERT_NE(pairs.DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    pairs.CalcWireframeAt({}, 4);
    pairs.GenerateStitches(1);
    DrawColumn(surface, pairs, {0, 0});

    // The two rails are entered one after the other, and with different numbers of points: three
    // on the first and four on the second.
    CColumn2 rails(nullptr);
    rails.DigitizeAddPoint({0, 40}, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 40), CPoint2D(150, 0), CPoint2D(300, 60)}) {
        rails.DigitizeMovePoint(p, 0, nullptr);
        rails.DigitizeClick(p, p.x == 150 ? 3 : 2, 0, 100, nullptr, nullptr);
    }
    // The first call ends the first rail, and the clicks after it go to the second. The call after
    // those finishes the column, and its result is the one asserted.
    rails.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    for (const CPoint2D& p : {CPoint2D(0, 120), CPoint2D(100, 100), CPoint2D(200, 130), CPoint2D(300, 160)}) {
        rails.DigitizeMovePoint(p, 0, nullptr);
        rails.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
    }
    ASSERT_NE(rails.DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    rails.CalcWireframeAt({}, 4);
    rails.GenerateStitches(1);
    DrawColumn(surface, rails, {1, 0});

    struct Case {
        int flags;
        // Expected number of pieces the column is cut into at a right-angled corner, 0 where it
        // stays whole. The sharp corner is not held to it.
        std::size_t pieces;
    };
    // Picks the cell across the sheet and also numbers the close-up files, so it advances once per
    // treatment and not once per rail pair.
    int cell = 0;
    for (const Case& c : {Case{0, 0}, Case{CornerFlag::kCap, 2}, Case{CornerFlag::kMiterType1, 0},
             Case{CornerFlag::kMiterType2, 2}, Case{CornerFlag::kSmooth, 0}}) {
        SCOPED_TRACE(c.flags);
        for (const CornerRails* rails : {&kRightAngle, &kSharp}) {
            const bool sharp = rails == &kSharp;
            SCOPED_TRACE(sharp ? "sharp" : "right angle");
            auto column = Corner(*rails, c.flags);
            if (!sharp) {
                EXPECT_EQ(column->GetPieces().size(), c.pieces);
            }
            ASSERT_FALSE(column->m_stitches.empty());
            double worst = 0.0;
            for (std::size_t i = 1; i < column->m_stitches.size(); ++i) {
                const CPoint2D from = column->m_stitches[i - 1].GetPoint2D();
                const CPoint2D to = column->m_stitches[i].GetPoint2D();
                for (const double t : {0.0, 0.5, 1.0})
                    worst = std::max(worst, testing::OutsideColumn(*column, from + (to - from) * t));
            }
            // Rungs narrower than the least column width are widened to it, at the tips of the cut corners too.
            EXPECT_LE(worst, column->m_stitchParam.m_dMinColWidth / 2.0 + 0.5);
            DrawColumn(surface, *column, {cell, sharp ? 2 : 1});
            if (sharp)
                continue;
            // The corner itself, three times larger.
            PictureSurface closeUp(kCell, kCell);
            // At three pixels per unit the cell spans about 133 units, x from 190 to 323 and y
            // from -10 to 123, which takes in both the outer corner (300, 0) and the inner one
            // (240, 60).
            DrawColumn(closeUp, *column, {0, 0, 3.0, CPoint2D(190, -10)});
            const auto name = "columns-corner-" + std::to_string(cell) + ".png";
            EXPECT_EQ(WritePng(closeUp.GetPicture(), std::filesystem::path(::testing::TempDir()) / name), "");
        }
        ++cell;
    }
    // Closed square rings: the closing corner is treated last, on the rails as the other corners left them.
    cell = 2;
    // Three treatments, drawn into cells 2 to 4 of the top row, beside the two digitised columns.
    for (int flags : {CornerFlag::kCap, CornerFlag::kMiterType2, CornerFlag::kSmooth}) {
        SCOPED_TRACE(flags);
        CColumn1 ring(nullptr);
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300), CPoint2D(0, 300)}) {
            ring.m_rail1Points.Append(p, PointKind::Corner);
            // Moves each outer corner 50 inwards on both axes: (0, 0) pairs with (50, 50) and
            // (300, 0) with (250, 50).
            ring.m_rail2Points.Append(CPoint2D(p.x == 0 ? 50 : 250, p.y == 0 ? 50 : 250), PointKind::Corner);
        }
        // The four corners are appended once, without repeating the start. FinishOutline takes the
        // place of the CalcWireframeAt call used for the open columns and must come before the
        // stitches.
        ring.FinishOutline(0);
        ring.m_nCornerFlags = flags;
        ring.m_fCornerAngleA = 100.0f;
        ring.m_fCornerAngleB = 100.0f;
        ring.m_nCornerMaxSpan = 400;
        ring.GenerateStitches(1);
        EXPECT_FALSE(ring.m_stitches.empty());
        // Nothing is sewn across the hole: every stitch, along its whole length, stays on the ring.
        double worst = 0.0;
        for (std::size_t i = 1; i < ring.m_stitches.size(); ++i) {
            const CPoint2D from = ring.m_stitches[i - 1].GetPoint2D();
            const CPoint2D to = ring.m_stitches[i].GetPoint2D();
            // The start of a stitch is left out because it is the end of the one before. A stitch
            // across the hole from (50, 150) to (250, 150) would be caught at its middle, 100 away
            // from the ring.
            for (const double t : {0.25, 0.5, 0.75, 1.0})
                worst = std::max(worst, testing::OutsideColumn(ring, from + (to - from) * t));
        }
        EXPECT_LE(worst, ring.m_stitchParam.m_dMinColWidth / 2.0 + 0.5);
        DrawColumn(surface, ring, {cell++, 0});
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "columns-kinds-and-corners.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

/// A column bending through a right angle, with curved outer sides, digitised as point pairs.
std::unique_ptr<CColumn1> Bend(int kind)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(300, 100), CPoint2D(300, 300)})
        column->m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 70), CPoint2D(190, 70), CPoint2D(230, 110), CPoint2D(230, 300)})
        column->m_rail2Points.Append(p, PointKind::Corner);
    // Append made this point a corner. Its type has to change before CalcWireframeAt, which
    // computes the rails from the types.
    column->m_rail1Points[2]->SetType(PointKind::Curve);
    column->m_stitchParam.m_nStitchKind = kind;
    column->CalcWireframeAt({}, 4);
    return column;
}

// Draws four cells: an edge-filled bend, an edge-filled ring, a satin over its underlay, and the
// bend as vector art. Two more pictures show the underlay alone and a corner of the ring.
TEST(ColumnPicture, EdgeFillFillUnderlayAndVectorArt)
{
    RegisterFillClasses();
    RegisterDesignCoreClasses();
    PictureSurface surface(4 * kCell, kCell);

    auto edge = Bend(ColumnKind::kEdgeFill);
    edge->GenerateStitches(1);
    EXPECT_GT(edge->GetStitchCount(), 100);
    DrawColumn(surface, *edge, {0, 0});

    CColumn1 ring(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300), CPoint2D(0, 300)}) {
        ring.m_rail1Points.Append(p, PointKind::Corner);
        ring.m_rail2Points.Append(CPoint2D(p.x == 0 ? 60 : 240, p.y == 0 ? 60 : 240), PointKind::Corner);
    }
    ring.FinishOutline(0);
    ring.m_stitchParam.m_nStitchKind = ColumnKind::kEdgeFill;
    ring.GenerateStitches(1);
    EXPECT_GT(ring.GetStitchCount(), 100);
    DrawColumn(surface, ring, {1, 0});

    // A satin over a fill underlay at 45 degrees, inset by 10.
    auto underlaid = Bend(ColumnKind::kSatin);
    // A reference into the column, so the assignments below change the column's own parameters.
    CStitchParam& p = underlaid->m_stitchParam;
    p.m_nUnderlay1Type = UnderlayType::kFill;
    p.m_nUnderlay2Type = UnderlayType::kNone;
    p.m_underlay1[CStitchParam::kUnderlayBorderMargin] = 10.0;
    p.m_underlay1[CStitchParam::kUnderlayAngle] = 45.0;
    p.m_underlay1[CStitchParam::kUnderlaySpacing] = 15.0;
    p.m_underlay1[CStitchParam::kUnderlayStitchLength] = 30.0;
    underlaid->SetEntryPoint({0, 0});
    underlaid->GetParamsRecord(underlaid->Style(), underlaid->ObjectType(), 1, 0);
    // The underlay is generated by itself first, and its stitches are kept in a separate array
    // before GenerateStitches fills the column again. The close-up further down needs them without
    // the satin on top.
    underlaid->GenerateFillUnderlay(nullptr);
    const StitchArray underlayOnly = underlaid->Stitches();
    underlaid->GenerateStitches(1);
    DrawColumn(surface, *underlaid, {2, 0});

    // The bend as vector art, filled in its thread colour.
    std::vector<std::unique_ptr<COutlines>> art;
    auto source = Bend(ColumnKind::kSatin);
    source->m_colorInfo.m_nColor = static_cast<std::int32_t>(MakeColorRef(40, 110, 200));
    ASSERT_EQ(source->ConvertToVectorObjects(art), 1);
    ASSERT_EQ(art.size(), 1u);
    // The art draws itself and does not go through At, so the same mapping is set on the surface:
    // design (0, 0) lands at (1240, 360), just as At would place it in cell 3.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 3 * kCell + 40, kCell - 40});
    // The palette holds the one colour that was given to the source column above.
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{MakeColorRef(40, 110, 200)});
    EXPECT_EQ(art.front()->Draw(params), 1);

    const auto path = std::filesystem::path(::testing::TempDir()) / "columns-edge-fill-underlay-art.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    PictureSurface close(kCell, kCell);
    // Puts the kept underlay in place of the full stitches, so DrawColumn shows it between the
    // same rails. The sheet was written before this, so it still shows the satin.
    underlaid->Stitches() = underlayOnly;
    DrawColumn(close, *underlaid, {0, 0});
    const auto underlayPath = std::filesystem::path(::testing::TempDir()) / "columns-fill-underlay.png";
    EXPECT_EQ(WritePng(close.GetPicture(), underlayPath), "");
    // A corner of the edge-filled ring, where its rows wrap round from its end to its start, twice as large.
    PictureSurface corner(kCell, kCell);
    // At two pixels per unit the cell shows -20 to 180 on both axes: the corner at (0, 0) with the
    // full 60 of the ring's width.
    DrawColumn(corner, ring, {0, 0, 2.0, CPoint2D(-20, -20)});
    EXPECT_EQ(
        WritePng(corner.GetPicture(), std::filesystem::path(::testing::TempDir()) / "columns-edge-fill-ring.png"), "");
}

TEST(ColumnPicture, AColumnBentByEffectLines)
{
    RegisterFillClasses();
    // Makes one effect line with its wireframe computed. The caller receives ownership and hands
    // it on to the column's list.
    const auto line = [](std::initializer_list<CPoint2D> points) {
        auto effect = std::make_unique<CDirectionPoints>();
        for (const CPoint2D& p : points)
            effect->MainPoints().Append(p, PointKind::Corner);
        effect->CalcWireframeAt({}, 4);
        return effect;
    };
    PictureSurface surface(2 * kCell, kCell);
    int cell = 0;
    // A perspective narrowing towards the top, and a band between two bent lines round the column: the column
    // keeps its outline and its rungs follow the effect.
    for (int type : {2, 1}) {
        CColumn1 column(nullptr);
        // Four pairs, at x 0, 100, 200 and 300, give a straight column 120 wide. The steps are
        // whole numbers, so the double counter reaches 300 exactly.
        for (double x = 0.0; x <= 300.0; x += 100.0) {
            column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
            column.m_rail2Points.Append(CPoint2D(x, 120), PointKind::Corner);
        }
        column.CalcWireframeAt({}, 4);
        if (type == 2) {
            // The lower line is 300 long and the upper one 100, both centred on x 150, so the
            // width shrinks to a third from bottom to top.
            column.m_auxList.push_back(line({{0, 0}, {300, 0}}));
            column.m_auxList.push_back(line({{100, 120}, {200, 120}}));
        } else {
            // Both lines stay clear of the column, which spans y 0 to 120: the lower one rises no
            // higher than -10 and the upper one drops no lower than 140.
            column.m_auxList.push_back(line({{0, -60}, {150, -10}, {300, -60}}));
            column.m_auxList.push_back(line({{0, 140}, {150, 190}, {300, 140}}));
        }
        // The effect type is chosen after its lines are in the list and before GenerateStitches,
        // which is the step that has to see both.
        column.Style().GetEffectsParams()->DistortionEffect = type;
        column.GenerateStitches(1);
        EXPECT_GT(column.GetStitchCount(), 50);
        for (const CExpandedPoint& s : column.Stitches())
            EXPECT_LE(testing::OutsideColumn(column, s.GetPoint2D()), 1.0);
        DrawColumn(surface, column, {cell++, 0});
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "columns-effects.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia
