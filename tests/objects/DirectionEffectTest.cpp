/*
 * Checks which direction walks an object holds after it was asked for the transformation of an
 * effect kind. GetDirectionTransformation is called as much for what it does to the object's
 * m_auxList as for its result, so the tests read the walks back from that list. Each test starts
 * from a new object stitched from (0, 0) to (200, 100), and the expected points follow from that
 * box and its centre (100, 50).
 */
#include "DesignFixtures.h"

#include "fillengine/transform/SGTransformation.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/vectors/VectorLine.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// The pointers are borrowed from m_auxList, which can also hold other objects such as direction
// lines; those fail the cast and are skipped. Collect the walks anew after a call that may replace
// them.
std::vector<CDirectionPoints*> Walks(COutlines& object)
{
    std::vector<CDirectionPoints*> walks;
    for (const auto& entry : object.m_auxList)
        if (auto* walk = dynamic_cast<CDirectionPoints*>(entry.get()))
            walks.push_back(walk);
    return walks;
}

std::vector<CPoint2D> Positions(const DigitizePointList& list)
{
    std::vector<CPoint2D> points;
    for (const DigitizePoint* point : list)
        points.push_back(point->GetPoint());
    return points;
}

TEST(DirectionEffect, TwoRailEffectsLayTheirWalksAlongTheObjectsTopAndBottom)
{
    auto object = Stitched(kRed, {{0, 0}, {200, 100}});
    const auto effect = object->GetDirectionTransformation(1);
    EXPECT_NE(effect, nullptr);
    const auto walks = Walks(*object);
    ASSERT_EQ(walks.size(), 2u);
    EXPECT_EQ(Positions(walks[0]->MainPoints()), (std::vector<CPoint2D>{{0, 0}, {200, 0}}));
    EXPECT_EQ(Positions(walks[1]->MainPoints()), (std::vector<CPoint2D>{{0, 100}, {200, 100}}));
    EXPECT_EQ(walks[0]->MainPoints().front()->GetType(), PointKind::DirectionStart);
    EXPECT_EQ(walks[0]->MainPoints().back()->GetType(), PointKind::DirectionEnd);

    // Walks that exist are kept as they are.
    walks[0]->MainPoints().front()->SetPoint(CPoint2D(10, -20));
    object->GetDirectionTransformation(2);
    EXPECT_EQ(Walks(*object)[0]->MainPoints().front()->GetPoint(), CPoint2D(10, -20));

    // Kind 0 removes them.
    EXPECT_EQ(object->GetDirectionTransformation(0), nullptr);
    EXPECT_TRUE(Walks(*object).empty());
}

TEST(DirectionEffect, ADirectionLineTurnsAndWidensNewWalks)
{
    auto object = Stitched(kRed, {{0, 0}, {200, 100}});
    auto line = std::make_unique<CVectorLine>();
    line->MainPoints().Append({0, 0}, PointKind::DirectionStart);
    line->MainPoints().Append({0, 50}, PointKind::DirectionEnd);
    object->m_auxList.push_back(std::move(line));
    object->GetDirectionTransformation(1);
    const auto walks = Walks(*object);
    ASSERT_EQ(walks.size(), 2u);
    // (0, 0) is 100 left and 50 below the centre (100, 50): widened by 1.4 and turned a quarter to the left.
    const CPoint2D start = walks[0]->MainPoints().front()->GetPoint();
    // The offset (-100, -50) grows to (-140, -70), and a quarter turn to the left takes (x, y) to
    // (-y, x), which gives (70, -140).
    EXPECT_NEAR(start.x, 100 + 70, 1e-9);
    EXPECT_NEAR(start.y, 50 - 140, 1e-9);
}

TEST(DirectionEffect, RadialEffectsKeepOneRadialWalkFromTheCentre)
{
    auto object = Stitched(kRed, {{0, 0}, {200, 100}});
    // Leaves two walks in the list, so the radial effect has to replace them and not just add its
    // own.
    object->GetDirectionTransformation(1);
    const auto globe = object->GetDirectionTransformation(3);
    EXPECT_NE(globe, nullptr);
    const auto walks = Walks(*object);
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_TRUE(walks[0]->IsRadial());
    EXPECT_EQ(Positions(walks[0]->MainPoints()), (std::vector<CPoint2D>{{100, 50}, {0, 50}}));
    EXPECT_EQ(walks[0]->MainPoints().front()->GetType(), PointKind::RadialCentre);
}

} // namespace
} // namespace corvantia::testing
