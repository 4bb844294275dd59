/*
 * Checks when a connector between two points gets stitches, how long its steps are, what it writes
 * as condensed records, how it draws itself and what an archive keeps. The constructor takes both
 * ends, the stitch length and a flag that asks for stitches even on a short move. Most
 * expectations follow from comparing the length of the move with the stitch length. Drawing is
 * tested on a pixel surface and through a renderer that records its calls, and both must leave the
 * connector's stitches as they were.
 */
#include "objects/runs/Connector.h"

#include "objects/ArchiveHelpers.h"
#include "objects/RecordingRenderer.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "stitches/condensed/DavFunc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia {
namespace {

using testing::CallRecorder;

TEST(Connector, StitchesOnlyWhenOneStepDoesNotCoverTheMove)
{
    RegisterDesignCoreClasses();
    struct Case {
        IntPoint end;
        int length;
        int always;
        bool stitches;
    };
    // The pairs sit on either side of the limit: 50 is covered by a step of 50, 51 is not. The
    // move to (4, 4) is about 5.66 long and still counts as covered by a step of 5, so comparing
    // the exact distance would break this case. The flag forces stitches on a move of 1, but not
    // on one of no length.
    for (const Case& c : {Case{{50, 0}, 50, 0, false}, Case{{51, 0}, 50, 0, true}, Case{{3, 4}, 5, 0, false},
             Case{{4, 4}, 5, 0, false}, Case{{1, 0}, 50, 1, true}, Case{{0, 0}, 50, 1, false}}) {
        CConnector connector(0, 0, c.end.x, c.end.y, c.length, c.always);
        EXPECT_EQ(!connector.Stitches().empty(), c.stitches) << c.end.x << "," << c.end.y << " " << c.length;
        EXPECT_EQ(connector.GetName(), "Connector");
    }
}

TEST(Connector, StepsNoLongerThanTheStitchLength)
{
    RegisterDesignCoreClasses();
    CConnector connector(0, 0, 300, 400, 45, 0);
    const StitchArray& stitches = connector.Stitches();
    // The move is 500 long, and 500 / 45 is 11.1, so fewer than 12 steps could not keep within the
    // stitch length.
    ASSERT_GE(stitches.size(), 12u);
    EXPECT_EQ(stitches.back().GetPoint(), (IntPoint{300, 400}));
    for (std::size_t i = 1; i < stitches.size(); ++i)
        EXPECT_LE(stitches[i - 1].GetPoint2D().Distance(stitches[i].GetPoint2D()), 45.0 + 1e-9);
}

TEST(Connector, CondensedRecordsOnlyWithStitches)
{
    RegisterDesignCoreClasses();
    CondensedList none;
    // 10 is covered by one step of 38, so there are no stitches and the list stays untouched.
    CConnector shortMove(0, 0, 10, 0, 38, 0);
    shortMove.GetColumnOutline(none);
    EXPECT_TRUE(none.empty());

    CConnector move(0, 0, 200, 0, 38, 0);
    CondensedList records;
    move.GetColumnOutline(records);
    // The points travel between an opening and a closing function record, so the order of the four
    // matters as much as their kinds.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(dynamic_cast<CDavFunc09*>(records[0].get()));
    EXPECT_TRUE(dynamic_cast<CCondensedPoint*>(records[1].get()));
    EXPECT_TRUE(dynamic_cast<CCondensedPoint*>(records[2].get()));
    EXPECT_TRUE(dynamic_cast<CDavFunc10*>(records[3].get()));
}

TEST(Connector, AMoveWithoutStitchesDrawsItsTwoEnds)
{
    RegisterDesignCoreClasses();
    CConnector connector(10, 10, 30, 10, 45, 0);
    ASSERT_TRUE(connector.Stitches().empty());
    PictureSurface surface(50, 50);
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{kBlack});
    connector.Draw(params);
    int black = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            black += ColorOfArgb(surface.GetPicture().Pixel(x, y)) == kBlack;
    // Exactly two black pixels means that the ends are marked and nothing is drawn between them.
    EXPECT_EQ(black, 2);
    EXPECT_TRUE(connector.Stitches().empty());
}

TEST(Connector, A3DViewDrawsTheStepsAsLinesInTheCurrentColour)
{
    RegisterDesignCoreClasses();
    constexpr ColorRef kThread = 0x2040C0;
    struct Case {
        IntPoint end;
        std::size_t segments;
    };
    // A move without stitches still shows as one line between its ends; a stitched one as a line per step.
    // A view that asks for thin lines gets the thinnest width.
    for (const bool thin : {false, true})
        for (const Case& c : {Case{{30, 10}, 1}, Case{{130, 10}, 3}}) {
            SCOPED_TRACE(thin ? "thin lines" : "normal lines");
            const std::string width = thin ? "width 0.100000" : "width 0.400000";
            CConnector connector(10, 10, c.end.x, c.end.y, 45, 0);
            // Counted before drawing, to show at the end that Draw did not add stitches for the
            // moves it shows as lines.
            const std::size_t stitches = connector.Stitches().size();
            CallRecorder renderer;
            COutlineDrawParams params;
            params.SetColor(kThread);
            params.SetRenderer(&renderer);
            params.m_bThinLines = thin ? 1 : 0;
            EXPECT_EQ(connector.Draw(params), 1);

            ASSERT_EQ(renderer.lines.size(), c.segments) << c.end.x;
            EXPECT_EQ(renderer.lines.front().first, CPoint2D(10, 10));
            EXPECT_EQ(renderer.lines.back().second, CPoint2D(c.end.x, c.end.y));
            // Each line has to start where the one before ended, so the steps form an unbroken
            // chain. The move of 120 gives 120 / 45 = 2.67, hence three lines.
            for (std::size_t i = 1; i < renderer.lines.size(); ++i)
                EXPECT_EQ(renderer.lines[i].first, renderer.lines[i - 1].second);
            // The colour is sent once, but the width goes out again before each line. A raster
            // call opens the drawing and another closes it, so comparing the whole list also pins
            // the order.
            std::vector<std::string> expected{
                "raster 13", width, "colour " + std::to_string(kThread) + " kind 4", "line -3 0"};
            for (std::size_t i = 1; i < c.segments; ++i) {
                expected.push_back(width);
                expected.push_back("line -3 0");
            }
            expected.push_back("raster 10");
            EXPECT_EQ(renderer.calls, expected);
            EXPECT_EQ(connector.Stitches().size(), stitches);
        }
}

TEST(Connector, ArchiveKeepsBothEndsAndRegenerates)
{
    RegisterDesignCoreClasses();
    CConnector connector(5, 6, 205, 6, 40, 0);
    auto copy = testing::RoundTrip(connector);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_begin, (IntPoint{5, 6}));
    EXPECT_EQ(copy->m_end, (IntPoint{205, 6}));
    // Compares the number of stitches only, not their positions.
    EXPECT_EQ(copy->Stitches().size(), connector.Stitches().size());
}

} // namespace
} // namespace corvantia
