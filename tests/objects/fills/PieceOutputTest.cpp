/*
 * Checks how a CCmplxFill takes over the stitches of its pieces and how it prepares the parameter
 * records of its outline tree. One case fills the root outline's piece list with walks and
 * compares the collected stitches with the pieces' own, in list order. The other builds a small
 * tree by hand, runs PrepareOutlineTree and reads back the links and tile vectors left in the
 * records.
 */
#include "generator/params/FillOutlineParams.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Reduces stitches to their positions, so the comparisons below ignore whatever else a stitch
// carries.
std::vector<CPoint2D> Positions(const StitchArray& stitches)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

std::unique_ptr<CWalk> WalkThrough(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    return walk;
}

TEST(PieceOutput, TheStitchesBecomeThoseOfThePiecesInTurnOnlyWhenTheRootHasAPieceList)
{
    RegisterFillClasses();
    CCmplxFill fill;
    fill.m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    const StitchArray own(3, CExpandedPoint(0, CPoint2D(5, 5)));
    // Three stitches at (5, 5) stand in for earlier output; if collecting cleared the fill without
    // a piece list, they would be gone.
    fill.Stitches() = own;
    fill.CollectPieceStitches();
    EXPECT_EQ(Positions(fill.Stitches()), Positions(own)) << "no piece list";

    CCmplxFillOutline::PieceList& pieces = fill.m_pRootFillOutline->MakePieces();
    pieces.push_back(WalkThrough({{0, 0}, {200, 0}}));
    pieces.push_back(WalkThrough({{200, 100}, {0, 100}, {0, 300}}));
    fill.CollectPieceStitches();
    StitchArray expected;
    for (const auto& piece : pieces) {
        // Without this check two empty sequences would compare equal and the test would prove
        // nothing.
        ASSERT_GT(piece->GetStitchCount(), 0);
        expected.insert(expected.end(), piece->Stitches().begin(), piece->Stitches().end());
    }
    // Equality also shows that the three stitches at (5, 5) were replaced and not kept in front.
    EXPECT_EQ(Positions(fill.Stitches()), Positions(expected));
}

TEST(PieceOutput, TheOutlineTreeHandsEachRecordItsFrameAndLiftsTheChildrenOfParentOutlines)
{
    // root (parent) > hole A > group P (parent, tiled) > C1, C2; root > B.
    CCmplxFill fill;
    fill.m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    CCmplxFillOutline& root = *fill.m_pRootFillOutline;
    CCmplxFillOutline* a = root.AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kHole));
    CCmplxFillOutline* b = root.AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kFill));
    CCmplxFillOutline* p = a->AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kParent));
    CCmplxFillOutline* c1 = p->AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kSplit));
    CCmplxFillOutline* c2 = p->AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kSplit));
    b->m_CenterTilePoint.SetPoint({10, 10});
    b->m_XTilePoint.SetPoint({40, 10});
    b->m_YTilePoint.SetPoint({10, 30});
    p->m_CenterTilePoint.SetPoint({0, 0});
    p->m_XTilePoint.SetPoint({50, 0});
    p->m_YTilePoint.SetPoint({25, 40});
    p->m_Params.m_bTiled = 1;

    fill.PrepareOutlineTree();

    EXPECT_EQ(fill.StitchParam().m_pAreaParams, &root.m_Params);
    EXPECT_EQ(root.m_Params.m_children, (std::vector<CFillOutlineParams*>{&a->m_Params, &b->m_Params}));
    // P itself does not appear: its splits C1 and C2 take its place under A, and their parent link
    // skips P as well.
    EXPECT_EQ(a->m_Params.m_children, (std::vector<CFillOutlineParams*>{&c1->m_Params, &c2->m_Params}));
    EXPECT_EQ(c1->m_Params.m_pParentParams, &a->m_Params);
    EXPECT_EQ(b->m_Params.m_pParentParams, &root.m_Params);
    EXPECT_EQ(b->m_Params.m_pOutlinePoints, &b->CurvePoints());
    // The tile vectors are differences from the centre point: (40, 10) - (10, 10) = (30, 0) and
    // (10, 30) - (10, 10) = (0, 20).
    EXPECT_EQ(b->m_Params.m_fillDoubles, (std::array<double, 4>{30, 0, 0, 20}));
    // The splits of the group repeat on the group's lattice.
    for (const CCmplxFillOutline* split : {c1, c2}) {
        EXPECT_EQ(split->m_Params.m_fillDoubles, (std::array<double, 4>{50, 0, 25, 40}));
        EXPECT_EQ(split->m_Params.m_bTiled, 1);
    }
}

} // namespace
} // namespace corvantia
