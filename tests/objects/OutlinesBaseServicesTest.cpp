#include "colors/Oru4Palette.h"
#include "geometry/points/Region2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/drawing/XorCross.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/functions/Borer.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace corvantia {
namespace {

// Values as Pixel answers them. Pens and palettes take ColorRef colours such as kBlack instead,
// and the two are not interchangeable.
constexpr std::uint32_t kWhitePixel = 0xffffffffu;
constexpr std::uint32_t kBlackPixel = 0xff000000u;

/// A document with a current-stitch list, a selection and a palette whose background can be set.
class MarksDocument final : public COru4DocInterface {
public:
    int GetEditingMode() const override { return 1; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return m_current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return m_selectedStitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }
    COru4Palette* GetProjectPalette() override { return &m_palette; }
    const std::vector<COutlines*>& GetSelectedObjects() const override { return m_selection; }

    // These lists hold plain pointers. The stitches and objects belong to the tests, which must
    // keep them alive while something is drawn.
    std::vector<CExpandedPoint*> m_current;
    std::vector<CExpandedPoint*> m_selectedStitches;
    std::vector<COutlines*> m_selection;
    COru4Palette m_palette;
};

// Keeps a drawing in the test's temporary directory and prints its path, so that it can be looked
// at. A failed write marks the test as failed but lets the pixel checks go on.
void SavePicture(const PictureSurface& surface, const char* name)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

TEST(XorCross, ACrossDrawnTwiceIsGoneAndSizeFourIsOnePixel)
{
    PictureSurface surface(40, 40);
    surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    // Half of 12 is 6, and the end pixels are left out, so the arms cover 15 to 25 around the
    // centre 20.
    DrawXorCross(surface, {20, 20}, 12);
    const Picture& picture = surface.GetPicture();
    EXPECT_EQ(picture.Pixel(20, 25), kBlackPixel);
    EXPECT_EQ(picture.Pixel(20, 15), kBlackPixel);
    EXPECT_EQ(picture.Pixel(15, 20), kBlackPixel);
    EXPECT_EQ(picture.Pixel(25, 20), kBlackPixel);
    EXPECT_EQ(picture.Pixel(20, 14), kWhitePixel) << "the far ends are not drawn";
    // Drawing the lines must leave the pen at the centre, not at the end of the last arm.
    EXPECT_EQ(surface.CurrentPosition(), (SurfacePoint{20, 20}));
    EXPECT_EQ(surface.CurrentRasterMode(), RasterMode::Copy) << "the raster mode is given back";
    // Inverting the same pixels again restores them. The loop runs from 14 to 26, one pixel beyond
    // the arms on each side, to catch leftovers.
    DrawXorCross(surface, {20, 20}, 12);
    for (int i = 14; i <= 26; ++i) {
        EXPECT_EQ(picture.Pixel(20, i), kWhitePixel);
        EXPECT_EQ(picture.Pixel(i, 20), kWhitePixel);
    }
    DrawXorCross(surface, {5, 5}, 4);
    EXPECT_EQ(picture.Pixel(5, 5), kBlackPixel);
    EXPECT_EQ(picture.Pixel(5, 6), kWhitePixel);
}

std::unique_ptr<COutlines> ObjectThrough(std::initializer_list<CPoint2D> points)
{
    // With this type the object has a point editor; a default-constructed COutlines has none.
    auto object = std::make_unique<COutlines>(0x10000001);
    for (const CPoint2D& p : points)
        object->MainPoints().Append(p, PointKind::Corner);
    return object;
}

TEST(TrackerChangeInView, AFrameOfTheSameSizeMovesAndAnyOtherFits)
{
    // Two device pixels per logical unit with y upwards, drawn at 50 %: one pixel per design unit.
    PictureSurface surface(400, 400);
    // Device x is 2 * x + 10 and device y is 300 - 2 * y before the 50 % zoom, which halves the
    // scale but not the origin.
    surface.SetTransform(SurfaceMatrix{2, 0, 0, -2, 10, 300});

    COutlines moved(0x10000001);
    moved.MainPoints().Append(CPoint2D(0, 0), PointKind::Corner);
    moved.MainPoints().Append(CPoint2D(100, 50), PointKind::Corner);
    // The new frame comes first and the old one second. Both are 30 by 20, so this is a pure move:
    // left goes from 10 to 30, and top from 110 to 100, which is upwards because device y grows
    // downwards.
    moved.ApplyTrackerChangeInView(surface, SurfaceRect{30, 100, 60, 120}, SurfaceRect{10, 110, 40, 130}, 50, 0);
    EXPECT_EQ(moved.MainPoints()[0]->GetPoint(), CPoint2D(20, 10)) << "right by 20 pixels and up by 10";
    EXPECT_EQ(moved.MainPoints()[1]->GetPoint(), CPoint2D(120, 60));

    COutlines fitted(0x10000001);
    fitted.MainPoints().Append(CPoint2D(0, 150), PointKind::Corner);
    fitted.MainPoints().Append(CPoint2D(100, 200), PointKind::Corner);
    // The frame doubles from 100 by 50 to 200 by 100. Point (100, 200) sits at device (110, 100),
    // the old upper right corner, and goes to the new one at (210, 100), which is (200, 200) in
    // the design.
    fitted.ApplyTrackerChangeInView(surface, SurfaceRect{10, 100, 210, 200}, SurfaceRect{10, 100, 110, 150}, 50, 0);
    EXPECT_EQ(fitted.MainPoints()[0]->GetPoint(), CPoint2D(0, 100));
    EXPECT_EQ(fitted.MainPoints()[1]->GetPoint(), CPoint2D(200, 200));
}

/// Records how its marks were asked for.
class MarkSpy final : public COutlines {
public:
    struct Call {
        int force;
        const CGeneralTransformation* transformation;
        int selected;
        bool preDraw;
    };
    void DrawEntryExitMarks(COutlineDrawParams& params, int force, const CGeneralTransformation* t) override
    {
        // The state is copied at the moment of the call, because DrawEntryExit puts the caller's
        // values back before it returns and a later look at params would miss the change.
        calls.push_back({force, t, params.m_nSelected, static_cast<bool>(params.m_preDraw)});
    }
    std::vector<Call> calls;
};

TEST(DrawEntryExit, ThePreviewMarksAreDrawnAsNotSelectedUnderEachTransformation)
{
    MarkSpy spy;
    COutlineDrawParams params;
    // Both values differ from what the marks should see, so a missing reset shows up in the
    // recorded calls.
    params.m_nSelected = 1;
    params.m_preDraw = [] { return static_cast<const DrawHighlight*>(nullptr); };
    CAffineTransformation first;
    CAffineTransformation second;
    spy.DrawEntryExit(&first, &second, params);
    ASSERT_EQ(spy.calls.size(), 2u);
    EXPECT_EQ(spy.calls[0].transformation, &first);
    EXPECT_EQ(spy.calls[1].transformation, &second);
    for (const MarkSpy::Call& call : spy.calls) {
        EXPECT_EQ(call.force, 1);
        EXPECT_EQ(call.selected, 0);
        EXPECT_FALSE(call.preDraw);
    }
    EXPECT_EQ(params.m_nSelected, 1) << "the pass's own state comes back";
    EXPECT_TRUE(static_cast<bool>(params.m_preDraw));

    spy.calls.clear();
    // A null transformation is skipped; it does not lead to a call without one.
    spy.DrawEntryExit(nullptr, &second, params);
    ASSERT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(spy.calls[0].transformation, &second);
}

TEST(PointEditorForwards, AnObjectWithAnEditorKeepsWhatTheToolsLeaveAndOneWithoutAnswersNothing)
{
    COutlines edited(0x10000001);
    ASSERT_NE(edited.GetOutlineEdit(), nullptr);
    edited.SetEditValue(7);
    EXPECT_EQ(edited.GetEditValue(), 7);
    int seen = 0;
    // The assignment is also the return value, so one call shows both that the word arrives and
    // that the answer comes back.
    edited.SetEditHandler([&seen](COutlines&, int word) { return seen = word; });
    ASSERT_TRUE(static_cast<bool>(edited.GetEditHandler()));
    EXPECT_EQ(edited.GetEditHandler()(edited, 3), 3);
    EXPECT_EQ(seen, 3);
    COutlines letter;
    edited.SetLetter(&letter);
    EXPECT_EQ(edited.GetOutlineEdit()->GetLetter(), &letter);

    DigitizePoint point(CPoint2D(1, 1), PointKind::Corner);
    std::vector<DigitizePoint*> selection{&point};
    COutlineDrawParams params;
    params.m_pSelection = &selection;
    // The selection to clear is the one params points to, not a list kept by the object.
    edited.ClearEditSelection(params);
    EXPECT_TRUE(selection.empty());

    COutlines plain;
    ASSERT_EQ(plain.GetOutlineEdit(), nullptr);
    // Without an editor there is nowhere to keep the value, so it is dropped and reading gives 0.
    // The callback is empty and the selection below stays as it was.
    plain.SetEditValue(7);
    EXPECT_EQ(plain.GetEditValue(), 0);
    EXPECT_FALSE(static_cast<bool>(plain.GetEditCallback()));
    selection = {&point};
    plain.ClearEditSelection(params);
    EXPECT_EQ(selection.size(), 1u);
}

TEST(Locking, SetLockedAnswersTheValueAndALockedObjectKeepsItsPointsUnselected)
{
    const auto locked = ObjectThrough({{0, 0}, {10, 0}, {20, 0}});
    COutlines& object = *locked;
    EXPECT_EQ(object.SetLocked(1), 1);
    EXPECT_EQ(object.IsLocked(), 1);
    // Copies the pointers only, so the list refers to the object's own points.
    std::vector<DigitizePoint*> list(object.MainPoints().begin(), object.MainPoints().end());
    std::vector<DigitizePoint*> selection;
    // The same call is made again after unlocking and then selects one point, so the lock alone
    // accounts for the empty selection here.
    object.StepSelection(list, selection, 1, true);
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(object.SetLocked(0), 0);
    object.StepSelection(list, selection, 1, true);
    EXPECT_EQ(selection.size(), 1u);
}

/// A right triangle in the square (0, 0) to (100, 100).
class Triangle final : public COutlines {
public:
    int GetBoundingRect(CRect2D& rect, int) override
    {
        rect = CRect2D(0, 100, 100, 0);
        return 1;
    }
    std::unique_ptr<CRegion2D> CreateRegion() const override
    {
        // A null region is a valid answer and means that there is no finer shape than the bounds.
        return withRegion ? std::make_unique<CRegion2D>(std::vector<CPoint2D>{{0, 0}, {100, 0}, {0, 100}}) : nullptr;
    }
    bool withRegion = true;
};

TEST(HitTestPoint, ARegionNarrowsTheBounds)
{
    Triangle triangle;
    // (10, 10) lies in the triangle. (90, 90) is inside the square but beyond the slanted side,
    // where x + y = 100. (150, 50) is already outside the bounds.
    const struct {
        CPoint2D at;
        int hit;
    } cases[] = {{{10, 10}, 1}, {{90, 90}, 0}, {{150, 50}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(triangle.HitTestPoint(c.at), c.hit);
    }
    triangle.withRegion = false;
    EXPECT_EQ(triangle.HitTestPoint(CPoint2D(90, 90)), 1) << "without a region the bounds decide";
}

/// An object with a node at (0, 0) whose handles lie left and right of it, and a plain point after it.
struct HandleSource {
    HandleSource() : object(0x10000001)
    {
        // The list owns the point and Append hands back a pointer to it, which is needed to attach
        // the handles.
        node = object.MainPoints().Append(CPoint2D(0, 0), PointKind::SmoothBezier);
        // The incoming handle comes first and the outgoing one second. The tests tell them apart
        // by the sign of x.
        object.AttachHandles(node, std::make_unique<DigitizePoint>(CPoint2D(-10, 0), PointKind::BezierHandle),
            std::make_unique<DigitizePoint>(CPoint2D(10, 0), PointKind::BezierHandle));
        object.MainPoints().Append(CPoint2D(50, 0), PointKind::Corner);
    }
    COutlines object;
    DigitizePoint* node;
};

TEST(CopyPointsWithHandles, CopiesTakeTheirOwnHandlesAndReverseExchangesThem)
{
    HandleSource source;
    source.object.m_nDigitizingState = 1;
    // The identifier links a node to its handles, so a zero here would make the checks below
    // meaningless.
    ASSERT_NE(source.node->GetId(), 0);
    COutlines target(0x10000001);
    target.CopyPointsWithHandles(&target.MainPoints(), &source.object.MainPoints(), &source.object, true, false, true);
    ASSERT_EQ(target.MainPoints().size(), 2u);
    EXPECT_EQ(source.object.MainPoints().size(), 2u) << "the source keeps its points";
    // The points keep their order even when reversed: entry 0 is still the node, and only its
    // handles change sides.
    DigitizePoint* copy = target.MainPoints()[0];
    ASSERT_NE(copy, source.node);
    const BezierStruct* handles = target.FindHandles(copy);
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(handles->m_pIn->GetPoint(), CPoint2D(10, 0)) << "reversed: the outgoing handle comes in";
    EXPECT_EQ(handles->m_pOut->GetPoint(), CPoint2D(-10, 0));
    EXPECT_NE(handles->m_pIn.get(), source.object.FindHandles(source.node)->m_pOut.get()) << "handles are copies";
    // The corner has no handles, so its copy carries no identifier.
    EXPECT_EQ(target.MainPoints()[1]->GetId(), 0);
    EXPECT_EQ(target.m_nDigitizingState, 1);
}

TEST(CopyPointsWithHandles, EveryPointOfTheObjectAsksTheSourceAndUnknownOnesLoseTheirIdentifier)
{
    HandleSource source;
    source.object.m_nDigitizingState = 0;
    COutlines target(0x10000001);
    DigitizePoint* known = target.MainPoints().Append(CPoint2D(5, 5), PointKind::SmoothBezier);
    // Handles are looked up in the source by identifier. This point borrows the node's and must
    // receive its handles, although its position is different.
    known->SetId(source.node->GetId());
    DigitizePoint* unknown = target.MainPoints().Append(CPoint2D(6, 6), PointKind::SmoothBezier);
    // One above the node's identifier, a number with no handles behind it in the source. The cast
    // is needed because the addition yields an int.
    unknown->SetId(static_cast<std::uint16_t>(source.node->GetId() + 1));
    // Null lists are allowed here: the points already in the target are the ones to be served.
    target.CopyPointsWithHandles(nullptr, nullptr, &source.object, false, true, false);
    const BezierStruct* handles = target.FindHandles(known);
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(handles->m_pIn->GetPoint(), CPoint2D(-10, 0));
    EXPECT_EQ(unknown->GetId(), 0);
    EXPECT_EQ(target.m_nDigitizingState, 0) << "a source that is not digitised leaves the object so";
}

TEST(CopyPointsWithHandles, WithoutCopiesThePointsMoveIntoTheTarget)
{
    HandleSource source;
    DigitizePointList target;
    COutlines owner(0x10000001);
    // The points go to a separate list while the handles go to the object the method is called on,
    // so the two can differ.
    owner.CopyPointsWithHandles(&target, &source.object.MainPoints(), &source.object, false, false, false);
    EXPECT_TRUE(source.object.MainPoints().empty());
    ASSERT_EQ(target.size(), 2u);
    // The same address: the point itself has changed hands, so pointers held by others remain
    // usable for as long as the new list keeps it.
    EXPECT_EQ(target[0], source.node);
    EXPECT_NE(owner.FindHandles(source.node), nullptr);
}

TEST(StitchCursor, TheCurrentStitchIsFramedWhileTheObjectIsHighlighted)
{
    MarksDocument document;
    CExpandedPoint stitch(0, CPoint2D(30, 30));
    document.m_current = {&stitch};
    COutlines object;
    PictureSurface surface(60, 60);
    COutlineDrawParams params(surface, 100, {kBlack});
    params.m_pDocument = &document;

    object.DrawBitmapsAtPoints(params);
    EXPECT_EQ(surface.GetPicture().Pixel(30, 30), kWhitePixel) << "not highlighted: nothing drawn";

    params.m_nHighlight = 1;
    object.DrawBitmapsAtPoints(params);
    SavePicture(surface, "objects-stitch-cursor.png");
    const Picture& picture = surface.GetPicture();
    // The frame's corner lies 7 pixels out from the stitch at 30. Going inwards, black at 23,
    // white at 24 and black at 25 keep it visible on light and dark ground.
    EXPECT_EQ(picture.Pixel(23, 23), kBlackPixel) << "the frame's corner";
    EXPECT_EQ(picture.Pixel(24, 24), kWhitePixel) << "its white lining";
    EXPECT_EQ(picture.Pixel(25, 25), kBlackPixel);
    EXPECT_EQ(picture.Pixel(30, 23), kWhitePixel) << "the gaps leave the picture behind";
    EXPECT_EQ(picture.Pixel(30, 30), kWhitePixel) << "the stitch itself stays visible";

    PictureSurface second(60, 60);
    // A fresh surface is needed, since the frame on the first one would still be black at (23,
    // 23).
    params.m_pSurface = &second;
    CExpandedPoint other(0, CPoint2D(10, 10));
    document.m_current.push_back(&other);
    object.DrawBitmapsAtPoints(params);
    EXPECT_EQ(second.GetPicture().Pixel(23, 23), kWhitePixel) << "several current stitches get no cursor";
}

TEST(BorerOutsideBoreMode, TheCircleTakesTheComplementOfTheBackground)
{
    // Each channel becomes 255 minus its value: (10, 200, 30) gives (245, 55, 225). For (128, 101,
    // 155) that would be (127, 154, 100), too close to the background, so white is taken. The last
    // row has one channel at 100, just outside that middle band, and gets its complement again.
    const struct {
        ColorRef background;
        ColorRef circle;
    } cases[] = {{kBlack, kWhite}, {kWhite, kBlack}, {MakeColorRef(128, 101, 155), kWhite},
        {MakeColorRef(10, 200, 30), MakeColorRef(245, 55, 225)},
        {MakeColorRef(100, 128, 128), MakeColorRef(155, 127, 127)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        MarksDocument document;
        document.m_palette.SetBackgroundColor(static_cast<std::int32_t>(c.background));
        COutlineDrawParams params;
        params.m_pDocument = &document;
        EXPECT_EQ(CBorer::CircleColour(params), c.circle);
    }
}

TEST(BorerOutsideBoreMode, DrawsTheCircleItCutsAndMarksItsStitchesWhenSelected)
{
    MarksDocument document;
    document.m_palette.SetBackgroundColor(static_cast<std::int32_t>(kBlack));
    CBorer borer;
    borer.SetBoreFunctionMode(false);
    borer.SetCenter(40, 40);
    // The width is the diameter, so the circle reaches 20 from the centre.
    borer.SetWidth(40);
    // Eight stitches from x = 25 to x = 53 at the height of the centre, all inside the circle.
    for (int i = 0; i < 8; ++i)
        borer.Stitches().emplace_back(0, CPoint2D(25 + i * 4, 40));
    PictureSurface surface(80, 80, kBlack);
    COutlineDrawParams params(surface, 100, {kBlack});
    params.m_pDocument = &document;
    borer.DrawDesign(params);
    const Picture& picture = surface.GetPicture();
    EXPECT_EQ(picture.Pixel(40, 40), kWhitePixel) << "white on a black background";
    EXPECT_EQ(picture.Pixel(40, 25), kWhitePixel);
    EXPECT_EQ(picture.Pixel(40, 10), kBlackPixel) << "outside the radius of 20";

    // Highlighted as the one selected object at a high zoom, every stitch gets a hollow mark.
    PictureSurface zoomed(800, 800, kBlack);
    // Ten pixels for each design unit: the centre is at (400, 400) and the first stitch at (250,
    // 400).
    COutlineDrawParams close(zoomed, 1000, {kBlack});
    close.m_pDocument = &document;
    close.m_nHighlight = 1;
    document.m_selection = {&borer};
    borer.DrawDesign(close);
    SavePicture(zoomed, "objects-borer-circle.png");
    const Picture& marked = zoomed.GetPicture();
    // The nearest stitch is at x = 410, so its mark does not cover the centre.
    EXPECT_EQ(marked.Pixel(400, 400), kWhitePixel);
    EXPECT_EQ(marked.Pixel(250, 400), kWhitePixel) << "a hollow mark leaves the stitch itself";
    // Counts black in the 13 by 13 pixels around the first stitch. The box lies wholly inside the
    // white circle, so black there can only come from the mark. A lower bound is enough and leaves
    // the exact shape of the ring open.
    int ring = 0;
    for (int y = 394; y <= 406; ++y)
        for (int x = 244; x <= 256; ++x)
            ring += marked.Pixel(x, y) == kBlackPixel ? 1 : 0;
    EXPECT_GT(ring, 10) << "the mark's ring is inverted over the circle";
}

} // namespace
} // namespace corvantia
