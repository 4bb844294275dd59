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
    }
}

} // namespace corvantia
