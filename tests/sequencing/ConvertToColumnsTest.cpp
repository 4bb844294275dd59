/*
 * Turns filled outlines into CColumn2 objects through COutlineGroup::ConvertToColumns and checks
 * the rails, directions and stitches of the result. Each shape goes through the same order: the
 * outline is added, the wireframe is calculated, and the conversion then appends to a list that
 * the test owns. The same L is converted with no directions given and with one direction line
 * across each arm. A group without outlines must leave the list empty.
 */
#include "objects/columns/Column.h"
#include "objects/core/SewingEnds.h"
#include "sequencing/GroupSequencer.h"
#include "sequencing/SequencingFixtures.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using namespace corvantia::testing;

TEST(ConvertToColumns, MakesOneSewnColumnPerPieceOfTheFill)
{
    RegisterObjectSequencer();
    // An L shape: the engine cuts it into pieces along its stitch direction.
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{0, 0}, {600, 0}, {600, 150}, {150, 150}, {150, 500}, {0, 500}});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    std::vector<std::unique_ptr<COutlines>> columns;
    group->ConvertToColumns(columns);
    ASSERT_FALSE(columns.empty());
    RenderSequence("fill-to-columns", columns);
    for (const auto& object : columns) {
        const auto* column = dynamic_cast<const CColumn2*>(object.get());
        ASSERT_TRUE(column);
        EXPECT_GE(column->m_rail1Points.size(), 2u);
        EXPECT_GE(column->m_rail2Points.size(), 2u);
        EXPECT_FALSE(column->Stitches().empty());
        // A direction record ties the two rails together: its first point names outline 0 and its
        // second outline 1.
        for (const DirectionPoints& record : column->m_directionPoints) {
            EXPECT_EQ(record.first.outline, 0);
            EXPECT_EQ(record.second.outline, 1);
        }
    }
}

TEST(ConvertToColumns, AFillWithoutOutlinesMakesNone)
{
    RegisterFillClasses();
    COutlineGroup empty(nullptr);
    std::vector<std::unique_ptr<COutlines>> columns;
    empty.ConvertToColumns(columns);
    EXPECT_TRUE(columns.empty());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(ConvertToColumns, AnLWithADirectionAcrossEachArmIsOneColumnHoldingBothDirections)
{
    RegisterObjectSequencer();
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{0, 0}, {600, 0}, {600, 150}, {150, 150}, {150, 500}, {0, 500}});
    group->CalcWireframeAt({}, 4);
    // Each line overshoots the arm it crosses on both sides: the upright arm spans x 0 to 150 and
    // the line runs from -50 to 200.
    ASSERT_TRUE(group->DirectionPointsFromLine({-50, 300}, {200, 300}, 0));
    ASSERT_TRUE(group->DirectionPointsFromLine({400, -50}, {400, 200}, 0));
    // The wireframe was calculated before the two directions existed, so it is calculated again
    // ahead of the conversion.
    group->CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<COutlines>> made;
    group->ConvertToColumns(made);
    ASSERT_EQ(made.size(), 1u);
    const auto* column = dynamic_cast<const CColumn2*>(made.front().get());
    ASSERT_TRUE(column);
    EXPECT_EQ(column->m_directionPoints.size(), 2u);
    EXPECT_FALSE(column->Stitches().empty());
}

} // namespace
} // namespace corvantia
