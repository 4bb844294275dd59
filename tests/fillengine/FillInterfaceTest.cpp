#include "fillengine/curves/CurveFitting.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvantia {
namespace {

TEST(BuilderFrame, RoundTripsAndRotatesCounterClockwise)
{
    for (double scale : {1.0, 2.5, 0.01}) {
        SCOPED_TRACE(scale);
        BuilderFrame frame;
        frame.scale = scale;
        for (CPoint2D p : {CPoint2D(0, 0), CPoint2D(1234.5, -87.25), CPoint2D(-1e4, 3e3)}) {
            const CPoint2D back = frame.FromFrame(frame.ToFrame(p));
            EXPECT_NEAR(back.x, p.x, 1e-9);
            EXPECT_NEAR(back.y, p.y, 1e-9);
        }
        const CPoint2D turned = frame.ToFrame(CPoint2D(10, 0));
        EXPECT_NEAR(std::atan2(turned.y, turned.x), 0.2639541152511393, 1e-15);
        EXPECT_NEAR(std::hypot(turned.x, turned.y), 10 * scale, 1e-9);
    }
}

TEST(PolygonBuilder, RecordsFourControlPointsPerSegment)
{
    CPolygonObject polygon(1, 2.0);
    polygon.BeginObject(0, 0);
    polygon.BeginOutline();
    polygon.AddPoint(0, 0, 2, -1, nullptr, nullptr);
    polygon.AddLineTo(100, 0, nullptr, nullptr);
    polygon.AddBezier(130, 30, 130, 70, 100, 100, nullptr, nullptr);
    polygon.AddLineTo(0, 100, nullptr, nullptr);
    polygon.EndOutline();
    polygon.EndObject();
    const PolygonBuilderState& s = polygon.GetState();
    ASSERT_EQ(s.controlPoints.size(), 12u);
    EXPECT_EQ(s.CurrentSegment(), 3);
    // A line records its start twice and its end twice; everything lies in the builder frame.
    EXPECT_EQ(s.controlPoints[0], s.controlPoints[1]);
    EXPECT_EQ(s.controlPoints[2], s.controlPoints[3]);
    const CPoint2D end = s.frame.FromFrame(s.controlPoints[3]);
    EXPECT_NEAR(end.x, 100, 1e-9);
    EXPECT_NEAR(end.y, 0, 1e-9);
    const CPoint2D control = s.frame.FromFrame(s.controlPoints[5]);
    EXPECT_NEAR(control.x, 130, 1e-9);
    EXPECT_NEAR(control.y, 30, 1e-9);

    const CPolygonObject copy = polygon;
    EXPECT_EQ(&copy.GetState(), &polygon.GetState());
}

TEST(CurveFlattening, StraightCubicsStayAtFourStepsAndCurvedOnesRefine)
{
    std::vector<CPoint2D> straight;
    FlattenBezier(straight, {0, 0}, {300, 0}, {700, 0}, {1000, 0}, 256.0);
    EXPECT_EQ(straight.size(), 3u);

    std::vector<CPoint2D> curved;
    FlattenBezier(curved, {0, 0}, {0, 400}, {400, 400}, {400, 0}, 256.0);
    EXPECT_GT(curved.size(), 3u);
    EXPECT_LE(curved.size(), 1023u);
    // Refined until every point lies within 1.0 of the chord between its neighbours.
    for (std::size_t i = 1; i + 1 < curved.size(); ++i) {
        const CPoint2D a = curved[i - 1];
        const CPoint2D d = curved[i + 1] - a;
        const CPoint2D v = curved[i] - a;
        EXPECT_LE(std::fabs(d.x * v.y - d.y * v.x) / std::hypot(d.x, d.y), 1.0);
    }
}

TEST(CurveFitting, TwoPointsGiveOneCubicAtThirds)
{
    std::vector<BezierApproxRet> nodes;
    FitPointsToList(nodes, {{0, 0}, {90, 0}}, 1.0);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_DOUBLE_EQ(nodes[1].x, 30);
    EXPECT_DOUBLE_EQ(nodes[2].x, 60);
    EXPECT_EQ(nodes[1].control, 1);
    EXPECT_EQ(nodes[3].index, 1);

    std::vector<CPoint2D> arc;
    for (int i = 0; i <= 40; ++i)
        arc.emplace_back(100 * std::cos(i * 0.04), 100 * std::sin(i * 0.04));
    nodes.clear();
    FitPointsToList(nodes, arc, 1.0);
    ASSERT_GE(nodes.size(), 4u);
    EXPECT_EQ(nodes.size() % 4, 0u);

    const Cubic cubic{{{0, 0}, {30, 60}, {70, 60}, {100, 0}}};
    CPoint2D inner[2];
    SubCurveBetween(cubic, inner, cubic.p[0], cubic.p[3]);
    EXPECT_EQ(inner[0], cubic.p[1]);
    EXPECT_EQ(inner[1], cubic.p[2]);
    CPoint2D nearest;
    const double t = NearestPointOnCurve(cubic, {50, 80}, &nearest);
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_NEAR(nearest.y, 45, 1e-6);
}

TEST(FillRequest, AutomaticChoicesByWidth)
{
    struct Case {
        double width;
        int fillType;
        int primary;
        int secondary;
    };
    CSGStitchParams params;
    params.AutoStitchType = 1;
    params.AutoUnderlay = 1;
    params.WidthVal = {5.0, 20.0, 50.0, 90.0};
    for (const Case& c : {Case{59.9, 0, 0, 2}, Case{60.0, 1, 0, 2}, Case{4.9, 0, -1, -1}, Case{5.0, 0, 1, -1},
             Case{20.0, 0, 2, -1}, Case{89.9, 1, 0, 2}, Case{90.0, 1, 4, 2}}) {
        SCOPED_TRACE(c.width);
        CSGFillInformation request;
        request.InitializeFillParams(&params);
        request.CalcAutoStitchType(c.width);
        const CSGStitchParams& p = *request.GetStitchParams();
        EXPECT_EQ(p.MainFill.StitchType, c.width < 60.0 ? 0 : 1);
        EXPECT_EQ(p.PrimaryUnderlay.Type, c.primary);
        EXPECT_EQ(p.SecondaryUnderlay.Type, c.secondary);
        EXPECT_EQ(request.HasUnderlay(), (c.primary != -1) + (c.secondary != -1));
    }
}

TEST(FillRequest, ActiveUnderlaysAndDecorativePatterns)
{
    CSGFillInformation request;
    CSGStitchParams& p = *request.GetStitchParams();
    p.SecondaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
    EXPECT_EQ(request.GetUnderlay(0), &p.SecondaryUnderlay);
    EXPECT_EQ(request.GetUnderlay(1), nullptr);
    p.MainFill.StitchType = CSGFillParams::kSequin;
    EXPECT_EQ(request.HasUnderlay(), 0);

    double minX = 1, maxY = 2, maxX = 3, minY = 4;
    EXPECT_EQ(request.GetDecRect(0, minX, maxY, maxX, minY), 0);
    EXPECT_EQ(minX, 1);
    EXPECT_THROW(request.AddStitch(0, 0, 0), std::invalid_argument);
    request.BeginAddDecorative(0.3);
    request.AddStitch(-5, 2, 0);
    request.AddStitch(7, -3, 50);
    EXPECT_EQ(request.GetDecRect(0, minX, maxY, maxX, minY), 1);
    EXPECT_EQ(minX, -5);
    EXPECT_EQ(maxY, 2);
    EXPECT_EQ(maxX, 7);
    EXPECT_EQ(minY, -3);
    EXPECT_EQ(request.GetNumDecStitches(3), 0);
    double x = 0, y = 0;
    int flag = 0;
    request.GetDecStitch(0, 1, x, y, flag);
    EXPECT_EQ(flag, 50);
    EXPECT_EQ(request.GetDecAngle(), 0.3);
}

TEST(StitchFilter, ShortStitchesMergeOnceAndLongOnesSplit)
{
    CStitchFill fill;
    fill.SetFilter(0.5, 30.0);
    EXPECT_EQ(fill.WriteStitch(0, 0, 0, 0), 1);
    EXPECT_EQ(fill.WriteStitch(0.8, 0, 0, 0), 0); // the minimum is never below 1
    EXPECT_EQ(fill.WriteStitch(0.8, 0, 0, 1), 1);
    EXPECT_EQ(fill.WriteStitch(1.2, 0, 0, 1), 0);
    EXPECT_EQ(fill.WriteStitch(1.2, 0, 7, 0), 1); // a flagged stitch is always kept
    EXPECT_EQ(fill.NumberOfStitches(), 2);
    double x, y;
    int flag;
    fill.GetStitch(0, x, y, flag);
    EXPECT_EQ(x, 0.8);

    fill.ClearStitches();
    fill.WriteStitch(0, 0, 0, 0);
    fill.WriteStitch(95, 0, 0, 0);
    ASSERT_EQ(fill.NumberOfStitches(), 5);
    for (int i = 1; i <= 4; ++i) {
        fill.GetStitch(i, x, y, flag);
        EXPECT_NEAR(x, 95.0 * i / 4, 1e-12);
    }
    fill.WriteStitch(125, 0, 0, 0);
    EXPECT_EQ(fill.NumberOfStitches(), 6);
    fill.WriteStitch(500, 0, 3, 0);
    EXPECT_EQ(fill.NumberOfStitches(), 7);
    fill.WriteStitch(500.3, 0, 0, 2);
    fill.GetStitch(6, x, y, flag);
    EXPECT_NEAR(x, 500.15, 1e-12);
    EXPECT_EQ(flag, 3);
    EXPECT_THROW(fill.GetStitch(7, x, y, flag), std::invalid_argument);

    EXPECT_EQ(fill.DisableFilter(1), 0);
    fill.WriteStitch(500.4, 0, 0, 0);
    EXPECT_EQ(fill.NumberOfStitches(), 8);
    fill.AddSpliceDefinition(1, 2, 3);
    EXPECT_EQ(fill.GetState().spliceConnects.front()->third, 1);
}

TEST(StitchFilter, AShortPointThatWouldStretchTheStitchBeforePastTheLongestIsDropped)
{
    CStitchFill fill;
    fill.SetFilter(0.5, 30.0);
    fill.WriteStitch(0, 0, 0, 0);
    fill.WriteStitch(30, 0, 0, 0);
    double x, y;
    int flag;
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(fill.WriteStitch(30.8, 0, 0, mode), 0);
        fill.GetStitch(1, x, y, flag);
        EXPECT_EQ(x, 30.0);
    }
    EXPECT_EQ(fill.WriteStitch(29.5, 0, 0, 1), 1);
    fill.GetStitch(1, x, y, flag);
    EXPECT_EQ(x, 29.5);
    EXPECT_EQ(fill.NumberOfStitches(), 2);
}

} // namespace
} // namespace corvantia

#include "fillengine/PolygonProcessor.h"
#include "fillengine/regions/outline/OutlineRegion.h"

namespace corvantia {
namespace {

TEST(FillResult, AppendedRegionsAreOwnedOnceAndReportTheirDirectionLines)
{
    auto first = std::make_unique<CStitchFill>();
    auto second = std::make_unique<CStitchFill>();
    std::unique_ptr<CPolygonIterator> none(first->GetDirectionLines());
    EXPECT_EQ(none->GetNumObjects(), 0);

    auto* region = new COutlineRegion;
    for (CPoint2D p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 50), CPoint2D(0, 50)})
        region->AddPoint(0, p.x, p.y, 0, 0, 0);
    CRegionPoint* bottom = region->outlines.front()->next;
    CRegionPoint* top = bottom->next->next;
    region->AddDirectionLink(bottom, top);
    second->GetState().regions.push_back(region);
    second->AddSpliceDefinition(1, 2, 3);

    CPolygonProcessor::AppendFill(first.get(), second.get());
    EXPECT_TRUE(second->GetState().regions.empty());
    EXPECT_TRUE(second->GetState().spliceConnects.empty());
    EXPECT_EQ(first->GetState().regions.size(), 1u);
    EXPECT_EQ(first->GetState().spliceConnects.size(), 1u);

    std::unique_ptr<CPolygonIterator> lines(first->GetDirectionLines());
    ASSERT_EQ(lines->GetNumObjects(), 2);
    ASSERT_EQ(lines->GetNumOutlines(0), 1);
    EXPECT_EQ(lines->GetNumOutlines(1), 0);
    double x, y;
    lines->GetPoint(0, 0, 1, x, y, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 50);
}

} // namespace
} // namespace corvantia

#include "fillengine/regions/islands/IslandOutline.h"

namespace corvantia {
namespace {

TEST(FillRequest, SplitsFormATreeUnderTheRoot)
{
    CSGFillInformation request;
    EXPECT_EQ(request.HasSplits(), 0);
    EXPECT_THROW(request.AddSplitPoint(0, 0), std::invalid_argument);
    request.BeginSplit(CIslandOutline::kFillSplit, 1);
    CSGStitchLineParams settings;
    settings.LineValueA = 3.5;
    request.SetSplitFillParams(&settings);
    request.BeginSplitOutline();
    for (CPoint2D p : {CPoint2D(0, 0), CPoint2D(50, 0), CPoint2D(50, 50), CPoint2D(0, 0)})
        request.AddSplitPoint(p.x, p.y);
    request.EndSplitOutline();
    request.BeginSplit(CIslandOutline::kSatinSplit, 1); // nested: no EndSplit before it
    request.EndSplit();
    request.EndSplit();
    request.BeginSplit(CIslandOutline::kSplit, 1); // a sibling of the first
    request.SetSplitTiled(1, 10, 0, 0, 10);
    request.EndSplit();

    const CIslandOutline* root = request.GetSplitRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type, CIslandOutline::kRootType);
    ASSERT_EQ(root->children.size(), 2u);
    const CIslandOutline& first = *root->children.front();
    EXPECT_EQ(first.params.LineValueA, 3.5);
    EXPECT_EQ(first.outlines.size(), 1u);
    EXPECT_EQ(first.firstOutlineClosed, 1);
    ASSERT_EQ(first.children.size(), 1u);
    EXPECT_EQ(first.children.front()->type, CIslandOutline::kSatinSplit);
    EXPECT_EQ(first.children.front()->parent, &first);
    EXPECT_EQ(root->children.back()->tiled, 1);
    EXPECT_EQ(root->children.back()->tileStepB, CPoint2D(0, 10));
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(StitchFilter, PositionsOffAnyDesignAreDropped)
{
    CStitchFill fill;
    fill.SetFilter(0.0, 25.0);
    EXPECT_EQ(fill.WriteStitch(std::nan(""), 0, 0, 0), 0);
    EXPECT_EQ(fill.WriteStitch(0, 0, 0, 0), 1);
    EXPECT_EQ(fill.WriteStitch(1.7976931348623157e308, 0, 0, 0), 0);
    EXPECT_EQ(fill.WriteStitch(0, std::numeric_limits<double>::infinity(), 7, 0), 0);
    EXPECT_EQ(fill.NumberOfStitches(), 1);
}

} // namespace
} // namespace corvantia

#include "fillengine/input/DirectionLines.h"
#include "fillengine/transform/DirectionEffects.h"
#include "fillengine/transform/FillEffects.h"

namespace corvantia {
namespace {

/// A copy made and dropped in a scope shares the original's state, which outlives it.
template <class Handle, class Change, class Check> void ExpectSharedState(Handle& original, Change change, Check check)
{
    {
        Handle copy = original;
        change(copy);
        Handle assigned;
        assigned = original;
        EXPECT_TRUE(check(assigned));
    }
    EXPECT_TRUE(check(original));
}

TEST(Handles, CopiesShareTheirStateAndTheLastOneFreesIt)
{
    CPolygonObject polygon;
    ExpectSharedState(
        polygon, [](CPolygonObject& h) { h.GetState().spliceIndex = 9; },
        [](const CPolygonObject& h) { return h.GetState().spliceIndex == 9; });
    CSplices splices;
    ExpectSharedState(
        splices, [](CSplices& h) { h.BeginSplice(4, 0); },
        [](const CSplices& h) { return h.GetState().spliceIndex == 4; });
    CDirectionLines lines;
    ExpectSharedState(
        lines, [](CDirectionLines& h) { h.BeginDirectionLine(0); },
        [](const CDirectionLines& h) { return h.NumberDirectionLines() == 1; });
    CSGFillInformation request;
    ExpectSharedState(
        request, [](CSGFillInformation& h) { h.SetEntryPoint(3, 4); },
        [](const CSGFillInformation& h) {
            double x, y;
            h.GetEntryPoint(x, y);
            return x == 3 && y == 4;
        });
    CStitchFill fill;
    ExpectSharedState(
        fill, [](CStitchFill& h) { h.WriteStitch(1, 2, 0, 0); },
        [](const CStitchFill& h) { return h.NumberOfStitches() == 1; });
    CSGFillEffects chain;
    CSGGlobeTransformation globe(0, 0, 10, 0);
    ExpectSharedState(
        chain, [&](CSGFillEffects& h) { h.PushTransformation(&globe); },
        [](const CSGFillEffects& h) { return h.NumberOfTransformations() == 1; });
    CPolygonIterator iterator;
    ExpectSharedState(
        iterator, [](CPolygonIterator& h) { h.GetState().objects.emplace_back(); },
        [](const CPolygonIterator& h) { return h.GetNumObjects() == 1; });
}

} // namespace
} // namespace corvantia
