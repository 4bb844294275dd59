/*
 * Checks the parts of column generation, first alone and then together. The rung shortener, the
 * density profile and the settings read from a parameter record are called directly with small
 * numbers. The other tests fill an ObjectRecord with two sides, an entry and an exit, pass the
 * address of its param to GenerateStitches and read the result from the record's stitches, so the
 * settings have to be in place before that call. Some also draw a picture, on which no check
 * depends.
 */
#include "generator/GenerateStitches.h"
#include "generator/columns/DensityProfile.h"
#include "generator/columns/ShortStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/support/StitchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace corvantia::test {
namespace {

TEST(ShortStitcher, ShortensRungsWhereOneSideIsMuchShorter)
{
    // Sides of 10 and 20, a ratio of 0.5, switch shortening on, and Advance then picks every other
    // rung, starting with the first. Sides of 7 and 10, a ratio of 0.7, leave it off.
    CShortStitcher stitcher(false, 1.0, 0.0);
    stitcher.Prepare(10.0, 20.0);
    EXPECT_TRUE(stitcher.IsActive());
    EXPECT_TRUE(stitcher.SecondSideLonger());
    std::vector<bool> answers;
    for (int i = 0; i < 6; ++i)
        answers.push_back(stitcher.Advance());
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false, true, false}));

    stitcher.Prepare(7.0, 10.0);
    EXPECT_FALSE(stitcher.IsActive());

    // With a factor of 1 the rung ends at the table fraction; lower factors shorten it further.
    CShortStitcher exact(false, 1.0, 0.0);
    const CPoint2D end = exact.ShortenRung({0, 0}, {100, 0}, {0, 0}, {100, 0}, false);
    EXPECT_NEAR(end.x, 70.0, 1e-9);
    CShortStitcher none(false, 0.0, 0.0);
    EXPECT_NEAR(none.ShortenRung({0, 0}, {100, 0}, {0, 0}, {100, 0}, false).x, 40.0, 1e-9);
    // With a factor of 0 the rung of 100 would end at 40 as above, but the minimum width of 60
    // holds it at 60.
    CShortStitcher wide(false, 0.0, 60.0);
    EXPECT_NEAR(wide.ShortenRung({0, 0}, {100, 0}, {0, 0}, {100, 0}, false).x, 60.0, 1e-9)
        << "never shorter than the minimum column width";
}

TEST(DensityProfile, InterpolatesAndExtendsItsEndSegments)
{
    CDensityProfile single;
    EXPECT_FALSE(single.LoadFromPoints(Points({{0, 4}})));
    CDensityProfile profile;
    EXPECT_TRUE(profile.LoadFromPoints(Points({{50, 6}, {100, 2}})));
    // Positions count as percent of the length: 0.25 is 25. The segment falls by 4 over 50, so 25
    // before the first point the value is 6 + 2 = 8, and at 125 it is 2 - 2 = 0.
    EXPECT_DOUBLE_EQ(profile.ValueAt(0.25), 8.0);
    EXPECT_DOUBLE_EQ(profile.ValueAt(0.75), 4.0);
    EXPECT_DOUBLE_EQ(profile.ValueAt(1.25), 0.0) << "past the last point the last segment goes on";
    EXPECT_DOUBLE_EQ(profile.ValueAt(0.0), 10.0) << "before the first point the first segment goes on";
    EXPECT_DOUBLE_EQ(profile.ValueAt(0.75), 4.0) << "a lookup from a remembered segment gives the same value";
    double smallest = 0.0;
    double largest = 0.0;
    // The range covers the points themselves, 2 to 6, and not the extended values of 0 and 10 seen
    // above.
    profile.GetRange(smallest, largest);
    EXPECT_EQ(smallest, 2.0);
    EXPECT_EQ(largest, 6.0);
}

TEST(GeneratorContext, ReadsColumnSettingsAsFlags)
{
    CStitchParam record;
    EXPECT_DOUBLE_EQ(SpacingForWidth(record, 25.0), 3.9);
    EXPECT_DOUBLE_EQ(SpacingForWidth(record, 500.0), record.m_autoDensityTable[10 - 1]);
    EXPECT_EQ(UnderlayMode(-1), 0);
    EXPECT_EQ(UnderlayMode(1), 3);

    for (int mode : {0, 1, 3, 5, 9}) {
        record.m_nColumnEndMode = mode;
        // The 7 marks forward as untouched: modes 1 and 3 overwrite it with 1, and the other modes
        // tried must leave it as the caller set it.
        ColumnEndFlags flags{0, 0, 7, 0};
        CGeneratorContext(record).GetColumnEndFlags(flags);
        EXPECT_EQ(flags.centreRunOnly, mode == 1);
        EXPECT_EQ(flags.returnRunOnly, mode == 3);
        EXPECT_EQ(flags.forward, mode == 1 || mode == 3 ? 1 : 7);
        EXPECT_EQ(flags.stopAfterFirstPass, mode == 5);
    }
}

void StraightColumn(ObjectRecord& column)
{
    column.points1 = Points({{0, 0}, {200, 0}});
    column.points2 = Points({{0, 40}, {200, 40}});
    column.SetEntry({0, 0});
    column.SetExit({200, 40});
}

TEST(ColumnPasses, EndModesChooseThePasses)
{
    ObjectRecord full(ObjectTypeCode::kColumnMatched);
    StraightColumn(full);
    full.param.m_nUnderlay1Type = UnderlayType::kCentreWalk;
    GenerateStitches(&full.param);

    ObjectRecord underlayOnly(ObjectTypeCode::kColumnMatched);
    StraightColumn(underlayOnly);
    underlayOnly.param.m_nUnderlay1Type = UnderlayType::kCentreWalk;
    underlayOnly.param.m_nColumnEndMode = 5;
    GenerateStitches(&underlayOnly.param);
    ASSERT_FALSE(underlayOnly.stitches.empty());
    EXPECT_LT(underlayOnly.stitches.size(), full.stitches.size() / 3);
    // The first point is left out, as the column is entered at 0,0 and not on the centre line y =
    // 20.
    for (std::size_t i = 1; i < underlayOnly.stitches.size(); ++i)
        EXPECT_NEAR(underlayOnly.stitches[i].GetY2D(), 20.0, 1e-9) << "only the centre walk";

    ObjectRecord travelOnly(ObjectTypeCode::kColumnMatched);
    StraightColumn(travelOnly);
    travelOnly.SetEntry({200, 0});
    travelOnly.param.m_nUnderlay1Type = UnderlayType::kCentreWalk;
    travelOnly.param.m_nColumnEndMode = 1;
    GenerateStitches(&travelOnly.param);
    for (const CExpandedPoint& s : travelOnly.stitches)
        EXPECT_NEAR(s.GetY2D(), 20.0, 1e-9) << "only the travel run along the centre";
}

TEST(ColumnPasses, AnExitInTheMiddleStitchesBothHalvesAndEndsThere)
{
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    StraightColumn(column);
    column.SetExit({100, 40});
    GenerateStitches(&column.param);
    RenderStitches(column.stitches, PictureFolder() / "column-middle-exit.png", 3.0);
    const CPoint2D last = column.stitches.back().GetPoint2D();
    // Ending near x = 100 while the farthest stitch is at 200 shows that the far half was sewn and
    // the needle came back.
    EXPECT_NEAR(last.x, 100.0, 4.0);
    double farthest = 0.0;
    for (const CExpandedPoint& s : column.stitches)
        farthest = std::max(farthest, s.GetX2D());
    EXPECT_NEAR(farthest, 200.0, 1e-9);
}

TEST(ColumnPasses, TwoColourBlendChangesColourOnce)
{
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    StraightColumn(column);
    // The parameters hold only a pointer to this curve, so it has to outlive the call.
    const std::vector<DigitizePt> profile = Points({{0, 3}, {100, 8}});
    column.param.m_pEffectCurve = &profile;
    column.param.m_nFlags = StitchFlag::kSpacingProfile | StitchFlag::kTwoColourBlend;
    GenerateStitches(&column.param);
    RenderStitches(column.stitches, PictureFolder() / "column-two-colour.png", 3.0);
    const auto changes = std::count_if(
        column.stitches.begin(), column.stitches.end(), [](const CExpandedPoint& s) { return s.GetFunction() == 1; });
    EXPECT_EQ(changes, 1);
}

TEST(ColumnPasses, ClosedColumnOpensAtTheExit)
{
    ObjectRecord ring(ObjectTypeCode::kColumnMatched);
    ring.points1 = Points({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}});
    ring.points2 = Points({{40, 40}, {160, 40}, {160, 160}, {40, 160}, {40, 40}});
    // The entry and exit lie in the middle of a section and not at a corner, so the ring has to
    // open between two of its points.
    ring.SetEntry({100, 0});
    ring.SetExit({100, 0});
    GenerateStitches(&ring.param);
    RenderStitches(ring.stitches, PictureFolder() / "column-closed.png", 2.0);
    ASSERT_GT(ring.stitches.size(), 100u);
    // The point 100,20 is midway between the sides, which are 20 away at x = 100, so a stitch on
    // either side passes if it lies within 15 along the ring.
    EXPECT_LT(ring.stitches.front().GetPoint2D().Distance({100, 20}), 25.0);
    EXPECT_LT(ring.stitches.back().GetPoint2D().Distance({100, 20}), 25.0);
}

} // namespace
} // namespace corvantia::test

namespace corvantia::test {
namespace {

TEST(ColumnPasses, GapSectionsGetNoRungs)
{
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind);
        ObjectRecord column(ObjectTypeCode::kColumnMatched);
        column.points1 = Points({{0, 0}, {100, 0}, {140, 0}, {240, 0}});
        column.points2 = Points({{0, 40}, {100, 40}, {140, 40}, {240, 40}});
        // The mark on the second point of both sides makes the section from 100 to 140 the gap.
        column.points1[1].SetType(9);
        column.points2[1].SetType(9);
        column.param.m_nStitchKind = kind;
        column.SetEntry({0, 0});
        column.SetExit({240, 40});
        GenerateStitches(&column.param);
        RenderStitches(column.stitches, PictureFolder() / ("column-gap-" + std::to_string(kind) + ".png"), 3.0);
        ASSERT_GT(column.stitches.size(), 50u);
        // Four units at each border are left out of the count, since rungs may lie on the edges of
        // the gap.
        const auto inGap = std::count_if(column.stitches.begin(), column.stitches.end(),
            [](const CExpandedPoint& s) { return s.GetX2D() > 104.0 && s.GetX2D() < 136.0; });
        EXPECT_EQ(inGap, 0);
        double farthest = 0.0;
        for (const CExpandedPoint& s : column.stitches)
            farthest = std::max(farthest, s.GetX2D());
        EXPECT_NEAR(farthest, 240.0, 1e-6);
    }
}

} // namespace
} // namespace corvantia::test
