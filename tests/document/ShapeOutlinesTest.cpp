/*
 * Checks the outlines of circles, rectangles, ellipses and stars, first as bare lists of typed
 * points and then as the contents of a `CVectorFill`. The shape functions return an optional,
 * which stays empty when the shape is too small. The two placement tests transform a fill,
 * evaluate its curve again, convert it to other kinds of object and measure the curves after
 * undoing the placement, so that one nominal circle is the yardstick throughout. With
 * `CORVANTIA_RENDER_DIR` set, the last test also writes a picture, on which nothing is asserted.
 */
#include "DocumentFixtures.h"

#include "document/patterns/Custom.h"
#include "document/patterns/ShapeOutlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>

namespace corvantia::testing {
namespace {

std::vector<int> Kinds(const std::vector<TypedPoint>& outline)
{
    std::vector<int> kinds;
    for (const TypedPoint& p : outline)
        kinds.push_back(p.type);
    return kinds;
}

TEST(ShapeOutlines, ShapesBelowTheirSmallestSizeAreRefused)
{
    using namespace ShapeOutlines;
    // A circle is given by its centre and a point on it, so this pair brackets the smallest
    // radius: 24 is refused, 25 is accepted.
    EXPECT_FALSE(Circle(0, 0, 24, 0));
    EXPECT_TRUE(Circle(0, 0, 25, 0));
    EXPECT_FALSE(Rectangle(0, 0, 100, 24));
    // From 24 down to -1 is a height of 25, just enough; one unit less is refused above.
    EXPECT_TRUE(Rectangle(0, 24, 100, -1));
    EXPECT_FALSE(Star(0, 0, 0, 24, false));
    EXPECT_FALSE(Ellipse(0, 0, 1017, 10, true)) << "not above 49 high";
    EXPECT_FALSE(Ellipse(0, 0, 49, 100, false));
    EXPECT_TRUE(Ellipse(0, 0, 50, 100, false));
}

TEST(ShapeOutlines, CircleAndRectangleRunFromTheirStartPoint)
{
    const auto circle = ShapeOutlines::Circle(0, 100, 100, 0);
    ASSERT_TRUE(circle);
    // The given point (100, 0) comes first and the others follow by quarter turns about the centre
    // (0, 100). All four lie on the circle itself, at a radius of about 141.4, and are not corners
    // of a box around it.
    const std::vector<TypedPoint> expected{{CPoint2D(100, 0), PointKind::OutlineStart},
        {CPoint2D(-100, 0), PointKind::Curve}, {CPoint2D(-100, 200), PointKind::Corner},
        {CPoint2D(100, 200), PointKind::Curve}};
    EXPECT_EQ(*circle, expected);

    const auto rectangle = ShapeOutlines::Rectangle(0, 100, 100, 0);
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->front().point, CPoint2D(100, 100)) << "the top right corner first";
    // Four points only: unlike ellipses and stars, a rectangle does not repeat its start at the
    // end.
    EXPECT_EQ(Kinds(*rectangle), (std::vector<int>{30, 2, 2, 2}));
    EXPECT_EQ(*ShapeOutlines::Rectangle(100, 0, 0, 100), *rectangle) << "the corners are put in order";
}

TEST(ShapeOutlines, PolygonEllipsesGrowTheirVertexCountWithTheirSize)
{
    // The heights stay small while the count rises from 16 to 64, so it cannot depend on the
    // smaller side. From the second case on, each width is one more than a multiple of 254.
    const struct {
        int width, height;
        std::size_t vertices;
    } cases[] = {{50, 50, 16}, {255, 100, 24}, {509, 60, 32}, {763, 60, 48}, {1017, 60, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto ellipse = ShapeOutlines::Ellipse(0, 0, c.width, c.height, true);
        ASSERT_TRUE(ellipse);
        ASSERT_EQ(ellipse->size(), c.vertices + 1) << "the start, then every vertex";
        EXPECT_EQ(ellipse->front().type, PointKind::OutlineStart);
        EXPECT_EQ(ellipse->back().point, ellipse->front().point) << "vertex 0 closes the outline";
        EXPECT_EQ(ellipse->back().type, PointKind::Curve);
    }
}

TEST(ShapeOutlines, ABezierEllipseIsFourQuartersClockwiseFromTheTop)
{
    const auto ellipse = ShapeOutlines::Ellipse(0, 763, 763, 0, false);
    ASSERT_TRUE(ellipse);
    // One start point, then two handles and an end point for each quarter: 1 + 4 * 3 = 13. The
    // quarters therefore end at indexes 3, 6, 9 and 12.
    ASSERT_EQ(ellipse->size(), 13u);
    EXPECT_EQ(ellipse->front().point, CPoint2D(381.5, 0)) << "the top of the unit circle, mapped";
    EXPECT_EQ((*ellipse)[3].point, CPoint2D(763, 381.5)) << "the first quarter ends to the right";
    EXPECT_EQ((*ellipse)[3].type, PointKind::SmoothBezier);
    EXPECT_EQ((*ellipse)[12].point, ellipse->front().point);
    EXPECT_EQ((*ellipse)[1].type, PointKind::BezierHandle);
}

/// The mode of `CalcWireframeAt` that adds no point and evaluates the curves again.
constexpr int kRecalculateCurves = 4;
/// The mode of `GenerateStitches` that makes every stitch again.
constexpr int kGenerateAll = 1;
// The ellipse's box has one corner at the origin, so the nominal radius 381.5 is also both
// coordinates of its centre.
constexpr double kNominalSize = 763, kNominalRadius = kNominalSize / 2;

/// Every piece of a circle placed by `placement` has its middle on the placed circle: a quarter drawn as a chord
/// leaves its middle about 110 units inside the nominal circle.
void ExpectRound(const DigitizePtArray& curve, const CAffineTransformation& placement, const std::string& what)
{
    // A fatal failure here leaves only this helper; the calling test goes on with its next check.
    ASSERT_GT(curve.size(), 8u) << what;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CPoint2D& a = curve[i].GetPoint();
        // The index wraps round, so the closing piece from the last point to the first is measured
        // too.
        const CPoint2D& b = curve[(i + 1) % curve.size()].GetPoint();
        CPoint2D middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        // An affine map keeps middles, so undoing the placement gives the middle of the nominal
        // piece. That lets a squeezed circle, which is an ellipse where it lies, be compared with
        // a plain radius.
        placement.InverseTransform(middle);
        EXPECT_NEAR(middle.Distance(CPoint2D(kNominalRadius, kNominalRadius)), kNominalRadius, 3.0)
            << what << ": piece " << i << " of " << curve.size();
    }
}

TEST(ShapeOutlines, ABezierEllipseStaysRoundWhenPlacedConvertedAndFilled)
{
    RegisterDocumentFixtures();
    const CPrjDefaults defaults;
    CAffineTransformation moved;
    moved.Translate(100, 50);
    // Two mirrors together keep the direction in which the outline runs; the single negative scale
    // of `squeezed` reverses it. Both cases are covered.
    CAffineTransformation mirrored;
    mirrored.MirrorX(0);
    mirrored.MirrorY(0);
    CAffineTransformation squeezed;
    // Undoing this scale enlarges errors: one unit of height where the shape lies counts as about
    // 3.3 nominal units.
    squeezed.Scale(0.6, -0.3);
    squeezed.Translate(-40, 500);
    for (const CAffineTransformation* placement : {&moved, &mirrored, &squeezed}) {
        CVectorFill fill(&defaults);
        ASSERT_TRUE(CCustom::MakeEllipse(fill, 0, kNominalSize, kNominalSize, 0));
        fill.Transform(*placement, 0);
        // This must follow the transformation, so that the curve measured next is evaluated from
        // the placed points.
        fill.CalcWireframeAt({}, kRecalculateCurves);
        ASSERT_EQ(fill.SubOutlines().size(), 1u);
        ExpectRound(fill.SubOutlines().front()->CurvePoints(), *placement, "placed fill");

        for (const int target :
            {ConversionTarget::kWalk, ConversionTarget::kOutlineGroup, ConversionTarget::kSingleLine}) {
            std::vector<std::unique_ptr<COutlines>> made;
            ASSERT_EQ(ConvertOutlineObject(fill, &defaults, target, made, 2, 1), 1);
            ASSERT_EQ(made.size(), 1u);
            const bool group = target == ConversionTarget::kOutlineGroup;
            // Only borrowed: `made` owns the object, and for a group the pointer moves on to the
            // group's first child.
            COutlines* outline = made.front().get();
            if (group)
                outline = dynamic_cast<CDesign&>(*outline).GetChild(0);
            // A fill outline keeps its curve in the second outline array, lines keep theirs in the first.
            ExpectRound(outline->OutlinePoints(group ? 1 : 0), *placement, typeid(*outline).name());
            if (group) {
                made.front()->GenerateStitches(kGenerateAll);
                // Also keeps the loop below from passing merely because there are no stitches.
                ASSERT_GT(made.front()->Stitches().size(), 100u);
                for (const CExpandedPoint& stitch : made.front()->Stitches()) {
                    CPoint2D at = stitch.GetPoint2D();
                    placement->InverseTransform(at);
                    // Only an upper bound, since fill stitches may lie anywhere inside. The 10
                    // units are nominal: under `squeezed` they are 6 across and 3 up.
                    EXPECT_LT(at.Distance(CPoint2D(kNominalRadius, kNominalRadius)), kNominalRadius + 10)
                        << "a fill stitch outside the ellipse";
                }
            }
        }
    }
}

/// Every point of the curve, and the middle of every piece, lies on the circle that `placement` made of the one
/// about `centre`: pieces of at most 16 units leave their middles well under one unit inside a circle of 500.
void ExpectOnCircle(const DigitizePtArray& curve, const CAffineTransformation& placement, const CPoint2D& centre,
    double radius, const std::string& what)
{
    ASSERT_GT(curve.size(), 16u) << what;
    // Both extremes start at the nominal radius, so they can only move apart, and one pair of
    // expectations then judges the whole curve.
    double smallest = radius, largest = radius;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CPoint2D& a = curve[i].GetPoint();
        const CPoint2D& b = curve[(i + 1) % curve.size()].GetPoint();
        // `b` itself is left out because it is the `a` of the next round. `at` is a copy, as the
        // inverse transformation changes it in place.
        for (CPoint2D at : {a, CPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2)}) {
            placement.InverseTransform(at);
            smallest = std::min(smallest, at.Distance(centre));
            largest = std::max(largest, at.Distance(centre));
        }
    }
    // More room is left inside than outside because straight pieces cut inside the circle. At
    // radius 500, a piece about 77 units long would already use up the 1.5.
    EXPECT_GT(smallest, radius - 1.5) << what;
    EXPECT_LT(largest, radius + 0.5) << what;
}

TEST(ShapeOutlines, ACircleIsRoundAndOfTheRadiusGivenWhereverItIsPlacedAndWhateverItBecomes)
{
    RegisterDocumentFixtures();
    const CPrjDefaults defaults;
    constexpr double kRadius = 500;
    const CPoint2D centre(100, 200);
    CAffineTransformation moved;
    moved.Translate(-300, 40);
    CAffineTransformation turned;
    // A turn about its own centre maps the circle onto itself and moves only the points that
    // define it, so the result must not depend on where those lie.
    turned.RotateAbout(0.7, centre);
    for (const CAffineTransformation* placement : {&moved, &turned}) {
        CVectorFill fill(&defaults);
        // The second point lies 500 to the right of the centre, which makes the radius exactly
        // `kRadius`.
        ASSERT_TRUE(CCustom::MakeCircle(fill, 100, 200, 100 + static_cast<int>(kRadius), 200));
        fill.Transform(*placement, 0);
        fill.CalcWireframeAt({}, kRecalculateCurves);
        ASSERT_EQ(fill.SubOutlines().size(), 1u);
        ExpectOnCircle(fill.SubOutlines().front()->CurvePoints(), *placement, centre, kRadius, "placed fill");

        // The closing curve, from the last curve point back to the start, survives the conversion.
        for (const int target : {ConversionTarget::kWalk, ConversionTarget::kOutlineGroup,
                 ConversionTarget::kComplexFill, ConversionTarget::kSingleLine}) {
            std::vector<std::unique_ptr<COutlines>> made;
            ASSERT_EQ(ConvertOutlineObject(fill, &defaults, target, made, 2, 1), 1);
            ASSERT_EQ(made.size(), 1u);
            // These two targets yield a design whose first child holds the curve in its second
            // array; the walk and the single line are measured directly, in their first.
            const bool group = target == ConversionTarget::kOutlineGroup || target == ConversionTarget::kComplexFill;
            COutlines* outline = made.front().get();
            if (group)
                outline = dynamic_cast<CDesign&>(*outline).GetChild(0);
            ExpectOnCircle(outline->OutlinePoints(group ? 1 : 0), *placement, centre, kRadius, typeid(*outline).name());
        }
    }
}

TEST(ShapeOutlines, AStarHasTenPointsAndCanStartMidEdge)
{
    const auto star = ShapeOutlines::Star(0, 100, 100, 0, false);
    ASSERT_TRUE(star);
    ASSERT_EQ(star->size(), 11u);
    // The radius is the distance from (0, 100) to (100, 0), about 141, so the top point lies at
    // 100 + 141.
    EXPECT_EQ(star->front().point, CPoint2D(0, 241));
    EXPECT_EQ(star->back().point, star->front().point);
    // Ten points stand 36 degrees apart, so index 5 is half a turn from the top; odd indexes are
    // the inner points.
    EXPECT_EQ((*star)[5].point, CPoint2D(0, 100 - 54)) << "the inner point below the centre";

    const auto middle = ShapeOutlines::Star(0, 100, 100, 0, true);
    ASSERT_TRUE(middle);
    // The start in the middle of an edge, the ten points, and the start again to close. The top
    // point thus moves to index 1.
    ASSERT_EQ(middle->size(), 12u);
    EXPECT_EQ(middle->front().type, PointKind::OutlineStart);
    EXPECT_EQ((*middle)[1].point, CPoint2D(0, 241));
    EXPECT_EQ(middle->back().point, middle->front().point);
}

TEST(ShapeOutlines, ShapesBecomeTheOutlineOfAVectorFill)
{
    RegisterDocumentFixtures();
    CVectorFill tooSmall(nullptr);
    EXPECT_FALSE(CCustom::MakeCircle(tooSmall, 0, 0, 10, 0));
    CVectorFill fill(nullptr);
    ASSERT_TRUE(CCustom::MakeStar(fill, 0, 100, 100, 0, false));
    EXPECT_GT(fill.GetContourCount(), 0);
    CVectorFill rectangle(nullptr);
    ASSERT_TRUE(CCustom::MakeRectangle(rectangle, 0, 100, 100, 0));
    EXPECT_TRUE(rectangle.HitTestPoint(CPoint2D(50, 50))) << "inside the filled square";

    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        PictureSurface surface(400, 200);
        surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 100, 150});
        // The sizes here must stay large enough to be accepted, because the loop below
        // dereferences each optional directly.
        const std::optional<std::vector<TypedPoint>> shapes[] = {ShapeOutlines::Star(0, 0, 0, 150, false),
            ShapeOutlines::Ellipse(200, -100, 500, 100, true), ShapeOutlines::Circle(0, -150, 0, -100)};
        for (const auto& shape : shapes) {
            std::vector<SurfacePoint> points;
            // Only positions are passed on, cut to whole numbers; the point kinds are dropped, so
            // curved outlines are drawn with straight edges between their points.
            for (const TypedPoint& p : *shape)
                points.push_back({static_cast<int>(p.point.x), static_cast<int>(p.point.y)});
            surface.Polygon(points);
        }
        WritePng(surface.GetPicture(), std::filesystem::path(folder) / "shape-outlines.png");
    }
}

} // namespace
} // namespace corvantia::testing
