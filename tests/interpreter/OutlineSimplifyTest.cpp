#include "OutlineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interpreter/interface/OIParams.h"

namespace corvantia::interpreter {
namespace {

using testing::AddOutline;
using testing::AllPoints;

std::vector<std::pair<double, double>> Positions(const COutlinePoints& set, int outline)
{
    std::vector<std::pair<double, double>> positions;
    set.ForEachPoint(outline, [&](const CDPoint* p) { positions.emplace_back(p->x, p->y); });
    return positions;
}

/// A 20 x 2 strip whose long sides are made of points 1 apart.
std::vector<std::pair<double, double>> Strip()
{
    std::vector<std::pair<double, double>> points;
    for (int x = 0; x <= 20; ++x)
        points.emplace_back(x, 0);
    for (int x = 20; x >= 0; --x)
        points.emplace_back(x, 2);
    return points;
}

TEST(Simplify, LongChordsStopAtTheLengthLimit)
{
    COutlinePoints set;
    AddOutline(set, 0, Strip());
    set.Simplify(0, 0.5, 5.0, 0);
    const std::vector<std::pair<double, double>> expected{
        {0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {20, 2}, {15, 2}, {10, 2}, {5, 2}, {0, 2}};
    EXPECT_EQ(Positions(set, 0), expected);
}

TEST(Simplify, CornersStayWhenAsked)
{
    COutlinePoints set;
    AddOutline(set, 0, Strip());
    // A point on a straight side that the chord would skip, marked as a corner.
    for (CDPoint* p : AllPoints(set))
        p->m_nCorner = p->x == 7 && p->y == 0 ? CDPoint::kCorner : CDPoint::kSmooth;
    set.Simplify(1, 0.5, std::numeric_limits<double>::max(), 0);
    const std::vector<std::pair<double, double>> expected{{0, 0}, {7, 0}, {20, 0}, {20, 2}, {0, 2}};
    EXPECT_EQ(Positions(set, 0), expected);
}

TEST(Simplify, BendsBeyondTheToleranceAreKeptOnTheGrid)
{
    COutlinePoints set;
    AddOutline(set, 0, {{0, 0}, {5, 0.1}, {10, 0}, {10.3, 10.0 / 3.0}, {0, 10}});
    set.Simplify(0, 0.5, std::numeric_limits<double>::max(), 0);
    const std::vector<std::pair<double, double>> kept = Positions(set, 0);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[1], (std::pair<double, double>{10, 0}));
    // Positions are truncated to 1/128.
    EXPECT_EQ(kept[2].second, 426.0 / 128.0);
}

TEST(Simplify, AnOutlineOfOnePointGoes)
{
    COutlinePoints set;
    AddOutline(set, 0, {{5, 5}});
    AddOutline(set, 1, testing::Square(0, 0, 10));
    set.Simplify(0, 0.5, 5.0, 0);
    ASSERT_EQ(set.GetOutlineCount(), 1);
    EXPECT_EQ(Positions(set, 0).size(), 4u);
    for (const CDPoint* p : AllPoints(set))
        EXPECT_EQ(p->m_nOutline, 0);
}

/// A 100 x 100 grid over a 100 x 100 point picture: cells left of x = 50 hold layer 1, the rest layer 3.
class TwoLayers final : public PixelLayerSource {
public:
    int GridWidth() const override { return 100; }
    int GridHeight() const override { return 100; }
    int PictureHeight() const override { return 100; }
    int GetPixelLayer(int column, int row) const override
    {
        if (column < 0 || column >= 100 || row < 0 || row > 100)
            return -1;
        return column < 50 ? 1 : 3;
    }
};

/// A set over the picture's 100 points square (in design units, 100 / 0.2834...).
void OverThePicture(COutlinePoints& set)
{
    const int side = static_cast<int>(std::lround(100.0 / 0.28346456692913385));
    set.m_Bounds = {0, 0, side, side};
}

TEST(RemoveSmallRegions, TinyRegionsGoWhateverTheirColour)
{
    for (const int skipColour : {0, 1}) {
        SCOPED_TRACE(skipColour);
        COutlinePoints set;
        OverThePicture(set);
        AddOutline(set, 0, testing::Square(10, 10, 40));
        AddOutline(set, 1, testing::Square(60, 60, 2));
        set.RemoveSmallRegions(OITraceParams(), TwoLayers(), 1, skipColour);
        ASSERT_EQ(set.GetOutlineCount(), 1);
        EXPECT_EQ(Positions(set, 0).front(), (std::pair<double, double>(10, 10)));
    }
}

TEST(RemoveSmallRegions, ARegionOverCellsOfLaterLayersAloneGoes)
{
    // Both 30-point squares are large enough; the one over layer 3 only is sewn with a later colour.
    COutlinePoints set;
    OverThePicture(set);
    AddOutline(set, 0, testing::Square(10, 10, 30));
    AddOutline(set, 1, testing::Square(60, 10, 30));
    set.RemoveSmallRegions(OITraceParams(), TwoLayers(), 1, 0);
    ASSERT_EQ(set.GetOutlineCount(), 1);
    EXPECT_EQ(Positions(set, 0).front(), (std::pair<double, double>(10, 10)));
    // Without the colour test both stay.
    COutlinePoints kept;
    OverThePicture(kept);
    AddOutline(kept, 0, testing::Square(10, 10, 30));
    AddOutline(kept, 1, testing::Square(60, 10, 30));
    kept.RemoveSmallRegions(OITraceParams(), TwoLayers(), 1, 1);
    EXPECT_EQ(kept.GetOutlineCount(), 2);
}

} // namespace
} // namespace corvantia::interpreter
