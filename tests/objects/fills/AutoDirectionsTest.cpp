#include "FillChecks.h"

#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// A fill of 600 x 300 with two holes side by side.
std::unique_ptr<COutlineGroup> TwoHoles()
{
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Rectangle(0, 0, 600, 300));
    group->AddFillOutline(Rectangle(100, 100, 200, 200));
    group->AddFillOutline(Rectangle(400, 100, 500, 200));
    group->CalcWireframeAt({}, 4);
    return group;
}

std::size_t OutlinePointCount(const COutlineGroup& group)
{
    std::size_t count = 0;
    for (const auto& child : group.Children())
        count += child->MainPoints().size();
    return count;
}

/// Each splice end sits on an outline point that carries the same link.
void ExpectEndsOnOutlinePoints(COutlineGroup& group)
{
    for (const auto& line : group.SpliceLines()) {
        ASSERT_EQ(line->MainPoints().size(), 2u);
        for (const DigitizePoint* end : line->MainPoints()) {
            EXPECT_NE(end->GetData(), 0u);
            bool found = false;
            for (const auto& child : group.Children())
                for (const DigitizePoint* p : child->MainPoints())
                    found = found || (p->GetData() == end->GetData() && p->GetPoint() == end->GetPoint());
            EXPECT_TRUE(found) << end->GetPoint().x << "," << end->GetPoint().y;
        }
    }
}

TEST(AutoSplices, TheEngineProposalsBecomeSpliceLinesOnOutlinePointsAndARepeatGivesTheSame)
{
    auto group = TwoHoles();
    group->AddSpliceLine({{0, 150}, {100, 150}});
    double length = -1;
    EXPECT_EQ(group->GenerateAutoSplits(&length), 1);
    EXPECT_GT(length, 0);
    ASSERT_FALSE(group->SpliceLines().empty());
    ExpectEndsOnOutlinePoints(*group);
    std::vector<CPoint2D> first;
    for (const auto& line : group->SpliceLines())
        for (const DigitizePoint* end : line->MainPoints())
            first.push_back(end->GetPoint());

    // The old splices go first; ends now find the points inserted the first time and insert no more.
    const std::size_t points = OutlinePointCount(*group);
    group->GenerateAutoSplits(nullptr);
    std::vector<CPoint2D> second;
    for (const auto& line : group->SpliceLines())
        for (const DigitizePoint* end : line->MainPoints())
            second.push_back(end->GetPoint());
    EXPECT_EQ(second, first);
    EXPECT_EQ(OutlinePointCount(*group), points);
    testing::RenderStitches("automatic-splices", *group);
    testing::ExpectSewnAsItStands(*group);
}

TEST(AutoSplices, AnEndNearAnOutlinePointTakesItAndOtherwiseOneIsInserted)
{
    auto group = TwoHoles();
    const std::size_t before = OutlinePointCount(*group);
    DigitizePoint* corner = group->FindOutlinePoint({101.5, 100.5}, -1, 2.0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetPoint(), CPoint2D(100, 100));
    EXPECT_EQ(OutlinePointCount(*group), before);

    DigitizePoint* inserted = group->FindOutlinePoint({300, 290}, -1, 2.0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetPoint(), CPoint2D(300, 300));
    EXPECT_EQ(OutlinePointCount(*group), before + 1);
    // Only the asked child is searched: the nearer outer outline is passed over.
    DigitizePoint* onHole = group->FindOutlinePoint({150, 290}, 1, 2.0);
    ASSERT_NE(onHole, nullptr);
    EXPECT_EQ(onHole->GetPoint(), CPoint2D(150, 200));
    EXPECT_EQ(group->Children()[1]->MainPoints().size(), 5u);

    COutlineGroup empty{nullptr};
    EXPECT_EQ(empty.FindOutlinePoint({0, 0}, -1, 2.0), nullptr);
}

TEST(AutomaticDirections, TwoHolesGetSplicesFirstAndTheLinesBecomeRecordsOnTheOutlines)
{
    auto group = TwoHoles();
    group->AddDirectionLine({0, 0}, {600, 300});
    group->EvaluateRegions(1);
    EXPECT_FALSE(group->SpliceLines().empty());
    EXPECT_TRUE(group->DirectionList().empty());
    ASSERT_FALSE(group->m_directionPoints.empty());
    EXPECT_EQ(group->DirectionEndPositions().size(), group->m_directionPoints.size());
    // Every record end lies on the fill's outlines or splice lines.
    for (const auto& ends : group->DirectionEndPositions())
        for (const CPoint2D& end : {ends.end1, ends.end2}) {
            COutlineGroup::OutlinePosition nearest;
            ASSERT_TRUE(group->FindNearestOutlinePosition(end, nearest, true));
            EXPECT_LT(nearest.position.Distance(end), 1.0);
        }
    group->GenerateStitches(1);
    testing::RenderStitches("automatic-directions", *group);
    testing::ExpectSewnAsItStands(*group);
}

TEST(AutomaticDirections, AFillWithItsOwnSplicesKeepsThem)
{
    auto group = TwoHoles();
    ASSERT_TRUE(group->AddSpliceBetween(100, {0, 150}, {100, 150}));
    group->CalcWireframeAt({}, 4);
    group->EvaluateRegions(1);
    EXPECT_EQ(group->SpliceLines().size(), 1u);
    EXPECT_FALSE(group->m_directionPoints.empty());
}

/// A comb's base of 20 with teeth 6 wide and 180 tall, 4 apart, the first at x = 0: a finely toothed comb.
Points FineComb(int teeth)
{
    Points comb{{0, 0}, {10.0 * teeth - 4.0, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        const double x = 10.0 * t;
        comb.insert(comb.end(), {{x + 6, 200}, {x, 200}});
        if (t > 0)
            comb.insert(comb.end(), {{x, 20}, {x - 4, 20}});
    }
    return comb;
}

/// How far the point lies in one of the fine comb's gaps, from the nearest side or floor of it; 0 elsewhere.
double DepthInCombGap(const CPoint2D& p)
{
    const double across = std::fmod(p.x, 10.0);
    if (p.y <= 20.0 || p.x < 0.0 || across <= 6.0)
        return 0.0;
    return std::min({across - 6.0, 10.0 - across, p.y - 20.0});
}

TEST(AutomaticDirections, ACentreWalkAlongAFineCombsWorkedOutDirectionsGoesRoundTheFootOfEachTooth)
{
    // Along directions worked out for a finely toothed comb, each tooth is a piece of its own, joined to the
    // base's piece at the middle of the gap's floor beside it. The centre walk up and down the tooth's middle
    // reaches that point, and leaves it, round the tooth's lower corner rather than across the gap.
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    const Points comb = FineComb(12);
    group.AddFillOutline(comb);
    group.GetEntryPointPtr()->SetPoint({0, 0});
    group.GetExitPointPtr()->SetPoint({116, 200});
    group.Style().Params.PrimaryUnderlay.Type = CSGUnderlayParams::kCenterWalk;
    group.CalcWireframeAt({}, 4);
    group.EvaluateRegions(1);
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    testing::RenderStitches("centre-walk-fine-comb", group);
    const StitchArray& stitches = group.Stitches();
    ASSERT_GT(stitches.size(), 100u);
    double deepest = 0.0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D a = stitches[i - 1].GetPoint2D();
        const CPoint2D b = stitches[i].GetPoint2D();
        for (int k = 0; k <= 20; ++k)
            deepest = std::max(deepest, DepthInCombGap(a + (b - a) * (k / 20.0)));
    }
    EXPECT_LE(deepest, 1.0);
}

} // namespace
} // namespace corvantia
