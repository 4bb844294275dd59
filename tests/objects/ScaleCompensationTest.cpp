/*
 * Applies scale settings to small hand-made objects and checks what ApplyScaleCompensation changes
 * in them. An expanded column is judged by the y extent of its stitches, while a walk and a column
 * are judged by the stitch length and density read back from their parameters.
 */
#include "objects/editing/ScaleCompensation.h"
#include "objects/columns/Column.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"
#include "styles/ScaleParams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

/// A satin column of expanded stitches, 200 long and 40 wide, its needle going from side to side every 4 units.
std::unique_ptr<CExpStitch> ExpandedColumn()
{
    auto object = std::make_unique<CExpStitch>();
    for (int i = 0; i <= 50; ++i)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(4.0 * i, i % 2 == 0 ? 0.0 : 40.0));
    return object;
}

// Distance in y between the lowest and the highest stitch, 40 for a fresh ExpandedColumn(). The
// object must hold at least one stitch, because both iterators are dereferenced.
double Width(const CExpStitch& object)
{
    const auto [low, high] = std::minmax_element(object.m_stitches.begin(), object.m_stitches.end(),
        [](const CExpandedPoint& a, const CExpandedPoint& b) { return a.GetY2D() < b.GetY2D(); });
    return high->GetY2D() - low->GetY2D();
}

TEST(ScaleCompensation, ExpandedColumnsWidenOnlyForAPositiveOffset)
{
    RegisterDesignCoreClasses();
    struct Case {
        double offset;
        bool widened;
    };
    for (const Case c : {Case{-3.0, false}, Case{0.0, false}, Case{6.0, true}}) {
        SCOPED_TRACE(c.offset);
        auto column = ExpandedColumn();
        CStyleScaleParams scale;
        scale.XColWidthOff = c.offset;
        scale.YColWidthOff = c.offset;
        ApplyScaleCompensation(scale, *column);
        // The half unit above the starting width of 40 keeps rounding from counting as widening.
        EXPECT_EQ(Width(*column) > 40.5, c.widened) << Width(*column);
    }
}

TEST(ScaleCompensation, DensitiesAndLengthsChangeByWholePercentages)
{
    RegisterDesignCoreClasses();
    CWalk walk;
    walk.m_mainPoints.Append({0, 0}, PointKind::Corner);
    walk.m_mainPoints.Append({300, 0}, PointKind::Corner);
    walk.SetStitchLength(30.0);
    CStyleScaleParams halfLength;
    // The fraction is dropped before use: 50.7 counts as 50, so 30 becomes 15 and not 15.21.
    halfLength.WalkStitchLength = 50.7;
    ApplyScaleCompensation(halfLength, walk);
    EXPECT_DOUBLE_EQ(walk.GetStitchLength(), 15.0);

    CColumn1 column;
    for (double x : {0.0, 200.0}) {
        column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(x, 40), PointKind::Corner);
    }
    column.StitchParam().m_dDensity = 4.0;
    CStyleScaleParams thinner;
    thinner.ColumnDensity = 99.9;
    ApplyScaleCompensation(thinner, column);
    // The percentage divides the stored value, so a lower one makes it larger: 4.0 * 100 / 99 is
    // about 4.04.
    EXPECT_DOUBLE_EQ(column.StitchParam().m_dDensity, 4.0 * 100.0 / 99.0) << "99.9 counts as 99";
}

} // namespace
} // namespace corvantia
