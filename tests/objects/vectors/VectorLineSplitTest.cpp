#include "objects/vectors/VectorLine.h"

#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::unique_ptr<CVectorLine> Line(std::initializer_list<std::pair<CPoint2D, int>> points, bool closed)
{
    auto line = std::make_unique<CVectorLine>();
    for (const auto& [p, kind] : points)
        line->MainPoints().Append(p, static_cast<short>(kind));
    line->m_outlineParams.m_nFlag = closed ? 1 : 0;
    line->SetLineColor(0x123456);
    line->SetLineWidth(3.0);
    line->CalcWireframeAt({}, 4);
    return line;
}

std::vector<CPoint2D> Positions(const COutlines& object)
{
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* p : object.MainPoints())
        positions.push_back(p->GetPoint());
    return positions;
}

TEST(VectorLineSplit, AnOpenLineSplitsAtAStraightPointIntoTwoSharingIt)
{
    auto line = Line({{{0, 0}, 2}, {{100, 0}, 2}, {{100, 100}, 2}, {{0, 100}, 2}}, false);
    std::vector<DigitizePoint*> at{line->MainPoints()[1]};
    auto result = line->SplitAtSelection(at);
    ASSERT_NE(result.created, nullptr);
    EXPECT_EQ(result.object, result.created.get());
    EXPECT_EQ(Positions(*line), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
    EXPECT_EQ(Positions(*result.created), (std::vector<CPoint2D>{{100, 0}, {100, 100}, {0, 100}}));
    auto* second = dynamic_cast<CVectorLine*>(result.created.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLineColor(), 0x123456);
    EXPECT_EQ(second->GetLineWidth(), 3.0);
    EXPECT_EQ(line->m_entryPoint.GetPoint(), CPoint2D(32000, 32000));
}

TEST(VectorLineSplit, AClosedLineOpensAtThePointWithAGapBeforeIt)
{
    auto line = Line({{{0, 0}, 2}, {{100, 0}, 2}, {{100, 100}, 2}, {{0, 100}, 2}}, true);
    std::vector<DigitizePoint*> at{line->MainPoints()[2]};
    auto result = line->SplitAtSelection(at);
    EXPECT_EQ(result.object, line.get());
    EXPECT_EQ(result.created, nullptr);
    EXPECT_FALSE(line->IsClosed());
    EXPECT_EQ(Positions(*line), (std::vector<CPoint2D>{{100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 90}}));
    EXPECT_EQ(line->m_entryPoint.GetPoint(), CPoint2D(100, 100));
    EXPECT_EQ(line->m_exitPoint.GetPoint(), CPoint2D(100, 90));
}

TEST(VectorLineSplit, EndsCurvePointsAndWrongSelectionsAreRefused)
{
    auto line = Line({{{0, 0}, 2}, {{50, 50}, 3}, {{100, 0}, 2}}, false);
    for (std::vector<DigitizePoint*> selection : std::vector<std::vector<DigitizePoint*>>{{line->MainPoints()[0]},
             {line->MainPoints()[1]}, {line->MainPoints()[2]}, {}, {line->MainPoints()[0], line->MainPoints()[1]}}) {
        auto result = line->SplitAtSelection(selection);
        EXPECT_EQ(result.object, nullptr);
        EXPECT_EQ(line->MainPoints().size(), 3u);
    }
}

} // namespace
} // namespace corvantia
