/*
 * Exercises the density analysis of expanded stitches, first on bare points and then through a
 * document. The analyzer tests feed in a few records, optionally thin them, and read back
 * densities and surviving records. The document tests build walks, stitch them and insert them,
 * then run the proximity filter or plot and look at the prompts, the undo count and the resulting
 * designs. Analyze has to succeed before densities are read or ThinAndMove is called.
 */
#include "document/analysis/ExpandedAnalyzer.h"

#include "document/DocumentFixtures.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Sets the position alone; everything else in each record keeps its default, so the analysis sees
// plain stitches in the given order.
std::vector<CExpandedPoint> Stitches(std::initializer_list<IntPoint> points)
{
    std::vector<CExpandedPoint> records;
    for (const IntPoint& p : points) {
        CExpandedPoint record;
        record.SetPoint(p);
        records.push_back(record);
    }
    return records;
}

TEST(ExpandedAnalyzer, APenetrationWeighsLessWithDistance)
{
    CExpandedAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Analyze(Stitches({{100, 100}}), {}));
    // Offsets from the one stitch at (100, 100) and the density expected there. The weight falls
    // with distance: 15 on the spot, 7 at (1, 1), about 1.4 away, 3 at (2, 1), about 2.2 away, and
    // nothing at 3.
    struct Case {
        int dx;
        int dy;
        int density;
    } cases[] = {{0, 0, 15}, {1, 0, 10}, {1, 1, 7}, {0, 2, 5}, {2, 1, 3}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(analyzer.DensityAt(100 + c.dx, 100 + c.dy), c.density) << c.dx << "," << c.dy;
    EXPECT_EQ(analyzer.DensityAt(0, 0), 0);
}

TEST(ExpandedAnalyzer, ALoneStitchStaysWhereItIs)
{
    CExpandedAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Analyze(Stitches({{100, 100}}), {}));
    // With no neighbour there is nothing to thin or to move away from, so even the kHigh setting
    // must leave position and density alone.
    analyzer.ThinAndMove(CExpandedAnalyzer::kDefaultMaxOffset, CExpandedAnalyzer::kHigh);
    ASSERT_EQ(analyzer.DensityRecords().size(), 1u);
    EXPECT_EQ(analyzer.DensityRecords()[0].x, 100);
    EXPECT_EQ(analyzer.DensityRecords()[0].y, 100);
    EXPECT_EQ(analyzer.DensityAt(100, 100), 15);
}

TEST(ExpandedAnalyzer, ThinningDropsTheMiddleOfAShortStraightRunButKeepsACorner)
{
    CExpandedAnalyzer line;
    // The middle point lies on the line between its neighbours, 3 units from each, so dropping it
    // leaves the path unchanged. The end at x = 6 then becomes record 1.
    ASSERT_TRUE(line.Analyze(Stitches({{0, 0}, {3, 0}, {6, 0}}), {}));
    line.ThinAndMove(CExpandedAnalyzer::kDefaultMaxOffset, CExpandedAnalyzer::kLow);
    ASSERT_EQ(line.DensityRecords().size(), 2u);
    EXPECT_EQ(line.DensityRecords()[1].x, 6);

    CExpandedAnalyzer corner;
    // The spacing is again 3 units, but the path turns at (3, 0); without that point the corner
    // would be cut off, so all three records stay.
    ASSERT_TRUE(corner.Analyze(Stitches({{0, 0}, {3, 0}, {3, 3}}), {}));
    corner.ThinAndMove(CExpandedAnalyzer::kDefaultMaxOffset, CExpandedAnalyzer::kLow);
    EXPECT_EQ(corner.DensityRecords().size(), 3u);
}

TEST(ExpandedAnalyzer, DensitiesSaturateAndThePlotRampEndsInBlack)
{
    CExpandedAnalyzer analyzer;
    // Thirty stitches on one spot would add up to 30 * 15 = 450, beyond the ceiling of 255 that
    // the density must stop at.
    std::vector<CExpandedPoint> records(30, Stitches({{10, 10}}).front());
    ASSERT_TRUE(analyzer.Analyze(records, {}));
    EXPECT_EQ(analyzer.DensityAt(10, 10), 255);
    EXPECT_EQ(analyzer.RampColour(5), 0xFFFFFF);
    EXPECT_EQ(analyzer.RampColour(100), 0);
}

TEST(ProximityFilter, MakesOneStitchDesignInOneStepAfterAsking)
{
    testing::RegisterDocumentFixtures();
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto stitched = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(400, 0), CPoint2D(400, 60)})
        walk->MainPoints().Append(p, PointKind::Corner);
    // A new object's thread has no place in the colour sequence yet.
    CColorInfo pink;
    pink.m_nColor = 0xA6A6FF;
    pink.m_nColorIndex = CColorInfo::CurrentColor;
    // The thread is set before the stitches are generated, and its index is CurrentColor rather
    // than a position in the sequence.
    walk->SetColorInfo(&pink, 0);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    stitched->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(stitched));
    auto artwork = std::make_unique<CDesign>(0);
    // A vector design holds no stitches to filter. It goes in second, so the test can tell whether
    // the filter leaves it alone.
    artwork->SetDesignType(DesignType::Vector);
    CDesign* vector = document.InsertDesign(false, std::move(artwork));
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(document.FilterProximity(CExpandedAnalyzer::kDefaultMaxOffset, CExpandedAnalyzer::kMedium));
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Messages().front().text, "This operation will convert wireframe data to expanded.   Continue?");
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    ASSERT_EQ(document.GetDesignCount(), 2);
    // The vector design is the same object as before, now at index 0; the stitched design that
    // stood before it is gone and the filtered one follows at index 1.
    EXPECT_EQ(document.GetDesign(0), vector);
    const CDesign* filtered = document.GetDesign(1);
    // Without at least one child the loop below would pass without checking anything.
    ASSERT_GT(filtered->GetChildCount(), 0);
    // The stitches keep their thread.
    for (const auto& child : filtered->Children()) {
        EXPECT_NE(child->ObjectType(), ObjectTypeCode::kColorChange);
        EXPECT_EQ(child->GetColorInfoCopy().m_nColor, pink.m_nColor);
    }
    EXPECT_TRUE(document.GetExpandedAnalyzer());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(ProximityPlot, ADesignTooLargeToPlotIsToldOnceAndShowsNone)
{
    testing::RegisterDocumentFixtures();
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>(nullptr);
    // The two ends lie 30000 units apart on both axes, which makes the plot's extent too large
    // although the design is a single walk.
    walk->MainPoints().Append(CPoint2D(-15000, -15000), PointKind::Corner);
    walk->MainPoints().Append(CPoint2D(15000, 15000), PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    document.ToggleProximityPlot();
    EXPECT_FALSE(document.GetExpandedAnalyzer());
    // The count is taken before FilterProximity is called, so it covers the plot's warning alone.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages().front().icon, PromptIcon::Warning);
    EXPECT_FALSE(document.FilterProximity(1.5, CExpandedAnalyzer::kLow));
}

} // namespace
} // namespace corvantia
