/*
 * Runs one matched column with two curved rails through the whole stitch generator and draws the
 * result as a picture.
 */
#include "generator/GenerateStitches.h"
#include "generator/support/StitchFixtures.h"

#include <gtest/gtest.h>

namespace corvantia::test {
namespace {

TEST(Smoke, SatinRenders)
{
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    column.points1 = SmoothRail({{0, 0}, {100, 40}, {200, 0}, {300, -40}, {400, 0}});
    column.points2 = SmoothRail({{0, 40}, {100, 80}, {200, 40}, {300, 0}, {400, 40}});
    column.SetEntry({0, 0});
    column.SetExit({400, 40});
    GenerateStitches(&column.param);
    // The bound is loose on purpose of scope: it tells a sewn column from a nearly empty one.
    EXPECT_GT(column.stitches.size(), 50u);
    RenderStitches(column.stitches, PictureFolder() / "smoke-satin.png", 2.0);
}

} // namespace
} // namespace corvantia::test
