/*
 * Exercises how an outline is entered by hand: clicks and mouse moves add points, handles or a
 * freehand trail, completion drops the point that follows the mouse and may refuse or close the
 * outline, and a mode change rewrites the points between the classic and the Bezier form. The
 * state m_nDigitizingState selects the path: 0 is classic, 1 Bezier and 2 freehand. Nodes sit in
 * m_mainPoints, while handles are attached to a node and found through FindAttachedAtPoint. Small
 * subclasses and recording surfaces, views and renderers catch what the outline draws or reports.
 */
#include "geometry/transform/AffineTransformation.h"
#include "objects/RecordingRenderer.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineTexts.h"
#include "objects/core/Outlines.h"
#include "platform/host/Prompts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

constexpr int kZoom = 100;

/// A walk-like object that counts its real points as the object kinds do.
class TwoPointObject : public COutlines {
public:
    using COutlines::COutlines;
    // Handles are skipped, so one click gives 1 - 1 = 0 and an empty list gives -1.
    int GetOutlineCount(int) override
    {
        int real = 0;
        for (const DigitizePoint* p : m_mainPoints)
            real += p->GetType() != PointKind::BezierHandle;
        return real - 1; // the rubber point that follows the mouse does not count
    }
};

// View that keeps the last status text and mode it was given, so shown stays empty as long as
// nothing is reported. It has no document to offer.
class StatusView : public COru4ViewInterface {
public:
    void ShowSizeStatus(const std::string& text, int mode) override
    {
        shown = text;
        shownMode = mode;
    }
    int GetInputMode() const override { return 0; }
    COru4DocInterface* GetDocument() const override { return nullptr; }
    std::string shown;
    int shownMode = 0;
};

std::vector<short> Kinds(const DigitizePointList& list)
{
    std::vector<short> kinds;
    for (const DigitizePoint* p : list)
        kinds.push_back(p->GetType());
    return kinds;
}

/// Records how the outline was asked to finish itself.
class FinishingObject : public TwoPointObject {
public:
    using TwoPointObject::TwoPointObject;
    // Replaces the real finishing step and does not call the base, so the list stays as completion
    // left it and finishes has one entry per call.
    void DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode) override
    {
        finishes.push_back(mode);
        EXPECT_EQ(defaults, nullptr);
        EXPECT_EQ(closeMode, 0);
    }
    std::vector<int> finishes;
};

TEST(Digitize, CompletingWithTheCloseFlagFinishesTheOutlineOnceUnlessACurveEndClosedIt)
{
    struct Case {
        const char* name;
        std::vector<short> kinds; // the last is the rubber point
        int close;
        std::vector<int> finishes;
    };
    // With the rubber point dropped, the third case ends on a Curve, and the outline is closed
    // without DrawFillOutline. The closed corner case makes one call with mode 0, and without the
    // close flag there is none.
    const std::vector<Case> cases = {
        {"corners, closed", {PointKind::Corner, PointKind::Corner, PointKind::Corner, PointKind::Corner}, 1, {0}},
        {"corners, open", {PointKind::Corner, PointKind::Corner, PointKind::Corner, PointKind::Corner}, 0, {}},
        {"ending on a curve point", {PointKind::Corner, PointKind::Corner, PointKind::Curve, PointKind::Curve}, 1, {}},
    };
    const CPoint2D at[] = {{0, 0}, {100, 0}, {100, 100}, {40, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinishingObject o;
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            o.m_mainPoints.Append(at[i], c.kinds[i]);
        ASSERT_EQ(o.DigitizeComplete(nullptr, kZoom, nullptr, 0, c.close), 1);
        EXPECT_EQ(o.finishes, c.finishes);
    }
    // A curve end closes the list itself: the copy of the first point that served the fit is gone again.
    FinishingObject curved;
    // Same points as the third case. Closing must set m_bClosed but leave the last node different
    // from the first, as a repeated start would give the outline a point too many.
    for (std::size_t i = 0; i < 4; ++i)
        curved.m_mainPoints.Append(at[i], i < 2 ? PointKind::Corner : PointKind::Curve);
    curved.DigitizeComplete(nullptr, kZoom, nullptr, 0, 1);
    EXPECT_EQ(curved.m_bClosed, 1);
    EXPECT_NE(curved.m_mainPoints.back()->GetPoint(), curved.m_mainPoints.front()->GetPoint());
}

TEST(Digitize, ClassicClicksPlaceCornersAndCompletionDropsTheRubberPoint)
{
    TwoPointObject o;
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100)})
        o.DigitizeClick(p, 0, 0, kZoom, nullptr, nullptr);
    // The third click's point still follows the mouse, so the move takes it from (100, 100) to
    // (150, 120). Completion then removes it, and the two corners before it remain.
    o.DigitizeMovePoint({150, 120}, 0, nullptr);
    EXPECT_EQ(o.m_mainPoints.back()->GetPoint(), CPoint2D(150, 120));
    EXPECT_EQ(o.m_digitizeList.size(), 1u);
    StatusView view;
    EXPECT_EQ(o.DigitizeComplete(&view, kZoom, nullptr, 0, 0), 1);
    EXPECT_EQ(o.m_mainPoints.size(), 2u);
    EXPECT_EQ(Kinds(o.m_mainPoints), (std::vector<short>{2, 2}));
    EXPECT_TRUE(view.shown.empty());
}

TEST(Digitize, TooFewPointsAreRefusedWithAMessage)
{
    RegisterOutlineTexts();
    auto* prompts = dynamic_cast<RecordingPrompts*>(&CurrentPrompts());
    ASSERT_NE(prompts, nullptr);
    // The prompts object is shared, so the beep is checked as a difference from this count.
    const int beeps = prompts->BeepCount();
    TwoPointObject o;
    o.DigitizeClick({0, 0}, 0, 0, kZoom, nullptr, nullptr);
    StatusView view;
    EXPECT_EQ(o.DigitizeComplete(&view, kZoom, nullptr, 0, 0), 0);
    EXPECT_EQ(view.shown, "Walk element must have at least 2 points to be valid");
    EXPECT_EQ(view.shownMode, 1);
    EXPECT_EQ(prompts->BeepCount(), beeps + 1);
    EXPECT_EQ(o.m_mainPoints.size(), 1u);
    // Manual stitches take a single point, and no view is needed.
    TwoPointObject manual(ObjectTypeCode::kManual);
    manual.DigitizeClick({0, 0}, 0, 0, kZoom, nullptr, nullptr);
    EXPECT_EQ(manual.DigitizeComplete(nullptr, kZoom, nullptr, 0, 0), 1);
}

TEST(Digitize, ADoubleClickEndsABezierCurve)
{
    struct Case {
        double gap;
        std::size_t points;
    };
    // At zoom 100 a second click closer than 7 units to the last one ends the curve there.
    for (const Case& c : {Case{6, 3}, Case{7, 4}}) {
        SCOPED_TRACE(c.gap);
        TwoPointObject o;
        o.m_nDigitizingState = 1;
        o.DigitizeAddPoint({0, 0}, nullptr);
        o.DigitizeClick({100, 0}, 0, 1, kZoom, nullptr, nullptr);
        o.DigitizeMovePoint({100, 0}, 0, nullptr);
        o.DigitizeClick({100, 0}, 0, 1, kZoom, nullptr, nullptr);
        o.DigitizeMovePoint({100 + c.gap, 0}, 0, nullptr);
        // One added point and three clicks would make 4 points. With a gap of 6 this last click
        // falls within 7 units of the node at (100, 0), so it adds none and turns that node into a
        // cusp; a gap of exactly 7 already counts as a new point.
        o.DigitizeClick({100 + c.gap, 0}, 0, 1, kZoom, nullptr, nullptr);
        EXPECT_EQ(o.m_mainPoints.size(), c.points);
        if (c.points == 3) {
            EXPECT_EQ(o.m_mainPoints[1]->GetType(), PointKind::CuspBezier);
        }
    }
}

TEST(Digitize, BezierClicksGiveHandlesMirroredAboutTheNode)
{
    TwoPointObject o;
    o.m_nDigitizingState = 1;
    o.DigitizeClick({0, 0}, 0, 1, kZoom, nullptr, nullptr);
    o.DigitizeClick({100, 0}, 0, 1, kZoom, nullptr, nullptr); // finishes the first point with a handle
    o.DigitizeMovePoint({100, 50}, 0, nullptr);
    o.DigitizeClick({150, 50}, 0, 1, kZoom, nullptr, nullptr); // finishes (100, 50)
    DigitizePoint* first = o.m_mainPoints[0];
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    o.FindAttachedAtPoint(first, &in, &out);
    EXPECT_EQ(first->GetType(), PointKind::Corner);
    EXPECT_EQ(in, nullptr);
    ASSERT_NE(out, nullptr);
    DigitizePoint* second = o.m_mainPoints[1];
    o.FindAttachedAtPoint(second, &in, &out);
    EXPECT_EQ(second->GetType(), PointKind::SmoothBezier);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // The click at (150, 50) is the outgoing handle of the node at (100, 50). The incoming one is
    // its mirror image, 2 * 100 - 150 = 50 in x, with y unchanged.
    EXPECT_EQ(out->GetPoint(), CPoint2D(150, 50));
    EXPECT_EQ(in->GetPoint(), CPoint2D(50, 50));
}

TEST(Digitize, DraggingTheFirstPointGivesItNoIncomingHandle)
{
    TwoPointObject o;
    o.m_nDigitizingState = 1;
    o.DigitizeAddPoint({10, 10}, nullptr);
    // The argument 1 makes the move a drag, which places the last point's outgoing handle at the
    // mouse, where a 0 would move the rubber point.
    o.DigitizeMovePoint({40, 10}, 1, nullptr);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    o.FindAttachedAtPoint(o.m_mainPoints[0], &in, &out);
    EXPECT_EQ(o.m_mainPoints[0]->GetType(), PointKind::Corner);
    EXPECT_EQ(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPoint(), CPoint2D(40, 10));
    // Dragging again moves the handle it has.
    o.DigitizeMovePoint({50, 20}, 1, nullptr);
    o.FindAttachedAtPoint(o.m_mainPoints[0], &in, &out);
    EXPECT_EQ(out->GetPoint(), CPoint2D(50, 20));
    // In classic input a drag does nothing.
    TwoPointObject classic;
    classic.DigitizeAddPoint({10, 10}, nullptr);
    classic.DigitizeMovePoint({40, 10}, 1, nullptr);
    // m_pointObjects holds what is attached to nodes, so its being empty shows that no handle was
    // made.
    EXPECT_TRUE(classic.m_pointObjects.empty());
}

TEST(Digitize, FreehandTrails)
{
    TwoPointObject o;
    o.m_nDigitizingState = 2;
    EXPECT_EQ(o.DigitizeClick({0, 0}, 0, 0, kZoom, nullptr, nullptr), 200);
    // Freehand mode keeps the trail in m_workPoints until completion turns it into nodes and
    // clears it.
    o.DigitizeMovePoint({3, 0}, 0, nullptr);
    o.DigitizeComplete(nullptr, kZoom, nullptr, 0, 0);
    ASSERT_EQ(o.m_mainPoints.size(), 1u); // two kept points become one corner
    EXPECT_EQ(o.m_mainPoints[0]->GetType(), PointKind::Corner);
    EXPECT_TRUE(o.m_workPoints.empty());

    // A long wavy trail becomes nodes with handles, from its first point to its last.
    TwoPointObject wave;
    std::vector<CPoint2D> trail;
    // 401 samples over 400 / 40 = 10 radians, about one and a half waves of height 40, so the fit
    // needs curves and not just a line.
    for (int i = 0; i <= 400; ++i)
        trail.push_back({static_cast<double>(i), 40.0 * std::sin(i / 40.0)});
    DigitizePointList list;
    wave.ConvertFreehandPoints(10, list, trail);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front()->GetPoint(), CPoint2D(0, 0));
    EXPECT_NEAR(list.back()->GetPoint().x, 400.0, 1e-9);
    // The handles must have gone to m_pointObjects, since none may be left in the list as a node
    // of its own.
    EXPECT_FALSE(wave.m_pointObjects.empty());
    for (const DigitizePoint* p : list)
        EXPECT_NE(p->GetType(), PointKind::BezierHandle);
}

TEST(Digitize, AddPointToListAssemblesAChain)
{
    COutlines o;
    DigitizePointList list;
    // Points arrive in path order, and a handle's role follows from its place: the first one after
    // a node is its outgoing handle, the next waits for the following node.
    auto add = [&](CPoint2D p, short kind) { o.AddPointToList(list, std::make_unique<DigitizePoint>(p, kind), true); };
    add({0, 0}, PointKind::Corner);
    add({10, 10}, PointKind::BezierHandle); // outgoing handle of (0, 0)
    add({20, 10}, PointKind::BezierHandle); // waits for the next node
    add({30, 0}, PointKind::SmoothBezier);
    ASSERT_EQ(list.size(), 2u);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    o.FindAttachedAtPoint(list[0], &in, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPoint(), CPoint2D(10, 10));
    o.FindAttachedAtPoint(list[1], &in, &out);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetPoint(), CPoint2D(20, 10));

    // A repeated corner merges into the point before it, which takes both handles.
    DigitizePointList repeat;
    auto put
        = [&](CPoint2D p, short kind) { o.AddPointToList(repeat, std::make_unique<DigitizePoint>(p, kind), true); };
    put({0, 0}, PointKind::Corner);
    put({-10, 0}, PointKind::BezierHandle);
    put({50, 0}, PointKind::Corner);
    // The second (50, 0) adds no node, so the handle after it belongs to the merged node, entry 1.
    put({50, 0}, PointKind::Corner);
    put({60, 0}, PointKind::BezierHandle);
    ASSERT_EQ(repeat.size(), 2u);
    o.FindAttachedAtPoint(repeat[1], &in, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPoint(), CPoint2D(60, 0));
}

TEST(Digitize, ClassicCurvePointsBecomeBezierNodes)
{
    TwoPointObject o;
    o.m_nDigitizingState = 1;
    o.m_mainPoints.Append({0, 0}, PointKind::Corner);
    o.m_mainPoints.Append({50, 50}, PointKind::Curve);
    o.m_mainPoints.Append({100, 60}, PointKind::Curve);
    o.m_mainPoints.Append({150, 0}, PointKind::Corner);
    // The state is already 1, so this refits the points within the Bezier form: the two curve
    // points give way to nodes with handles while both ends keep their place.
    o.SetDigitizingMode(1, 0.0, 0);
    for (const DigitizePoint* p : o.m_mainPoints)
        EXPECT_NE(p->GetType(), PointKind::Curve);
    EXPECT_EQ(o.m_mainPoints.front()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(o.m_mainPoints.back()->GetPoint(), CPoint2D(150, 0));
    EXPECT_EQ(o.m_mainPoints.back()->GetType(), PointKind::Corner);
    EXPECT_FALSE(o.m_pointObjects.empty());
}

TEST(Digitize, AClosedOutlineEndingOnACurvePointKeepsItsCurveBackToTheStartWhenRefitted)
{
    // A circle of radius 100 drawn as corner, curve, corner, curve: each curve point is the middle of a half
    // circle, the second one running back to the start.
    for (const bool closed : {true, false}) {
        TwoPointObject o;
        o.m_nDigitizingState = 1;
        o.m_bClosed = closed ? 1 : 0;
        o.m_mainPoints.Append({100, 0}, PointKind::Corner);
        o.m_mainPoints.Append({0, 100}, PointKind::Curve);
        o.m_mainPoints.Append({-100, 0}, PointKind::Corner);
        o.m_mainPoints.Append({0, -100}, PointKind::Curve);
        o.SetDigitizingMode(1, 0.0, 0);

        // Four nodes come out either way, so the closing curve must not leave a second copy of the
        // start in the list.
        ASSERT_EQ(o.m_mainPoints.size(), 4u) << closed;
        EXPECT_EQ(o.m_mainPoints.front()->GetPoint(), CPoint2D(100, 0)) << "the start stays first";
        const DigitizePoint* last = o.m_mainPoints.back();
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        o.FindAttachedAtPoint(o.m_mainPoints.front(), &in, &out);
        if (!closed) {
            EXPECT_EQ(last->GetType(), PointKind::Corner) << "an open outline has no curve after its end";
            EXPECT_EQ(in, nullptr);
            continue;
        }
        EXPECT_EQ(last->GetType(), PointKind::SmoothBezier);
        // The closing half circle arrives at the start upwards, along the tangent x = 100.
        ASSERT_NE(in, nullptr) << "the start takes the closing curve's handle";
        EXPECT_NEAR(in->GetPoint().x, 100, 1e-6);
        // Moving upwards into (100, 0) means the handle lies below it, so its y is negative.
        EXPECT_LT(in->GetPoint().y, 0);
        DigitizePoint* lastIn = nullptr;
        DigitizePoint* lastOut = nullptr;
        o.FindAttachedAtPoint(last, &lastIn, &lastOut);
        ASSERT_NE(lastOut, nullptr);
        EXPECT_NEAR(lastOut->GetPoint().y, -100, 1e-6) << "leaving the bottom of the circle horizontally";
    }
}

TEST(Digitize, AClosedOutlineWhoseLastHandlesLeadBackToTheStartKeepsThatCurveInTheBezierForm)
{
    // A circle of radius 100 as four quarters with their handles in the list, the last quarter closing it.
    constexpr double k = 55.22847498;
    TwoPointObject o;
    o.m_bClosed = 1;
    // The order matters: of the two handles between nodes, the first leaves the earlier node and
    // the second enters the later one. The last handle, (-k, 100), has no node after it and so
    // must go to the start.
    const std::vector<std::pair<CPoint2D, int>> points{{{0, 100}, PointKind::Corner},
        {{k, 100}, PointKind::BezierHandle}, {{100, k}, PointKind::BezierHandle}, {{100, 0}, PointKind::SmoothBezier},
        {{100, -k}, PointKind::BezierHandle}, {{k, -100}, PointKind::BezierHandle},
        {{0, -100}, PointKind::SmoothBezier}, {{-k, -100}, PointKind::BezierHandle},
        {{-100, -k}, PointKind::BezierHandle}, {{-100, 0}, PointKind::SmoothBezier},
        {{-100, k}, PointKind::BezierHandle}, {{-k, 100}, PointKind::BezierHandle}};
    for (const auto& [at, kind] : points)
        o.m_mainPoints.Append(at, static_cast<short>(kind));
    o.SetDigitizingMode(1, 0.0, 0);

    // 12 entries go in and 8 of them are handles, so 4 nodes remain.
    ASSERT_EQ(o.m_mainPoints.size(), 4u) << "the handles belong to the nodes, none is left over";
    EXPECT_EQ(o.m_mainPoints.front()->GetPoint(), CPoint2D(0, 100));
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    o.FindAttachedAtPoint(o.m_mainPoints.front(), &in, &out);
    ASSERT_NE(in, nullptr) << "the start takes the closing quarter's last handle";
    EXPECT_EQ(in->GetPoint(), CPoint2D(-k, 100));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPoint(), CPoint2D(k, 100));
    DigitizePoint* lastIn = nullptr;
    DigitizePoint* lastOut = nullptr;
    o.FindAttachedAtPoint(o.m_mainPoints.back(), &lastIn, &lastOut);
    ASSERT_NE(lastOut, nullptr);
    EXPECT_EQ(lastOut->GetPoint(), CPoint2D(-100, k));
}

TEST(Digitize, TheClassicFormIsRebuiltWhereThePointsAreKeptNotWhereTheyAreShown)
{
    TwoPointObject o;
    o.m_nDigitizingState = 1;
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100)})
        o.m_mainPoints.Append(p, PointKind::Corner);
    // The object is shown 1000 units to the right, so its polyline lies there.
    CAffineTransformation shown;
    shown.Translate(1000, 0);
    o.SetTransformation(&shown);
    // The polyline is given by hand 1000 units to the right, where the transformation shows it.
    // Rebuilding the classic points has to take the shift back; otherwise the first node would
    // come out at (1000, 0).
    for (const DigitizePoint* p : o.m_mainPoints)
        o.m_outlinePts0.emplace_back(p->GetPoint() + CPoint2D(1000, 0), PointKind::Corner);

    o.SetDigitizingMode(0, 1.0, 0);
    EXPECT_EQ(o.m_nDigitizingState, 0);
    ASSERT_EQ(o.m_mainPoints.size(), 3u);
    EXPECT_EQ(o.m_mainPoints[0]->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(o.m_mainPoints[2]->GetPoint(), CPoint2D(100, 100));
}

TEST(Digitize, TheThreeDViewDrawsTheFreehandTrailWhereItIsShownOrElseTheEntryAndExit)
{
    // Counts the entry and exit requests that reach it.
    class MarkedObject : public COutlines {
    public:
        void DrawEntryExitMarks(COutlineDrawParams&, int, const CGeneralTransformation*) override { ++marks; }
        int marks = 0;
    };
    testing::CallRecorder renderer;
    COutlineDrawParams params;
    params.SetRenderer(&renderer);
    CAffineTransformation shown;
    shown.Translate(0, 50);

    MarkedObject o;
    o.SetTransformation(&shown);
    o.m_nDigitizingState = 2;
    o.m_workPoints = {{0, 0}};
    // A trail of one point has no segment to draw, and it also brings up no entry and exit marks:
    // marks is still 0 further down.
    o.DrawDigitizeState3d(params);
    EXPECT_TRUE(renderer.calls.empty()) << "one trail point draws nothing";

    o.m_workPoints = {{0, 0}, {10, 0}, {10, 10}};
    o.DrawDigitizeState3d(params);
    EXPECT_EQ(renderer.raster, CRenderer3d::RasterCopy);
    // Three trail points give two segments, each moved by the 50 of the transformation: (0, 0)
    // goes to (0, 50) and (10, 10) to (10, 60).
    ASSERT_EQ(renderer.lines.size(), 2u);
    EXPECT_EQ(renderer.lines[0].first, CPoint2D(0, 50));
    EXPECT_EQ(renderer.lines[1].second, CPoint2D(10, 60));
    // 16711680 is 0xFF0000, and a ColorRef keeps blue in its highest colour byte.
    EXPECT_EQ(renderer.calls.back(), "line 16711680 0") << "blue, solid";
    EXPECT_EQ(o.marks, 0);

    // With no trail, the marks are drawn instead, in freehand and in Bezier mode alike. The line
    // count of 2 at the end shows that these calls added no lines.
    o.m_workPoints.clear();
    o.DrawDigitizeState3d(params);
    EXPECT_EQ(o.marks, 1);
    o.m_nDigitizingState = 1;
    o.DrawDigitizeState3d(params);
    EXPECT_EQ(o.marks, 2);
    EXPECT_EQ(renderer.lines.size(), 2u);
}

} // namespace
} // namespace corvantia

#include "platform/graphics/RecordingSurface.h"

namespace corvantia {
namespace {

TEST(Digitize, PreviewDrawsTheCurveToTheMouseAndErasesTheLastOne)
{
    COutlines o;
    o.m_nDigitizingState = 1;
    DigitizePoint* node = o.m_mainPoints.Append({0, 0}, PointKind::Corner);
    const DigitizePoint out({50, 50}, PointKind::BezierHandle);
    o.AttachAtPoint(node, nullptr, &out);
    RecordingSurface surface;
    EXPECT_EQ(o.DrawDigitizePreview(nullptr, surface, 100, 0, 100), 1);
    int curves = 0;
    // rfind from position 0 tests for a prefix. The two curves are the one that erases the
    // previous preview and the new one to the mouse at (100, 0), which is then kept in m_refPoint.
    for (const std::string& call : surface.Calls())
        curves += call.rfind("PolyBezier", 0) == 0;
    EXPECT_EQ(curves, 2);
    EXPECT_EQ(o.m_refPoint, CPoint2D(100, 0));
    COutlines classic;
    classic.m_mainPoints.Append({0, 0}, PointKind::Corner);
    EXPECT_EQ(classic.DrawDigitizePreview(nullptr, surface, 100, 0, 100), 0);
}

TEST(Digitize, AFurtherOutlineOfAFillPreviewsNoCurveFromTheLastPoint)
{
    // While a fill takes a further outline, the handle of its last point does not reach the mouse.
    struct FurtherOutline : COutlines {
        int GetFillOutlineKind() const override { return 35; }
    } o;
    // Same node and handle as in the test before, so the only difference is the outline kind, and
    // the result changes from 1 to 0.
    o.m_nDigitizingState = 1;
    DigitizePoint* node = o.m_mainPoints.Append({0, 0}, PointKind::Corner);
    const DigitizePoint out({50, 50}, PointKind::BezierHandle);
    o.AttachAtPoint(node, nullptr, &out);
    RecordingSurface surface;
    EXPECT_EQ(o.DrawDigitizePreview(nullptr, surface, 100, 0, 100), 0);
    for (const std::string& call : surface.Calls())
        EXPECT_NE(call.rfind("PolyBezier", 0), 0u) << call;

    // A freehand trail starts without the line from the last point.
    o.m_workPoints.push_back({20, 0});
    EXPECT_EQ(o.DrawDigitizePreview(nullptr, surface, 40, 0, 100), 1);
    // The surface still holds the calls of the first preview, so this count of 1 covers both.
    int lines = 0;
    for (const std::string& call : surface.Calls())
        lines += call.rfind("Polyline", 0) == 0;
    EXPECT_EQ(lines, 1) << "only the trail's own segment";
}

} // namespace
} // namespace corvantia

#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineGeometry.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <filesystem>

namespace corvantia {
namespace {

/// The Bezier chain of a point list: each node, then its outgoing and the next node's incoming handle.
DigitizePtArray ControlPolygon(COutlines& o)
{
    // Gives 3n - 2 points for n nodes: 4 nodes and 2 handles for each of the 3 gaps make 10. An
    // empty list gives an empty chain, and no segment leads from the last node back to the first.
    DigitizePtArray controls;
    const DigitizePointList& list = o.m_mainPoints;
    for (std::size_t i = 0; i < list.size(); ++i) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        controls.emplace_back(list[i]->GetPoint(), list[i]->GetType());
        if (i + 1 == list.size())
            break;
        o.FindAttachedAtPoint(list[i], nullptr, &out);
        o.FindAttachedAtPoint(list[i + 1], &in, nullptr);
        // A missing handle is replaced by the node's own position, which keeps the chain at three
        // points per segment for the conversion to a polyline.
        controls.emplace_back(out ? out->GetPoint() : list[i]->GetPoint(), PointKind::BezierHandle);
        controls.emplace_back(in ? in->GetPoint() : list[i + 1]->GetPoint(), PointKind::BezierHandle);
    }
    return controls;
}

TEST(Digitize, APictureOfADigitizedCurve)
{
    TwoPointObject o;
    o.m_nDigitizingState = 1;
    o.DigitizeAddPoint({20, 100}, nullptr);
    const CPoint2D clicks[] = {{120, 180}, {220, 40}, {320, 160}, {380, 60}};
    for (const CPoint2D& p : clicks) {
        o.DigitizeMovePoint(p, 1, nullptr); // drag the last point's handle towards the next click
        o.DigitizeClick(p, 0, 1, kZoom, nullptr, nullptr);
    }
    EXPECT_EQ(o.DigitizeComplete(nullptr, kZoom, nullptr, 0, 0), 1);

    PictureSurface surface(400, 220);
    // Turns y upwards: the point (220, 40) appears at pixel (220, 170).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 210});
    COutlineDrawParams params(surface, kZoom, {MakeColorRef(0, 0, 0)});
    DigitizePtArray curve;
    BezierPointsToPolyline(ControlPolygon(o), curve, 0, 16.0, 4);
    // The surface takes whole coordinates, so the fractions are cut off before the transformation
    // is applied.
    std::vector<SurfacePoint> line;
    for (const DigitizePt& p : curve)
        line.push_back({static_cast<int>(p.GetPoint().x), static_cast<int>(p.GetPoint().y)});
    surface.SetPen(Pen{MakeColorRef(30, 60, 200), 1, PenStyle::Solid});
    surface.Polyline(line);
    for (const DigitizePoint* p : o.m_mainPoints) {
        // The drawing gets a copy, so the listed point stays as it was whatever the call does to
        // the one it is given.
        DigitizePoint copy = *p;
        DrawDigitizePoint(&o, params, copy, 0, nullptr, nullptr);
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "objects-digitized-curve.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    // One added point and four clicks make 5 points; the last is still the rubber point when
    // DigitizeComplete runs, so 4 nodes are left.
    EXPECT_GE(o.m_mainPoints.size(), 4u);
}

} // namespace
} // namespace corvantia
