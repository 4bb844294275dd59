/*
 * Checks the coordinate mappings that distort a fill, both singly and stacked in CSGFillEffects. A
 * mapping has two directions, CalcWireframe and CalcStitch, which rewrite x and y in place; the
 * broadest test sends points through the first and back through the second and expects to land
 * where it started. The other tests pin down concrete values, since a round trip alone would also
 * pass for a mapping that does nothing. Curves get their samples through Init, AddValue and
 * EndAdding before they are queried, and direction lines get theirs between BeginDirectionLine and
 * EndDirectionLine.
 */
#include "fillengine/input/DirectionLines.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/transform/DirectionEffects.h"
#include "fillengine/transform/FillEffects.h"
#include "geometry/transform/AffineTransformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace corvantia {
namespace {

// The shapes fall on both sides of the globes' rims: with radius 70 about the origin, (-90, 0.5)
// lies outside and (60, 0) inside.
const std::vector<CPoint2D> kShapes[] = {
    // A square, a thin sliver, points near a globe's centre and a ring of points around it.
    {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}},
    {{-90, 0.5}, {-30, 0.2}, {20, -0.3}, {85, 0.1}},
    {{0.001, 0}, {1, 1}, {-3, 2}, {10, -12}},
    {{60, 0}, {42, 42}, {0, 60}, {-42, 42}, {-60, 0}, {0, -60}, {30, -51}},
};

// CalcStitch starts from whatever CalcWireframe left in x and y, so this proves only that the
// second undoes the first. The tolerance is absolute and applies to x and y separately.
void ExpectRoundTrip(CSGTransformation& t, const std::vector<CPoint2D>& points, double tolerance)
{
    for (const CPoint2D& p : points) {
        double x = p.x;
        double y = p.y;
        t.CalcWireframe(x, y);
        t.CalcStitch(x, y);
        EXPECT_NEAR(x, p.x, tolerance) << p.x << "," << p.y;
        EXPECT_NEAR(y, p.y, tolerance) << p.x << "," << p.y;
    }
}

/// A curve whose offsets rise and fall along a slanted chord, so both its forms move points by different amounts.
CCurvedDirectionTrans* WavyCurve(double amplitude)
{
    // The caller takes over the raw pointer: the round-trip test keeps one curve in a unique_ptr
    // and passes two others to CMultiCurvedDirectionTrans::Initialize.
    auto* curve = new CCurvedDirectionTrans;
    curve->Init(-80, -20, 90, 30, -100, 100);
    curve->BeginAdding();
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        // The chord runs by (170, 50), so (-50, 170) is perpendicular to it. The amplitude scales
        // only the y part, so the displacement is square to the chord only at 1. The last sample
        // misses the chord's end: at t = 1 and amplitude 1, sin(6) is about -0.279, which gives
        // roughly (93.9, 16.7) instead of (90, 30).
        curve->AddValue(
            -80 + 170 * t - 50 * 0.28 * std::sin(6 * t), -20 + 50 * t + 170 * 0.28 * std::sin(6 * t) * amplitude);
    }
    curve->EndAdding();
    return curve;
}

/// Runs the chord-wise form of a curved line as its mapping.
class ChordwiseCurve : public CSGTransformation {
public:
    explicit ChordwiseCurve(CCurvedDirectionTrans& curve) : m_curve(curve) { }
    void CalcWireframe(double& x, double& y) override { m_curve.CalcWireframe1(x, y); }
    void CalcStitch(double& x, double& y) override { m_curve.CalcStitch1(x, y); }

private:
    // Borrowed, so the curve must outlive this wrapper.
    CCurvedDirectionTrans& m_curve;
};

// Nine points climb the diagonal from (-100, -100) to about (100, 101.7), with a sine of at most
// 15 added to y to bend the line.
std::unique_ptr<CDirectionLines> CurvedLine()
{
    auto lines = std::make_unique<CDirectionLines>();
    lines->BeginDirectionLine(0);
    for (int i = 0; i <= 8; ++i)
        lines->AddPoint(-100 + 25 * i, -100 + 25 * i + 15 * std::sin(i * 0.8));
    lines->EndDirectionLine();
    return lines;
}

TEST(EffectChain, EveryEffectRoundTripsInsideItsDomain)
{
    CSGGlobeTransformation globe0(0, 0, 70, 0);
    CSGGlobeTransformation globe1(5, -3, 80, 1);
    CSGAffineTransformation affine;
    affine.Initialize(1.2f, 0.3f, -7.0f, -0.4f, 0.9f, 11.0f);
    auto curved = CurvedLine();
    CDirectionLines straight;
    straight.BeginDirectionLine(0);
    straight.AddPoint(0, 0);
    straight.AddPoint(30, 40);
    straight.EndDirectionLine();
    straight.SetLevel(3, -4, 0.2);
    CSGCustDensParams density;
    density.CustomDensityType = CSGCustDensParams::kWave;
    CCustomDensDirectionTrans custom;
    custom.Initialize(&density, -50, 90);

    std::unique_ptr<CCurvedDirectionTrans> wavy(WavyCurve(1.0));
    ChordwiseCurve chordwise(*wavy);
    CMultiCurvedDirectionTrans twoCurves;
    twoCurves.Initialize(WavyCurve(0.5), WavyCurve(-0.3), 60, -25, -100, 100, -100, 100);

    // The table only borrows the effects, and the chains below use the same objects again, so an
    // effect must map alike after earlier calls.
    const std::vector<std::pair<const char*, CSGTransformation*>> effects
        = {{"globe", &globe0}, {"globe on rim", &globe1}, {"affine", &affine}, {"curved", curved.get()},
            {"straight", &straight}, {"custom density", &custom}, {"curve along y", wavy.get()},
            {"curve across its chord", &chordwise}, {"two curves", &twoCurves}};
    for (const auto& [name, effect] : effects) {
        SCOPED_TRACE(name);
        for (const auto& shape : kShapes)
            ExpectRoundTrip(*effect, shape, 1e-6);
    }

    const std::vector<std::vector<CSGTransformation*>> chains = {
        {&globe0, &affine, curved.get()},
        {&globe1, &twoCurves, &custom},
        {&affine, &chordwise, &straight, &custom},
    };
    for (const auto& members : chains) {
        // The chain goes out of scope before the next one is built, yet affine and custom belong
        // to two chains, so destroying a chain must leave its members usable.
        CSGFillEffects chain;
        for (CSGTransformation* t : members)
            chain.PushTransformation(t);
        for (const auto& shape : kShapes) {
            for (const CPoint2D& p : shape) {
                double x = p.x;
                double y = p.y;
                chain.CalcWireframe(x, y);
                // These mappings do not commute in general, so the points return only if the chain
                // undoes its members in the reverse of the order in which CalcWireframe applied
                // them.
                chain.CalcStitch(x, y);
                EXPECT_NEAR(x, p.x, 1e-6) << members.size() << " effects";
                EXPECT_NEAR(y, p.y, 1e-6) << members.size() << " effects";
            }
        }
    }
}

TEST(EffectChain, GlobeMovesHalfwayPointsToAThirdAndLeavesTheRim)
{
    CSGGlobeTransformation globe(10, 20, 60, 0);
    double x = 10 + 30;
    double y = 20;
    // The point is 30 from the centre, half the radius of 60, and is drawn in to 20, a third of
    // it.
    globe.CalcWireframe(x, y);
    EXPECT_NEAR(x, 10 + 20, 1e-9);
    globe.CalcStitch(x, y);
    EXPECT_NEAR(x, 40, 1e-9);
    // One point lies exactly on the rim and one 15 beyond it.
    for (double d : {60.0, 75.0}) {
        x = 10;
        y = 20 + d;
        globe.CalcWireframe(x, y);
        EXPECT_NEAR(y, 20 + d, 1e-12);
    }
}

TEST(EffectChain, GlobeKeepsItsCentreAndEitherVariantItsRim)
{
    // A point at the centre has no direction; in the second variant every rim point is its own bulge centre.
    for (int mode : {0, 1}) {
        CSGGlobeTransformation globe(5, -3, 80, mode);
        // These three lie exactly on the rim, while the points computed from angles below may fall
        // a rounding error to either side of it.
        std::vector<CPoint2D> fixed = {{85, -3}, {5, 77}, {5 - 80, -3}};
        for (double angle : {0.3, 1.0, 2.5, 4.0})
            fixed.emplace_back(5 + 80 * std::cos(angle), -3 + 80 * std::sin(angle));
        if (mode == 0)
            fixed.emplace_back(5, -3);
        for (const CPoint2D& p : fixed) {
            // Each direction starts afresh from the fixed point, because errors that cancel out in
            // a round trip would otherwise go unnoticed.
            for (const bool wireframe : {true, false}) {
                double x = p.x;
                double y = p.y;
                if (wireframe)
                    globe.CalcWireframe(x, y);
                else
                    globe.CalcStitch(x, y);
                EXPECT_NEAR(x, p.x, 1e-9) << "mode " << mode << " at " << p.x << "," << p.y;
                EXPECT_NEAR(y, p.y, 1e-9) << "mode " << mode << " at " << p.x << "," << p.y;
            }
        }
    }
}

TEST(EffectChain, ConstantCustomDensityIsLinear)
{
    CSGCustDensParams params;
    params.CustomDensityType = CSGCustDensParams::kCustom;
    // With equal minimum and maximum, the density is 5 throughout, which makes the mapping a plain
    // scaling from the start value 10: 30 becomes 5 * (30 - 10) = 100, and 40 goes back to 10 + 40
    // / 5 = 18.
    params.CustomDensityMin = 5;
    params.CustomDensityMax = 5;
    params.Curve->BeginAddSplinePoints();
    params.Curve->AddPoint(0, 50, 2);
    params.Curve->AddPoint(100, 50, 2);
    params.Curve->EndAddSplinePoints();
    params.Curve->Data().stamp = CSGCustDensParams::kCustom;
    CCustomDensDirectionTrans custom;
    custom.Initialize(&params, 10, 110);
    EXPECT_NEAR(custom.GetDensity(), 5.0, 1e-12);
    double x = 0;
    double y = 30;
    custom.CalcWireframe(x, y);
    EXPECT_NEAR(y, 5.0 * 20, 1e-9);
    y = 40;
    custom.CalcStitch(x, y);
    EXPECT_NEAR(y, 10 + 8, 1e-9);
}

TEST(EffectChain, CurvedLineOffsetsHoldBeyondTheSampledRange)
{
    CCurvedDirectionTrans collinear;
    collinear.Init(0, 0, 100, 0, 0, 100);
    for (double px : {0.0, 40.0, 70.0, 100.0})
        collinear.AddValue(px, 0);
    collinear.EndAdding();
    EXPECT_EQ(collinear.GetYOffset(55, 0), 0.0);

    CCurvedDirectionTrans bent;
    bent.Init(0, 0, 100, 0, 0, 100);
    // The heights are 0, 18.75, 25, 18.75 and 0. Of the ten resampled places, the two around the
    // middle fall at x = 400/9, about 44.4, and at 55.6, both about 23.61 high. The offset at 50
    // is therefore 23.61, not the 25 sampled there.
    for (double px : {0.0, 25.0, 50.0, 75.0, 100.0})
        bent.AddValue(px, px * (100 - px) / 100);
    bent.EndAdding();
    // The samples are resampled at ten even places along their polyline.
    EXPECT_NEAR(bent.GetYOffset(50, 0), 18.75 + 6.25 * (400.0 / 9 - 25) / 25, 1e-9);
    EXPECT_EQ(bent.GetYOffset(-30, 0), bent.GetYOffset(0, 0));
    EXPECT_EQ(bent.GetYOffset(180, 0), bent.GetYOffset(100, 0));

    CCurvedDirectionTrans backwards;
    backwards.Init(0, 0, 100, 0, 0, 100);
    // The samples turn back in x after 50, and such a curve yields no offset, although its samples
    // have height 10.
    for (double px : {0.0, 50.0, 30.0, 20.0})
        backwards.AddValue(px, 10);
    backwards.EndAdding();
    EXPECT_EQ(backwards.GetYOffset(40, 0), 0.0);

    CCurvedDirectionTrans empty;
    EXPECT_THROW(empty.EndAdding(), std::invalid_argument);
}

TEST(EffectChain, TwoCurvesBlendBetweenTheirRows)
{
    auto* a = new CCurvedDirectionTrans;
    auto* b = new CCurvedDirectionTrans;
    for (auto [curve, height] : {std::pair{a, 4.0}, std::pair{b, 12.0}}) {
        curve->Init(0, 0, 100, 0, 0, 100);
        for (double px : {0.0, 50.0, 100.0})
            curve->AddValue(px, height);
        curve->EndAdding();
    }
    CMultiCurvedDirectionTrans multi;
    // The curve of height 12 belongs to row 30 and the one of height 4 to row 10, so row 20 blends
    // to 8. Beyond row 30, GetYOffset stays at 12.
    multi.Initialize(b, a, 30, 10, 0, 100, 0, 100);
    EXPECT_NEAR(multi.GetYOffset(50, 20), 8.0, 1e-9);
    EXPECT_NEAR(multi.GetYOffset(50, 40), 12.0, 1e-9);
    double x = 50;
    double y = 40;
    multi.CalcStitch(x, y);
    // The shift is 16, not the 12 that GetYOffset reports: the slope between the rows carries on,
    // 12 + 10 * (12 - 4) / 20.
    EXPECT_NEAR(y, 40 + 16.0, 1e-9);
    multi.CalcWireframe(x, y);
    EXPECT_NEAR(y, 40, 1e-9);
}

TEST(EffectChain, ChainQueriesAndLevel)
{
    CSGFillEffects chain;
    EXPECT_EQ(chain.GetDirection(), nullptr);
    // Must cope with a chain that has no direction line.
    chain.CalcLevel();
    CSGGlobeTransformation globe(200, 0, 50, 0);
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0, 0);
    lines.AddPoint(10, 10);
    lines.EndDirectionLine();
    EXPECT_NEAR(lines.GetState().baseAngle, std::numbers::pi / 4, 1e-12);
    chain.PushTransformation(&lines);
    chain.PushTransformationToFront(&globe);
    EXPECT_TRUE(chain.HasEffectsBeforeDirection());
    EXPECT_EQ(chain.GetDirection(), &lines);
    EXPECT_EQ(chain.GetMultiDirection(), nullptr);
    CSGAffineTransformation segment;
    chain.SetMultiDirectionTrans(&segment);
    // The segment reaches the line only once the line is set to derive its direction; until then
    // the call leaves it null.
    EXPECT_EQ(lines.GetState().currentSegment, nullptr);
    lines.SetAutoStitchDirection(CDirectionLines::kDeriveDirection);
    chain.SetMultiDirectionTrans(&segment);
    EXPECT_EQ(lines.GetState().currentSegment, &segment);
    // The segment is declared after the line and so destroyed first; clearing the pointer keeps
    // the line from referring to it.
    lines.SetCurrSeg(nullptr);

    chain.SetLevel(7, 0);
    chain.CalcLevel();
    double lx, ly, angle;
    lines.GetLevel(lx, ly, angle);
    EXPECT_NEAR(angle, 0.0, 1e-12); // the line lies outside the globe
    // The level (7, 0) is turned by minus the line's base angle of 45 degrees, giving about (4.95,
    // -4.95).
    EXPECT_NEAR(lx, 7 * std::cos(std::numbers::pi / 4), 1e-12);
    EXPECT_NEAR(ly, -7 * std::sin(std::numbers::pi / 4), 1e-12);
    EXPECT_EQ(chain.PopTransformationFromFront(), &globe);
    EXPECT_EQ(chain.PopTransformation(), &lines);
    EXPECT_EQ(chain.PopTransformation(), nullptr);
}

} // namespace
} // namespace corvantia
