#include "objects/runs/Connector.h"

#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "stitches/condensed/DavFunc.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(Connector, StitchesOnlyWhenOneStepDoesNotCoverTheMove)
{
    RegisterDesignCoreClasses();
    struct Case {
        IntPoint end;
        int length;
        int always;
        bool stitches;
    };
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
    ASSERT_GE(stitches.size(), 12u);
    EXPECT_EQ(stitches.back().GetPoint(), (IntPoint{300, 400}));
    for (std::size_t i = 1; i < stitches.size(); ++i)
        EXPECT_LE(stitches[i - 1].GetPoint2D().Distance(stitches[i].GetPoint2D()), 45.0 + 1e-9);
}

TEST(Connector, CondensedRecordsOnlyWithStitches)
{
    RegisterDesignCoreClasses();
    CondensedList none;
    CConnector shortMove(0, 0, 10, 0, 38, 0);
    shortMove.GetColumnOutline(none);
    EXPECT_TRUE(none.empty());

    CConnector move(0, 0, 200, 0, 38, 0);
    CondensedList records;
    move.GetColumnOutline(records);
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
    EXPECT_EQ(black, 2);
    EXPECT_TRUE(connector.Stitches().empty());
}

TEST(Connector, ArchiveKeepsBothEndsAndRegenerates)
{
    RegisterDesignCoreClasses();
    CConnector connector(5, 6, 205, 6, 40, 0);
    auto copy = testing::RoundTrip(connector);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_begin, (IntPoint{5, 6}));
    EXPECT_EQ(copy->m_end, (IntPoint{205, 6}));
    EXPECT_EQ(copy->Stitches().size(), connector.Stitches().size());
}

} // namespace
} // namespace corvantia
