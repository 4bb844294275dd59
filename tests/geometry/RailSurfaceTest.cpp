#include "geometry/transform/RailSurface.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/DistortionTransformation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvantia;

namespace {

using DPoint = CTransformation::DPoint;

std::vector<TypedPoint> Rail(std::initializer_list<CPoint2D> points, int kind = PointKind::Corner)
{
    std::vector<TypedPoint> rail;
    for (const CPoint2D& p : points)
        rail.push_back({p, kind});
    return rail;
}

/// Where a point in space is seen on the picture from the focus.
CPoint2D Seen(const DPoint& p, double focus)
{
    return {p.x * focus / p.z, p.y * focus / p.z};
}

double Distance(const DPoint& a, const DPoint& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

/// A sleeve seen at a slant: the upper rail is twice as long on the picture as the lower one.
const std::vector<TypedPoint> kUpper = Rail({{-200, 100}, {0, 140}, {200, 100}});
const std::vector<TypedPoint> kLower = Rail({{-100, -100}, {0, -80}, {100, -100}});
const CRect2D kWindow(-100, 100, -50, 50);

} // namespace

TEST(RailSurface, EdgesStandTheHeightApartAndAreSeenOnTheirRails)
{
    RailSurface surface;
    ASSERT_TRUE(BuildRailSurface(kUpper, kLower, kWindow, CAffineTransformation(), false, surface));
    // Three-point rails are sampled at 2 x 100 steps, ends included.
    ASSERT_EQ(surface.upper.size(), 201U);
    ASSERT_EQ(surface.lower.size(), 201U);
    EXPECT_TRUE(surface.corners.empty());
    EXPECT_EQ(surface.focus, RailSurface::kFocus);
    // The window is 200 by 100 against an extent of 400: the surface is 8 x 400 / 200 times the window's height.
    EXPECT_DOUBLE_EQ(surface.height, 1600.0);
    for (std::size_t i : {0U, 57U, 100U, 200U}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Distance(surface.upper[i], surface.lower[i]), surface.height, 0.01);
        // The lower rail is half as long on the picture, so it stands twice as deep.
        EXPECT_NEAR(surface.lower[i].z / surface.upper[i].z, 2.0, 1e-5);
    }
    for (const auto& [seen, expected] : {std::pair{Seen(surface.upper.front(), surface.focus), CPoint2D(-200, 100)},
             std::pair{Seen(surface.upper[100], surface.focus), CPoint2D(0, 140)},
             std::pair{Seen(surface.lower.back(), surface.focus), CPoint2D(100, -100)}}) {
        EXPECT_NEAR(seen.x, expected.x, 0.01);
        EXPECT_NEAR(seen.y, expected.y, 0.01);
    }
}

TEST(RailSurface, RailsOfAsManySectionsPairSectionBySectionAndMarkWhereTheyMeet)
{
    // The upper rail's middle corner sits off centre: sections pair it with the lower rail's middle corner.
    const std::vector<TypedPoint> upper = Rail({{-200, 100}, {-150, 120}, {200, 100}});
    RailSurface surface;
    ASSERT_TRUE(BuildRailSurface(upper, kLower, kWindow, CAffineTransformation(), true, surface));
    // The second section's first sample repeats the first one's last and is left out.
    ASSERT_EQ(surface.upper.size(), 401U);
    ASSERT_EQ(surface.corners, (std::vector<int>{0, 200, 400}));
    const CPoint2D corner = Seen(surface.upper[200], surface.focus);
    EXPECT_NEAR(corner.x, -150, 0.01);
    EXPECT_NEAR(Seen(surface.lower[200], surface.focus).x, 0, 0.01);

    // Sections that do not match in number pair the rails as a whole.
    RailSurface whole;
    ASSERT_TRUE(
        BuildRailSurface(upper, Rail({{-100, -100}, {100, -100}}), kWindow, CAffineTransformation(), true, whole));
    EXPECT_EQ(whole.upper.size(), 201U);
    EXPECT_TRUE(whole.corners.empty());
}

TEST(RailSurface, NothingStandsWithoutTwoPointsOrALengthOnEachRail)
{
    RailSurface surface;
    surface.upper = {{1, 2, 3}};
    for (const auto& [upper, lower] : {std::pair{Rail({{0, 0}}), kLower}, std::pair{kUpper, Rail({{5, 5}, {5, 5}})}}) {
        EXPECT_FALSE(BuildRailSurface(upper, lower, kWindow, CAffineTransformation(), true, surface));
        EXPECT_EQ(surface.upper, (std::vector<DPoint>{{1, 2, 3}}));
    }
    EXPECT_FALSE(BuildRailSurface(kUpper, kLower, CRect2D(), CAffineTransformation(), true, surface));
}

TEST(RailSurface, RailsOfManyCornersAreSampledInBoundedSteps)
{
    std::vector<TypedPoint> upper;
    std::vector<TypedPoint> lower;
    for (int i = 0; i < 5000; ++i) {
        upper.push_back({{i * 2.0, 100.0 + (i % 2)}, PointKind::Corner});
        lower.push_back({{i * 2.0, 0.0}, PointKind::Corner});
    }
    RailSurface surface;
    ASSERT_TRUE(BuildRailSurface(upper, lower, kWindow, CAffineTransformation(), true, surface));
    EXPECT_LE(surface.upper.size(), 400000U);
    EXPECT_EQ(surface.corners.size(), 5000U);
}

TEST(RailSurface, ABridgeInPerspectiveKeepsItsRailsAndBendsBetweenThem)
{
    // A band whose upper rail is twice as long as its lower one, like a cone seen from the side.
    const std::vector<CPoint2D> lower{{-100, 0}, {100, 0}};
    const std::vector<CPoint2D> upper{{-200, 200}, {200, 200}};
    const CRect2D band(-100, 100, 200, 0);
    CDistortionTransformation::GridSetup setup;
    setup.secondPoints = &lower;
    setup.firstPoints = &upper;
    setup.rect = &band;
    setup.perspective = true;
    CDistortionTransformation perspective;
    perspective.SetupGrid(setup);
    setup.perspective = false;
    CDistortionTransformation flat;
    flat.SetupGrid(setup);
    EXPECT_EQ(perspective.Grid().m_dDepth, RailSurface::kFocus);

    struct Case {
        CPoint2D at;
        CPoint2D expected;
    };
    for (const Case& c : {Case{{-100, 200}, {-200, 200}}, Case{{100, 200}, {200, 200}}, Case{{-100, 0}, {-100, 0}},
             Case{{0, 0}, {0, 0}}, Case{{100, 0}, {100, 0}}}) {
        CPoint2D p = c.at;
        perspective.TransformPoint(p);
        EXPECT_NEAR(p.x, c.expected.x, 0.05);
        EXPECT_NEAR(p.y, c.expected.y, 0.05);
    }
    // Halfway across in space lies nearer the far, shorter rail on the picture, where the band narrows.
    const CPoint2D middle = perspective.TransformCopy({-100, 100});
    const CPoint2D flatMiddle = flat.TransformCopy({-100, 100});
    EXPECT_NEAR(flatMiddle.y, 100, 1e-9);
    EXPECT_NEAR(middle.y, 200.0 / 3, 0.05);
    EXPECT_NEAR(middle.x, -100 - middle.y / 2, 0.05);
    CPoint2D back = middle;
    perspective.InverseTransform(back);
    EXPECT_NEAR(back.x, -100, 0.5);
    EXPECT_NEAR(back.y, 100, 0.5);
}
