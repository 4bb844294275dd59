/*
 * Checks how curve handles are placed along a list of stitch points and around a single vertex.
 * The expected numbers rest on one ratio: a handle on a straight leg lies 5/13 of the leg's length
 * from its point. Both modes, 0 and 1, are tried where the geometry must hold in either.
 */
#include "tools/blockconverter/curves/CurveHandles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvantia::kestrol;

namespace {

TEST(CurveHandles, TwoPointsGetHandlesAtFiveThirteenths)
{
    // The stale handle shows that the output list is replaced, and the later one-point call must
    // empty it again.
    std::vector<FloatPoint> handles{{9, 9}};
    CurveHandles({{0, 0, 0, 0}, {13, 0, 0, 0}}, handles, 1);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_FLOAT_EQ(handles[0].x, 5.0f);
    EXPECT_FLOAT_EQ(handles[1].x, 8.0f);
    CurveHandles({{0, 0, 0, 0}}, handles, 1);
    EXPECT_TRUE(handles.empty());
}

TEST(CurveHandles, CornersKeepTheirHandlesOnTheirLegs)
{
    // Each leg is 130 long, so handles beside the corner sit 130 * 5 / 13 = 50 away, at (80, 0)
    // and (130, 50).
    const PointList points{{0, 0, 0, 0}, {130, 0, kCornerMark, 0}, {130, 130, 0, 0}, {260, 130, 0, 0}};
    std::vector<FloatPoint> handles;
    CurveHandles(points, handles, 1);
    ASSERT_EQ(handles.size(), 6u) << "2n - 2 handles";
    EXPECT_FLOAT_EQ(handles[1].x, 80.0f);
    EXPECT_FLOAT_EQ(handles[1].y, 0.0f);
    EXPECT_FLOAT_EQ(handles[2].x, 130.0f);
    EXPECT_FLOAT_EQ(handles[2].y, 50.0f);
}

TEST(CurveHandles, PointsOnALineGetHandlesOnIt)
{
    const PointList line{{0, 0, 0, 0}, {13, 13, 0, 0}, {26, 26, 0, 0}, {39, 39, 0, 0}, {52, 52, 0, 0}};
    for (int mode : {0, 1}) {
        std::vector<FloatPoint> handles;
        CurveHandles(line, handles, mode);
        ASSERT_EQ(handles.size(), 8u);
        for (const FloatPoint& h : handles)
            EXPECT_NEAR(h.x, h.y, 1e-3) << "mode " << mode;
    }
}

TEST(CurveHandles, SmoothPointsHaveHandlesOnOneLineThroughThem)
{
    corvantia::tools::PlanePoint h1, h2;
    for (int mode : {0, 1}) {
        VertexHandles({0, 0}, {50, 40}, {100, 0}, mode, h1, h2);
        const double cross = (h1.x - 50) * (h2.y - 40) - (h1.y - 40) * (h2.x - 50);
        EXPECT_NEAR(cross, 0.0, 1e-6) << mode;
        EXPECT_LT((h1.x - 50) * (h2.x - 50), 0.0) << "on opposite sides";
    }
}

} // namespace
