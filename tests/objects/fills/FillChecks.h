#pragma once

#include "objects/fills/OutlineGroup.h"

#include <gtest/gtest.h>

namespace corvantia::testing {

/// The stitches a fill holds are those its outlines give as they stand: sewing it once more moves none of them.
inline void ExpectSewnAsItStands(COutlineGroup& group)
{
    const StitchArray held = group.Stitches();
    group.GenerateStitches(1);
    ASSERT_EQ(group.Stitches().size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
        ASSERT_EQ(group.Stitches()[i].GetPoint2D(), held[i].GetPoint2D()) << i;
}

/// How many stitches fall inside the rectangle.
inline int StitchesWithin(const COutlineGroup& group, double x0, double y0, double x1, double y1)
{
    int count = 0;
    for (const CExpandedPoint& stitch : group.Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        count += p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
    }
    return count;
}

} // namespace corvantia::testing
