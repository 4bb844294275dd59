/*
 * Draws the edit handles of columns into a picture in memory and reads pixels back to see which
 * lines and markers appear. Pairs and Rails digitise the same band as a point-pair and a two-rail
 * column, stitches included, and a Drawing joins a blank surface, a document with a fixed edit
 * mode and the draw parameters. A test sets the selection state, calls DrawEditHandles and probes
 * design points where only the expected line or marker can leave ink. The last two tests look at
 * the column instead, to see what drawing changes in it and what it leaves alone.
 */
#include "objects/columns/Column.h"
#include "objects/columns/EditModeDocument.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillOutline.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace corvantia {
namespace {

// With the origin below, the picture shows x from -50 to 249 and y from -49 to 150. The band of
// 200 by 80 therefore has a margin on every side for markers that stand out beyond it.
constexpr int kWidth = 300;
constexpr int kHeight = 200;
/// Design (0, 0) lies at this pixel, y growing upwards.
constexpr int kOriginX = 50;
constexpr int kOriginY = 150;
// The colour of an untouched pixel; any other value counts as ink.
constexpr std::uint32_t kWhitePixel = 0xffffffffu;
// Passed in place of an edit mode to leave the draw parameters without the document.
constexpr int kNoDocument = -1;
constexpr int kMarkerReach = 16;
constexpr int kCustomPatternKind = 6;

using ModeDocument = testing::EditModeDocument;

// The pointer is moved to the point before the click is made there. Being a template, it works on
// the concrete column type.
template <class Kind> void Click(Kind& column, const CPoint2D& p)
{
    column.DigitizeMovePoint(p, 0, nullptr);
    column.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
}

/// A straight point-pair column 80 wide with its pairs across at x = 0, 100 and 200: the first rail lies on
/// y = 0, the second on y = 80.
std::unique_ptr<CColumn1> Pairs()
{
    RegisterDesignCoreClasses();
    auto column = std::make_unique<CColumn1>(nullptr);
    column->DigitizeAddPoint({0, 0}, nullptr);
    // The clicks alternate between the rails, so each pass of the loop completes one pair across
    // the column.
    for (const double x : {0.0, 100.0, 200.0}) {
        Click(*column, {x, 0});
        Click(*column, {x, 80});
    }
    EXPECT_NE(column->DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    return column;
}

/// The same band digitised as two rails, the first of two points and the second of three.
std::unique_ptr<CColumn2> Rails()
{
    RegisterDesignCoreClasses();
    auto column = std::make_unique<CColumn2>(nullptr);
    column->DigitizeAddPoint({0, 0}, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0)})
        Click(*column, p);
    // Ends the first rail, so the clicks after it go into the second one. The next
    // DigitizeComplete ends the column.
    column->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    for (const CPoint2D& p : {CPoint2D(0, 80), CPoint2D(100, 80), CPoint2D(200, 80)})
        Click(*column, p);
    EXPECT_NE(column->DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    column->CalcWireframeAt({}, 4);
    // The line is drawn from below the band to above it at x = 50, so it crosses both rails, at y
    // = 0 and y = 80. It gives this column a line to show in direction editing, and it is applied
    // before the stitches are made so that they can follow it.
    EXPECT_TRUE(column->InsertDirectionLineAt({50, -20}, {50, 100}));
    column->ApplyDirectionPoints();
    column->GenerateStitches(1);
    return column;
}

class Drawing {
public:
    explicit Drawing(int editMode) : m_document(editMode), m_surface(kWidth, kHeight), m_params(m_surface, 100, {})
    {
        // Moves the origin and flips y: the design point (100, 40) lands on pixel (150, 110).
        m_surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, kOriginX, kOriginY});
        if (editMode != kNoDocument)
            m_params.m_pDocument = &m_document;
    }

    COutlineDrawParams& Params() { return m_params; }
    PictureSurface& Surface() { return m_surface; }

    std::uint32_t At(double x, double y) const
    {
        // Repeats the surface transform by hand, so the two must be changed together. Fractions
        // are cut off: (33.7, 12.4) reads pixel (83, 138), an error of less than one pixel that
        // the reach of Inked absorbs.
        return m_surface.GetPicture().Pixel(kOriginX + static_cast<int>(x), kOriginY - static_cast<int>(y));
    }
    /// Whether anything is drawn within two pixels of the design point.
    bool Inked(double x, double y) const
    {
        // Looks at a square of 5 by 5 pixels, which allows for rounding and thin lines.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (At(x + dx, y + dy) != kWhitePixel)
                    return true;
        return false;
    }
    /// Whether anything is drawn below and left of the point, within a marker's size: clear of the rails and
    /// pair lines, which run right and up from the column's start.
    bool InkedBelowLeft(const CPoint2D& p) const
    {
        // Walks down the diagonal from the point. The first pixels are skipped because the rail
        // and pair line that meet there have a thickness of their own; for (0, 0) the walk reads
        // (-3, -3) to (-16, -16).
        for (int d = 3; d <= kMarkerReach; ++d)
            if (At(p.x - d, p.y - d) != kWhitePixel)
                return true;
        return false;
    }
    void Save(const std::string& name) const
    {
        // Pictures are written only when the variable names a folder. They are for looking at, and
        // no check depends on them.
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            WritePng(m_surface.GetPicture(), std::string(folder) + "/" + name);
    }

private:
    // Members are initialised in the order they are declared. The parameters are built on the
    // surface and may point to the document, so they stay last.
    ModeDocument m_document;
    PictureSurface m_surface;
    COutlineDrawParams m_params;
};

TEST(ColumnHandlesDrawing, PairLinesShowWherePointsAreEditedOrTheColumnIsShownSelected)
{
    struct Case {
        const char* what;
        int drawMode;
        int editMode;
        bool caller;
        bool rails;
        bool pairLines;
    };
    // In decorative editing the rails stay visible but the pair lines go, unless the call carries
    // drag feedback. The first row also shows that the column's stitches are not drawn by this
    // call, since both probes stay white.
    const Case cases[] = {
        {"not selected", 0, kNoDocument, false, false, false},
        {"selected, no document", 1, kNoDocument, false, true, true},
        {"selected, point editing", 1, 1, false, true, true},
        {"selected, decorative editing", 1, 4, false, true, false},
        {"selected, decorative editing, drag feedback", 1, 4, true, true, true},
    };
    for (const Case& c : cases) {
        const auto column = Pairs();
        Drawing drawing(c.editMode);
        drawing.Params().m_nSelected = c.drawMode;
        // The last two rows differ only in whether the address of this value is passed.
        const int feedback = 0;
        column->DrawEditHandles(drawing.Params(), c.caller ? &feedback : nullptr);
        // Halfway along the first rail, and halfway across the middle pair.
        EXPECT_EQ(drawing.Inked(50, 0), c.rails) << c.what;
        EXPECT_EQ(drawing.Inked(100, 40), c.pairLines) << c.what;
        // The name is made from the case, for example column1-handles-1-4-feedback.png for the
        // last row.
        drawing.Save(std::string("column1-handles-") + std::to_string(c.drawMode) + "-" + std::to_string(c.editMode)
            + (c.caller ? "-feedback" : "") + ".png");
    }
}

TEST(ColumnHandlesDrawing, AnInvertingPassDrawsOnlyThePairsOfPickedPoints)
{
    const auto column = Pairs();
    Drawing drawing(1);
    drawing.Params().m_nSelected = 1;
    // One point of a pair is enough to pick its line: this is the second rail's point at (100,
    // 80).
    std::vector<DigitizePoint*> picked{column->m_rail2Points[1]};
    drawing.Params().m_pSelection = &picked;
    // The mode inverts the exclusive-or of pen and surface. White has all bits set, so on a blank
    // surface the first pass leaves the pen's own colour and can be probed like plain drawing.
    drawing.Surface().SetRasterMode(RasterMode::NotXor);
    column->DrawEditHandles(drawing.Params());
    EXPECT_TRUE(drawing.Inked(100, 40));
    // The pairs at x = 0 and x = 200 have no picked point and stay undrawn, though point editing
    // shows them in an ordinary pass.
    EXPECT_FALSE(drawing.Inked(0, 40));
    EXPECT_FALSE(drawing.Inked(200, 40));
}

TEST(ColumnHandlesDrawing, EachEditModeShowsItsMarkers)
{
    for (const bool pairs : {true, false}) {
        std::unique_ptr<CColumn> column;
        if (pairs)
            column = Pairs();
        else
            column = Rails();
        const std::string kind = pairs ? "column1" : "column2";
        // Stitch editing: a marker at a stitch inside the band, where no rail or pair line lies.
        {
            // Each block uses a new Drawing, so ink from one edit mode cannot satisfy the check of
            // the next.
            Drawing drawing(3);
            drawing.Params().m_nSelected = 1;
            column->DrawEditHandles(drawing.Params());
            ASSERT_FALSE(column->Stitches().empty());
            // A stitch a third of the way through the list lies well inside the band. The
            // assertion before it keeps the index valid.
            const CPoint2D stitch = column->Stitches()[column->Stitches().size() / 3].GetPoint2D();
            EXPECT_TRUE(drawing.Inked(stitch.x, stitch.y)) << kind;
            drawing.Save(kind + "-handles-stitches.png");
        }
        // Direction editing: the lines across with handles at both ends.
        {
            Drawing drawing(7);
            drawing.Params().m_nSelected = 1;
            column->DrawEditHandles(drawing.Params());
            ASSERT_GE(column->DirectionHandles().size(), 2u) << kind;
            const CPoint2D a = column->DirectionHandles()[0]->GetPoint();
            const CPoint2D b = column->DirectionHandles()[1]->GetPoint();
            // Probes the middle of the line, away from the handles at its ends. For the two-rail
            // column the line runs from (50, 0) to (50, 80), so the probe is at (50, 40).
            EXPECT_TRUE(drawing.Inked((a.x + b.x) / 2, (a.y + b.y) / 2)) << kind;
            drawing.Save(kind + "-handles-directions.png");
        }
        // Point editing: the entry marker's ring stands out beyond the rails' ends.
        {
            Drawing drawing(1);
            drawing.Params().m_nSelected = 1;
            column->DrawEditHandles(drawing.Params());
            const CPoint2D entry = column->m_EntryPoint.GetPoint();
            ASSERT_TRUE(CColumn::IsSet(column->m_EntryPoint)) << kind;
            // The area below and left of the entry holds no rail or pair line, so ink there has to
            // come from the marker.
            EXPECT_TRUE(drawing.InkedBelowLeft(entry)) << kind;
            drawing.Save(kind + "-handles-points.png");
        }
        // Nothing of the edit modes while the column is neither selected nor showing its points.
        {
            // The edit mode is the same as in the block before, but the selection state is left
            // unset, and that alone must keep the marker away.
            Drawing drawing(1);
            column->DrawEditHandles(drawing.Params());
            const CPoint2D entry = column->m_EntryPoint.GetPoint();
            EXPECT_FALSE(drawing.InkedBelowLeft(entry)) << kind;
        }
    }
}

TEST(ColumnHandlesDrawing, DirectionEditingLeavesATwoRailColumnWithoutLinesAsItIs)
{
    RegisterDesignCoreClasses();
    CColumn2 column(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0)})
        column.m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 80), CPoint2D(100, 90), CPoint2D(200, 80)})
        column.m_rail2Points.Append(p, PointKind::Corner);
    column.CalcWireframeAt({}, 4);
    column.GenerateStitches(1);
    // A copy taken before drawing, so that a change in the number of outline points shows up.
    const DigitizePtArray rail = column.m_outlinePts2;
    Drawing drawing(7);
    drawing.Params().m_nSelected = 1;
    column.DrawEditHandles(drawing.Params());
    // Drawing must not switch the directions on. A two-rail column can have them on with no line
    // at all, so an empty list would not prove this.
    EXPECT_FALSE(column.HasDirectionPoints());
    EXPECT_EQ(column.m_outlinePts2.size(), rail.size());
}

TEST(ColumnHandlesDrawing, DecorativeEditingOfSequinsLaysOutTheirPiecesOnce)
{
    for (const int mode : {CDecorativeParams::kSequinKind, 0}) {
        const auto column = Rails();
        // Only the custom pattern kinds keep decorative parameters when they are generated.
        column->m_stitchParam.m_nStitchKind = kCustomPatternKind;
        column->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        column->m_pDecorativeParams->m_nKind = mode;
        Drawing drawing(4);
        drawing.Params().m_nSelected = 1;
        column->DrawEditHandles(drawing.Params());
        const bool sequins = mode == CDecorativeParams::kSequinKind;
        // The root fill outline appears only for sequins; the other kind must come through the
        // same drawing call without one.
        ASSERT_EQ(column->m_pRootFillOutline != nullptr, sequins) << mode;
        if (!sequins)
            continue;
        const CCmplxFillOutline::PieceList* pieces = column->m_pRootFillOutline->Pieces();
        ASSERT_NE(pieces, nullptr);
        column->DrawEditHandles(drawing.Params());
        // The same address after a second drawing shows that the pieces were kept and not laid out
        // again.
        EXPECT_EQ(column->m_pRootFillOutline->Pieces(), pieces);
        EXPECT_FALSE(column->Stitches().empty());
    }
}

} // namespace
} // namespace corvantia
