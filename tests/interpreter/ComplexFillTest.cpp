#include "OutlineFixtures.h"

#include "geometry/points/Point2D.h"

#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/PointArchive.h"
#include "interpreter/processor/ComplexFillInterpreter.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {
namespace {

using testing::AddOutline;
using testing::AllPoints;

constexpr double kF = 3.5277777777777777;

struct Node {
    double x, y;
    int kind;
};

std::vector<Node> Written(CComplexFillInterpreter& fill, double scale = 1.0)
{
    OIOutputStruct head;
    fill.WriteControlPoints(&head, 0, 0, scale);
    std::vector<Node> nodes;
    for (const OIOutputStruct* n = head.next; n; n = n->next)
        nodes.push_back({n->x, n->y, n->kind});
    FreeOutputList(head.next);
    return nodes;
}

std::vector<int> Kinds(const std::vector<Node>& nodes)
{
    std::vector<int> kinds;
    for (const Node& n : nodes)
        kinds.push_back(n.kind);
    return kinds;
}

/// Feeds every outline of the set to the fill, the first as its outer contour and the others as holes.
void Feed(CComplexFillInterpreter& fill, const COutlinePoints& set)
{
    for (int i = 0; i < set.GetOutlineCount(); ++i)
        set.ForEachPoint(i, [&](CDPoint* p) { fill.AddContourPoint(p, i - 1, set.IsPositive(i) ? 1 : 0); });
}

TEST(ComplexFill, AConvexSquareKeepsItsCornersAndFillsAtFortyFiveDegrees)
{
    COutlinePoints set;
    // Clockwise with y up, the orientation of an outer outline whose inside is on its right.
    std::vector<std::pair<double, double>> square = testing::SteppedSquare(0, 0, 100, 25);
    std::reverse(square.begin() + 1, square.end());
    AddOutline(set, 0, square);
    set.ComputeOrientation(COutlinePoints::kAll);
    ASSERT_TRUE(set.IsPositive(0));
    CComplexFillInterpreter fill;
    Feed(fill, set);
    fill.Prepare(0, nullptr);
    ASSERT_EQ(fill.m_OuterControl.size(), 4u);
    EXPECT_EQ(fill.m_OuterControl[1]->x, 0.0);
    EXPECT_EQ(fill.m_OuterControl[1]->y, 100.0);
    ASSERT_EQ(fill.m_Samples.size(), 1u);
    EXPECT_EQ(fill.m_Samples[0].size(), 4u);
    const std::vector<Node> nodes = Written(fill);
    EXPECT_EQ(Kinds(nodes), (std::vector<int>{1002, 2, 2, 2, 2, 1004, 1005, 1006, 1007}));
    EXPECT_DOUBLE_EQ(fill.m_dAngle, std::numbers::pi / 4.0);
    EXPECT_DOUBLE_EQ(nodes[2].y, 100.0 * kF);
    EXPECT_DOUBLE_EQ(nodes[5].x, 0.0);
    EXPECT_DOUBLE_EQ(nodes[5].y, 100.0 * kF);
    EXPECT_NEAR(nodes[6].x, 10.0 * kF * std::cos(std::numbers::pi / 4.0), 1e-9);
}

TEST(ComplexFill, TheFillDirectionDoesNotDependOnTheWayTheContourRuns)
{
    std::vector<std::pair<double, double>> l{{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}};
    std::vector<double> angles;
    for (const bool reversed : {false, true}) {
        if (reversed)
            std::reverse(l.begin() + 1, l.end());
        COutlinePoints set;
        AddOutline(set, 0, l);
        set.ComputeOrientation(COutlinePoints::kAll);
        CComplexFillInterpreter fill;
        Feed(fill, set);
        fill.Prepare(0, nullptr);
        fill.ChooseFillAngle();
        angles.push_back(fill.m_dAngle);
    }
    EXPECT_EQ(angles[0], angles[1]);
}

TEST(ComplexFill, SmoothPointsAreWrittenByContourAndHandles)
{
    CDPoint a(0, 0), b(10, 0), c(10, 10), d(20, 20), e(30, 30), f(40, 40);
    CComplexFillInterpreter fill;
    b.m_nCorner = CDPoint::kSmooth;
    e.m_nCorner = CDPoint::kSmooth;
    a.m_nCorner = CDPoint::kSmooth;
    fill.m_OuterControl = {&a, &b, &c};
    fill.m_HoleControl = {{&d, &e, &f}};
    fill.m_Holes = {{&d, &e, &f}};
    fill.m_OuterPoints = {&a, &b, &c};
    // The first point is always a plain point; a smooth point of a hole is smooth while no contour has handles.
    EXPECT_EQ(Kinds(Written(fill)), (std::vector<int>{1002, 2, 3, 2, 1003, 2, 3, 2, 1004, 1005, 1006, 1007}));
    c.m_nCorner = CDPoint::kCurveHandle;
    EXPECT_EQ(Kinds(Written(fill)), (std::vector<int>{1002, 2, 3, 4, 1003, 2, 2, 2, 1004, 1005, 1006, 1007}));
    fill.m_bNoOutput = 1;
    EXPECT_TRUE(Written(fill).empty());
}

TEST(ComplexFill, ARunFromOneCurveSegmentGetsItsTwoHandles)
{
    COutlinePoints set;
    const CPoint2D curve[4] = {{0, 0}, {30, 50}, {70, 50}, {100, 0}};
    BezierSegment segment;
    for (int i = 0; i < 4; ++i) {
        segment.points[static_cast<std::size_t>(3 - i)].x = curve[i].x;
        segment.points[static_cast<std::size_t>(3 - i)].y = curve[i].y;
    }
    set.m_BezierSegments.push_back(segment);
    const auto add = [&](double x, double y, int code, int seg, float pos) {
        CDPoint p(x, y);
        p.m_nCorner = code;
        p.m_nSegment = seg;
        p.m_fSegmentPos = pos;
        set.AddPoint(0, p, 0);
    };
    add(0, 0, 3, -2, -1);
    for (const double t : {0.25, 0.5, 0.75}) {
        const double mt = 1 - t;
        const double x = mt * mt * mt * 0 + 3 * mt * mt * t * 30 + 3 * mt * t * t * 70 + t * t * t * 100;
        const double y = 3 * mt * mt * t * 50 + 3 * mt * t * t * 50;
        add(x, y, 6, 0, static_cast<float>(100 * (1 - t)));
    }
    add(100, 0, 3, -2, -1);
    add(100, -50, 3, -1, -1);
    add(0, -50, 3, -1, -1);
    CComplexFillInterpreter fill;
    Feed(fill, set);
    fill.Prepare(1, &set);
    std::vector<int> codes;
    for (const CDPoint* p : fill.m_OuterControl)
        codes.push_back(p->m_nCorner);
    EXPECT_EQ(codes, (std::vector<int>{-1, -4, -4, -1, -1, -1}));
    ASSERT_EQ(fill.m_OuterControl.size(), 6u);
    EXPECT_NEAR(fill.m_OuterControl[1]->x, 30.0, 1e-6);
    EXPECT_NEAR(fill.m_OuterControl[2]->y, 50.0, 1e-6);
    EXPECT_EQ(fill.m_OwnedPoints.size(), 2u);
}

TEST(ComplexFill, MarkerModeKeepsCurvePointsSmoothAndRunsOverPassedPoints)
{
    const struct {
        std::vector<int> kinds;
        std::vector<int> codes;
    } cases[] = {
        // Curve points between two start points stay as smooth control points.
        {{3, 4, 4, 3, 3, 3}, {-1, -2, -2, -1, -1, -1}},
        // A run over passed points with one curve point keeps that point, smooth, and lands on a corner.
        {{3, 8, 4, 8, 3, 3}, {-1, -2, -1, -1}},
    };
    for (const auto& c : cases) {
        COutlinePoints set;
        const double corners[][2] = {{0, 0}, {40, -10}, {80, 0}, {120, 10}, {120, 100}, {0, 100}};
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            CDPoint p(corners[i][0], corners[i][1]);
            p.m_nCorner = c.kinds[i];
            set.AddPoint(0, p, 0);
        }
        CComplexFillInterpreter fill;
        Feed(fill, set);
        fill.Prepare(1, &set);
        std::vector<int> codes;
        for (const CDPoint* p : fill.m_OuterControl)
            codes.push_back(p->m_nCorner);
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(ComplexFill, AHoleAndItsAnglesSurviveTheArchive)
{
    RegisterInterpreterClasses();
    COutlinePoints set;
    AddOutline(set, 0, testing::SteppedSquare(0, 0, 100, 25));
    AddOutline(set, 1, testing::Square(30, 30, 40, false));
    set.ComputeOrientation(COutlinePoints::kAll);
    CComplexFillInterpreter stored;
    Feed(stored, set);
    stored.Prepare(0, nullptr);
    stored.m_dAngle = 1.25;
    const ArchiveVersionScope version(4);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        set.Serialize(ar);
        stored.Serialize(ar);
    }
    file.Seek(0);
    COutlinePoints loadedSet;
    CComplexFillInterpreter loaded;
    {
        CArchive ar(&file, CArchive::load);
        PointPool pool;
        PointPoolScope scope(pool);
        loadedSet.Serialize(ar);
        loaded.Serialize(ar);
    }
    ASSERT_EQ(loaded.m_Holes.size(), 1u);
    const std::vector<CDPoint*> points = AllPoints(loadedSet);
    ASSERT_EQ(points.size(), 20u);
    EXPECT_EQ(loaded.m_Holes[0], std::vector<CDPoint*>(points.begin() + 16, points.end()));
    EXPECT_EQ(loaded.m_OuterPoints.front(), loadedSet.GetHead(0));
    EXPECT_EQ(loaded.m_ContourFlags, stored.m_ContourFlags);
    EXPECT_EQ(loaded.m_Bounds, stored.m_Bounds);
    EXPECT_EQ(loaded.m_dAngle, 1.25);
    EXPECT_EQ(loaded.m_OuterControl.size(), 4u);
    EXPECT_EQ(Kinds(Written(loaded)), Kinds(Written(stored)));
}

} // namespace
} // namespace corvantia::interpreter
