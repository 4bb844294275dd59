/*
 * Runs the drawing code of COutlines and checks what reaches the surface: wireframe lines,
 * markers, handle lines, the rubber band and an inverted outline. Most tests draw on a
 * RecordingSurface, which keeps calls as text such as "MoveTo 100 100", and then count or search
 * those strings. Where drawing twice must cancel out, a PictureSurface gives real pixels to
 * compare.
 */
#include "geometry/points/PointKinds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace corvantia {
namespace {

// Matches by prefix, as rfind with position 0 can succeed only at the start of the string:
// "LineTo" counts such calls whatever their coordinates, and "Poly" would count both Polygon and
// PolyBezier.
int Count(const RecordingSurface& surface, const std::string& call)
{
    return static_cast<int>(std::count_if(
        surface.Calls().begin(), surface.Calls().end(), [&](const std::string& c) { return c.rfind(call, 0) == 0; }));
}

// Answers the drawing code with a fixed editing mode. Both stitch lists are the same vector, which
// the tests leave empty.
class EditingDocument : public COru4DocInterface {
public:
    explicit EditingDocument(int editMode) : mode(editMode) { }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 0; }
    int GetEditingMode() const override { return mode; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return stitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return stitches; }
    int mode;
    std::vector<CExpandedPoint*> stitches;
};

DigitizePtArray Wireframe(std::initializer_list<DigitizePt> points)
{
    return DigitizePtArray(points);
}

/// A square outline in the main list whose second corner is a Bezier node with both handles.
struct HandledOutline {
    HandledOutline()
    {
        for (const CPoint2D& p : {CPoint2D(20, 20), CPoint2D(120, 20), CPoint2D(120, 120), CPoint2D(20, 120)})
            object.m_mainPoints.Append(p, PointKind::Corner);
        node = object.m_mainPoints[1];
        node->SetType(PointKind::SmoothBezier);
        const DigitizePoint in(CPoint2D(90, 10), PointKind::BezierHandle);
        const DigitizePoint out(CPoint2D(150, 30), PointKind::BezierHandle);
        object.AttachAtPoint(node, &in, &out);
        // in and out end with the constructor, so the handle pointers kept for the tests are the
        // ones looked up here, not the addresses of those locals.
        object.FindAttachedAtPoint(node, &inHandle, &outHandle);
    }
    COutlines object;
    DigitizePoint* node = nullptr;
    DigitizePoint* inHandle = nullptr;
    DigitizePoint* outHandle = nullptr;
};

TEST(WireframeDraw, APointOfAFurtherOutlineStartsAPolylineOfItsOwn)
{
    COutlines object;
    object.m_bShowWireframeLines = 1;
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {kBlack});
    const DigitizePtArray wireframe
        = Wireframe({{{0, 0}, 2}, {{50, 0}, 2}, {{50, 50}, 2}, {{100, 100}, PointKind::OutlineStart}, {{150, 100}, 2}});
    object.DrawWireframe(object.m_mainPoints, wireframe, params, nullptr, nullptr);
    // The first outline gives MoveTo 0 0 and two LineTo calls, the second a MoveTo and one LineTo.
    // Joining (50, 50) to (100, 100) would make it one MoveTo and four LineTo.
    EXPECT_EQ(Count(surface, "MoveTo"), 2);
    EXPECT_EQ(Count(surface, "LineTo"), 3);
    EXPECT_EQ(std::count(surface.Calls().begin(), surface.Calls().end(), "MoveTo 100 100"), 1);
}

TEST(WireframeDraw, InverseFeedbackDrawsOnlyThePiecesBesideTheEditedNodeAndTwiceLeavesNothing)
{
    HandledOutline outline;
    COutlines& object = outline.object;
    // The selected id is the outgoing handle, while the pieces to redraw are those beside the node
    // it belongs to.
    object.m_pointIds = {outline.outHandle};
    // The pieces on either side of the node are marked, as the wireframe marks the parts of selected nodes.
    const int marked = PointKind::SelectedOffset;
    const DigitizePtArray wireframe = Wireframe({{{20, 20}, 2}, {{70, 20}, 3 + marked}, {{120, 20}, 52 + marked},
        {{120, 70}, 3 + marked}, {{120, 120}, 2}, {{20, 120}, 2}, {{20, 20}, 2}});

    RecordingSurface recorded;
    recorded.SetRasterMode(RasterMode::NotXor);
    COutlineDrawParams recording(recorded, 100, {kBlack});
    recording.m_nSelected = 1;
    object.DrawWireframe(object.m_mainPoints, wireframe, recording, nullptr, nullptr);
    // From the first marked point along the marked run, ending on the first point after it.
    const auto& calls = recorded.Calls();
    const auto start = std::find(calls.begin(), calls.end(), "MoveTo 70 20");
    // Stops the test if the run was not found: start would be the end of the list and the reads
    // after it out of range.
    ASSERT_NE(start, calls.end());
    EXPECT_EQ(*(start + 1), "LineTo 120 20");
    EXPECT_EQ(*(start + 2), "LineTo 120 70");
    EXPECT_EQ(*(start + 3), "LineTo 120 120");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineTo 20 120"), 0) << "the far side is not drawn";

    PictureSurface surface(200, 200);
    const Picture before = surface.GetPicture();
    // NotXor stores NOT(pixel XOR pen), which undoes itself when repeated: a channel of 255 under
    // a pen of 0 becomes 0, then 255 again. Both passes must therefore touch the same pixels
    // equally often.
    surface.SetRasterMode(RasterMode::NotXor);
    COutlineDrawParams params(surface, 100, {kBlack});
    params.m_nSelected = 1;
    object.DrawWireframe(object.m_mainPoints, wireframe, params, nullptr, nullptr);
    // Shows that the first pass painted something; without this, drawing nothing at all would pass
    // the comparison after the second.
    EXPECT_NE(surface.GetPicture().Pixels(), before.Pixels());
    object.DrawWireframe(object.m_mainPoints, wireframe, params, nullptr, nullptr);
    EXPECT_EQ(surface.GetPicture().Pixels(), before.Pixels());
}

TEST(WireframeDraw, VisibleHandlesAreDrawnWithTheirLinesUnlessStitchDirectionsAreEdited)
{
    struct Case {
        int editMode;
        bool showOut;
        int handleLines;
    };
    // Mode 1 draws the handle line when the outgoing handle is listed in m_pointIds and leaves it
    // out otherwise; mode 7 leaves it out even for a listed handle.
    for (const Case& c : {Case{1, true, 1}, Case{1, false, 0}, Case{7, true, 0}}) {
        SCOPED_TRACE(c.editMode);
        HandledOutline outline;
        if (c.showOut)
            outline.object.m_pointIds = {outline.outHandle};
        EditingDocument document(c.editMode);
        RecordingSurface surface;
        COutlineDrawParams params(surface, 100, {kBlack});
        params.m_pDocument = &document;
        params.m_nSelected = 1;
        outline.object.DrawWireframe(outline.object.m_mainPoints, {}, params, nullptr, nullptr);
        const auto& calls = surface.Calls();
        int lines = 0;
        // Counts adjacent pairs, node then handle, each adding 0 or 1. The bound i + 1 < size also
        // holds for an empty list, where size - 1 would wrap round to a huge value.
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
            lines += calls[i] == "MoveTo 120 20" && calls[i + 1] == "LineTo 150 30";
        EXPECT_EQ(lines, c.handleLines);
        // The incoming handle is not shown, so it has no line.
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
            EXPECT_FALSE(calls[i] == "MoveTo 120 20" && calls[i + 1] == "LineTo 90 10");
    }
}

TEST(WireframeDraw, PointMarkersFollowTheEditMode)
{
    struct Case {
        int editMode;
        bool markers;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{14, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.editMode);
        HandledOutline outline;
        EditingDocument document(c.editMode);
        RecordingSurface surface;
        COutlineDrawParams params(surface, 100, {kBlack});
        params.m_pDocument = &document;
        params.m_nSelected = 1;
        // Objects that hand themselves as the caller get their markers too.
        const int caller = 0;
        outline.object.DrawWireframe(outline.object.m_mainPoints, {}, params, &caller, nullptr);
        // A marker may be any of three shapes, so they are summed and just their presence is
        // compared, not their number.
        const int shapes = Count(surface, "Polygon") + Count(surface, "Ellipse") + Count(surface, "Rectangle");
        EXPECT_EQ(shapes > 0, c.markers);
    }
}

TEST(WireframeDraw, TheRubberBandDrawsOnlyWhatDigitisingHasGiven)
{
    COutlines object;
    RecordingSurface surface;
    object.m_bSmoothCurves = 0;
    object.m_limitPoint = {50, 60};
    EXPECT_EQ(object.DrawRubberBand(nullptr, surface, 100), 0) << "without curve input there is no rubber band";
    EXPECT_TRUE(surface.Calls().empty());

    object.m_bSmoothCurves = 1;
    // The largest 32-bit int in both coordinates stands for a cursor that has not been given.
    object.m_limitPoint = {2147483647.0, 2147483647.0};
    EXPECT_EQ(object.DrawRubberBand(nullptr, surface, 100), 0) << "no cursor and no points";
    EXPECT_TRUE(surface.Calls().empty());

    // With a cursor: a dotted line from the anchor to it, at the zoom.
    object.m_refPoint = {10, 10};
    object.m_limitPoint = {50, 60};
    EXPECT_EQ(object.DrawRubberBand(nullptr, surface, 200), 1);
    const auto& calls = surface.Calls();
    // Zoom 200 doubles the coordinates: the anchor (10, 10) becomes (20, 20) and the cursor (50,
    // 60) becomes (100, 120).
    EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo 20 20"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LineTo 100 120"), calls.end());
    EXPECT_EQ(Count(surface, "PolyBezier"), 0);

    // A last node with an outgoing handle previews the curve it starts.
    HandledOutline outline;
    outline.object.m_bSmoothCurves = 1;
    // Removed from the back, so that index 2 still names the third corner afterwards. The Bezier
    // node at index 1 is then the last, and its outgoing handle starts the previewed curve.
    outline.object.m_mainPoints.Remove(outline.object.m_mainPoints[3]);
    outline.object.m_mainPoints.Remove(outline.object.m_mainPoints[2]);
    outline.object.m_refPoint = {10, 10};
    outline.object.m_limitPoint = {200, 100};
    RecordingSurface curve;
    EXPECT_EQ(outline.object.DrawRubberBand(nullptr, curve, 100), 1);
    EXPECT_EQ(Count(curve, "PolyBezier"), 1);
}

/// An object with bounds of its own, as every drawn kind has.
class Boxed : public COutlines {
public:
    // The order is left, top, right, bottom, with the top at the larger y of 150. The box lies
    // inside the 200 by 200 picture, as the test needs pixels that change.
    int GetBoundingRect(CRect2D& rect, int) override
    {
        rect = CRect2D(20, 150, 120, 30);
        return 1;
    }
};

TEST(WireframeDraw, AnInvertedRectangleDrawnTwiceRestoresThePicture)
{
    Boxed object;
    PictureSurface surface(200, 200);
    const Picture before = surface.GetPicture();
    COutlineDrawParams params(surface, 100, {kBlack});
    // No raster mode is set on the surface here, unlike in the wireframe test above, so the
    // inverting has to come from DrawXorOutline itself.
    object.DrawXorOutline(params);
    EXPECT_NE(surface.GetPicture().Pixels(), before.Pixels());
    object.DrawXorOutline(params);
    EXPECT_EQ(surface.GetPicture().Pixels(), before.Pixels());
}

} // namespace
} // namespace corvantia
