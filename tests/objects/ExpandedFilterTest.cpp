/*
 * Checks how the expanded stitch filter turns raw stitch records into output, and how such records
 * become design objects. A filter is fed either through AddOutput, whose result can be read at
 * once, or through AddStitches followed by Apply. Option fields are set before the stitches are
 * added. Records are told apart by function code: here 0 is a plain stitch, 4 a jump, 32 a trim, 1
 * a colour change and 16 a sequin. Each test builds its own filters, so nothing carries over from
 * one to the next.
 */
#include "objects/core/ExpandedFilter.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace corvantia {
namespace {

CExpandedPoint At(double x, double y, int function = 0)
{
    return CExpandedPoint(function, CPoint2D(x, y));
}

// Reduces records to their codes, so that one comparison covers their number, kind and order.
std::vector<int> Functions(const std::vector<CExpandedPoint>& records)
{
    std::vector<int> out;
    for (const CExpandedPoint& r : records)
        out.push_back(r.GetFunctionCode());
    return out;
}

TEST(ExpandedFilter, LongStitchesAreSplitIntoEqualJumps)
{
    CExpandedFilter filter;
    // The new filter starts from the origin, so this stitch covers 254 units. With 127 as the
    // longest step, 254 / 127 + 1 gives three steps of 84.67, and the points between are rounded
    // to whole units: 84.67 to 85 and 169.33 to 169.
    filter.AddOutput(At(254, 0));
    ASSERT_EQ(filter.Output().size(), 3u); // exactly twice the longest stitch: three equal steps
    EXPECT_EQ(Functions(filter.Output()), (std::vector<int>{4, 4, 0}));
    EXPECT_EQ(filter.Output()[0].GetPoint2D(), CPoint2D(85, 0));
    EXPECT_EQ(filter.Output()[1].GetPoint2D(), CPoint2D(169, 0));
}

TEST(ExpandedFilter, AMoveOutOfTheRangeOf16BitsIsSplitAlongItself)
{
    // Such a move once wrapped round: from (30, 0) to ten million units out, the jumps ran the other way, 212 of
    // them towards (-26881, 0), before one stitch of the whole length.
    for (const double x : {40030.0, 1.0e7}) {
        SCOPED_TRACE(x);
        CExpandedFilter filter;
        filter.RequestAnchor();
        filter.AddStitches({At(30, 0), At(x, 0)}, 0, 0);
        filter.Apply();
        const auto& out = filter.Output();
        // The count is the start, the jumps and the closing stitch. For x = 40030 the move is
        // 40000 long and 40000 / 127 is 314.96, so 314 jumps and 316 records are expected.
        ASSERT_EQ(static_cast<double>(out.size()), 2 + std::floor((x - 30) / 127));
        // The first and last records are left out, so the loop sees the jumps alone. Each must lie
        // to the right of the record before it, which a wrapped coordinate would not.
        for (std::size_t i = 1; i + 1 < out.size(); ++i) {
            ASSERT_EQ(out[i].GetFunctionCode(), 4);
            ASSERT_GT(out[i].GetX2D(), out[i - 1].GetX2D());
            ASSERT_LE(out[i].GetX2D() - out[i - 1].GetX2D(), 127.0);
        }
        EXPECT_EQ(out.back().GetPoint2D(), CPoint2D(x, 0));
    }
}

TEST(ExpandedFilter, CleansDuplicatesShortStitchesAndDoubleTrims)
{
    CExpandedFilter filter;
    std::vector<CExpandedPoint> input;
    for (int i = 0; i < 5; ++i)
        input.push_back(At(i * 30, 0)); // a block start: protected
    input.push_back(At(120, 0)); // the same place: removed
    input.push_back(At(121, 1)); // one unit diagonally: kept, but short
    input.push_back(At(123, 1)); // short again
    // These six run from 200 to 350, where both trims then lie, and keep the short stitches away
    // from the trims.
    for (int i = 0; i < 6; ++i)
        input.push_back(At(200 + i * 30, 0));
    input.push_back(At(350, 0, 32));
    input.push_back(At(350, 0, 32)); // the second of two trims goes
    input.push_back(At(400, 0));
    filter.AddStitches(input, 0, 0);
    filter.Apply();
    const auto& out = filter.Output();
    int trims = 0;
    for (const CExpandedPoint& r : out)
        trims += r.GetFunctionCode() == 32;
    EXPECT_EQ(trims, 1);
    // Of the two short stitches one is kept in a row.
    int nearEnd = 0;
    // The range holds both short stitches, but neither the stitch at 120 nor the next one at 200.
    // Either of the two may be the one that survives.
    for (const CExpandedPoint& r : out)
        nearEnd += r.GetX() >= 121 && r.GetX() <= 123;
    EXPECT_EQ(nearEnd, 1);
    // Only pairs of plain stitches are compared, because a trim may share the place of the stitch
    // before it, as at 350.
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_FALSE(out[i].GetFunctionCode() == 0 && out[i - 1].GetFunctionCode() == 0
            && out[i].GetPoint2D() == out[i - 1].GetPoint2D());
}

TEST(ExpandedFilter, AccumulatedJumpsLeaveTheFinalPosition)
{
    CExpandedFilter filter;
    filter.m_bAccumulateJumpStitches = 1;
    filter.AddStitches({At(0, 0), At(10, 0), At(50, 0, 4), At(100, 0, 4), At(100, 100, 4)}, 0, 0);
    filter.Apply();
    ASSERT_FALSE(filter.Output().empty());
    // However the jumps are merged, the last record has to be a jump that ends at (100, 100);
    // otherwise whatever is sewn next would start from the wrong place.
    EXPECT_EQ(filter.Output().back().GetPoint2D(), CPoint2D(100, 100));
    EXPECT_EQ(filter.Output().back().GetFunctionCode(), 4);
}

/// Draws a column as filtered plainly (blue) and widened by half (red) into CORVANTIA_RENDER_DIR when it is set.
void RenderWidening(const std::vector<CExpandedPoint>& column)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    Picture picture(600, 400, 0xffffffff);
    for (const auto& [percent, colour] : {std::pair{0, 0xff2040c0u}, std::pair{50, 0xffd02020u}}) {
        CExpandedFilter filter;
        filter.m_nXColPct = percent;
        filter.m_nYColPct = percent;
        filter.AddStitches(column, 0, 0);
        filter.Apply();
        const auto& out = filter.Output();
        for (std::size_t i = 1; i < out.size(); ++i)
            for (int k = 0; k <= 100; ++k) {
                // Each stitch is drawn as 101 samples. A leg of 100 units covers 200 pixels, so it
                // shows as dots about two pixels apart.
                const CPoint2D p
                    = out[i - 1].GetPoint2D() + (out[i].GetPoint2D() - out[i - 1].GetPoint2D()) * (k / 100.0);
                // Two pixels per unit, with the origin at pixel (100, 300). Picture rows run
                // downwards, so y is subtracted: the point (200, 100) lands on pixel (500, 100).
                const int px = static_cast<int>(100 + p.x * 2);
                const int py = static_cast<int>(300 - p.y * 2);
                if (picture.Contains(px, py))
                    picture.SetPixel(px, py, colour);
            }
    }
    WritePng(picture, std::string(folder) + "/filter-column-width.png");
}

TEST(ExpandedFilter, ColumnWidthOptionsWidenTheColumnsOfTheOutput)
{
    // A satin column 100 high: legs 4 apart, long enough to be told from a run.
    std::vector<CExpandedPoint> column;
    for (int i = 0; i <= 50; ++i)
        column.push_back(At(i * 4.0, i % 2 == 0 ? 0.0 : 100.0));
    // Runs the column through a new filter with one percentage for both axes and returns the
    // distance between the lowest and highest record. The limits start far outside the column, so
    // the first record replaces both.
    const auto height = [&](int percent) {
        CExpandedFilter filter;
        filter.m_nXColPct = percent;
        filter.m_nYColPct = percent;
        filter.AddStitches(column, 0, 0);
        filter.Apply();
        double low = 1e9;
        double high = -1e9;
        for (const CExpandedPoint& p : filter.Output()) {
            low = std::min(low, p.GetY2D());
            high = std::max(high, p.GetY2D());
        }
        return high - low;
    };
    EXPECT_DOUBLE_EQ(height(0), 100.0);
    EXPECT_GT(height(50), 130.0);
    RenderWidening(column);
}

TEST(ExpToWf, RunsBecomeObjectsBetweenTrimsAndColourChanges)
{
    CDesign design;
    // The trim and the colour change each end the run before them and become objects themselves,
    // which gives run, trim, run, colour change, run.
    CExpToWf().Convert(
        {At(0, 0), At(10, 0), At(10, 0, 32), At(20, 0), At(30, 0, 1), At(40, 0), At(50, 0, 16)}, design, false);
    const auto& children = design.Children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0]->ObjectType(), ObjectTypeCode::kExpandedStitches);
    EXPECT_EQ(children[0]->m_stitches.size(), 2u);
    EXPECT_EQ(children[1]->ObjectType(), ObjectTypeCode::kTrim);
    EXPECT_EQ(children[2]->m_stitches.size(), 1u);
    EXPECT_EQ(children[3]->ObjectType(), ObjectTypeCode::kColorChange);
    EXPECT_EQ(children[4]->m_stitches.size(), 1u); // the final lone sequin is dropped

    CDesign schiffli;
    // With the last argument true the sequin stays in the run as code 16 and ends no object. Four
    // records go in and five come out, the extra one a plain stitch.
    CExpToWf().Convert({At(0, 0), At(5, 5, 16), At(10, 0), At(20, 0)}, schiffli, true);
    ASSERT_EQ(schiffli.Children().size(), 1u);
    EXPECT_EQ(Functions(schiffli.Children()[0]->m_stitches), (std::vector<int>{0, 16, 0, 0, 0}));
}

} // namespace
} // namespace corvantia
