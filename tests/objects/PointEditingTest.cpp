#include "geometry/points/VectorMath.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace corvantia {
namespace {

struct Handles {
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
};

Handles Of(COutlines& o, DigitizePoint* node)
{
    Handles h;
    o.FindAttachedAtPoint(node, &h.in, &h.out);
    return h;
}

/// A smooth node at (100, 0) between two corners, with handles 30 units to either side.
struct SmoothRun {
    COutlines o;
    DigitizePoint* left = o.m_mainPoints.Append({0, 0}, PointKind::Corner);
    DigitizePoint* node = o.m_mainPoints.Append({100, 0}, PointKind::SmoothBezier);
    DigitizePoint* right = o.m_mainPoints.Append({200, 0}, PointKind::Corner);
    SmoothRun()
    {
        const DigitizePoint in({70, 0}, PointKind::BezierHandle);
        const DigitizePoint out({130, 0}, PointKind::BezierHandle);
        o.AttachAtPoint(node, &in, &out);
        o.m_nDigitizingState = 1;
    }
};

TEST(PointEditing, MovingANodeCarriesItsHandles)
{
    SmoothRun run;
    run.o.m_curveLists.emplace_back();
    run.o.OffsetPoint(run.node, 5, 10);
    EXPECT_EQ(run.node->GetPoint(), CPoint2D(105, 10));
    EXPECT_EQ(Of(run.o, run.node).in->GetPoint(), CPoint2D(75, 10));
    EXPECT_EQ(Of(run.o, run.node).out->GetPoint(), CPoint2D(135, 10));
    EXPECT_TRUE(run.o.m_curveLists.empty());
}

TEST(PointEditing, DraggingAHandleTurnsTheOtherOneAndKeepsItsLength)
{
    SmoothRun run;
    DigitizePoint* out = Of(run.o, run.node).out;
    DigitizePoint* in = Of(run.o, run.node).in;
    run.o.OffsetPoint(out, -30, 40); // to (100, 40): straight up from the node
    EXPECT_EQ(out->GetPoint(), CPoint2D(100, 40));
    EXPECT_NEAR(in->GetPoint().x, 100.0, 1e-9);
    EXPECT_NEAR(in->GetPoint().y, -30.0, 1e-9); // opposite side, still 30 long

    // Close to the node the dragged handle moves alone.
    run.o.OffsetPoint(out, 0, -39); // to (100, 1)
    EXPECT_EQ(out->GetPoint(), CPoint2D(100, 1));
    EXPECT_NEAR(in->GetPoint().y, -30.0, 1e-9);
}

TEST(PointEditing, ArcPointsBecomeBezierCurvesThroughTheSameCircle)
{
    COutlines o;
    o.m_nDigitizingState = 1;
    o.m_mainPoints.Append({-50, 0}, PointKind::Corner);
    DigitizePoint* arc = o.m_mainPoints.Append({0, 50}, PointKind::ArcPoint);
    o.m_mainPoints.Append({50, 0}, PointKind::Corner);
    o.RecalcOutlineCurves();
    EXPECT_EQ(arc->GetType(), PointKind::SmoothBezier);
    ASSERT_GE(o.m_mainPoints.size(), 3u);
    EXPECT_EQ(o.m_mainPoints.front()->GetPoint(), CPoint2D(-50, 0));
    EXPECT_EQ(o.m_mainPoints.back()->GetPoint(), CPoint2D(50, 0));
    for (const DigitizePoint* p : o.m_mainPoints)
        EXPECT_NEAR(VectorLength(p->GetPoint()), 50.0, 1e-6);
    const Handles h = Of(o, o.m_mainPoints.front());
    ASSERT_NE(h.out, nullptr); // the curve leaves the first point along the circle: straight up
    EXPECT_NEAR(h.out->GetPoint().x, -50.0, 1e-6);
    EXPECT_GT(h.out->GetPoint().y, 0.0);

    // Nothing to do: no arc points, no drag, no change.
    COutlines plain;
    plain.m_nDigitizingState = 1;
    plain.m_mainPoints.Append({0, 0}, PointKind::Corner);
    plain.RecalcOutlineCurves();
    EXPECT_EQ(plain.m_mainPoints.size(), 1u);
}

TEST(PointEditing, RemovingTheMiddleOfAStraightRunLetsOneCurveReplaceTwo)
{
    COutlines o;
    DigitizePoint* a = o.m_mainPoints.Append({0, 0}, PointKind::Corner);
    DigitizePoint* m = o.m_mainPoints.Append({100, 5}, PointKind::SmoothBezier);
    DigitizePoint* b = o.m_mainPoints.Append({200, 0}, PointKind::Corner);
    const DigitizePoint aOut({30, 3}, PointKind::BezierHandle);
    const DigitizePoint mIn({70, 5}, PointKind::BezierHandle);
    const DigitizePoint mOut({130, 5}, PointKind::BezierHandle);
    const DigitizePoint bIn({170, 3}, PointKind::BezierHandle);
    o.AttachAtPoint(a, nullptr, &aOut);
    o.AttachAtPoint(m, &mIn, &mOut);
    o.AttachAtPoint(b, &bIn, nullptr);
    EXPECT_EQ(o.DeletePoints(o.m_mainPoints, {m}), 0);
    // The new handles reach further, so one cubic still bulges through the removed point's height.
    const CPoint2D outHandle = Of(o, a).out->GetPoint();
    const CPoint2D inHandle = Of(o, b).in->GetPoint();
    EXPECT_GT(outHandle.x, 30.0);
    EXPECT_LT(inHandle.x, 170.0);
    const double midY = 0.125 * 0 + 0.375 * outHandle.y + 0.375 * inHandle.y + 0.125 * 0;
    EXPECT_NEAR(midY, 5.0, 1.0);
}

TEST(PointEditing, ActiveHandlesOfTheEditedPoint)
{
    SmoothRun run;
    COutlineDrawParams params;
    std::vector<DigitizePoint*> selection{run.node};
    params.m_pSelection = &selection;
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, nullptr, 0, nullptr), 1);
    EXPECT_EQ(run.o.m_pointIds.size(), 2u);
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, nullptr, 0, nullptr), 0); // already shown
    // Selecting a handle shows the handles of its node.
    selection = {Of(run.o, run.node).out};
    run.o.m_pointIds.clear();
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, nullptr, 0, nullptr), 1);
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, run.node, 0, nullptr), 2);
    EXPECT_TRUE(run.o.m_pointIds.empty());
    EXPECT_EQ(run.o.UpdateActiveHandles(nullptr, nullptr, 0, nullptr), 0);
}

TEST(PointEditing, ShownHandlesAreDrawnAndTakenOffAgain)
{
    const auto lines = [](const RecordingSurface& surface) {
        return std::count_if(surface.Calls().begin(), surface.Calls().end(),
            [](const std::string& call) { return call.rfind("LineTo", 0) == 0; });
    };
    SmoothRun run;
    RecordingSurface surface;
    COutlineDrawParams params;
    params.m_pSurface = &surface;
    std::vector<DigitizePoint*> selection{run.node};
    params.m_pSelection = &selection;
    // Mode 1 draws the two handles of the node, each with its line.
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, nullptr, 1, nullptr), 1);
    EXPECT_EQ(lines(surface), 2);
    // Picking the left corner takes them off (drawn once more, inverting) and shows the node's incoming one.
    selection = {run.left};
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, nullptr, 1, nullptr), 1);
    EXPECT_EQ(lines(surface), 2 + 2 + 1);
    // Mode 2 only takes the old ones off; mode 0 draws nothing.
    selection = {run.right};
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, nullptr, 2, nullptr), 1);
    EXPECT_EQ(lines(surface), 5 + 1);
    EXPECT_EQ(run.o.UpdateActiveHandles(&params, run.node, 0, nullptr), 1);
    EXPECT_EQ(lines(surface), 6);
}

} // namespace
} // namespace corvantia
