#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/EditModeDocument.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace corvantia {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
/// Design (0, 0) lies at this pixel, y growing upwards.
constexpr int kOriginX = 50;
constexpr int kOriginY = 150;
// The background colour. Inked takes any other value as drawn, so something drawn in white would
// not be seen.
constexpr std::uint32_t kWhitePixel = 0xffffffffu;
constexpr std::uint32_t kBluePixel = 0xff0000ffu;
constexpr std::uint32_t kBlackPixel = 0xff000000u;

using ModeDocument = testing::EditModeDocument;

/// A complete centred line from (0, 0) to (200, 0), 80 wide: its rails lie at y = -40 and y = 40 and its width
/// points at (0, 0) and (0, 80).
std::unique_ptr<CSingleline> WideLine()
{
    RegisterDesignCoreClasses();
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0)})
        line->m_mainPoints.Append(p, PointKind::Corner);
    const CPoint2D first(0, 0);
    const CPoint2D second(0, 80);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    // The wireframe comes first and the stitches after it, once both width points are set; the
    // stitch editing case needs the stitches to be there.
    line->CalcWireframeAt({}, 4);
    line->GenerateStitches(1);
    return line;
}

class Drawing {
public:
    Drawing() : m_surface(kWidth, kHeight), m_params(m_surface, 100, {})
    {
        // Turns y over and moves the origin: design (150, -40) falls on pixel (200, 190).
        m_surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, kOriginX, kOriginY});
    }

    COutlineDrawParams& Params() { return m_params; }
    PictureSurface& Surface() { return m_surface; }

    // Repeats the surface's transformation by hand, so this and the matrix in the constructor must
    // change together. Fractions are cut off, not rounded.
    std::uint32_t At(double x, double y) const
    {
        return m_surface.GetPicture().Pixel(kOriginX + static_cast<int>(x), kOriginY - static_cast<int>(y));
    }
    /// Whether anything is drawn within two pixels of the design point.
    bool Inked(double x, double y) const
    {
        // Looks at a block of five by five pixels, which allows for rounding and line width. A
        // probe therefore has to lie more than two pixels from anything else that may be drawn.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (At(x + dx, y + dy) != kWhitePixel)
                    return true;
        return false;
    }
    // Writes the picture only when the environment variable names a folder. It is for looking at
    // the result by eye, and no check depends on it.
    void Save(const std::string& name) const
    {
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            WritePng(m_surface.GetPicture(), std::string(folder) + "/" + name);
    }

private:
    // Must stay above m_params: members are built in the order they are declared, and m_params is
    // constructed from this surface.
    PictureSurface m_surface;
    COutlineDrawParams m_params;
};

TEST(SinglelineDrawing, TheDrawModeAndTheEditModeChooseWhatIsShown)
{
    struct Case {
        const char* what;
        int drawMode;
        int editMode; // -1: no document
        bool switches;
        bool rails;
        bool widthLine;
        bool stitchMarkers;
        std::uint32_t railColour;
    };
    // The rail colour is compared only in cases that show rails, so the white in the other rows is
    // just a filler. Selected rails are blue, and those shown by the wireframe switches alone are
    // black.
    const Case cases[] = {
        {"not selected, switches off", 0, -1, false, false, false, false, kWhitePixel},
        {"selected, no document", 1, -1, false, true, true, false, kBluePixel},
        {"not selected, wireframe switches on", 0, -1, true, true, true, false, kBlackPixel},
        {"selected, point editing", 1, 1, false, true, true, false, kBluePixel},
        {"selected, stitch editing", 1, 3, false, false, false, true, kWhitePixel},
        {"selected, decorative editing", 1, 4, false, false, false, false, kWhitePixel},
        {"selected, direction editing", 1, 7, false, true, false, false, kBluePixel},
    };
    for (const Case& c : cases) {
        const auto line = WideLine();
        line->m_bShowWireframeLines = c.switches ? 1 : 0;
        line->m_bShowWireframePoints = c.switches ? 1 : 0;
        // Drawn as selected once before, as a line is when it is made: only that pass decides to show its rails.
        line->m_bDrawRails = 1;
        // Built with -1 as well in the cases without a document, but then never attached to the
        // parameters.
        ModeDocument document(c.editMode);
        Drawing drawing;
        drawing.Params().m_nSelected = c.drawMode;
        if (c.editMode >= 0)
            drawing.Params().m_pDocument = &document;
        line->DrawEditHandles(drawing.Params());
        // A point on the first rail between its ends, where no marker lies.
        EXPECT_EQ(drawing.Inked(150, -40), c.rails || c.stitchMarkers) << c.what;
        if (c.rails)
            EXPECT_EQ(drawing.At(150, -40), c.railColour) << c.what;
        // The width line above the rails, clear of the width points' markers.
        EXPECT_EQ(drawing.Inked(0, 55), c.widthLine) << c.what;
        if (c.stitchMarkers) {
            // Stops the test before an empty list is indexed. The probe then takes a stitch from
            // the middle of the list.
            ASSERT_FALSE(line->Stitches().empty());
            const CPoint2D stitch = line->Stitches()[line->Stitches().size() / 2].GetPoint2D();
            EXPECT_TRUE(drawing.Inked(stitch.x, stitch.y)) << c.what;
        }
        // Two cases share draw mode 0 and edit mode -1, so the suffix keeps the second picture
        // from overwriting the first.
        drawing.Save(std::string("singleline-mode-") + std::to_string(c.drawMode) + "-" + std::to_string(c.editMode)
            + (c.switches ? "-switches" : "") + ".png");
    }
}

TEST(SinglelineDrawing, WidthPointMarkersStandWhereThePlacementShowsThem)
{
    const auto line = WideLine();
    CAffineTransformation placement;
    placement.Translate(100.0, 50.0);
    line->SetTransformation(&placement);
    // WideLine calculated the wireframe without a placement, so it is calculated again once the
    // placement is set.
    line->CalcWireframeAt({}, 4);
    Drawing drawing;
    drawing.Params().m_nSelected = 1;
    line->DrawEditHandles(drawing.Params());
    EXPECT_TRUE(drawing.Inked(100, 50)) << "the first width point, placed";
    // The second width point is kept at (0, 80) and shown at (0 + 100, 80 + 50).
    EXPECT_TRUE(drawing.Inked(100, 130)) << "the second width point, placed";
    EXPECT_FALSE(drawing.Inked(0, 80)) << "nothing where the second width point is kept";
    EXPECT_FALSE(drawing.Inked(-5, 0)) << "nothing where the first width point is kept";
    drawing.Save("singleline-placed-width-points.png");
    // The placement is declared after the line and so is destroyed before it. Taking it off here
    // means the line does not outlive a placement it still has.
    line->SetTransformation(nullptr);
}

TEST(SinglelineDrawing, DragFeedbackShowsTheOffsetPreviewOrTheRailsUnderTheDrawingTransformation)
{
    // Only the address is passed on. The value has no meaning in this test; the pointer is what
    // sets these calls apart from the plain DrawEditHandles calls elsewhere.
    const int caller = 0;
    {
        const auto line = WideLine();
        Drawing drawing;
        drawing.Params().m_nSelected = 1;
        line->DrawEditHandles(drawing.Params(), &caller, nullptr);
        EXPECT_TRUE(drawing.Inked(150, -40)) << "preview on the right";
        EXPECT_TRUE(drawing.Inked(150, 40)) << "preview on the left";
        EXPECT_TRUE(drawing.Inked(150, 0)) << "the centred line itself";
        drawing.Save("singleline-feedback-preview.png");
    }
    {
        const auto line = WideLine();
        CAffineTransformation shift;
        shift.Translate(0.0, 100.0);
        Drawing drawing;
        drawing.Params().m_nSelected = 1;
        line->DrawEditHandles(drawing.Params(), &caller, &shift);
        // The rails at y = -40 and y = 40 move up by 100, to 60 and 140. The spot at -40 must then
        // stay empty, which shows that the rails were moved and not drawn twice.
        EXPECT_TRUE(drawing.Inked(150, 60)) << "the first rail, shifted";
        EXPECT_TRUE(drawing.Inked(150, 140)) << "the second rail, shifted";
        EXPECT_FALSE(drawing.Inked(150, -40)) << "no preview where the rails are kept";
        drawing.Save("singleline-feedback-transformed.png");
    }
    {
        // Inverted feedback shows only the preview segments that touch a point being dragged; none is.
        const auto line = WideLine();
        Drawing drawing;
        drawing.Params().m_nSelected = 1;
        // Set before drawing, since the raster mode is what makes this feedback count as inverted.
        drawing.Surface().SetRasterMode(RasterMode::NotXor);
        line->DrawEditHandles(drawing.Params(), &caller, nullptr);
        EXPECT_FALSE(drawing.Inked(150, -40));
        EXPECT_FALSE(drawing.Inked(150, 40));
    }
}

/// Counts what a 3-D pass draws; its inverting state is set by the test.
class ShapeCounter final : public CRenderer3d {
public:
    // Counts symbols, lines, rectangles, ellipses, polygons and polylines. A polyline counts once
    // when it begins, and its vertices add nothing; stitches and number labels are not counted
    // either.
    int shapes = 0;
    int xor_ = 0;

    int GetRenderMode() const override { return ModePlane; }
    int DrawStitch3d(COutlineDrawParams&, const CPoint2D&, const CPoint2D&) override { return 1; }
    int DrawStitch3dOnSurface(
        COutlineDrawParams&, const Vector3&, const Vector3&, const Vector3&, const Vector3&, double, bool) override
    {
        return 1;
    }
    void DrawSymbol(const COutlineDrawParams&, const CPoint2D&, int, int) override { ++shapes; }
    void SelectColor(std::int32_t, const COutlineDrawParams&, int) override { }
    void BeginLines() override { }
    void EndLines() override { }
    void DrawLine(const COutlineDrawParams&, const CPoint2D&, const CPoint2D&, std::int32_t, int, bool) override
    {
        ++shapes;
    }
    void DrawRect(double, double, double, double, const COutlineDrawParams&, std::int32_t, int, bool) override
    {
        ++shapes;
    }
    void DrawEllipse(const CRect2D&, const COutlineDrawParams&, std::int32_t, int, bool) override { ++shapes; }
    void DrawPolygon(const CPoint2D*, int, const COutlineDrawParams&, std::int32_t, int, bool) override { ++shapes; }
    void BeginPolyline(const COutlineDrawParams&, std::int32_t, int, bool) override { ++shapes; }
    void AddVertex(const CPoint2D&) override { }
    void EndPolyline(int) override { }
    int IsXorDrawing() const override { return xor_; }
    void DrawNumberLabel(const COutlineDrawParams&, const CPoint2D&, int) override { }
    int SetRasterCode(int) override { return 0; }
    void SetScale(double) override { }
    void SetLineWidth(double) override { }
    double LogicalUnitsPerPixel(int) const override { return 1.0; }
    CRect2D VisibleRect() const override { return {}; }
    void DrawOutline3d(COutlineDrawParams&, std::int32_t, std::int32_t, double, const std::vector<DigitizePt>&,
        COutlines*, int, const Picture*, const CGeneralTransformation*, bool) override
    {
    }
};

TEST(SinglelineDrawing, A3DViewLeavesOutTheWidthPointThatFollowsTheCursorUnlessItInverts)
{
    const auto drawnShapes = [](bool following, int inverting) {
        const auto line = WideLine();
        // With the line switch off and the point switch on, the count is small enough for one
        // missing marker to show.
        line->m_bShowWireframeLines = 0;
        line->m_bShowWireframePoints = 1;
        if (following)
            line->m_digitizeList.assign(1, line->m_pWidthPoint2.get());
        ShapeCounter renderer;
        renderer.xor_ = inverting;
        COutlineDrawParams params;
        params.SetRenderer(&renderer);
        line->DrawEditHandles(params);
        return renderer.shapes;
    };
    // The count with nothing following the cursor is the measure for the others: fewer when the
    // marker is left out, the same when the pass inverts.
    const int all = drawnShapes(false, 0);
    ASSERT_GT(all, 1) << "two width point markers and the width line";
    EXPECT_LT(drawnShapes(true, 0), all);
    EXPECT_GT(drawnShapes(true, 0), 0) << "the first width point and the width line stay";
    EXPECT_EQ(drawnShapes(true, 1), all) << "an inverting pass draws every marker";
}

TEST(SinglelineDrawing, DirectionEditingShowsTheDirectionLinesAcrossTheColumn)
{
    const auto line = WideLine();
    // Clears the direction points first so that the two handles counted below come from the one
    // point added here.
    line->ClearDirectionPoints(false);
    // The point is given at y = -39, one unit inside the rail at y = -40. One added point yields
    // two handles, and the line drawn between the rails passes through (100, 0).
    ASSERT_TRUE(line->AddDirectionPointAt(100, {100, -39}));
    line->ApplyDirectionPoints();
    ASSERT_EQ(line->DirectionHandles().size(), 2u);
    ModeDocument document(7);
    Drawing drawing;
    drawing.Params().m_nSelected = 1;
    drawing.Params().m_pDocument = &document;
    line->DrawEditHandles(drawing.Params());
    EXPECT_EQ(drawing.At(100, 0), kBluePixel) << "the line across, in the middle of the column";
    // Shows that the ink at (100, 0) is a line across and not one along the middle of the column,
    // which would cross x = 60 as well.
    EXPECT_FALSE(drawing.Inked(60, 0));
    drawing.Save("singleline-direction-lines.png");
}

TEST(SinglelineDrawing, DecorativeEditingOfSequinsLaysOutTheirPiecesOnce)
{
    const auto line = WideLine();
    // Only the custom pattern kinds keep decorative parameters when they are generated.
    constexpr int kCustomPatternKind = 6;
    line->m_stitchParam.m_nStitchKind = kCustomPatternKind;
    line->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    line->m_pDecorativeParams->m_nKind = CDecorativeParams::kSequinKind;
    ModeDocument document(4);
    Drawing drawing;
    drawing.Params().m_nSelected = 1;
    drawing.Params().m_pDocument = &document;
    line->DrawEditHandles(drawing.Params());
    ASSERT_NE(line->m_pRootFillOutline, nullptr);
    const CCmplxFillOutline::PieceList* pieces = line->m_pRootFillOutline->Pieces();
    ASSERT_NE(pieces, nullptr);
    // A second drawing must find the pieces already there. The check compares the address of the
    // list, so it would notice a newly allocated one.
    line->DrawEditHandles(drawing.Params());
    EXPECT_EQ(line->m_pRootFillOutline->Pieces(), pieces);
}

} // namespace
} // namespace corvantia
