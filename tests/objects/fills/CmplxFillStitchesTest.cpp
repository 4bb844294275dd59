#include "CmplxFillFixture.h"

#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

bool InHole(const CPoint2D& p)
{
    return p.x > 301 && p.x < 599 && p.y > 201 && p.y < 399;
}

TEST(CmplxFillStitches, TheFillSewsItsAreaAroundItsHoleAlongItsDirection)
{
    const std::unique_ptr<CCmplxFill> fill = DigitizedFill();
    ASSERT_TRUE(fill->PrepareRegion());
    fill->GenerateStitches(1);
    const auto& stitches = fill->Stitches();
    ASSERT_GT(stitches.size(), 100u);
    // Rows shorter than the shortest stitch, in the corners that the rows cut, are stretched to it.
    const double reach = fill->StitchParam().m_dMinLineStitchLength / 2.0 + 0.1;
    int diagonal = 0;
    for (std::size_t i = 0; i < stitches.size(); ++i) {
        const CPoint2D p = stitches[i].GetPoint2D();
        EXPECT_GE(p.x, -reach);
        EXPECT_LE(p.x, 1000.0 + reach);
        EXPECT_GE(p.y, -reach);
        EXPECT_LE(p.y, 600.0 + reach);
        EXPECT_FALSE(InHole(p)) << p.x << " " << p.y;
        if (i > 0) {
            const CPoint2D d = p - stitches[i - 1].GetPoint2D();
            diagonal += std::abs(std::abs(d.x) - std::abs(d.y)) < 0.05 * (std::abs(d.x) + std::abs(d.y)) ? 1 : 0;
        }
    }
    // The direction line runs at 45 degrees: most stitches lie along it.
    EXPECT_GT(diagonal, static_cast<int>(stitches.size()) / 2);
}

TEST(CmplxFillStitches, AFillWithoutAnAreaSewsNothing)
{
    CCmplxFill fill(nullptr);
    EXPECT_FALSE(fill.PrepareRegion());
    fill.GenerateStitches(1);
    EXPECT_TRUE(fill.Stitches().empty());
}

} // namespace
} // namespace corvantia::testing
