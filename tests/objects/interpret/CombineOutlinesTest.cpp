/*
 * Checks that uniting or cutting outline fills gives the right shape. Helper functions build
 * squares and circles as vector fills or complex fills, a test hands raw pointers to them to
 * CombineOutlines with a CombineRequest, and the results are read back as contours or as a drawn
 * polyline. Shapes with straight sides are judged by area and by whether sample points fall
 * inside, circles by how far the drawn result strays from the source circles. One test goes
 * through CombineVectorElements instead, which changes the design list in place. The tests that
 * expect a shape call RegisterDesignCoreClasses first.
 */
#include "objects/interpret/CombineOutlines.h"
#include "../fills/FillChecks.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorBooleans.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

// The corners run round the box, so each neighbouring pair is a side. The first corner is not
// repeated at the end; the closing side is implied.
Contour Square(double x0, double y0, double x1, double y1)
{
    Contour contour;
    for (const CPoint2D p : {CPoint2D(x0, y0), CPoint2D(x1, y0), CPoint2D(x1, y1), CPoint2D(x0, y1)})
        contour.push_back({p, PointKind::Corner, {}, {}});
    return contour;
}

std::unique_ptr<CVectorFill> VectorSquare(double x0, double y0, double x1, double y1, int colour)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    fill->SetFillColor(colour);
    fill->SetContours({Square(x0, y0, x1, y1)});
    return fill;
}

// Builds the same square point by point. The first point has to be of kind OutlineStart and the
// others Corner, and the wireframe is calculated only once all four are in.
std::unique_ptr<CCmplxFill> ComplexSquare(double x0, double y0, double x1, double y1)
{
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    const Contour square = Square(x0, y0, x1, y1);
    for (std::size_t i = 0; i < square.size(); ++i)
        fill->AddManualPoint(
            std::make_unique<DigitizePoint>(square[i].position, i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    fill->CalcWireframeAt({}, 4);
    return fill;
}

/// The contours of a result: an outline group's outlines or a vector fill's parts.
std::vector<Contour> ResultContours(COutlines& result)
{
    // An object that is neither a vector fill nor an outline group falls through to an empty list,
    // so callers see no contours rather than a failure.
    if (auto* vector = dynamic_cast<CVectorFill*>(&result))
        return ObjectContours(*vector);
    std::vector<Contour> contours;
    if (auto* group = dynamic_cast<COutlineGroup*>(&result))
        for (const auto& child : group->Children())
            for (Contour& contour : ReadContours(*child, child->MainPoints()))
                contours.push_back(std::move(contour));
    return contours;
}

// Sums the signed areas before taking the absolute value, so a hole that runs against its outer
// contour is subtracted, while separate parts must run the same way to add up. SignedArea gives
// twice the area, hence the halving: a 400-unit square counts as 160000.
double Area(const std::vector<Contour>& contours)
{
    double area = 0.0;
    for (const Contour& contour : contours)
        area += SignedArea(contour) / 2.0;
    return std::abs(area);
}

struct Case {
    const char* name;
    int mode;
    /// The area of the answer and whether a point lies inside it.
    double area;
    CPoint2D inside;
    // A point that the answer must leave out. For a cut it lies in the overlap, so it was inside
    // the first shape before the operation.
    CPoint2D outside;
};

// Each square covers 160000 and the overlap 40000, so the union is 320000 - 40000 = 280000 and the
// cut 160000 - 40000 = 120000. For the union, (500, 500) is only in the second square and (100,
// 500) is in neither, though within their common bounds. For the cut, (100, 100) is only in the
// first square and (300, 300) is in both.
TEST(CombineOutlines, OverlappingFillsAreUnitedOrCut)
{
    RegisterDesignCoreClasses();
    // Two 400-unit squares overlapping in a 200-unit square.
    const std::vector<Case> cases{{"united", CombineRequest::kMerge, 280000.0, {500, 500}, {100, 500}},
        {"cut", CombineRequest::kSubtract, 120000.0, {100, 100}, {300, 300}}};
    for (const bool complex : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (complex ? " complex fills" : " vector fills"));
            std::vector<std::unique_ptr<COutlines>> sources;
            if (complex) {
                sources.push_back(ComplexSquare(0, 0, 400, 400));
                sources.push_back(ComplexSquare(200, 200, 600, 600));
            } else {
                sources.push_back(VectorSquare(0, 0, 400, 400, 0xFF));
                sources.push_back(VectorSquare(200, 200, 600, 600, 0xFF));
            }
            std::vector<std::unique_ptr<COutlines>> results;
            CombineRequest request;
            request.mode = c.mode;
            // Asks for results of the same sort as the sources; ResultContours can read either.
            request.vectorFills = !complex;
            // The call gets borrowed pointers, so sources has to stay alive and keep its order:
            // for a cut, the second fill is taken out of the first.
            ASSERT_TRUE(CombineOutlines({sources[0].get(), sources[1].get()}, results, request));
            ASSERT_EQ(results.size(), 1u);
            const std::vector<Contour> contours = ResultContours(*results[0]);
            ASSERT_FALSE(contours.empty());
            // The tolerance is two percent of the expected area: 5600 for the union and 2400 for
            // the cut.
            EXPECT_NEAR(Area(contours), c.area, c.area * 0.02);
            // Counts how many contours contain each point and judges by parity. A point in an
            // outer contour alone gives 1, which is inside; one that is also in a hole gives 2,
            // which is outside.
            int inside = 0;
            int outside = 0;
            for (const Contour& contour : contours) {
                inside += InsidePolygon(contour, c.inside) ? 1 : 0;
                outside += InsidePolygon(contour, c.outside) ? 1 : 0;
            }
            EXPECT_EQ(inside % 2, 1);
            EXPECT_EQ(outside % 2, 0);
        }
}

// The square covers the upper half of the right triangle, 20000 units. The union is therefore
// 80000 + 160000 - 20000 = 220000, and the cut 80000 - 20000 = 60000. The point (200, 100) lies
// below the crossing and in neither shape, while (350, 300) lies in both and so must vanish in the
// cut.
TEST(CombineOutlines, AnOutlineThatCrossesItselfIsUnitedOrCutByTheAreaItCovers)
{
    RegisterDesignCoreClasses();
    // A bow tie of two triangles that meet at (200, 200), 80000 in all, and a square over half of its right one.
    const CPoint2D corners[] = {{0, 0}, {400, 400}, {400, 0}, {0, 400}};
    // The two triangles of this contour run in opposite directions, so its own signed area is
    // zero. The expected areas are reached only if the result's contours no longer cancel each
    // other.
    Contour bowTie;
    for (const CPoint2D& p : corners)
        bowTie.push_back({p, PointKind::Corner, {}, {}});
    const std::vector<Case> cases{{"united", CombineRequest::kMerge, 220000.0, {100, 200}, {200, 100}},
        {"cut", CombineRequest::kSubtract, 60000.0, {100, 200}, {350, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = std::make_unique<CVectorFill>(nullptr);
        first->SetFillColor(0xFF);
        first->SetContours({bowTie});
        const std::unique_ptr<CVectorFill> second = VectorSquare(200, 200, 600, 600, 0xFF);
        std::vector<std::unique_ptr<COutlines>> results;
        CombineRequest request;
        request.mode = c.mode;
        request.vectorFills = true;
        ASSERT_TRUE(CombineOutlines({first.get(), second.get()}, results, request));
        // The cut leaves two triangles that touch only at (200, 200), yet they must come back as
        // parts of a single object.
        ASSERT_EQ(results.size(), 1u);
        const std::vector<Contour> contours = ResultContours(*results[0]);
        EXPECT_NEAR(Area(contours), c.area, c.area * 0.02);
        int inside = 0;
        int outside = 0;
        for (const Contour& contour : contours) {
            inside += InsidePolygon(contour, c.inside) ? 1 : 0;
            outside += InsidePolygon(contour, c.outside) ? 1 : 0;
        }
        EXPECT_EQ(inside % 2, 1);
        EXPECT_EQ(outside % 2, 0);
    }
}

// Both an empty operand list and a fill without contours must return false and leave the results
// list empty.
TEST(CombineOutlines, NothingToSendGivesNothing)
{
    std::vector<std::unique_ptr<COutlines>> results;
    EXPECT_FALSE(CombineOutlines({}, results, CombineRequest()));
    auto empty = std::make_unique<CVectorFill>(nullptr);
    EXPECT_FALSE(CombineOutlines({empty.get()}, results, CombineRequest()));
    EXPECT_TRUE(results.empty());
}

TEST(CombineOutlines, TheVectorBooleansUniteThroughTheInterpreterInTheFirstOnesPlace)
{
    RegisterDesignCoreClasses();
    // A null evaluator ends the test here, before the union is tried.
    ASSERT_NE(GetOutlineShapeEvaluator(), nullptr);
    std::vector<std::unique_ptr<COutlines>> design;
    // This square touches neither of the others and is not an operand. It must keep its place at
    // index 0, which puts the united fill at index 1.
    design.push_back(VectorSquare(-500, -500, -400, -400, 0x00FF00));
    design.push_back(VectorSquare(0, 0, 400, 400, 0x0000FF));
    design.push_back(VectorSquare(200, 200, 600, 600, 0xFF0000));
    // The operands point into objects that design owns. The call rewrites both lists, so
    // afterwards only the pointers they then hold may be used: design shrinks from three entries
    // to two, and operands to the united fill alone.
    std::vector<COutlines*> operands{design[1].get(), design[2].get()};
    ASSERT_EQ(CombineVectorElements(design, operands), 1);
    ASSERT_EQ(design.size(), 2u);
    auto* united = dynamic_cast<CVectorFill*>(design[1].get());
    ASSERT_NE(united, nullptr);
    EXPECT_EQ(operands, std::vector<COutlines*>{united});
    // The colour comes from the first operand, not from the second one's 0xFF0000.
    EXPECT_EQ(united->GetFillColor(), 0x0000FF);
    EXPECT_NEAR(Area(ObjectContours(*united)), 280000.0, 5600.0);
}

/// A circle of four points: Bezier nodes with their handles, or curve points that the outline is drawn through.
Contour Circle(const CPoint2D& centre, double radius, bool bezier)
{
    // The handle length of a quarter circle drawn as one cubic.
    const double handle = 0.5522847498 * radius;
    Contour circle;
    // The points sit at 0, 90, 180 and 270 degrees. With centre (0, 0) and radius 200 the first is
    // (200, 0), and its handles are about (200, -110.5) and (200, 110.5).
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2.0;
        const CPoint2D p = centre + CPoint2D(std::cos(a), std::sin(a)) * radius;
        // The unit tangent in the direction of travel. The incoming handle lies behind the point
        // along it and the outgoing one ahead, which keeps the node smooth.
        const CPoint2D along(-std::sin(a), std::cos(a));
        ContourPoint point{p, static_cast<short>(bezier ? PointKind::SmoothBezier : PointKind::Curve), {}, {}};
        if (bezier) {
            point.in = p - along * handle;
            point.out = p + along * handle;
        }
        circle.push_back(point);
    }
    return circle;
}

std::unique_ptr<COutlines> CircleFill(const CPoint2D& centre, double radius, bool vector)
{
    if (vector) {
        auto fill = std::make_unique<CVectorFill>(nullptr);
        fill->SetContours({Circle(centre, radius, true)});
        return fill;
    }
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    // Only the positions are taken from this contour; the kinds are set again below because the
    // first point has to start the outline.
    const Contour circle = Circle(centre, radius, false);
    for (std::size_t i = 0; i < circle.size(); ++i)
        fill->AddManualPoint(
            std::make_unique<DigitizePoint>(circle[i].position, i == 0 ? PointKind::OutlineStart : PointKind::Curve));
    // Taking front() relies on the points added above having made at least one outline.
    fill->GetOutlines().front()->DrawFillOutline(0, nullptr, 1);
    fill->CalcWireframeAt({}, 4);
    return fill;
}

/// The outline objects of a fill, each with its own points and handles.
std::vector<CVectorObject*> OutlinesOf(COutlines& fill)
{
    // The pointers are borrowed from the fill and are valid only while it lives.
    std::vector<CVectorObject*> outlines;
    if (auto* group = dynamic_cast<COutlineGroup*>(&fill))
        for (const auto& child : group->Children())
            if (auto* outline = dynamic_cast<CVectorObject*>(child.get()))
                outlines.push_back(outline);
    if (auto* complex = dynamic_cast<CCmplxFill*>(&fill))
        for (CCmplxFillOutline* outline : complex->GetOutlines())
            outlines.push_back(outline);
    if (auto* vector = dynamic_cast<CVectorFill*>(&fill)) {
        // With a companion the vector fill's outlines are its sub-outlines; without one the fill
        // itself is the single outline.
        if (vector->Companion())
            for (CCmplxFillOutline* sub : vector->SubOutlines())
                outlines.push_back(sub);
        else
            outlines.push_back(vector);
    }
    return outlines;
}

/// The outline as it is drawn: its curves laid out in short straight pieces, closed.
std::vector<CPoint2D> DrawnOutline(CVectorObject& outline)
{
    // This recalculates the object's wireframe, so the outline is changed by being read, and
    // CurvePoints must be fetched afterwards.
    outline.CalcWireframeAt({}, 4);
    std::vector<CPoint2D> drawn;
    for (const DigitizePt& p : outline.CurvePoints())
        drawn.push_back(p.GetPoint());
    return drawn;
}

double DistanceToPolyline(const CPoint2D& p, const std::vector<CPoint2D>& line)
{
    double nearest = 1e300;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const CPoint2D& a = line[i];
        // The index wraps round, so the last point is joined to the first and the line is measured
        // as closed.
        const CPoint2D& b = line[(i + 1) % line.size()];
        const CPoint2D ab = b - a;
        const double squared = ab.x * ab.x + ab.y * ab.y;
        // Projects p onto the side and clamps to its ends. For p = (50, 30) and a side from (0, 0)
        // to (100, 0), t = 5000 / 10000 = 0.5 and the distance is 30. A side of no length uses its
        // start point, which avoids dividing by zero.
        const double t = squared > 0.0 ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / squared, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, p.Distance(a + ab * t));
    }
    return nearest;
}

// The circles have their centres 300 apart and cross at (150, 132.3) and (150, -132.3). The cut
// outline has four curved pieces from the first circle and two from the second, the united one
// four from each.
TEST(CombineOutlines, UnitedOrCutCurvedOutlinesKeepTheirCurves)
{
    RegisterDesignCoreClasses();
    const double radius = 200.0;
    // Bezier nodes come back with the handles of the circles' own pieces; curve points come back as curve points
    // between the new corners where the circles cross, so their curve starts from another end and strays a little.
    struct CurveCase {
        bool vector;
        int mode;
        // The greatest distance allowed between the drawn result and the nearer circle. A straight
        // side from a crossing, at 41.4 degrees, to the point at 90 degrees would miss the arc by
        // 200 * (1 - cos 24.3) = 17.7 units, well over each limit used.
        double straying;
    };
    for (const CurveCase c : {CurveCase{true, CombineRequest::kMerge, 1.5},
             CurveCase{true, CombineRequest::kSubtract, 1.5}, CurveCase{false, CombineRequest::kMerge, 10.0}}) {
        const bool vector = c.vector;
        SCOPED_TRACE(std::string(vector ? "vector fills with Bezier nodes" : "complex fills of curve points")
            + (c.mode == CombineRequest::kMerge ? " united" : " cut"));
        std::vector<std::unique_ptr<COutlines>> sources;
        sources.push_back(CircleFill({0.0, 0.0}, radius, vector));
        sources.push_back(CircleFill({300.0, 0.0}, radius, vector));
        // The source circles are drawn by the same routine as the results, so both are flattened
        // alike before they are compared.
        std::vector<std::vector<CPoint2D>> circles;
        for (auto& source : sources)
            circles.push_back(DrawnOutline(*OutlinesOf(*source).front()));
        std::vector<std::unique_ptr<COutlines>> results;
        CombineRequest request;
        request.mode = c.mode;
        request.vectorOrigin = vector;
        request.vectorFills = vector;
        ASSERT_TRUE(CombineOutlines({sources[0].get(), sources[1].get()}, results, request));
        ASSERT_EQ(results.size(), 1u);
        int anchors = 0;
        int handles = 0;
        int curvePoints = 0;
        StitchArray drawn;
        double farthest = 0.0;
        for (CVectorObject* outline : OutlinesOf(*results[0])) {
            for (const Contour& contour : ReadContours(*outline, outline->MainPoints()))
                for (const ContourPoint& p : contour) {
                    // Handles may appear as points of their own or as the in and out of an anchor.
                    // Both forms are counted, and a handle point is not taken for an anchor.
                    const bool handle = p.kind == PointKind::BezierHandle;
                    anchors += handle ? 0 : 1;
                    handles += handle ? 1 : (p.in ? 1 : 0) + (p.out ? 1 : 0);
                    curvePoints += p.kind == PointKind::Curve ? 1 : 0;
                }
            // The united outline runs along one circle or the other wherever it goes.
            for (const CPoint2D& at : DrawnOutline(*outline)) {
                // A point needs to lie on only one circle, so the smaller distance counts; the
                // largest of these over the whole outline is what the limit applies to.
                farthest = std::max(
                    farthest, std::min(DistanceToPolyline(at, circles[0]), DistanceToPolyline(at, circles[1])));
                drawn.push_back(CExpandedPoint(ExpandedFunction::Stitch, at));
            }
        }
        testing::RenderStitchArray(std::string(c.mode == CombineRequest::kMerge ? "united" : "cut")
                + (vector ? "-bezier-circles" : "-curve-circles"),
            drawn);
        // Six curved sides of two handles each; curve points, or handles fitted to the pieces between them.
        EXPECT_GE(vector ? handles : handles + curvePoints, vector ? 12 : 4);
        // Keeps a curve from passing as a long chain of short straight sides, which would stay
        // close to the circles but need many more anchors.
        EXPECT_LT(anchors, 30);
        // Straight sides between the corners would stray more than 17 units inside the circles.
        EXPECT_LT(farthest, c.straying);
    }
}

} // namespace
} // namespace corvantia
