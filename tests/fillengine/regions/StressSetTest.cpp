#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {

TEST(FillStressSet, EveryAwkwardShapeFillsWithoutFailing)
{
    const auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    ASSERT_GE(shapes.size(), 10u);
    for (const fixtures::Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        CSGFillInformation request;
        std::vector<CPoint2D> stitches;
        EXPECT_NO_THROW(stitches = fixtures::FillOutlines(shape.outlines, request));
        EXPECT_FALSE(stitches.empty());
        fixtures::Render(shape.name, shape.outlines, stitches);
        for (std::size_t i = 1; i < stitches.size(); ++i) {
            ASSERT_TRUE(std::isfinite(stitches[i].x) && std::isfinite(stitches[i].y));
            ASSERT_LE(stitches[i].Distance(stitches[i - 1]), 70.0 + 1e-6);
        }
        // The run ends where it was asked to, not back where the last of several rows or cuts it took began.
        const fixtures::Polygon& outer = shape.outlines.front();
        EXPECT_LE(stitches.back().Distance(outer[outer.size() / 2]), 5.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, RandomTanglesFillWithoutFailing)
{
    // Self-crossing polygons of random points, from the program's own generator so that runs repeat.
    unsigned s = 12345u;
    auto next = [&s] {
        s = s * 214013u + 2531011u;
        return static_cast<double>((s >> 16) & 0x7fff) / 32767.0;
    };
    for (int shape = 0; shape < 40; ++shape) {
        SCOPED_TRACE(shape);
        fixtures::Polygon polygon;
        const int points = 3 + static_cast<int>(next() * 30);
        for (int i = 0; i < points; ++i)
            polygon.push_back({next() * 500.0, next() * 500.0});
        CSGFillInformation request;
        std::vector<CPoint2D> stitches;
        EXPECT_NO_THROW(stitches = fixtures::FillOutlines({polygon}, request));
        for (std::size_t i = 1; i < stitches.size(); ++i)
            ASSERT_LE(stitches[i].Distance(stitches[i - 1]), 70.0 + 1e-6);
    }
}

} // namespace corvantia
