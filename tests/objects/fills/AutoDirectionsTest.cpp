#include "FillChecks.h"

#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace corvantia
