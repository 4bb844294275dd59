/*
 * Checks how CalcWireframePoints turns an object's nodes into wireframe points: corners pass
 * through, curves and arcs become rows of samples, and Bezier handles shape the result without
 * appearing in it. Attached handles, a transformation or selected ids are set on the object before
 * the call, because the calculation takes them from there. Results are judged by kind, count and
 * distance from circles and cubics worked out here, so exact sample positions stay free.
 */
#include "DesignFixtures.h"

#include "geometry/transform/AffineTransformation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace corvantia::testing {
namespace {

// The kinds are plain numbers: in these tests 2 is a corner, 3 a curve point, 30 the start of a
// further outline, 46 a Bezier handle in the list, 53 a node with attached handles and 62 an arc
// marker.
struct Node {
    double x;
    double y;
    short kind;
};

void Fill(COutlines& object, std::initializer_list<Node> nodes)
{
    object.m_mainPoints.clear();
    for (const Node& n : nodes)
        object.m_mainPoints.Append(CPoint2D(n.x, n.y), n.kind);
}

std::vector<int> Kinds(const DigitizePtArray& wireframe)
{
    std::vector<int> kinds;
    for (const DigitizePt& p : wireframe)
        kinds.push_back(p.GetKind());
    return kinds;
}

// Compares the whole kind, so a point marked as selected, such as 2002, is not counted under 2.
int CountKind(const DigitizePtArray& wireframe, int kind)
{
    return static_cast<int>(
        std::count_if(wireframe.begin(), wireframe.end(), [kind](const DigitizePt& p) { return p.GetKind() == kind; }));
}

// Gives the largest gap, inside or outside the circle. An empty wireframe gives 0, so check the
// size before relying on the result.
double FarthestFromCircle(const DigitizePtArray& wireframe, CPoint2D centre, double radius)
{
    double worst = 0.0;
    for (const DigitizePt& p : wireframe)
        worst = std::max(worst, std::abs(p.GetPoint().Distance(centre) - radius));
    return worst;
}

TEST(Wireframe, CornersStayAsTheyAre)
{
    FixtureStitchObject object;
    Fill(object, {{0, 0, 2}, {100, 0, 2}, {100, 100, 2}, {0, 0, 2}});
    DigitizePtArray wireframe;
    object.CalcWireframePoints(object.m_mainPoints, wireframe, 1.0, false);
    // The last node repeats the first and must be kept, so four points come out, not three. The
    // assertion also guards the index 2 used below.
    ASSERT_EQ(wireframe.size(), 4u);
    EXPECT_EQ(Kinds(wireframe), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(wireframe[2].GetPoint(), CPoint2D(100, 100));
    EXPECT_EQ(object.GetSelectionRect(), CRect2D());
}

TEST(Wireframe, CurvesBecomeEvaluatedPoints)
{
    struct Case {
        const char* name;
        // The list only refers to its nodes, which last as long as the cases array written below,
        // so a Case must not outlive that array.
        std::initializer_list<Node> nodes;
        bool fine;
    };
    const Case cases[] = {
        {"curve points", {{0, 0, 2}, {100, 100, 3}, {200, 0, 3}, {300, 100, 2}}, false},
        {"bezier handles in the list", {{0, 0, 2}, {0, 100, 46}, {200, 100, 46}, {200, 0, 2}}, false},
        {"fine curve", {{0, 0, 2}, {100, 100, 3}, {200, 0, 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStitchObject object;
        Fill(object, c.nodes);
        DigitizePtArray wireframe;
        object.CalcWireframePoints(object.m_mainPoints, wireframe, 1.0, c.fine);
        EXPECT_GT(CountKind(wireframe, PointKind::CurveSample), 3);
        EXPECT_EQ(CountKind(wireframe, PointKind::BezierHandle), 0);
        EXPECT_EQ(wireframe.front().GetPoint(), CPoint2D(0, 0));
        EXPECT_EQ(
            wireframe.back().GetPoint(), c.nodes.end()[-1].x == 300 ? CPoint2D(300, 100) : wireframe.back().GetPoint());
        // A curve left as straight lines between its nodes would fail here: (0, 0) and (100, 100)
        // are about 141 apart.
        for (std::size_t i = 1; i < wireframe.size(); ++i)
            EXPECT_LT(wireframe[i].GetPoint().Distance(wireframe[i - 1].GetPoint()), 40.0) << i;
    }
}

TEST(Wireframe, FineWireframesAreDenser)
{
    FixtureStitchObject object;
    Fill(object, {{0, 0, 2}, {500, 500, 3}, {1000, 0, 2}});
    DigitizePtArray coarse;
    DigitizePtArray fine;
    object.CalcWireframePoints(object.m_mainPoints, coarse, 1.0, false);
    object.CalcWireframePoints(object.m_mainPoints, fine, 1.0, true);
    EXPECT_GT(fine.size(), coarse.size());
}

TEST(Wireframe, AnObjectShownSmallerGetsFinerCurves)
{
    FixtureStitchObject object;
    Fill(object, {{0, 0, 2}, {500, 500, 3}, {1000, 0, 2}});
    DigitizePtArray plain;
    object.CalcWireframePoints(object.m_mainPoints, plain, 1.0, false);
    CAffineTransformation quarter;
    quarter.Scale(0.25, 0.25);
    object.SetTransformation(&quarter);
    DigitizePtArray shrunk;
    object.CalcWireframePoints(object.m_mainPoints, shrunk, 1.0, false);
    EXPECT_GT(shrunk.size(), plain.size());
    // Shown larger, the caller's resolution goes no lower than 1.
    CAffineTransformation doubled;
    doubled.Scale(2.0, 2.0);
    object.SetTransformation(&doubled);
    DigitizePtArray grown;
    object.CalcWireframePoints(object.m_mainPoints, grown, 1.0, false);
    EXPECT_EQ(grown.size(), plain.size());
    // Both transformations are declared after object and so are destroyed before it; clearing the
    // setting first leaves object without one at that point.
    object.SetTransformation(nullptr);
}

TEST(Wireframe, ArcMarkersLieOnTheCircleThroughTheirNeighbours)
{
    FixtureStitchObject object;
    // The three nodes lie on a circle of radius 100 about the origin, with the arc marker halfway
    // between the corners.
    Fill(object, {{-100, 0, 2}, {0, 100, 62}, {100, 0, 2}});
    DigitizePtArray wireframe;
    object.CalcWireframePoints(object.m_mainPoints, wireframe, 1.0, false);
    EXPECT_GT(wireframe.size(), 10u);
    EXPECT_LT(FarthestFromCircle(wireframe, CPoint2D(0, 0), 100), 0.5);
    EXPECT_EQ(wireframe.back().GetPoint(), CPoint2D(100, 0));
}

TEST(Wireframe, BezierNodeHandlesShapeTheCurve)
{
    FixtureStitchObject object;
    Fill(object, {{0, 0, 53}, {300, 0, 53}});
    DigitizePoint inHandle(CPoint2D(300, 200), PointKind::BezierHandle);
    DigitizePoint outHandle(CPoint2D(0, 200), PointKind::BezierHandle);
    object.AttachAtPoint(object.m_mainPoints[0], nullptr, &outHandle);
    object.AttachAtPoint(object.m_mainPoints[1], &inHandle, nullptr);
    DigitizePtArray wireframe;
    object.CalcWireframePoints(object.m_mainPoints, wireframe, 1.0, false);
    double highest = 0;
    for (const DigitizePt& p : wireframe)
        highest = std::max(highest, p.GetPoint().y);
    // With both handles at y = 200 the height is 600t(1 - t), which peaks at 150 for t = 0.5. The
    // tolerance of 2 allows for samples that miss that t.
    EXPECT_NEAR(highest, 150.0, 2.0) << "a cubic with both handles 200 up rises three quarters of that";
    EXPECT_EQ(wireframe.back().GetPoint(), CPoint2D(300, 0));
}

TEST(Wireframe, AFurtherOutlineFlushesTheOpenCurve)
{
    FixtureStitchObject object;
    // No corner ends the first curve: its last node is still a curve point when the new outline
    // begins, so the pending samples must be written out before (500, 500).
    Fill(object, {{0, 0, 2}, {50, 50, 3}, {100, 0, 3}, {500, 500, 30}, {600, 500, 2}});
    DigitizePtArray wireframe;
    object.CalcWireframePoints(object.m_mainPoints, wireframe, 1.0, false);
    const auto start = std::find_if(
        wireframe.begin(), wireframe.end(), [](const DigitizePt& p) { return p.GetKind() == PointKind::OutlineStart; });
    ASSERT_NE(start, wireframe.end());
    EXPECT_EQ(start->GetPoint(), CPoint2D(500, 500));
    // Counts just the part before the new outline, since samples flushed too late would land
    // behind its start.
    EXPECT_GT(CountKind(DigitizePtArray(wireframe.begin(), start), PointKind::CurveSample), 0);
    EXPECT_EQ(start[-1].GetPoint(), CPoint2D(100, 0));
}

TEST(Wireframe, SelectedNodesMarkTheirPieces)
{
    FixtureStitchObject object;
    Fill(object, {{0, 0, 2}, {100, 0, 2}, {100, 100, 2}, {200, 100, 2}});
    object.m_pointIds = {object.m_mainPoints[1]};
    DigitizePtArray wireframe;
    object.CalcWireframePoints(object.m_mainPoints, wireframe, 1.0, false);
    EXPECT_EQ(Kinds(wireframe), (std::vector<int>{2, 2002, 2, 2}));
    // The rectangle covers the marked piece from (100, 0) to (100, 100), widened by 1 on each
    // side, given as left, top, right, bottom with the larger y as top.
    EXPECT_EQ(object.GetSelectionRect(), CRect2D(99, 101, 101, -1));
}

// Evaluates the cubic by its Bernstein weights, which sum to 1: t = 0 gives q[0], t = 1 gives
// q[3], and t = 0.5 weighs the four points 1/8, 3/8, 3/8 and 1/8.
CPoint2D Cubic(const CPoint2D (&q)[4], double t)
{
    const double u = 1 - t;
    return q[0] * (u * u * u) + q[1] * (3 * u * u * t) + q[2] * (3 * u * t * t) + q[3] * (t * t * t);
}

/// How far the point lies from the nearest of the cubic pieces.
double FromCubics(const std::vector<std::array<CPoint2D, 4>>& pieces, const CPoint2D& p)
{
    // The longest control leg in the table below is 300, so the curve moves at most 3 * 300 /
    // 20000 = 0.045 between samples. A point on it lies within about 0.023 of one, inside the 0.05
    // the test allows.
    constexpr int kSamples = 20000;
    double nearest = 1e9;
    for (const auto& piece : pieces) {
        const CPoint2D q[4] = {piece[0], piece[1], piece[2], piece[3]};
        for (int i = 0; i <= kSamples; ++i)
            nearest = std::min(nearest, Cubic(q, static_cast<double>(i) / kSamples).Distance(p));
    }
    return nearest;
}

TEST(Wireframe, ATableOfOutlinesGivesTheirPoints)
{
    using Pieces = std::vector<std::array<CPoint2D, 4>>;
    struct Handles {
        int node;
        CPoint2D in;
        CPoint2D out;
    };
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        std::vector<Handles> handles;
        /// How far an evaluated point lies from the curve it must lie on.
        std::function<double(const CPoint2D&)> offCurve;
        /// The wireframe of a list without curves is the list itself.
        bool straight = false;
        /// Arcs are evaluated into points of their own kind, which outline offsets keep apart from curves.
        int sampleKind = PointKind::CurveSample;
    };
    // r is captured by value because the returned function runs after the call to circle has
    // ended.
    const auto circle = [](double r) { return [r](const CPoint2D& p) { return std::abs(p.Distance({0, 0}) - r); }; };
    const Case cases[] = {
        {"open straight", {{0, 0, 2}, {100, 0, 2}, {100, 100, 2}}, {}, nullptr, true},
        {"closed straight", {{0, 0, 2}, {100, 0, 2}, {100, 100, 2}, {0, 100, 2}, {0, 0, 2}}, {}, nullptr, true},
        {"open bezier with handles in the list", {{0, 0, 2}, {0, 100, 46}, {200, 100, 46}, {200, 0, 2}}, {},
            [](const CPoint2D& p) {
                return FromCubics(Pieces{{{{0, 0}, {0, 100}, {200, 100}, {200, 0}}}}, p);
            }},
        {"closed bezier of two nodes", {{0, 0, 53}, {300, 0, 53}, {0, 0, 53}},
            {{0, {0, -100}, {0, 100}}, {1, {300, 100}, {300, -100}}, {2, {0, -100}, {0, 100}}},
            [](const CPoint2D& p) {
                // The upper piece uses node 0's outgoing and node 1's incoming handle, the lower
                // one node 1's outgoing and node 2's incoming. Node 0's incoming and node 2's
                // outgoing handle shape no piece.
                return FromCubics(
                    Pieces{{{{0, 0}, {0, 100}, {300, 100}, {300, 0}}}, {{{300, 0}, {300, -100}, {0, -100}, {0, 0}}}},
                    p);
            }},
        {"open arc", {{-100, 0, 2}, {0, 100, 62}, {100, 0, 2}}, {}, circle(100), false, PointKind::ArcSample},
        {"closed arcs", {{100, 0, 2}, {0, 100, 62}, {-100, 0, 2}, {0, -100, 62}, {100, 0, 2}}, {}, circle(100), false,
            PointKind::ArcSample},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStitchObject object;
        object.m_mainPoints.clear();
        for (const Node& n : c.nodes)
            object.m_mainPoints.Append(CPoint2D(n.x, n.y), n.kind);
        // Owning pointers keep each handle at a fixed address while the vector grows, so those
        // already given to AttachAtPoint stay valid until the calculation has run.
        std::vector<std::unique_ptr<DigitizePoint>> handles;
        for (const Handles& h : c.handles) {
            handles.push_back(std::make_unique<DigitizePoint>(h.in, PointKind::BezierHandle));
            handles.push_back(std::make_unique<DigitizePoint>(h.out, PointKind::BezierHandle));
            object.AttachAtPoint(object.m_mainPoints[h.node], handles[handles.size() - 2].get(), handles.back().get());
        }
        DigitizePtArray wireframe;
        object.CalcWireframePoints(object.m_mainPoints, wireframe, 1.0, false);
        ASSERT_FALSE(wireframe.empty());
        EXPECT_EQ(wireframe.front().GetPoint(), CPoint2D(c.nodes.front().x, c.nodes.front().y));
        EXPECT_EQ(wireframe.back().GetPoint(), CPoint2D(c.nodes.back().x, c.nodes.back().y));
        EXPECT_EQ(CountKind(wireframe, PointKind::BezierHandle), 0) << "handles never reach the wireframe";
        if (c.straight) {
            ASSERT_EQ(wireframe.size(), c.nodes.size());
            for (std::size_t i = 0; i < wireframe.size(); ++i) {
                EXPECT_EQ(wireframe[i].GetPoint(), CPoint2D(c.nodes[i].x, c.nodes[i].y)) << i;
                EXPECT_EQ(wireframe[i].GetKind(), c.nodes[i].kind) << i;
            }
            // Straight cases have an empty offCurve, and calling it below would throw
            // std::bad_function_call.
            continue;
        }
        // Requires real samples, because the end nodes alone already lie on the curve and would
        // satisfy the distance check.
        EXPECT_GT(CountKind(wireframe, c.sampleKind), 8);
        for (const DigitizePt& p : wireframe)
            EXPECT_LT(c.offCurve(p.GetPoint()), 0.05) << p.GetPoint().x << ", " << p.GetPoint().y;
    }
}

} // namespace
} // namespace corvantia::testing
