#include "DesignFixtures.h"

#include "objects/core/OutputSinks.h"
#include "objects/core/SewingSequence.h"
#include "styles/DecorativeParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::testing {
namespace {

std::vector<CExpandedPoint> StitchRun(std::initializer_list<CPoint2D> points)
{
    std::vector<CExpandedPoint> stitches;
    for (const CPoint2D& p : points)
        stitches.emplace_back(ExpandedFunction::Stitch, p);
    return stitches;
}

std::vector<CPoint2D> Positions(const std::vector<CExpandedPoint>& stitches)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

TEST(TieStitches, AutomaticTieInFollowsTheFirstStitch)
{
    struct Case {
        const char* name;
        double firstStitch;
        double width;
        std::vector<CPoint2D> expected;
    };
    const Case cases[] = {
        // 16 -> 12 -> 8: one stitch, stretched to the tie length along the first stitch
        {"length 10", 10, 4, {{4, 0}}},
        // the count falls to 0 and the single stitch lies on the second stitch
        {"length 5", 5, 4, {{5, 0}}},
        // one stitch 4 back from the second stitch
        {"length 7", 7, 4, {{3, 0}}},
        // a long first stitch keeps three zigzag stitches, each reversed and shortened by 0.667
        {"length 100", 100, 4, {{12, 0}, {4, 0}, {9, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CExpandedPoint> tie;
        BuildBuiltInTieIn(
            StitchRun({{0, 0}, {c.firstStitch, 0}, {c.firstStitch + 10, 0}}), {0, c.width, 0}, nullptr, tie);
        EXPECT_EQ(Positions(tie), c.expected);
        for (const CExpandedPoint& stitch : tie)
            EXPECT_EQ(stitch.GetAttribute(), kTieStitchAttribute);
    }
}

TEST(TieStitches, CopyingStylesNeedFourStitches)
{
    std::vector<CExpandedPoint> tie;
    for (int style : {1, 2}) {
        SCOPED_TRACE(style);
        BuildBuiltInTieIn(StitchRun({{0, 0}, {10, 0}}), {style, 4, 0}, nullptr, tie);
        EXPECT_TRUE(tie.empty());
    }
    BuildBuiltInTieIn(StitchRun({{0, 0}, {10, 0}}), {0, 4, 0}, nullptr, tie);
    EXPECT_EQ(tie.size(), 1u);

    const auto run = StitchRun({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    BuildBuiltInTieIn(run, {1, 4, 3}, nullptr, tie);
    EXPECT_EQ(Positions(tie), (std::vector<CPoint2D>{{10, 0}, {0, 0}, {10, 0}}));
    BuildBuiltInTieIn(run, {2, 4, 5}, nullptr, tie);
    EXPECT_EQ(Positions(tie), (std::vector<CPoint2D>{{20, 0}, {10, 0}, {0, 0}, {10, 0}, {20, 0}}));
    tie.clear();
    BuildBuiltInTieOff(run, {1, 4, 2}, nullptr, TieSequinForm::None, tie);
    EXPECT_EQ(Positions(tie), (std::vector<CPoint2D>{{20, 0}, {30, 0}}));
}

TEST(TieStitches, CrossAndTriangleStylesLeaveTheEndByTheTieLength)
{
    const auto run = StitchRun({{0, 0}, {3, 0}, {20, 0}, {40, 0}});
    std::vector<CExpandedPoint> tie;
    BuildBuiltInTieIn(run, {3, 4, 0}, nullptr, tie);
    EXPECT_EQ(Positions(tie), (std::vector<CPoint2D>{{0, 0}, {8, 0}, {-8, 0}}));
    BuildBuiltInTieIn(run, {4, 4, 0}, nullptr, tie);
    EXPECT_EQ(Positions(tie), (std::vector<CPoint2D>{{4, -4}, {4, 4}, {8, 0}}));
}

TEST(TieStitches, AutomaticTieOffAcrossAColumnEndGrowsWithItsWidth)
{
    TieEndGeometry end;
    end.centre = CPoint2D(100, 50);
    end.direction = CPoint2D(1, 0);
    end.railDistance[0] = 15;
    end.railDistance[1] = 15;
    std::vector<CExpandedPoint> tie;
    BuildBuiltInTieOff(StitchRun({{0, 50}, {100, 50}}), {0, 6, 0}, &end, TieSequinForm::None, tie);
    // width 30: four stitches at -3u, 3u, -4u, 2u with u = 1
    EXPECT_EQ(Positions(tie), (std::vector<CPoint2D>{{97, 50}, {103, 50}, {96, 50}, {102, 50}}));
}

TEST(TieStitches, ObjectsBuildTheirTiesFromTheirSettings)
{
    auto walk = Stitched(kRed, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    walk->m_tieIn.Style = 7;
    walk->GenerateTie(1);
    EXPECT_TRUE(walk->m_tieInStitches.empty()) << "a custom style without custom stitches makes no tie";
    walk->m_tieIn.Style = 12;
    walk->GenerateTie(1);
    EXPECT_FALSE(walk->m_tieInStitches.empty()) << "an unknown style falls back to the automatic one";

    walk->m_tieOffStitches.assign(3, CExpandedPoint());
    walk->m_bShowTieInOff = 1;
    EXPECT_EQ(walk->GetStitchCount(), 4 + static_cast<int>(walk->m_tieInStitches.size()) + 3);
    const int tieIns = static_cast<int>(walk->m_tieInStitches.size());
    int part = -1;
    EXPECT_EQ(walk->GetStitchAndPart(tieIns + 3, &part), &walk->m_stitches[3]);
    EXPECT_EQ(part, StitchPart::Stitches);
    EXPECT_EQ(walk->GetStitchAndPart(tieIns + 4, &part), &walk->m_tieOffStitches[0]);
    EXPECT_EQ(part, StitchPart::TieOff);
}

void ExpectNearPositions(const std::vector<CExpandedPoint>& stitches, const std::vector<CPoint2D>& expected)
{
    ASSERT_EQ(stitches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(stitches[i].GetPoint2D().x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(stitches[i].GetPoint2D().y, expected[i].y, 1e-6) << i;
    }
}

TEST(TieStitches, ACustomTieIsSewnFromTheRecordsOwnStitchesAtBothEnds)
{
    auto walk = Stitched(kRed, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    for (CTieParams* tie : {&walk->m_tieIn, &walk->m_tieOff}) {
        tie->Style = 2000;
        tie->Width = 4;
        tie->m_strCustomName = "Hook";
        tie->m_customStitches = StitchRun({{0, 0}, {0, 10}});
    }
    walk->GenerateTie(1);
    walk->GenerateTie(0);
    // Turned along the end stitch and scaled to the tie's length, from inside the run.
    ExpectNearPositions(walk->m_tieInStitches, {{4, 0}, {8, 0}});
    ExpectNearPositions(walk->m_tieOffStitches, {{22, 0}, {26, 0}});
    for (const CExpandedPoint& stitch : walk->m_tieInStitches)
        EXPECT_EQ(stitch.GetAttribute(), kTieStitchAttribute);

    // A first stitch sewn twice in place: the tie points toward the next stitch elsewhere.
    walk->m_stitches.insert(walk->m_stitches.begin(), walk->m_stitches.front());
    walk->GenerateTie(1);
    ExpectNearPositions(walk->m_tieInStitches, {{4, 0}, {8, 0}});
}

TEST(TieStitches, AnObjectEndingInASatinColumnTiesOffOnItsCentreLine)
{
    // Twenty legs of width 30 along x, alternating between y = 0 and y = 30.
    auto satin = Stitched(kRed, {{0, 0}});
    for (int leg = 0; leg < 20; ++leg)
        satin->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{2.0 * (leg + 1), leg % 2 == 0 ? 30.0 : 0.0});
    satin->m_tieOff.Width = 6; // u = 1
    satin->GenerateTie(0);
    // width 30 gives four stitches at -3u, 3u, -4u, 2u along the column from a point on its centre line
    ASSERT_EQ(satin->m_tieOffStitches.size(), 4u);
    for (const CExpandedPoint& stitch : satin->m_tieOffStitches)
        EXPECT_NEAR(stitch.GetPoint2D().y, 15.0, 0.5);
    const double spread = satin->m_tieOffStitches[1].GetPoint2D().x - satin->m_tieOffStitches[2].GetPoint2D().x;
    EXPECT_NEAR(std::abs(spread), 7.0, 1e-6);

    // A straight run is no column: the tie-off runs back along its last stitch.
    auto walk = Stitched(kRed, {{0, 0}, {50, 0}, {100, 0}});
    walk->m_tieOff.Width = 6;
    walk->GenerateTie(0);
    ASSERT_FALSE(walk->m_tieOffStitches.empty());
    for (const CExpandedPoint& stitch : walk->m_tieOffStitches)
        EXPECT_EQ(stitch.GetPoint2D().y, 0.0);
}

/// A stitch object whose ends are never taken for a column, so that its ties follow its end stitches.
class NoColumnEnds : public FixtureStitchObject {
public:
    bool CalcCurveSegment(bool /*atStart*/, TieEndGeometry& /*geometry*/) override { return false; }
};

TEST(TieStitches, ASequinEndSewsTheStitchAfterTheLastDropAgainBeforeTheTieOff)
{
    const auto sequinWalk = [](int style) {
        auto walk = std::make_unique<NoColumnEnds>();
        for (const CPoint2D& p : {CPoint2D{0, 0}, CPoint2D{20, 0}})
            walk->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
        walk->m_stitches.emplace_back(ExpandedFunction::Sequin, CPoint2D{40, 0});
        walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{45, 0});
        walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{60, 10});
        walk->CreateDecorativeParams(nullptr, nullptr);
        walk->GetDecorativeParams()->m_nKind = CDecorativeParams::kSequinKind;
        walk->m_tieOff.Style = style;
        walk->GenerateTie(0);
        return walk;
    };
    // The stitch after the drop (45, 0) lies within 15 of the second-to-last stitch: it is appended, and the
    // copying style moves it over into the tie-off.
    auto copying = sequinWalk(1);
    EXPECT_EQ(copying->m_stitches.size(), 5u);
    ASSERT_GE(copying->m_tieOffStitches.size(), 2u);
    EXPECT_EQ(copying->m_tieOffStitches.front().GetPoint2D(), CPoint2D(45, 0));

    // The automatic style turns the tie across the last stitch, shortened to 7: (-15, -10) becomes (-5, -3),
    // turned (3, -5); its steps of 5/7 and -6/7 are stretched to the tie length 4 and rounded half away from zero.
    auto automatic = sequinWalk(0);
    EXPECT_EQ(automatic->m_stitches.size(), 5u);
    ASSERT_FALSE(automatic->m_tieOffStitches.empty());
    EXPECT_EQ(Positions(automatic->m_tieOffStitches), (std::vector<CPoint2D>{{62, 7}, {60, 10}}));

    // Without decorative parameters in sequin mode the end is left as it is.
    auto plain = Stitched(kRed, {{0, 0}, {20, 0}});
    plain->m_stitches.emplace_back(ExpandedFunction::Sequin, CPoint2D{40, 0});
    plain->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{45, 0});
    plain->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{60, 10});
    plain->GenerateTie(0);
    EXPECT_EQ(plain->m_stitches.size(), 5u);
    EXPECT_NE(plain->m_tieOffStitches.front().GetPoint2D(), CPoint2D(45, 0));
}

TEST(TieStitches, OutputPointsOfAnObjectWithoutStitches)
{
    FixtureStitchObject empty;
    EXPECT_EQ(empty.GetLastOutputPoint(), (IntPoint{INT_MAX, INT_MAX}));
    EXPECT_EQ(empty.GetLastStitchPoint(), (IntPoint{0, 0}));
    EXPECT_THROW(empty.GetFirstOutputPoint(), std::invalid_argument);
}

TEST(TieStitches, TieUpdateRebuildsBothTiesAtAColourChange)
{
    CDesign design;
    design.AddChild(Stitched(kRed, {{0, 0}, {100, 0}, {200, 0}}));
    design.AddChild(Stitched(kBlue, {{210, 0}, {300, 0}, {400, 0}}));
    design.GetChild(0)->m_nLockFlags = LockFlag::TieOff;
    design.GetChild(1)->m_nLockFlags = LockFlag::TieIn;
    design.GetChild(0)->m_nWhenToTie = 1;
    design.GetChild(1)->m_nWhenToTie = 1;
    design.UpdateTies(nullptr, 0);
    EXPECT_FALSE(design.GetChild(1)->m_tieInStitches.empty());
    EXPECT_FALSE(design.GetChild(0)->m_tieOffStitches.empty());

    // the same colour with ties only when necessary: a short connection needs none
    const CColorInfo red = Colour(kRed);
    design.GetChild(1)->SetColorInfo(&red, 0);
    design.GetChild(0)->m_tieOffStitches.clear();
    design.UpdateTies(nullptr, 0);
    EXPECT_TRUE(design.GetChild(1)->m_tieInStitches.empty());
    EXPECT_TRUE(design.GetChild(0)->m_tieOffStitches.empty());
}

TEST(TieStitches, HandEditedStitchesKeepTheirTiesUnlessForced)
{
    auto walk = Stitched(kRed, {{0, 0}, {100, 0}, {200, 0}});
    walk->m_nLockFlags = LockFlag::TieIn;
    walk->m_tieInStitches.assign(2, CExpandedPoint());
    walk->SetEditingStitches(1);
    walk->UpdateTies(nullptr, 0);
    EXPECT_EQ(walk->m_tieInStitches.size(), 2u);
    walk->UpdateTies(nullptr, 1);
    EXPECT_EQ(walk->m_tieInStitches.size(), 3u);
    walk->SetEditingStitches(2);
    walk->m_tieInStitches.clear();
    walk->UpdateTies(nullptr, 0);
    EXPECT_EQ(walk->m_tieInStitches.size(), 3u) << "mode 2 counts as generated stitches";
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

int g_generatorCalls = 0;

std::uint16_t CountingGenerator(CStitchParam* params)
{
    ++g_generatorCalls;
    params->m_pStitches->assign(3, CExpandedPoint());
    return 0;
}

/// Keeps the positions of every stitch it is given, in order.
class RecordingSaver : public CExpandedSave {
public:
    void AddColor(const CColorInfo& /*colour*/, int /*mode*/) override { }
    void AddStitches(const std::vector<CExpandedPoint>& stitches) override
    {
        for (const CExpandedPoint& stitch : stitches)
            sewn.push_back(stitch.GetPoint2D());
    }
    std::vector<CPoint2D> sewn;
};

TEST(StitchOutput, ConnectorTieInStitchesAndTieOffFollowInThatOrder)
{
    auto object = Stitched(kRed, {{10, 0}, {20, 0}});
    object->SetConnector(Stitched(kRed, {{1, 0}, {2, 0}}));
    object->m_tieInStitches = StitchRun({{5, 0}});
    object->m_tieOffStitches = StitchRun({{25, 0}});
    for (const bool withTies : {true, false}) {
        SCOPED_TRACE(withTies);
        RecordingSaver saver;
        object->WriteExpanded(saver, withTies ? 1 : 0);
        const std::vector<CPoint2D> expected = withTies
            ? std::vector<CPoint2D>{{1, 0}, {2, 0}, {5, 0}, {10, 0}, {20, 0}, {25, 0}}
            : std::vector<CPoint2D>{{1, 0}, {2, 0}, {10, 0}, {20, 0}};
        EXPECT_EQ(saver.sewn, expected);
    }
}

TEST(StitchGeneration, BothSwitchesGateTheGenerator)
{
    const StitchGeneratorEntry previous = GetStitchGenerator();
    SetStitchGenerator(&CountingGenerator);
    FixtureStitchObject object;
    object.m_nStitchState = 5;
    g_generatorCalls = 0;
    {
        StitchGenerationScope off(StitchGenerationScope::Switch::Allowed, false);
        object.GenerateStitches(1);
        EXPECT_EQ(g_generatorCalls, 0);
        EXPECT_EQ(object.m_nStitchState, 0) << "the status word is reset all the same";
    }
    {
        StitchGenerationScope off(StitchGenerationScope::Switch::Enabled, false);
        object.GenerateStitches(1);
        EXPECT_EQ(g_generatorCalls, 0);
    }
    object.GenerateStitches(1);
    EXPECT_EQ(g_generatorCalls, 1);
    EXPECT_EQ(object.m_stitches.size(), 3u);
    SetStitchGenerator(previous);
}

} // namespace
} // namespace corvantia::testing
