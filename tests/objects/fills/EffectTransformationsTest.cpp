/*
 * Checks how pairs of rails or direction lines warp points, first on hand-built transformations
 * and finally through a whole fill. CalcStitch carries a point from the plain rectangle into the
 * warped shape and CalcWireframe carries it back, so several tests run one or both and compare
 * coordinates. Lines and rails are built by two small helpers, which leave wireframes, rectangles
 * and preparation to the test that needs them. The last test sews one fill with and without a
 * distortion and measures how its rows lean.
 */
#include "objects/fills/EffectTransformations.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include "geometry/points/VectorMath.h"

#include "fillengine/transform/DirectionEffects.h"
#include "objects/fills/DirectionPoints.h"
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Appends the two corner points only. A test whose code reads the line's wireframe has to call
// CalcWireframeAt on it afterwards.
std::unique_ptr<CDirectionPoints> Line(const CPoint2D& a, const CPoint2D& b)
{
    auto line = std::make_unique<CDirectionPoints>();
    line->MainPoints().Append(a, PointKind::Corner);
    line->MainPoints().Append(b, PointKind::Corner);
    return line;
}

/// A grid between two straight horizontal rails `gap` apart from x 0 to 1000.
void StraightRails(CTransformation& grid, double y0, double gap)
{
    // Only the rails are filled in. Mapping through the grid also takes m_rect and a call to
    // Prepare, which the band test adds itself.
    grid.m_first.points = {{0.0, y0, 0.0}, {1000.0, y0, 0.0}};
    grid.m_second.points = {{0.0, y0 + gap, 0.0}, {1000.0, y0 + gap, 0.0}};
}

TEST(EffectTransformations, APerspectiveOnItsOwnRectangleChangesNothingAndMapsBack)
{
    CPerspectiveTransformation identity;
    auto first = Line({0, 0}, {400, 0});
    auto second = Line({0, 300}, {400, 300});
    // The two lines are exactly the rectangle's edges at y 0 and y 300, so each corner maps onto
    // itself and so must every point between.
    identity.SetFromDirectionPoints(0, 0, 400, 300, first.get(), second.get());
    double x = 123.0;
    double y = 45.0;
    identity.CalcStitch(x, y);
    EXPECT_NEAR(x, 123.0, 1e-9);
    EXPECT_NEAR(y, 45.0, 1e-9);

    // A narrowing quadrilateral: the far side is shorter, and the round trip comes home.
    CPerspectiveTransformation narrowing;
    auto near = Line({0, 0}, {400, 0});
    auto far = Line({100, 300}, {300, 300});
    narrowing.SetFromDirectionPoints(0, 0, 400, 300, near.get(), far.get());
    double fx = 400.0;
    double fy = 300.0;
    // The rectangle's corner (400, 300) belongs to the end of the second line, so it lands on
    // (300, 300).
    narrowing.CalcStitch(fx, fy);
    EXPECT_NEAR(fx, 300.0, 1e-6);
    EXPECT_NEAR(fy, 300.0, 1e-6);
    double rx = 250.0;
    double ry = 120.0;
    narrowing.CalcStitch(rx, ry);
    // Works on the output of CalcStitch, so the pair must give back the starting point (250, 120).
    narrowing.CalcWireframe(rx, ry);
    EXPECT_NEAR(rx, 250.0, 1e-6);
    EXPECT_NEAR(ry, 120.0, 1e-6);
}

TEST(EffectTransformations, ParallelRailsThirtyApartAverageThirty)
{
    CTransformation grid;
    StraightRails(grid, 0.0, 30.0);
    EXPECT_NEAR(CDoubleCurvedTransformation::AverageRailDistance(grid), 30.0, 1e-9);
}

TEST(EffectTransformations, StitchesTakeTheBandThatHoldsTheirRow)
{
    // Two bands over y 0..50 and 50..100 of the plain space, mapping onto rails far apart.
    CTransformation lower;
    StraightRails(lower, 1000.0, 10.0);
    // The arguments run left, right, then the y range. Rectangle and rails are both set before
    // Prepare is called.
    lower.m_rect = CRect2D(0.0, 1000.0, 0.0, 50.0);
    lower.Prepare();
    CTransformation upper;
    StraightRails(upper, 5000.0, 10.0);
    upper.m_rect = CRect2D(0.0, 1000.0, 50.0, 100.0);
    upper.Prepare();
    CDoubleCurvedTransformation effect;
    // The bands are held as plain pointers to the two locals, which are declared before the effect
    // and so outlive it.
    effect.Bands() = {&lower, &upper};
    struct Case {
        double y;
        bool lowerBand;
    };
    // Row 50 lies on the shared border and goes to the lower band. Rows outside both ranges take
    // the nearer band: -5 the lower, 120 the upper.
    for (const Case& c : {Case{50.0, true}, Case{-5.0, true}, Case{120.0, false}, Case{75.0, false}}) {
        SCOPED_TRACE(c.y);
        double x = 500.0;
        double y = c.y;
        effect.CalcStitch(x, y);
        // The lower rails lie at y 1000 to 1010 and the upper ones at 5000 to 5010, so any limit
        // between them tells which band was used.
        EXPECT_EQ(y < 3000.0, c.lowerBand) << y;
    }
    // A design point in the lower band's rails comes back into its range.
    double x = 500.0;
    double y = 1005.0;
    effect.CalcWireframe(x, y);
    // 1005 is halfway between the rails at 1000 and 1010, which is halfway through the band's
    // range 0 to 50, hence 25.
    EXPECT_NEAR(y, 25.0, 0.5);
}

TEST(EffectTransformations, TheEffectTypeAndTheLinesChooseTheTransformation)
{
    auto upper = Line({0, 0}, {400, 0});
    auto lower = Line({0, 60}, {400, 60});
    auto bent = Line({0, 0}, {200, 40});
    bent->MainPoints().Append(CPoint2D(400, 0), PointKind::Corner);
    for (CDirectionPoints* line : {upper.get(), lower.get(), bent.get()})
        line->CalcWireframeAt({}, 4);
    // The constructor argument 1 sets this line apart from those Line() makes; the globe accepts
    // it and the straight effect refuses it.
    auto radial = std::make_unique<CDirectionPoints>(1);
    radial->MainPoints().Append(CPoint2D(100, 100), PointKind::Corner);
    radial->MainPoints().Append(CPoint2D(150, 100), PointKind::Corner);

    // Two curves: the band between them, as wide as their mean chord and as high as their mean distance.
    auto band = CreateEffectTransformation(upper.get(), lower.get(), 1, 0, 0, 400, 60);
    auto* curved = dynamic_cast<CDoubleCurvedTransformation*>(band.get());
    ASSERT_NE(curved, nullptr);
    EXPECT_DOUBLE_EQ(curved->Grid().m_rect.right, 400.0);
    EXPECT_DOUBLE_EQ(curved->Grid().m_rect.bottom, 60.0);
    EXPECT_NE(dynamic_cast<CPerspectiveTransformation*>(
                  CreateEffectTransformation(upper.get(), lower.get(), 2, 0, 0, 400, 60).get()),
        nullptr);
    // Three points on the first curve: a band whose rails pair the curves' corners, the bend's apex with the
    // middle of the straight curve.
    auto shaped = CreateEffectTransformation(bent.get(), lower.get(), 2, 0, 0, 400, 60);
    auto* shapedBand = dynamic_cast<CDoubleCurvedTransformation*>(shaped.get());
    ASSERT_NE(shapedBand, nullptr);
    EXPECT_TRUE(shapedBand->IsShaped());
    // Half the width on the first rail is where the bend's corner should sit, so the point must
    // map to (200, 40).
    double apexX = shapedBand->Grid().m_rect.right / 2.0;
    double apexY = 0.0;
    shapedBand->CalcStitch(apexX, apexY);
    EXPECT_NEAR(apexX, 200.0, 1.0);
    EXPECT_NEAR(apexY, 40.0, 1.0);
    // The globe needs radial lines, and straight effects need straight ones.
    EXPECT_EQ(CreateEffectTransformation(upper.get(), nullptr, 3, 0, 0, 400, 60), nullptr);
    EXPECT_EQ(CreateEffectTransformation(radial.get(), lower.get(), 1, 0, 0, 400, 60), nullptr);
    auto globe = CreateEffectTransformation(radial.get(), nullptr, 4, 0, 0, 400, 60);
    auto* sphere = dynamic_cast<CSGGlobeTransformation*>(globe.get());
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->mode, 1);
    // The radius is the distance between the radial line's two points, from (100, 100) to (150,
    // 100).
    EXPECT_DOUBLE_EQ(sphere->radius, 50.0);
    // Both curves are usable here, so the null result comes from the effect type alone.
    EXPECT_EQ(CreateEffectTransformation(upper.get(), lower.get(), 7, 0, 0, 400, 60), nullptr);

    // One straight curve: the rectangle is swept along it and widened on both sides.
    CDoubleCurvedTransformation along;
    int left = 0;
    int top = 0;
    int right = 400;
    int bottom = 100;
    // Setup changes the rectangle passed to it, so the four bounds must be variables; the widened
    // left and right are read back from them.
    along.Setup(left, top, right, bottom, upper.get(), nullptr, false);
    EXPECT_LT(left, 0);
    EXPECT_GT(right, 400);
    // Without this check the loop below would pass on an empty rail.
    ASSERT_GE(along.Grid().m_first.points.size(), 2u);
    for (const auto& p : along.Grid().m_first.points)
        EXPECT_NEAR(p.y, 0.0, 1e-9);
    for (const auto& p : along.Grid().m_second.points)
        EXPECT_NEAR(p.y, 100.0, 1e-9);
}

TEST(EffectTransformations, AFillWithTwoEffectLinesIsStitchedInPerspective)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
    group.CalcWireframeAt({}, 4);
    group.DirectionList().push_back(Line({0, 0}, {400, 0}));
    group.DirectionList().push_back(Line({100, 300}, {300, 300}));
    for (const auto& line : group.DirectionList())
        static_cast<CDirectionPoints&>(*line).CalcWireframeAt({}, 4);
    // This upright line is added after the two effect lines and makes the rows run up and down,
    // which the lean measured below relies on.
    group.AddDirectionLine({200, -50}, {200, 350});
    group.GenerateStitches(1);
    // Kept as a separate object because the next generation replaces the group's stitches.
    const StitchArray plain = group.Stitches();
    group.Style().GetEffectsParams()->DistortionEffect = 2;
    group.GenerateStitches(1);
    ASSERT_GT(group.GetStitchCount(), 100);
    // The fill keeps its outline; its rows lean towards the narrow side of the perspective.
    double leftLean = 0.0;
    double rightLean = 0.0;
    for (std::size_t i = 1; i < group.Stitches().size(); ++i) {
        const CPoint2D a = group.Stitches()[i - 1].GetPoint2D();
        const CPoint2D b = group.Stitches()[i].GetPoint2D();
        EXPECT_TRUE(b.x > -2 && b.x < 402 && b.y > -2 && b.y < 302) << b.x << " " << b.y;
        const CPoint2D d = b - a;
        // Leaves out short stitches and nearly level connections between rows. It also keeps d.y
        // away from zero for the division below.
        if (VectorLength(d) < 20.0 || std::abs(d.y) < 10.0)
            continue;
        // The quotient has the same sign whichever way a row is sewn: (5, 50) and (-5, -50) both
        // give 0.1, so rows going up and down add up instead of cancelling.
        const double lean = d.x / d.y;
        if (a.x < 60 && b.x < 60)
            leftLean += lean;
        if (a.x > 340 && b.x > 340)
            rightLean += lean;
    }
    // The left edge runs from x 0 to 100 as y rises to 300, a positive lean; the right edge runs
    // from 400 to 300, a negative one.
    EXPECT_GT(leftLean, 0.0);
    EXPECT_LT(rightLean, 0.0);
    EXPECT_NE(group.Stitches().size(), plain.size());
    PictureSurface surface(440, 340);
    // Flips y and leaves a margin of 20: design point (0, 0) is drawn at (20, 320) and (400, 300)
    // at (420, 20).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 320});
    COutlineDrawParams params(surface, 100, {0x804000});
    EXPECT_EQ(group.Draw(params), 1);
    const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-perspective.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia
